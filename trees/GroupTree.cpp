#include "trees/GroupTree.h"
#include "platform/db/Connection.h"
#include "platform/db/TableFound.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include <QSet>
#include <QStringList>
#include <cmath>

namespace {

QString FieldOr(const QString& field) { return field.isEmpty() ? QStringLiteral("ID") : field; }

// The first value of the statement's first row read as a number: "" (Null)
// reads as 0. ok false when the statement failed.
double FirstNumber(db::Connection* c, const QString& sql, bool& ok)
{
    ok = false;
    db::RecordsetPtr rs = c->OpenRecordset(sql);
    if (!rs)
        return 0;
    ok = true;
    if (rs->Eof() || rs->FieldCount() == 0)
        return 0;
    const QVariant v = rs->Value(0);
    if (!v.isValid() || v.isNull())
        return 0;
    return rt::Val(v.toString());
}

// To the nearest integer, a half to the even neighbour.
long long RoundEven(double v) { return (long long)std::nearbyint(v); }

// The counter of new identifiers on the server: the table Sys_NewID, one row
// per table and field (in lower case).
bool EnsureCounterTable(db::Connection* c)
{
    if (db::TableFound(*c, QStringLiteral("Sys_NewID")))
        return true;
    // Two stations may make it at once: the loser's failure is expected.
    c->TryExecute(QStringLiteral("CREATE TABLE Sys_NewID (TableName VARCHAR(128) NOT NULL, FieldName VARCHAR(128) NOT NULL, "
                                 "LastID BIGINT NOT NULL, PRIMARY KEY (TableName, FieldName))"));
    return c->TableExists(QStringLiteral("Sys_NewID"));
}

QString LockKey(const QString& table, const QString& field)
{
    return table.toLower() + QLatin1Char('.') + (field.isEmpty() ? QStringLiteral("id") : field.toLower());
}

// The next value on the server: under the numbering lock of table.field
// (the one LockNewID takes), the largest stored value is read only then, so
// that the rows another station stored before it let go of the lock count,
// also several rows numbered from one answer. The answer is above both that
// value and the counter's last one; count answers are taken at once (the
// first one is given, the counter keeps the last). Lock and counter row stay
// held until the transaction around them ends: the caller's, or our own.
// 0 on failure.
long long TakeUnderLock(db::Connection* c, const QString& sql, const QString& table, const QString& field, int count,
                        bool& readFailed)
{
    const QVariantList key{table.toLower(), field.toLower()};
    db::Transaction trans(*c);
    if (!c->Execute(QStringLiteral("Select pg_advisory_xact_lock(hashtext(?))"), {LockKey(table, field)}))
        return 0;
    // The largest value is read by the counter's own statement (one kept
    // statement after the lock, which sees what the stations before it
    // committed). The counter moves past the answers taken: to the larger of
    // its last value and the largest stored (read as Val reads it, rounded,
    // at least 0), plus count. Its row is made the first time.
    const QString take = QStringLiteral("Update Sys_NewID Set LastID = Greatest(LastID, 0, Coalesce(Round(Val((") + sql +
                         QStringLiteral("))), 0)) + ? Where TableName=? And FieldName=? Returning LastID");
    const QVariantList taking{QVariant::fromValue<qlonglong>(count)};
    long long last = 0;
    for (int attempt = 0; attempt < 2 && last == 0; ++attempt) {
        db::RecordsetPtr rs = c->OpenRecordset(take, taking + key);
        if (!rs) {
            // The read of the largest value may be what failed: its reason is
            // left once the level is taken back.
            readFailed = true;
            return 0;
        }
        if (!rs->Eof()) {
            last = rs->Value(0).toLongLong();
            break;
        }
        if (attempt > 0)
            return 0;
        // A missing row: another station adding it at the same moment is expected.
        c->TryExecute(QStringLiteral("Insert Into Sys_NewID (TableName, FieldName, LastID) Select ?, ?, 0 Where Not Exists "
                                     "(Select 1 From Sys_NewID Where TableName=? And FieldName=?)"),
                      key + key);
    }
    if (!trans.Commit())
        return 0;
    return last - count + 1;
}

long long TakeFromCounter(db::Connection* c, const QString& sql, const QString& table, const QString& field, int count)
{
    if (!EnsureCounterTable(c))
        return 0;
    bool readFailed = false;
    const long long first = TakeUnderLock(c, sql, table, field, count, readFailed);
    // The read that cannot run (no such table or field) leaves its reason,
    // once the level it failed in is taken back.
    if (readFailed) {
        bool ok = false;
        FirstNumber(c, sql, ok);
    }
    return first;
}

int NextFrom(db::Connection* c, const QString& sql, const QString& table, const QString& field, int count = 1)
{
    if (count < 1)
        return 0;
    // The server reads the largest value under its lock.
    if (c->Kind() == db::KindServer)
        return int(TakeFromCounter(c, sql, table, field, count));
    // A statement that cannot run fails here, with its reason in LastError.
    bool ok = false;
    const double largest = FirstNumber(c, sql, ok);
    if (!ok)
        return 0;
    long long next = RoundEven(largest + 1);
    if (next < 1)
        next = 1;
    return int(next);
}

int gCWYear = 0, gCWMonth = 0;

} // namespace

