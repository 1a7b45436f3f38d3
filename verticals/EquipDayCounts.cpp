/*
 * Computes the monthly day counts of the equipment and rolls them up into quarter and year rows.
 * LoadSources gathers repairs, uses, movements and running records by equipment, FiguresOf turns
 * one piece's sources into figures, and CalcEquipTJAll stores them as month rows in one
 * transaction before rollUpAll rewrites the totals. RollUp does the totals for a single piece from
 * its stored month rows. Spans of days include both ends throughout, and the counting relies on
 * Covered having cut, sorted and merged them. CountColumns gives the column names and their order
 * to the reading and writing code alike.
 */
#include "verticals/EquipDayCounts.h"
#include "core/SysParm.h"
#include "platform/db/Connection.h"
#include "trees/GroupTree.h"
#include "verticals/AssetValues.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace daycounts {

namespace {

const QString kOut = QStringLiteral("出库");
const QString kIn = QStringLiteral("入库");

// Reads the connection's last error, so call it straight after the failed statement, before
// another one runs on the connection. An empty reason gets the general text, so that the failure
// still has a message.
Result dbFail(db::Connection& c)
{
    const QString why = c.LastError();
    return Result::Fail(why.isEmpty() ? QStringLiteral("数据库操作失败") : why);
}

QDateTime at0(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// A null gives an invalid date, which Covered later drops with its span. Values that are neither a
// date nor a date with time are left to assets::DateOf.
QDate dayOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return assets::DateOf(v);
}

// The movements of the equipment: a line of an issue or stock-in sheet, the
// sheet's date and kind (the line's own where the sheet has none).
const char* kMoves = "Select D.ObjID, Coalesce(M.BillDate, D.IODate) As BillDate, "
                     "Coalesce(M.ZCIOType, D.IOType) As ZCIOType, D.ID From Equip_IOD D "
                     "Left Join Equip_IOM M On M.ID=D.PID";

// The month row's columns this file writes, in order.
const QStringList& rowColumns()
{
    // A name added here also needs a line in Figures::Value, or it is stored as 0. It needs its
    // column in Equip_TJD, the column with suffixes 1 to 3 in Equip_TJS, and with suffixes 1 to 4
    // in Equip_TJY.
    static const QStringList cols{QStringLiteral("WHDays"),   QStringLiteral("CKDays"),   QStringLiteral("SYDays"),
                                  QStringLiteral("LYDays"),   QStringLiteral("XCGZDays"), QStringLiteral("XCWHDays"),
                                  QStringLiteral("XCLYDays"), QStringLiteral("YZHours")};
    return cols;
}

struct MonthRow {
    int month = 0;
    double zd = 0;
    QHash<QString, double> v;
};

// The quarter and year rows of one piece of equipment from its month rows.
struct Totals {
    // quarter -> (zd, wh, column sums, column by place 1..3)
    struct Q {
        double zd = 0;
        QHash<QString, double> sum;
        QHash<QString, double> place[3];
    };
    std::map<int, Q> quarters;
    QHash<QString, double> year;
    QHash<QString, double> yearQ[4];
};

// Month 8 goes to quarter 3, to place (8 - 1) % 3 = 1, written later with suffix 2, and to
// yearQ[2]. A month outside 1 to 12 has no quarter and is passed over. The map gets an entry just
// for quarters that have a month row, which decides what RollUp writes.
Totals totalsOf(const QList<MonthRow>& rows)
{
    Totals t;
    for (const MonthRow& r : rows) {
        const int q = GetSeasonOfMonth(r.month);
        if (q == 0)
            continue;
        Totals::Q& tq = t.quarters[q];
        tq.zd += r.zd;
        const int place = (r.month - 1) % 3;
        for (const QString& col : CountColumns()) {
            const double v = r.v.value(col);
            tq.sum[col] += v;
            tq.place[place][col] = v;
            t.year[col] += v;
            t.yearQ[q - 1][col] += v;
        }
    }
    return t;
}

// The quarter row's columns and values (ZDDays, then each count, then its places).
void quarterValues(const Totals::Q& q, QStringList& cols, QVariantList& vals)
{
    // Names and values are appended in step, since the statements pair them by position: WHDays,
    // WHDays1, WHDays2, WHDays3, then the next count. A month without a row gives 0 at its place.
    cols << QStringLiteral("ZDDays");
    vals << q.zd;
    for (const QString& col : CountColumns()) {
        cols << col;
        vals << q.sum.value(col);
        for (int p = 0; p < 3; ++p) {
            cols << col + QString::number(p + 1);
            vals << q.place[p].value(col);
        }
    }
}

// Suffixes 1 to 4 stand for the quarters here, not for months. There is no ZDDays among these
// columns, unlike in the quarter row.
void yearValues(const Totals& t, QStringList& cols, QVariantList& vals)
{
    for (const QString& col : CountColumns()) {
        cols << col;
        vals << t.year.value(col);
        for (int q = 0; q < 4; ++q) {
            cols << col + QString::number(q + 1);
            vals << t.yearQ[q].value(col);
        }
    }
}

QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return QStringLiteral("(") + q.join(QLatin1Char(',')) + QStringLiteral(")");
}

