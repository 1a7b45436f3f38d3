/*
 * Turns the state of a report's condition panel into SQL conditions with bound values, and
 * computes the date ranges behind the panel and its presets. DatePieceOf and FieldPiecesOf produce
 * RptPieces, whose text holds %1 to %9 for columns and ? for values. RptConditionOf collects them
 * into an RptCond, and Join writes the real column names in through a column map. The date piece
 * has no leading " And " while each field piece has one, so the date must come first. Values
 * travel as parameters; column names become statement text and are checked by IsColumnName first.
 */
#include "reports/RptQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

QDate Today(const RptPanel& p)
{
    return p.today.isValid() ? p.today : rt::Date();
}

// Text that does not parse, an empty one included, means midnight. Seconds are required here:
// "8:00" falls back to midnight, "8:00:00" does not.
QTime DayTime(const QString& dayStart)
{
    const QTime t = QTime::fromString(dayStart.trimmed(), QStringLiteral("H:m:s"));
    return t.isValid() ? t : QTime(0, 0);
}

// A value of a range panel that carries no time of day (midnight) is a date alone.
bool DateAlone(const QDateTime& v)
{
    // A time of exactly 00:00:00 cannot be told from a missing one, so it is treated as a date
    // alone too.
    return v.time() == QTime(0, 0);
}

// The start of a range: a date alone starts at the business day's time.
QDateTime RangeStart(const QDateTime& v, const QString& dayStart)
{
    if (!v.isValid() || !DateAlone(v))
        return v;
    return QDateTime(v.date(), DayTime(dayStart));
}

// The first moment after a range's end: a date alone takes in its whole
// business day, a time its whole second.
QDateTime RangeAfter(const QDateTime& v, const QString& dayStart)
{
    if (!v.isValid())
        return v;
    // With a day start of 08:00:00, an end of 5 March gives 6 March 08:00:00.
    if (DateAlone(v))
        return QDateTime(v.date().addDays(1), DayTime(dayStart));
    // Milliseconds are dropped before the second is added: 17:30:15.250 gives 17:30:16. A preset's
    // end of 07:59:59 likewise becomes 08:00:00, the start of the next business day.
    const QTime t = v.time();
    return QDateTime(v.date(), QTime(t.hour(), t.minute(), t.second())).addSecs(1);
}

// A column name as the grid definitions spell it; anything else is not
// written into a statement.
bool IsColumnName(const QString& key)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(key).hasMatch();
}

// The params must stand in the order of the ? marks in the text. A column may be used several
// times through the same %n, but each ? takes a value of its own.
RptPiece Piece(const QStringList& columns, const QString& text, const QVariantList& params = {})
{
    return RptPiece{columns, text, params};
}

// "F >= ? And F < ?" for the days from..to, to included.
RptPiece DayRange(const QString& f, const QDate& from, const QDate& to)
{
    // The upper bound is the midnight after the last day and is excluded, so a row at any time on
    // the last day still counts.
    return Piece({f}, QStringLiteral("%1 >= ? And %1 < ?"),
                 {QVariant(QDateTime(from, QTime(0, 0))), QVariant(QDateTime(to.addDays(1), QTime(0, 0)))});
}

// The rows whose date of the year (month and day) falls within the next
// days from today, this year or next. Month and day are compared as
// numbers, so no date is made of them (a 29 February is no error).
RptPiece Anniversary(const QString& f, const QDate& today, long days)
{
    const QString md = QStringLiteral("(Month(%1)*100+Day(%1))");
    // A window this long takes in every month and day, so any date that is present matches.
    if (days >= 365)
        return Piece({f}, QStringLiteral("%1 Is Not Null"));
    const QDate last = today.addDays(std::max<long>(days, 0));
    const int a = today.month() * 100 + today.day();
    const int b = last.month() * 100 + last.day();
    // 20 March plus 10 days compares 320 to 330 with And. 20 December plus 20 days ends on 9
    // January, giving >= 1220 Or <= 109: 1225 and 105 match, 600 does not. And would match nothing
    // there.
    const QString op = last.year() == today.year() ? QStringLiteral(" And ") : QStringLiteral(" Or ");
    // Both strings go in with one arg call, which does not look inside what it inserts. The %1
    // within md therefore survives for Written to replace by the column.
    return Piece({f}, QStringLiteral("(%1 >= ?%2%1 <= ?)").arg(md, op), {a, b});
}

QString LikeOf(const QString& text)
{
    return QStringLiteral("%") + db::Connection::LikeEscape(text) + QStringLiteral("%");
}

bool IsAll(const QString& text)
{
    return text.isEmpty() || text == QStringLiteral("所有");
}

