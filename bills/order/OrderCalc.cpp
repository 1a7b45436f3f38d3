/*
 * Adds up the amounts of a bill and puts the sums into its header record and header fields. For
 * goods, CalcOrderMtlPrice flushes the form's entries into the document, TotalGoodsLines
 * recalculates and adds the lines, and SetOrderMtlTotals stores the result and notifies the views.
 * ShowOrderMtlTotals runs on that notification, so the goods path up to there touches no header
 * control itself. For fees, CalcOrderFeePrice does it all in one go, writing record and controls
 * side by side.
 */
#include "bills/order/OrderCalc.h"
#include "bills/order/LineGridSync.h"
#include "bills/record/clsFee.h"
#include "core/Money.h"
#include "core/SysParm.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <exception>

namespace {

void showField(ControlItems* items, const char* field, double value)
{
    if (!items)
        return;
    if (forms::Control* ctl = items->GetItemCtrl(QString::fromLatin1(field)))
        ctl->SetText(rt::NumText(value));
}

// The numbers of the field, read by their leading number; 0 without the field.
double fieldValue(ControlItems* items, const char* field)
{
    if (!items)
        return 0;
    forms::Control* ctl = items->GetItemCtrl(QString::fromLatin1(field));
    return ctl ? rt::Val(ctl->Text()) : 0;
}

// Tells a missing field from one that reads 0, which fieldValue cannot do. A form without header
// controls counts as having no fields.
bool hasField(ControlItems* items, const char* field)
{
    return items && items->GetItemCtrl(QString::fromLatin1(field));
}

// A number as an amount cell of the line grid shows it (15 significant digits).
double shown(double v) { return rt::Val(rt::NumText(v)); }

} // namespace

void ShowLineTotalsRow(OrderContext& ctx) { ShowTotalsRow(ctx.grdPage, ctx.grdSum); }

void CalcOrderMtlRow(OrderContext& ctx, int row)
{
    // Heading rows and rows past the end are ignored, so a row number left over from before a
    // deletion does no harm.
    if (!ctx.grdPage || row < ctx.grdPage->FixedRows() || row >= ctx.grdPage->Rows())
        return;
    if (RowMtl(*ctx.grdPage, row))
        UpdateTailGridByRow(*ctx.grdPage, row);
}

OrderLineSums OrderRowSums(const grid::GridModel& g, int row, bool withJF)
{
    // Starts at zero, so the early returns below give a caller something it can add without
    // testing the row first.
    OrderLineSums l;
    if (g.IsSubtotal(row) || g.IsTotalsRow(row))
        return l;
    const clsMtlPtr line = RowMtl(g, row);
    if (!line || line->Code.isEmpty())
        return l;
    // An existing column decides even when its cell is blank; the record is asked only where the
    // grid lacks the column. The fallback is passed as a function so that it is computed only
    // then.
    auto cell = [&](const char* key, auto own) {
        const int col = g.ColIndex(QString::fromLatin1(key));
        return col >= 0 ? rt::Val(g.TextMatrix(row, col)) : own();
    };
    l.p = cell("SumP", [&] { return RoundMoney(line->SumP()); });
    l.hk = cell("SumHK", [&] { return RoundMoney(line->SumHK()); });
    if (withJF)
        l.jf = cell("SumJF", [&] { return line->SumJF(); });
    return l;
}

OrderLineSums LineSums(const BillLine& l, bool withJF)
{
    // Amounts are rounded line by line, before adding, so that the total equals the sum of the
    // amounts shown. With two money decimals, lines of 0.334 and 0.334 give 0.33 + 0.33 = 0.66,
    // where rounding only the sum 0.668 would give 0.67.
    OrderLineSums s;
    if (l.subtotal || !l.mtl || l.mtl->Code.isEmpty())
        return s;
    const clsMtl& m = *l.mtl;
    s.p = RoundMoney(m.SumP());
    s.hk = RoundMoney(m.SumHK());
    if (withJF)
        s.jf = shown(m.SumJF());
    return s;
}

