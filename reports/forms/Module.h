#pragma once
// The reports' module: the menu commands of the maintenance and inspection
// plan reports (the plan states recomputed first). The report window and the
// reminders stay stand-ins until they are built.
#include "core/Module.h"

class ReportsModule : public Module {
public:
    QString Name() const override { return QStringLiteral("reports"); }
    void Commands(CommandTable& table) override;
};
