#include "lookup/OrderTables.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

QString GetOrderTableName(long orderType)
{
    if (orderType < 20)
        return QStringLiteral("JXC_Order");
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

Result FindOrderCode(db::Connection* c, const clsOrder& order, bool& exists)
{
    exists = false;
    if (order.Code.isEmpty())
        return Result::Ok();
    const QString table = GetOrderTableName(order.OrderType);
    if (table.isEmpty())
        return Result::Fail(QStringLiteral("单据类型[%1]没有单据表").arg(order.OrderType), rt::errInvalidCall);
    if (!c || !c->IsOpen())
        return Result::Fail(QStringLiteral("当前没有打开的帐套"), rt::errObjectRequired);
    db::RecordsetPtr rs =
        c->OpenRecordset(QStringLiteral("Select Code From ") + table + QStringLiteral(" Where Code = ?"), {order.Code});
    if (!rs)
        return Result::Fail(c->LastError(), rt::errDatabase);
    exists = rs->RecordCount() > 0;
    return Result::Ok();
}

bool IsExistOrder(const clsOrder& order)
{
    bool exists = false;
    const Result r = FindOrderCode(gDbAdo(), order, exists);
    if (!r) {
        rt::Err().Set(rt::Error(r.number, r.reason));
        WriteErrorLog("mdlOrder", QStringLiteral("IsExistOrder"), order.Code);
        return false;
    }
    return exists;
}
