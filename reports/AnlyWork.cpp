// The operator's temporary work tables and views.
#include "reports/AnlyWork.h"
#include "platform/db/Connection.h"
#include <QRegularExpression>

namespace {

// Makes and clears the temporary tables and views the analyses work in, under names put together
// from a base name, the operator's number and a suffix. The makers look for an object of that name
// first and empty or drop it, so they can be called again on the same connection. CopyStatement
// supplies the structure of an empty work table, and WithLiterals the text of statements that
// carry no bound values. Engine errors come back through Failed, which adds the connection's last
// error to the name concerned.
Result Failed(db::Connection& c, const QString& what)
{
    return Result::Fail(what + QStringLiteral(": ") + c.LastError());
}

// Whether the connection has a temporary table or view of that name
// (-1 when the catalogue cannot be read).
int TempExists(db::Connection& c, const QString& name, bool view)
{
    // The server folds unquoted names to lower case, so name is lowered to match relname; the file
    // engine keeps the case and is asked with NOCASE. Only temporary objects are searched, so a
    // permanent table of the same name does not count.
    db::RecordsetPtr rs;
    if (c.Kind() == 1)
        rs = c.OpenRecordset(
            QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class WHERE relnamespace = pg_catalog.pg_my_temp_schema() "
                           "AND relkind = ? AND relname = ?"),
            QVariantList{view ? QStringLiteral("v") : QStringLiteral("r"), name.toLower()});
    else
        rs = c.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_temp_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                             QVariantList{view ? QStringLiteral("view") : QStringLiteral("table"), name});
    if (!rs)
        return -1;
    return rs->Eof() ? 0 : (rs->Value(0).toLongLong() > 0 ? 1 : 0);
}

