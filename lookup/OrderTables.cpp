/*
 * Maps a bill type number to its header and line table, and looks a code up in the header table.
 * Both mappings test the ranges first and single numbers after, and need no connection.
 * FindOrderCode takes its table from the header mapping and stops on empty text, so a type without
 * a header table reaches no statement.
 */
#include "lookup/OrderTables.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

QString GetOrderTableName(long orderType)
{
    if (orderType < 20)
        return QStringLiteral("JXC_Order");
    // Type 20 fails this test and the one before it, and 60 fails this one, so both reach the
    // switch and give empty text; 61 runs on to the default.
    if (orderType > 20 && orderType < 60)
        return QStringLiteral("JXC_IOCK");
    switch (orderType) {
    case 20:
    case 60:
        return {};
    case 101:
        return QStringLiteral("JXC_SQD");
    case 4701:
        return QStringLiteral("SC_JHD");
    case 4702:
        return QStringLiteral("SC_JGD");
    case 4703:
        return QStringLiteral("SC_FYD");
    case 4704:
        return QStringLiteral("SC_YSD");
    case 5101:
        return QStringLiteral("CW_Cert");
    default:
        return QStringLiteral("JXC_SFB");
    }
}

QString GetOrderDetailTableName(long orderType)
{
    if (orderType < 20)
        return QStringLiteral("JXC_OrderCJB");
    if (orderType > 20 && orderType < 60)
        return QStringLiteral("JXC_IOCKCJB");
    switch (orderType) {
    case 20:
    case 60:
    // 4701 has a header table but no line table, so a header name does not promise a line name.
    case 4701:
        return {};
    case 101:
        return QStringLiteral("JXC_SQDetail");
    case 4702:
        return QStringLiteral("SC_JGDetail");
    case 4703:
        return QStringLiteral("SC_FYDetail");
    case 4704:
        return QStringLiteral("SC_YSDetail");
    case 5101:
        return QStringLiteral("CW_CertDetail");
    default:
        return QStringLiteral("JXC_SFDetail");
    }
}

Result FindOrderCode(db::Connection* c, long orderType, const QString& code, bool& exists)
{
    // Cleared before any test, so a failure also leaves false; read the Result before trusting it.
    exists = false;
    if (code.isEmpty())
        return Result::Ok();
    const QString table = GetOrderTableName(orderType);
    if (table.isEmpty())
        return Result::Fail(QStringLiteral("单据类型[%1]没有单据表").arg(orderType), rt::errInvalidCall);
    if (!c || !c->IsOpen())
        return Result::Fail(QStringLiteral("当前没有打开的帐套"), rt::errObjectRequired);
    // A table name cannot be a bound parameter; it comes from the fixed names above, while the
    // code is bound.
    db::RecordsetPtr rs =
        c->OpenRecordset(QStringLiteral("Select Code From ") + table + QStringLiteral(" Where Code = ?"), {code});
    if (!rs)
        return Result::Fail(c->LastError(), rt::errDatabase);
    exists = rs->RecordCount() > 0;
    return Result::Ok();
}
