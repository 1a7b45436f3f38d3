// The hospitality analyses: occupancy with the counters of the day, the
// rankings, the consumption list and the year comparison.
#include "verticals/HotelAnalyses.h"
#include "grids/GridLoad.h"
#include "grids/GridReport.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "reports/AnlySql.h"
#include <QHash>
#include <QTime>
#include <vector>

namespace {

// These texts are bound into queries and compared with stored values: the first two with RZState,
// kHourRoom and kExtraBed with CLName. Changing one changes which rows are found. kTotal is only
// the label of the totals rows.
const QString kDeparted = QStringLiteral("已经离店");
const QString kRunning = QStringLiteral("正在消费");
const QString kTotal = QStringLiteral("合计");
const QString kHourRoom = QStringLiteral("钟点房");
const QString kExtraBed = QStringLiteral("加床费");

HotelBillingSettingsSource& SettingsSource()
{
    // Empty until SetHotelAnlySettingsSource fills it, so it has to be tested before it is called.
    static HotelBillingSettingsSource source;
    return source;
}

// The panel's days: the begin day and the end day (included).
QDate BeginDay(const AnlyArgs& a) { return a.start.isValid() ? a.start.date() : a.Today(); }
// Without an end day the window is the begin day alone, so both dates are always usable together.
QDate EndDay(const AnlyArgs& a) { return a.end.isValid() ? a.end.date() : BeginDay(a); }
QDateTime Midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// A share that is 0 when there is nothing to share over.
double Ratio(double part, double whole) { return whole > 0 ? part / whole : 0.0; }

// A field of the current record as a number: a number as it is, a text by
// its leading number (an empty field 0).
double Num(const db::Recordset& rs, const char* field)
{
    const QString name = QString::fromLatin1(field);
    const QVariant v = rs.Value(name);
    if (v.isNull())
        return 0.0;
    const int t = v.metaType().id();
    if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float)
        return v.toDouble();
    return rt::Val(v.toString());
}

// "col >= from And col < the day after last".
void Window(AnlySql& q, const QString& col, const QDate& first, const QDate& last)
{
    // A window from 1 to 3 May reads from 1 May 00:00 to before 4 May 00:00, so a check-out at
    // 23:50 on 3 May still counts. The caller writes the " And " before it.
    q.DateFrom(col, Midnight(first));
    q << " And ";
    q.DateBeforeNext(col, last);
}

// The single number V of an aggregate statement (0 for no row or an empty sum).
Result Single(db::Connection& c, const AnlySql& q, double& value)
{
    Result r;
    db::RecordsetPtr rs = q.Open(c, &r);
    if (!rs)
        return Result::Fail(r.reason);
    // The query has to name its column V, as this reads the value by that name.
    value = rs->Eof() ? 0.0 : Num(*rs, "V");
    return Result::Ok();
}

Result Exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (!c.Execute(sql, params, 600))
        return Result::Fail(c.LastError());
    return Result::Ok();
}

// The rows of a work table read back for the grid, in the order they were
// written (ID 1, 2, ...).
db::RecordsetPtr ReadBack(db::Connection& c, const QString& table, Result& r)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Order By ID"), 300);
    r = rs ? Result::Ok() : Result::Fail(c.LastError());
    return rs;
}

void Show(grid::GridModel* grid, AnlyOutput& out, bool subtotals = false, bool totals = false, bool sums = false)
{
    // Set even without a grid or a recordset, so the caller does not load the grid a second time.
    out.gridLoaded = true;
    if (!grid)
        return;
    if (!out.rs) {
        AnlyClearGrid(grid);
        return;
    }
    if (sums)
        LoadGridByRsSum(grid, out.rs.get(), subtotals, totals, true);
    else
        LoadGridByRs(grid, out.rs.get(), true);
    // Loading walks the recordset to its end; it is set back so that whoever takes out.rs next
    // starts at the first row.
    out.rs->MoveFirst();
}

// ---- occupancy

struct Figures {
    // The average here is the database's own for one group. It cannot be added up, so the totals
    // row works out its average again from sum and count.
    double count = 0, sum = 0, avg = 0;
};

struct OccRow {
    // Matching goes by group, because name may get a room count added for display.
    QString group; // the grouping value
    QString name;  // what the row shows
    Figures mon, day;
    // Occupancy in percent: stays times 100 over rooms times days.
    double monKFL = 0, dayKFL = 0;
};

