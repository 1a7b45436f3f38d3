#pragma once
// The reports' module: the report window behind ReportWindowService::Report
// and the menu commands of the maintenance and inspection plan reports (the
// plan states recomputed first). The report opener and the reminders stay
// stand-ins until they are built.
#include "core/Module.h"

class ReportsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("reports"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
