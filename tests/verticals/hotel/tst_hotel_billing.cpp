// Time billing of the hospitality lines and the stay totals built on it, on
// account sets of both kinds: the day and hour rules as a table (midnight,
// before the day start, several nights, grace minutes, an hourly room turning
// into a day), a running line's accrual in the totals, a stay past its
// EndDate, stop and restart (the stopped span never billed), the line rewrite
// in one transaction with the technician queue, and the minimum-consumption
// top-up.
#include "HotelSupport.h"
#include "../../TestSupport.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelStay.h"
#include "verticals/clsHotel.h"

#include <QCoreApplication>
#include <QTest>

namespace {

QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm")); }

bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

double number(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    return rt::Val(hoteltest::text(c, sql, params));
}

// A stored line of a stay.
struct Line {
    int id;
    QString bill, code, name;
    int mtlType;
    double amount, price;
    const char* begin; // billing start and consumption time
    int stop = 0;
    QString codeEx = {};
};

bool addLine(db::Connection& c, const Line& l)
{
    return exec(c,
                QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, IsRoom, Amount, OriginPrice, "
                               "Agio, CJPrice, Price, SumP, StopJS, XFDate, JSBeginDate, CodeEx, OrderNo) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {l.id, l.bill, l.code, l.name, l.mtlType, l.mtlType == 6 ? 1 : 0, l.amount, l.price, l.price, l.price,
                 l.amount * l.price, l.stop, at(l.begin), at(l.begin), l.codeEx, l.id});
}

bool addStay(db::Connection& c, int id, const QString& bill, const QString& code, const char* end = nullptr)
{
    return exec(c,
                QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, EndDate, TotalPrice, TotalSumHK, YJMoney) "
                               "Values (?, ?, ?, '正在消费', ?, 0, 0, 0)"),
                {id, bill, code, end ? QVariant(at(end)) : QVariant()});
}

} // namespace

class TstHotelBilling : public QObject {
    Q_OBJECT

    hoteltest::Sets m_sets;
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    bool reset(db::Connection& c)
    {
        gstrHotelJF() = HotelJFDesignValues();
        for (const char* sql : {"Delete From Hotel_XFMX", "Delete From Hotel_BKKD", "Delete From YL_JS",
                                "Delete From Pub_ParmSet Where Code Like 'HotelJF%'"})
            if (!exec(c, QString::fromLatin1(sql)))
                return false;
        return true;
    }

private slots:
    void initTestCase()
    {
        m_program = std::make_unique<testsupport::ProgramFolder>();
        LoginUser().UserName = QStringLiteral("Admin");
    }
    void cleanupTestCase()
    {
        rt::SetClock({});
        m_sets.close();
        m_program.reset();
    }

    // The quantity of one line from its start to its end under the design
    // settings (06:00, 12:00, 18:00, 30 grace; 1 hour minimum, 5 hours or
    // 00:00 to a day, 5 grace).
    void rules_data()
    {
        QTest::addColumn<int>("mtlType");
        QTest::addColumn<int>("hourJF");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("turned");
        auto row = [](const char* name, int type, int hour, const char* s, const char* e, double q, bool t = false) {
            QTest::newRow(name) << type << hour << at(s) << at(e) << q << t;
        };
        row("day: one night, out before noon", 6, 0, "2026-03-10 14:00", "2026-03-11 11:00", 1);
        row("day: out within the noon grace", 6, 0, "2026-03-10 14:00", "2026-03-11 12:30", 1);
        row("day: out after noon gives a half day", 6, 0, "2026-03-10 14:00", "2026-03-11 12:31", 1.5);
        row("day: out after 18:30 gives a full day", 6, 0, "2026-03-10 14:00", "2026-03-11 18:31", 2);
        row("day: across midnight", 6, 0, "2026-03-10 23:50", "2026-03-11 00:10", 1);
        row("day: same day, a few hours", 6, 0, "2026-03-10 14:00", "2026-03-10 16:00", 1);
        row("day: in before 06:00 bills the night before", 6, 0, "2026-03-10 03:00", "2026-03-11 11:00", 2);
        row("day: in before 06:00, out the same morning", 6, 0, "2026-03-10 03:00", "2026-03-10 11:00", 1);
        row("day: in before 06:00, out the same afternoon", 6, 0, "2026-03-10 03:00", "2026-03-10 13:00", 1.5);
        row("day: in within the 06:00 grace", 6, 0, "2026-03-10 05:40", "2026-03-11 11:00", 1);
        row("day: several nights", 6, 0, "2026-03-10 14:00", "2026-03-13 11:00", 3);
        row("day: several nights, late out", 6, 0, "2026-03-10 14:00", "2026-03-13 19:00", 4);
        row("hours: just opened gives the minimum", 2, 1, "2026-03-10 10:00", "2026-03-10 10:00", 1);
        row("hours: within the grace", 2, 1, "2026-03-10 10:00", "2026-03-10 11:05", 1);
        row("hours: past the grace", 2, 1, "2026-03-10 10:00", "2026-03-10 11:06", 2);
        row("hours: technician", 1, 0, "2026-03-10 10:00", "2026-03-10 12:30", 3);
        row("hourly room: four hours", 6, 1, "2026-03-10 10:00", "2026-03-10 14:00", 4);
        row("hourly room: past five hours turns into a day", 6, 1, "2026-03-10 10:00", "2026-03-10 15:06", 1, true);
        row("hourly room: across 00:00 turns into a day", 6, 1, "2026-03-10 21:00", "2026-03-11 00:10", 1, true);
        row("hourly room: 00:00 within the grace", 6, 1, "2026-03-10 21:00", "2026-03-11 00:04", 3);
        row("goods: as stored", 0, 0, "2026-03-10 10:00", "2026-03-12 10:00", 0);
    }
    void rules()
    {
        QFETCH(int, mtlType);
        QFETCH(int, hourJF);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(double, quantity);
        QFETCH(bool, turned);
        const Accrual a = Accrue(HotelJFRules::From(HotelJFDesignValues()), TimeBillingOf(mtlType, hourJF), start, end);
        QCOMPARE(a.quantity, quantity);
        QCOMPARE(a.turnedToDay, turned);
    }

