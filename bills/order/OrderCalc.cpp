#include "bills/order/OrderCalc.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSum.h"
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

} // namespace

void CalcOrderMtlRow(OrderContext& ctx, int row)
{
    if (!ctx.grdPage || row < ctx.grdPage->FixedRows() || row >= ctx.grdPage->Rows())
        return;
    if (RowMtl(*ctx.grdPage, row))
        UpdateTailGridByRow(*ctx.grdPage, row);
}

void CalcOrderMtlPrice(OrderContext& ctx)
{
    try {
        double t = 0, h = 0, j = 0;
        if (grid::GridModel* g = ctx.grdPage) {
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                if (g->IsSubtotal(r) || g->IsTotalsRow(r))
                    continue;
                const clsMtlPtr line = RowMtl(*g, r);
                if (!line || line->Code.isEmpty())
                    continue;
                UpdateTailGridByRow(*g, r);
                t += line->SumP();
                h += line->SumHK();
                j += line->SumJF();
            }
        }
        if (h == 0)
            h = t;
        if (ctx.Order) {
            ctx.Order->TotalPrice = t;
            ctx.Order->TotalSumHK = h;
            if (ctx.OrderType == 47)
                ctx.Order->TotalJF = j;
        }
        showField(ctx.mCtrlItems, "TotalPrice", t);
        showField(ctx.mCtrlItems, "TotalSumHK", h);
        if (ctx.mCtrlItems) {
            if (forms::Control* price = ctx.mCtrlItems->GetItemCtrl(QStringLiteral("Price"))) {
                double q = 0;
                if (forms::Control* amount = ctx.mCtrlItems->GetItemCtrl(QStringLiteral("Amount")))
                    q = rt::Val(amount->Text());
                price->SetText(rt::NumText(t / (q == 0 ? 1 : q)));
            }
        }
        if (ctx.OrderType == 47)
            showField(ctx.mCtrlItems, "TotalJF", j);
        if (ctx.grdPage && ctx.grdSum)
            GridCalcSumRow(ctx.grdPage, ctx.grdSum);
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog("dlgOrder", QStringLiteral("CalcOrderMtlPrice"));
    }
}

void CalcOrderFeePrice(OrderContext&, const QString&) {}

void GetFeeFromGridByRow(grid::GridModel&, int, clsFee&) {}
