/*
 * Finds the columns that a source folder's schema scripts declare as money or price, and converts
 * those a server database still stores as double precision. Both the column list and the view list
 * come from the same flattened statement list, gathered recursively through uses.txt, so its order
 * is also the order of creation. The upgrade compares the declarations with the server's catalog
 * and opens a transaction only when something is left to convert. Inside it the order is fixed:
 * views dropped, columns altered, views made again, commit.
 */
#include "platform/db/DecimalColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/runtime/Decimals.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace db {

namespace {

// The statements of the folder's schema, after those of the folders it uses.
void collectStatements(const QString& dir, QStringList& seen, QStringList& out)
{
    const QDir d(dir);
    if (!d.exists())
        return;
    const QString canonical = d.canonicalPath();
    // The canonical path makes two spellings of one folder count once. It is noted before the
    // recursion below, so folders that name each other end here instead of recursing forever.
    if (seen.contains(canonical))
        return;
    seen << canonical;
    QFile uses(d.filePath(QStringLiteral("uses.txt")));
    if (uses.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(uses.readAll()).split(QLatin1Char('\n'))) {
            const QString used = line.trimmed();
            if (!used.isEmpty() && !used.startsWith(QLatin1Char('#')))
                collectStatements(QDir::cleanPath(d.filePath(used)), seen, out);
        }
    }
    QFile f(d.filePath(QStringLiteral("schema.sql")));
    if (f.open(QIODevice::ReadOnly))
        out << SplitSchema(QString::fromUtf8(f.readAll()));
}

// The statements of the folder, each without the comment lines before it.
QStringList statementsOf(const QString& dir)
{
    QStringList seen, out;
    collectStatements(dir, seen, out);
    for (QString& st : out) {
        qsizetype at = 0;
        // The patterns below are anchored to the start of a statement, so leading comments would
        // hide it. For "-- a\n-- b\nCREATE TABLE t (", two passes move the position to the C. A
        // comment without a line end leaves an empty statement, which matches neither pattern.
        for (;;) {
            while (at < st.size() && st[at].isSpace())
                ++at;
            if (!st.mid(at, 2).startsWith(QLatin1String("--")))
                break;
            const qsizetype end = st.indexOf(QLatin1Char('\n'), at);
            at = end < 0 ? st.size() : end + 1;
        }
        st.remove(0, at);
    }
    return out;
}

const QRegularExpression& createTableRe()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+\[?(\w+)\]?\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& createViewRe()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*CREATE\s+VIEW\s+\[?(\w+)\]?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The server's type of a money or price column.
QString serverType(const DecimalColumn& col)
{
    // The total number of digits is chosen by the scale alone, so the money and price scales must
    // differ.
    return QStringLiteral("numeric(%1,%2)").arg(col.scale == rt::kPriceScale ? 24 : 19).arg(col.scale);
}

// Lower case lets the schema's spelling meet the names in the server's catalog, where unquoted
// names are folded.
QString key(const QString& table, const QString& column) { return table.toLower() + u'.' + column.toLower(); }

} // namespace

QList<DecimalColumn> DecimalColumnsOf(const QString& dir)
{
    static const QRegularExpression columnRe(QStringLiteral(R"((?:^|[(,])\s*\[?(\w+)\]?\s+(MONEYDEC|PRICEDEC)\b)"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::MultilineOption);
    QList<DecimalColumn> out;
    for (const QString& st : statementsOf(dir)) {
        const auto table = createTableRe().match(st);
        if (!table.hasMatch())
            continue;
        for (auto it = columnRe.globalMatch(st, table.capturedEnd()); it.hasNext();) {
            const auto m = it.next();
            const bool money = m.captured(2).compare(QLatin1String("MONEYDEC"), Qt::CaseInsensitive) == 0;
            out.push_back({table.captured(1), m.captured(1), money ? rt::kMoneyScale : rt::kPriceScale});
        }
    }
    return out;
}

QString UpgradeDecimalColumns(Connection& c, const QString& dir)
{
    // A connection that is not open also returns the empty text, which callers read as success.
    if (c.Kind() != KindServer || !c.IsOpen())
        return {};
    QHash<QString, DecimalColumn> declared;
    for (const DecimalColumn& col : DecimalColumnsOf(dir))
        declared.insert(key(col.table, col.column), col);
    if (declared.isEmpty())
        return {};
    // Converted columns are no longer double precision, so a second run finds nothing to do.
    RecordsetPtr rs = c.OpenRecordset(QStringLiteral(
        "Select table_name, column_name From information_schema.columns Where table_schema = current_schema() "
        "And data_type = 'double precision' Order By table_name, ordinal_position"));
    if (!rs)
        return c.LastError();
    QList<DecimalColumn> todo;
    for (; !rs->Eof(); rs->MoveNext()) {
        // Double precision columns the schema does not declare as money or price stay as they are.
        const auto it = declared.constFind(key(rs->Value(0).toString(), rs->Value(1).toString()));
        if (it != declared.constEnd())
            todo.push_back(*it);
    }
    rs.reset();
    if (todo.isEmpty())
        return {};

    // The views of the source, in the order it makes them.
    QList<QPair<QString, QString>> views;
    for (const QString& st : statementsOf(dir))
        if (const auto m = createViewRe().match(st); m.hasMatch())
            views.push_back({m.captured(1), st});

    Transaction t(c);
    if (!c.InTransaction())
        return c.LastError();
    QList<QPair<QString, QString>> dropped;
    // Last made, first dropped: a later view may read an earlier one, and PostgreSQL refuses to
    // drop a view another depends on. It also refuses to change the type of a column a view uses.
    for (auto it = views.crbegin(); it != views.crend(); ++it) {
        if (!c.ViewExists(it->first))
            continue;
        if (!c.Execute(QStringLiteral("DROP VIEW ") + it->first))
            return c.LastError();
        // Adding at the front restores the creation order: A, B, C are dropped as C, B, A and
        // listed as A, B, C.
        dropped.push_front(*it);
    }
    for (const DecimalColumn& col : todo) {
        // PostgreSQL's two-argument round takes numeric only, hence the cast first. At a scale of
        // 2, a double shown as 1.005 casts to 1.005 and becomes 1.01.
        const QString sql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING round(CAST(%2 AS numeric), %4)")
                                .arg(col.table, col.column, serverType(col))
                                .arg(col.scale);
        if (!c.Execute(sql))
            return QStringLiteral("%1.%2：%3").arg(col.table, col.column, c.LastError());
    }
    // Views come back with the source's text, not the definition the server held; those absent
    // before are not added.
    for (const auto& [name, st] : dropped)
        if (!c.Execute(st))
            return QStringLiteral("%1：%2").arg(name, c.LastError());
    if (!t.Commit())
        return c.LastError();
    return {};
}

} // namespace db
