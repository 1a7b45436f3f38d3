// The bill form's add, edit, delete and void, and the header step that
// copies the header controls into the record.
#include "bills/order/OrderFind.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderCalc.h"
#include "bills/order/OrderOps.h"
#include "bills/order/OrderOpsDetail.h"
#include "bills/order/OrderVersion.h"
#include "bills/order/OrderValues.h"
#include "bills/record/AvgCost.h"
#include "bills/record/OrderControls.h"
#include "bills/record/OrderStore.h"
#include "bills/record/RelExec.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderCode.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"

using namespace orderops;

namespace {

const QString kListSep = QStringLiteral("\r");

// Decides whether a delete or void also locks and checks stock rows. Both conditions must hold: a
// goods type with OrderType 10 is not a stock bill, one with 11 is.
bool IsStockBill(const OrderContext& ctx)
{
    return ctx.PropType == 1 && ctx.OrderType > 10;
}

// Whether other bills refer to the bill (read before any question).
bool Referenced(const OrderContext& ctx, QString& list)
{
    db::Connection* c = gDbAdo();
    if (!c)
        return false;
    bool has = false;
    const Result r = IsHasYY(*c, *ctx.Order, list, has);
    // A failed look-up counts as referenced, so the caller refuses the change instead of going
    // ahead on an unknown answer. The list is emptied because its content cannot be relied on
    // then.
    if (!r.ok) {
        ShowFailure(QStringLiteral("无法完成此操作"), r);
        list.clear();
        return true;
    }
    return has;
}

bool IsStored(const OrderContext& ctx)
{
    if (!ctx.Order)
        return false;
    // An ID settles the question without asking the database; only a record with ID 0 and a number
    // is looked up.
    if (ctx.Order->ID != 0)
        return true;
    return !ctx.Order->Code.isEmpty() && IsExistOrder(*ctx.Order);
}

void EmptyLines(OrderContext& ctx)
{
    // The heading rows stay, only the lines go.
    if (ctx.grdPage)
        ctx.grdPage->SetRows(ctx.grdPage->FixedRows());
}

// The stored lines' pairs are locked, the bill's old cost share taken back,
// the header removed (del) or marked void (which takes the bill out of the
// kept stock rows and the party totals), then the sources of the stored
// lines refreshed and the stock of the stored pairs checked.
Result RemoveOrVoid(db::Connection& c, OrderContext& ctx, bool del)
{
    // Runs on the caller's connection, inside RunOnSet for both commands. Each step hands its
    // failure back at once, so no later step works on a half-done change.
    if (!ctx.Order)
        return Result::Fail(QStringLiteral("还未选定单据"));
    clsOrder& order = *ctx.Order;
    // The commands tested the record in memory; this check goes to the database connection of the
    // write itself. 4 and 9 are the codes ProcOrder uses for delete and void.
    Result r = CheckStoredMarks(c, order, del ? 4 : 9);
    if (!r.ok)
        return r;
    r = TakeChangeNo(c, order);
    if (!r.ok)
        return r;
    // Read before the header is removed, because the stored lines that name the sources may be
    // gone afterwards. RefreshSources needs this list further down.
    const QList<SourceRef> sources = StoredSourcesOfBill(c, order, &r);
    if (!r.ok)
        return r;
    // Stays empty for a bill that is not a stock bill. Otherwise it is read and locked before
    // anything is written, and the same list is checked at the end.
    QList<StockMove> moves;
    if (IsStockBill(ctx)) {
        moves = StockMovesOfBill(c, order.Code, &r);
        if (!r.ok)
            return r;
        r = LockStockRows(c, moves);
        if (!r.ok)
            return r;
    }
    // Has to come before the delete or void, while the bill's stored content is still there to
    // take the share from.
    r = TakeBackMtlCost(c, order);
    if (!r.ok)
        return r;
    r = del ? DelOrder(c, order) : VoidOrder(c, order);
    if (!r.ok)
        return r;
    // Comes after the delete or void, so that the sources are refreshed from a state that no
    // longer counts this bill.
    r = RefreshSources(c, order, sources);
    if (!r.ok)
        return r;
    // The header's delete or void took the bill's stock out of the kept rows
    // and its amounts out of the party totals.
    if (IsStockBill(ctx))
        return CheckStockInTransaction(c, order.Code, moves);
    return Result::Ok();
}

void AddBill(OrderContext& ctx, OrderView& view)
{
    // Asking for a new bill twice keeps the first one and uses up no second number. The database
    // is asked last, and only for a record with a number but no ID.
    if (ctx.Order && !ctx.Order->Code.isEmpty() && ctx.Order->ID == 0 && !IsExistOrder(*ctx.Order))
        return; // already a new, unsaved bill
    // The question appears only for a changed bill; any answer but yes drops the changes and goes
    // on to the new bill.
    if (ctx.Changed && ctx.Order &&
        ui::MsgBox(QStringLiteral("单据已经改变，是否保存当前单据?"), ui::vbYesNo + ui::vbQuestion) == ui::vbYes) {
        // The operator asked for the save: when it did not happen the bill stays.
        if (!ProcSaveOrder(ctx, view, 0))
            return;
    }
    auto order = std::make_shared<clsOrder>();
    order->SetOrderType(ctx.OrderType);
    order->OperType = 2;
    // Empties the controls before the new record is shown, so it must stay ahead of SetCodeText
    // and LoadUIFromOrder below.
    view.ResetFormControls();
    order->Code = GetOrderCode(ctx.OrderType, ctx.PreCode, ctx.Format, QString());
    order->BillMan = UserName();
    order->Branch = LoginUser().BranchName;
    order->BillDate = NowText();
    order->InOutType = ctx.InOutType;
    order->EmpMan = UserName();
    order->Agio = 1; // no counterpart yet: the full price, as the header shows it
    ctx.Order = order;
    // A new bill has no stored state, so the copy and ID of the previous bill must not stay behind
    // as its loaded state.
    ctx.Loaded.reset();
    ctx.LoadedID = 0;
    ctx.CKChanged = false;
    EmptyLines(ctx);
    view.SetCodeText(order->Code);
    view.LoadUIFromOrder(order);
    view.ShowOrderFlag();
    // Cleared last, so that marks set while the header and grid are being filled do not make an
    // untouched bill look changed.
    ctx.Changed = false;
}

void DeleteCmd(OrderContext& ctx, OrderView& view)
{
    if (!ctx.Order) {
        ui::MsgBox(QStringLiteral("还未选定单据删除，请先选择！"), ui::vbExclamation);
        return;
    }
    ctx.Order->OperType = 4;
    // The refusals run before the confirmation, so the operator is not asked about a bill that
    // cannot be deleted. Up to the write, each of them leaves the form's content as it is.
    if (!IsStored(ctx)) {
        ui::MsgBox(QStringLiteral("单据还未增加到数据库，无法删除！"), ui::vbExclamation);
        return;
    }
    QString list;
    if (Referenced(ctx, list)) {
        ui::MsgBox(QStringLiteral("该单据已被引用，无法修改或删除！") + kListSep + list, ui::vbExclamation);
        return;
    }
    if (ctx.Order->CheckFlag == 1) {
        ui::MsgBox(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！") + kListSep + list, ui::vbExclamation);
        return;
    }
    if (ctx.Order->FlagE >= 1) {
        ui::MsgBox(QStringLiteral("该单据已经执行，无法修改或删除，请先反执行！") + kListSep + list,
                   ui::vbExclamation);
        return;
    }
    if (ui::MsgBox(QStringLiteral("确实要删除单据【编号=") + ctx.Order->Code + QStringLiteral("】的单据吗？"),
                   ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return;
    BillWriteOutcome out;
    const Result r = RunOnSet(ctx, [&](db::Connection& c) { return DeleteBill(c, ctx, out); });
    if (!r.ok) {
        ShowFailure(QStringLiteral("删除失败"), r);
        return;
    }
    ShowNotices(out);
    // Reached only after the delete succeeded. Form, lines and record are all dropped before
    // FindOrder runs, so that it cannot start from the deleted bill or see a pending change.
    view.ResetFormControls();
    EmptyLines(ctx);
    ctx.Changed = false;
    ctx.Order.reset();
    ctx.Loaded.reset();
    ctx.LoadedID = 0;
    FindOrder(ctx, view, 2);
}

void VoidCmd(OrderContext& ctx, OrderView& view, bool header)
{
    if (!ctx.Order) {
        ui::MsgBox(QStringLiteral("还未选定单据修改，请先选择！"), ui::vbExclamation);
        return;
    }
    if (!IsStored(ctx)) {
        ui::MsgBox(QStringLiteral("单据还未增加到数据库，无法作废！"), ui::vbExclamation);
        return;
    }
    // FlagE is -1 for a void bill and 1 or more for an executed one.
    if (ctx.Order->FlagE == -1) {
        ui::MsgBox(QStringLiteral("单据已经作废！"), ui::vbExclamation);
        return;
    }
    QString list;
    if (Referenced(ctx, list)) {
        ui::MsgBox(QStringLiteral("该单据已被引用，无法作废！") + kListSep + list, ui::vbExclamation);
        return;
    }
    if (ui::MsgBox(QStringLiteral("单据作废后将无法恢复，确实要作废单据【编号=") + ctx.Order->Code +
                       QStringLiteral("】的单据吗？"),
                   ui::vbYesNo + ui::vbQuestion) != ui::vbYes)
        return;
    BillWriteOutcome out;
    // Taken before OperType and the header entries change the record; a copy made later would
    // restore those changes after a failed write.
    const BillContent before = ctx.CopyContent(); // the document as it was
    ctx.Order->OperType = 9;
    if (header)
        SaveUIToOrder(ctx, view, *ctx.Order); // its refusals do not stop the void
    const Result r = RunOnSet(ctx, [&](db::Connection& c) { return VoidBill(c, ctx, out); });
    if (!r.ok) {
        ctx.Restore(before);
        ShowFailure(QStringLiteral("作废失败"), r);
        return;
    }
    // A clone, not the same pointer, so later edits of the record leave the loaded state alone.
    ctx.Loaded = ctx.Order->Clone();
    ShowNotices(out);
    view.ShowOrderFlag();
    // A void bill cannot be edited any more: EditStoredBill refuses it by its FlagE of -1.
    view.LockOrderUI(true);
    ctx.Changed = false;
}

} // namespace

// Saves changes to a bill that is already stored and returns true only when the write succeeded.
// With header true it first copies and checks the header controls; with false the caller must have
// done both. The lines are written from a separate copy, which becomes the document only on
// success.
bool orderops::EditStoredBill(OrderContext& ctx, OrderView& view, bool header)
{
    if (!ctx.Order) {
        ui::MsgBox(QStringLiteral("还未选定单据修改，请先选择！"), ui::vbExclamation);
        return false;
    }
    clsOrder& order = *ctx.Order;
    order.OperType = 3;
    QString list;
    if (Referenced(ctx, list)) {
        ui::MsgBox(QStringLiteral("该单据已被引用，无法修改或删除！") + kListSep + list, ui::vbExclamation);
        ctx.Changed = false;
        return false;
    }
    if (order.CheckFlag == 1) {
        ui::MsgBox(QStringLiteral("该单据已被审核，无法修改或删除，请先反审！") + kListSep + list, ui::vbExclamation);
        return false;
    }
    if (order.FlagE > 0) {
        ui::MsgBox(QStringLiteral("该单据已经执行，无法修改或删除，请先点击【操作】-【反执行】！") + kListSep + list,
                   ui::vbExclamation);
        return false;
    }
    if (order.FlagE == -1) {
        ui::MsgBox(QStringLiteral("单据已经作废，不能修改!"), ui::vbExclamation);
        return false;
    }
    // Taken after the refusals and before the header controls are copied in, so a failed write can
    // put back the record as it was before this command.
    const BillContent before = ctx.CopyContent(); // the document as it was
    if (header && !SaveUIToOrder(ctx, view, order))
        return false;
    // The save command checked the values already; the edit command checks them here.
    if (header && !CheckOrderValues(ctx, view))
        return false;
    BillWriteOutcome out;
    // Doc() brings what was typed in the grids into the document, so it has to come before the
    // copy for the write is made.
    BillDocument& doc = ctx.Doc();
    // SaveStoredBill works on this copy, so changes it makes to the lines do not show in the open
    // document while the write can still fail.
    BillContent work = doc.CopyContent();
    const bool details = LineSaveDetails(ctx);
    const Result r = RunOnSet(ctx, [&](db::Connection& c) { return SaveStoredBill(c, ctx, details, work, out); });
    if (!r.ok) {
        ctx.Restore(before);
        ShowFailure(QStringLiteral("保存失败"), r);
        return false;
    }
    // From here the write has succeeded: the document takes over the saved content first, and only
    // then is the loaded copy cloned from it.
    doc.Adopt(std::move(work));
    ctx.Changed = false;
    ctx.Saved = true;
    ctx.CKChanged = false;
    ctx.Loaded = ctx.Order->Clone();
    ctx.LoadedID = ctx.Order->ID;
    // Notices take the place of the success message; they do not mean that the save failed.
    if (out.notices.isEmpty())
        ui::MsgBox(QStringLiteral("保存或修改单据成功！"), ui::vbInformation);
    else
        for (const QString& n : out.notices)
            ui::MsgBox(n, ui::vbExclamation);
    // Comes last, when this bill's own state is settled and its messages have been read.
    OpenGenerated(ctx, out);
    return true;
}

Result DeleteBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    (void)out;
    // Leaves out untouched; the parameter gives delete, void and save the same kind of result for
    // the commands to show.
    return RemoveOrVoid(c, ctx, true);
}

Result VoidBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out)
{
    (void)out;
    return RemoveOrVoid(c, ctx, false);
}

// Entry point of the commands: 2 adds, 3 edits, 4 deletes and 9 voids; other codes do nothing. The
// permission is tested before a command asks questions or changes the record.
void ProcOrder(OrderContext& ctx, OrderView& view, int oper, bool header)
{
    switch (oper) {
    case 2:
        if (IsOperDeniedMsg(ctx.MsgID, 2))
            return;
        AddBill(ctx, view);
        return;
    case 3:
        if (IsOperDeniedMsg(ctx.MsgID, 3))
            return;
        EditStoredBill(ctx, view, header);
        return;
    case 4:
        if (IsOperDeniedMsg(ctx.MsgID, 4))
            return;
        DeleteCmd(ctx, view);
        return;
    case 9:
        // Void is tested as operation 4, so a user who is denied delete is denied void as well.
        if (IsOperDeniedMsg(ctx.MsgID, 4))
            return;
        VoidCmd(ctx, view, header);
        return;
    default:
        return;
    }
}

// Fills order from the window and the session, and returns false after a refusal. The record may
// be partly changed by then; EditStoredBill stops on false, while VoidCmd goes on regardless.
bool SaveUIToOrder(OrderContext& ctx, OrderView& view, clsOrder& order)
{
    // Has to come before the header controls are copied, because the recomputed totals must be on
    // those controls by then. The mark is cleared so that the next save does not repeat the work.
    if (ctx.RePrice) {
        // The totals before the write, worked out over the document's lines;
        // a fee bill keeps the fee totals its window shows (no goods lines to
        // add up there).
        if (ctx.PropType == 2)
            view.CalcOrderFeePrice();
        else
            ::CalcOrderMtlPrice(ctx);
        ctx.RePrice = false;
    }
    order.SetOrderType(ctx.OrderType);
    order.InOutType = ctx.InOutType;
    const QString code = view.CodeText().trimmed();
    if (code.isEmpty()) {
        ui::MsgBox(QStringLiteral("单据号为空无法保存，可能是因为网络不畅通导致！"), ui::vbOKOnly);
        return false;
    }
    // A stored bill keeps its number: its lines, sources and stock rows
    // know it by that number alone.
    if (order.ID != 0 && !order.Code.isEmpty() && code != order.Code)
        view.SetCodeText(order.Code);
    else
        order.Code = code;
    // Only a bill without an ID takes its date from the picker; an empty picker text keeps the
    // date the record has.
    if (order.ID == 0) {
        const QString date = view.DateText();
        if (!date.isEmpty())
            order.BillDate = date;
    }
    order.ObjID = ctx.ObjID;
    // Agio is a factor, so 0 would turn the amount due into 0; 1 means the full price.
    if (order.Agio == 0)
        order.Agio = 1;
    // The user who saves becomes BillMan, on a stored bill too, and the branch follows that user.
    order.BillMan = UserName();
    order.Branch = LoginUser().BranchName;
    order.OrderCaption = ctx.Caption;
    if (order.AuthStatus.isEmpty())
        order.AuthStatus = QStringLiteral("未提交/未通过");
    bool ok = true;
    if (ctx.mCtrlItems) {
        ok = SerialOrderControlsSave(ctx.mCtrlItems, &order);
        // Replaces what the controls gave for this field. A TotalPrice of 200 with Agio 0.9 gives
        // 180. The test for 0 is repeated because the controls may just have written a new Agio.
        if (ctx.mCtrlItems->GetItem(QStringLiteral("RealSFMoney")))
            order.RealSFMoney = order.TotalPrice * (order.Agio == 0 ? 1 : order.Agio);
    }
    // Tested after the controls have written TotalPrice. Types 71 and 81 alone refuse a zero
    // amount; when ok is already false the test is skipped and no second message appears.
    if (ok && order.TotalPrice == 0) {
        if (ctx.OrderType == 71) {
            ui::MsgBox(QStringLiteral("付款金额不能为零！"), ui::vbExclamation);
            return false;
        }
        if (ctx.OrderType == 81) {
            ui::MsgBox(QStringLiteral("收款金额不能为零！"), ui::vbExclamation);
            return false;
        }
    }
    return ok;
}
