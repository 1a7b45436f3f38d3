// Bank balances, receivables and payables, ageing.
#include "reports/AnlyBuilders.h"

// Each of the three analyses hands only its title to AnlyNotBuilt and returns that result;
// connection, arguments, output and grid stay unused.
Result AnlyBankIO(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("银行收支"));
}

Result AnlyYSF(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("应收付款"));
}

Result AnlySFB(db::Connection&, const AnlyArgs&, AnlyOutput&, grid::GridModel*)
{
    return AnlyNotBuilt(QStringLiteral("应收帐应付帐"));
}
