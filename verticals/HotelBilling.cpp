/*
 * Turns the time a stay's lines have run into billed days or hours, and keeps those lines, their
 * stops and the stay totals in the database. The setting texts cached by gstrHotelJF become
 * HotelJFRules, Accrue turns a span into a quantity, and readLine applies it to the lines it
 * loads, so a running line is billed afresh at each reading. CalcHotel writes the sums of one stay
 * to Hotel_BKKD, and CalcHotels adds up the stays that belong together. LoadHotelJF has to run
 * before stored settings count; until then the design values hold. Writes of several statements
 * share one transaction, and the line objects of the grid take over new figures after its commit.
 */
#include "verticals/HotelBilling.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlStock.h"
#include "platform/db/Connection.h"
#include "platform/db/WholeTransaction.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "records/RecordOpsHotel.h"
#include "trees/GroupTree.h"
#include "verticals/HotelSql.h"
#include "verticals/clsHotel.h"
#include <QHash>
#include <QSet>
#include <cmath>

using hotelsql::DateOf;
using hotelsql::DateValue;
using hotelsql::Exec;
using hotelsql::Open;
using hotelsql::Store;

namespace {

// Also the mark by which the line is found again: DelMinConsumeLine deletes by this name and
// SaveXFMX keeps such lines out of stock. With another text, top-up lines already stored would no
// longer be recognised.
const QString kTopUp = QStringLiteral("最低消费补差价");
// The one mode in which RotateJS moves the queue; SaveXFMX passes it the line's CusText1.
const QString kRotation = QStringLiteral("轮单");

double round2(double v) { return rt::Round(v, 2); }

// A clock text "HH:mm" (or "H:mm", "HH:mm:ss"); invalid for anything else.
QTime clockOf(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"HH:mm", "H:mm", "HH:mm:ss", "H:mm:ss"}) {
        const QTime q = QTime::fromString(t, QString::fromLatin1(f));
        if (q.isValid())
            return q;
    }
    // An invalid time is a usable answer: the billing functions test isValid and leave out the
    // rule that has no clock.
    return {};
}

int minuteOfDay(const QTime& t) { return t.hour() * 60 + t.minute(); }
// Seconds stay in as a fraction: 12:30:30 gives 750.5 and so is past a limit of 750, which whole
// minutes would not show.
double minuteOfDayExact(const QDateTime& d) { return d.time().msecsSinceStartOfDay() / 60000.0; }
// Whole minutes from a to b (seconds beyond the last whole minute dropped).
qint64 minutesBetween(const QDateTime& a, const QDateTime& b) { return a.secsTo(b) / 60; }

// The user and warehouse a write records.
QString userOr(const QString& name) { return name.isEmpty() ? LoginUser().UserName : name; }

// Either mark is enough, so a line with HourJF 0 still counts as hourly when it bears this name.
bool isHourlyRoomLine(const clsMtl& m) { return m.HourJF != 0 || m.Name == QStringLiteral("钟点房"); }

// The hourly mark matters for type 6 alone; TimeBillingOf ignores it for the other types.
TimeBilling kindOf(const clsMtl& m) { return TimeBillingOf(m.MtlType, isHourlyRoomLine(m) ? 1 : 0); }

// The billing start of a stored line: JSBeginDate, else its consumption time.
QDateTime billingStartOf(db::Recordset& rs)
{
    // Lines also come from tables and views named by the caller, so a column is looked for before
    // it is read. With neither date the result is invalid and ApplyAccrual leaves the line as
    // stored.
    QDateTime at;
    if (rs.HasField(QStringLiteral("JSBeginDate")))
        at = DateOf(rs.Value(QStringLiteral("JSBeginDate")));
    if (!at.isValid() && rs.HasField(QStringLiteral("XFDate")))
        at = DateOf(rs.Value(QStringLiteral("XFDate")));
    return at;
}

// The day price of a room by its code (an hourly room turned into a day).
double dayPriceOf(db::Connection& c, const QString& code)
{
    // The first table with a row for the code decides, whatever its price; one that cannot be read
    // is passed over. A result of 0 makes ApplyAccrual keep the line's own price.
    for (const char* table : {"Hotel", "YL_Hotel"}) {
        db::RecordsetPtr rs;
        if (!Open(c, QStringLiteral("Select PriceDay From %1 Where Code=?").arg(QString::fromLatin1(table)), {code}, rs))
            continue;
        if (!rs->Eof())
            return rt::Val(rs->Text(QStringLiteral("PriceDay")));
    }
    return 0;
}

// The end of a stay's billing: its EndDate when it has one, else now.
Result stayEnd(db::Connection& c, const QString& billCode, QDateTime& end)
{
    // Set before the query, so an unknown stay or one without a readable EndDate is billed up to
    // now.
    end = rt::Now();
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select EndDate From Hotel_BKKD Where BillCode=?"), {billCode}, rs); !r)
        return r;
    if (!rs->Eof()) {
        const QDateTime e = DateOf(rs->Value(QStringLiteral("EndDate")));
        if (e.isValid())
            end = e;
    }
    return Result::Ok();
}

// The stored billing columns of the lines of a stay, by line ID, so that a
// rewrite of the lines keeps them.
struct BillingColumns {
    // Held as raw variants, not parsed, so that SaveXFMX writes back just what it read.
    QVariant begin, stop, minutes;
};