// The piece's text with its columns written in (%1 … %9).
QString Written(const RptPiece& piece, const QStringList& columns)
{
    // One pass over the text, so a column name just written in is not scanned for placeholders
    // again. A % without a digit from 1 to 9 after it is copied as it is.
    QString out;
    const QString& t = piece.text;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == u'%' && i + 1 < t.size() && t[i + 1] >= u'1' && t[i + 1] <= u'9') {
            const int n = t[i + 1].unicode() - '1';
            out += n < columns.size() ? columns[n] : QString();
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

// Writes the pieces of the given lists one after the other, keeping text and params in step. An
// empty name from columnOf marks a column as missing; the loop still runs to the end so that the
// message names each missing column once. On failure out is empty, never half a condition.
Result Join(const std::vector<RptPiece>* parts[], int count, const RptColumnMap& columnOf, BoundSql& out)
{
    BoundSql sql;
    QStringList missing;
    for (int k = 0; k < count; ++k)
        for (const RptPiece& piece : *parts[k]) {
            QStringList cols;
            for (const QString& c : piece.columns) {
                const QString w = columnOf(c);
                if (w.isEmpty() && !missing.contains(c))
                    missing << c;
                cols << w;
            }
            sql.text += Written(piece, cols);
            sql.params += piece.params;
        }
    out = BoundSql();
    if (!missing.isEmpty())
        return Result::Fail(QStringLiteral("查询条件的字段[%1]在本报表的数据中不存在").arg(missing.join(QStringLiteral(","))));
    out = sql;
    return Result::Ok();
}

// A column without the table name a report's own query put before it ("H.BillDate").
QString BareColumn(const QString& c)
{
    // Without a dot lastIndexOf gives -1, so mid(0) returns the whole name.
    return c.mid(c.lastIndexOf(u'.') + 1);
}

RptColumnMap Behind(const QString& alias)
{
    // Alias "a" turns "H.BillDate" into "a.BillDate"; an empty alias leaves the column with its
    // own prefix.
    return [alias](const QString& c) { return alias.isEmpty() ? c : alias + u'.' + BareColumn(c); };
}

// The first and last day of the period of a year-and-period panel (kind 1:
// month, quarter 101..104, year 201, halves 202, 203; kind 6: quarter 1..4,
// none chosen today's).
bool PeriodDays(const RptPanel& p, QDate& from, QDate& to)
{
    const int y = p.year;
    int c = p.period;
    // Kind 6 is mapped onto the quarter codes of kind 1: quarter 2 becomes 102. With none chosen,
    // August gives (8 + 2) / 3 = 3, then 103.
    if (p.kind == 6) {
        if (c < 1 || c > 4)
            c = (Today(p).month() + 2) / 3;
        c += 100;
    }
    from = to = QDate();
    if (c >= 1 && c <= 12) {
        from = QDate(y, c, 1);
        to = from.addMonths(1).addDays(-1);
    } else if (c >= 101 && c <= 104) {
        // Code 103: 3 * 3 - 2 = 7, so the third quarter runs from 1 July to 30 September.
        from = QDate(y, 3 * (c - 100) - 2, 1);
        to = from.addMonths(3).addDays(-1);
    } else if (c == 201) {
        from = QDate(y, 1, 1);
        to = QDate(y, 12, 31);
    } else if (c == 202) {
        from = QDate(y, 1, 1);
        to = QDate(y, 6, 30);
    } else if (c == 203) {
        from = QDate(y, 7, 1);
        to = QDate(y, 12, 31);
    }
    // A code outside the known ones leaves both dates null and so gives false.
    return from.isValid() && to.isValid();
}

// Gives nothing when the column name is empty or not acceptable, the range is invalid or the kind
// is unknown; the condition then has no date part.
std::optional<RptPiece> DatePieceOf(const RptPanel& p)
{
    const QString f = p.dateCode.trimmed();
    const QString lf = f.toLower();
    if (f.isEmpty() || !IsColumnName(f))
        return std::nullopt;
    const QDate today = Today(p);
    switch (p.kind) {
    case 0:
    case 2:
    case 4: {
        // These columns recur each year, so the panel's start and end are ignored and the window
        // runs tipDays ahead from today.
        if (lf == QLatin1String("birthday") || lf == QLatin1String("comday"))
            return Anniversary(f, today, p.tipDays);
        const QDateTime s = RangeStart(p.start, p.dayTimeStart);
        QDateTime after = RangeAfter(p.end, p.dayTimeStart);
        if (!s.isValid() || !after.isValid())
            return std::nullopt;
        // These columns have no lower bound, so dates long past stay in the result. An end of 10
        // March with a midnight day start and 7 tip days gives < 18 March.
        if (lf == QLatin1String("enddate") || lf == QLatin1String("bydaten") || lf == QLatin1String("wxdaten"))
            return Piece({f}, QStringLiteral("%1 < ?"), {QVariant(after.addDays(p.tipDays))});
        if (p.isTip == 1)
            after = after.addDays(p.tipDays);
        return Piece({f}, QStringLiteral("%1 >= ? And %1 < ?"), {QVariant(s), QVariant(after)});
    }
    case 1:
    case 6: {
        QDate from, to;
        if (!PeriodDays(p, from, to))
            return std::nullopt;
        return DayRange(f, from, to);
    }
    case 3:
        if (!p.start.isValid() || !p.end.isValid())
            return std::nullopt;
        // The column is compared as the number year * 100 + month, both ends included: March 2024
        // is 202403. The day within the month plays no part.
        return Piece({f}, QStringLiteral("%1 >= ? And %1 <= ?"),
                     {p.start.date().year() * 100 + p.start.date().month(), p.end.date().year() * 100 + p.end.date().month()});
    case 5:
        return Piece({f}, QStringLiteral("%1 = ?"), {p.year});
    default:
        return std::nullopt;
    }
}

// Adds at most one piece per slot; the order of the tests decides which rule a slot falls under.
// Each piece begins with " And " so that it can follow the date piece or another condition.
void FieldPiecesOf(const RptPanel& p, RptCond& out)
{
    const QString like = QStringLiteral(" Like ?") + db::Connection::LikeEscapeClause();
    for (const RptSlot& s : p.cond) {
        if (!s.visible || !IsColumnName(s.key))
            continue;
        const QString k = s.key;
        const QString lk = k.toLower();
        // Stands before the IsAll test, which would otherwise skip an empty or "所有" slot and with
        // it the restriction. deptLimited is set only when the slot asked for a different
        // department.
        if (lk == QLatin1String("outdepartment") && !p.allDepartments) {
            // Held to the operator's own department, whatever the slot holds;
            // an operator of no department sees the rows of none.
            if (!IsAll(s.text) && s.text != p.curDept)
                out.deptLimited = true;
            if (p.curDept.isEmpty())
                out.fields.push_back(Piece({k}, QStringLiteral(" And (%1 Is Null Or %1='')")));
            else
                out.fields.push_back(Piece({k}, QStringLiteral(" And %1=?"), {p.curDept}));
            continue;
        }
        if (IsAll(s.text))
            continue;
        if (s.dataType == 11)
            continue;
        // Compared by the chosen item's data, not by the text shown; text without a chosen item
        // adds no condition.
        if (s.dataType == 3 || s.dataType == 5 || lk == QLatin1String("groupid")) {
            if (s.hasItem)
                out.fields.push_back(Piece({k}, QStringLiteral(" And %1=?"), {s.itemData}));
            continue;
        }
        // The entered text must lie between the row's CusText1 and CusText2, so it is bound twice,
        // once per limit.
        if (lk == QLatin1String("barcode") && p.autoCalcBarcode) {
            out.fields.push_back(Piece({QStringLiteral("CusText1"), QStringLiteral("CusText2")},
                                       QStringLiteral(" And %1<=? And %2>=?"), {s.text, s.text}));
            continue;
        }
        // Reached only when all departments are allowed; matched as a pattern whatever sqlLike
        // says.
        if (lk == QLatin1String("outdepartment")) {
            out.fields.push_back(Piece({k}, QStringLiteral(" And %1") + like, {LikeOf(s.text)}));
            continue;
        }
        // "a; b;" gives And (%1 Like ? Or %1 Like ?) with two patterns. The brackets are needed
        // because And binds tighter than Or. A list of nothing but separators and blanks adds no
        // condition.
        if (s.text.contains(u';')) {
            // An or-list: each item that is not empty, as a pattern.
            QStringList terms;
            QVariantList params;
            for (const QString& item : s.text.split(u';')) {
                const QString t = item.trimmed();
                if (t.isEmpty())
                    continue;
                terms << QStringLiteral("%1") + like;
                params << LikeOf(t);
            }
            if (!terms.isEmpty())
                out.fields.push_back(Piece({k}, QStringLiteral(" And (") + terms.join(QStringLiteral(" Or ")) + u')', params));
            continue;
        }
        if (p.sqlLike == 1)
            out.fields.push_back(Piece({k}, QStringLiteral(" And %1") + like, {LikeOf(s.text)}));
        else
            out.fields.push_back(Piece({k}, QStringLiteral(" And %1=?"), {s.text}));
    }
    // Independent of the slots. It needs both columns in the report's data: a map that lacks one
    // makes Join fail.
    if (p.showUnExec == 1 && (p.anlyId == 202 || p.anlyId == 218 || p.anlyId == 310))
        out.fields.push_back(Piece({QStringLiteral("Amount"), QStringLiteral("AmountExec")}, QStringLiteral(" And %1-%2>0")));
}

} // namespace