// count, sum and average of a money column per group over a window of a
// date column, in the order of the groups.
Result GroupFigures(db::Connection& c, const AnlyArgs& a, const QString& source, const QString& groupCol,
                    const QString& money, const QDate& first, const QDate& last, bool extraLines,
                    std::vector<std::pair<QString, Figures>>& out)
{
    out.clear();
    // The same expression is used to select, group and sort. If they differed, the server would
    // refuse the query or the groups would not match the keys of the room counts.
    const QString g = AnlySql::NullKey(groupCol);
    AnlySql q(c.Kind());
    q << "Select " << g << " As G, Count(*) As N, Sum(" << money << ") As S, Avg(" << money << ") As A From " << source
      << " Where RZState = ";
    // Only departed stays count, and they count on their check-out day, whatever day they began.
    q.Value(kDeparted) << " And ";
    Window(q, QStringLiteral("EndDate"), first, last);
    q.AndPiece(a.fieldSqlCon);
    // Needs a source that has CLName, which is why only the calls on v_HotelXF ask for it.
    if (extraLines) {
        q << " And CLName In (";
        q.Value(kHourRoom) << ", ";
        q.Value(kExtraBed) << ")";
    }
    q << " Group By " << g << " Order By " << g;
    Result r;
    db::RecordsetPtr rs = q.Open(c, &r);
    if (!rs)
        return Result::Fail(r.reason);
    for (; !rs->Eof(); rs->MoveNext())
        out.push_back({rs->Text(QStringLiteral("G")), Figures{Num(*rs, "N"), Num(*rs, "S"), Num(*rs, "A")}});
    return Result::Ok();
}

Result InsertOcc(db::Connection& c, const QString& table, qlonglong id, const OccRow& row)
{
    return Exec(c,
                QStringLiteral("Insert Into ") + table +
                    QStringLiteral(" (ID, Name, MonFJS, MonSJSR, MonPerPrice, MonKFL, DayFJS, DaySJSR, DayPerPrice, DayKFL)"
                                   " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, row.name, row.mon.count, row.mon.sum, row.mon.avg, row.monKFL, row.day.count, row.day.sum,
                 row.day.avg, row.dayKFL});
}

struct OccWindow {
    QDate monthStart, begin, end;
    // The month's days run only up to the end day, so occupancy in mid-month is measured against
    // the days gone by, not the full month.
    double monthDays = 0, dayDays = 0; // days of the month window (its start to the end day), of the panel's window
    double rooms = 0;
};

