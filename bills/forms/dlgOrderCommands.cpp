// The commands of the bill form: the top tool bars by key, the OK path, the
// line pop-up menu and the one handler of its commands and of the key
// bindings, the update rule of the pop-up entries and the goods finder.
#include "bills/forms/dlgOrder.h"
#include "bills/forms/FollowOnMenu.h"
#include "bills/order/BarCodeInput.h"
#include "bills/order/BillWindows.h"
#include "bills/order/LineBatch.h"
#include "bills/order/LineEdit.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "bills/order/OrderFind.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOps.h"
#include "bills/order/OrderSetup.h"
#include "controls/ControlItems.h"
#include "controls/Pickers.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlBom.h"
#include "goods/rules/MtlStock.h"
#include "grids/GridCombo.h"
#include "grids/GridOrder.h"
#include "grids/GridRows.h"
#include "grids/GridStyle.h"
#include "grids/GridSum.h"
#include "grids/forms/dlgGridSet.h"
#include "lookup/OrderTables.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include <exception>

namespace {

// Looks through the three top bars in order and returns the first button with exactly this key;
// bars not created are skipped, and nullptr means no bar has it.
cmdbars::ToolbarButton* findButton(cmdbars::Toolbar* const bars[3], const QString& key)
{
    for (int i = 0; i < 3; ++i)
        if (bars[i] && bars[i]->Buttons().Exists(key))
            return bars[i]->Buttons().Item(key);
    return nullptr;
}

// The approval button's caption can be set in the start settings, with 审核 as the default.
// RunButton compares the button's caption with this text to tell approving from taking it back, so
// whatever captions the button must use the same text.
QString approveCaption()
{
    const QString c = Start().ApproveCaption;
    return c.isEmpty() ? QStringLiteral("审核") : c;
}

} // namespace

// ---- top tool bars -------------------------------------------------------------

void dlgOrder::tbrTop_ButtonClick(cmdbars::ToolbarButton* button)
{
    if (!button)
        return;
    // The button is disabled while its command runs, so a second click during a message box or a
    // long save cannot start it again. It is enabled after the catch block, so a command that
    // failed can be tried again.
    button->SetEnabled(false);
    try {
        // What is typed into an open cell counts for the command (取消 drops it).
        const bool run = button->Key() == QLatin1String("Cancel") ? (LineCancelEdits(m_ctx), true) : LineCommitEdits(m_ctx);
        // When the open cell's text could not be taken, run is false and the command is dropped,
        // so that it does not work on a bill lacking what the operator sees in the cell.
        if (run)
            RunButton(button->Key(), button->Caption());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), button->Key());
    }
    button->SetEnabled(true);
}

void dlgOrder::tbrTop_ButtonMenuClick(cmdbars::ButtonMenu* menu)
{
    try {
        // A drop-down item follows the same rule as a button: no command while the open cell
        // cannot be finished.
        if (LineCommitEdits(m_ctx))
            RunMenuItem(menu->Key());
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("tbrTop_ButtonMenuClick"), menu->Key());
    }
}

// Buttons are tried before drop-down items, and their keys are compared exactly. "Auth" therefore
// reaches SaveAuthInfo if a bar has that button, while "auth" falls through to the item that calls
// ProcAuth. Open cell edits are not taken here and exceptions pass to the caller; the two click
// handlers above do both themselves.
void dlgOrder::RunCommand(const QString& key)
{
    if (cmdbars::ToolbarButton* b = findButton(tbrTop, key))
        RunButton(key, b->Caption());
    else
        RunMenuItem(key);
}

