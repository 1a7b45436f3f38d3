// The periods of the tool-bar menus and of the accounting year: report
// periods from the day start (the week ones from Monday midnight), year and
// month edges, half-open ends, the accounting year starting in another month
// with its quarters, the first month read from the set on both kinds, and
// the menus a button gets.
#include "../SettingsHome.h"
#include "TestSupport.h"
#include "controls/DateRange.h"
#include "controls/forms/DateButtonMenu.h"
#include "core/Settings.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Intrinsics.h"
#include <QTest>

namespace {

// Whole seconds only: a millisecond part in a period's end would not show in the comparisons.
const QString kFmt = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Lists the menu keys in menu order. ButtonMenus counts from 1, hence the loop's bounds.
QStringList keys(cmdbars::ToolbarButton* b)
{
    QStringList out;
    for (int i = 1; i <= b->ButtonMenus().Count(); ++i)
        out << b->ButtonMenus().Item(i)->Key();
    return out;
}

} // namespace

// Today reaches the code in two ways: DatePeriodRange takes it as an argument, while
// TbrButtonMenuClick and DateRangeOfText take no date, so their tests set a FixedClock first.
class TestDatePeriods : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    // An empty "from" marks a key that must be refused. The end is the last second before the next
    // day start: with 08:00:00, the day of 4 March ends on 5 March at 07:59:59.
    void reportPeriods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dayStart");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDate wed(2026, 3, 4); // a Wednesday
        QTest::newRow("daycur") << wed << "daycur" << "00:00:00" << "2026-03-04 00:00:00" << "2026-03-04 23:59:59";
        // The mixed-case key also shows that keys are matched without regard to case.
        QTest::newRow("daycur from 08:00") << wed << "DayCur" << "08:00:00" << "2026-03-04 08:00:00" << "2026-03-05 07:59:59";
        QTest::newRow("daypre over the month edge") << QDate(2026, 3, 1) << "daypre" << "00:00:00" << "2026-02-28 00:00:00"
                                                    << "2026-02-28 23:59:59";
        // A single day, two days back: 4 March gives 2 March, unlike daythree below, which runs
        // from that day through today.
        QTest::newRow("dayprepre") << wed << "dayprepre" << "08:00:00" << "2026-03-02 08:00:00" << "2026-03-03 07:59:59";
        QTest::newRow("daythree") << wed << "daythree" << "00:00:00" << "2026-03-02 00:00:00" << "2026-03-04 23:59:59";
        // Only the start ignores the day start. The end still follows it, so the period reaches
        // into the morning of 5 March.
        QTest::newRow("thisweek from Monday midnight") << wed << "thisweek" << "08:00:00" << "2026-03-02 00:00:00"
                                                       << "2026-03-05 07:59:59";
        QTest::newRow("thisweek on a Monday") << QDate(2026, 3, 2) << "thisweek" << "00:00:00" << "2026-03-02 00:00:00"
                                              << "2026-03-02 23:59:59";
        // Here both ends ignore the 08:00 day start: Monday 23 February at midnight to the last
        // second of Sunday 1 March.
        QTest::newRow("lastweek to Sunday midnight") << wed << "lastweek" << "08:00:00" << "2026-02-23 00:00:00"
                                                     << "2026-03-01 23:59:59";
        // 2 January 2026 is a Friday whose week began on 29 December, so the week before it is 22
        // to 28 December.
        QTest::newRow("lastweek over the year edge") << QDate(2026, 1, 2) << "lastweek" << "00:00:00"
                                                     << "2025-12-22 00:00:00" << "2025-12-28 23:59:59";
        // Seven days ending today, not a calendar week: 26 February to 4 March.
        QTest::newRow("week") << wed << "week" << "00:00:00" << "2026-02-26 00:00:00" << "2026-03-04 23:59:59";
        // The month runs up to the end of today and not to the end of the month, so on the 1st it
        // is one day long.
        QTest::newRow("monthcur on the 1st") << QDate(2026, 3, 1) << "monthcur" << "00:00:00" << "2026-03-01 00:00:00"
                                             << "2026-03-01 23:59:59";
        // The whole month before, with both edges moved by the day start: it ends on 1 January at
        // 07:59:59.
        QTest::newRow("monthone in January") << QDate(2026, 1, 20) << "monthone" << "08:00:00" << "2025-12-01 08:00:00"
                                             << "2026-01-01 07:59:59";
        // Both half years are given whole, whatever today is: in March the first one already
        // reaches to 30 June.
        QTest::newRow("halfyear") << wed << "halfyear" << "00:00:00" << "2026-01-01 00:00:00" << "2026-06-30 23:59:59";
        QTest::newRow("halfyearnext to New Year") << wed << "halfyearnext" << "00:00:00" << "2026-07-01 00:00:00"
                                                  << "2026-12-31 23:59:59";
        // The year runs from 1 January to today, so it is complete only on 31 December; the next
        // row shows it one day long on 1 January.
        QTest::newRow("year on 31 December") << QDate(2026, 12, 31) << "year" << "00:00:00" << "2026-01-01 00:00:00"
                                             << "2026-12-31 23:59:59";
        QTest::newRow("year on 1 January") << QDate(2027, 1, 1) << "year" << "00:00:00" << "2027-01-01 00:00:00"
                                           << "2027-01-01 23:59:59";
        // The start is a fixed date, 1 January 2000; only the end follows today.
        QTest::newRow("alldate") << wed << "alldate" << "00:00:00" << "2000-01-01 00:00:00" << "2026-03-04 23:59:59";
        QTest::newRow("a plan horizon is no period") << wed << "onemonth" << "00:00:00" << "" << "";
        QTest::newRow("unknown") << wed << "nextyear" << "00:00:00" << "" << "";
    }
    void reportPeriods()
    {
        QFETCH(QDate, today);
        QFETCH(QString, key);
        QFETCH(QString, dayStart);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QDateTime f, t;
        const bool known = DatePeriodRange(key, today, QTime::fromString(dayStart, QStringLiteral("HH:mm:ss")), &f, &t);
        // The return value alone tells a known key; the two times are looked at only after true.
        QCOMPARE(known, !from.isEmpty());
        if (known) {
            QCOMPARE(f.toString(kFmt), from);
            QCOMPARE(t.toString(kFmt), to);
        }
    }

    // The menu click reads the day start from the settings; a setting that is
    // no time, or a key that is no period, changes neither picker.
    void menuClickReadsTheDayStart()
    {
        testsupport::SettingsHome home;
        // 07:30 lies before the 08:00 day start set below, yet "daycur" is expected to begin on 4
        // March at 08:00: the calendar date decides, not the time of day.
        testsupport::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(7, 30)));
        forms::DTPicker a, b;
        // A value that none of the periods used here can give, so an untouched picker is
        // recognised by it.
        const QDateTime before(QDate(2001, 1, 1), QTime(1, 1));
        a.SetValue(before);
        b.SetValue(before);
        SaveRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("25:00:00"));
        QVERIFY(!TbrButtonMenuClick(QStringLiteral("daycur"), &a, &b));
        QCOMPARE(a.DateTime(), before);
        SaveRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("08:00:00"));
        // The day start is valid by now, so the refusal comes from the key: "sixmonth" belongs to
        // the plan horizons that InitDateButtonMenu puts in for kind 2.
        QVERIFY(!TbrButtonMenuClick(QStringLiteral("sixmonth"), &a, &b));
        QCOMPARE(b.DateTime(), before);
        QVERIFY(TbrButtonMenuClick(QStringLiteral("DAYCUR"), &a, &b));
        QCOMPARE(a.DateTime().toString(kFmt), QStringLiteral("2026-03-04 08:00:00"));
        QCOMPARE(b.DateTime().toString(kFmt), QStringLiteral("2026-03-05 07:59:59"));
    }

    // The accounting periods of a year that begins in another month: the
    // year is named by the calendar year it begins in, its quarters count
    // from its first month.
    void accountingYearFromAnotherMonth_data()
    {
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDate feb(2026, 2, 14), may(2026, 5, 3), apr1(2026, 4, 1), nov(2026, 11, 9);
        // February comes before the first month, so the year it belongs to began in April 2025.
        QTest::newRow("April: 本年 in February") << 4 << feb << "会计本年" << "2025-04-01 00:00:00" << "2026-03-31 23:59:59";
        // The first day of the first month already counts to the new year.
        QTest::newRow("April: 本年 on 1 April") << 4 << apr1 << "会计本年" << "2026-04-01 00:00:00" << "2027-03-31 23:59:59";
        QTest::newRow("April: 上年 in February") << 4 << feb << "会计上年" << "2024-04-01 00:00:00" << "2025-03-31 23:59:59";
        // Counted from April the quarters begin in April, July, October and January, so February
        // falls in the fourth.
        QTest::newRow("April: 本季 in February") << 4 << feb << "会计本季" << "2026-01-01 00:00:00" << "2026-03-31 23:59:59";
        QTest::newRow("April: 本季 in May") << 4 << may << "会计本季" << "2026-04-01 00:00:00" << "2026-06-30 23:59:59";
        // May is in the first quarter, so the one before it is the last quarter of the previous
        // accounting year, January to March.
        QTest::newRow("April: 上季 in May") << 4 << may << "会计上季" << "2026-01-01 00:00:00" << "2026-03-31 23:59:59";
        // The accounting period is one calendar month, whatever month the year begins in.
        QTest::newRow("April: 本期 in February") << 4 << feb << "会计本期" << "2026-02-01 00:00:00" << "2026-02-28 23:59:59";
        QTest::newRow("April: 上期 on 1 April") << 4 << apr1 << "会计上期" << "2026-03-01 00:00:00" << "2026-03-31 23:59:59";
        QTest::newRow("October: 本季 in November") << 10 << nov << "会计本季" << "2026-10-01 00:00:00" << "2026-12-31 23:59:59";
        // Stepping back from the first quarter, October to December, gives July to September,
        // which still belongs to the accounting year begun in October 2025.
        QTest::newRow("October: 上季 in November") << 10 << nov << "会计上季" << "2026-07-01 00:00:00" << "2026-09-30 23:59:59";
        QTest::newRow("October: 本年 in November") << 10 << nov << "会计本年" << "2026-10-01 00:00:00" << "2027-09-30 23:59:59";
        QTest::newRow("October: 本年 in May") << 10 << may << "会计本年" << "2025-10-01 00:00:00" << "2026-09-30 23:59:59";
        // With a January start the step back also crosses the calendar year.
        QTest::newRow("January: 上季 of a first quarter") << 1 << feb << "会计上季" << "2025-10-01 00:00:00"
                                                           << "2025-12-31 23:59:59";
        QTest::newRow("calendar 上季 stays calendar") << 4 << may << "上季" << "2026-01-01 00:00:00" << "2026-03-31 23:59:59";
    }
    void accountingYearFromAnotherMonth()
    {
        QFETCH(int, startMonth);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(QString, to);
        testsupport::FixedClock clock(QDateTime(today, QTime(16, 0)));
        AccountingStartMonth() = startMonth;
        QDateTime f, t;
        const bool known = DateRangeOfText(text, &f, &t);
        // The start month is global state. It is put back before the first check, because a
        // failing QVERIFY or QCOMPARE leaves the function at once and later tests would run with
        // the wrong month.
        AccountingStartMonth() = 1;
        QVERIFY(known);
        QCOMPARE(f.toString(kFmt), from);
        QCOMPARE(t.toString(kFmt), to);
    }

    // The first month comes from the set's parameters.
    void firstMonthFromTheSet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void firstMonthFromTheSet()
    {
        QFETCH(int, kind);
        // Only the server row depends on the environment; without a test server it is skipped and
        // the file row still runs.
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        db::Connection* c = m_scratch.open(kind);
        QVERIFY(c);
        // The table is created without asking whether it exists, so the set opened here must not
        // have it yet.
        QVERIFY(c->Execute(QStringLiteral("Create Table Pub_ParmSet (Code VARCHAR(50), Value TEXT)")));
        // Any month but January will do: the 1 expected next then proves that loading without a
        // row sets the month and does not just leave it alone.
        AccountingStartMonth() = 7;
        LoadAccountingPeriod(*c);
        QCOMPARE(AccountingStartMonth(), 1); // no row: January
        QVERIFY(c->Execute(QStringLiteral("Insert Into Pub_ParmSet (Code, Value) Values ('AccStartMonth', '4')")));
        LoadAccountingPeriod(*c);
        QCOMPARE(AccountingStartMonth(), 4);
        // Months run from 1 to 12, so 13 falls back to January and does not keep the 4 loaded
        // before. That also leaves the global at 1 for the tests that follow.
        QVERIFY(c->Execute(QStringLiteral("Update Pub_ParmSet Set Value='13'")));
        LoadAccountingPeriod(*c);
        QCOMPARE(AccountingStartMonth(), 1);
    }

    // Kind 0 twice fills the periods once; kind 2 puts the plan horizons in
    // their place, and kind 0 brings the periods back; another kind makes a
    // plain button and keeps the menu.
    void buttonMenus()
    {
        cmdbars::Toolbar bar;
        cmdbars::ToolbarButton* b = bar.Buttons().Add(0, QStringLiteral("Find"), QStringLiteral("查询"));
        InitDateButtonMenu(b, 0);
        // Kind 1 straight after kind 0 must leave the same thirteen keys. The lists are compared
        // whole, so a second filling would show as doubled entries.
        InitDateButtonMenu(b, 1);
        QCOMPARE(b->Style(), int(cmdbars::tbrDropdown));
        // Each of these keys has a row in reportPeriods_data; a key added to the menu needs a
        // range in DatePeriodRange too, or clicking it changes nothing.
        const QStringList periods{"daycur",   "daypre",   "dayprepre", "daythree", "thisweek",     "lastweek", "week",
                                  "monthcur", "monthone", "halfyear",  "halfyearnext", "year", "alldate"};
        QCOMPARE(keys(b), periods);
        QCOMPARE(b->Tag().toInt(), 1);
        InitDateButtonMenu(b, 2);
        QCOMPARE(keys(b), (QStringList{"onemonth", "threemonth", "sixmonth", "twelvemonth"}));
        // Counted from 1, so item 4 is the last one, "twelvemonth".
        QCOMPARE(b->ButtonMenus().Item(4)->Text(), QStringLiteral("一年内付款计划"));
        InitDateButtonMenu(b, 0);
        QCOMPARE(keys(b), periods);
        // The style goes back to default while the entries stay; they are the periods filled by
        // the call before.
        InitDateButtonMenu(b, 3);
        QCOMPARE(b->Style(), int(cmdbars::tbrDefault));
        QCOMPARE(keys(b), periods);
        // Nothing is checked afterwards: the test passes if the call returns with no button given.
        InitDateButtonMenu(nullptr, 0);
    }
};

QTEST_MAIN(TestDatePeriods)
#include "tst_date_periods.moc"
