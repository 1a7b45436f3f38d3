// The hospitality analyses run through the report window's catalogue over a
// small set of rooms, stays, lines and receipts, against figures worked out
// by hand: occupancy over rooms times days of the window (a room type
// without rooms, a set without rooms), the end day counted whole, the
// panel's condition applied with its case, the rankings with a surcharge and
// receipts without a state, the consumption list at the begin day's cut-off,
// the year comparison (a leap February) and a failed run leaving the work
// tables as they were; on both kinds.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include "reports/AnlyBuilders.h"
#include "verticals/HotelAnalyses.h"
#include <QCoreApplication>
#include <QMap>
#include <cmath>

using namespace billtest;

namespace {

const QStringList kTables{QStringLiteral("Hotel"),       QStringLiteral("Hotel_BKKD"),     QStringLiteral("Hotel_XFMX"),
                          QStringLiteral("Hotel_SFB"),   QStringLiteral("Hotel_Order"),    QStringLiteral("Hotel_YDGL"),
                          QStringLiteral("Anly_Hotel_BKLY"), QStringLiteral("Anly_Hotel_FJLX"),
                          QStringLiteral("Anly_Hotel_PHB_I"), QStringLiteral("Anly_Hotel_PHB_O"),
                          QStringLiteral("Anly_Hotel_Year")};

const QString kDeparted = QStringLiteral("已经离店");
const QString kRunning = QStringLiteral("正在消费");

QDateTime At(const char* text)
{
    const QString t = QString::fromLatin1(text);
    return QDateTime::fromString(t, t.size() > 10 ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
}

bool Room(long id, const char* code, const QString& type, int state)
{
    return Exec(QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (?, ?, ?, ?, ?)"),
                {qlonglong(id), QString::fromLatin1(code), QString::fromLatin1(code), type, state});
}

struct Stay {
    long id;
    const char* bill;
    const char* room;
    QString type;
    QString source;
    QString state;
    const char* opened;
    const char* ended; // empty: still running
    double total;
    QString sex = QStringLiteral("男");
    int guests = 1;
    QString area = QStringLiteral("国内");
    QString customer = QStringLiteral("客人");
};

bool Open(const Stay& s)
{
    const QVariant end = *s.ended ? QVariant(At(s.ended)) : QVariant();
    return Exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, CusSource, RZState, BillDate, "
                               "BeginDate, EndDate, TotalPrice, IsHotel, Sex, CusCount, CusArea, Customer, CusType) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                {qlonglong(s.id), QString::fromLatin1(s.bill), QString::fromLatin1(s.room), s.type, s.source, s.state,
                 At(s.opened), At(s.opened), end, s.total, s.sex, s.guests, s.area, s.customer,
                 QStringLiteral("散客")});
}

bool Line(long id, const char* bill, const QString& name, int isRoom, double amount, double listPrice, double sumP,
          const char* when)
{
    return Exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, IsRoom, Amount, OriginPrice, SumP, "
                               "XFDate, StopJS) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {qlonglong(id), QString::fromLatin1(bill), name, name, isRoom, amount, listPrice, sumP, At(when)});
}

bool Receipt(long id, const QString& mode, const QVariant& state, double list, double paid, const char* when)
{
    return Exec(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, JSState, TotalSumHK, TotalPrice, BillDate) "
                               "Values (?, ?, ?, ?, ?, ?, ?)"),
                {qlonglong(id), QStringLiteral("SK%1").arg(id), mode, state, list, paid, At(when)});
}

bool Near(double a, double b) { return std::fabs(a - b) < 0.0005; }

// The rows of a work table by Name, and the order of the names.
struct Table {
    QStringList names;
    QMap<QString, QMap<QString, double>> rows;
};

Table Read(const QString& table, const QStringList& cols)
{
    Table t;
    db::RecordsetPtr rs = Db().OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Order By ID"));
    if (!rs)
        return t;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Text(QStringLiteral("Name"));
        t.names << name;
        for (const QString& c : cols)
            t.rows[name][c] = rs->Value(c).toDouble();
    }
    return t;
}

const QStringList kOccCols{QStringLiteral("MonFJS"), QStringLiteral("MonSJSR"), QStringLiteral("MonPerPrice"),
                           QStringLiteral("MonKFL"), QStringLiteral("DayFJS"),  QStringLiteral("DaySJSR"),
                           QStringLiteral("DayPerPrice"), QStringLiteral("DayKFL")};