// Inserts rows of the same columns in batches of statements with many rows.
Result insertRows(db::Connection& c, const QString& table, const QStringList& cols, const QList<QVariantList>& rows)
{
    if (rows.isEmpty())
        return Result::Ok();
    // Keeps a statement to 1000 rows and about 30000 bound values: the 16 columns of a month row
    // would allow 1875 rows, so 1000 applies. The lower bound of 1 keeps the loop moving for very
    // wide rows. cols must not be empty, as its size is the divisor, and each row must hold its
    // values in the order of cols.
    const int perRow = int(cols.size());
    // Large statements: each one a round trip to a server.
    const int batch = std::max(1, std::min(1000, 30000 / perRow));
    const QString head = QStringLiteral("Insert Into %1 (%2) Values ").arg(table, cols.join(QLatin1Char(',')));
    const QString one = placeholders(perRow);
    for (int i = 0; i < rows.size(); i += batch) {
        const int n = std::min<int>(batch, int(rows.size()) - i);
        QStringList parts;
        QVariantList vals;
        for (int j = 0; j < n; ++j) {
            parts << one;
            vals << rows[i + j];
        }
        if (!c.Execute(head + parts.join(QLatin1Char(',')), vals))
            return dbFail(c);
    }
    return Result::Ok();
}

// Quarter 3 gives (3 - 1) * 3 + 1 = 7, so 1 July.
QDate quarterFirst(int year, int q) { return QDate(year, (q - 1) * 3 + 1, 1); }

