/*
 * Returns, gives away and adds consumption lines in a bill form's line grid, and reads a stay's
 * stored lines by ticket printer. The return and gift commands take one path: find the current
 * row, let a refusal function judge its clsMtl, ask for a reason on a room line, change the
 * record, put it back into the grid and recompute the bill. The row, the header record and the
 * Changed mark live in the OrderContext, so the functions keep no state between calls.
 * TicketPrinters yields the names that TicketLines then takes one at a time.
 */
#include "verticals/HotelLines.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridLoad.h"
#include "grids/GridOrder.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <QDateTime>
#include <cmath>

namespace {

const char* const kLogSource = "dlgOrder";

// The current data row of the grid, or -1.
int CurrentRow(const grid::GridModel* g)
{
    if (!g)
        return -1;
    // Fixed rows are headings and hold no line: with 1 fixed row among 5, rows 1 to 4 pass, while
    // row 0 and row 5 give -1.
    const int r = g->Row();
    return r >= g->FixedRows() && r < g->Rows() ? r : -1;
}

bool IsOwnRoom(const clsMtl& m, const QString& stayCode)
{
    return m.IsRoom != 0 && m.Code == stayCode;
}

// Catches both halves of a return pair: the copy by its negative quantity, since its TDFlag is 0,
// and the original by TDFlag 1, since its quantity stays positive.
bool IsReturnOrReturned(const clsMtl& m) { return m.Amount() < 0 || m.TDFlag == 1; }

void Warn(const QString& text) { ui::MsgBox(text, ui::vbExclamation); }

// The reason asked for a room line of another room; false when cancelled.
bool AskReason(const QString& prompt, const QString& dflt, QString& reason)
{
    bool ok = true;
    reason = ui::Ui().InputBox(prompt, {}, dflt, &ok).trimmed();
    return ok;
}

// The fixed remark, followed by the reason typed for a room line.
QString RemarkWith(const QString& fixed, const QString& reason)
{
    return reason.isEmpty() ? fixed : fixed + QLatin1Char(' ') + reason;
}

void Refresh(OrderContext& ctx)
{
    GridSetRowNo(ctx.grdPage);
    if (ctx.grdSum)
        GridCalcSumRow(ctx.grdPage, ctx.grdSum);
}

// Goes through the runtime error object to turn the exception into a description, then clears it
// so that the failure logged here is not left standing for later code.
void LogFailure(const QString& proc, const std::exception& e)
{
    rt::Err().Set(e);
    WriteErrorLog(kLogSource, proc, {}, rt::Err().Description);
    rt::Err().Clear();
}

} // namespace

QString ReturnRefusal(const clsMtl* m, const QString& stayCode)
{
    // The null test must stay first, as the tests after it dereference m. The own room comes next,
    // so such a line gets the room message even when it is also a return.
    if (!m)
        return QStringLiteral("请选择消费退单商品！");
    if (IsOwnRoom(*m, stayCode))
        return QStringLiteral("已经开单的房间不能删除也不能退单！");
    if (IsReturnOrReturned(*m))
        return QStringLiteral("消费退单不能重复退单！");
    return {};
}

QString GiftRefusal(const clsMtl* m, const QString& stayCode)
{
    if (!m)
        return QStringLiteral("请选择消费赠单商品！");
    if (IsOwnRoom(*m, stayCode))
        return QStringLiteral("已经开单的房间不能删除也不能赠单！");
    if (IsReturnOrReturned(*m))
        return QStringLiteral("消费退单不能再赠单！");
    return {};
}

clsMtlPtr ReturnCopy(const clsMtl& m)
{
    clsMtlPtr c = m.Clone();
    // The copy mirrors the line as it stands: the same list price, discount
    // and deal price (a discount taken from the header would price the copy
    // differently from the line it takes back).
    c->mOriginPrice = m.mOriginPrice;
    c->mAgio = m.mAgio;
    c->mCJPrice = m.mCJPrice;
    // Negating the quantity is what cancels the line: 2 at a deal price of 50 gives a copy of -2
    // at 50, and the pair adds up to 0.
    c->SetAmount(-m.Amount());
    c->Remark = QStringLiteral("退单");
    // ProcTDMtl marks the original before it copies it, so the clone can arrive with TDFlag 1. It
    // is reset here, and the negative quantity alone identifies the copy as a return.
    c->TDFlag = 0;
    // The copy is a new line: it must not carry the ID, saved state or print state of the line it
    // was cloned from.
    c->ID = -1;
    c->IsSaved = false;
    c->PrintFlag = 0;
    return c;
}

