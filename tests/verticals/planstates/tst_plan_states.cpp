// The states of maintenance and inspection plans on account sets of both
// kinds, with the clock fixed: the state of each kind of plan per band of
// next dates, recomputed for one plan and refreshed for a whole table (the
// same table of bands both ways; switched-off plans and run-hour plans left
// to themselves by the refresh), the hours a run-hour plan counts, and the
// dates a plan moves on to when it is carried out.
#include "core/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "verticals/EquipPlans.h"
#include "verticals/EquipServices.h"
#include "../../platform/db/DbFixture.h"
#include "../../TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace {

// True just for a server row when the test server did not answer, so the file rows run everywhere.
// The caller does the QSKIP itself, because that macro returns from the function it stands in.
bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// Records the failure through qFail instead of QFAIL, whose bare return does not fit a function
// with a result. qFail does not leave the caller, so each use has to check the answer and stop.
bool exec(db::Connection& c, const QString& sql, const QVariantList& params = {})
{
    if (c.Execute(sql, params))
        return true;
    QTest::qFail(qPrintable(c.LastError() + QStringLiteral(" in ") + sql), __FILE__, __LINE__);
    return false;
}

// The clock of every test: 2026-06-15 10:30.
const QDate kToday(2026, 6, 15);
// A moment counted in days from kToday, negative for the past: at(30, 18) is 2026-07-15 18:00.
// Without a time it is midnight, which stamp() prints as the date alone.
QDateTime at(int days, int hour = 0, int minute = 0)
{
    return QDateTime(kToday.addDays(days), QTime(hour, minute));
}

// Prints "-" for a null or unreadable date and adds the time when it is not midnight, so a next
// date that should carry hours cannot pass as a plain day.
QString stamp(const QVariant& v)
{
    const QDateTime t = v.toDateTime();
    if (!t.isValid())
        return QStringLiteral("-");
    return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("yyyy-MM-dd")) : t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// Each test takes the set of its kind from set(), writes plans with plan(), calls the plans