// The quarter rows of one quarter and the year rows of the year of every
// piece of equipment, rewritten from its month rows in set-based statements:
// the new rows go in under negated identifiers (the row there before keeps
// its identifier, a new one takes one of the numbers drawn), the old rows
// leave, the identifiers turn positive.
Result rollUpAll(db::Connection& c, int year, int q)
{
    // Counts the distinct ObjID because the insert below groups by ObjID: one number is needed at
    // most for each group.
    auto count = [&](const QString& where, const QVariantList& p, int& n) -> Result {
        db::RecordsetPtr rs =
            c.OpenRecordset(QStringLiteral("Select Count(Distinct ObjID) From Equip_TJD Where ") + where, p);
        if (!rs)
            return dbFail(c);
        n = rs->Eof() ? 0 : rs->Value(0).toInt();
        return Result::Ok();
    };
    struct Level {
        QString table, where;          // the rows rewritten
        QVariantList keys;             // their key values
        QStringList keyCols;           // beside ID and ObjID
        QVariantList keyVals;
        QString part;                  // the column that places a month row
        QList<int> places;             // its values, one per suffix 1..
        bool zd;                       // with the scheduled days
    };
    // Quarter 2 gives m0 = 4, so months 4, 5 and 6 fill the columns with suffixes 1, 2 and 3. Both
    // levels read Equip_TJD; the year is not built from the quarter rows and also takes in the
    // months of the other quarters.
    const int m0 = (q - 1) * 3 + 1;
    const QList<Level> levels{
        {QStringLiteral("Equip_TJS"), QStringLiteral("TJYear=? And TJSeason=?"), {year, q},
         {QStringLiteral("TJYear"), QStringLiteral("TJSeason"), QStringLiteral("TJDate")},
         {year, q, at0(quarterFirst(year, q))}, QStringLiteral("TJMonth"), {m0, m0 + 1, m0 + 2}, true},
        {QStringLiteral("Equip_TJY"), QStringLiteral("TJYear=?"), {year}, {QStringLiteral("TJYear")}, {year},
         QStringLiteral("TJSeason"), {1, 2, 3, 4}, false}};
    for (const Level& l : levels) {
        int n = 0;
        if (Result r = count(l.where, l.keys, n); !r)
            return r;
        // Rows under negative identifiers must be gone before the insert uses that range,
        // otherwise the last update would turn them positive along with the new ones.
        if (!c.Execute(QStringLiteral("Delete From %1 Where %2 And ID<0").arg(l.table, l.where), l.keys))
            return dbFail(c);
        // Without month rows there is nothing to total, so the old total rows are removed and no
        // numbers are drawn.
        if (n == 0) {
            if (!c.Execute(QStringLiteral("Delete From %1 Where %2").arg(l.table, l.where), l.keys))
                return dbFail(c);
            continue;
        }
        // Draws n consecutive numbers, also for equipment that will keep its identifier, so some
        // of them can stay unused.
        const int first = GetNewIDs(&c, l.table, n);
        if (first < 1)
            return dbFail(c);
        QStringList cols{QStringLiteral("ID"), QStringLiteral("ObjID")}, outer, inner;
        QVariantList innerVals;
        cols << l.keyCols;
        if (l.zd) {
            cols << QStringLiteral("ZDDays");
            outer << QStringLiteral("T.ZD");
            inner << QStringLiteral("Sum(Coalesce(ZDDays, 0)) As ZD");
        }
        for (const QString& k : CountColumns()) {
            cols << k;
            outer << QStringLiteral("T.S_") + k;
            inner << QStringLiteral("Sum(Coalesce(%1, 0)) As S_%1").arg(k);
            for (int i = 0; i < l.places.size(); ++i) {
                const QString suffix = QString::number(i + 1);
                cols << k + suffix;
                outer << QStringLiteral("T.S_") + k + suffix;
                inner << QStringLiteral("Sum(Case When %1=? Then Coalesce(%2, 0) Else 0 End) As S_").arg(l.part, k) + k +
                             suffix;
                // The place values are collected in the order in which their Case placeholders
                // enter the text: 8 counts times 3 months for the quarter, 8 times 4 quarters for
                // the year.
                innerVals << l.places[i];
            }
        }
        QStringList keyMarks;
        for (int i = 0; i < l.keyVals.size(); ++i)
            keyMarks << QStringLiteral("?");
        QString whereOld = l.where;
        whereOld.replace(QStringLiteral("TJYear"), QStringLiteral("O.TJYear")).replace(QStringLiteral("TJSeason"),
                                                                                       QStringLiteral("O.TJSeason"));
        // With first = 100, equipment that has a row 40 is inserted as -40, while one without a
        // row and with RN = 2 becomes -(100 + 2 - 1) = -101. Where several old rows exist for one
        // piece, Min picks the lowest identifier and the others leave with the delete, so one row
        // remains.
        const QString sql =
            QStringLiteral("Insert Into %1 (%2) Select 0 - Coalesce((Select Min(O.ID) From %1 O Where O.ObjID=T.ObjID "
                           "And %3 And O.ID>0), ? + T.RN - 1), T.ObjID, %4, %5 From (Select ObjID, Row_Number() Over "
                           "(Order By ObjID) As RN, %6 From Equip_TJD Where %7 Group By ObjID) T")
                .arg(l.table, cols.join(QLatin1Char(',')), whereOld, keyMarks.join(QLatin1Char(',')),
                     outer.join(QLatin1Char(',')), inner.join(QLatin1Char(',')), l.where);
        // Bound strictly in the order of the placeholders in the text: the lookup of the old row,
        // the first number, the key columns, the place values, and the filter on the month rows.
        const QVariantList vals = l.keys + QVariantList{first} + l.keyVals + innerVals + l.keys;
        // The order matters. The insert still needs the old rows to find their identifiers, and
        // the old rows must be gone before the update makes the same identifiers positive. A
        // failure stops the chain, so later steps don't run on a half-done level.
        if (!c.Execute(sql, vals) ||
            !c.Execute(QStringLiteral("Delete From %1 Where %2 And ID>0").arg(l.table, l.where), l.keys) ||
            !c.Execute(QStringLiteral("Update %1 Set ID=0-ID Where %2 And ID<0").arg(l.table, l.where), l.keys))
            return dbFail(c);
    }
    return Result::Ok();
}

} // namespace

const QStringList& CountColumns() { return rowColumns(); }

