// The report window's pop-up menus over the grid and the report tree, and
// their commands: column settings, grid styles, the report's own command
// (executed quantities, plan execution), attached files, hiding and showing
// reports. Commands of modules this build does not hold answer so.
#include "core/ErrorLog.h"
#include "core/NotBuilt.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridStyle.h"
#include "grids/forms/dlgGridSet.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordOpsEdit.h"
#include "records/forms/RecordPictures.h"
#include "reports/AnlyBuilders.h"
#include "reports/forms/frmReportTools.h"
#include "reports/forms/ReportRecount.h"
#include "reports/RptMenu.h"
#include "reports/forms/frmReport.h"
#include <QCursor>
#include <QRegularExpression>

namespace {

// Offers pop-up menus over the grid and the report tree and carries out the chosen command.
// WireCommands connects the controls at load; a right click leads to ShowPopupMenu, and the bar's
// Execute signal brings the chosen id through CmdBars_Execute to ExecuteCommand, which the top
// tool bar calls as well. The number in a menu entry is thus the link to its action and must match
// a case label there. The recount commands take year, period and condition from the panel, and the
// hiding commands recognise reports by tree keys made of digits and a K.
struct Entry {
    long id;
    const char16_t* caption;
    // Passed to SetBeginGroup, which starts a new group in the menu at this entry.
    bool beginGroup = false;
};

// The entry the grid menu offers for the report shown; 0 for none.
Entry ReportEntry(long id)
{
    if (id == 202 || id == 310)
        return {2, u"重新计算已经执行量"};
    if (id == 519)
        return {19, u"初始化未上线用户次数"};
    if (id == 2417)
        return {9, u"生成领用单"};
    // The report id picks the entry and the entry's id picks the action: report 6043 gets entry
    // 15, for which ExecuteCommand calls ExecutePlan with Equip_WXJH.
    if (id >= 6041 && id <= 6045)
        return {15, u"执行维修计划"};
    if (id >= 6051 && id <= 6055)
        return {16, u"执行检验计划"};
    if (id == 6065)
        return {18, u"重新计算完好利用天数"};
    return {0, u""};
}

} // namespace

frmReport::CommandWiring::CommandWiring(frmReport* w)
{
    // The controls are made by the constructor; they are wired at the first load.
    QObject::connect(w, &forms::Form::LoadEvent, w, [w] { w->WireCommands(); });
}

void frmReport::WireCommands()
{
    // A second LoadEvent would otherwise connect the same signals again, and one click would then
    // run its handler twice.
    if (m_commandsWired)
        return;
    m_commandsWired = true;
    // The lambdas capture the index by value, so a handler keeps its own slot after the loop has
    // ended. The loop runs to the size of cmbField but also reads cmdField, which must therefore
    // be at least as long.
    for (int i = 0; i < int(cmbField.size()); ++i) {
        if (cmbField[size_t(i)])
            connect(cmbField[size_t(i)], &forms::Control::KeyPress, this, [this, i](int& key) { cmbField_KeyPress(i, key); });
        if (cmdField[size_t(i)])
            connect(cmdField[size_t(i)], &forms::Control::Click, this, [this, i] { cmdField_Click(i); });
    }
    if (treeGroup)
        connect(treeGroup, &tree::TreeModel::MouseDown, this, [this](int button, int, double, double) {
            // Button 2 is the right mouse button. The argument chooses the menu: 0 is the grid's,
            // and any other value gives the tree's.
            if (button == 2)
                ShowPopupMenu(1);
        });
    if (grdPage)
        connect(grdPage, &grid::GridModel::MouseDown, this, [this](int button, int, double, double) {
            if (button == 2)
                ShowPopupMenu(0);
        });
    if (grdPage) {
        // Typing into a cell is allowed in the identifying columns only; nothing typed is stored.
        grdPage->SetEditable(grid::edKbd);
        connect(grdPage, &grid::GridModel::BeforeEdit, this, &frmReport::grdPage_BeforeEdit);
    }
    if (txtPageSize)
        connect(txtPageSize, &forms::Control::LostFocus, this, &frmReport::txtPageSize_LostFocus);
    if (txtSql) {
        // Left for a control that validates or for any other: the row takes the text.
        connect(txtSql, &forms::Control::Validate, this, [this](bool&) { txtSql_Validate(); });
        connect(txtSql, &forms::Control::LostFocus, this, &frmReport::txtSql_Validate);
    }
    if (CmdBars) {
        connect(CmdBars, &cmdbars::CommandBars::Execute, this, &frmReport::CmdBars_Execute);
        connect(CmdBars, &cmdbars::CommandBars::Update, this, &frmReport::CmdBars_Update);
    }
}