// The rows of one work table: the groups, then the totals row; with
// extra, the hourly-room and extra-bed lines after it.
Result OccTable(db::Connection& c, const AnlyArgs& a, const OccWindow& w, const QString& table, const QString& groupCol,
                const QHash<QString, double>* roomsOfType)
{
    // The same query runs twice, over the month so far and over the panel's days, and the two
    // lists are then merged into one row for each group.
    std::vector<std::pair<QString, Figures>> mon, day;
    if (Result r = GroupFigures(c, a, QStringLiteral("Hotel_BKKD"), groupCol, QStringLiteral("TotalPrice"), w.monthStart,
                                w.end, false, mon);
        !r)
        return r;
    if (Result r = GroupFigures(c, a, QStringLiteral("Hotel_BKKD"), groupCol, QStringLiteral("TotalPrice"), w.begin,
                                w.end, false, day);
        !r)
        return r;
    std::vector<OccRow> rows;
    // Holds positions in rows, not pointers, because push_back may move the rows in memory.
    QHash<QString, size_t> at;
    for (const auto& [g, f] : mon) {
        OccRow row;
        row.group = row.name = g;
        row.mon = f;
        // Room types are measured against their own rooms, other groupings against the whole
        // house. A type without any room gives 0, and Ratio then gives 0 instead of dividing by
        // it.
        const double n = roomsOfType ? roomsOfType->value(g, 0) : w.rooms;
        // 45 departures with 10 rooms over 15 days give 4500 / 150 = 30 percent.
        row.monKFL = Ratio(f.count * 100, n * w.monthDays);
        at.insert(g, rows.size());
        rows.push_back(row);
    }
    // The day window lies inside the month window: a group without a
    // month row has no departures in the day window either.
    for (const auto& [g, f] : day) {
        const auto it = at.constFind(g);
        if (it == at.cend())
            continue;
        OccRow& row = rows[*it];
        const double n = roomsOfType ? roomsOfType->value(g, 0) : w.rooms;
        row.day = f;
        row.dayKFL = Ratio(f.count * 100, n * w.dayDays);
        // A type with 12 rooms is shown with "(12)" after its name; group keeps the plain value.
        if (roomsOfType)
            row.name = g + QLatin1Char('(') + QString::number(qlonglong(n)) + QLatin1Char(')');
    }
    // Built from the groups' counts and sums, not from their averages: one stay at 100 and three
    // stays for 600 together average 700 / 4 = 175, while the mean of the two averages would be
    // 150.
    OccRow total;
    total.name = kTotal;
    for (const OccRow& row : rows) {
        total.mon.count += row.mon.count;
        total.mon.sum += row.mon.sum;
        total.day.count += row.day.count;
        total.day.sum += row.day.sum;
    }
    // With no stays the divisor is 1, so the average is 0 / 1 = 0.
    total.mon.avg = total.mon.sum / (total.mon.count > 0 ? total.mon.count : 1);
    total.day.avg = total.day.sum / (total.day.count > 0 ? total.day.count : 1);
    total.monKFL = Ratio(total.mon.count * 100, w.rooms * w.monthDays);
    total.dayKFL = Ratio(total.day.count * 100, w.rooms * w.dayDays);
    // The totals row must be added before the extra lines below, which would otherwise be summed
    // into it.
    rows.push_back(total);
    // The room counts also act as the switch: only the table by room type passes them, so only it
    // gets these lines.
    if (roomsOfType) {
        // The hourly rooms and extra beds: lines, not stays, over the set's rooms.
        std::vector<std::pair<QString, Figures>> xmon, xday;
        if (Result r = GroupFigures(c, a, QStringLiteral("v_HotelXF"), QStringLiteral("CLName"), QStringLiteral("SumP"),
                                    w.monthStart, w.end, true, xmon);
            !r)
            return r;
        if (Result r = GroupFigures(c, a, QStringLiteral("v_HotelXF"), QStringLiteral("CLName"), QStringLiteral("SumP"),
                                    w.begin, w.end, true, xday);
            !r)
            return r;
        // Marks where the extra lines begin. The search below starts there, so a room type that
        // happens to have the same name as an extra line keeps its own figures.
        const size_t first = rows.size();
        for (const auto& [g, f] : xmon) {
            OccRow row;
            row.group = row.name = g;
            row.mon = f;
            row.monKFL = Ratio(f.count * 100, w.rooms * w.monthDays);
            rows.push_back(row);
        }
        for (const auto& [g, f] : xday)
            for (size_t i = first; i < rows.size(); ++i)
                if (rows[i].group == g) {
                    rows[i].day = f;
                    rows[i].dayKFL = Ratio(f.count * 100, w.rooms * w.dayDays);
                }
    }
    // The IDs start at 1, which needs a table emptied beforehand; AnlyHotel does that. Their order
    // is the order in which ReadBack returns the rows: groups, totals, extra lines.
    qlonglong id = 0;
    for (const OccRow& row : rows)
        if (Result r = InsertOcc(c, table, ++id, row); !r)
            return r;
    return Result::Ok();
}