const QStringList kRankCols{QStringLiteral("SumCount"), QStringLiteral("SumJZ"), QStringLiteral("SumYHMoney"),
                            QStringLiteral("SumPrice")};

AnlyArgs Args(long gridType, const char* begin, const char* end)
{
    AnlyArgs a;
    a.gridType = gridType;
    a.reportId = gridType;
    a.userId = 1;
    a.start = At(begin);
    a.end = At(end);
    return a;
}

#define CHECK_ROW(table, name, ...)                                                                    \
    do {                                                                                               \
        QVERIFY2((table).rows.contains(name), qPrintable((table).names.join(u',')));                   \
        const QList<double> want{__VA_ARGS__};                                                         \
        const QStringList& cols = want.size() == 8 ? kOccCols : kRankCols;                             \
        for (int i = 0; i < want.size(); ++i)                                                          \
            QVERIFY2(Near((table).rows[name][cols[i]], want[i]),                                        \
                     qPrintable(QStringLiteral("%1 %2: %3, not %4")                                    \
                                    .arg(name, cols[i])                                                \
                                    .arg((table).rows[name][cols[i]])                                  \
                                    .arg(want[i])));                                                   \
    } while (false)

} // namespace

class TstHotelAnalyses : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

    // Four rooms: 标准间 A01, A02 (taken), A03 (under repair); 豪华间 B01
    // (free). Departed stays of March 2026 around the window 5th..6th.
    bool OccupancyFixture()
    {
        return Room(1, "A01", QStringLiteral("标准间"), 1) && Room(2, "A02", QStringLiteral("标准间"), 1) &&
               Room(3, "A03", QStringLiteral("标准间"), 4) && Room(4, "B01", QStringLiteral("豪华间"), 0) &&
               // In the month window only.
               Open({1, "S1", "A01", QStringLiteral("标准间"), QStringLiteral("网络"), kDeparted, "2026-03-01 14:00",
                     "2026-03-02 10:00", 200, QStringLiteral("女"), 2}) &&
               // The end day's afternoon: in both windows.
               Open({2, "S2", "A02", QStringLiteral("标准间"), QStringLiteral("网络"), kDeparted, "2026-03-05 14:00",
                     "2026-03-06 15:00", 300}) &&
               Open({3, "S3", "B01", QStringLiteral("豪华间"), QStringLiteral("前台"), kDeparted, "2026-03-05 01:00",
                     "2026-03-05 09:00", 500, QStringLiteral("男"), 3, QStringLiteral("其他")}) &&
               // A room type the rooms no longer have.
               Open({4, "S4", "C01", QStringLiteral("套房"), QStringLiteral("前台"), kDeparted, "2026-03-05 08:00",
                     "2026-03-05 12:00", 800, QStringLiteral("男"), 1, QStringLiteral("火星")}) &&
               // Running, of the month before, of the day after the window.
               Open({5, "S5", "A01", QStringLiteral("标准间"), QStringLiteral("网络"), kRunning, "2026-03-05 18:00", "",
                     0}) &&
               Open({6, "S6", "A01", QStringLiteral("标准间"), QStringLiteral("网络"), kDeparted, "2026-02-27 12:00",
                     "2026-02-28 12:00", 1000}) &&
               Open({7, "S7", "A01", QStringLiteral("标准间"), QStringLiteral("网络"), kDeparted, "2026-03-06 12:00",
                     "2026-03-07 00:00", 1000}) &&
               Line(1, "S3", QStringLiteral("钟点房"), 1, 1, 60, 60, "2026-03-04 20:00") &&
               Line(2, "S7", QStringLiteral("加床费"), 0, 1, 50, 50, "2026-03-06 12:00");
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        InstallHotelAnalyses();
    }
    void cleanupTestCase()
    {
        SetHotelAnlySettingsSource({});
        CurrentSession().Reset();
        m_shell.reset();
    }

    // The module's builders take the catalogue's entries of the other
    // module; a grid type of the reports' own builders, or one outside the
    // catalogue, cannot be taken.
    void installed()
    {
        for (long t : {2146L, 2147L, 2150L, 2156L}) {
            const AnlyEntry* e = AnlyCatalogue(t);
            QVERIFY(e);
            QCOMPARE(e->kind, 0);
            QVERIFY(e->builder);
        }
        QVERIFY(AnlyCatalogue(2146)->builder == &AnlyHotel);
        QCOMPARE(AnlyCatalogue(2150)->name, QStringLiteral("AnlyHotelYear"));
        QVERIFY(!InstallAnlyBuilder(73, AnlyHotel, QStringLiteral("x")));
        QCOMPARE(AnlyCatalogue(73)->name, QStringLiteral("AnlyCKCJB"));
        QVERIFY(!InstallAnlyBuilder(99999, AnlyHotel, QStringLiteral("x")));
        QVERIFY(!InstallAnlyBuilder(6065, nullptr, QStringLiteral("x")));
        QCOMPARE(AnlyCatalogue(6065)->kind, 2);
    }

    // Occupancy by guest source (shown) and by room type: departures over
    // rooms times days of each window, the window's end day counted whole, a
    // room type without rooms at 0, the extra lines after the totals row; the
    // counters for the print.
    void occupancy_data() { dbtest::AddKindRows(); }
    void occupancy()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(OccupancyFixture());
        grid::GridModel g;
        AnlyOutput out;
        const Result r = RunAnly(Db(), Args(2146, "2026-03-05", "2026-03-06"), out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Four rooms; the month window 1st..6th is 6 days, the day window 2.
        const Table src = Read(QStringLiteral("Anly_Hotel_BKLY"), kOccCols);
        QCOMPARE(src.names.size(), 3);
        QCOMPARE(src.names.last(), QStringLiteral("合计"));
        CHECK_ROW(src, QStringLiteral("前台"), 2, 1300, 650, 200.0 / 24, 2, 1300, 650, 200.0 / 8);
        CHECK_ROW(src, QStringLiteral("网络"), 2, 500, 250, 200.0 / 24, 1, 300, 300, 100.0 / 8);
        CHECK_ROW(src, QStringLiteral("合计"), 4, 1800, 450, 400.0 / 24, 3, 1600, 1600.0 / 3, 300.0 / 8);
        QVERIFY(out.rs);
        QCOMPARE(out.rs->RecordCount(), 3);
        QCOMPARE(g.Rows(), g.FixedRows() + 3);

        const Table types = Read(QStringLiteral("Anly_Hotel_FJLX"), kOccCols);
        QCOMPARE(types.names.size(), 5);
        QCOMPARE(types.names.at(3), QStringLiteral("合计"));
        CHECK_ROW(types, QStringLiteral("标准间(3)"), 2, 500, 250, 200.0 / 18, 1, 300, 300, 100.0 / 6);
        CHECK_ROW(types, QStringLiteral("豪华间(1)"), 1, 500, 500, 100.0 / 6, 1, 500, 500, 50);
        CHECK_ROW(types, QStringLiteral("套房(0)"), 1, 800, 800, 0, 1, 800, 800, 0);
        CHECK_ROW(types, QStringLiteral("合计"), 4, 1800, 450, 400.0 / 24, 3, 1600, 1600.0 / 3, 300.0 / 8);
        // The hourly room of a stay departed in the window; the extra bed's
        // stay left the day after.
        QCOMPARE(types.names.at(4), QStringLiteral("钟点房"));
        CHECK_ROW(types, QStringLiteral("钟点房"), 1, 60, 60, 100.0 / 24, 1, 60, 60, 100.0 / 8);

        const RptParms& p = out.parms;
        const QList<std::pair<const char*, double>> counters{
            {"dxf", 1},   {"ksf", 1},  {"kzf", 2},    {"zfjs", 4},   {"ldzs", 3},  {"zzd", 1},
            {"nanbk", 7}, {"nvbk", 0}, {"onebk", 4},  {"threebk", 3}, {"dqtz", 3}, {"dqgn", 3},
        };
        for (const auto& [key, want] : counters)
            QVERIFY2(Near(p.Value(QString::fromLatin1(key)).toDouble(), want),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(key), p.Text(QString::fromLatin1(key)))));
        // Keys as the print's cells name them; an area of no known name has none.
        QVERIFY(!p.Contains(QStringLiteral("DXF")));
        QCOMPARE(p.Keys().filter(QStringLiteral("dq")).size(), 2);
    }

    // No rooms at all: every occupancy 0, the rows still written, the year
    // comparison complete.
    void noRooms_data() { dbtest::AddKindRows(); }
    void noRooms()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Open({1, "S1", "A01", QStringLiteral("标准间"), QStringLiteral("网络"), kDeparted, "2026-03-01 14:00",
                      "2026-03-05 10:00", 200}));
        QVERIFY(Line(1, "S1", QStringLiteral("房费"), 1, 4, 50, 200, "2026-03-01 14:00"));
        AnlyOutput out;
        Result r = RunAnly(Db(), Args(2146, "2026-03-05", "2026-03-05"), out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const Table src = Read(QStringLiteral("Anly_Hotel_BKLY"), kOccCols);
        CHECK_ROW(src, QStringLiteral("网络"), 1, 200, 200, 0, 1, 200, 200, 0);
        CHECK_ROW(src, QStringLiteral("合计"), 1, 200, 200, 0, 1, 200, 200, 0);
        QCOMPARE(out.parms.Value(QStringLiteral("zfjs")).toInt(), 0);

        AnlyArgs y = Args(2150, "2026-03-05", "2026-03-05");
        y.today = QDate(2026, 7, 1);
        r = RunAnly(Db(), y, out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Count(QStringLiteral("Anly_Hotel_Year")), 12);
        QCOMPARE(Value(QStringLiteral("Anly_Hotel_Year"), QStringLiteral("SumFJS"), QStringLiteral("MonthEx=3")).toDouble(), 1.0);
        QCOMPARE(Value(QStringLiteral("Anly_Hotel_Year"), QStringLiteral("SumKFL"), QStringLiteral("MonthEx=3")).toDouble(), 0.0);
    }

    // The panel's condition goes in as it stands, its value bound, with or
    // without a leading "And": an exact comparison keeps to the value's
    // letters (the set's own text columns compare without case, which
    // lower-casing the condition would hide); a condition on a column the
    // source lacks fails the run, and the work tables keep the rows of the
    // run before.
    void condition_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stays");
        for (int kind : {db::KindFile, db::KindServer}) {
            const QString k = kind == db::KindFile ? QStringLiteral("file") : QStringLiteral("server");
            QTest::newRow(qPrintable(k + QStringLiteral(" exact, And"))) << kind << QStringLiteral(" And CusSource || '' = ?") << 1;
            QTest::newRow(qPrintable(k + QStringLiteral(" exact"))) << kind << QStringLiteral("CusSource || '' = ?") << 1;
            QTest::newRow(qPrintable(k + QStringLiteral(" exact, and"))) << kind << QStringLiteral("and CusSource || '' = ?") << 1;
            QTest::newRow(qPrintable(k + QStringLiteral(" column"))) << kind << QStringLiteral(" And CusSource = ?") << 3;
        }
    }
    void condition()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, stays);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Room(1, "A01", QStringLiteral("标准间"), 0));
        QVERIFY(Open({1, "S1", "A01", QStringLiteral("标准间"), QStringLiteral("Web"), kDeparted, "2026-03-01 14:00",
                      "2026-03-05 10:00", 200}));
        QVERIFY(Open({2, "S2", "A01", QStringLiteral("标准间"), QStringLiteral("web"), kDeparted, "2026-03-01 14:00",
                      "2026-03-05 11:00", 300}));
        QVERIFY(Open({3, "S3", "A01", QStringLiteral("标准间"), QStringLiteral("WEB"), kDeparted, "2026-03-01 14:00",
                      "2026-03-05 12:00", 400}));
        QVERIFY(Open({4, "S4", "A01", QStringLiteral("标准间"), QStringLiteral("前台"), kDeparted, "2026-03-01 14:00",
                      "2026-03-05 12:00", 500}));
        AnlyArgs a = Args(2146, "2026-03-05", "2026-03-05");
        a.fieldSqlCon = BoundSql{text, {QStringLiteral("Web")}};
        AnlyOutput out;
        Result r = RunAnly(Db(), a, out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const Table src = Read(QStringLiteral("Anly_Hotel_BKLY"), kOccCols);
        QVERIFY(!src.rows.contains(QStringLiteral("前台")));
        QCOMPARE(src.rows[QStringLiteral("合计")][QStringLiteral("MonFJS")], double(stays));
        if (stays == 1) {
            QCOMPARE(src.names, (QStringList{QStringLiteral("Web"), QStringLiteral("合计")}));
            CHECK_ROW(src, QStringLiteral("合计"), 1, 200, 200, 100.0 / 5, 1, 200, 200, 100);
        }

        // The same condition on the consumption list: only the stays it names.
        QVERIFY(Line(1, "S1", QStringLiteral("房费"), 1, 1, 200, 200, "2026-03-05 08:00"));
        QVERIFY(Line(2, "S2", QStringLiteral("房费"), 1, 1, 300, 300, "2026-03-05 08:00"));
        QVERIFY(Line(3, "S4", QStringLiteral("房费"), 1, 1, 500, 500, "2026-03-05 08:00"));
        AnlyArgs x = Args(2156, "2026-03-01", "2026-03-01");
        x.fieldSqlCon = a.fieldSqlCon;
        r = RunAnly(Db(), x, out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(out.rs->RecordCount(), stays == 1 ? 1 : 2);
        QCOMPARE(out.rs->Text(QStringLiteral("BillCode")), QStringLiteral("S1"));

        // A column the stays lack: the run fails, the rows before stay.
        a.fieldSqlCon = BoundSql{QStringLiteral(" And NoSuchColumn = ?"), {1}};
        r = RunAnly(Db(), a, out, nullptr);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(Read(QStringLiteral("Anly_Hotel_BKLY"), kOccCols).names, src.names);
    }

    // The rankings: list value, amount and discount per item of departed
    // stays and per payment mode of the receipts, a surcharge giving a
    // negative discount, receipts without a state counted, cancelled ones
    // and those outside the window not; the totals row even without receipts.
    void rankings_data() { dbtest::AddKindRows(); }
    void rankings()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Open({1, "S1", "A01", QStringLiteral("标准间"), QStringLiteral("网络"), kDeparted, "2026-03-01 14:00",
                      "2026-03-06 23:30", 0}));
        QVERIFY(Open({2, "S2", "A01", QStringLiteral("标准间"), QStringLiteral("网络"), kRunning, "2026-03-05 14:00", "", 0}));
        QVERIFY(Line(1, "S1", QStringLiteral("啤酒"), 0, 2, 10, 18, "2026-03-02 20:00"));
        QVERIFY(Line(2, "S1", QStringLiteral("啤酒"), 0, 1, 10, 10, "2026-03-03 20:00"));
        QVERIFY(Line(3, "S1", QStringLiteral("房费"), 1, 1, 200, 220, "2026-03-01 14:00"));
        QVERIFY(Line(4, "S2", QStringLiteral("啤酒"), 0, 5, 10, 50, "2026-03-05 20:00"));
        QVERIFY(Receipt(1, QStringLiteral("现金"), QVariant(), 100, 90, "2026-03-05 10:00"));
        QVERIFY(Receipt(2, QStringLiteral("现金"), QStringLiteral("已结账"), 50, 50, "2026-03-06 23:00"));
        QVERIFY(Receipt(3, QStringLiteral("挂账"), QStringLiteral("挂账"), 30, 30, "2026-03-06 09:00"));
        QVERIFY(Receipt(4, QStringLiteral("现金"), QStringLiteral("退单"), 70, 70, "2026-03-05 12:00"));
        QVERIFY(Receipt(5, QStringLiteral("现金"), QVariant(), 70, 70, "2026-03-07 00:00"));
        grid::GridModel g;
        AnlyOutput out;
        Result r = RunAnly(Db(), Args(2147, "2026-03-05", "2026-03-06"), out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const Table items = Read(QStringLiteral("Anly_Hotel_PHB_I"), kRankCols);
        QCOMPARE(items.names.size(), 2);
        CHECK_ROW(items, QStringLiteral("啤酒"), 2, 30, 2, 28);
        CHECK_ROW(items, QStringLiteral("房费"), 1, 200, -20, 220);
        const Table modes = Read(QStringLiteral("Anly_Hotel_PHB_O"), kRankCols);
        QCOMPARE(modes.names.size(), 3);
        QCOMPARE(modes.names.last(), QStringLiteral("合计"));
        CHECK_ROW(modes, QStringLiteral("现金"), 2, 150, 10, 140);
        CHECK_ROW(modes, QStringLiteral("挂账"), 1, 30, 0, 30);
        CHECK_ROW(modes, QStringLiteral("合计"), 3, 180, 10, 170);
        QCOMPARE(out.rs->RecordCount(), 3);
        QCOMPARE(g.Rows(), g.FixedRows() + 3);

        r = RunAnly(Db(), Args(2147, "2025-03-05", "2025-03-06"), out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        const Table none = Read(QStringLiteral("Anly_Hotel_PHB_O"), kRankCols);
        QCOMPARE(none.names, QStringList{QStringLiteral("合计")});
        CHECK_ROW(none, QStringLiteral("合计"), 0, 0, 0, 0);
        QCOMPARE(Count(QStringLiteral("Anly_Hotel_PHB_I")), 0);
    }

    void cutOff_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("grace");
        QTest::addColumn<QString>("want");
        QTest::newRow("both") << "12:00" << "30" << "2026-03-05 12:30";
        QTest::newRow("no grace") << "12:00" << "" << "2026-03-05 12:00";
        QTest::newRow("none") << "" << "" << "2026-03-05 00:00";
        QTest::newRow("grace only") << "" << "45" << "2026-03-05 00:45";
        QTest::newRow("unreadable") << "noon" << "half" << "2026-03-05 00:00";
        QTest::newRow("seconds") << "9:05:00" << " 5 " << "2026-03-05 09:10";
    }
    void cutOff()
    {
        QFETCH(QString, time);
        QFETCH(QString, grace);
        QFETCH(QString, want);
        QCOMPARE(HotelXFCutOff(QDate(2026, 3, 5), time, grace).toString(QStringLiteral("yyyy-MM-dd HH:mm")), want);
    }

    // The consumption list of the 5th with the check-out time 12:00 and 30
    // grace minutes: a stay opened in the window, stays still there at the
    // cut-off or still running, a stay gone before it (its goods of the day
    // listed), and the list again without the settings (cut-off midnight).
    void consumption_data() { dbtest::AddKindRows(); }
    void consumption()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Open({1, "X1", "A01", QStringLiteral("标准间"), {}, kRunning, "2026-03-05 10:00", "", 0}));
        QVERIFY(Open({2, "X2", "A02", QStringLiteral("标准间"), {}, kRunning, "2026-03-03 10:00", "", 0}));
        QVERIFY(Open({3, "X3", "A03", QStringLiteral("标准间"), {}, kDeparted, "2026-03-03 10:00", "2026-03-05 11:00", 0}));
        QVERIFY(Open({4, "X4", "B01", QStringLiteral("豪华间"), {}, kDeparted, "2026-03-04 10:00", "2026-03-05 12:40", 0}));
        QVERIFY(Line(1, "X1", QStringLiteral("房费"), 1, 1, 100, 100, "2026-03-05 10:00"));
        QVERIFY(Line(2, "X2", QStringLiteral("房费"), 1, 2, 100, 200, "2026-03-03 10:00"));
        QVERIFY(Line(3, "X3", QStringLiteral("房费"), 1, 2, 100, 200, "2026-03-03 10:00"));
        QVERIFY(Line(4, "X3", QStringLiteral("可乐"), 0, 2, 5, 10, "2026-03-05 09:00"));
        QVERIFY(Line(5, "X3", QStringLiteral("可乐"), 0, 1, 5, 5, "2026-03-05 10:00"));
        QVERIFY(Line(6, "X4", QStringLiteral("房费"), 1, 1, 150, 150, "2026-03-04 10:00"));
        QVERIFY(Line(7, "X4", QStringLiteral("可乐"), 0, 1, 5, 5, "2026-03-06 09:00")); // after the window
        auto list = [](AnlyOutput& out) {
            QStringList rows;
            for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext())
                rows << out.rs->Text(QStringLiteral("BillCode")) + u' ' + out.rs->Text(QStringLiteral("MemoF")) + u' ' +
                            QString::number(out.rs->Value(QStringLiteral("SumPrice")).toDouble()) + u' ' +
                            QString::number(out.rs->Value(QStringLiteral("SumAmount")).toDouble());
            rows.sort();
            return rows;
        };
        SetHotelAnlySettingsSource([](db::Connection&) {
            return QStringList{QStringLiteral("06:00"), QStringLiteral("12:00"), QStringLiteral("18:00"), QStringLiteral("30")};
        });
        AnlyArgs a = Args(2156, "2026-03-05", "2026-03-05");
        a.zj = true;
        grid::GridModel g;
        g.SetCols(4);
        g.SetRows(1);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetColKey(1, QStringLiteral("Code"));
        g.SetColKey(2, QStringLiteral("SumPrice"));
        g.SetColDataType(2, grid::dtDouble);
        g.SetColKey(3, QStringLiteral("MemoF"));
        AnlyOutput out;
        Result r = RunAnly(Db(), a, out, &g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(list(out), (QStringList{QStringLiteral("X1 新开房 100 0"), QStringLiteral("X2 续住房 200 0"),
                                         QStringLiteral("X3 商品消费 15 3"), QStringLiteral("X4 续住房 150 0")}));
        // Four rows and the totals row.
        QCOMPARE(g.Rows(), g.FixedRows() + 5);

        SetHotelAnlySettingsSource({});
        r = RunAnly(Db(), a, out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(list(out), (QStringList{QStringLiteral("X1 新开房 100 0"), QStringLiteral("X2 续住房 200 0"),
                                         QStringLiteral("X3 商品消费 15 3"), QStringLiteral("X3 续住房 200 0"),
                                         QStringLiteral("X4 续住房 150 0")}));
        // A stay still there at the cut-off that ends inside the settings' grace.
        SetHotelAnlySettingsSource([](db::Connection&) {
            return QStringList{QString(), QStringLiteral("12:00"), QString(), QStringLiteral("45")};
        });
        r = RunAnly(Db(), a, out, nullptr);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(!list(out).contains(QStringLiteral("X4 续住房 150 0")));
        SetHotelAnlySettingsSource({});
    }

    // This year's months beside last year's, from the lines of the two years
    // only, whatever the panel's dates; a leap February of last year.
    void year_data() { dbtest::AddKindRows(); }
    void year()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Room(1, "A01", QStringLiteral("标准间"), 0));
        QVERIFY(Room(2, "A02", QStringLiteral("标准间"), 0));
        QVERIFY(Line(1, "S1", QStringLiteral("房费"), 1, 2, 150, 300, "2025-02-10 14:00"));
        QVERIFY(Line(2, "S1", QStringLiteral("啤酒"), 0, 5, 10, 50, "2025-02-11 20:00"));
        QVERIFY(Line(3, "S2", QStringLiteral("房费"), 1, 1, 100, 100, "2024-02-29 14:00"));
        QVERIFY(Line(4, "S3", QStringLiteral("房费"), 1, 1, 100, 100, "2024-12-31 23:59"));
        QVERIFY(Line(5, "S4", QStringLiteral("房费"), 1, 1, 999, 999, "2023-12-31 23:59")); // two years back
        QVERIFY(Line(6, "S5", QStringLiteral("房费"), 1, 1, 999, 999, "2026-01-01 00:00")); // next year
        QVERIFY(Line(7, "S6", QStringLiteral("房费"), 1, 0, 80, 80, "2025-12-31 23:59")); // no quantity: divisor 1
        grid::GridModel g;
        AnlyOutput out;
        for (const char* panel : {"2025-06-01", "2019-01-01"}) {
            AnlyArgs a = Args(2150, panel, panel);
            a.today = QDate(2025, 3, 1);
            const Result r = RunAnly(Db(), a, out, &g);
            QVERIFY2(r.ok, qPrintable(r.reason));
            QCOMPARE(out.rs->RecordCount(), 12);
            QCOMPARE(g.Rows(), g.FixedRows() + 12);
            QMap<int, QList<double>> m;
            for (out.rs->MoveFirst(); !out.rs->Eof(); out.rs->MoveNext()) {
                QList<double> v;
                for (const char* f : {"SumFJS", "SumKFL", "SumFJFY", "PerPrice", "SumPrice", "SumFJSPre", "SumKFLPre",
                                      "SumFJFYPre", "PerPricePre", "SumPricePre"})
                    v << out.rs->Value(QString::fromLatin1(f)).toDouble();
                m[out.rs->Value(QStringLiteral("MonthEx")).toInt()] = v;
            }
            QCOMPARE(m.keys().size(), 12);
            const QList<QList<double>> want{
                {1, 1.0 / 56, 300, 150, 350, 1, 1.0 / 58, 100, 100, 100}, // February
                {1, 1.0 / 62, 80, 80, 80, 1, 1.0 / 62, 100, 100, 100},    // December
                {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                           // March
            };
            const int months[] = {2, 12, 3};
            for (int i = 0; i < 3; ++i)
                for (int k = 0; k < 10; ++k)
                    QVERIFY2(Near(m[months[i]][k], want[i][k]),
                             qPrintable(QStringLiteral("month %1 field %2: %3").arg(months[i]).arg(k).arg(m[months[i]][k])));
        }
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstHotelAnalyses t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_hotel_analyses.moc"