// functions and reads the rows back with stateOf() or datesOf(). Sets are shared between the
// tests, so a test may rely on nothing but the rows it wrote itself after set().
class TstPlanStates : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Names of the databases made on the server, to be dropped at the end. File sets are not
    // listed, since they go with the temporary folder.
    QStringList m_created;
    // One open connection per kind, kept for the whole run. The plain pointers set() hands out
    // stay valid until cleanupTestCase() empties this map.
    QMap<int, std::shared_ptr<db::Connection>> m_sets;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_program;

    // The set of the kind, made from the shipped template once; the plan,
    // repair, inspection and running tables emptied.
    db::Connection* set(int kind)
    {
        if (!m_sets.contains(kind)) {
            auto c = std::make_shared<db::Connection>();
            // The random hexadecimal ending keeps runs that share one server from meeting in the
            // same database name.
            const QString name = QStringLiteral("vbt_plans%1").arg(QRandomGenerator::global()->generate(), 0, 16);
            const QString source = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq");
            QString why;
            if (kind == db::KindFile) {
                c->SetKind(db::KindFile);
                const QString file = m_dir.filePath(name + QStringLiteral(".sys"));
                why = c->CreateDatabase(file, source);
                c->SetSource(file);
            } else {
                dbtest::SetServer(*c, dbtest::TestServer());
                why = c->CreateDatabase(name, source);
                c->SetDBName(name);
                // Noted before the result of the creation is looked at, so a database left half
                // made is dropped at the end as well.
                m_created << name;
            }
            if (!why.isEmpty()) {
                QTest::qFail(qPrintable(why), __FILE__, __LINE__);
                return nullptr;
            }
            if (!c->Open()) {
                QTest::qFail(qPrintable(c->LastError()), __FILE__, __LINE__);
                return nullptr;
            }
            // Stored only after a successful Open(), so a failed attempt leaves no entry and the
            // next test tries again under a new name.
            m_sets[kind] = c;
        }
        db::Connection* c = m_sets[kind].get();
        // The tests insert fixed IDs and count all running hours of equipment 1, so rows left by
        // an earlier data row would clash with the new ones or change the sums.
        for (const char* sql : {"Delete From Equip_WXJH", "Delete From Equip_JYJH", "Delete From Equip_WX",
                                "Delete From Equip_YX", "Delete From Equip_JYJLM", "Delete From Equip_JYJLD"})
            if (!exec(*c, QString::fromUtf8(sql)))
                return nullptr;
        return c;
    }

    bool plan(db::Connection& c, const QString& table, long id, int kind, int state, const QVariant& dateN,
              double period = 0, const QString& unit = QStringLiteral("月"), long equip = 1)
    {
        // The table name has to be put into the text because SQL cannot bind names; the values are
        // bound. DateL starts as null, so a date found there later was written by the code under
        // test. An invalid dateN is stored as null too, which gives the plan without a next date.
        return exec(c,
                    QStringLiteral("Insert Into %1 (ID, ObjID, JHType, JHState, DateL, DateN, Period, PeriodUnit) "
                                   "Values (?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    {qlonglong(id), qlonglong(equip), kind, state, QVariant(QMetaType(QMetaType::QDateTime)),
                     dateN.toDateTime().isValid() ? dateN : QVariant(), period, unit});
    }

    // Answers -1 for a failed query or an absent plan; no test expects that number, so neither
    // case can pass as a state.
    int stateOf(db::Connection& c, const QString& table, long id)
    {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select JHState From %1 Where ID=?").arg(table), {qlonglong(id)});
        return rs && !rs->Eof() ? int(rt::Val(rs->Text(QStringLiteral("JHState")))) : -1;
    }

    // Joins both dates and the state into one text, so that a single comparison shows a move that
    // changed one of them and not the others.
    QString datesOf(db::Connection& c, const QString& table, long id)
    {
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select DateL, DateN, JHState From %1 Where ID=?").arg(table),
                                              {qlonglong(id)});
        if (!rs || rs->Eof())
            return QStringLiteral("<none>");
        return stamp(rs->Value(QStringLiteral("DateL"))) + QLatin1Char('|') + stamp(rs->Value(QStringLiteral("DateN"))) +
               QLatin1Char('|') + rs->Text(QStringLiteral("JHState"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_program = std::make_unique<testsupport::ProgramFolder>();
        // Fixed before any state is computed: the expected bands are distances from 2026-06-15 and
        // would drift with the real date.
        rt::FixClock(QDateTime(kToday, QTime(10, 30)));
    }
    void cleanupTestCase()
    {
        rt::SetClock({});
        // The connections are let go before the databases are dropped; a server such as PostgreSQL
        // refuses to drop a database that still has sessions.
        m_sets.clear();
        if (dbtest::TestServer().ok) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_created)
                admin.DropDatabase(n);
        }
        m_program.reset();
        m_shell.reset();
    }

    // One plan of each case in a maintenance plan table: its state after
    // the per-plan recomputation and after the refresh of the whole table.
    // The run-hour plans (kind 1) ran 10 hours since their last maintenance.
    void statesPerBand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("planKind");
        QTest::addColumn<int>("state");
        QTest::addColumn<QDateTime>("dateN");
        QTest::addColumn<double>("period");
        QTest::addColumn<int>("perPlan");
        QTest::addColumn<int>("bulk");
        const QDateTime none;
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            // Starts a row with its kind already filled in and returns it, so the remaining
            // columns are streamed on in the order declared above. The kind in front of the name
            // keeps the two sets of rows apart.
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QLatin1String(name))) << kind; };
            row("yesterday") << 0 << 6 << at(-1) << 0.0 << 2 << 2;
            row("a year ago") << 0 << 6 << at(-365) << 0.0 << 2 << 2;
            // The clock stands at 10:30, so midnight is already past and 23:59 still to come, yet
            // both give 3: whole days are compared, not times.
            row("today at midnight") << 0 << 6 << at(0) << 0.0 << 3 << 3;
            row("today, late") << 0 << 6 << at(0, 23, 59) << 0.0 << 3 << 3;
            row("tomorrow") << 0 << 2 << at(1) << 0.0 << 4 << 4;
            row("in two days") << 0 << 2 << at(2) << 0.0 << 5 << 5;
            row("in ten days") << 0 << 2 << at(10) << 0.0 << 5 << 5;
            // 18:00 on day 30 is more than 30 times 24 hours after 10:30, but still the thirtieth
            // day and so state 5; day 31 is the first to give 6.
            row("in thirty days") << 0 << 2 << at(30, 18) << 0.0 << 5 << 5;
            row("in thirty-one days") << 0 << 2 << at(31) << 0.0 << 6 << 6;
            row("date plan switched off, overdue") << 0 << 0 << at(-3) << 0.0 << 0 << 0;
            // With no next date there is nothing to place in a band, so the stored 4 stays both
            // ways.
            row("date plan without next date") << 0 << 4 << none << 0.0 << 4 << 4;
            // The 10 hours counted do not exceed the period of 10, so the plan gets 1 although its
            // date passed five days ago. The refresh leaves the stored 7, because it passes over
            // run-hour plans.
            row("hours within the period") << 1 << 7 << at(-5) << 10.0 << 1 << 7;
            row("hours over the period") << 1 << 1 << at(40) << 9.0 << 7 << 1;
            row("run-hour plan switched off") << 1 << 0 << at(-5) << 5.0 << 0 << 0;
            row("another kind keeps its state") << 2 << 5 << at(-5) << 0.0 << 5 << 5;
        }
    }
    void statesPerBand()
    {
        QFETCH(int, kind);
        QFETCH(int, planKind);
        QFETCH(int, state);
        QFETCH(QDateTime, dateN);
        QFETCH(double, period);
        QFETCH(int, perPlan);
        QFETCH(int, bulk);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate) Values (1, 1, ?)"), {at(-20)}));
        // Maintenance was on day -20, so the records of day -20 (4 hours) and day -2 (6 hours)
        // make the 10. The 50 hours of day -21 would push every run-hour row over its period if
        // they were counted.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, Period) Values (1, 1, ?, 4), (2, 1, ?, 6), "
                                        "(3, 1, ?, 50)"),
                     {at(-20), at(-2), at(-21)}));
        const QString t = QStringLiteral("Equip_WXJH");
        QVERIFY(plan(*c, t, 1, planKind, state, dateN, period));
        // A plan of the other table stays as it is.
        QVERIFY(plan(*c, QStringLiteral("Equip_JYJH"), 1, 0, 6, at(-1)));
        const Result one = plans::UndateJHState(*c, t, 1);
        QVERIFY2(one.ok, qPrintable(one.reason));
        QCOMPARE(stateOf(*c, t, 1), perPlan);
        // The refresh starts from the stored state again.
        QVERIFY(exec(*c, QStringLiteral("Update Equip_WXJH Set JHState=? Where ID=1"), {state}));
        const Result all = plans::UpdateJHStateAll(*c, t);
        QVERIFY2(all.ok, qPrintable(all.reason));
        QCOMPARE(stateOf(*c, t, 1), bulk);
        // This plan was due yesterday but holds 6, while an overdue plan gets 2. Finding 6 here
        // shows that both calls kept to the table they were given.
        QCOMPARE(stateOf(*c, QStringLiteral("Equip_JYJH"), 1), 6);
    }

    // Every day gets one band, and the bands follow each other without a gap.
    void bandsCoverEveryDay()
    {
        QCOMPARE(plans::DateState(-100000), int(plans::StateOverdue));
        QCOMPARE(plans::DateState(100000), int(plans::StateLater));
        // The range runs past the edges used in the rows above (-1, 0, 1, 2, 30 and 31) on both
        // sides.
        for (qint64 d = -5; d <= 40; ++d) {
            int matches = 0;
            // A band without fromDays or toDays is open on that side. Counting the matches instead
            // of stopping at the first finds overlaps (2) as well as gaps (0).
            for (const plans::DateBand& b : plans::DateBands())
                if ((!b.fromDays || d >= *b.fromDays) && (!b.toDays || d <= *b.toDays))
                    ++matches;
            QCOMPARE(matches, 1);
        }
    }

    // The hours a run-hour plan counts: from the day of the latest
    // maintenance (or inspection) on, that day included, whatever its time;
    // every hour when there was none.
    void runHours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("done");
        QTest::addColumn<double>("hours");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            // Counted from day -20: 4 + 6 = 10. Without any maintenance the 2.5 hours of day -30
            // join in and make 12.5.
            QTest::newRow(qPrintable(k + "since the maintenance")) << kind << "Equip_WXJH" << true << 10.0;
            QTest::newRow(qPrintable(k + "never maintained")) << kind << "Equip_WXJH" << false << 12.5;
            // Counted from day -2, which leaves 6. The name in small letters shows that the table
            // is recognised whatever its case.
            QTest::newRow(qPrintable(k + "since the inspection")) << kind << "equip_jyjh" << true << 6.0;
            QTest::newRow(qPrintable(k + "never inspected")) << kind << "Equip_JYJH" << false << 12.5;
        }
    }
    void runHours()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(bool, done);
        QFETCH(double, hours);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        // Running records of equipment 1 (2.5 h before anything was done) and of equipment 2.
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, Period) Values (1, 1, ?, 2.5), "
                                        "(2, 1, ?, 4), (3, 1, ?, 6), (4, 2, ?, 100)"),
                     {at(-30), at(-20), at(-2), at(-2)}));
        if (done) {
            // Maintained on day -20 at 14:00 (the running record of that day counts) and earlier.
            QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXDate) Values (1, 1, ?), (2, 1, ?)"),
                         {at(-20, 14), at(-40)}));
            // Inspected on day -2.
            QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_JYJLM (ID, JYDate) Values (1, ?), (2, ?)"), {at(-2, 9), at(-50)}));
            // The date of an inspection stands in its Equip_JYJLM head and the equipment in the
            // Equip_JYJLD line that names the head by PID. The older inspection of day -50 would
            // give 12.5 hours if it were taken instead of the latest.
            QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_JYJLD (ID, PID, ObjID, RelID) Values (1, 1, 1, 1), (2, 2, 1, 1)")));
        }
        // Starts at a value no row expects, so a call that reports success without setting the
        // hours fails the comparison.
        double got = -1;
        const Result r = plans::GetJHRunHours(*c, table, 1, got);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(got, hours);
    }

    // Run hours exactly the period keep the plan within it; one hour more is over.
    void runHoursAtThePeriod_data() { dbtest::AddKindRows(); }
    void runHoursAtThePeriod()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(exec(*c, QStringLiteral("Insert Into Equip_YX (ID, ObjID, DateL, Period) Values (1, 1, ?, 200)"), {at(-3)}));
        // Both plans are stored with the state opposite to the expected one, 7 for 1 and 1 for 7,
        // so a call that writes nothing cannot pass.
        QVERIFY(plan(*c, QStringLiteral("Equip_WXJH"), 1, 1, 7, at(5), 200));
        QVERIFY(plan(*c, QStringLiteral("Equip_WXJH"), 2, 1, 1, at(5), 199));
        QVERIFY(plans::UndateJHState(*c, QStringLiteral("Equip_WXJH"), 1).ok);
        QVERIFY(plans::UndateJHState(*c, QStringLiteral("Equip_WXJH"), 2).ok);
        QCOMPARE(stateOf(*c, QStringLiteral("Equip_WXJH"), 1), 1);
        QCOMPARE(stateOf(*c, QStringLiteral("Equip_WXJH"), 2), 7);
    }

    // A plan carried out: its dates and state after the move (DateL|DateN|JHState).
    void carriedOut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("planKind");
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("period");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QDate>("done");
        QTest::addColumn<QString>("expected");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind) + QStringLiteral(": ");
            const auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(k + QLatin1String(name))) << kind; };
            // April has no 31st, so the day is cut to the 30th. That date lies before the fixed
            // today, hence state 2: the state is recomputed from the new date.
            row("three months from the 31st") << 0 << 6 << 3.0 << "月" << QDate(2026, 1, 31) << "2026-01-31|2026-04-30|2";
            row("one year from the 29th of February") << 0 << 2 << 1.0 << "年" << QDate(2024, 2, 29)
                                                        << "2024-02-29|2025-02-28|2";
            row("ten days, due within the month") << 0 << 2 << 10.0 << "日" << QDate(2026, 6, 14)
                                                    << "2026-06-14|2026-06-24|5";
            // 36 hours are added to midnight of the 15th, giving noon on the 16th. The time is
            // kept in DateN, while the band looks at the day and gives 4 for tomorrow.
            row("36 hours, due tomorrow") << 0 << 2 << 36.0 << "小时" << QDate(2026, 6, 15)
                                          << "2026-06-15|2026-06-16 12:00|4";
            // 1.6 is rounded to 2 months, so 1 June becomes 1 August, 47 days ahead and therefore
            // state 6.
            row("period rounded to whole units") << 0 << 2 << 1.6 << "月" << QDate(2026, 6, 1)
                                                 << "2026-06-01|2026-08-01|6";
            row("switched off keeps everything") << 0 << 0 << 1.0 << "月" << QDate(2026, 6, 1) << "-|2026-05-01|0";
            // The plan even keeps the 6 that its date of 1 May no longer fits, and the call still
            // reports success.
            row("unknown period unit moves nothing") << 0 << 6 << 1.0 << "周" << QDate(2026, 6, 1) << "-|2026-05-01|6";
            // The dates stay, but the state is recomputed from the hours: no running records exist
            // here, and 0 hours are within 100, so 7 becomes 1.
            row("run-hour plan keeps its dates") << 1 << 7 << 100.0 << "小时" << QDate(2026, 6, 1) << "-|2026-05-01|1";
        }
    }
    void carriedOut()
    {
        QFETCH(int, kind);
        QFETCH(int, planKind);
        QFETCH(int, state);
        QFETCH(double, period);
        QFETCH(QString, unit);
        QFETCH(QDate, done);
        QFETCH(QString, expected);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(plan(*c, QStringLiteral("Equip_WXJH"), 3, planKind, state, QDateTime(QDate(2026, 5, 1), QTime(0, 0)), period,
                     unit));
        const Result r = plans::UpdatJHAllByID(*c, QStringLiteral("Equip_WXJH"), done, 3);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(datesOf(*c, QStringLiteral("Equip_WXJH"), 3), expected);
        // Carried out twice on the same day (two lines of one inspection): the same as once.
        QVERIFY(plans::UpdatJHAllByID(*c, QStringLiteral("Equip_WXJH"), done, 3).ok);
        // The next date is counted from the day the work was done, not from the stored one.
        // Otherwise the ten-day plan would move on from 2026-06-24 to 2026-07-04 at the second
        // call.
        QCOMPARE(datesOf(*c, QStringLiteral("Equip_WXJH"), 3), expected);
    }

    // The equipment services' plan calls are these; a table that is no plan
    // table is refused, a plan that is not there changes nothing.
    void servicesAndRefusals_data() { dbtest::AddKindRows(); }
    void servicesAndRefusals()
    {
        QFETCH(int, kind);
        if (noServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = set(kind);
        QVERIFY(c);
        QVERIFY(plan(*c, QStringLiteral("Equip_JYJH"), 1, 0, 6, at(0), 1, QStringLiteral("年")));
        std::unique_ptr<EquipServices> s = NewEquipServices();
        QVERIFY(s->UpdatJHAllByID(*c, QStringLiteral("Equip_JYJH"), QDate(2026, 6, 14), 1).ok);
        QCOMPARE(datesOf(*c, QStringLiteral("Equip_JYJH"), 1), QStringLiteral("2026-06-14|2027-06-14|6"));
        QVERIFY(exec(*c, QStringLiteral("Update Equip_JYJH Set DateN=? Where ID=1"), {at(-1)}));
        QVERIFY(s->UndateJHState(*c, QStringLiteral("Equip_JYJH"), 1).ok);
        QCOMPARE(stateOf(*c, QStringLiteral("Equip_JYJH"), 1), 2);
        // Plan 99 does not exist; the call counts this as success, not as an error.
        QVERIFY(plans::UndateJHState(*c, QStringLiteral("Equip_JYJH"), 99).ok);
        // One name is a real table that holds no plans, the other merely begins like a plan table,
        // so the whole name has to match. All three entry points are tried with both.
        for (const QString& bad : {QStringLiteral("EquipMent"), QStringLiteral("Equip_WXJH; Delete From EquipMent")}) {
            QVERIFY(!plans::UndateJHState(*c, bad, 1).ok);
            QVERIFY(!plans::UpdatJHAllByID(*c, bad, QDate(2026, 6, 1), 1).ok);
            QVERIFY(!plans::UpdateJHStateAll(*c, bad).ok);
        }
    }
};

// No windows are used, so a QCoreApplication is enough. The number of failures from qExec becomes
// the exit code, and the moc file is included below because the Q_OBJECT class lives in this
// source file.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstPlanStates t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_plan_states.moc"