// The counters of the day for the print: each one statement's single value.
Result AddCounters(db::Connection& c, const OccWindow& w, RptParms& parms)
{
    // For a window from 1 to 3 May, InWindow takes 1 May up to before 4 May, FromEnd takes 3 May
    // 00:00 and later, and UpToBegin takes what lies before 2 May. None adds no date test, and
    // dateCol is then left empty.
    enum Bounds { None, InWindow, FromEnd, UpToBegin };
    struct Counter {
        const char* key;
        const char* what; // "Count(*)" or "Sum(CusCount)"
        const char* from;
        // Must never be empty, because the date test is joined on with " And "; rows without a
        // test of their own therefore carry "1=1".
        const char* where; // fixed tests; the values go bound in params
        // One value for each question mark in where, in the same order.
        QVariantList params;
        const char* dateCol;
        Bounds bounds;
    };
    const QString group = QStringLiteral("团体客户"), single = QStringLiteral("散客");
    // Adding a counter takes just one more row here: the loop below builds its statement, and the
    // key becomes the name of the print parameter.
    const std::vector<Counter> counters{
        {"DXF", "Count(*)", "Hotel", "State = 4", {}, "", None},
        {"KSF", "Count(*)", "Hotel", "State = 0", {}, "", None},
        // Rooms taken by guests (an open bill).
        {"KZF", "Count(*)", "Hotel", "State = 1", {}, "", None},
        {"TTYD", "Count(*)", "Hotel_Order", "CusType = ?", {group}, "BillDate", InWindow},
        {"SKYD", "Count(*)", "Hotel_Order", "CusType = ?", {single}, "BillDate", InWindow},
        {"YDWD", "Count(*)", "Hotel_Order", "1=1", {}, "BeginDate", FromEnd},
        {"QXYD", "Count(*)", "Hotel_YDGL", "1=1", {}, "BeginDate", InWindow},
        {"YDRZ", "Count(*)", "Hotel_YDGL", "OrderCaption = ?", {QStringLiteral("预定入住")}, "BillDate", InWindow},
        {"SKRZ", "Count(*)", "Hotel_BKKD", "IsHotel = 1 And CusType = ?", {single}, "", None},
        {"LZRS", "Count(*)", "Hotel_BKKD", "IsHotel = 1", {}, "YDLKDate", FromEnd},
        {"ZZD", "Count(*)", "Hotel_BKKD", "IsHotel = 1 And RZState = ?", {kRunning}, "", None},
        {"YUQLD", "Count(*)", "Hotel_BKKD", "IsHotel = 1 And RZState = ?", {kRunning}, "YDLKDate", InWindow},
        {"TQLD", "Count(*)", "Hotel_BKKD", "IsHotel = 1 And RZState = ?", {kDeparted}, "YDLKDate", FromEnd},
        {"YANQLD", "Count(*)", "Hotel_BKKD", "IsHotel = 1 And RZState = ?", {kRunning}, "YDLKDate", UpToBegin},
        {"LDZS", "Count(*)", "Hotel_BKKD", "IsHotel = 1 And RZState = ?", {kDeparted}, "EndDate", InWindow},
        {"NANBK", "Sum(CusCount)", "Hotel_BKKD", "IsHotel = 1 And Sex = ?", {QStringLiteral("男")}, "BillDate", InWindow},
        {"NVBK", "Sum(CusCount)", "Hotel_BKKD", "IsHotel = 1 And Sex = ?", {QStringLiteral("女")}, "BillDate", InWindow},
        {"ONEBK", "Sum(CusCount)", "Hotel_BKKD", "IsHotel = 1 And CusCount = 1", {}, "BillDate", InWindow},
        {"TWOBK", "Sum(CusCount)", "Hotel_BKKD", "IsHotel = 1 And CusCount = 2", {}, "BillDate", InWindow},
        {"THREEBK", "Sum(CusCount)", "Hotel_BKKD", "IsHotel = 1 And CusCount = 3", {}, "BillDate", InWindow},
    };
    for (const Counter& k : counters) {
        AnlySql q(c.Kind());
        q << "Select " << k.what << " As V From " << k.from << " Where ";
        // The fixed test and its values are added as one piece, so the values of the date bounds
        // added afterwards stay in step with their own places.
        q.Piece(BoundSql{QString::fromLatin1(k.where), k.params});
        const QString col = QString::fromLatin1(k.dateCol);
        switch (k.bounds) {
        case None:
            break;
        case InWindow:
            q << " And ";
            Window(q, col, w.begin, w.end);
            break;
        case FromEnd:
            q << " And ";
            q.DateFrom(col, Midnight(w.end));
            break;
        case UpToBegin:
            q << " And ";
            q.DateBeforeNext(col, w.begin);
            break;
        }
        double v = 0;
        // The first counter that fails ends the whole analysis, so a print never shows a partial
        // set.
        if (Result r = Single(c, q, v); !r)
            return r;
        parms.Add(QString::fromLatin1(k.key), v);
        // qstrcmp compares the characters; == would compare two pointers. The room total is
        // already known from AnlyHotel, so it is added beside this counter without another query.
        if (qstrcmp(k.key, "KZF") == 0)
            parms.Add(QStringLiteral("ZFJS"), int(w.rooms));
    }
    // Guests of the stays opened in the window by area.
    static const std::vector<std::pair<QString, const char*>> areas{
        {QStringLiteral("国内"), "DQGN"}, {QStringLiteral("香港"), "DQXG"}, {QStringLiteral("澳门"), "DQAM"},
        {QStringLiteral("台湾"), "DQTW"}, {QStringLiteral("日本"), "DQRB"}, {QStringLiteral("欧美"), "DQOM"},
        {QStringLiteral("其他"), "DQTZ"}};
    AnlySql q(c.Kind());
    // One grouped query serves all the areas. An area that is not in the list is passed over, and
    // a listed one without stays in the window adds no parameter.
    q << "Select CusArea, Sum(CusCount) As V From Hotel_BKKD Where IsHotel = 1 And ";
    Window(q, QStringLiteral("BillDate"), w.begin, w.end);
    q << " Group By CusArea";
    Result r;
    db::RecordsetPtr rs = q.Open(c, &r);
    if (!rs)
        return Result::Fail(r.reason);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString area = rs->Text(QStringLiteral("CusArea"));
        for (const auto& [name, key] : areas)
            if (area == name)
                parms.Add(QString::fromLatin1(key), Num(*rs, "V"));
    }
    return Result::Ok();
}