QDateTime RptDayStart(const QDate& d, const QString& dayStart)
{
    return QDateTime(d, DayTime(dayStart));
}

// The last second that belongs to the business day, meant as an included end; the conditions above
// use an excluded one.
QDateTime RptDayEnd(const QDate& d, const QString& dayStart)
{
    return QDateTime(d.addDays(1), DayTime(dayStart)).addSecs(-1);
}

// Names that differ only in case count as one, in the spelling met first.
QStringList RptCond::FieldColumns() const
{
    QStringList out;
    for (const RptPiece& piece : fields)
        for (const QString& c : piece.columns)
            if (!out.contains(c, Qt::CaseInsensitive))
                out << c;
    return out;
}

Result RptCond::Sql(const RptColumnMap& columnOf, BoundSql& out) const
{
    // The date list goes first because its text has no " And " in front. When it is empty, the
    // text starts with the " And " of the first field piece.
    const std::vector<RptPiece>* parts[] = {&date, &fields};
    return Join(parts, 2, columnOf, out);
}

Result RptCond::FieldSql(const RptColumnMap& columnOf, BoundSql& out) const
{
    const std::vector<RptPiece>* parts[] = {&fields};
    return Join(parts, 1, columnOf, out);
}

BoundSql RptCond::Sql(const QString& alias) const
{
    BoundSql out;
    // The Result can be dropped: Behind never gives an empty name for a checked column, so Join
    // finds none missing.
    Sql(Behind(alias), out);
    return out;
}

