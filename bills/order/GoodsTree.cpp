#include "bills/order/GoodsTree.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderCalc.h"
#include "core/Session.h"
#include "goods/rules/MtlLookup.h"
#include "grids/GridSum.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Error.h"
#include "platform/tree/TreeModel.h"
#include "trees/forms/TreeIndex.h"

void GoodsTreeExpand(OrderContext& ctx, tree::TreeModel& tree, const tree::Node& node)
{
    if (!node)
        return;
    rt::PassOver([&] {
        if (node.Children() > 0 && node.Child().Key() == GetTempNodeKey(node.Key())) {
            if (ctx.TableGroup.toLower() == u"pub_cjgroup") {
                LoadIndexChild(&tree, gDbAdo(), ctx.TableGroupEx, QStringLiteral("GroupID"), node,
                               ctx.ShowCode != 0 ? 1 : 0, QStringLiteral("Name"), QStringLiteral("SalePrice"));
            } else if (db::IsSqlIdentifier(ctx.TableGroupEx) && (ctx.MsgID == 1162 || ctx.MsgID == 1163)) {
                const QString id = QString::number(NodeKeyID(node.Key()));
                const QString sql = ctx.MsgID == 1162
                                        ? QStringLiteral("Select * From ") + ctx.TableGroupEx + QStringLiteral(" Where ObjID=") +
                                              id + QStringLiteral(" And (State = 0 Or State=2) Order By OrderNo")
                                        : QStringLiteral("Select * From ") + ctx.TableGroupEx + QStringLiteral(" Where ObjID=") +
                                              id + QStringLiteral(" Order By OrderNo ");
                const bool codeText = ctx.SoftID == 21;
                LoadIndexChild(&tree, gDbAdo(), sql, QStringLiteral("ObjID"), node,
                               codeText ? 0 : (ctx.ShowCode != 0 ? 1 : 0),
                               codeText ? QStringLiteral("Code") : QStringLiteral("Name"));
            }
        }
    });
    rt::PassOver([&] { LoadIndexEx(&tree, gDbAdo(), node, 0, 0); });
}

QString GoodsTreeCode(const tree::Node& node)
{
    if (!node || !node.Key().endsWith(QLatin1Char('C')))
        return {};
    const QString text = node.Text();
    const int bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0)
        return text.left(bar);
    return node.Tag().toString();
}

TreeDblClickResult GoodsTreeDblClick(OrderContext& ctx, OrderView& view, tree::TreeModel& tree)
{
    const tree::Node node = tree.SelectedItem();
    const QString code = GoodsTreeCode(node);
    if (!node || !node.Key().endsWith(QLatin1Char('C')))
        return TreeDblClickResult::None;
    if (ctx.PropType == 3)
        return TreeDblClickResult::NotBuilt;
    if (ctx.PropType != 1)
        return TreeDblClickResult::None;
    clsMtlPtr goods;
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
        rt::PassOver([&] { GridCalcSumRow(ctx.grdPage, ctx.grdSum); });
    CalcOrderMtlPrice(ctx);
    return TreeDblClickResult::Inserted;
}