// A read line with its running figures.
void readLine(db::Connection& c, db::Recordset& rs, clsMtl& m, const QDateTime& end, const HotelJFRules& rules,
              QHash<QString, double>& dayPrices)
{
    m.Serial(true, rs);
    m.IsSaved = true;
    // ApplyAccrual tests the same conditions; testing them here as well spares such lines the
    // look-up of a day price.
    if (m.StopJS != 0 || m.TDFlag != 0 || m.Amount() < 0 || kindOf(m) == TimeBilling::None)
        return;
    double dayPrice = 0;
    if (kindOf(m) == TimeBilling::HourRoom) {
        // One look-up per room code for the whole reading; a price of 0 is remembered too.
        auto it = dayPrices.find(m.Code);
        if (it == dayPrices.end())
            it = dayPrices.insert(m.Code, dayPriceOf(c, m.Code));
        dayPrice = *it;
    }
    ApplyAccrual(m, billingStartOf(rs), end, dayPrice, rules);
}

// Built at the first call, so an opener can be installed at any point of the start-up. It is empty
// until then, which OpenHotelOrderNext checks.
HotelNextOpener& nextOpener()
{
    static HotelNextOpener o;
    return o;
}

} // namespace

// ---- Billing settings ------------------------------------------------------------

QStringList HotelJFDesignValues()
{
    // The position is the meaning: HotelJFRules::From reads 0 to 2 as clocks, 3 as grace minutes,
    // and so on up to 8. LoadHotelJF writes into this list by index, so it must not be shorter
    // than HotelJFCount.
    return {QStringLiteral("06:00"), QStringLiteral("12:00"), QStringLiteral("18:00"), QStringLiteral("30"),
            QStringLiteral("1"),     QStringLiteral("5"),     QStringLiteral("00:00"), QStringLiteral("5"),
            QStringLiteral("20"),    QString(),               QString()};
}

// Counted from 0, as the list is: HotelJF0 holds the start of the day, HotelJF3 the grace minutes.
QString HotelJFParmCode(int i) { return QStringLiteral("HotelJF%1").arg(i); }

// One list for the whole program, handed out by reference. The billing functions parse it anew at
// each call, so changed settings apply from the next calculation on.
QStringList& gstrHotelJF()
{
    static QStringList texts = HotelJFDesignValues();
    return texts;
}

// Stored values are laid over the design values, so a setting without a row keeps its default. A
// stored empty text does replace the default, which switches a clock rule off. If the query fails,
// the cached list stays as it was.
Result LoadHotelJF(db::Connection& c)
{
    QStringList texts = HotelJFDesignValues();
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select Code, Value From Pub_ParmSet Where Code Like 'HotelJF%'"), {}, rs); !r)
        return r;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Text(QStringLiteral("Code"));
        // The Like also lets longer codes through (HotelJF1 and HotelJF10 both match), so the
        // whole code is compared, ignoring case.
        for (int i = 0; i < HotelJFCount; ++i)
            if (code.compare(HotelJFParmCode(i), Qt::CaseInsensitive) == 0)
                texts[i] = rs->Text(QStringLiteral("Value")).trimmed();
    }
    gstrHotelJF() = texts;
    return Result::Ok();
}

// Writes the full set of settings: a list that is too short is filled up with empty texts, and
// entries beyond HotelJFCount are dropped.
Result SaveHotelJF(db::Connection& c, const QStringList& given)
{
    QStringList texts;
    for (int i = 0; i < HotelJFCount; ++i)
        texts << (i < given.size() ? given[i].trimmed() : QString());
    db::WholeTransaction tr(c);
    for (int i = 0; i < HotelJFCount; ++i) {
        const QString code = HotelJFParmCode(i);
        if (Result r = Exec(c, QStringLiteral("Delete From Pub_ParmSet Where Code=?"), {code}); !r)
            return r;
        // Serves as both ID and OrderNo, e.g. 44603 for HotelJF3. The delete above goes by code,
        // so a row stored under another ID is replaced too.
        const int id = 44600 + i;
        if (Result r = Exec(c,
                            QStringLiteral("Insert Into Pub_ParmSet (ParentID, ID, Code, Name, OrderNo, Value, IsSys) "
                                           "Values (1, ?, ?, ?, ?, ?, 1)"),
                            {id, code, QStringLiteral("计时计费设置%1").arg(i), id, texts[i]});
            !r)
            return r;
    }
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    // After the commit, so a failed save leaves the running program on the settings the database
    // still has.
    gstrHotelJF() = texts;
    return Result::Ok();
}

HotelJFRules HotelJFRules::From(const QStringList& t)
{
    // A list that is too short reads as empty texts, so its missing clocks come out invalid and
    // their rules do not apply.
    auto at = [&](int i) { return i < t.size() ? t[i] : QString(); };
    HotelJFRules r;
    r.dayStart = clockOf(at(0));
    r.halfDayAfter = clockOf(at(1));
    r.fullDayAfter = clockOf(at(2));
    r.graceMinutes = int(rt::Val(at(3)));
    r.minHours = rt::Val(at(4));
    r.dayAfterHours = rt::Val(at(5));
    // 00:00 is a valid time and therefore an active rule (the next midnight); only an empty or
    // unreadable text turns it off.
    r.dayAtClock = clockOf(at(6));
    r.hourGraceMinutes = int(rt::Val(at(7)));
    r.cleanMinutes = rt::Val(at(8));
    return r;
}