BoundSql RptCond::FieldSql(const QString& alias) const
{
    BoundSql out;
    FieldSql(Behind(alias), out);
    return out;
}

RptCond RptConditionOf(const RptPanel& p)
{
    RptCond out;
    // A refused panel returns with a message and no pieces. Kind 6 is not tested here, as a
    // missing quarter falls back to today's.
    if (p.kind == 1 && p.period <= 0) {
        out.refusal = QStringLiteral("请选择时期");
        return out;
    }
    if ((p.kind == 1 || p.kind == 5 || p.kind == 6) && (p.year < 1900 || p.year > 9999)) {
        out.refusal = QStringLiteral("请输入正确的年份！");
        return out;
    }
    if (std::optional<RptPiece> d = DatePieceOf(p))
        out.date.push_back(*d);
    FieldPiecesOf(p, out);
    return out;
}

// Gives the range as from (included) and before (excluded), without the tip days or the date
// column's special rules. On false, one of the two may still hold a valid value for kinds 0, 2 and
// 4.
bool RptPanelRange(const RptPanel& p, QDateTime& from, QDateTime& before)
{
    from = before = QDateTime();
    QDate a, b;
    switch (p.kind) {
    case 0:
    case 2:
    case 4:
        from = RangeStart(p.start, p.dayTimeStart);
        before = RangeAfter(p.end, p.dayTimeStart);
        break;
    case 1:
    case 6:
        if (PeriodDays(p, a, b)) {
            from = QDateTime(a, QTime(0, 0));
            before = QDateTime(b.addDays(1), QTime(0, 0));
        }
        break;
    case 3:
        if (p.start.isValid() && p.end.isValid()) {
            // Widened to whole months: 15 January to 10 March gives 1 January up to, but not
            // including, 1 April.
            from = QDateTime(QDate(p.start.date().year(), p.start.date().month(), 1), QTime(0, 0));
            before = QDateTime(QDate(p.end.date().year(), p.end.date().month(), 1).addMonths(1), QTime(0, 0));
        }
        break;
    case 5:
        if (QDate(p.year, 1, 1).isValid()) {
            from = QDateTime(QDate(p.year, 1, 1), QTime(0, 0));
            before = QDateTime(QDate(p.year + 1, 1, 1), QTime(0, 0));
        }
        break;
    default:
        break;
    }
    return from.isValid() && before.isValid();
}

RptColumnMap RptColumnsIn(const QStringList& sourceColumns, const QString& alias)
{
    // The lists are captured by value, so the map may outlive the arguments. It gives the source's
    // own spelling, and an empty name for an absent column, which Join reports as missing.
    return [sourceColumns, alias](const QString& c) -> QString {
        for (const QString& s : sourceColumns)
            if (s.compare(BareColumn(c), Qt::CaseInsensitive) == 0)
                return alias.isEmpty() ? s : alias + u'.' + s;
        return {};
    };
}

