#include "reports/RptSql.h"

BoundSql GetRptSql(const RptSqlInput& in)
{
    return BoundSql{in.sqlQuery, {}};
}

QString RptMainTable(const QString&)
{
    return {};
}

QString RptBareCondition(const QString& cond)
{
    return cond.trimmed();
}