// ---- Time billing ------------------------------------------------------------------

TimeBilling TimeBillingOf(int mtlType, int hourJF)
{
    // Types 1 and 2 run by the hour, and type 6 by the day unless marked hourly. Other types are
    // not billed by time and keep their stored quantity.
    switch (mtlType) {
    case 6:
        return hourJF != 0 ? TimeBilling::HourRoom : TimeBilling::Days;
    case 2:
    case 1:
        return TimeBilling::Hours;
    default:
        return TimeBilling::None;
    }
}

// Counts the midnights passed, plus a day for an early arrival and half a day or a day for a late
// departure. With the design values, Monday 14:00 to Tuesday 12:30 is 1 day, to 12:31 is 1.5 and
// to 18:31 is 2.
double BilledDays(const HotelJFRules& r, const QDateTime& start, const QDateTime& end)
{
    // Without a usable span the minimum of one day is billed.
    if (!start.isValid() || !end.isValid() || end <= start)
        return 1;
    double days = double(start.date().daysTo(end.date()));
    bool early = false;
    if (r.dayStart.isValid()) {
        // The grace works in the guest's favour: with 06:00 and 30 minutes, arrivals before 05:30
        // count as early. A limit of 0 or less, as with a day start of 00:00, turns the rule off.
        const double limit = minuteOfDay(r.dayStart) - r.graceMinutes;
        early = limit > 0 && minuteOfDayExact(start) < limit;
    }
    if (early)
        days += 1;
    // A stay within one day that did not begin early gets no late charge: 14:00 to 20:00 remains 1
    // day. One begun at 05:00 and ended at 13:00 the same day is 1 + 0.5.
    if (days > 0 || early) {
        const double out = minuteOfDayExact(end);
        // The later limit is tested first: a departure past it is past the half-day limit too, and
        // just one of the two charges may apply.
        if (r.fullDayAfter.isValid() && out > minuteOfDay(r.fullDayAfter) + r.graceMinutes)
            days += 1;
        else if (r.halfDayAfter.isValid() && out > minuteOfDay(r.halfDayAfter) + r.graceMinutes)
            days += 0.5;
    }
    return std::max(1.0, days);
}

// Full hours, plus one more when the remainder exceeds the grace, and never fewer than minHours.
// With 5 grace minutes, 125 minutes are 2 hours and 126 are 3.
double BilledHours(const HotelJFRules& r, const QDateTime& start, const QDateTime& end)
{
    qint64 m = start.isValid() && end.isValid() ? minutesBetween(start, end) : 0;
    // An end before the start counts as no time, which leaves the minimum hours.
    if (m < 0)
        m = 0;
    double hours = double(m / 60);
    if (m % 60 > r.hourGraceMinutes)
        hours += 1;
    return std::max(r.minHours, hours);
}

// Two independent rules, either of which turns an hourly room into a day room: it was kept too
// long, or past a certain clock time.
bool HourRoomTurnsToDay(const HotelJFRules& r, const QDateTime& start, const QDateTime& end)
{
    if (!start.isValid() || !end.isValid() || end <= start)
        return false;
    // With 5 hours and 5 grace minutes the limit is 305, so the room turns at 306 minutes. A
    // setting of 0 turns this rule off.
    if (r.dayAfterHours > 0 && double(minutesBetween(start, end)) > r.dayAfterHours * 60 + r.hourGraceMinutes)
        return true;
    if (r.dayAtClock.isValid()) {
        // The first such clock time after the start counts. For a start at 22:00 and a clock of
        // 00:00 that is the coming midnight: leaving at 00:05 is still hourly, at 00:06 it is a
        // day.
        QDateTime clock(start.date(), r.dayAtClock);
        if (clock <= start)
            clock = clock.addDays(1);
        if (minutesBetween(clock, end) > r.hourGraceMinutes)
            return true;
    }
    return false;
}

Accrual Accrue(const HotelJFRules& r, TimeBilling kind, const QDateTime& start, const QDateTime& end)
{
    switch (kind) {
    case TimeBilling::Days:
        return {BilledDays(r, start, end), false};
    case TimeBilling::Hours:
        return {BilledHours(r, start, end), false};
    // The one kind that can set the second value. It tells ApplyAccrual that the quantity now
    // counts days, so the hourly price no longer fits it.
    case TimeBilling::HourRoom:
        if (HourRoomTurnsToDay(r, start, end))
            return {BilledDays(r, start, end), true};
        return {BilledHours(r, start, end), false};
    case TimeBilling::None:
        break;
    }
    return {};
}

// Changes the line in memory only. The quantity is worked out from the whole span and set, not
// added, so calling it again with the same end gives the same result.
void ApplyAccrual(clsMtl& line, const QDateTime& billingStart, const QDateTime& end, double dayPrice,
                  const HotelJFRules& r)
{
    // Stopped lines, returned lines and their negative counter-lines stand
    // as stored: a return takes back what the line had billed.
    if (line.StopJS != 0 || line.TDFlag != 0 || line.Amount() < 0)
        return;
    const TimeBilling kind = kindOf(line);
    if (kind == TimeBilling::None || !billingStart.isValid())
        return;
    const Accrual a = Accrue(r, kind, billingStart, end);
    line.SetAmount(a.quantity);
    // A day price of 0 means none was found; the line then keeps its price.
    if (a.turnedToDay && dayPrice > 0)
        line.SetOriginPrice(dayPrice); // at the line's discount
}