    // Settings switched off by empty texts: plain calendar days, no half
    // days, no minimum hours, no turning into a day.
    void rulesOff()
    {
        const HotelJFRules off = HotelJFRules::From(QStringList(HotelJFCount, QString()));
        QCOMPARE(BilledDays(off, at("2026-03-10 03:00"), at("2026-03-12 20:00")), 2.0);
        QCOMPARE(BilledHours(off, at("2026-03-10 10:00"), at("2026-03-10 10:00")), 0.0);
        QVERIFY(!HourRoomTurnsToDay(off, at("2026-03-10 10:00"), at("2026-03-11 10:00")));
    }

    // The next step after a save: open leads to adding consumption, adding
    // consumption to the check-out, in the hotel numbering of a hotel room;
    // anything else only closes the bill form.
    void nextStep()
    {
        QList<QPair<long, long>> opened;
        InstallHotelNextOpener([&](long next, long type, std::shared_ptr<clsHotel>) {
            opened << qMakePair(next, type);
            return Result::Ok();
        });
        auto rec = std::make_shared<clsHotel>();
        rec->IsHotel = 1;
        QVERIFY(OpenHotelOrderNext(1162, rec));
        QVERIFY(OpenHotelOrderNext(1164, rec));
        QVERIFY(OpenHotelOrderNext(1166, rec));
        QVERIFY(OpenHotelOrderNext(1162, nullptr));
        InstallHotelNextOpener({});
        const QList<QPair<long, long>> expected{{1164, 2103}, {1166, 2105}, {0, 0}, {0, 0}};
        QCOMPARE(opened, expected);
    }