// ---- the year comparison

struct MonthFigures {
    // The zeros matter: a month without any lines keeps them and still gets its row in the
    // comparison.
    double rooms = 0, roomFees = 0, roomAmount = 0, all = 0;
};

} // namespace

void SetHotelAnlySettingsSource(HotelBillingSettingsSource source)
{
    // An empty function is allowed; the consumption list then works with no settings and its
    // cut-off is midnight.
    SettingsSource() = std::move(source);
}

// Begin day 5 May, check-out time "12:00" and grace "30" give 5 May 12:30. A time that cannot be
// read counts as 00:00, and minutes that are no whole number add nothing, so the result is valid
// whenever beginDay is.
QDateTime HotelXFCutOff(const QDate& beginDay, const QString& checkOutTime, const QString& graceMinutes)
{
    QTime t;
    const QString text = checkOutTime.trimmed();
    // The first format that reads the text wins. QTime must match the whole text, so "12:00:00"
    // fails on "H:mm" and is taken by the next one.
    for (const char* f : {"H:mm", "H:mm:ss", "HH:mm", "HH:mm:ss"})
        if (!t.isValid())
            t = QTime::fromString(text, QString::fromLatin1(f));
    QDateTime at(beginDay, t.isValid() ? t : QTime(0, 0));
    bool ok = false;
    const int minutes = graceMinutes.trimmed().toInt(&ok);
    // The product is computed in 64 bits, so a large number of minutes cannot overflow on its way
    // to seconds.
    return ok ? at.addSecs(qint64(minutes) * 60) : at;
}

// Counts the rooms first, since both tables divide by them, then rebuilds the two work tables,
// gathers the print counters and shows the table by customer source. The table by room type is
// filled but not returned; it stays in Anly_Hotel_FJLX.
Result AnlyHotel(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    OccWindow w;
    w.begin = BeginDay(a);
    w.end = EndDay(a);
    // Taken from the begin day, so the month window contains the panel's days even when these run
    // into the next month; the month figures then cover both months up to the end day.
    w.monthStart = QDate(w.begin.year(), w.begin.month(), 1);
    // Both end days count: from 1 to 15 May daysTo gives 14, plus 1 makes 15.
    w.monthDays = double(w.monthStart.daysTo(w.end) + 1);
    w.dayDays = double(w.begin.daysTo(w.end) + 1);
    QHash<QString, double> roomsOfType;
    {
        Result r;
        AnlySql q(c.Kind());
        // Has to be the same key as the one GroupFigures builds for GroupName, or OccTable would
        // not find a type's rooms.
        const QString g = AnlySql::NullKey(QStringLiteral("GroupName"));
        q << "Select " << g << " As G, Count(*) As N From v_Hotel Group By " << g;
        db::RecordsetPtr rs = q.Open(c, &r);
        if (!rs)
            return Result::Fail(r.reason);
        for (; !rs->Eof(); rs->MoveNext())
            roomsOfType.insert(rs->Text(QStringLiteral("G")), Num(*rs, "N"));
        AnlySql n(c.Kind());
        n << "Select Count(*) As V From Hotel";
        if (r = Single(c, n, w.rooms); !r)
            return r;
    }
    {
        // Both tables are emptied and filled as one unit. A step that fails returns before Commit
        // is reached.
        db::Transaction t(c);
        if (Result r = Exec(c, QStringLiteral("Delete From Anly_Hotel_BKLY")); !r)
            return r;
        if (Result r = Exec(c, QStringLiteral("Delete From Anly_Hotel_FJLX")); !r)
            return r;
        if (Result r = OccTable(c, a, w, QStringLiteral("Anly_Hotel_BKLY"), QStringLiteral("CusSource"), nullptr); !r)
            return r;
        if (Result r = OccTable(c, a, w, QStringLiteral("Anly_Hotel_FJLX"), QStringLiteral("GroupName"), &roomsOfType); !r)
            return r;
        if (!t.Commit())
            return Result::Fail(c.LastError());
    }
    // Collected in a local and handed to out only when the table has been read back as well.
    RptParms parms;
    if (Result r = AddCounters(c, w, parms); !r)
        return r;
    Result r;
    out.rs = ReadBack(c, QStringLiteral("Anly_Hotel_BKLY"), r);
    if (!r)
        return r;
    out.parms = parms;
    Show(grid, out);
    return Result::Ok();
}

