/*
 * Builds the log query and runs it with both time limits bound in the order of the question marks.
 */
#include "security/SysLog.h"
#include "platform/db/Connection.h"

QString SysLogSql(int count)
{
    // A count of -5 becomes Select Top 0, which lists no rows.
    return QStringLiteral("Select Top ") + QString::number(count < 0 ? 0 : count) +
           QStringLiteral(" * From Sys_Log Where OccurTime>? And OccurTime<=? Order By OccurTime Desc");
}

db::RecordsetPtr OpenSysLog(db::Connection* conn, const QDateTime& start, const QDateTime& end, int count)
{
    if (!conn)
        return nullptr;
    return conn->OpenRecordset(SysLogSql(count), {QVariant(start), QVariant(end)}, 300);
}