    void settings_data() { dbtest::AddKindRows(); }
    // The settings kept in the set: written once, read back; a set without
    // them works with the design values.
    void settings()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        gstrHotelJF() = QStringList(HotelJFCount, QStringLiteral("x"));
        QVERIFY(LoadHotelJF(*c));
        QCOMPARE(gstrHotelJF(), HotelJFDesignValues());
        QStringList mine = HotelJFDesignValues();
        mine[8] = QStringLiteral("0");
        mine[0] = QStringLiteral("07:30");
        QVERIFY(SaveHotelJF(*c, mine));
        QVERIFY(SaveHotelJF(*c, mine)); // saved again: still one row a code
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Pub_ParmSet Where Code Like 'HotelJF%'")), 11.0);
        gstrHotelJF() = HotelJFDesignValues();
        QVERIFY(LoadHotelJF(*c));
        QCOMPARE(gstrHotelJF(), mine);
    }

    void totals_data() { dbtest::AddKindRows(); }
    // A running room line counts what it accrued now; a goods line as
    // stored; a stay with an EndDate bills no further than it.
    void totals()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        QVERIFY(addStay(*c, 1, QStringLiteral("K1"), QStringLiteral("101")));
        QVERIFY(addLine(*c, {1, "K1", "101", "主房间费", 6, 1, 200, "2026-03-10 14:00"}));
        QVERIFY(addLine(*c, {2, "K1", "G01", "啤酒", 0, 3, 10, "2026-03-10 20:00"}));
        QVERIFY(addStay(*c, 2, QStringLiteral("K2"), QStringLiteral("102"), "2026-03-11 11:00"));
        QVERIFY(addLine(*c, {3, "K2", "102", "主房间费", 6, 1, 300, "2026-03-10 14:00"}));
        // A room line returned while it ran, and its counter-line: they
        // cancel out, whatever the clock says.
        QVERIFY(addLine(*c, {4, "K1", "V02", "房间费", 2, 1, 80, "2026-03-10 15:00"}));
        QVERIFY(addLine(*c, {5, "K1", "V02", "房间费", 2, -1, 80, "2026-03-10 15:00"}));
        QVERIFY(exec(*c, QStringLiteral("Update Hotel_XFMX Set TDFlag=1, Remark='已退单' Where ID=4")));
        testsupport::FixedClock clock(at("2026-03-12 13:00"));
        clsHotel rec;
        QVERIFY(CalcHotel(*c, QStringLiteral("K1"), &rec));
        QCOMPARE(rec.TotalPrice, 2.5 * 200 + 30);
        QCOMPARE(number(*c, QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='K1'")), 530.0);
        // Past its EndDate: one night, whatever the clock says.
        QVERIFY(CalcHotel(*c, QStringLiteral("K2"), &rec));
        QCOMPARE(rec.TotalPrice, 300.0);
        // The stored row is not touched by reading.
        QCOMPARE(number(*c, QStringLiteral("Select Amount From Hotel_XFMX Where ID=1")), 1.0);
    }

    void stopRestart_data() { dbtest::AddKindRows(); }
    // A stop stores what accrued to that moment; the stopped span is not
    // billed after the restart; a technician goes idle at the stop and is
    // busy again at the restart.
    void stopRestart()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        QVERIFY(exec(*c, QStringLiteral("Insert Into YL_JS (ID, OrderNo, Code, Name, JSState) Values (1, 1, 'JS01', '小王', '忙')")));
        QVERIFY(addStay(*c, 1, QStringLiteral("K1"), QStringLiteral("V01")));
        QVERIFY(addLine(*c, {1, "K1", "V01", "房间费", 2, 1, 60, "2026-03-10 10:00"}));
        QVERIFY(addLine(*c, {2, "K1", "T01", "按摩", 1, 1, 100, "2026-03-10 10:00", 0, "JS01"}));
        QList<clsMtlPtr> lines;
        {
            testsupport::FixedClock clock(at("2026-03-10 11:30"));
            QVERIFY(StayLines(*c, QStringLiteral("K1"), lines));
            QCOMPARE(lines.size(), 2);
            for (const clsMtlPtr& m : lines) {
                bool changed = false;
                const Result r = ProcEditStopJS(*c, *m, 1, &changed);
                QVERIFY2(r, qPrintable(r.reason));
                QVERIFY(changed);
            }
            QCOMPARE(number(*c, QStringLiteral("Select Amount From Hotel_XFMX Where ID=1")), 2.0);
            QCOMPARE(number(*c, QStringLiteral("Select SumP From Hotel_XFMX Where ID=1")), 120.0);
            QCOMPARE(hoteltest::text(*c, QStringLiteral("Select JSState From YL_JS Where Code='JS01'")), QStringLiteral("闲"));
        }
        {
            // Stopped: the clock moves, the amount does not.
            testsupport::FixedClock clock(at("2026-03-10 14:00"));
            clsHotel rec;
            QVERIFY(CalcHotel(*c, QStringLiteral("K1"), &rec));
            QCOMPARE(rec.TotalPrice, 120.0 + 200.0);
            for (const clsMtlPtr& m : lines)
                QVERIFY(ProcEditStopJS(*c, *m, 0));
            QCOMPARE(hoteltest::text(*c, QStringLiteral("Select JSState From YL_JS Where Code='JS01'")), QStringLiteral("忙"));
        }
        {
            // 1:30 before the stop and 1:10 after the restart: 2:40 -> 3 hours.
            testsupport::FixedClock clock(at("2026-03-10 15:10"));
            clsHotel rec;
            QVERIFY(CalcHotel(*c, QStringLiteral("K1"), &rec));
            QCOMPARE(rec.TotalPrice, 3 * 60.0 + 3 * 100.0);
        }
    }

    void stopRefusals_data() { dbtest::AddKindRows(); }
    // A line not saved is refused; a goods line changes nothing.
    void stopRefusals()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        clsMtl fresh;
        fresh.MtlType = 6;
        const Result r = ProcEditStopJS(*c, fresh, 1);
        QVERIFY(!r);
        QCOMPARE(r.reason, QStringLiteral("还未保存，不能停止计费！"));
        QVERIFY(addStay(*c, 1, QStringLiteral("K1"), QStringLiteral("101")));
        QVERIFY(addLine(*c, {1, "K1", "G01", "啤酒", 0, 3, 10, "2026-03-10 20:00"}));
        QList<clsMtlPtr> lines;
        QVERIFY(StayLines(*c, QStringLiteral("K1"), lines));
        bool changed = true;
        QVERIFY(ProcEditStopJS(*c, *lines[0], 1, &changed));
        QVERIFY(!changed);
        QCOMPARE(number(*c, QStringLiteral("Select StopJS From Hotel_XFMX Where ID=1")), 0.0);
    }

    void saveLines_data() { dbtest::AddKindRows(); }
    // The line rewrite: a failure part way leaves the stored lines and the
    // queue as they were and marks nothing saved; a save writes every row,
    // marks the lines saved, and rotates a new technician once from his
    // place in the queue now (not the one he was picked at).
    void saveLines()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(exec(*c, QStringLiteral("Insert Into YL_JS (ID, OrderNo, Code, Name, JSState) Values (?, ?, ?, ?, '闲')"),
                         {i, i, QStringLiteral("JS0%1").arg(i), QStringLiteral("技师%1").arg(i)}));
        QVERIFY(addStay(*c, 1, QStringLiteral("K1"), QStringLiteral("101")));
        QVERIFY(addLine(*c, {1, "K1", "G01", "啤酒", 0, 3, 10, "2026-03-10 20:00"}));
        testsupport::FixedClock clock(at("2026-03-10 21:00"));
        grid::GridModel g;
        g.SetCols(4);
        g.SetFixedRows(1);
        g.SetRows(1);
        g.SetColKey(1, QStringLiteral("CLCode"));
        g.SetColKey(2, QStringLiteral("CLName"));
        g.SetColKey(3, QStringLiteral("Amount"));
        QVERIFY(LoadPropMtlRs(*c, g, QStringLiteral("Hotel_XFMX"), QStringLiteral("K1"), true));
        QCOMPARE(g.Rows(), 2);
        auto tech = std::make_shared<clsMtl>();
        tech->MtlType = 1;
        tech->Code = QStringLiteral("T01");
        tech->Name = QStringLiteral("按摩");
        tech->CodeEx = QStringLiteral("JS02");
        tech->CusText1 = QStringLiteral("轮单");
        tech->OrderNo = 2; // his place when picked
        tech->SetAmount(1);
        tech->SetOriginPrice(100);
        g.SetRows(3);
        UpdateMtlToGrid(g, tech, 2, false);
        // Meanwhile the queue moved: JS02 is now fourth.
        QVERIFY(exec(*c, QStringLiteral("Update YL_JS Set OrderNo=2 Where Code='JS03'")));
        QVERIFY(exec(*c, QStringLiteral("Update YL_JS Set OrderNo=3 Where Code='JS04'")));
        QVERIFY(exec(*c, QStringLiteral("Update YL_JS Set OrderNo=4 Where Code='JS02'")));
        clsHotel rec;
        rec.BillCode = QStringLiteral("K1");
        const QString queue = QStringLiteral("Select Code From YL_JS Order By OrderNo");
        auto order = [&] {
            QStringList out;
            if (db::RecordsetPtr rs = c->OpenRecordset(queue))
                for (; !rs->Eof(); rs->MoveNext())
                    out << rs->Text(QStringLiteral("Code"));
            return out.join(QLatin1Char(','));
        };
        {
            HotelStayFailAt fail(QStringLiteral("Update YL_JS Set OrderNo=?"));
            QVERIFY(!SaveXFMX(*c, g, &rec));
        }
        QVERIFY(!tech->IsSaved);
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='K1'")), 1.0);
        QCOMPARE(order(), QStringLiteral("JS01,JS03,JS04,JS02,JS05"));
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select JSState From YL_JS Where Code='JS02'")), QStringLiteral("闲"));

        const Result r = SaveXFMX(*c, g, &rec);
        QVERIFY2(r, qPrintable(r.reason));
        QVERIFY(tech->IsSaved);
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select OrderNo From Hotel_XFMX Where CLCode='T01'")), QStringLiteral("2"));
        QCOMPARE(order(), QStringLiteral("JS01,JS03,JS04,JS05,JS02"));
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select JSState From YL_JS Where Code='JS02'")), QStringLiteral("忙"));
        QCOMPARE(number(*c, QStringLiteral("Select TotalPrice From Hotel_BKKD Where BillCode='K1'")), 130.0);
        // Saved again: a saved technician line does not move him again.
        QVERIFY(SaveXFMX(*c, g, &rec));
        QCOMPARE(order(), QStringLiteral("JS01,JS03,JS04,JS05,JS02"));
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='K1'")), 2.0);
        // Given away later (the gift marks the stored line unsaved again) after
        // the queue moved on and he was stopped: written again, he keeps his
        // place and stays free, and the line keeps its identifier.
        const QString techID = hoteltest::text(*c, QStringLiteral("Select ID From Hotel_XFMX Where CLCode='T01'"));
        QVERIFY(exec(*c, QStringLiteral("Update YL_JS Set OrderNo=4, JSState='闲' Where Code='JS02'")));
        QVERIFY(exec(*c, QStringLiteral("Update YL_JS Set OrderNo=5 Where Code='JS05'")));
        tech->SetCJPrice(0);
        tech->IsSaved = false;
        QVERIFY(SaveXFMX(*c, g, &rec));
        QCOMPARE(order(), QStringLiteral("JS01,JS03,JS04,JS02,JS05"));
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select JSState From YL_JS Where Code='JS02'")), QStringLiteral("闲"));
        QCOMPARE(hoteltest::text(*c, QStringLiteral("Select ID From Hotel_XFMX Where CLCode='T01'")), techID);
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='K1'")), 2.0);
    }

    void topUp_data() { dbtest::AddKindRows(); }
    // The top-up is removed before the totals are taken, so a second check-out
    // preparation tops up to the minimum again instead of by nothing or twice.
    void topUp()
    {
        HOTEL_SET(c);
        QVERIFY(reset(*c));
        QVERIFY(exec(*c, QStringLiteral("Delete From YL_SP")));
        QVERIFY(exec(*c, QStringLiteral("Insert Into YL_SP (ID, Code, State, BillCode, ParentID) Values (7, 'S001', 1, 'K1', 0)")));
        QVERIFY(addStay(*c, 1, QStringLiteral("K1"), QStringLiteral("S001")));
        QVERIFY(addLine(*c, {1, "K1", "G01", "套餐", 0, 1, 320, "2026-03-10 20:00"}));
        clsHotel rec;
        rec.ID = 7;
        rec.Code = QStringLiteral("S001");
        rec.BillCode = QStringLiteral("K1");
        rec.MinConsume = 500;
        for (int round = 0; round < 2; ++round) {
            const Result r = ApplyMinConsume(*c, rec);
            QVERIFY2(r, qPrintable(r.reason));
            QCOMPARE(rec.TotalPrice, 500.0);
            QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'")), 1.0);
            QCOMPARE(number(*c, QStringLiteral("Select SumP From Hotel_XFMX Where CLName='最低消费补差价'")), 180.0);
        }
        // Consumption above the minimum: the top-up goes.
        QVERIFY(exec(*c, QStringLiteral("Update Hotel_XFMX Set SumP=600, Amount=1, Price=600, CJPrice=600, OriginPrice=600 Where ID=1")));
        QVERIFY(ApplyMinConsume(*c, rec));
        QCOMPARE(rec.TotalPrice, 600.0);
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'")), 0.0);
        // A failure on the way leaves the top-up as it was.
        QVERIFY(exec(*c, QStringLiteral("Update Hotel_XFMX Set SumP=320, Price=320, CJPrice=320, OriginPrice=320 Where ID=1")));
        QVERIFY(ApplyMinConsume(*c, rec));
        {
            HotelStayFailAt fail(QStringLiteral("Update Hotel_BKKD Set TotalSumHK"));
            QVERIFY(!ApplyMinConsume(*c, rec));
        }
        QCOMPARE(number(*c, QStringLiteral("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'")), 1.0);
    }
};

QTEST_GUILESS_MAIN(TstHotelBilling)
#include "tst_hotel_billing.moc"
