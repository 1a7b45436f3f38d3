/*
 * Runs the roll-ups' SQL so that one refused query or write is logged and the case can carry on.
 * Queries all pass through OpenAlone, which wraps the open in a nested transaction when the caller
 * already has one; Open adds the log entry, and Number reduces the result to a single value.
 * Writes go straight to TryExecute. The other helpers turn a row's fields or typed text into
 * values fit to bind in the next statement.
 */
#include "verticals/RollupSteps.h"
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"

namespace rollupsql {

namespace {

const char* kModule = "mdlRollup";

void logRefused(db::Connection& c, const QString& proc, const QString& sql)
{
    WriteErrorLog(kModule, proc, sql, c.LastError());
}

} // namespace

bool Exec(db::Connection& c, const QString& proc, const QString& sql, const QVariantList& params)
{
    if (c.TryExecute(sql, params, 600))
        return true;
    logRefused(c, proc, sql);
    return false;
}

db::RecordsetPtr OpenAlone(db::Connection& c, const QString& sql, const QVariantList& params, QString* why)
{
    // Inside the caller's transaction the query runs under a savepoint of
    // its own (also inside a transaction kept whole): a query the database
    // refuses would fail the caller's level otherwise.
    const bool nested = c.InTransaction();
    if (nested && !db::BeginWholeTrans(c)) {
        if (why)
            *why = c.LastError();
        return nullptr;
    }
    db::RecordsetPtr rs = c.OpenRecordset(sql, params, 300);
    if (!rs) {
        // The reason is read before the rollback, which is itself a call on the connection and
        // could replace it.
        if (why)
            *why = c.LastError();
        if (nested)
            c.RollbackTrans();
        return nullptr;
    }
    // Rows whose savepoint cannot be released are dropped, so the caller sees the same null and
    // reason as for a refused query.
    if (nested && !c.CommitTrans()) {
        if (why)
            *why = c.LastError();
        return nullptr;
    }
    return rs;
}

db::RecordsetPtr Open(db::Connection& c, const QString& proc, const QString& sql, const QVariantList& params)
{
    QString why;
    db::RecordsetPtr rs = OpenAlone(c, sql, params, &why);
    if (!rs)
        WriteErrorLog(kModule, proc, sql, why);
    return rs;
}

double Number(db::Connection& c, const QString& proc, const QString& sql, const QVariantList& params)
{
    db::RecordsetPtr rs = Open(c, proc, sql, params);
    // Sum over no matching rows still returns one row, holding Null, so callers can add several
    // sums without testing each.
    if (!rs || rs->Eof() || rs->FieldCount() < 1)
        return 0;
    return rt::Val(rt::CStr(rs->Value(0)));
}

QString Text(const db::Recordset& rs, const QString& field)
{
    // A Null gives the empty text, which goes into a statement as such.
    if (rs.Eof() || !rs.HasField(field))
        return QStringLiteral("");
    const QString text = rt::CStr(rs.Value(field));
    // A null QString can be bound as SQL NULL; the empty literal keeps it a text value.
    return text.isNull() ? QStringLiteral("") : text;
}

double Num(const db::Recordset& rs, const QString& field) { return rt::Val(Text(rs, field)); }

QVariant DateValue(const db::Recordset& rs, const QString& field)
{
    // The variant is null but still typed as QDateTime, so the parameter stays a date.
    if (rs.Eof() || !rs.HasField(field) || rs.IsNull(field))
        return QVariant(QMetaType(QMetaType::QDateTime));
    return DateValue(rt::CStr(rs.Value(field)));
}

QVariant DateValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !rt::IsDate(t))
        return QVariant(QMetaType(QMetaType::QDateTime));
    return rt::CDate(t);
}

void LogFailure(const QString& proc, const QString& what, const Result& r)
{
    if (!r)
        WriteErrorLog(kModule, proc, what, r.reason);
}

} // namespace rollupsql
