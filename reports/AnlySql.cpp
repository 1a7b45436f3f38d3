// The statement builder of the analyses.
#include "reports/AnlySql.h"
#include "platform/db/Connection.h"
#include <QStringList>
#include <algorithm>

// Collects statement text and bound values side by side, so that the n-th "?" of the text meets
// the n-th value. Value, Piece and AndPiece add to both at once, and the date bounds go through
// Value; each returns the builder for chaining. Plain text through << binds nothing, so a "?"
// written that way would shift the values behind it. Exec and Open hand the pair to the connection
// and leave the builder as it was.
AnlySql& AnlySql::operator<<(const QString& text)
{
    m_sql.text += text;
    return *this;
}

AnlySql& AnlySql::Value(const QVariant& v)
{
    m_sql.text += QLatin1Char('?');
    m_sql.params << v;
    return *this;
}

AnlySql& AnlySql::Piece(const BoundSql& piece)
{
    m_sql.text += piece.text;
    m_sql.params << piece.params;
    return *this;
}

AnlySql& AnlySql::AndPiece(const BoundSql& piece)
{
    const QString t = piece.text.trimmed();
    if (t.isEmpty())
        return *this;
    // "And" counts only as a whole word: "AND(Unit=1)" gets just a blank in front, while
    // "Android=1" gets " And ".
    const bool hasAnd = t.size() > 3 && t.left(3).compare(QLatin1String("and"), Qt::CaseInsensitive) == 0
                        && !t.at(3).isLetterOrNumber() && t.at(3) != QLatin1Char('_');
    m_sql.text += hasAnd ? QStringLiteral(" ") : QStringLiteral(" And ");
    m_sql.text += t;
    m_sql.params << piece.params;
    return *this;
}

AnlySql& AnlySql::DateFrom(const QString& col, const QDateTime& from)
{
    *this << col << " >= ";
    return Value(from);
}

AnlySql& AnlySql::DateTo(const QString& col, const QDateTime& to)
{
    *this << col << " <= ";
    return Value(to);
}

AnlySql& AnlySql::DateBeforeNext(const QString& col, const QDate& lastDay)
{
    *this << col << " < ";
    // Midnight after lastDay: for 31 January the bound is 1 February 00:00, so a bill within the
    // last second of the month still counts.
    return Value(QDateTime(lastDay.addDays(1), QTime(0, 0)));
}

AnlySql& AnlySql::KeyEq(const QString& a, const QString& b)
{
    // A plain "=" yields Null when either side is Null, so such keys would find no partner.
    if (m_kind == 1)
        *this << a << " IS NOT DISTINCT FROM " << b;
    else
        *this << a << " IS " << b;
    return *this;
}

QString AnlySql::NullKey(const QString& col)
{
    return QStringLiteral("Coalesce(") + col + QStringLiteral(",'')");
}

QString AnlySql::NullKeyList(const QString& cols)
{
    QStringList out;
    for (const QString& part : cols.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString c = part.trimmed();
        if (!c.isEmpty())
            out << NullKey(c) + QStringLiteral(" As ") + c;
    }
    return out.join(QStringLiteral(", "));
}

Result AnlySql::Exec(db::Connection& c, int timeoutSec) const
{
    if (!c.Execute(m_sql.text, m_sql.params, timeoutSec))
        return Result::Fail(c.LastError());
    return Result::Ok();
}

db::RecordsetPtr AnlySql::Open(db::Connection& c, Result* r, int timeoutSec) const
{
    db::RecordsetPtr rs = c.OpenRecordset(m_sql.text, m_sql.params, timeoutSec);
    if (r)
        *r = rs ? Result::Ok() : Result::Fail(c.LastError());
    return rs;
}

BoundSql AnlyUpdateFrom(int kind, const QString& target, const QString& sets, const BoundSql& source,
                        const QString& match)
{
    // Both engines take UPDATE ... FROM (SQLite from 3.33).
    Q_UNUSED(kind);
    BoundSql s;
    // Only source may hold "?", as only its values are passed on. A select as source brings its
    // own parentheses, since " AS s" follows it directly.
    s.text = QStringLiteral("UPDATE ") + target + QStringLiteral(" AS t SET ") + sets + QStringLiteral(" FROM ")
             + source.text + QStringLiteral(" AS s WHERE ") + match;
    s.params = source.params;
    return s;
}

Result AnlyGroupColumns(const QString& list, const QStringList& allowed, QStringList& cols)
{
    cols.clear();
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const auto it = std::find_if(allowed.begin(), allowed.end(),
                                     [&](const QString& k) { return k.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == allowed.end())
            return Result::Fail(QStringLiteral("分析的分组字段不正确：") + name);
        // Compared in the spelling of allowed, so "unit,Unit" gives one column.
        if (!cols.contains(*it))
            cols << *it;
    }
    return Result::Ok();
}