Result AnlyHotelPHB(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    const QDate begin = BeginDay(a), end = EndDay(a);
    // Copies a grouped query into a work table. The query must deliver Name, SumCount, SumJZ and
    // SumPrice; SumYHMoney is the difference, so 500 against 450 stores 50.
    auto fill = [&](const QString& table, AnlySql& q, bool totals) -> Result {
        Result r;
        db::RecordsetPtr rs = q.Open(c, &r);
        if (!rs)
            return Result::Fail(r.reason);
        double n = 0, jz = 0, price = 0;
        qlonglong id = 0;
        const QString ins = QStringLiteral("Insert Into ") + table +
                            QStringLiteral(" (ID, Name, SumCount, SumJZ, SumYHMoney, SumPrice) Values (?, ?, ?, ?, ?, ?)");
        for (; !rs->Eof(); rs->MoveNext()) {
            const double rn = Num(*rs, "SumCount"), rjz = Num(*rs, "SumJZ"), rp = Num(*rs, "SumPrice");
            if (r = Exec(c, ins, {++id, rs->Text(QStringLiteral("Name")), rn, rjz, rjz - rp, rp}); !r)
                return r;
            n += rn;
            jz += rjz;
            price += rp;
        }
        // Written with the next ID after the last group, so it comes out at the bottom. The goods
        // table is filled without it.
        if (totals)
            return Exec(c, ins, {++id, kTotal, n, jz, jz - price, price});
        return Result::Ok();
    };
    db::Transaction t(c);
    if (Result r = Exec(c, QStringLiteral("Delete From Anly_Hotel_PHB_I")); !r)
        return r;
    if (Result r = Exec(c, QStringLiteral("Delete From Anly_Hotel_PHB_O")); !r)
        return r;
    // The lines of departed stays whose check-out falls in the window.
    AnlySql items(c.Kind());
    items << "Select " << AnlySql::NullKey(QStringLiteral("CLName"))
          << " As Name, Count(*) As SumCount, Sum(Amount*OriginPrice) As SumJZ, Sum(SumP) As SumPrice"
             " From v_HotelXF Where RZState = ";
    items.Value(kDeparted) << " And ";
    Window(items, QStringLiteral("EndDate"), begin, end);
    items.AndPiece(a.fieldSqlCon);
    // The expression is repeated because SQL Server does not accept a column alias in Group By.
    // Sorting by the first column means by name, and the IDs then fix that order.
    items << " Group By " << AnlySql::NullKey(QStringLiteral("CLName")) << " Order By 1";
    if (Result r = fill(QStringLiteral("Anly_Hotel_PHB_I"), items, false); !r)
        return r;
    // The receipts of the window but cancelled ones; an ordinary receipt
    // has no state at all.
    AnlySql modes(c.Kind());
    // The state goes through NullKey because in SQL a comparison of Null with <> is never true:
    // without it the ordinary receipts would drop out.
    modes << "Select " << AnlySql::NullKey(QStringLiteral("SKMode"))
          << " As Name, Count(*) As SumCount, Sum(TotalSumHK) As SumJZ, Sum(TotalPrice) As SumPrice"
             " From Hotel_SFB Where "
          << AnlySql::NullKey(QStringLiteral("JSState")) << " <> ";
    modes.Value(QStringLiteral("退单")) << " And ";
    Window(modes, QStringLiteral("BillDate"), begin, end);
    modes.AndPiece(a.fieldSqlCon);
    modes << " Group By " << AnlySql::NullKey(QStringLiteral("SKMode")) << " Order By 1";
    if (Result r = fill(QStringLiteral("Anly_Hotel_PHB_O"), modes, true); !r)
        return r;
    if (!t.Commit())
        return Result::Fail(c.LastError());
    Result r;
    // The grid gets the receipts by payment mode; the goods ranking stays in Anly_Hotel_PHB_I.
    out.rs = ReadBack(c, QStringLiteral("Anly_Hotel_PHB_O"), r);
    if (!r)
        return r;
    Show(grid, out);
    return Result::Ok();
}

