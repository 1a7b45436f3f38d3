/*
 * Pushes one header value (discount, tax rate or quantity factor) into the goods lines of the line
 * grid, then has the totals recomputed. For a discount, a line that may be discounted first gets
 * the bill's factor, and its goods group is then looked up in the bill's Remark, which may replace
 * that factor.
 */
#include "bills/order/LineUpdates.h"
#include "bills/order/OrderCalc.h"
#include "goods/line/MtlGrid.h"
#include "goods/rules/MtlLookup.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

// The first entry naming the group decides, even when its rate is unusable; later duplicates are
// not read. With dAgio 0.95 and the list "A:0.8;B:0;", group A gets 0.8, while B and an unlisted C
// get 0.95.
double GroupAgio(const QString& groupName, double dAgio, const QString& strAgioList)
{
    const QString group = groupName.trimmed();
    if (group.isEmpty())
        return dAgio;
    const QStringList entries = strAgioList.split(QLatin1Char(';'));
    for (const QString& entry : entries) {
        const int colon = entry.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? entry : entry.left(colon)).trimmed();
        if (name != group)
            continue;
        if (colon < 0)
            return dAgio;
        const double rate = rt::Val(entry.mid(colon + 1));
        return rate > 0 ? rate : dAgio;
    }
    return dAgio;
}

void UpdateMtlAgio(OrderContext&, clsMtl& cMtl, double dAgio, const QString& strAgioList)
{
    rt::PassOver([&] { cMtl.SetAgio(GroupAgio(cMtl.GroupName, dAgio, strAgioList)); });
}

void UpdateAllMtlByKey(OrderContext& ctx, OrderView&, const QString& strKey, double dValue)
{
    grid::GridModel* g = ctx.grdPage;
    if (!g || strKey.isEmpty() || g->ColIndex(strKey) < 0)
        return;
    const QString key = strKey.toLower();
    if (ctx.PropType == 1) {
        bool changed = false;
        for (int i = g->FixedRows(); i < g->Rows(); ++i) {
            rt::PassOver([&] {
                // The free row for the next goods holds no line to change.
                const clsMtlPtr line = RowMtl(*g, i);
                if (!line || line->Code.isEmpty())
                    return;
                if (key == u"cess") {
                    line->Cess = dValue;
                } else if (key == u"agio") {
                    // The flag is read anew by goods code, so the hotel override for rooms must
                    // come after it or be overwritten.
                    line->AgioFlag = GetAgioFlagByCode(line->Code);
                    if (ctx.HotelMode && line->IsRoom == 1)
                        line->AgioFlag = 1;
                    const double agio = dValue == 0 ? 1 : dValue; // 0: the bill carries no discount
                    if (line->AgioFlag == 1) {
                        // Set before the list is consulted: UpdateMtlAgio passes over a failure,
                        // and the line then still carries the bill's factor.
                        line->SetAgio(agio);
                        if (ctx.Order)
                            UpdateMtlAgio(ctx, *line, agio, ctx.Order->Remark);
                    } else {
                        line->SetAgio(1);
                    }
                } else if (key == u"amount") {
                    // Works on the current quantity, so repeated calls compound: 10 with factor 2
                    // gives 20, then 40.
                    line->SetAmount(dValue * line->Amount());
                }
                line->IsSaved = false;
                changed = true;
                g->SetRowObject<clsMtl>(i, line);
                UpdateTailGridByRow(*g, i);
            });
        }
        if (changed)
            ctx.Changed = true;
    }
    ::CalcOrderMtlPrice(ctx);
}
