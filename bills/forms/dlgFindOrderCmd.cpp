// The bill finder's commands: the tool bars, the pop-up menus, the
// attachment commands, the approval of listed documents (bills/FindSettle.h),
// the project settlement and its approval templates.
#include "bills/FindSettle.h"
#include "bills/forms/dlgFindOrder.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/ui/ModuleWindows.h"
#include "grids/GridRows.h"
#include "grids/forms/dlgGridSet.h"
#include "io/forms/ProcExport.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlNames.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordOpsEdit.h"
#include "records/forms/RecordPictures.h"
#include "records/forms/dlgInput.h"
#include "security/Permissions.h"
#include <QDate>
#include <exception>

namespace {

// These ids are shared by the attachment tool bar, the pop-up menu and WinCmdMsg. The column id is
// the exception: CmdBars_Execute handles it itself, and WinCmdMsg ignores it.
constexpr int idAttachAdd = 1124, idAttachEdit = 1125, idAttachDelete = 1126, idAttachView = 1131,
              idAttachColumns = 1127;

// With one fixed row and Rows() of 5, rows 1 to 4 pass; the heading row, a negative row and a null
// grid do not.
bool isDataRow(const grid::GridModel* g, int row) { return g && row >= g->FixedRows() && row < g->Rows(); }

// The row under a right click becomes the current one before its menu opens.
void rowUnderMouse(grid::GridModel* g)
{
    // A click on a heading or outside the cells keeps the current row. A click on the row that is
    // already current makes no Select call, so a selection standing there is not touched.
    const int r = g->MouseRow();
    if (isDataRow(g, r) && r != g->Row() && g->MouseCol() >= 0 && g->MouseCol() < g->Cols())
        g->Select(r, g->MouseCol());
}

// The header record of the current bill in the source table (an empty set when none).
db::RecordsetPtr currentHeader(const QString& table, long id)
{
    // A table name cannot be bound as a value, so it must pass as an identifier before it is
    // joined into the text; the ID is bound. The result is null without a connection or with an
    // unfit name, so callers test for null as well as for Eof.
    db::Connection* c = gDbAdo();
    if (!c || !db::IsSqlIdentifier(table))
        return nullptr;
    return c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {qlonglong(id)});
}

} // namespace

// ---- the tool bars -------------------------------------------------------------------

void dlgFindOrder::tbrTop_ButtonClick(const QString& key)
{
    // Keys that match no branch do nothing. The two export keys share one action, and "Build"
    // passes the message identifier on, so the mode decides which kind of bill is made.
    if (key == QLatin1String("FindOrder"))
        LoadRsOrderToGrid();
    else if (key == QLatin1String("Export") || key == QLatin1String("Excel"))
        ProcExport(this, grdPage, Caption());
    else if (key == QLatin1String("PrintPreview"))
        PrintOrderList(grdPage, 1, 0);
    else if (key == QLatin1String("Set")) {
        // The settings window is shown only when its Init succeeds. It is modeless here, so the
        // finder stays usable beside it.
        TypeSetWindow& w = Openers().TypeSet();
        if (w.Init(QString(), gDbAdo(), QStringLiteral("Pub_TypeDetail"), true))
            w.Show(forms::vbModeless, ui::MainShell().OwnerWindow());
    } else if (key == QLatin1String("Build"))
        ProcBuildOrder(mlngMsgID);
    else if (key == QLatin1String("Exit"))
        Unload();
}

// The buttons are turned into the ids of the pop-up menu, so both ways in run the same code in
// WinCmdMsg. A new attachment command needs its id there too.
void dlgFindOrder::tbrPropEx_ButtonClick(const QString& key)
{
    if (key == QLatin1String("Add"))
        WinCmdMsg(idAttachAdd);
    else if (key == QLatin1String("Edit"))
        WinCmdMsg(idAttachEdit);
    else if (key == QLatin1String("Delete") || key == QLatin1String("Del"))
        WinCmdMsg(idAttachDelete);
    else if (key == QLatin1String("Find"))
        WinCmdMsg(idAttachView);
}

// ---- the pop-up menus --------------------------------------------------------------------

