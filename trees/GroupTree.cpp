#include "trees/GroupTree.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

int GetNewID(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return 1;
    const QString f = field.isEmpty() ? QStringLiteral("ID") : field;
    try {
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("select max(") + f + QStringLiteral(") from ") + table +
                                               QStringLiteral(" "));
        if (!rs || rs->Eof() || rs->FieldCount() == 0)
            return 1;
        const QVariant v = rs->Value(0);
        if (!v.isValid() || v.isNull() || v.toString().isEmpty())
            return 1;
        return int(rt::Val(v.toString())) + 1;
    } catch (const rt::Error&) {
        return 1;
    }
}

long GetMinID(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return 0;
    try {
        db::RecordsetPtr rs =
            c->OpenRecordset(QStringLiteral("select Min(") + field + QStringLiteral(") from ") + table + QStringLiteral(" "));
        if (!rs || rs->Eof() || rs->FieldCount() == 0)
            return 0;
        const QVariant v = rs->Value(0);
        if (!v.isValid() || v.isNull() || v.toString().isEmpty())
            return 0;
        return long(rt::Val(v.toString()));
    } catch (const rt::Error&) {
        return 0;
    }
}

QString GetParentIndexS(db::Connection*, long, const QString&)
{
    return {};
}