void TotalGoodsLines(const BillType& type, BillDocument& doc)
{
    const bool withJF = type.OrderType == 47;
    double t = 0, h = 0, j = 0;
    for (size_t i = 0; i < doc.Lines.size(); ++i) {
        BillLine& l = doc.Lines[i];
        if (l.subtotal || !l.mtl || l.mtl->Code.isEmpty())
            continue;
        // The quantity parts follow the base quantity, as the line's cells show them.
        l.mtl->IsNeedCalcUnit = true;
        l.mtl->CalcFJAmount();
        // The index counts positions in Lines, skipped ones included: for goods, subtotal, goods
        // the views hear of 0 and 2. It is sent after CalcFJAmount so that a view repainting now
        // reads the recalculated parts.
        doc.NotifyLine(int(i));
        const OrderLineSums s = LineSums(l, withJF);
        t += s.p;
        h += s.hk;
        j += s.jf;
    }
    SetOrderMtlTotals(type, doc, t, h, j);
    // Sent last, when the line notifications and the header totals are done, so a totals row
    // redrawn now adds up finished cells.
    doc.NotifyLinesTotalled();
}

void SetOrderMtlTotals(OrderContext& ctx, double sumP, double sumHK, double sumJF)
{
    // The context derives from both BillType and BillDocument, so the one object is passed in both
    // roles.
    SetOrderMtlTotals(ctx, static_cast<BillDocument&>(ctx), sumP, sumHK, sumJF);
}

void SetOrderMtlTotals(const BillType& type, BillDocument& doc, double sumP, double sumHK, double sumJF)
{
    // The sums of rounded line amounts, as decimal sums.
    const double t = RoundMoney(sumP), h = RoundMoney(sumHK == 0 ? sumP : sumHK);
    // Without a header record the totals still reach Totals and the views. The fallback for sumHK
    // looks at the whole sum, not at single lines: sums of 100 and 0 store 100 twice, sums of 100
    // and 90 store 100 and 90.
    if (doc.Order) {
        doc.Order->TotalPrice = t;
        doc.Order->TotalSumHK = h;
        if (type.OrderType == 47)
            doc.Order->TotalJF = sumJF;
    }
    // Must be filled before NotifyTotals, because ShowOrderMtlTotals reads Totals and not the
    // header record.
    doc.Totals = {t, h, sumJF};
    doc.NotifyTotals();
}

void ShowOrderMtlTotals(OrderContext& ctx)
{
    const double t = ctx.Totals.price, h = ctx.Totals.sumHK, sumJF = ctx.Totals.jf;
    showField(ctx.mCtrlItems, "TotalPrice", t);
    showField(ctx.mCtrlItems, "TotalSumHK", h);
    if (hasField(ctx.mCtrlItems, "Price")) {
        // A total of 120 with Amount 4 shows a Price of 30; with Amount 0 it shows 120 instead of
        // dividing by zero.
        const double q = fieldValue(ctx.mCtrlItems, "Amount");
        showField(ctx.mCtrlItems, "Price", t / (q == 0 ? 1 : q));
    }
    if (ctx.OrderType == 47)
        showField(ctx.mCtrlItems, "TotalJF", sumJF);
}

void CalcOrderMtlPrice(OrderContext& ctx)
{
    try {
        TotalGoodsLines(ctx, ctx.Doc());
    } catch (const std::exception& e) {
        // The exception ends here and the caller is not told, so it carries on with whatever
        // totals were reached.
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("CalcOrderMtlPrice"));
    }
}

