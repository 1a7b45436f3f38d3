// The stock balance and the stock-take base.
#include "reports/AnlyBuilders.h"

Result AnlyCKCJB(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("商品库存统计"));
}

Result AnlyPDCKCJB(db::Connection&, const AnlyArgs&, const QString&, AnlyOutput&)
{
    return AnlyNotBuilt(QStringLiteral("自动盘点"));
}