// Some buttons serve two opposite commands under one key, and the caption tells which is meant:
// Delete runs operation 9 when it reads 作废, else 4; Audit and Oper pass 1 for their forward
// caption and 0 for any other. Changing such a caption elsewhere changes what the button does, so
// both places must be kept in step.
void dlgOrder::RunButton(const QString& key, const QString& caption)
{
    if (key == QLatin1String("Add")) {
        ProcOrder(m_ctx, *this, 2, true);
        // The blank row for the next goods is made ready again after each command that may have
        // refilled the line grid.
        EnsureInputRow();
    } else if (key == QLatin1String("Edit")) {
        ProcOrder(m_ctx, *this, 3, true);
        EnsureInputRow();
        UpdateStockTip();
        ShowOpenAmount();
    } else if (key == QLatin1String("Cancel")) {
        if (ReloadStoredBill(m_ctx, *this))
            UpdateStockTip();
    } else if (key == QLatin1String("Delete")) {
        ProcOrder(m_ctx, *this, caption == QStringLiteral("作废") ? 9 : 4, true);
    } else if (key == QLatin1String("First") || key == QLatin1String("Pre") || key == QLatin1String("Next") ||
               key == QLatin1String("Last")) {
        // Directions for FindOrder: 0 first, 1 previous, 2 next, 3 last.
        const int dir = key == QLatin1String("First") ? 0 : key == QLatin1String("Pre") ? 1 : key == QLatin1String("Next") ? 2 : 3;
        FindOrder(m_ctx, *this, dir);
        EnsureInputRow();
    } else if (key == QLatin1String("Save")) {
        if (ProcSaveOrder(m_ctx, *this, 0)) {
            // The form stays open after this save, but the caller reads mRet once it has closed,
            // so the success is noted now.
            m_ctx.mRet = 1;
            EnsureInputRow();
            UpdateStockTip();
        }
        ShowOpenAmount();
    } else if (key == QLatin1String("SaveAdd")) {
        ProcSaveOrder(m_ctx, *this, 1);
        EnsureInputRow();
    } else if (key == QLatin1String("OK")) {
        ProcOrderOK();
    } else if (key == QLatin1String("JZ")) {
        // Set before the OK path because that path can close the form; the caller reads it
        // afterwards through mlngRelOper().
        m_ctx.mlngRelOper = 1;
        if (m_ctx.HotelMode)
            HotelModeWins().ProcOrderOK(m_ctx, *this, true);
        else
            ProcOrderOK();
    } else if (key == QLatin1String("PrintPreview")) {
        // Printing saves a changed bill without asking, and a failed save stops the print. An
        // audited bill is the exception: outside the hospitality mode it is printed without a
        // save, even if Changed is set.
        const bool audited = m_ctx.Order && m_ctx.Order->CheckFlag == 1;
        if (m_ctx.Changed && (!audited || m_ctx.HotelMode))
            if (!ProcSaveOrder(m_ctx, *this, 0))
                return;
        // The choices are also kept in the context, where later prints from the drop-down menu and
        // the pop-up menu find the merge setting.
        m_ctx.PrintDirect = chkPriintDirect->Value() == 1 ? 1 : 0;
        m_ctx.PrintMergeCode = chkMergeCode->Value() == 1 ? 1 : 0;
        ProcPrintPreview(0, m_ctx.PrintDirect, m_ctx.PrintMergeCode, 0);
    } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
        // Unlike the print button, the export asks before it saves. Answering No gives up the
        // export; it does not export the unsaved state.
        if (m_ctx.Changed && m_ctx.Order && m_ctx.Order->CheckFlag == 0) {
            if (ui::MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"), ui::vbYesNo + ui::vbQuestion) !=
                ui::vbYes)
                return;
            if (!ProcSaveOrder(m_ctx, *this, 0))
                return;
        }
        ProcPrintPreview(2, 0, 0, 0);
    } else if (key == QLatin1String("Audit")) {
        ProcAudit(m_ctx, *this, caption == approveCaption() ? 1 : 0);
    } else if (key == QLatin1String("Auth")) {
        SaveAuthInfo(m_ctx, *this);
    } else if (key == QLatin1String("Oper")) {
        ProcExec(m_ctx, *this, caption == QStringLiteral("执行") ? 1 : 0);
    } else if (key == QLatin1String("Attach")) {
        ToggleAttachPane();
    } else if (key == QLatin1String("Set")) {
        // One denied right out of the three is enough to refuse the command.
        if (IsOperDenied(1246, 1) || IsOperDenied(1249, 1) || IsOperDenied(1073, 1)) {
            ui::MsgBox(QStringLiteral("用户") + LoginUser().UserName + QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！") +
                           QStringLiteral("\r\r") + QStringLiteral("您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"),
                       ui::vbExclamation);
            return;
        }
        // Without a dialog from the picker factory nothing happens. The unique_ptr owns the dialog
        // and destroys it at the end of this block, after Close.
        if (std::unique_ptr<TypeSetPicker> dlg = Pickers().NewTypeSet()) {
            dlg->Init(QString(), gDbAdo(), QStringLiteral("Pub_TypeDetail"), true);
            dlg->ShowModal();
            dlg->Close();
        }
    } else if (key == QLatin1String("Design")) {
        const bool done = m_ctx.HotelMode
                              ? BillWins().ShowDBStyle(this, m_ctx.OrderType, SoftParm().SoftID, QStringLiteral("OrderDftRpt"))
                              : BillWins().ShowDBStyle(this, m_ctx.DefID, m_ctx.BusinessType, QStringLiteral("OrderDftRpt"));
        if (done) {
            // A changed layout is taken over in this order: the type's settings are read again,
            // table names left empty are filled in from the bill type, and then the header
            // controls are rebuilt from the result.
            InitOrderInfo(m_ctx, m_ctx.DefID);
            if (m_ctx.HeadTable.isEmpty())
                m_ctx.HeadTable = GetOrderTableName(m_ctx.OrderType);
            if (m_ctx.LineTable.isEmpty())
                m_ctx.LineTable = GetOrderDetailTableName(m_ctx.OrderType);
            InitDynamicControl();
        }
    } else if (key == QLatin1String("Exit")) {
        Unload();
    }
}