void frmReport::ShowPopupMenu(int lType)
{
    try {
        if (!CmdBars)
            return;
        QList<Entry> entries;
        if (lType == 0) {
            entries << Entry{1, u"显示隐藏列", true};
            // An own id of 0 means the report has no command of its own, and then no entry is
            // added.
            if (const Entry own = ReportEntry(m_id); own.id != 0)
                entries << own;
            entries << Entry{12, u"导出网格样式", true} << Entry{11, u"导入网格样式"} << Entry{1155, u"自定义排列顺序"};
            // The file command needs a FilePath column at index 1 or later; column 0 does not
            // count.
            if (grdPage && grdPage->ColIndex(QStringLiteral("FilePath")) >= 1)
                entries << Entry{17, u"查看文件"};
        } else {
            if (m_showDebug == 1)
                entries << Entry{1035, u"增加分组"} << Entry{1036, u"增加子分组"} << Entry{1037, u"删除类型"};
            entries << Entry{1038, u"修改报表名称"} << Entry{1041, u"上移", true} << Entry{1042, u"下移"}
                    << Entry{8, u"显示所有报表", true} << Entry{7, u"隐藏选中报表"} << Entry{13, u"导出所有网格样式", true}
                    << Entry{14, u"导入所有网格样式"};
        }
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const Entry& e : entries) {
            cmdbars::CommandBarControl* c =
                bar->Controls().Add(cmdbars::ControlButton, int(e.id), QString::fromUtf16(e.caption), 0, false);
            c->SetBeginGroup(e.beginGroup);
        }
        bar->ShowPopup(QCursor::pos());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void frmReport::CmdBars_Update(cmdbars::CommandBarControl* control)
{
    // The check mark is set when the bar asks for an update, from the same m_showHideRpt that
    // SwitchHiddenReports changes, so ShowPopupMenu need not know the state.
    if (control && control->Id() == 8)
        control->SetChecked(m_showHideRpt != 0);
}

void frmReport::CmdBars_Execute(cmdbars::CommandBarControl* control)
{
    if (control)
        ExecuteCommand(control->Id());
}

void frmReport::ExecuteCommand(long id)
{
    // Each command runs on its own: a failing step is logged and the window stays as it is.
    rt::PassOver([&] {
        switch (id) {
        case 1:
        case 1155: {
            // Both ids open the same dialog on the grid; the third argument of Init is 1 for the
            // column order command and 0 for the plain column settings.
            dlgGridSet dlg;
            dlg.Init(grdPage, m_gridType, id == 1155 ? 1 : 0, nullptr);
            dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
            // The modal call can return with the dialog still loaded, so it is unloaded here
            // before the local object goes out of scope.
            if (dlg.IsLoaded())
                dlg.Unload();
            break;
        }
        case 2:
            ReClacAmountExec(m_reportRs.get());
            break;
        case 11:
            // The first argument gives the direction: 1 brings a style in and -1, used by command
            // 12, writes it out. Commands 13 and 14 below use the same signs for the styles of
            // many grids.
            GridDispImpExp(1, grdPage, int(m_gridType), 0, 0);
            break;
        case 12:
            GridDispImpExp(-1, grdPage, int(m_gridType), 0, 0);
            break;
        case 13:
        case 14:
            // The id list becomes part of the condition text instead of a bound value, so
            // StrGridListIndex has to read as the inside of an SQL In list.
            GridDispImpExpAll(id == 13 ? -1 : 1, QStringLiteral("SoftID In (") + SoftParm().StrGridListIndex + QLatin1Char(')'));
            break;
        case 15:
            ExecutePlan(QStringLiteral("Equip_WXJH"));
            break;
        case 16:
            ExecutePlan(QStringLiteral("Equip_JYJH"));
            break;
        case 17:
            if (db::Connection* c = gDbAdo())
                GridOpenFile(*grdPage, *c, m_def.TblName);
            break;
        case 7:
            HideTickedReports();
            break;
        case 8:
            SwitchHiddenReports();
            break;
        case 9:
            // The action is supplied from outside through InstalledReportWindowTools; while none
            // is installed, the operator gets the not-built message instead.
            if (const auto& issue = InstalledReportWindowTools().issueFromGrid)
                issue(grdPage);
            else
                ShowNotBuilt(QStringLiteral("生成领用单"));
            break;
        case 18:
            RecountDayCountsOfPanel();
            break;
        case 19:
            InitUserOperOfPanel();
            break;
        case 1035:
        case 1036:
        case 1037:
        case 1038:
        case 1041:
        case 1042:
            EditGroups(id);
            break;
        default:
            break;
        }
    });
}

void frmReport::InitUserOperOfPanel()
{
    // The year and the month of the report's panel, with its condition.
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    // Both numbers stay 0 when the panel has no year box or no period is chosen, and InitUserOper
    // is called with those zeros.
    int year = 0, month = 0;
    if (m_sqlConType >= 0 && m_sqlConType <= 6) {
        const size_t k = size_t(m_sqlConType);
        if (txtYear[k])
            year = int(rt::Val(txtYear[k]->Text()));
        if (forms::ComboBox* p = cmbPeriod[k]; p && p->ListIndex() >= 0)
            month = p->ItemData(p->ListIndex());
    }
    const Result r = InitUserOper(*c, year, month, GetRptWhere());
    if (!r) {
        WriteErrorLog(this, QStringLiteral("InitUserOper"), QString(), r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
    }
}

void frmReport::RecountDayCountsOfPanel()
{
    // The recount is an installed function too, and it is looked for before the connection and the
    // month, so without it the operator sees just the not-built message.
    const DayCountRecount& recount = InstalledDayCountRecount();
    if (!recount) {
        ShowNotBuilt(QStringLiteral("重新计算完好利用天数"));
        return;
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    int year = 0, month = 0;
    if (m_sqlConType >= 0 && m_sqlConType <= 6) {
        const size_t k = size_t(m_sqlConType);
        if (txtYear[k])
            year = int(rt::Val(txtYear[k]->Text()));
        if (forms::ComboBox* p = cmbPeriod[k]; p && p->ListIndex() >= 0)
            month = p->ItemData(p->ListIndex());
    }
    // Only a month is recounted: a quarter or the year follows from its months.
    if (month < 1 || month > 12) {
        ui::MsgBox(QStringLiteral("请选择要重新计算的月份"), ui::vbExclamation);
        return;
    }
    Result r;
    {
        // The inner block ends the busy state as soon as the recount returns, before a message box
        // can open or LoadRsToGrid starts a busy state of its own.
        ui::BusyScope busy;
        r = recount(*c, year, month, GetRptWhere());
    }
    if (!r) {
        WriteErrorLog(this, QStringLiteral("CalcEquipTJAll"), QString(), r.reason);
        ui::MsgBox(r.reason, ui::vbExclamation);
        return;
    }
    // The stored figures have changed, so the report is run again to show them. A failed recount
    // returns above and leaves the grid as it was.
    LoadRsToGrid(m_id);
}

void frmReport::ExecutePlan(const QString& planTable)
{
    // The plan of the current row; an empty row (a report without rows) names none.
    long planID = 0;
    // The row must lie below the fixed rows and within the grid. Otherwise, or when there is no
    // ObjID column or its cell holds no number, planID stays 0 and the operator is asked to pick a
    // plan.
    if (grdPage && grdPage->Row() >= grdPage->FixedRows() && grdPage->Row() < grdPage->Rows())
        if (const int col = grdPage->ColIndex(QStringLiteral("ObjID")); col >= 0)
            planID = long(rt::Val(grdPage->TextMatrix(grdPage->Row(), col)));
    if (planID <= 0) {
        ui::MsgBox(QStringLiteral("请选定要执行的计划"), ui::vbExclamation);
        return;
    }
    ObjectAddExec(grdPage, planTable, planID, QString());
}

void frmReport::HideTickedReports()
{
    db::Connection* sys = gDbSys();
    if (!sys)
        return;
    // Walking from the last node to the first keeps the numbers of the nodes still to be visited
    // when one is removed. Nodes are numbered from 1.
    for (int i = treeGroup->Nodes().Count(); i >= 1; --i) {
        if (i > treeGroup->Nodes().Count())
            continue; // gone with a removed parent
        const tree::Node n = treeGroup->Nodes().Item(i);
        static const QRegularExpression reportKey(QStringLiteral("^[0-9]+K$"));
        if (!reportKey.match(n.Key()).hasMatch())
            continue; // the expand mark of a level not loaded yet
        // Val reads the leading digits and stops at the letter, so key 519K gives report 519.
        const long id = long(rt::Val(n.Key()));
        // The flag is written for ticked and unticked reports alike, so clearing the tick of a
        // hidden report shows it again. With the check boxes off, a node counts as unticked.
        const bool ticked = treeGroup->Checkboxes() && n.Checked();
        const Result r = SetAnlyHidden(*sys, id, ticked);
        if (!r) {
            WriteErrorLog(this, QStringLiteral("HideTickedReports"), n.Key(), r.reason);
            continue; // its flag stays as it was
        }
        if (ticked)
            treeGroup->Nodes().Remove(n);
    }
}

void frmReport::SwitchHiddenReports()
{
    m_showHideRpt = m_showHideRpt == 1 ? 0 : 1;
    if (m_showHideRpt == 1) {
        treeGroup->SetCheckboxes(true);
        treeGroup->Nodes().Clear();
        // The top level again without the reminder filter, every level open.
        const int remind = m_remindFlag;
        // LoadTreeLevel takes no filter argument here, so the flag is set to 0 around the call and
        // put back afterwards for later loads.
        m_remindFlag = 0;
        LoadTreeLevel(nullptr, 0);
        m_remindFlag = remind;
        // The count is read again at each step because expanding a node can add nodes; the loop
        // thus reaches newly loaded levels and opens them as well.
        for (int i = 1; i <= treeGroup->Nodes().Count(); ++i) {
            const tree::Node n = treeGroup->Nodes().Item(i);
            if (n.Children() > 0 && !n.Expanded())
                treeGroup->OperatorExpand(n, true);
        }
        QList<long> hidden;
        if (db::Connection* sys = gDbSys()) {
            const Result r = LoadHiddenAnlyIDs(*sys, hidden);
            if (!r)
                WriteErrorLog(this, QStringLiteral("SwitchHiddenReports"), QString(), r.reason);
        }
        // Ticks are set after the levels are open, since Find can meet only nodes that are already
        // loaded. A hidden id without a node is passed over.
        for (long id : hidden)
            if (const tree::Node n = treeGroup->Nodes().Find(QString::number(id) + QLatin1Char('K')))
                n.SetChecked(true);
    } else {
        treeGroup->SetCheckboxes(false);
    }
    SaveRegSetting(QStringLiteral("ShowHideRpt"), m_showHideRpt);
}

void frmReport::ReClacAmountExec(db::Recordset* rs)
{
    if (!rs)
        return;
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    // The whole result of the last run, not only the page shown.
    db::RecordsetPtr all;
    // The given record set may hold one page, so the statement of the last run is opened again
    // without paging. If there is no such statement, or it yields no record set, the recount falls
    // back to the given rows.
    if (!m_runSql.IsEmpty())
        all = c->OpenRecordset(m_runSql.text, m_runSql.params);
    const Result r = RecalcExecuted(*c, m_id, all ? *all : *rs);
    if (!r) {
        WriteErrorLog(this, QStringLiteral("ReClacAmountExec"), QString(), r.reason);
        ui::MsgBox(QStringLiteral("重新计算已经执行量失败：") + r.reason, ui::vbExclamation);
        return;
    }
    LoadRsToGrid(m_id);
}
