#include "trees/GroupTree.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QSet>
#include <QStringList>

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

bool LockNewID(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return false;
    if (c->Kind() != db::KindServer)
        return true;
    const QString key = table.toLower() + QLatin1Char('.') + (field.isEmpty() ? QStringLiteral("id") : field.toLower());
    return c->Execute(QStringLiteral("Select pg_advisory_xact_lock(hashtext(?))"), {key});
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

QString GetParentIndexS(db::Connection* c, long groupID, const QString& table)
{
    if (!c)
        return {};
    QStringList ids;
    QSet<long> seen{groupID};
    long id = groupID;
    try {
        for (;;) {
            db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ParentID From ") + table +
                                                       QStringLiteral(" Where ID=?"),
                                                   {QVariant::fromValue<qlonglong>(id)});
            if (!rs || rs->Eof())
                break;
            const long parent = long(rt::Val(rs->Text(QStringLiteral("ParentID"))));
            // A loop in the tree ends at the first group met again.
            if (parent == 0 || seen.contains(parent))
                break;
            seen.insert(parent);
            ids << QString::number(parent);
            id = parent;
        }
    } catch (const rt::Error&) {
    }
    return ids.join(QLatin1Char(','));
}