Result AnlyHotelXF(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    const QDate begin = BeginDay(a), end = EndDay(a);
    QStringList settings;
    // Without a source the list stays empty. value() then gives an empty text for a place that is
    // not there, which HotelXFCutOff reads as midnight without grace.
    if (SettingsSource())
        settings = SettingsSource()(c);
    const QDateTime cutOff = HotelXFCutOff(begin, settings.value(1), settings.value(3));
    // Shared by all three parts so that their columns line up, as Union All demands. A column
    // added here must also go into groupBy, and it shifts the positions used in the final Order
    // By.
    const QString cols = QStringLiteral("Code, BillCode, BillDate, EndDate, Customer");
    const QString groupBy = QStringLiteral(" Group By BillCode, BillDate, EndDate, Code, IsRoom, Customer");
    AnlySql q(c.Kind());
    // Room fees of the stays opened in the window.
    q << "Select " << cols << ", '房费' As CLName, 1 As KFAmount, 0 As SumAmount, Sum(SumP) As SumPrice,"
         " '新开房' As MemoF From v_HotelXF Where IsRoom = 1 And ";
    // The room parts go by the day the stay was opened, while the goods part further down goes by
    // XFDate, the line's own day.
    Window(q, QStringLiteral("BillDate"), begin, end);
    q.AndPiece(a.fieldSqlCon);
    q << groupBy;
    // Room fees of the stays opened before and still there at the cut-off.
    q << " Union All Select " << cols << ", '房费' As CLName, 1 As KFAmount, 0 As SumAmount, Sum(SumP) As SumPrice,"
         " '续住房' As MemoF From v_HotelXF Where IsRoom = 1 And ";
    q.DateTo(QStringLiteral("BillDate"), Midnight(begin));
    // The brackets are needed because And binds tighter than Or; without them a stay with no end
    // would pass whatever its other columns hold. With a cut-off of 12:30, a stay that ended at
    // 11:00 is left out and one that ended at 14:00 is listed.
    q << " And (EndDate >= ";
    q.Value(cutOff) << " Or EndDate Is Null)";
    q.AndPiece(a.fieldSqlCon);
    q << groupBy;
    // The goods consumed in the window.
    q << " Union All Select " << cols << ", '商品消费' As CLName, 0 As KFAmount, Sum(Amount) As SumAmount,"
         " Sum(SumP) As SumPrice, '商品消费' As MemoF From v_HotelXF Where Coalesce(IsRoom, 0) = 0 And ";
    Window(q, QStringLiteral("XFDate"), begin, end);
    q.AndPiece(a.fieldSqlCon);
    // A single Order By sorts the whole union and goes by position: 1 is Code, 2 BillCode and 10
    // MemoF.
    q << groupBy << " Order By 1, 2, 10";
    Result r;
    out.rs = q.Open(c, &r);
    if (!out.rs)
        return Result::Fail(r.reason);
    // The only analysis here that loads through the summing loader; a.xj and a.zj switch its
    // subtotals and totals.
    Show(grid, out, a.xj, a.zj, true);
    return Result::Ok();
}