void dlgOrder::RunMenuItem(const QString& keyIn)
{
    // The key is lowered once, so every literal compared below has to be written in lower case;
    // one with a capital would not match.
    const QString key = keyIn.toLower();
    if (key == QLatin1String("printset")) {
        ProcPrintPreview(1, 0, 0, 0);
    } else if (key == QLatin1String("printdirect")) {
        // Direct printing is forced for this one print; the option kept in the context is not
        // changed by it.
        ProcPrintPreview(0, 1, m_ctx.PrintMergeCode, 0);
    } else if (key == QLatin1String("styleexp") || key == QLatin1String("styleimp")) {
        // The sign gives the direction: -1 exports the grid's layout, 1 imports it.
        GridDispImpExp(key == QLatin1String("styleexp") ? -1 : 1, grdPage, int(m_ctx.ChildGridType), int(m_ctx.DefID), 0);
    } else if (key == QLatin1String("exec")) {
        ProcExec(m_ctx, *this, 1);
    } else if (key == QLatin1String("unexec")) {
        ProcExec(m_ctx, *this, 0);
    } else if (key == QLatin1String("execf")) {
        ProcReference(m_ctx, *this, 1);
    } else if (key == QLatin1String("unexecf")) {
        ProcReference(m_ctx, *this, 0);
    } else if (key == QLatin1String("auth")) {
        ProcAuth(m_ctx, *this, 2);
    } else if (const long target = RelOrderTargetOfKey(key); target != 0) {
        // Reached when the key names a follow-on bill type; a key that yields 0 is ignored. The
        // new bill is built from the current bill and its line grid, so both must exist.
        if (m_ctx.Order && grdPage)
            BuildRelOrder(m_ctx.Order, target, *grdPage, DateText());
    }
}

void dlgOrder::UpdateToolBarState() { SetToolBarState(); }