// ---- Stay totals and lines --------------------------------------------------------

Result StayLines(db::Connection& c, const QString& billCode, QList<clsMtlPtr>& out)
{
    // Emptied first, so after a failure it holds at most the lines read up to that point.
    out.clear();
    // One end for all lines, taken once, so that those still running are billed up to the same
    // moment.
    QDateTime end;
    if (Result r = stayEnd(c, billCode, end); !r)
        return r;
    const HotelJFRules rules = HotelJFRules::From(gstrHotelJF());
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select * From Hotel_XFMX Where BillCode=? Order By OrderNo, ID"), {billCode}, rs);
        !r)
        return r;
    QHash<QString, double> dayPrices;
    // Errors thrown while the rows are read become a failed Result here, so callers have just one
    // way of failure to handle.
    try {
        for (; !rs->Eof(); rs->MoveNext()) {
            auto m = std::make_shared<clsMtl>();
            readLine(c, *rs, *m, end, rules, dayPrices);
            out << m;
        }
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    return Result::Ok();
}

// Sums the lines as billed at this moment and stores the totals alone; the recomputed quantities
// are not written back to the lines. rec may be null when just the stored totals matter.
Result CalcHotel(db::Connection& c, const QString& billCode, clsHotel* rec)
{
    QList<clsMtlPtr> lines;
    if (Result r = StayLines(c, billCode, lines); !r)
        return r;
    double p = 0, hk = 0;
    for (const clsMtlPtr& m : lines) {
        p += m->SumP();
        // The sum before discount: quantity times original price, while p takes the line's own
        // SumP.
        hk += m->Amount() * m->OriginPrice();
    }
    // Rounded once, after adding, so that roundings of single lines do not pile up.
    p = round2(p);
    hk = round2(hk);
    if (Result r = Exec(c, QStringLiteral("Update Hotel_BKKD Set TotalSumHK=?, TotalPrice=? Where BillCode=?"),
                        {hk, p, billCode});
        !r)
        return r;
    if (rec) {
        rec->TotalPrice = p;
        rec->TotalSumHK = hk;
    }
    return Result::Ok();
}

// Fills rec with the totals of all stays that belong together, not of its own stay alone. With
// recompute each stay is calculated and stored anew first; without it the stored totals are added
// as they stand.
Result CalcHotels(db::Connection& c, clsHotel& rec, bool recompute, const QString& view)
{
    const QString v = view.isEmpty() ? QStringLiteral("v_YL_SP") : view;
    // A table name cannot be bound as a parameter and goes into the SQL text itself, hence the
    // check first.
    if (!hotelsql::SafeName(v))
        return Result::Fail(QStringLiteral("资源表名称无效：") + v);
    QString sql;
    QVariantList params;
    // A stay under a parent brings in that parent, its other children and any stays below itself.
    // With ID 12 and ParentID 5, rows whose ID or ParentID is 12 or 5 are taken.
    if (rec.ParentID != 0) {
        sql = QStringLiteral("Select BillCode From %1 Where State=1 And (ParentID=? Or ParentID=? Or ID=? Or ID=?) "
                             "Order By ObjID, OrderNo")
                  .arg(v);
        params = {qlonglong(rec.ID), qlonglong(rec.ParentID), qlonglong(rec.ID), qlonglong(rec.ParentID)};
    } else {
        sql = QStringLiteral("Select BillCode From %1 Where State=1 And (ParentID=? Or ID=?) Order By ObjID, OrderNo").arg(v);
        params = {qlonglong(rec.ID), qlonglong(rec.ID)};
    }
    db::WholeTransaction tr(c);
    db::RecordsetPtr rs;
    if (Result r = Open(c, sql, params, rs); !r)
        return r;
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Text(QStringLiteral("BillCode"));
        // The view may list a stay more than once; its money must be counted once.
        if (!codes.contains(code))
            codes << code;
    }
    // The stay itself counts whatever the view lists.
    if (!rec.BillCode.isEmpty() && !codes.contains(rec.BillCode))
        codes.prepend(rec.BillCode);
    double yj = 0, p = 0, hk = 0;
    for (const QString& code : std::as_const(codes)) {
        if (recompute)
            if (Result r = CalcHotel(c, code, nullptr); !r)
                return r;
        db::RecordsetPtr h;
        if (Result r = Open(c, QStringLiteral("Select YJMoney, TotalPrice, TotalSumHK From Hotel_BKKD Where BillCode=?"),
                            {code}, h);
            !r)
            return r;
        if (!h->Eof()) {
            yj += rt::Val(h->Text(QStringLiteral("YJMoney")));
            p += rt::Val(h->Text(QStringLiteral("TotalPrice")));
            hk += rt::Val(h->Text(QStringLiteral("TotalSumHK")));
        }
    }
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    // Set after the commit, so rec keeps its former totals if a step fails.
    rec.TotalPrice = round2(p);
    rec.YJMoney = yj;
    rec.TotalSumHK = hk;
    return Result::Ok();
}

