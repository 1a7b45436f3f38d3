/*
 * Numbers the goods lines of a bill and gives selected lines one discount, working on the grid and
 * on the goods objects behind its rows. Both commands gather and check their input first, then
 * change the lines in a loop and mark the bill changed if a line was touched. Input that fails its
 * check is raised as an error inside the procedure and caught there for the log, so the caller
 * gets no result to test.
 */
#include "bills/order/LineBatch.h"
#include "bills/order/OrderCalc.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include <cmath>
#include <limits>

namespace {

// The numeric value of a unique code, or false for a code that is no number.
bool CodeNumber(const QString& text, double& value)
{
    const QString t = text.trimmed();
    // The numeric test comes before the conversion, so rejected text is not turned into a number;
    // value then keeps what the caller put in it.
    if (t.isEmpty() || !rt::IsNumeric(QVariant(t)))
        return false;
    value = rt::Val(t);
    return true;
}

} // namespace

bool LargestUniqueCode(db::Connection& c, long orderType, const QString& billCode, double& largest)
{
    // Also the result when the look-up fails, so the caller must test the return value: taking
    // this 0 as real would restart the numbering at 00000001.
    largest = 0;
    // Every stored code of the other bills of the type: codes that are no
    // number are passed over (they stay as they are), so that a stray text
    // neither hides the numbers nor gets the command to touch another bill.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select Distinct PiHao From v_cjio Where OrderType=? And BillCode<>? And PiHao Is Not Null"),
        {QVariant(qlonglong(orderType)), QVariant(billCode)});
    if (!rs)
        return false;
    for (; !rs->Eof(); rs->MoveNext()) {
        double v = 0;
        // Compared as numbers, not as text, where "9" would rank above "10". Starting from 0,
        // negative codes do not count.
        if (CodeNumber(rs->Text(QStringLiteral("PiHao")), v) && v > largest)
            largest = v;
    }
    return true;
}

QString UniqueCodeText(long long n)
{
    // Pads but does not cut: 42 gives "00000042", while 123456789 keeps its nine digits.
    return QString::number(n).rightJustified(8, QLatin1Char('0'));
}

void ProcAutoPiHao(OrderContext& ctx, OrderView& view)
{
    (void)view;
    try {
        db::Connection* c = gDbAdo();
        grid::GridModel* g = ctx.grdPage;
        if (!c || !g || !ctx.Order)
            return;
        double largest = 0;
        // This bill's own code is excluded, so a repeated run does not climb: if the other bills
        // end at 00000041, two lines get 00000042 and 00000043 each time.
        if (!LargestUniqueCode(*c, ctx.OrderType, ctx.Order->Code, largest))
            rt::Raise(rt::errInvalidCall, c->LastError());
        // A stored code may carry decimals; 12.4 counts as 12, and the first line gets 13.
        const double start = rt::Round(largest, 0);
        if (start > double(std::numeric_limits<int>::max()))
            rt::Raise(6, QStringLiteral("唯一码超出范围：") + rt::NumText(largest));
        // Wider than the limit checked above, so counting on from the largest permitted start does
        // not overflow.
        long long counter = static_cast<long long>(start);
        const int col = g->ColIndex(QStringLiteral("PiHao"));
        bool changed = false;
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            const clsMtlPtr m = RowMtl(*g, r);
            if (!m)
                continue;
            // Raised only after the null check, so rows without goods leave no gap in the codes.
            ++counter;
            m->PiHao = UniqueCodeText(counter);
            // The goods object already has the code; a grid without this column just does not show
            // it.
            if (col >= 0)
                g->SetTextMatrix(r, col, m->PiHao);
            changed = true;
        }
        if (changed)
            ctx.Changed = true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("ProcAutoPiHao"));
    }
}

void ProcBacthEdit(OrderContext& ctx, OrderView& view, const QString& strField)
{
    try {
        grid::GridModel* g = ctx.grdPage;
        if (!g)
            return;
        if (g->SelectedRows() < 1) {
            ui::MsgBox(QStringLiteral("请选择要打折的数据行！"), ui::vbExclamation);
            view.FocusLineGrid();
        }
        // Tested after the selection warning, so another field name can still bring up that
        // warning but not the question.
        if (strField != QLatin1String("Agio"))
            return;
        bool ok = true;
        const QString answer =
            ui::Ui().InputBox(QStringLiteral("请输入打折比例！"), QStringLiteral("打折比例"), QStringLiteral("1"), &ok);
        if (!ok || !rt::IsNumeric(QVariant(answer.trimmed())))
            rt::Raise(13, QStringLiteral("打折比例不是数字：") + answer);
        const double rate = rt::Val(answer);
        if (rate == 0)
            return;
        bool changed = false;
        for (const int r : g->SelectedRowList()) {
            // A selection can include heading rows, which carry no goods.
            if (r < g->FixedRows())
                continue;
            const clsMtlPtr m = RowMtl(*g, r);
            if (!m)
                continue;
            m->SetAgio(rate);
            UpdateMtlToGrid(*g, m, r, false);
            changed = true;
        }
        if (changed) {
            ctx.Changed = true;
            // Run once after the loop, when all selected lines have the new rate, so the totals
            // are not worked out from a half-changed bill.
            CalcOrderMtlPrice(ctx);
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("ProcBacthEdit"), strField);
    }
}

void ProcSeeImg(OrderContext& ctx, int kind)
{
    // The goods pictures are not shown from the bill form: nothing to do.
    (void)ctx;
    (void)kind;
}