// The statement that makes name as a temporary copy of base's columns and
// defaults (no rows).
Result CopyStatement(db::Connection& c, const QString& base, const QString& name, QString& sql)
{
    if (c.Kind() == 1) {
        if (!c.TableExists(base))
            return Result::Fail(QStringLiteral("数据表") + base + QStringLiteral("不存在"));
        // LIKE carries over column types and NOT NULL as well, but no indexes.
        sql = QStringLiteral("CREATE TEMPORARY TABLE ") + name + QStringLiteral(" (LIKE ") + base
              + QStringLiteral(" INCLUDING DEFAULTS)");
        return Result::Ok();
    }
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), QVariantList{base});
    if (!rs)
        return Failed(c, base);
    if (rs->Eof())
        return Result::Fail(QStringLiteral("数据表") + base + QStringLiteral("不存在"));
    // "CREATE TABLE <base> (" ... as the file keeps it.
    const QString made = rs->Value(0).toString();
    // The table name may be quoted, bracketed, in backticks or bare. The match ends behind the
    // opening parenthesis, so all that follows (columns, defaults, constraints) is kept: CREATE
    // TABLE "X" (A int) becomes CREATE TEMP TABLE Y (A int) for the name Y.
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`|[^\\s(]+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(made);
    if (!m.hasMatch())
        return Result::Fail(QStringLiteral("数据表") + base + QStringLiteral("的结构无法读取"));
    sql = QStringLiteral("CREATE TEMP TABLE ") + name + QStringLiteral(" (") + made.mid(m.capturedEnd());
    return Result::Ok();
}

// select with its values written in as literals of the engine, in the
// order of their "?" (outside quotes); what names the statement in the
// refusal when the values do not match.
Result WithLiterals(db::Connection& c, const BoundSql& select, const QString& what, QString& text)
{
    text.clear();
    text.reserve(select.text.size() + 16 * select.params.size());
    int next = 0;
    // The quote now open, null outside quotes. A doubled quote closes and reopens at once, so the
    // mark in 'a''?' stays text and takes no value.
    QChar quote;
    for (const QChar ch : select.text) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            text += ch;
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            text += ch;
        } else if (ch == QLatin1Char('?')) {
            if (next >= select.params.size())
                return Result::Fail(what + QStringLiteral("的条件值不全"));
            text += c.Literal(select.params.at(next++));
        } else {
            text += ch;
        }
    }
    // Values left over are refused as well, since text and values then do not belong together.
    if (next != select.params.size())
        return Result::Fail(what + QStringLiteral("的条件值不全"));
    return Result::Ok();
}

} // namespace

QString AnlyWorkName(const QString& base, long userId, const QString& suffix)
{
    // Pads to at least three digits: base Anly_CKCJB, user 7 and suffix 1 give Anly_CKCJB0071,
    // while a number above 999 keeps all its digits.
    return base + QStringLiteral("%1").arg(userId, 3, 10, QLatin1Char('0')) + suffix;
}

// The table comes back empty either way: copied from base at first use, emptied later, when it
// keeps the structure it was made with. name is set before anything can fail.
Result AnlyWorkTable(db::Connection& c, const QString& base, long userId, const QString& suffix, QString& name)
{
    name = AnlyWorkName(base, userId, suffix);
    const int found = TempExists(c, name, false);
    if (found < 0)
        return Failed(c, name);
    if (found == 0) {
        QString sql;
        if (const Result r = CopyStatement(c, base, name, sql); !r)
            return r;
        if (!c.Execute(sql, 600))
            return Failed(c, name);
        return Result::Ok();
    }
    if (!c.Execute(QStringLiteral("DELETE FROM ") + name, 600))
        return Failed(c, name);
    return Result::Ok();
}

// A missing view counts as done. Asking the temporary catalogue first keeps a permanent view of
// this name from being dropped in its place.
Result AnlyDropTempView(db::Connection& c, const QString& name)
{
    const int found = TempExists(c, name, true);
    if (found < 0)
        return Failed(c, name);
    if (found > 0 && !c.Execute(QStringLiteral("DROP VIEW ") + name, 600))
        return Failed(c, name);
    return Result::Ok();
}

Result AnlyDropTempTable(db::Connection& c, const QString& name)
{
    const int found = TempExists(c, name, false);
    if (found < 0)
        return Failed(c, name);
    if (found > 0 && !c.Execute(QStringLiteral("DROP TABLE ") + name, 600))
        return Failed(c, name);
    return Result::Ok();
}

Result AnlyTempView(db::Connection& c, const QString& name, const BoundSql& select)
{
    if (const Result r = AnlyDropTempView(c, name); !r)
        return r;
    // Neither engine takes bound values in a view definition, so they are written into the text.
    QString text;
    if (const Result r = WithLiterals(c, select, QStringLiteral("视图") + name, text); !r)
        return r;
    if (!c.Execute(QStringLiteral("CREATE TEMP VIEW ") + name + QStringLiteral(" AS ") + text, 600))
        return Failed(c, name);
    return Result::Ok();
}

// Reaches the same filled table in two ways: the file kind empties or copies the work table and
// inserts by position, the server makes the table from the select and fetches its columns by name.
// So select must give its columns in the order of cols and under those names.
Result AnlyWorkTableAs(db::Connection& c, const QString& base, long userId, const QString& suffix, const QStringList& cols,
                       const BoundSql& select, QString& name)
{
    if (c.Kind() != db::KindServer) {
        if (const Result r = AnlyWorkTable(c, base, userId, suffix, name); !r)
            return r;
        if (!c.Execute(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                           + QStringLiteral(") ") + select.text,
                       select.params, 600))
            return Failed(c, name);
        return Result::Ok();
    }
    name = AnlyWorkName(base, userId, suffix);
    // The base table's columns and their types, in its order.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a "
                       "WHERE a.attrelid = pg_catalog.to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
        QVariantList{base.toLower()});
    if (!rs)
        return Failed(c, base);
    if (rs->Eof())
        return Result::Fail(QStringLiteral("数据表") + base + QStringLiteral("不存在"));
    QStringList given;
    for (const QString& col : cols)
        given << col.trimmed().toLower();
    QStringList casts;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString col = rs->Value(0).toString();
        const QString type = rs->Value(1).toString();
        // A column that cols leaves out comes as Null. The cast gives each column the type it has
        // in base; otherwise the new table would take whatever types the select yields.
        const QString value = given.contains(col) ? QStringLiteral("T.") + col : QStringLiteral("NULL");
        casts << QStringLiteral("CAST(") + value + QStringLiteral(" AS ") + type + QStringLiteral(") AS ") + col;
    }
    QString text;
    if (const Result r = WithLiterals(c, select, QStringLiteral("数据表") + name, text); !r)
        return r;
    // Dropped only once the text is complete, so that a refusal over the values leaves the old
    // table standing.
    if (const Result r = AnlyDropTempTable(c, name); !r)
        return r;
    if (!c.Execute(QStringLiteral("CREATE TEMPORARY TABLE ") + name + QStringLiteral(" AS SELECT ")
                       + casts.join(QStringLiteral(", ")) + QStringLiteral(" FROM (") + text + QStringLiteral(") T"),
                   600))
        return Failed(c, name);
    return Result::Ok();
}