// Appends the lines of a stay to the grid, billed up to now or to the stay's end. Without clear
// the rows already there remain, so several stays can be loaded one after another.
Result LoadPropMtlRs(db::Connection& c, grid::GridModel& g, const QString& source, const QString& billCode, bool clear)
{
    if (!hotelsql::SafeName(source))
        return Result::Fail(QStringLiteral("消费明细表名称无效：") + source);
    QDateTime end;
    if (Result r = stayEnd(c, billCode, end); !r)
        return r;
    const HotelJFRules rules = HotelJFRules::From(gstrHotelJF());
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select * From %1 Where BillCode=? Order By OrderNo").arg(source), {billCode}, rs);
        !r)
        return r;
    // Not before the query has succeeded: a failed one leaves the grid as the user saw it.
    if (clear)
        g.SetRows(g.FixedRows());
    // XFRemark is read from this source alone, and just for rows that have a consumption date;
    // otherwise the line keeps the remark it was loaded with.
    const bool view = source == QStringLiteral("v_HotelXF");
    QHash<QString, double> dayPrices;
    try {
        for (; !rs->Eof(); rs->MoveNext()) {
            auto m = std::make_shared<clsMtl>();
            readLine(c, *rs, *m, end, rules, dayPrices);
            if (view && !DateOf(rs->Value(QStringLiteral("XFDate"))).isNull() &&
                !rs->Text(QStringLiteral("XFDate")).isEmpty())
                m->Remark = rs->Text(QStringLiteral("XFRemark"));
            // The row has to exist before it can be filled, so the new last row is the target.
            g.SetRows(g.Rows() + 1);
            UpdateMtlToGrid(g, m, g.Rows() - 1, true);
        }
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    return Result::Ok();
}

// Hides the lines of other stays; an empty bill code shows all again. It ends at the first
// subtotal row, so that row and those below it keep their state.
void UpdateGridShow(grid::GridModel& g, const QString& billCode)
{
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        if (g.IsSubtotal(r))
            break;
        const clsMtlPtr m = RowMtl(g, r);
        g.SetRowHidden(r, !billCode.isEmpty() && (!m || m->BillCode != billCode));
    }
}

// The top-up has no mark of its own; stay, resource code, IsRoom=0 and the fixed name together
// identify it.
Result DelMinConsumeLine(db::Connection& c, clsHotel& rec)
{
    return Exec(c, QStringLiteral("Delete From Hotel_XFMX Where CLCode=? And BillCode=? And IsRoom=0 And CLName=?"),
                {rec.Code, rec.BillCode, kTopUp});
}

