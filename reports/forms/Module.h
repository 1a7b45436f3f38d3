#pragma once
// The reports' module: the report window, the report opener and the
// reminder window (ReportWindowService), and the menu commands of the
// maintenance and inspection plan reports (the plan states and the reminder
// marks of group 38 recomputed first).
#include "core/Module.h"

class ReportsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("reports"); }
    void Install(Services& services) override;
    void Commands(CommandTable& table) override;
};
