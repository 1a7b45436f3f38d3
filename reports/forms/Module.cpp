#include "reports/forms/Module.h"
#include "core/ui/ModuleWindows.h"
#include "core/ErrorLog.h"
#include "platform/forms/Form.h"
#include "reports/RptRemind.h"
#include "reports/forms/frmRemind.h"

namespace {

enum : int { cmdRepairPlans = 1203, cmdInspectionPlans = 1204 };

void PlanReport(const CommandCall& cmd)
{
    const bool repair = cmd.id == cmdRepairPlans;
    Openers().UpdateJHStateAll(repair ? QStringLiteral("Equip_WXJH") : QStringLiteral("Equip_JYJH"));
    if (const Result marks = UpdateRemindCount(0, QStringLiteral("38")); !marks)
        WriteErrorLog("mdlRpt", QStringLiteral("UpdateRemindCount"), QString(), marks.reason);
    ReportWindow& r = Openers().Report();
    const bool ok = r.Init(repair ? 6032 : 6036, QStringLiteral("AnlyList"), QStringLiteral("38"), true).ok;
    r.SetClickSql();
    if (ok)
        r.Show(forms::vbModeless, cmd.owner);
}

} // namespace

void ReportsModule::Install(Services& services) { InstallReportWindows(services); }

void ReportsModule::Commands(CommandTable& table)
{
    table.Add(cmdRepairPlans, PlanReport);
    table.Add(cmdInspectionPlans, PlanReport);
}