// A stored 0 counts as a real setting once the parameter is in the cache; a 0 without a cache
// entry means it was not loaded and becomes 22. Natural days are switched on by the value 1 alone.
Settings CurrentSettings()
{
    const ParmSetValues& p = ParmSet();
    Settings s;
    // A set whose parameters were never loaded keeps the shipped defaults.
    s.zdDays = ParmSetCache().contains(QStringLiteral("ZDDays")) || p.ZDDays != 0 ? p.ZDDays : 22;
    s.whDays = ParmSetCache().contains(QStringLiteral("WHDays")) || p.WHDays != 0 ? p.WHDays : 22;
    s.naturalLY = p.UseZRDaysLY == 1;
    s.naturalWH = p.UseZRDaysWH == 1;
    return s;
}

// Returns spans that lie within first to last, in date order, with at least one free day between
// them. For March, 27 February to 3 March, 4 to 5 March and 10 to 12 March become 1 to 5 and 10 to
// 12. Spans with an invalid date or an end before their start are dropped.
QList<Span> Covered(const QList<Span>& spans, const QDate& first, const QDate& last)
{
    QList<Span> cut;
    for (const Span& s : spans) {
        if (!s.from.isValid() || !s.to.isValid() || s.to < s.from)
            continue;
        const QDate a = std::max(s.from, first), b = std::min(s.to, last);
        if (a <= b)
            cut.push_back({a, b});
    }
    // The merge below compares a span with the last one kept and no other, which works only in
    // order of the start days.
    std::sort(cut.begin(), cut.end(), [](const Span& x, const Span& y) { return x.from < y.from; });
    QList<Span> out;
    for (const Span& s : cut) {
        // The added day joins spans that merely touch, such as 1 to 3 and 4 to 5. The larger end
        // is taken because a span can lie wholly inside the one before: 1 to 20 followed by 5 to 8
        // must still end on 20.
        if (!out.isEmpty() && s.from <= out.back().to.addDays(1))
            out.back().to = std::max(out.back().to, s.to);
        else
            out.push_back(s);
    }
    return out;
}

// Days in several spans count once: 1 to 5 and 3 to 8 give 8 days. The 1 is added because daysTo
// leaves out one of the two end days.
int CoveredDays(const QList<Span>& spans, const QDate& first, const QDate& last)
{
    int n = 0;
    for (const Span& s : Covered(spans, first, last))
        n += int(s.from.daysTo(s.to)) + 1;
    return n;
}

// Walks the movements with at most one open span, so they must come in date order, as LoadSources
// delivers them. A second issue while out and a return while in change nothing. The day of return
// still counts as out: out at the start, back on the 4th, out on the 10th and back on the 12th
// gives 1 to 4 and 10 to 12.
QList<Span> CheckedOutSpans(bool outAtStart, const QList<Movement>& moves, const QDate& first, const QDate& last)
{
    QList<Span> spans;
    std::optional<QDate> open;
    if (outAtStart)
        open = first;
    for (const Movement& m : moves) {
        if (m.out) {
            if (!open)
                open = m.day;
        } else if (open) {
            spans.push_back({*open, m.day});
            open.reset();
        }
    }
    // Not returned by the end of the list, so the piece stays out through the last day.
    if (open)
        spans.push_back({*open, last});
    // A return and a new issue on the same day produce two spans sharing that day; merging them
    // keeps it from being counted twice.
    return Covered(spans, first, last);
}

// Adds up the overlap of each pair, so the spans within one list must not overlap each other,
// which the result of Covered guarantees. Repairs from 3 to 10 and an absence from 8 to 12 share 3
// days.
int SharedDays(const QList<Span>& a, const QList<Span>& b)
{
    int n = 0;
    for (const Span& x : a)
        for (const Span& y : b) {
            const QDate from = std::max(x.from, y.from), to = std::min(x.to, y.to);
            if (from <= to)
                n += int(from.daysTo(to)) + 1;
        }
    return n;
}

// Looks a figure up by its column name without regard to letter case; an unknown name yields 0 and
// no error.
double Figures::Value(const QString& column) const
{
    const QString k = column.toLower();
    if (k == QLatin1String("whdays")) return whDays;
    if (k == QLatin1String("ckdays")) return ckDays;
    if (k == QLatin1String("sydays")) return syDays;
    if (k == QLatin1String("lydays")) return lyDays;
    if (k == QLatin1String("xcgzdays")) return xcgzDays;
    if (k == QLatin1String("xcwhdays")) return xcwhDays;
    if (k == QLatin1String("xclydays")) return xclyDays;
    if (k == QLatin1String("yzhours")) return yzHours;
    return 0;
}