QString LineStayCode(const OrderContext& ctx, const QString& stayCode)
{
    // Outside the hospitality mode stayCode is ignored. With no order the result is empty, so a
    // room line with a code is then never taken for the stay's own.
    if (ctx.HotelMode)
        return stayCode;
    return ctx.Order ? ctx.Order->Code : QString();
}

bool ProcTDMtl(OrderContext& ctx, OrderView& view, const QString& stayCode)
{
    try {
        if (IsOperDeniedMsg(ctx.MsgID, operAdd))
            return false;
        grid::GridModel* g = ctx.grdPage;
        const int row = CurrentRow(g);
        const clsMtlPtr m = row >= 0 ? RowMtl(*g, row) : nullptr;
        const QString own = LineStayCode(ctx, stayCode);
        if (const QString why = ReturnRefusal(m.get(), own); !why.isEmpty()) {
            Warn(why);
            return false;
        }
        QString reason;
        // Asked before the first change, so a cancelled box leaves the line as it was. Other lines
        // skip the question and get the bare remark.
        if (m->IsRoom != 0 && !AskReason(QStringLiteral("请输入退房原因！"), QStringLiteral("更换房间"), reason))
            return false;

        // The marking comes after every refusal and before ReturnCopy. A second return of this row
        // is then stopped by TDFlag.
        m->TDFlag = 1;
        m->Remark = RemarkWith(QStringLiteral("已退单"), reason);
        if (m->MtlType == 1 || m->IsRoom != 0)
            m->StopJS = 1;
        UpdateMtlToGrid(*g, m, row, true);

        const clsMtlPtr c = ReturnCopy(*m);
        // The insertion works from the grid's current row, so that is set back to the returned
        // line to keep the copy next to it.
        g->SetRow(row);
        const int added = GridInsertRow(g, true);
        UpdateMtlToGrid(*g, c, added, true);
        ctx.Changed = true;
        Refresh(ctx);
        // The bill's totals follow the lines (the copy takes back what the
        // line added).
        CalcOrderMtlPrice(ctx);
        (void)view;
        return true;
    } catch (const std::exception& e) {
        LogFailure(QStringLiteral("ProcTDMtl"), e);
        return false;
    }
}

bool ProcZDMtl(OrderContext& ctx, OrderView& view, const QString& stayCode, HotelLineQuestions& ask)
{
    try {
        QString user, pwd;
        if (!ask.AskSupervisor(user, pwd))
            return false;
        // Both the call's result and granted must be true: the first alone does not say that the
        // right is held. This check runs before the row is looked at, so a refusal about the line
        // appears only after it.
        bool granted = false;
        if (!CheckUserPwdPerm(user, pwd, GiftPermObject, 1, &granted) || !granted)
            return false;

        grid::GridModel* g = ctx.grdPage;
        const int row = CurrentRow(g);
        const clsMtlPtr m = row >= 0 ? RowMtl(*g, row) : nullptr;
        if (const QString why = GiftRefusal(m.get(), LineStayCode(ctx, stayCode)); !why.isEmpty()) {
            Warn(why);
            return false;
        }
        QString reason;
        if (m->IsRoom != 0 && !AskReason(QStringLiteral("请输入赠单原因！"), QStringLiteral("更换"), reason))
            return false;
        if (m->IsRoom != 0)
            m->StopJS = 1;
        m->SetCJPrice(0);
        // Clearing the mark makes an already stored line count as changed; otherwise its new price
        // and remark would stay in the grid only.
        m->IsSaved = false;
        m->Remark = RemarkWith(QStringLiteral("赠"), reason);
        UpdateMtlToGrid(*g, m, row, true);
        ctx.Changed = true;
        GridSetRowNo(g);
        CalcOrderMtlPrice(ctx);
        if (ctx.grdSum)
            GridCalcSumRow(g, ctx.grdSum);
        (void)view;
        return true;
    } catch (const std::exception& e) {
        LogFailure(QStringLiteral("ProcZDMtl"), e);
        return false;
    }
}

