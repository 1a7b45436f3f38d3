// Purchases and sales by month, prices, the purchase-sales summary, the period comparison.
#include "reports/AnlyBuilders.h"

Result AnlyIOAmountByMonth(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("购销月报"));
}

Result AnlyIOPrice(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("价格分析"));
}

Result AnlyGXCJB(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("购销汇总"));
}

Result AnlyIOAmountByPeriod(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("同期比较"));
}
