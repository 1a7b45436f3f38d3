/*
 * Connects the reports to the rest of the program: it provides the report window service, puts its
 * own bill windows in front of those installed before, and registers two plan commands. Both
 * commands run PlanReport, which picks the plan kind from the command's id. The stock-take window
 * asks first, then lets FillStockTakeGrid do the counting and the replacing.
 */
#include "reports/forms/Module.h"
#include "bills/order/BillWindows.h"
#include "core/ui/ModuleWindows.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyStock.h"
#include "reports/RptRemind.h"
#include "reports/forms/frmRemind.h"
#include "reports/forms/frmReport.h"

namespace {

enum : int { cmdRepairPlans = 1203, cmdInspectionPlans = 1204 };

void PlanReport(const CommandCall& cmd)
{
    const bool repair = cmd.id == cmdRepairPlans;
    Openers().UpdateJHStateAll(repair ? QStringLiteral("Equip_WXJH") : QStringLiteral("Equip_JYJH"));
    // A failure to recount the marks is only logged; the report opens all the same.
    if (const Result marks = UpdateRemindCount(0, QStringLiteral("38")); !marks)
        WriteErrorLog("mdlRpt", QStringLiteral("UpdateRemindCount"), QString(), marks.reason);
    ReportWindow& r = Openers().Report();
    const bool ok = r.Init(repair ? 6032 : 6036, QStringLiteral("AnlyList"), QStringLiteral("38"), true).ok;
    // Called after Init, on the window Init has set up, and before it is shown.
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

// The bill form's windows that this module builds: the stock-take base of
// a stock-count bill; every other window is the one installed before.
class StockTakeBillWindows : public ForwardingBillWindows {
public:
    // Asks before typed lines are replaced; a failure is logged and told.
    bool AnlyPDCKCJB(forms::Form*, grid::GridModel* grid, const QString& warehouse) override
    {
        db::Connection* c = gDbAdo();
        if (!grid || !c)
            return false;
        // The question comes only when goods lines would be lost; a grid without them is filled at
        // once.
        if (GridHasGoodsLines(*grid)
            && ui::MsgBox(QStringLiteral("自动盘点将按仓库[") + warehouse
                              + QStringLiteral("]的账面库存重新生成盘点明细，单据中已有的商品明细将被替换，是否继续？"),
                          ui::vbYesNo | ui::vbQuestion)
                   != ui::vbYes)
            return false;
        AnlyArgs a;
        a.userId = LoginUser().UserID;
        bool replaced = false;
        Result r;
        {
            // The inner block ends the progress display and the busy state before the message box
            // below opens.
            ui::ProgressScope progress(QStringLiteral("正在进行商品库存统计"));
            ui::BusyScope busy;
            r = FillStockTakeGrid(*c, a, warehouse, *grid, &replaced);
        }
        if (!r) {
            WriteErrorLog("mdlRpt", QStringLiteral("AnlyPDCKCJB"), QString(), r.reason);
            ui::MsgBox(r.reason, ui::vbExclamation);
        }
        // This tells whether the lines were replaced, as FillStockTakeGrid reports it, and not
        // whether the run succeeded.
        return replaced;
    }
};

} // namespace

void ReportsModule::Install(Services& services)
{
    // Static, because the service keeps a pointer to the object after Install returns.
    static ReportWindows windows;
    services.Provide<ReportWindowService>(&windows);
    static StockTakeBillWindows bills;
    // A second Install must not chain the object to itself: with before pointing at bills, a
    // forwarded call would come back to it without end. The check after installing guards the same
    // rule.
    if (&BillWins() != &bills) {
        bills.before = InstallBillWindows(&bills);
        if (bills.before == &bills)
            bills.before = nullptr;
    }
    InstallRemindMarks();
}

void ReportsModule::Commands(CommandTable& table)
{
    table.Add(cmdRepairPlans, PlanReport);
    table.Add(cmdInspectionPlans, PlanReport);
}
