#include "lookup/BillServices.h"
#include "core/Session.h"
#include "platform/db/Connection.h"

db::RecordsetPtr OpenRsByID(int id, db::Connection* conn, const QString& table)
{
    db::Connection* c = conn ? conn : gDbAdo();
    if (!c || table.trimmed().isEmpty())
        return nullptr;
    return c->OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"), {id});
}

QString GetDateAddInterval(const QString& unitWord)
{
    if (unitWord == QStringLiteral("年"))
        return QStringLiteral("yyyy");
    if (unitWord == QStringLiteral("月"))
        return QStringLiteral("m");
    if (unitWord == QStringLiteral("日"))
        return QStringLiteral("d");
    if (unitWord == QStringLiteral("小时"))
        return QStringLiteral("h");
    return {};
}