bool InsertMtlEx(OrderContext& ctx, OrderView& view, const QString& code, const QString& name, const QVariant& queue,
                 HotelLineQuestions& ask, TechnicianNote* note)
{
    const QString key = ctx.PickField.toLower();
    if (key != QLatin1String("js") && key != QLatin1String("fj"))
        return false;
    // Works on a private copy, so the header's record keeps its own quantity and codes for the
    // next pick. Without a header record the line starts from an empty clsMtl.
    clsMtl m = ctx.HeaderMtl ? *ctx.HeaderMtl->Clone() : clsMtl();
    m.SetAmount(1);
    if (key == QLatin1String("js")) {
        m.CodeEx = code;
        // The queue number arrives as a variant and is read as text, then rounded to the nearest
        // whole number.
        m.OrderNo = int(std::lround(rt::Val(queue.toString())));
        m.CusText2 = name;
    } else {
        m.Code = code;
        m.Name = QStringLiteral("房间费");
        m.IsRoom = 1;
        m.MtlType = 2;
        m.HourJF = 1;
        int rate = 0;
        // Cancelling this question does not cancel the line: it is still added, with the RateType
        // copied from the header record.
        if (ask.AskRateType(rate))
            m.RateType = rate;
    }
    InsertMtl(ctx, view, m, true);
    if (ctx.grdSum)
        GridCalcSumRow(ctx.grdPage, ctx.grdSum);
    CalcOrderMtlPrice(ctx);
    ctx.Changed = true;
    if (key == QLatin1String("js") && note) {
        // XQDate is text and may hold no date. Technician 08 leaving at 18:30 gives
        // "技师:08预离:18:30"; without a valid date the remark ends after "预离:".
        const QDateTime leave = rt::IsDate(m.XQDate) ? rt::CDate(m.XQDate) : QDateTime();
        note->set = true;
        note->ydlkDate = m.XQDate;
        note->remark = QStringLiteral("技师:") + m.CodeEx + QStringLiteral("预离:") +
                       (leave.isValid() ? leave.toString(QStringLiteral("hh:mm")) : QString());
    }
    return true;
}

Result TicketPrinters(db::Connection& c, const QString& billCode, QStringList& printers)
{
    // Emptied before the query, so a failed read does not leave an earlier stay's printers in the
    // list.
    printers.clear();
    // The inner joins also drop lines whose goods code or goods group no longer exists, so those
    // lines name no printer. Distinct gives one entry per printer, even when several groups share
    // it.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select Distinct G.DftPrint As DftPrint From Hotel_XFMX X "
                       "Inner Join Pub_CJB B On B.Code = X.CLCode "
                       "Inner Join Pub_CJGroup G On G.ID = B.GroupID "
                       "Where X.BillCode = ? And G.DftPrint Is Not Null And G.DftPrint <> '' "
                       "Order By G.DftPrint"),
        {billCode});
    if (!rs)
        return Result::Fail(QStringLiteral("读取出单打印机出错：") + c.LastError());
    for (; !rs->Eof(); rs->MoveNext())
        printers << rs->Text(QStringLiteral("DftPrint"));
    return Result::Ok();
}

Result TicketLines(db::Connection& c, const QString& billCode, const QString& printer, db::RecordsetPtr& out)
{
    // Uses the same joins as TicketPrinters, so each printer named there has lines here as long as
    // the stored rows stay the same. On failure out is null and must not be read.
    out = c.OpenRecordset(QStringLiteral("Select G.Name As GroupName, G.DftPrint As DftPrint, X.* From Hotel_XFMX X "
                                         "Inner Join Pub_CJB B On B.Code = X.CLCode "
                                         "Inner Join Pub_CJGroup G On G.ID = B.GroupID "
                                         "Where X.BillCode = ? And G.DftPrint = ? Order By X.ID"),
                          {billCode, printer});
    if (!out)
        return Result::Fail(QStringLiteral("读取出单明细出错：") + c.LastError());
    return Result::Ok();
}
