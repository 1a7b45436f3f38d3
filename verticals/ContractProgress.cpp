#include "verticals/ContractProgress.h"
#include "verticals/RollupCases.h"

// Stand-ins until the contract progress roll-ups are built.
Result UpdateHTXMB(db::Connection&, long) { return Result::Fail(QStringLiteral("not built")); }
Result UpdateHTLR(db::Connection&, const QString&, long, const QString&, long)
{
    return Result::Fail(QStringLiteral("not built"));
}
Result UpdateJDFK(db::Connection&, const QString&, long) { return Result::Fail(QStringLiteral("not built")); }
bool RunContractProgressRollup(RollupCall&) { return false; }
