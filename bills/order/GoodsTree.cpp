/*
 * Turns a double click on a goods tree node into a bill action. The key's last letter tells
 * members from groups, PropType picks the line kind, and the MtlType of the goods looked up
 * decides between inserting a line at once and parking a clone in HeaderMtl for a second pick.
 */
#include "bills/order/GoodsTree.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridSum.h"
#include "platform/runtime/Error.h"

QString GoodsTreeCode(const QString& key, const QString& text, const QString& tag)
{
    if (!key.endsWith(QLatin1Char('C')))
        return {};
    // "A01|Tea" gives "A01"; "Tea" without a bar gives the tag.
    const int bar = text.indexOf(QLatin1Char('|'));
    return bar >= 0 ? text.left(bar) : tag;
}

TreeDblClickResult GoodsTreeDblClick(OrderContext& ctx, OrderView& view, const QString& key, const QString& text,
                                     const QString& tag)
{
    if (!key.endsWith(QLatin1Char('C')))
        return TreeDblClickResult::None;
    if (ctx.PropType == 3)
        return TreeDblClickResult::Resource;
    if (ctx.PropType != 1)
        return TreeDblClickResult::None;
    const QString code = GoodsTreeCode(key, text, tag);
    clsMtlPtr goods;
    // A failed read leaves goods null, just like an unknown code, and the blank record made next
    // still becomes a line.
    rt::PassOver([&] { goods = GetMtlFromDBByCode(code, int(ctx.BusinessType), QString(), QStringLiteral("Code")); });
    if (!goods)
        goods = std::make_shared<clsMtl>();
    if (goods->MtlType == 1) {
        ctx.PickField = QStringLiteral("js");
        ctx.HeaderMtl = goods->Clone();
        return TreeDblClickResult::PickTechnician;
    }
    if (goods->MtlType == 2) {
        ctx.PickField = QStringLiteral("fj");
        ctx.HeaderMtl = goods->Clone();
        return TreeDblClickResult::PickRoom;
    }
    goods->SetAmount(1);
    InsertMtl(ctx, view, *goods, true);
    if (ctx.grdPage && ctx.grdSum)
        rt::PassOver([&] { ShowLineTotalsRow(ctx); });
    CalcOrderMtlPrice(ctx);
    return TreeDblClickResult::Inserted;
}