// Gives the scheduled days of a month row that is new; rows already there keep theirs. With
// natural days February 2024 gives 29, otherwise the setting is used for whichever month.
double DefaultZDDays(int year, int month, const Settings& set)
{
    return set.naturalLY ? QDate(year, month, 1).daysInMonth() : set.zdDays;
}

// This is the starting figure, from which FiguresOf takes the repair days.
double DefaultWHDays(int year, int month, const Settings& set)
{
    return set.naturalWH ? QDate(year, month, 1).daysInMonth() : set.whDays;
}

// Example with both settings at 22 and natural days off: repairs from 3 to 5, out from 1 to 25, 2
// days of use. whDays = 22 - 3 = 19, ckDays = 25 cut to 22, xcgzDays = 3, xcwhDays = 22 - 3 = 19
// and lyDays = 22 + 2 = 24.
Figures FiguresOf(const Sources& s, int year, int month, const Settings& set)
{
    Figures f;
    const QDate first(year, month, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    const QList<Span> repairs = Covered(s.repairs, first, last);
    const QList<Span> out = CheckedOutSpans(s.outAtStart, s.moves, first, last);
    int repairDays = 0;
    for (const Span& r : repairs)
        repairDays += int(r.from.daysTo(r.to)) + 1;
    // Repairs are counted in calendar days and can exceed the setting: 25 repair days against 22
    // give 0, not -3.
    f.whDays = std::max(0.0, DefaultWHDays(year, month, set) - repairDays);
    double ck = 0;
    for (const Span& o : out)
        ck += double(o.from.daysTo(o.to)) + 1;
    // With natural days the calendar already limits the count, so the cut applies only to the
    // fixed setting.
    if (!set.naturalLY && ck > set.zdDays)
        ck = set.zdDays;
    f.ckDays = ck;
    f.syDays = CoveredDays(s.uses, first, last);
    f.xcgzDays = SharedDays(repairs, out);
    // xcgzDays comes from the uncut spans, so it can be larger than the cut ckDays: out and under
    // repair for all 31 days gives 22 - 31, held at 0.
    f.xcwhDays = std::max(0.0, f.ckDays - f.xcgzDays);
    f.lyDays = f.ckDays + f.syDays;
    f.yzHours = s.hours;
    f.xclyDays = s.runs;
    return f;
}

// Fills out by ObjID for one piece, or for all equipment when equipID is 0 or less. Spans and
// movements are appended, so start with an empty hash. Equipment without any source row gets no
// entry, and the caller must supply an empty Sources for it.
Result LoadSources(db::Connection& c, long equipID, int year, int month, QHash<long, Sources>& out)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return Result::Fail(QStringLiteral("统计月份无效：%1-%2").arg(year).arg(month));
    // The month is taken as from <= date < before, with before the first day of the next month, so
    // that a time of day on the last day still falls inside.
    const QDateTime from = at0(first), before = at0(first.addMonths(1));
    const bool one = equipID > 0;
    const QString only = one ? QStringLiteral(" And ObjID=?") : QString();
    // Adds the identifier as the last value, so in each statement the condition on ObjID must come
    // after all other placeholders.
    auto with = [&](QVariantList p) {
        if (one)
            p << qlonglong(equipID);
        return p;
    };
    // Finished repairs that touch the month; "保养" is maintenance.
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ObjID, WXDate, WXEndDate From Equip_WX Where Coalesce(WXType, '')<>? "
                       "And WXEndDate>=? And WXDate<?%1 Order By ObjID, WXDate")
            .arg(only),
        with({QStringLiteral("保养"), from, before}));
    if (!rs)
        return dbFail(c);
    // The dates are stored uncut, even when they reach beyond the month; FiguresOf cuts them.
    for (; !rs->Eof(); rs->MoveNext())
        out[rs->Value(0).toLongLong()].repairs.push_back({dayOf(rs->Value(1)), dayOf(rs->Value(2))});
    // The period stands on the sheet's head and applies to each piece listed in its detail rows.
    rs = c.OpenRecordset(QStringLiteral("Select D.ObjID, M.SYBeginDate, M.SYEndDate From Equip_SYD D "
                                        "Inner Join Equip_SYM M On M.ID=D.PID Where M.SYEndDate>=? And M.SYBeginDate<?%1 "
                                        "Order By D.ObjID, M.SYBeginDate")
                             .arg(one ? QStringLiteral(" And D.ObjID=?") : QString()),
                         with({from, before}));
    if (!rs)
        return dbFail(c);
    for (; !rs->Eof(); rs->MoveNext())
        out[rs->Value(0).toLongLong()].uses.push_back({dayOf(rs->Value(1)), dayOf(rs->Value(2))});
    // The latest issue or return before the month.
    rs = c.OpenRecordset(
        QStringLiteral("Select ObjID, ZCIOType From (Select X.ObjID, X.ZCIOType, Row_Number() Over "
                       "(Partition By X.ObjID Order By X.BillDate Desc, X.ID Desc) As RN From (%1) X "
                       "Where X.ZCIOType In (?, ?) And X.BillDate<?%2) T Where RN=1")
            .arg(QString::fromLatin1(kMoves), one ? QStringLiteral(" And X.ObjID=?") : QString()),
        with({kOut, kIn, from}));
    if (!rs)
        return dbFail(c);
    // Only an issue is recorded. A return as the latest movement leaves the entry as it is, the
    // same as having no earlier movement.
    for (; !rs->Eof(); rs->MoveNext())
        if (rs->Text(QStringLiteral("ZCIOType")) == kOut)
            out[rs->Value(0).toLongLong()].outAtStart = true;
    // The order by day and then by ID is what CheckedOutSpans depends on; within one day the ID
    // decides which movement came first.
    rs = c.OpenRecordset(QStringLiteral("Select X.ObjID, X.BillDate, X.ZCIOType From (%1) X Where X.ZCIOType In (?, ?) "
                                        "And X.BillDate>=? And X.BillDate<?%2 Order By X.ObjID, X.BillDate, X.ID")
                             .arg(QString::fromLatin1(kMoves), one ? QStringLiteral(" And X.ObjID=?") : QString()),
                         with({kOut, kIn, from, before}));
    if (!rs)
        return dbFail(c);
    for (; !rs->Eof(); rs->MoveNext())
        out[rs->Value(0).toLongLong()].moves.push_back({dayOf(rs->Value(1)), rs->Text(QStringLiteral("ZCIOType")) == kOut});
    // Running hours by the day the run ended, running records by their day.
    rs = c.OpenRecordset(QStringLiteral("Select ObjID, Sum(Period) From Equip_YX Where Coalesce(DateN, DateL)>=? "
                                        "And Coalesce(DateN, DateL)<?%1 Group By ObjID")
                             .arg(only),
                         with({from, before}));
    if (!rs)
        return dbFail(c);
    for (; !rs->Eof(); rs->MoveNext())
        out[rs->Value(0).toLongLong()].hours = rs->Value(1).toDouble();
    // Records are counted by DateL while the hours above go by DateN where there is one: a record
    // with DateL on 31 March and DateN on 1 April counts in March and brings its hours to April.
    rs = c.OpenRecordset(
        QStringLiteral("Select ObjID, Count(*) From Equip_YX Where DateL>=? And DateL<?%1 Group By ObjID").arg(only),
        with({from, before}));
    if (!rs)
        return dbFail(c);
    for (; !rs->Eof(); rs->MoveNext())
        out[rs->Value(0).toLongLong()].runs = rs->Value(1).toDouble();
    return Result::Ok();
}

