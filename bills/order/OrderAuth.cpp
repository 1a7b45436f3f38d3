// Review notes of a stored bill and its submission to an approval flow.
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderOps.h"
#include "bills/order/OrderOpsDetail.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalFlow.h"
#include "security/Permissions.h"
#include "trees/GroupTree.h"
#include <QDateTime>

using namespace orderops;

namespace {

const QString kNoteTable = QStringLiteral("JXC_OrderAuth");

// A nonzero ID is proof enough; the lookup by IsExistOrder runs only for a record without an ID
// that does have a code.
bool IsStored(const OrderContext& ctx)
{
    return ctx.Order && (ctx.Order->ID != 0 || (!ctx.Order->Code.isEmpty() && IsExistOrder(*ctx.Order)));
}

// Writes by column key and skips a column the grid does not have, so callers need not check the
// layout.
void SetCell(grid::GridModel& g, int row, const QString& key, const QString& text)
{
    const int col = g.ColIndex(key);
    if (col >= 0)
        g.SetTextMatrix(row, col, text);
}

} // namespace

// Value 2 adds a new note to the bill; any other value edits the note in the grid's current row.
// Both ways write the database first and touch the grid only after that succeeded, so a failed
// write leaves the shown rows as they were.
void ProcAuth(OrderContext& ctx, OrderView& view, long value)
{
    if (IsOperDeniedMsg(ctx.MsgID, 5))
        return;
    if (!IsStored(ctx)) {
        ui::MsgBox(QStringLiteral("还未选择单据，不能评审！"), ui::vbExclamation);
        return;
    }
    const QString user = UserName();
    grid::GridModel* g = ctx.grdDetail;
    if (value == 2) {
        QString text;
        if (!view.AskReviewNote(text))
            return;
        // Taken once, so the stored row and the grid row show the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        int id = 0;
        const Result r = RunOnSet(ctx, [&](db::Connection& c) {
            // The lock has to be taken before the new identifier is read, and on the same
            // connection as the insert, so that two users adding notes do not get the same ID.
            if (!LockNewID(&c, kNoteTable, QStringLiteral("ID")))
                return DbFail(c);
            id = GetNewID(&c, kNoteTable, QStringLiteral("ID"));
            if (id <= 0)
                return DbFail(c);
            if (!c.Execute(QStringLiteral("Insert Into JXC_OrderAuth (ID, BillCode, OrderType, AuthMan, AuthDate, "
                                          "AuthCont) Values (?, ?, ?, ?, ?, ?)"),
                           {id, ctx.Order->Code, qlonglong(ctx.Order->OrderType()), user, now, text}))
                return DbFail(c);
            return Result::Ok();
        });
        if (!r.ok) {
            ShowFailure(QStringLiteral("无法完成此操作"), r);
            return;
        }
        // The note is already stored here; without a detail grid only the display is skipped.
        if (g) {
            const int row = g->Rows();
            g->SetRows(row + 1);
            SetCell(*g, row, QStringLiteral("ID"), QString::number(id));
            SetCell(*g, row, QStringLiteral("AuthMan"), user);
            SetCell(*g, row, QStringLiteral("AuthDate"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            SetCell(*g, row, QStringLiteral("AuthCont"), text);
        }
        return;
    }
    // Editing needs a current row below the fixed heading rows and inside the grid; otherwise the
    // call ends without a message.
    if (!g || g->Row() < g->FixedRows() || g->Row() >= g->Rows())
        return;
    const int manCol = g->ColIndex(QStringLiteral("AuthMan"));
    const int idCol = g->ColIndex(QStringLiteral("ID"));
    if (manCol < 0)
        return;
    const int row = g->Row();
    if (g->TextMatrix(row, manCol) != user) {
        ui::MsgBox(QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"), ui::vbExclamation);
        return;
    }
    // Without an ID column this is 0, a value the insert above refuses to store.
    const long id = idCol >= 0 ? long(g->ValueMatrix(row, idCol)) : 0;
    QString text;
    if (!view.AskReviewNote(text))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    bool found = false;
    const Result r = RunOnSet(ctx, [&](db::Connection& c) {
        if (!c.Execute(QStringLiteral("Update JXC_OrderAuth Set AuthCont=?, AuthDate=? Where ID=?"),
                       {text, now, QVariant::fromValue<qlonglong>(id)}))
            return DbFail(c);
        // Tells an update that ran but matched no row, such as a note deleted meanwhile, from one
        // that changed the note; the grid is rewritten only for the latter.
        found = c.RowsAffected() > 0;
        return Result::Ok();
    });
    if (!r.ok) {
        ShowFailure(QStringLiteral("无法完成此操作"), r);
        return;
    }
    if (!found)
        return;
    g->SetTextMatrix(row, manCol, user);
    SetCell(*g, row, QStringLiteral("AuthDate"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    SetCell(*g, row, QStringLiteral("AuthCont"), text);
}

// Saves the bill and records its approval step in one RunOnSet call, then closes the form. In
// AuthMode 1 the bill keeps its FlowID and the user enters a note; otherwise the user picks a flow
// and the note stays empty. Cancelling either prompt ends the call before anything is written.
void SaveAuthInfo(OrderContext& ctx, OrderView& view)
{
    ApprovalFlow& flow = Approvals();
    if (!ctx.Order || ctx.Order->ID == 0) {
        ui::MsgBox(QStringLiteral("还未选择单据！请选择单据！或先保存当前单据！"), ui::vbExclamation);
        return;
    }
    clsOrder& order = *ctx.Order;
    QString result;
    long flowID = order.FlowID;
    if (ctx.AuthMode == 1) {
        if (!view.AskReviewNote(result))
            return;
    } else {
        if (ctx.NeedAuth == 1 && !flow.CanStartFlow(order.ID, ctx.GridType))
            return;
        long chosen = 0;
        if (!view.ChooseFlow(ctx.GridType, chosen))
            return;
        if (chosen <= 0) {
            ui::MsgBox(QStringLiteral("还未选定审核流程!"), ui::vbExclamation);
            return;
        }
        flowID = chosen;
    }
    const QString table = HeadTableOf(ctx, order);
    BillWriteOutcome out;
    BillDocument& doc = ctx.Doc();
    // The save works on this copy, because it drops empty lines and gives line records new
    // identifiers; the form's document takes these over only after success.
    BillContent work = doc.CopyContent();
    const bool details = LineSaveDetails(ctx);
    const Result r = RunOnSet(ctx, [&](db::Connection& c) {
        order.FlowID = flowID;
        // Both records need the flow: the copy is what gets saved, while the approval call below
        // reads it from order.
        work.Order->FlowID = flowID;
        Result w = SaveStoredBill(c, ctx, details, work, out);
        if (!w.ok)
            return w;
        // Runs on the save's connection and hands its result back, so a failure here fails the
        // whole operation and the copy is not adopted.
        return flow.SaveAuthInfoOne(c, ctx.Caption, order.FlowID, ctx.GridType, table, order.ID, result, QString(),
                                    QString());
    });
    if (!r.ok) {
        ShowFailure(QStringLiteral("无法完成此操作"), r);
        return;
    }
    doc.Adopt(std::move(work));
    ctx.Changed = false;
    // A separate copy, so later edits to the order do not alter the state kept as loaded.
    ctx.Loaded = order.Clone();
    // Notices and generated bills wait until the write has succeeded, so the user never sees them
    // for a save that failed.
    for (const QString& n : out.notices)
        ui::MsgBox(n, ui::vbExclamation);
    OpenGenerated(ctx, out);
    // The parent is told while the form is still open; closing comes last.
    view.TellParent(ctx.Order, ctx.MsgID);
    view.CloseForm();
}
