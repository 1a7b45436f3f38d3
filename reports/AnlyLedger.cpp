// The stock ledger, stock by month and stock structure.
#include "reports/AnlyBuilders.h"

Result AnlyCJBMX(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("商品库存明细"));
}

Result AnlyCKKCByMonth(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("库存月报"));
}

Result AnlyCKKCJG(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("库存结构"));
}