int GetNewID(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return 0;
    const QString f = FieldOr(field);
    return NextFrom(c, QStringLiteral("select max(") + f + QStringLiteral(") from ") + table + QStringLiteral(" "),
                    table, f);
}

int GetNewIDs(db::Connection* c, const QString& table, int count, const QString& field)
{
    if (!c)
        return 0;
    const QString f = FieldOr(field);
    return NextFrom(c, QStringLiteral("select max(") + f + QStringLiteral(") from ") + table + QStringLiteral(" "),
                    table, f, count);
}

long GetMaxID(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return 0;
    bool ok = false;
    return long(RoundEven(FirstNumber(
        c, QStringLiteral("select max(") + FieldOr(field) + QStringLiteral(") from ") + table + QStringLiteral(" "), ok)));
}

long GetMinID(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return 0;
    bool ok = false;
    return long(RoundEven(FirstNumber(
        c, QStringLiteral("select Min(") + FieldOr(field) + QStringLiteral(") from ") + table + QStringLiteral(" "), ok)));
}

void SetCWPeriod(int year, int month)
{
    gCWYear = year;
    gCWMonth = month;
}
int CWYear() { return gCWYear; }
int CWMonth() { return gCWMonth; }

int GetNewIDByMonth(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return 0;
    const QString f = FieldOr(field);
    return NextFrom(c,
                    QStringLiteral("Select max(") + f + QStringLiteral(") from ") + table +
                        QStringLiteral(" Where Year(BillDate)=") + QString::number(gCWYear) +
                        QStringLiteral(" And Month(BillDate)=") + QString::number(gCWMonth),
                    table, f + QStringLiteral("@") + QString::number(gCWYear * 100 + gCWMonth));
}

bool LockNewID(db::Connection* c, const QString& table, const QString& field)
{
    if (!c)
        return false;
    if (c->Kind() != db::KindServer)
        return true;
    return c->Execute(QStringLiteral("Select pg_advisory_xact_lock(hashtext(?))"), {LockKey(table, field)});
}

QVariant GetIndexParent(db::Connection* c, long id, const QString& table, QString& name)
{
    if (!c)
        return {};
    try {
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ParentID,Name From ") + table +
                                                   QStringLiteral(" Where ID=?"),
                                               {QVariant::fromValue<qlonglong>(id)});
        if (!rs || rs->Eof())
            return {};
        name = rs->Text(QStringLiteral("Name"));
        return QVariant::fromValue<qlonglong>(RoundEven(rt::Val(rs->Text(QStringLiteral("ParentID")))));
    } catch (const rt::Error&) {
        return {};
    }
}

QString GetParentIndexS(db::Connection* c, long groupID, const QString& table)
{
    if (!c)
        return {};
    QStringList ids;
    QSet<long> seen{groupID};
    QString name;
    long parent = long(GetIndexParent(c, groupID, table, name).toLongLong());
    // A loop in the tree ends at the first group met again.
    while (parent != 0 && !seen.contains(parent)) {
        seen.insert(parent);
        ids << QString::number(parent);
        parent = long(GetIndexParent(c, parent, table, name).toLongLong());
    }
    return ids.join(QLatin1Char(','));
}