// Whole-number division: month 3 gives 5 / 3 = 1, month 4 gives 6 / 3 = 2, month 12 gives 14 / 3 =
// 4. The 0 for other months tells totalsOf to skip the row.
int GetSeasonOfMonth(int month) { return month >= 1 && month <= 12 ? (month + 2) / 3 : 0; }

// Takes the kind of the latest movement up to and including the given moment, whatever kind that
// is; LoadSources by contrast looks at issues and returns alone. Equipment that never moved counts
// as in stock. On failure state is left empty.
Result GetSBIOState(db::Connection& c, long equipID, const QDateTime& at, QString& state)
{
    state.clear();
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select X.ZCIOType From (%1) X Where X.ObjID=? And X.BillDate<=? "
                       "Order By X.BillDate Desc, X.ID Desc")
            .arg(QString::fromLatin1(kMoves)),
        {qlonglong(equipID), at});
    if (!rs)
        return dbFail(c);
    state = rs->Eof() ? kIn : rs->Text(QStringLiteral("ZCIOType"));
    return Result::Ok();
}

// Updates the total rows in place, so their identifiers stay. It opens no transaction of its own:
// a caller that wants quarters and year to change together must hold one.
Result RollUp(db::Connection& c, long equipID, int year)
{
    QStringList sel{QStringLiteral("TJMonth"), QStringLiteral("ZDDays")};
    for (const QString& col : CountColumns())
        sel << QStringLiteral("Coalesce(%1, 0)").arg(col);
    db::RecordsetPtr rs =
        c.OpenRecordset(QStringLiteral("Select %1 From Equip_TJD Where ObjID=? And TJYear=?").arg(sel.join(QLatin1Char(','))),
                        {qlonglong(equipID), year});
    if (!rs)
        return dbFail(c);
    QList<MonthRow> rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        MonthRow r;
        r.month = rs->Value(0).toInt();
        r.zd = rs->Value(1).toDouble();
        // The counts begin at field 2, behind TJMonth and ZDDays, in the order in which the select
        // list was built.
        for (int i = 0; i < CountColumns().size(); ++i)
            r.v[CountColumns()[i]] = rs->Value(i + 2).toDouble();
        rows << r;
    }
    const Totals t = totalsOf(rows);
    const QVariant e = qlonglong(equipID);
    // Looks for the row by its keys, then inserts it under a new identifier or updates it. keyCols
    // and keyVals serve the insert alone and may hold more than the lookup keys, as TJDate does
    // for a quarter.
    auto upsert = [&](const QString& table, const QString& where, const QVariantList& keys, const QStringList& keyCols,
                      const QVariantList& keyVals, const QStringList& cols, const QVariantList& vals) -> Result {
        db::RecordsetPtr row = c.OpenRecordset(QStringLiteral("Select ID From %1 Where %2").arg(table, where), keys);
        if (!row)
            return dbFail(c);
        if (row->Eof()) {
            const int id = GetNewID(&c, table);
            if (id < 1)
                return dbFail(c);
            QStringList all = QStringList{QStringLiteral("ID")} + keyCols + cols;
            QVariantList v = QVariantList{id} + keyVals + vals;
            return insertRows(c, table, all, {v});
        }
        QStringList sets;
        for (const QString& col : cols)
            sets << col + QStringLiteral("=?");
        // The Set values are bound before the keys because Where stands last in the text.
        return c.Execute(QStringLiteral("Update %1 Set %2 Where %3").arg(table, sets.join(QLatin1Char(',')), where),
                         vals + keys)
                   ? Result::Ok()
                   : dbFail(c);
    };
    for (const auto& [q, tq] : t.quarters) {
        QStringList cols;
        QVariantList vals;
        quarterValues(tq, cols, vals);
        if (Result r = upsert(QStringLiteral("Equip_TJS"), QStringLiteral("ObjID=? And TJYear=? And TJSeason=?"),
                              {e, year, q}, {QStringLiteral("ObjID"), QStringLiteral("TJYear"), QStringLiteral("TJSeason"),
                                             QStringLiteral("TJDate")},
                              {e, year, q, at0(quarterFirst(year, q))}, cols, vals);
            !r)
            return r;
    }
    // Without month rows there are no quarters either, so nothing has been written up to here and
    // the year row is left alone.
    if (rows.isEmpty())
        return Result::Ok();
    QStringList cols;
    QVariantList vals;
    yearValues(t, cols, vals);
    return upsert(QStringLiteral("Equip_TJY"), QStringLiteral("ObjID=? And TJYear=?"), {e, year},
                  {QStringLiteral("ObjID"), QStringLiteral("TJYear")}, {e, year}, cols, vals);
}