// ---- the OK path ----------------------------------------------------------------

void dlgOrder::ProcOrderOK()
{
    if (m_ctx.HotelMode) {
        HotelModeWins().ProcOrderOK(m_ctx, *this, false);
        return;
    }
    // Tells the list whether to add a row (2) or refresh one (3). It must be read before the save,
    // since a stored bill no longer has ID 0 and a new one would then pass for an edited one.
    // Without a bill the value is unused.
    const long operType = m_ctx.Order && m_ctx.Order->ID == 0 ? 2 : 3;
    if (!ProcSaveOrder(m_ctx, *this, 0))
        return;
    // The bill goes back to the list it came from, else to the active window.
    OrderListHost* list = dynamic_cast<OrderListHost*>(m_parent);
    // The cast gives null both when there is no parent and when the parent is not a bill list. If
    // the active window is no list either, the bill is saved and the form closes without telling
    // anyone.
    if (!list)
        list = dynamic_cast<OrderListHost*>(ui::MainShell().ActiveWindow());
    if (list && m_ctx.Order)
        list->LoadOrderToGridByRow(m_ctx.Order, operType);
    m_ctx.mRet = 1;
    Unload();
}

// ---- the line pop-up menu and the command handler -------------------------------

int dlgOrder::CurrentLineRow() const
{
    const int r = grdPage->Row();
    // Only the bounds are tested: with one fixed row and five rows in all, rows 1 to 4 are
    // returned as they are and anything else gives -1. Callers must still expect a row without a
    // goods line.
    return r >= grdPage->FixedRows() && r < grdPage->Rows() ? r : -1;
}

void dlgOrder::ShowPopupMenu(int kind)
{
    try {
        const int row = CurrentLineRow();
        // line is null both without a current row and on a row without goods; the separate row >=
        // 0 argument lets the menu builder tell the two apart.
        const clsMtlPtr line = row >= 0 ? RowMtl(*grdPage, row) : nullptr;
        const QList<PopupEntry> entries = PopupMenuEntries(kind, m_ctx, SoftParm().BomSwitch != 0, line.get(), row >= 0);
        if (entries.isEmpty())
            return;
        cmdbars::CommandBar* bar = CmdBars->Add(QStringLiteral("Popup"), cmdbars::BarPopup);
        for (const PopupEntry& e : entries) {
            cmdbars::CommandBarControl* c = bar->Controls().Add(cmdbars::ControlButton, e.id, e.caption);
            c->SetBeginGroup(e.group);
            // This is the state from the menu rules; for commands 11 and 1062 CmdBars_Update can
            // replace it according to the current line.
            c->SetEnabled(e.enabled);
        }
        bar->ShowPopup();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ShowPopupMenu"));
    }
}

// Entries keep the state they have when there is no current goods line or the line kind is not 1.
// In the hospitality mode the two rules mostly exclude each other: a saved line with amount 2 and
// TDFlag 0 allows the refund (11) but not the deletion (1062), and an unsaved line the reverse.
void dlgOrder::CmdBars_Update(cmdbars::CommandBarControl* control)
{
    if (!control)
        return;
    const int row = CurrentLineRow();
    if (row < 0 || m_ctx.PropType != 1)
        return;
    const clsMtlPtr line = RowMtl(*grdPage, row);
    if (!line)
        return;
    // The refund of a line and the deletion of a consumption belong to the
    // hospitality bills; elsewhere command 11 adds a fee line.
    if (control->Id() == 11 && m_ctx.HotelMode)
        control->SetEnabled(line->Amount() > 0 && line->TDFlag == 0 && line->IsSaved);
    else if (control->Id() == 1062 && m_ctx.HotelMode)
        control->SetEnabled(!line->IsSaved);
}

