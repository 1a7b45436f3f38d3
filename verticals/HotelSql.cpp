/*
 * Runs the hospitality statements and turns their failures into Results. Exec and Open compare the
 * statement text with one fragment shared by the whole process, and Store does the same for a
 * record set update, so a matching statement is stopped before it reaches the database. The
 * remaining helpers prepare what goes into a statement: dates read from mixed sources, dates to
 * bind, and table names.
 */
#include "verticals/HotelSql.h"
#include "platform/db/Connection.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include <QRegularExpression>

namespace hotelsql {

namespace {

bool injected(const QString& sql)
{
    const QString& f = FailFragment();
    return !f.isEmpty() && sql.contains(f, Qt::CaseInsensitive);
}

Result refused(db::Connection& c, const QString& sql)
{
    // The message carries the database's reason plus at most 160 characters of the statement with
    // its white space collapsed.
    const QString why = c.LastError().isEmpty() ? QStringLiteral("数据库拒绝了语句") : c.LastError();
    return Result::Fail(why + QStringLiteral(" (") + sql.simplified().left(160) + QLatin1Char(')'));
}

} // namespace

QString& FailFragment()
{
    static QString f;
    return f;
}

Result Exec(db::Connection& c, const QString& sql, const QVariantList& params)
{
    if (injected(sql))
        return Result::Fail(QString::fromLatin1(kInjected));
    if (!c.Execute(sql, params))
        return refused(c, sql);
    return Result::Ok();
}

Result Open(db::Connection& c, const QString& sql, const QVariantList& params, db::RecordsetPtr& rs)
{
    // Cleared first, so the caller's pointer is null on both failure returns and never keeps an
    // earlier record set.
    rs.reset();
    if (injected(sql))
        return Result::Fail(QString::fromLatin1(kInjected));
    rs = c.OpenRecordset(sql, params);
    if (!rs)
        return refused(c, sql);
    return Result::Ok();
}

Result Store(db::Connection&, db::Recordset& rs, const QString& table)
{
    if (injected(QStringLiteral("Insert Into ") + table)) {
        rs.CancelUpdate();
        return Result::Fail(QString::fromLatin1(kInjected));
    }
    try {
        rs.Update();
    } catch (const std::exception& e) {
        rs.CancelUpdate();
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    return Result::Ok();
}

QDateTime DateOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    // The whole text must fit a format: "2024-05-01 12:30" fails the first three and matches the
    // fourth.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy-MM-dd", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd HH:mm", "yyyy/MM/dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    try {
        if (rt::IsDate(t))
            return rt::CDate(t);
    } catch (const std::exception&) {
    }
    return {};
}

QVariant DateValue(const QDateTime& at)
{
    return at.isValid() ? QVariant(at) : QVariant();
}

bool SafeName(const QString& name)
{
    // A table name cannot be bound as a parameter, so it is checked instead. An empty name or a
    // leading digit fails too.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace hotelsql