// Recomputes one month for all equipment, then its quarter and the year. The month rows are
// replaced before the roll-up because rollUpAll reads them back from the table. Progress is
// reported as 0, 20, 40, 60, 80 and 100, the last only after the commit.
Result CalcEquipTJAll(db::Connection& c, int year, int month, const std::function<void(int)>& progress)
{
    // A month below 1 is a success without work, whereas one above 12 is refused.
    if (month < 1)
        return Result::Ok();
    if (month > 12)
        return Result::Fail(QStringLiteral("请选择要重新计算的月份"));
    if (year < 1900 || year > 9999)
        return Result::Fail(QStringLiteral("请输入正确的年份！"));
    auto step = [&](int v) {
        if (progress)
            progress(v);
    };
    const Settings set = CurrentSettings();
    const int q = GetSeasonOfMonth(month);
    const QDate first(year, month, 1);
    // Held until Commit, so that the deleted and reinserted month rows and the totals become valid
    // together; each failure below returns before reaching it.
    db::Transaction tr(c);
    step(0);
    QHash<long, Sources> sources;
    if (Result r = LoadSources(c, 0, year, month, sources); !r)
        return r;
    step(20);
    // The month rows there are keep their identifiers, scheduled days and hours in all.
    struct Kept {
        QVariant id, zd, lj;
    };
    QHash<long, Kept> kept;
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select ObjID, ID, ZDDays, LJYZHours From Equip_TJD Where TJYear=? And TJMonth=? Order By ID"),
        {year, month});
    if (!rs)
        return dbFail(c);
    for (; !rs->Eof(); rs->MoveNext()) {
        const long obj = rs->Value(0).toLongLong();
        // Rows come by rising ID, so the first one seen wins: with rows 12 and 30 for the same
        // piece, 12 is kept, and both are deleted before the insert.
        if (!kept.contains(obj))
            kept.insert(obj, {rs->Value(1), rs->Value(2), rs->Value(3)});
    }
    // The order by ID is also needed by the binary search further down.
    QList<long> equipment;
    rs = c.OpenRecordset(QStringLiteral("Select ID From EquipMent Order By ID"));
    if (!rs)
        return dbFail(c);
    for (; !rs->Eof(); rs->MoveNext())
        equipment << long(rs->Value(0).toLongLong());
    int missing = 0;
    for (long e : equipment)
        if (!kept.contains(e))
            ++missing;
    // The block is exactly as long as the number of pieces without a row, which keeps nextID++
    // inside it. When none is missing, 1 merely passes the check and is not used.
    int nextID = missing > 0 ? GetNewIDs(&c, QStringLiteral("Equip_TJD"), missing) : 1;
    if (nextID < 1)
        return dbFail(c);
    step(40);
    QStringList cols{QStringLiteral("ID"),     QStringLiteral("ObjID"),  QStringLiteral("TJYear"),
                     QStringLiteral("TJMonth"), QStringLiteral("TJSeason"), QStringLiteral("TJDate"),
                     QStringLiteral("ZDDays"), QStringLiteral("LJYZHours")};
    cols << CountColumns();
    QList<QVariantList> rows;
    rows.reserve(equipment.size());
    const Sources none;
    for (long e : equipment) {
        const auto k = kept.constFind(e);
        const Figures f = FiguresOf(sources.value(e, none), year, month, set);
        QVariantList v;
        // The values follow the order of cols. A row already there gets its ZDDays back unchanged,
        // even when null, while a null LJYZHours becomes 0; a new row starts with the default
        // scheduled days.
        if (k != kept.constEnd())
            v << k->id << qlonglong(e) << year << month << q << at0(first) << k->zd
              << (k->lj.isNull() ? QVariant(0.0) : k->lj);
        else
            v << nextID++ << qlonglong(e) << year << month << q << at0(first) << DefaultZDDays(year, month, set) << 0.0;
        for (const QString& col : CountColumns())
            v << f.Value(col);
        rows << v;
    }
    // Rows of equipment no longer in the register stay as they are.
    QList<long> gone;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        if (!std::binary_search(equipment.cbegin(), equipment.cend(), it.key()))
            gone << it.key();
    QString keepGone;
    // Year and month come first, then the excluded identifiers in the order of their marks.
    QVariantList delVals{year, month};
    if (!gone.isEmpty()) {
        // Few in practice: named one by one.
        QStringList marks;
        for (long g : gone) {
            marks << QStringLiteral("?");
            delVals << qlonglong(g);
        }
        keepGone = QStringLiteral(" And ObjID Not In (%1)").arg(marks.join(QLatin1Char(',')));
    }
    // The delete has to precede the insert, as the new rows reuse the identifiers of the old ones.
    if (!c.Execute(QStringLiteral("Delete From Equip_TJD Where TJYear=? And TJMonth=?") + keepGone, delVals))
        return dbFail(c);
    if (Result r = insertRows(c, QStringLiteral("Equip_TJD"), cols, rows); !r)
        return r;
    step(60);
    // The quarter and year rows of the year, from the month rows as stored.
    if (Result r = rollUpAll(c, year, q); !r)
        return r;
    step(80);
    if (!tr.Commit())
        return dbFail(c);
    step(100);
    return Result::Ok();
}

} // namespace daycounts