QStringList RptSourceColumns(db::Connection& c, const QString& tableOrView)
{
    QStringList out;
    if (!IsColumnName(tableOrView))
        return out;
    // The condition matches no row, so just the column names are fetched. A failed statement gives
    // the same empty list as a refused name.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From %1 Where 1=0").arg(tableOrView));
    if (!rs)
        return out;
    for (int i = 0; i < rs->FieldCount(); ++i)
        out << rs->FieldName(i);
    return out;
}

BoundSql RptDatePiece(const RptPanel& p)
{
    RptCond c;
    if (std::optional<RptPiece> d = DatePieceOf(p))
        c.date.push_back(*d);
    return c.Sql();
}

BoundSql RptFieldPieces(const RptPanel& p, bool* deptRefused)
{
    RptCond c;
    FieldPiecesOf(p, c);
    if (deptRefused)
        *deptRefused = c.deptLimited;
    return c.FieldSql();
}

BoundSql RptCondition(const RptPanel& p, bool* deptRefused)
{
    const RptCond c = RptConditionOf(p);
    if (deptRefused)
        *deptRefused = c.deptLimited;
    // A refused panel gives an empty statement, the same as one without conditions; the message is
    // to be had from RptConditionOf.
    return c.Refused() ? BoundSql() : c.Sql();
}

QString RptProjectName(const RptPanel& p)
{
    QString name;
    for (const RptSlot& s : p.cond)
        if (s.visible && !IsAll(s.text) && s.key.toLower() == QLatin1String("xmname"))
            name = s.text;
    return name;
}

// Each branch sets start and an included end, one second before the next span would begin. The
// quarter key is not known here; RptPresetSpan handles it before calling.
bool RptPresetRange(const QString& key, const QDate& d, const QString& dayStart, QDateTime& start, QDateTime& end)
{
    const QString k = key.toLower();
    const QTime t = DayTime(dayStart);
    auto at = [&](const QDate& day) { return QDateTime(day, t); };
    const QDateTime todayEnd = at(d.addDays(1)).addSecs(-1);
    // On Wednesday 13 March 2024 w is 2; lastweek goes back 9 days to Monday 4 March and ends on
    // 10 March at 23:59:59.
    const int w = d.dayOfWeek() - 1; // days since Monday
    if (k == QLatin1String("daycur")) {
        start = at(d);
        end = todayEnd;
    } else if (k == QLatin1String("daypre")) {
        start = at(d.addDays(-1));
        end = at(d).addSecs(-1);
    } else if (k == QLatin1String("dayprepre")) {
        start = at(d.addDays(-2));
        end = at(d.addDays(-1)).addSecs(-1);
    } else if (k == QLatin1String("daythree")) {
        start = at(d.addDays(-2));
        end = todayEnd;
    } else if (k == QLatin1String("week")) {
        // Seven business days, today included.
        start = at(d.addDays(-6));
        end = todayEnd;
    } else if (k == QLatin1String("lastweek")) {
        const QDate monday = d.addDays(-7 - w);
        start = QDateTime(monday, QTime(0, 0));
        end = QDateTime(monday.addDays(7), QTime(0, 0)).addSecs(-1);
    } else if (k == QLatin1String("thisweek")) {
        start = QDateTime(d.addDays(-w), QTime(0, 0));
        end = todayEnd;
    } else if (k == QLatin1String("monthcur")) {
        start = at(QDate(d.year(), d.month(), 1));
        end = todayEnd;
    } else if (k == QLatin1String("monthone")) {
        const QDate first(d.year(), d.month(), 1);
        start = at(first.addMonths(-1));
        end = at(first).addSecs(-1);
    } else if (k == QLatin1String("halfyear")) {
        start = at(QDate(d.year(), 1, 1));
        end = at(QDate(d.year(), 7, 1)).addSecs(-1);
    } else if (k == QLatin1String("halfyearnext")) {
        start = at(QDate(d.year(), 7, 1));
        end = at(QDate(d.year() + 1, 1, 1)).addSecs(-1);
    } else if (k == QLatin1String("year")) {
        start = at(QDate(d.year(), 1, 1));
        end = todayEnd;
    } else if (k == QLatin1String("alldate")) {
        start = at(QDate(2000, 1, 1));
        end = todayEnd;
    } else {
        // Nothing has been assigned on this path, so start and end keep the caller's values.
        return false;
    }
    return true;
}
