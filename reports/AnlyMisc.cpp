// Sales by month of a year, service due dates, operator activity, contract plans, party and currency.
#include "reports/AnlyBuilders.h"

Result AnlySalesByMonthInYear(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("年度销售"));
}

Result AnlyCrmWX(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("服务到期"));
}

Result AnlyHTSFByMonth(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("合同收付款"));
}

Result AnlyIOMoneyType(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("币种统计"));
}

Result InitUserOper(db::Connection&, int, int, const BoundSql&)
{
    return AnlyNotBuilt(QStringLiteral("初始化未上线用户次数"));
}