void CalcOrderFeePrice(OrderContext& ctx, const QString& strKey)
{
    if (!ctx.Order)
        return;
    try {
        clsOrder& o = *ctx.Order;
        ControlItems* items = ctx.mCtrlItems;
        // A fee line's amount: the sum paid or received now, or on a payment
        // requisition (lines without it) the sum asked for.
        const BillDocument& doc = ctx.Doc();
        // SumP is used only when BCSFMoney is absent and SumP exists; with neither column the key
        // stays BCSFMoney.
        const QString amount = doc.ColumnIndex(QStringLiteral("BCSFMoney")) < 0 && doc.ColumnIndex(QStringLiteral("SumP")) >= 0
                                   ? QStringLiteral("SumP")
                                   : QStringLiteral("BCSFMoney");
        const double s = RoundMoney(doc.ColumnSum(amount));
        // Stored before the key is looked at, since the agio branch multiplies it.
        o.TotalSumHK = s;
        showField(items, "TotalSumHK", s);
        const QString key = strKey.toLower();
        if (key == u"totalprice") {
            // When CDbl refuses the text, control jumps to the catch: TotalSumHK is already the
            // new sum, while TotalPrice and RealSFMoney keep their old values.
            if (forms::Control* c = items ? items->GetItemCtrl(QStringLiteral("TotalPrice")) : nullptr)
                o.TotalPrice = rt::CDbl(c->Text());
            if (hasField(items, "YHMoney"))
                showField(items, "YHMoney", o.YHMoney());
        } else if (key == u"yhmoney") {
            if (hasField(items, "YHMoney"))
                o.SetYHMoney(fieldValue(items, "YHMoney"));
            if (hasField(items, "TotalPrice"))
                showField(items, "TotalPrice", o.TotalPrice);
        } else if (key == u"agio") {
            // An Agio of 0.9 on a sum of 200 gives a TotalPrice of 180.
            o.TotalPrice = RoundMoney(o.Agio * o.TotalSumHK);
            showField(items, "TotalSumHK", o.TotalSumHK);
            showField(items, "YHMoney", o.YHMoney());
            showField(items, "TotalPrice", o.TotalPrice);
        } else {
            o.TotalPrice = s;
            showField(items, "TotalPrice", o.TotalPrice);
            showField(items, "TotalSumHK", o.TotalSumHK);
            if (forms::Control* c = items ? items->GetItemCtrl(QStringLiteral("YHMoney")) : nullptr)
                c->SetText(QStringLiteral("0"));
        }
        o.RealSFMoney = o.TotalPrice;
        // An Agio of 0 stands for no discount, so the field is left alone instead of showing 0.
        if (hasField(items, "RealSFMoney") && o.Agio != 0)
            showField(items, "RealSFMoney", o.Agio * s);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("CalcOrderFeePrice"));
    }
}

void GetFeeFromGridByRow(grid::GridModel& grid, int row, clsFee& fee)
{
    try {
        // Cells are matched by column key, so the order of the columns does not matter; keys are
        // compared with case, and of two columns with the same key the later one wins. The text is
        // fetched only for a key that matches. After a failure the members filled so far keep
        // their new values.
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const QString key = grid.ColKey(c);
            auto cell = [&] { return grid.TextMatrix(row, c); };
            if (key == u"BillCode")
                fee.BillCode = cell();
            else if (key == u"RelBillCode")
                fee.RelBillCode = cell();
            else if (key == u"RelBillDate")
                fee.RelBillDate = cell();
            else if (key == u"Remark")
                fee.Remark = cell();
            else if (key == u"FeeType")
                fee.FeeType = cell();
            else if (key == u"FeeName")
                fee.FeeName = cell();
            else if (key == u"RelTotalPrice")
                fee.RelTotalPrice = rt::Val(cell());
            else if (key == u"YSFMoney")
                fee.YSFMoney = rt::Val(cell());
            else if (key == u"YTMoney")
                fee.YTMoney = rt::Val(cell());
            else if (key == u"WSFMoney")
                fee.WSFMoney = rt::Val(cell());
            else if (key == u"BCSFMoney")
                fee.BCSFMoney = rt::Val(cell());
        }
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("GetFeeFromGridByRow"), QString::number(row));
    }
}