void dlgOrder::CmdBars_Execute(int id)
{
    const bool modal = m_ctx.Modal == 1;
    // The warehouse of a stock count; empty: the operator is told.
    auto countWarehouse = [this](QString& warehouse) {
        ControlItems* items = m_ctx.mCtrlItems;
        forms::Control* ck = items ? items->GetItemCtrl(QStringLiteral("InCK")) : nullptr;
        // A header layout without an InCK field ends the command without a message; the message
        // below is for a field that is there but blank, spaces included.
        if (!ck)
            return false;
        warehouse = ck->Text().trimmed();
        if (warehouse.isEmpty()) {
            ui::MsgBox(QStringLiteral("请选择要盘点的仓库！"), ui::vbExclamation);
            return false;
        }
        return true;
    };
    try {
        // Esc in an open cell editor takes back that cell's edit only; every
        // other command takes what was typed there first.
        if (id == 7 && LineCancelEdits(m_ctx))
            return;
        // A command is dropped when the open cell's text could not be taken. For Esc the test
        // above returns only if an edit was really open, so a second Esc reaches case 7 and closes
        // the form.
        if (id != 7 && !LineCommitEdits(m_ctx))
            return;
        // The numbers are shared with PopupMenuEntries and the key bindings, so a new command
        // needs the same id there and here; an unknown id does nothing.
        switch (id) {
        case 1:
        case 1166:
            ProcOrderOK();
            break;
        case 2:
            if (ProcSaveOrder(m_ctx, *this, 0)) {
                m_ctx.mRet = 1;
                EnsureInputRow();
                UpdateStockTip();
            }
            break;
        case 3:
            // Here the operator is asked first, whereas the print button of the tool bar saves at
            // once. Both No and a failed save leave the switch without printing.
            if (m_ctx.Order && m_ctx.Order->CheckFlag == 0 && m_ctx.Changed) {
                if (ui::MsgBox(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"),
                               ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
                    break;
                if (!ProcSaveOrder(m_ctx, *this, 0))
                    break;
                EnsureInputRow();
            }
            m_ctx.PrintDirect = chkPriintDirect->Value() == 1 ? 1 : 0;
            ProcPrintPreview(0, m_ctx.PrintDirect, m_ctx.PrintMergeCode, 0);
            break;
        case 4:
            HotelModeWins().GiftLine(m_ctx, *this);
            break;
        case 5:
        case 6:
            // The ids 5 and 6 are passed on unchanged because SetInputFocus uses the same numbers
            // for its two targets.
            SetInputFocus(id);
            break;
        case 7:
            Unload();
            break;
        case 8:
            // The last argument limits this print to new lines; the direct and merge options are
            // left off.
            ProcPrintPreview(0, 0, 0, 1);
            break;
        case 10:
            // The side list is set up without a totals grid, hence the null pointer; the line and
            // detail grids further down hand theirs over.
            ShowGridSet(grdLeft, m_ctx.RelGridType, 0, nullptr, modal, m_ctx.MsgID);
            break;
        case 11:
            if (m_ctx.HotelMode)
                HotelModeWins().ReturnLine(m_ctx, *this);
            else
                ::ProcAddDelFee(m_ctx, *this, 2);
            break;
        case 12:
            ::ProcAddDelFee(m_ctx, *this, 4);
            break;
        case 13: {
            // Needed only because ProcRelOrder takes its argument by reference; the value is not
            // used afterwards.
            long relType = 0;
            ProcRelOrder(relType);
            break;
        }
        case 14:
            // The bill counts as changed, and is recomputed, only if something was expanded; the
            // totals row is shown again in either case.
            if (ExpandGridBOM(*grdPage)) {
                m_ctx.Changed = true;
                CalcOrderMtlPrice();
            }
            ShowLineTotalsRow(m_ctx);
            break;
        case 15:
            ::ProcAutoPiHao(m_ctx, *this);
            break;
        case 20:
            ::ProcBacthEdit(m_ctx, *this, QStringLiteral("Agio"));
            break;
        case 31:
        case 32:
            // The order of the lines belongs to the bill, so a move that took place marks it as
            // changed; one that did not leaves the flag alone.
            if (GridGotoPos(grdPage, id == 31 ? QStringLiteral("pre") : QStringLiteral("next")))
                m_ctx.Changed = true;
            break;
        case 33: {
            QString warehouse;
            // The count window opens only once a warehouse is known, and the bill is marked as
            // changed only if that window reports success.
            if (countWarehouse(warehouse) && BillWins().AnlyPDCKCJB(this, grdPage, warehouse)) {
                m_ctx.Changed = true;
                ShowLineTotalsRow(m_ctx);
            }
            break;
        }
        case 34: {
            QString warehouse;
            if (countWarehouse(warehouse)) {
                UpdateCKKCAll(*grdPage, warehouse);
                m_ctx.Changed = true;
            }
            break;
        }
        case 36:
        case 37:
            ::ProcSeeImg(m_ctx, id == 36 ? 0 : 1);
            break;
        case 38:
            // The stored lines are renumbered and read again: what was typed
            // since the last save is saved first, or nothing happens.
            if (m_ctx.Order && m_ctx.Order->CheckFlag == 0 && m_ctx.Changed) {
                if (ui::MsgBox(QStringLiteral("单据已经改变，需先保存修改才能重新排序，是否保存当前单据?"),
                               ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
                    break;
                if (!ProcSaveOrder(m_ctx, *this, 0))
                    break;
            }
            // The rows take the identifiers of the stored lines (a save made
            // in this window leaves the rows with the ones they had).
            if (m_ctx.Order && m_ctx.Order->ID > 0)
                if (db::Connection* c = gDbAdo())
                    LoadProp(*c, m_ctx);
            // The sorting works on stored lines, so the rows must carry their stored identifiers
            // by now; a line typed in this window starts with ID -1. If the sorting succeeds, the
            // lines are loaded a second time to show the new order.
            if (UpdateOrderByField(grdPage, m_ctx.LineTable, QStringLiteral("CLCode")))
                if (db::Connection* c = gDbAdo())
                    LoadProp(*c, m_ctx);
            // Done even when nothing was sorted, because the load before the sorting may already
            // have refilled the grid.
            EnsureInputRow();
            break;
        case 1057:
            HotelModeWins().StopTiming(m_ctx, *this);
            break;
        case 1060:
            ::ProcAddDelMtl(m_ctx, *this, 2);
            break;
        case 1061:
            if (GridBatchEditMtl(grdPage, int(m_ctx.ChildGridType))) {
                m_ctx.Changed = true;
                CalcOrderMtlPrice();
            }
            break;
        case 1062:
            ::ProcAddDelMtl(m_ctx, *this, 4);
            break;
        case 1125:
            ProcAuth(m_ctx, *this, 3);
            break;
        case 1126:
            // An empty selection or a refused deletion leaves Changed as it was, so closing the
            // form does not ask about saving for nothing.
            if (GridDelSelRows(grdDetail, QString(), 0))
                m_ctx.Changed = true;
            break;
        case 1127:
            ShowGridSet(grdDetail, m_ctx.DetailGridType, 0, grdDetailSum, modal, m_ctx.MsgID);
            break;
        case 1202:
            ProcEditMtlAmount();
            break;
        case 1261:
            ShowGridSet(grdPage, m_ctx.ChildGridType, 0, grdSum, modal, m_ctx.MsgID);
            break;
        case 1262:
            ProcFindMtl();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("CmdBars_Execute"), QString::number(id));
    }
}

void dlgOrder::ProcFindMtl()
{
    try {
        const int row = CurrentLineRow();
        // The finder also opens without a current goods line and is then given a null line.
        const clsMtlPtr line = row >= 0 ? RowMtl(*grdPage, row) : nullptr;
        BillWins().ShowGoodsFinder(this, line, m_ctx.Modal == 1);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
    }
}