Result AnlyHotelYear(db::Connection& c, const AnlyArgs& a, AnlyOutput& out, grid::GridModel* grid)
{
    // The year depends on today alone; the begin and end days of the panel play no part here.
    const int year = (a.today.isValid() ? a.today : rt::Date()).year();
    double rooms = 0;
    {
        AnlySql n(c.Kind());
        n << "Select Count(*) As V From Hotel";
        if (Result r = Single(c, n, rooms); !r)
            return r;
    }
    // Both years in one pass over the lines of the two years. The figures
    // are the lines' own columns, read from the line table itself (the view
    // of the lines adds the stay's columns, which nothing here needs).
    MonthFigures figures[2][13];
    {
        // The month of a line: on the file kind the stored text of its date
        // ("yyyy-MM-dd HH:mm:ss") gives it without reading the date, which
        // over a year of lines is most of the work.
        const QString month = c.Kind() == db::KindServer ? QStringLiteral("Year(XFDate) * 100 + Month(XFDate)")
                                                         : QStringLiteral("Substr(XFDate, 1, 7)");
        AnlySql q(c.Kind());
        q << "Select " << month << " As YM,"
             " Sum(Case When IsRoom = 1 Then 1 Else 0 End) As SumFJS,"
             " Sum(Case When IsRoom = 1 Then SumP Else 0 End) As SumFJFY,"
             " Sum(Case When IsRoom = 1 Then Amount Else 0 End) As SumAmount,"
             " Sum(SumP) As SumPrice From Hotel_XFMX Where ";
        // For 2024 this reads from 1 January 2023 to before 1 January 2025, so one query covers
        // both years.
        q.DateFrom(QStringLiteral("XFDate"), Midnight(QDate(year - 1, 1, 1)));
        q << " And ";
        q.DateBeforeNext(QStringLiteral("XFDate"), QDate(year, 12, 31));
        q << " Group By " << month;
        Result r;
        db::RecordsetPtr rs = q.Open(c, &r);
        if (!rs)
            return Result::Fail(r.reason);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString ym = rs->Text(QStringLiteral("YM")).trimmed();
            int y = 0, m = 0;
            // The two databases deliver the month differently: "2024-05" is cut at fixed places,
            // while 202405 is split into 202405 / 100 = 2024 and the remainder 5.
            if (ym.contains(QLatin1Char('-'))) {
                y = ym.left(4).toInt();
                m = ym.mid(5, 2).toInt();
            } else {
                const int n = int(rt::Val(ym));
                y = n / 100;
                m = n % 100;
            }
            // Also protects the array: a date that could not be read gives year 0 or month 0 and
            // is skipped instead of being used as an index.
            if ((y != year && y != year - 1) || m < 1 || m > 12)
                continue;
            // Row 0 holds the current year and row 1 the year before. Months are used as they are,
            // from 1 to 12, so place 0 stays unused.
            MonthFigures& f = figures[y == year ? 0 : 1][m];
            f.rooms = Num(*rs, "SumFJS");
            f.roomFees = Num(*rs, "SumFJFY");
            f.roomAmount = Num(*rs, "SumAmount");
            f.all = Num(*rs, "SumPrice");
        }
    }
    {
        db::Transaction t(c);
        if (Result r = Exec(c, QStringLiteral("Delete From Anly_Hotel_Year")); !r)
            return r;
        AnlySql ins(c.Kind());
        ins << "Insert Into Anly_Hotel_Year (ID, MonthEx, SumFJS, SumKFL, SumFJFY, PerPrice, SumPrice,"
               " SumFJSPre, SumKFLPre, SumFJFYPre, PerPricePre, SumPricePre) Values ";
        // All twelve rows go into one Insert, including months without lines, so the comparison
        // always has a full year. Within a row the current year's five figures come first, then
        // those of the year before, in the order of the column list.
        for (int m = 1; m <= 12; ++m) {
            ins << (m > 1 ? ", (" : "(");
            ins.Value(m) << ", ";
            ins.Value(m);
            for (int k = 0; k < 2; ++k) {
                const MonthFigures& f = figures[k][m];
                // Taken for each year on its own, because February differs: 29 days in 2024, 28 in
                // 2023.
                const int days = QDate(k == 0 ? year : year - 1, m, 1).daysInMonth();
                ins << ", ";
                ins.Value(f.rooms) << ", ";
                // Stored as a fraction: 150 room lines with 10 rooms in a month of 30 days give
                // 150 / 300 = 0.5.
                ins.Value(Ratio(f.rooms, rooms * days)) << ", ";
                ins.Value(f.roomFees) << ", ";
                // Room fees over the amount of the room lines. With no amount the divisor is 1,
                // which avoids a division by zero.
                ins.Value(f.roomFees / (f.roomAmount > 0 ? f.roomAmount : 1)) << ", ";
                ins.Value(f.all);
            }
            ins << ")";
        }
        if (Result r = ins.Exec(c); !r)
            return r;
        if (!t.Commit())
            return Result::Fail(c.LastError());
    }
    out.rs = c.OpenRecordset(QStringLiteral("Select * From Anly_Hotel_Year Order By MonthEx"), 300);
    if (!out.rs)
        return Result::Fail(c.LastError());
    Show(grid, out);
    return Result::Ok();
}

void InstallHotelAnalyses()
{
    // Ties each grid to its builder, together with the builder's name and the text about the work
    // in progress. A new analysis needs a line here as well as its function.
    InstallAnlyBuilder(kGridHotelOccupancy, AnlyHotel, QStringLiteral("AnlyHotel"), QStringLiteral("正在进行客房分析"));
    InstallAnlyBuilder(kGridHotelRankings, AnlyHotelPHB, QStringLiteral("AnlyHotelPHB"), QStringLiteral("正在进行消费排行分析"));
    InstallAnlyBuilder(kGridHotelConsumption, AnlyHotelXF, QStringLiteral("AnlyHotelXF"), QStringLiteral("正在进行消费明细统计"));
    InstallAnlyBuilder(kGridHotelYear, AnlyHotelYear, QStringLiteral("AnlyHotelYear"), QStringLiteral("正在进行年度对比分析"));
}
