#include "reports/forms/Module.h"
#include "core/ui/ModuleWindows.h"
#include "core/ErrorLog.h"
#include "platform/forms/Form.h"
#include "reports/RptRemind.h"
#include "reports/forms/frmRemind.h"
#include "reports/forms/frmReport.h"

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

// The windows of this folder that other modules open.
class ReportWindows : public ReportWindowService {
public:
    // The one report window.
    ReportWindow& Report() override { return *frmReport::instance(); }
    // The report opener and the reminder window (frmRemind.h).
    void ShowReport(long lAnlyType, bool bShowNav) override { ShowReportWindow(lAnlyType, bShowNav); }
    void ShowRemind() override { ShowRemindWindow(); }
};

} // namespace

void ReportsModule::Install(Services& services)
{
    static ReportWindows windows;
    services.Provide<ReportWindowService>(&windows);
    InstallRemindMarks();
}

void ReportsModule::Commands(CommandTable& table)
{
    table.Add(cmdRepairPlans, PlanReport);
    table.Add(cmdInspectionPlans, PlanReport);
}