// Relies on rec.TotalPrice being fresh and without an earlier top-up, as ApplyMinConsume arranges.
// A minimum of 300 and a total of 220 give one line of 80.
Result AddMinConsumeLine(db::Connection& c, clsHotel& rec)
{
    db::WholeTransaction tr(c);
    // Rewritten, not added again: one top-up line per stay and resource.
    if (Result r = DelMinConsumeLine(c, rec); !r)
        return r;
    db::RecordsetPtr rs;
    // The condition is never true: the empty result just supplies the columns for AddNew.
    if (Result r = Open(c, QStringLiteral("Select * From Hotel_XFMX Where 1=-1"), {}, rs); !r)
        return r;
    const int id = GetNewID(&c, QStringLiteral("Hotel_XFMX"));
    if (id <= 0)
        return Result::Fail(c.LastError());
    clsMtl m;
    m.ID = id;
    m.Code = rec.Code;
    m.Name = kTopUp;
    m.BillCode = rec.BillCode;
    m.BillMan = userOr({});
    // No discount, so the line brings in the whole difference.
    m.SetAgio(1);
    m.SetOriginPrice(rec.MinConsume - rec.TotalPrice);
    m.SetCJPrice(m.OriginPrice());
    m.SetAmount(1);
    try {
        rs->AddNew();
        if (m.Serial(false, *rs) != 0)
            return Result::Fail(QStringLiteral("最低消费补差价没有完整写入"));
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    if (Result r = Store(c, *rs, QStringLiteral("Hotel_XFMX")); !r)
        return r;
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// The old top-up has to go before the totals are taken, or it would count towards the minimum it
// is meant to fill. With a minimum of 300 and a total of 220 the line is 80; once consumption
// reaches 260, the next run replaces it by 40.
Result ApplyMinConsume(db::Connection& c, clsHotel& rec, const QString& view)
{
    db::WholeTransaction tr(c);
    if (Result r = DelMinConsumeLine(c, rec); !r)
        return r;
    if (Result r = CalcHotels(c, rec, true, view); !r)
        return r;
    // Both figures are compared after CalcHotels, so the total of the whole group is held against
    // the minimum of this stay.
    if (rec.TotalPrice < rec.MinConsume) {
        if (Result r = AddMinConsumeLine(c, rec); !r)
            return r;
        // Again, because the totals stored a moment ago do not yet contain the new line.
        if (Result r = CalcHotels(c, rec, true, view); !r)
            return r;
    }
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// Sends a technician to the end of the queue and closes the gap. Of five, the one at place 2 gets
// 5, and places 3, 4 and 5 become 2, 3 and 4. Other modes and unknown codes change nothing and are
// no error.
Result RotateJS(db::Connection& c, const QString& code, const QString& mode)
{
    if (mode != kRotation)
        return Result::Ok();
    db::WholeTransaction tr(c);
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select Count(*) As N From YL_JS"), {}, rs); !r)
        return r;
    const int n = rs->Eof() ? 0 : int(rt::Val(rs->Text(QStringLiteral("N"))));
    // His place now, not the one the line was picked at: the queue may have
    // moved since.
    if (Result r = Open(c, QStringLiteral("Select OrderNo From YL_JS Where Code=?"), {code}, rs); !r)
        return r;
    if (rs->Eof())
        return Result::Ok();
    const int k = int(rt::Val(rs->Text(QStringLiteral("OrderNo"))));
    // Before the row itself is moved: placed at the end first, it would be caught by this shift as
    // well.
    if (Result r = Exec(c, QStringLiteral("Update YL_JS Set OrderNo=OrderNo-1 Where OrderNo>?"), {k}); !r)
        return r;
    if (Result r = Exec(c, QStringLiteral("Update YL_JS Set OrderNo=? Where Code=?"), {n, code}); !r)
        return r;
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// Switches from busy to free only; a technician in some other state is left in it. SetJSBusy does
// the same the other way round.
Result SetJSFree(db::Connection& c, const QString& code)
{
    return Exec(c, QStringLiteral("Update YL_JS Set JSState='闲' Where Code=? And JSState='忙'"), {code});
}

Result SetJSBusy(db::Connection& c, const QString& code)
{
    return Exec(c, QStringLiteral("Update YL_JS Set JSState='忙' Where Code=? And JSState='闲'"), {code});
}

// Replaces the stored lines of a stay by those of the grid, then brings technicians, rooms, stock
// and the stay totals into line, all in one transaction. A null rec is nothing to save.
Result SaveXFMX(db::Connection& c, grid::GridModel& g, clsHotel* rec, const QString& warehouse, const QString& userName)
{
    if (!rec)
        return Result::Ok();
    const QString user = userOr(userName);
    const QString ck = warehouse.isEmpty() ? SysSetting().DftCK : warehouse;
    db::WholeTransaction tr(c);
    // The billing columns of the stored lines survive their rewrite.
    QHash<int, BillingColumns> kept;
    {
        db::RecordsetPtr rs;
        if (Result r = Open(c, QStringLiteral("Select ID, JSBeginDate, JSStopDate, JSMinutes From Hotel_XFMX Where BillCode=?"),
                            {rec->BillCode}, rs);
            !r)
            return r;
        for (; !rs->Eof(); rs->MoveNext())
            kept.insert(int(rt::Val(rs->Text(QStringLiteral("ID")))),
                        {rs->Value(QStringLiteral("JSBeginDate")), rs->Value(QStringLiteral("JSStopDate")),
                         rs->Value(QStringLiteral("JSMinutes"))});
    }
    // All lines of the stay go, so the grid must hold the complete set: a line that is not in it
    // is gone after the save.
    if (Result r = Exec(c, QStringLiteral("Delete From Hotel_XFMX Where BillCode=?"), {rec->BillCode}); !r)
        return r;
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select * From Hotel_XFMX Where 1=-1"), {}, rs); !r)
        return r;
    // Pairs a grid line with its new identifier, to be handed over after the commit.
    struct Written {
        clsMtlPtr line;
        int id;
    };
    QList<Written> written;
    QSet<int> usedIDs;
    try {
        for (int i = g.FixedRows(); i < g.Rows(); ++i) {
            clsMtlPtr m = RowMtl(g, i);
            if (!m) {
                // A row without an object gets one built from its cells. It is attached to the
                // row, so the identifier given after the commit reaches the grid.
                m = std::make_shared<clsMtl>();
                UpdateGridRowToMtl(g, i, *m);
                g.SetRowObject<clsMtl>(i, m);
            }
            // A stored line keeps its identifier (its rows are gone, so it is
            // free), so stops and restarts find it after the rewrite; one
            // marked unsaved again (a gift) is still the stored line.
            // (A copy of it further down the grid is a new line.)
            const bool stored = m->ID > 0 && kept.contains(m->ID) && !usedIDs.contains(m->ID);
            int id = (m->IsSaved || stored) && m->ID > 0 && !usedIDs.contains(m->ID) ? m->ID : 0;
            if (id == 0) {
                id = GetNewID(&c, QStringLiteral("Hotel_XFMX"));
                // Numbers of stored lines are passed over too, even though their rows are deleted:
                // a stored line further down the grid still needs its own.
                while (usedIDs.contains(id) || kept.contains(id))
                    ++id;
            }
            if (id <= 0)
                return Result::Fail(c.LastError());
            usedIDs.insert(id);
            // Written from a copy, so the line in the grid stays unchanged if the save fails.
            clsMtl w = *m->Clone();
            // Lines saved before are written as 1 and new ones as 0; in memory all become 1 after
            // the commit.
            w.PrintFlag = m->IsSaved ? 1 : 0;
            w.ID = id;
            w.BillCode = rec->BillCode;
            w.BillMan = user;
            w.CKName = ck;
            // The grid row becomes the sort key by which StayLines and LoadPropMtlRs read the
            // lines back.
            w.OrderNo = i;
            w.StopJS = m->StopJS;
            rs->AddNew();
            if (w.Serial(false, *rs) != 0)
                return Result::Fail(QStringLiteral("消费明细没有完整写入：") + w.Name);
            rs->SetValue(QStringLiteral("ID"), id);
            if (kindOf(w) != TimeBilling::None) {
                // A restart may have moved the start forward. Taking the consumption time again
                // would bill the stopped span after all.
                if (stored) {
                    const BillingColumns& b = kept[m->ID];
                    rs->SetValue(QStringLiteral("JSBeginDate"), b.begin);
                    rs->SetValue(QStringLiteral("JSStopDate"), b.stop);
                    rs->SetValue(QStringLiteral("JSMinutes"), b.minutes);
                } else {
                    QDateTime start = DateOf(w.XFDate);
                    if (!start.isValid())
                        start = rt::Now();
                    rs->SetValue(QStringLiteral("JSBeginDate"), start);
                }
            }
            if (Result r = Store(c, *rs, QStringLiteral("Hotel_XFMX")); !r)
                return r;
            written << Written{m, id};
            switch (w.MtlType) {
            // Only a line that is new in this save makes the technician busy and moves the queue;
            // saving the same bill again must not rotate it once more.
            case 1:
                // A return's counter-line (and the returned line) serves no one.
                if (!m->IsSaved && !stored && w.Amount() > 0 && w.TDFlag == 0) {
                    if (Result r = SetJSBusy(c, w.CodeEx); !r)
                        return r;
                    if (Result r = RotateJS(c, w.CodeEx, w.CusText1); !r)
                        return r;
                }
                break;
            case 2:
                if (w.Amount() <= 0 || w.TDFlag != 0)
                    break; // a returned room line or its counter-line takes no room
                // State=0 in the condition keeps a room that is already taken with the stay that
                // has it.
                if (Result r = Exec(c, QStringLiteral("Update YL_Hotel Set State=1, BillCode=? Where Code=? And State=0"),
                                    {rec->BillCode, w.Code});
                    !r)
                    return r;
                break;
            case 6:
                break;
            default:
                // The top-up line carries the code of the resource but is no article, so its name
                // keeps it out of stock.
                if (w.Name != kTopUp && !w.Code.isEmpty())
                    if (Result r = UpdateCkCLAmount(c, ck, w); !r)
                        return r;
                break;
            }
        }
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    // Inside the transaction, so that lines and totals never disagree in the database.
    if (Result r = CalcHotel(c, rec->BillCode, nullptr); !r)
        return r;
    if (!tr.Commit())
        return Result::Fail(c.LastError().isEmpty() ? QStringLiteral("消费明细没有保存") : c.LastError());
    // Only what was written is saved.
    for (const Written& w : std::as_const(written)) {
        w.line->ID = w.id;
        w.line->BillCode = rec->BillCode;
        w.line->IsSaved = true;
        w.line->PrintFlag = 1;
    }
    return Result::Ok();
}

// Stops or restarts the billing of one stored line. The row is read again and its stored StopJS
// decides what is done, since the line in the grid may be out of date.
Result ProcEditStopJS(db::Connection& c, clsMtl& line, int stop, bool* changed)
{
    if (changed)
        *changed = false;
    if (!line.IsSaved)
        return Result::Fail(QStringLiteral("还未保存，不能停止计费！"));
    if (line.MtlType != 1 && line.MtlType != 2 && line.MtlType != 6)
        return Result::Ok();
    // Anything other than 1 means restart.
    stop = stop == 1 ? 1 : 0;
    db::WholeTransaction tr(c);
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select * From Hotel_XFMX Where ID=?"), {line.ID}, rs); !r)
        return r;
    if (rs->Eof())
        return Result::Fail(QStringLiteral("该消费明细已经不存在，请重新打开单据！"));
    const QDateTime now = rt::Now();
    const int storedStop = int(rt::Val(rs->Text(QStringLiteral("StopJS"))));
    clsMtl m;
    Result done = Result::Ok();
    if (stop == 1 && storedStop == 0) {
        // What accrued to this moment is stored, then the line stands still.
        QHash<QString, double> prices;
        // Billed up to now, not to the stay's EndDate, because the stop happens at this moment.
        readLine(c, *rs, m, now, HotelJFRules::From(gstrHotelJF()), prices);
        done = Exec(c,
                    QStringLiteral("Update Hotel_XFMX Set StopJS=1, Amount=?, OriginPrice=?, Agio=?, CJPrice=?, Price=?, "
                                   "SumP=?, JSStopDate=? Where ID=?"),
                    {m.Amount(), m.OriginPrice(), m.Agio(), m.CJPrice(), m.Price(), m.SumP(), now, line.ID});
    } else if (stop == 0 && storedStop != 0) {
        m.Serial(true, *rs);
        m.IsSaved = true;
        // The stopped span is not billed: the start moves on by it.
        QDateTime begin = billingStartOf(*rs);
        const QDateTime stopped = DateOf(rs->Value(QStringLiteral("JSStopDate")));
        double minutes = rt::Val(rs->Text(QStringLiteral("JSMinutes")));
        if (!begin.isValid())
            begin = now;
        if (stopped.isValid() && stopped < now) {
            const qint64 span = stopped.secsTo(now);
            begin = begin.addSecs(span);
            minutes += span / 60.0;
        }
        done = Exec(c, QStringLiteral("Update Hotel_XFMX Set StopJS=0, JSBeginDate=?, JSStopDate=?, JSMinutes=? Where ID=?"),
                    {begin, QVariant(), minutes, line.ID});
        // Cleared first, because ApplyAccrual leaves a stopped line alone. The figures worked out
        // here are for the grid's line; in the database the running line is billed again at each
        // reading.
        m.StopJS = 0;
        QHash<QString, double> prices;
        double dayPrice = kindOf(m) == TimeBilling::HourRoom ? dayPriceOf(c, m.Code) : 0;
        QDateTime end;
        if (Result r = stayEnd(c, m.BillCode, end); !r)
            return r;
        ApplyAccrual(m, begin, end, dayPrice, HotelJFRules::From(gstrHotelJF()));
    } else {
        // Already in the wanted state: nothing is written to the line, and its stored figures are
        // passed on.
        m.Serial(true, *rs);
    }
    if (!done)
        return done;
    if (line.MtlType == 1) {
        // A stopped technician is free again; a restarted one serves on.
        if (Result r = stop == 1 ? SetJSFree(c, line.CodeEx) : SetJSBusy(c, line.CodeEx); !r)
            return r;
    }
    if (Result r = CalcHotel(c, line.BillCode.isEmpty() ? m.BillCode : line.BillCode, nullptr); !r)
        return r;
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    // After the commit, so a failed change leaves the grid's line as it was.
    line.StopJS = stop;
    line.SetAmount(m.Amount());
    line.SetOriginPrice(m.OriginPrice());
    line.SetAgio(m.Agio());
    line.SetCJPrice(m.CJPrice());
    if (changed)
        *changed = true;
    return Result::Ok();
}

// Fixes the running lines of a stay, or of one of its rooms, at their present figures. It writes
// the lines alone; the totals in Hotel_BKKD follow when CalcHotel runs.
Result FreezeRunningLines(db::Connection& c, const QString& lineTable, const QString& billCode, const QString& roomCode)
{
    const QString table = lineTable.isEmpty() ? QStringLiteral("Hotel_XFMX") : lineTable;
    if (!hotelsql::SafeName(table))
        return Result::Fail(QStringLiteral("消费明细表名称无效：") + table);
    QDateTime end;
    if (Result r = stayEnd(c, billCode, end); !r)
        return r;
    // Frozen now: the figures of this moment, even on a stay whose end is
    // already written.
    const QDateTime now = rt::Now();
    // An end still to come is cut back to now; one already past stands, so no time after it is
    // billed.
    if (end > now)
        end = now;
    const HotelJFRules rules = HotelJFRules::From(gstrHotelJF());
    db::WholeTransaction tr(c);
    db::RecordsetPtr rs;
    if (Result r = Open(c, QStringLiteral("Select * From %1 Where BillCode=? And StopJS=0").arg(table), {billCode}, rs); !r)
        return r;
    QHash<QString, double> prices;
    // The figures are gathered first and written after the reading, so no update touches the table
    // while its rows are being read.
    struct Final {
        int id;
        double amount, origin, agio, cj, price, sum;
    };
    QList<Final> finals;
    try {
        for (; !rs->Eof(); rs->MoveNext()) {
            clsMtl m;
            readLine(c, *rs, m, end, rules, prices);
            if (kindOf(m) == TimeBilling::None)
                continue;
            // With a room given, lines of type 1 are left running even if their code equals that
            // of the room.
            if (!roomCode.isEmpty() && (m.Code != roomCode || m.MtlType == 1))
                continue;
            finals << Final{m.ID, m.Amount(), m.OriginPrice(), m.Agio(), m.CJPrice(), m.Price(), m.SumP()};
        }
    } catch (const std::exception& e) {
        return Result::Fail(QString::fromUtf8(e.what()));
    }
    // JSStopDate gets the moment billed up to, from which ProcEditStopJS measures the stopped span
    // on a restart.
    for (const Final& f : std::as_const(finals))
        if (Result r = Exec(c,
                            QStringLiteral("Update %1 Set StopJS=1, Amount=?, OriginPrice=?, Agio=?, CJPrice=?, Price=?, "
                                           "SumP=?, JSStopDate=? Where ID=?")
                                .arg(table),
                            {f.amount, f.origin, f.agio, f.cj, f.price, f.sum, end, f.id});
            !r)
            return r;
    if (!tr.Commit())
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// ---- Next step of a stay --------------------------------------------------------

void InstallHotelNextOpener(HotelNextOpener opener) { nextOpener() = std::move(opener); }

// Leads from 1162 to 1164 and from there to 1166. After any other step, or without a stay, the
// opener is still called, with 0 and no record. With no opener installed nothing happens, and that
// counts as success.
Result OpenHotelOrderNext(long msgID, std::shared_ptr<clsHotel> rec)
{
    long next = 0;
    if (rec) {
        if (msgID == 1162)
            next = 1164;
        else if (msgID == 1164)
            next = 1166;
    }
    // next differs from 0 only when there is a record, so rec is not touched while null.
    const long orderType = next ? GetHotelOrderType(next, rec->IsHotel) : 0;
    if (!nextOpener())
        return Result::Ok();
    return nextOpener()(next, orderType, next ? rec : nullptr);
}