void dlgFindOrder::grdPage_MouseDown(int button, int shift, double x, double y)
{
    (void)shift;
    (void)x;
    (void)y;
    // Button 2 is the right button; other buttons open no menu.
    if (button != 2)
        return;
    // The clicked row has to be current before the menu appears, because the commands chosen from
    // it read the current row of the list.
    rowUnderMouse(grdPage);
    ShowPopupMenu(0);
}

void dlgFindOrder::grdProp_MouseDown(int button, int shift, double x, double y)
{
    (void)shift;
    (void)x;
    (void)y;
    if (button != 2)
        return;
    // The attachment commands are given grdProp without a row number, so the clicked attachment is
    // made current first.
    rowUnderMouse(grdProp);
    ShowPopupMenu(3);
}

// Chooses the entries by pane and mode, then shows the menu; the choice comes back through
// CmdBars_Execute. For example, the list menu in receivables mode (1404) holds 1, 4, 5 and 8, and
// in approval mode it holds 1, 4 and 9.
void dlgFindOrder::ShowPopupMenu(int kind)
{
    try {
        // The command bars of the pop-up menus, made at the first one.
        auto* bars = findChild<cmdbars::CommandBars*>(QStringLiteral("CmdBars"), Qt::FindDirectChildrenOnly);
        // The object is found again by its name at later calls. Creating and connecting it once
        // matters: a second connection would run each chosen command twice.
        if (!bars) {
            bars = new cmdbars::CommandBars(this);
            bars->setObjectName(QStringLiteral("CmdBars"));
            // A missing control is passed on as id 0, which matches no command and ends in
            // WinCmdMsg without effect.
            connect(bars, &cmdbars::CommandBars::Execute, this,
                    [this](cmdbars::CommandBarControl* control) { CmdBars_Execute(control ? control->Id() : 0); });
        }
        QList<QPair<int, QString>> items;
        if (kind == 3) {
            items = {{idAttachAdd, QStringLiteral("插入")},
                     {idAttachEdit, QStringLiteral("修改")},
                     {idAttachDelete, QStringLiteral("删除")},
                     {idAttachView, QStringLiteral("查看")},
                     {idAttachColumns, QStringLiteral("显示隐藏列")}};
        } else if (mlngRelFlag == 1) {
            // Related-orders mode has a menu of its own: lines can be inserted into the calling
            // form, but there is no entry for payments, approval or attachments.
            items = {{7, QStringLiteral("插入")}, {1, QStringLiteral("查看")}, {4, QStringLiteral("显示隐藏列")}};
        } else {
            items = {{1, QStringLiteral("查看")}, {4, QStringLiteral("显示隐藏列")}};
            if (mlngMsgID == 1404)
                items << qMakePair(5, QStringLiteral("生成收款单"));
            if (mlngMsgID == 1405)
                items << qMakePair(6, QStringLiteral("生成付款单"));
            // Approval takes the place of the attachment entry, so the list menu offers one or the
            // other, not both.
            if (mlngAuthFlag == 1)
                items << qMakePair(9, QStringLiteral("审核"));
            else
                items << qMakePair(8, QStringLiteral("附件管理"));
        }
        cmdbars::CommandBar* bar = bars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const auto& [id, caption] : items)
            bar->Controls().Add(cmdbars::ControlButton, id, caption);
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

void dlgFindOrder::CmdBars_Execute(int id)
{
    try {
        // Ids 5 and 6 differ only in their caption: both pass mlngMsgID, which tells receipts from
        // payments. Id 9 and the four attachment ids have no case here and go on to WinCmdMsg.
        switch (id) {
        case 1:
            ProcSeeOrder();
            break;
        case 4:
            // The totals grid goes along with the list because both are set up from the same grid
            // type.
            ShowGridSet(grdPage, mlngGridType, 0, grdSum, false);
            break;
        case 5:
        case 6:
            ProcBuildOrder(mlngMsgID);
            break;
        case 7:
            ProcInsertMtl();
            break;
        case 8:
            ShowCurrentAttachments();
            break;
        case idAttachColumns:
            ShowGridSet(grdProp, mlngGridTypeProp, 0, nullptr, false);
            break;
        default:
            WinCmdMsg(id);
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("CmdBars_Execute"), QString::number(id));
    }
}

void dlgFindOrder::ShowCurrentAttachments()
{
    const int row = grdPage->Row();
    if (!isDataRow(grdPage, row))
        return;
    // Without an ID column the bill remembered in mlngCurID is used. Column 0 does not count as an
    // ID column.
    const int idCol = grdPage->ColIndex(QStringLiteral("ID"));
    if (idCol > 0)
        mlngCurID = long(rt::Val(grdPage->TextMatrix(row, idCol)));
    LoadProp(mlngCurID);
    // The pane width is in twips, 1440 to the inch, so 5000 opens it to about three and a half
    // inches; 15 is the closed state.
    SetPropPaneWidth(5000);
}

// ---- the attachment commands and the approval ----------------------------------------------

void dlgFindOrder::WinCmdMsg(long iMsgID, long wParam, long lParam)
{
    (void)wParam;
    (void)lParam;
    try {
        // Approval is dealt with first because it works on the list row and needs neither the
        // attachment table nor the bill header.
        if (iMsgID == 9) {
            ProcAuthItem(grdPage);
            return;
        }
        // Unknown ids leave before the database is touched.
        if (iMsgID != idAttachAdd && iMsgID != idAttachEdit && iMsgID != idAttachDelete && iMsgID != idAttachView)
            return;
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        // The attachment table is named after the bill table with FJ added; LoadProp tests for the
        // same name, so the two must stay in step.
        const QString attachTable = mstrTableName + QStringLiteral("FJ");
        // The header is read by mlngCurID, which follows the current list row. Adding and editing
        // need it as the parent record, viewing takes the bill code from it, and deleting does not
        // use it.
        db::RecordsetPtr header = currentHeader(mstrTableName, mlngCurID);
        switch (iMsgID) {
        case idAttachAdd:
        case idAttachEdit: {
            if (!header || header->Eof()) {
                ui::MsgBox(QStringLiteral("未选定左边单据内容，无法上传附件"), ui::vbExclamation);
                return;
            }
            RecordEditCall call;
            // Add and edit share one call and differ only in this operation code: 2 adds, 3 edits.
            call.Oper = iMsgID == idAttachAdd ? 2 : 3;
            call.ParentValue = mlngCurID;
            call.Grid = grdProp;
            call.GridType = mlngGridTypeProp;
            call.TableName = attachTable;
            // Only a plain pointer is passed on; the header variable keeps the recordset alive
            // until ObjectAddEdit has returned.
            call.ParentRs = header.get();
            call.MsgID = 0;
            call.Owner = this;
            ObjectAddEdit(call);
            break;
        }
        case idAttachDelete:
            GridDelFromDB(grdProp, c, attachTable);
            break;
        case idAttachView: {
            // The code becomes the last part of the folder: a parent path P and code A1 give P\A1.
            // Without a header record the code is empty and the path ends at the separator.
            const QString code = header && !header->Eof() ? header->Text(QStringLiteral("Code")) : QString();
            GridOpenFile(*grdProp, *c, attachTable, mstrParentPath + QStringLiteral("\\") + code);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("WinCmdMsg"), QString::number(iMsgID));
    }
}

// Takes the current row, asks for the decision in a modal dialog, saves it and then updates the
// row's cells in place. The list is not loaded again, so the current row stays where it is.
void dlgFindOrder::ProcAuthItem(grid::GridModel* grid)
{
    try {
        if (!grid)
            return;
        // The right to audit is tested under the message identifier of the mode, before the row is
        // looked at or the dialog opens.
        if (IsOperDeniedMsg(mlngMsgID, operAudit))
            return;
        const int row = grid->Row();
        if (!isDataRow(grid, row)) {
            ui::MsgBox(QStringLiteral("请选中要审核的内容！"), ui::vbOKOnly);
            return;
        }
        // A column the grid lacks gives empty text, which rt::Val turns into 0 for the two ids.
        const auto cell = [&](const char* key) {
            const int c = grid->ColIndex(QString::fromLatin1(key));
            return c >= 0 ? grid->TextMatrix(row, c) : QString();
        };
        AuthDecision d;
        // Two records are named here: the document by the row's OrderID and TableName, the
        // approval entry by the row's ID in the finder's own table.
        d.orderID = long(rt::Val(cell("OrderID")));
        d.authID = long(rt::Val(cell("ID")));
        d.tableName = cell("TableName").trimmed();
        d.authTable = mstrTableName;
        dlgInput dlg;
        dlg.Init(16);
        dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
        // Any answer other than 1 leaves without a change. The dialog object is still alive after
        // closing, so its combo box can be read below.
        if (dlg.mRet != 1)
            return;
        d.result = dlg.cmbEdit->Text();
        d.man = LoginUser().UserName;
        // The user and the day are taken after the dialog was confirmed. The date is ISO text, and
        // the same text goes to the database and into the grid.
        d.date = QDate::currentDate().toString(Qt::ISODate);
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        // The row shows the decision only once both records hold it.
        if (const Result r = SaveAuthDecision(*c, d); !r) {
            // On failure the row keeps its old cells, and the reason goes both to the log and to
            // the operator.
            WriteErrorLog(this, QStringLiteral("ProcAuthItem"), d.tableName, r.reason);
            ui::MsgBox(QStringLiteral("审核结果未能保存：") + r.reason, ui::vbExclamation);
            return;
        }
        for (const auto& [key, value] : {std::pair{"AuthMan", d.man}, std::pair{"AuthDate", d.date},
                                         std::pair{"AuthResult", d.result}}) {
            // Columns missing from the grid layout are skipped; the saved decision does not depend
            // on them.
            const int col = grid->ColIndex(QString::fromLatin1(key));
            if (col >= 0)
                grid->SetTextMatrix(row, col, value);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcAuthItem"));
    }
}

// ---- the project frame -------------------------------------------------------------------------

void dlgFindOrder::cmdAudid_Click()
{
    try {
        if (IsOperDeniedMsg(mlngMsgID, operAudit))
            return;
        // The name is filled by SetControlText together with the project's code and type, so an
        // empty name means that no project has been picked.
        if (mstrHTName.isEmpty()) {
            ui::MsgBox(QStringLiteral("还未选择项目，请先选择项目！"), ui::vbExclamation);
            return;
        }
        // The check works on the rows now in the list, combined with the type of the picked
        // project. A refusal shows its reason and ends before the question is asked.
        if (const Result r = CheckSettlement(ReadSettleRows(*grdPage), mstrGCType); !r) {
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        if (ui::MsgBox(QStringLiteral("是否要对项目【") + mstrHTName + QStringLiteral("】进行项目结算,单击是将结算！"),
                       ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return;
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        // The settlement is saved by project code, while the question above shows the name; both
        // come from the same project record.
        if (const Result r = SettleProject(*c, mstrHTCode); !r) {
            WriteErrorLog(this, QStringLiteral("cmdAudid_Click"), mstrHTCode, r.reason);
            ui::MsgBox(QStringLiteral("项目结算未能保存：") + r.reason, ui::vbExclamation);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdAudid_Click"));
    }
}

void dlgFindOrder::cmdAuthTemp_Click()
{
    try {
        TypeSetWindow& w = Openers().TypeSet();
        // This window is modal, unlike the one behind the "Set" button, so the finder waits until
        // the templates are closed.
        if (w.Init(QStringLiteral("308K"), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false))
            w.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("cmdAuthTemp_Click"));
    }
}

void dlgFindOrder::grdSum_AfterScroll(int oldTopRow, int oldLeftCol, int newTopRow, int newLeftCol)
{
    (void)oldTopRow;
    (void)oldLeftCol;
    (void)newTopRow;
    // Only sideways scrolling is followed, which keeps the totals under their list columns. The
    // range test covers a column the list does not have.
    if (grdPage && newLeftCol >= 0 && newLeftCol < grdPage->Cols())
        grdPage->SetLeftCol(newLeftCol);
}
