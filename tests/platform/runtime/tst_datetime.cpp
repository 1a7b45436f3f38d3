// Date arithmetic, parts, weekdays and date conversion.
#include "RtErrorCheck.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include <QTest>
#include <QThread>
#include <ctime>

using namespace rt;

namespace {
// Builds a local time. Left-out time parts are 0, so dt(2026, 1, 31) is midnight, the value that a
// date without a time converts to.
QDateTime dt(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, n, s));
}
} // namespace

// Checks date arithmetic, date parts and date conversion with tables of fixed dates, then the
// clock behind Now against the real one. The table tests depend only on their rows. The two clock
// tests change state of the whole process, a replaced clock in one and the TZ variable in the
// other, and each has to put it back for whatever runs next. Both read the real time more than
// once, so they compare within bounds instead of expecting one exact moment.
class TestDateTime : public QObject {
    Q_OBJECT
private slots:
    void dateAdd_data();
    void dateAdd();
    void dateAddErrors();
    void dateDiff_data();
    void dateDiff();
    void datePart_data();
    void datePart();
    void weekday_data();
    void weekday();
    void isDateAndCDate_data();
    void isDateAndCDate();
    void cdateValues_data();
    void cdateValues();
    void nowIsTheCurrentWholeSecond();
    void nowFollowsTheZone();
};

// Months, quarters and years keep the day of the month and clip it to the last day when the target
// month is shorter. The other intervals add a fixed length of time.
void TestDateTime::dateAdd_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<double>("number");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("month clips to February") << "m" << 1.0 << dt(2026, 1, 31) << dt(2026, 2, 28);
    QTest::newRow("month clips in a leap year") << "m" << 1.0 << dt(2024, 1, 31) << dt(2024, 2, 29);
    QTest::newRow("month back clips") << "m" << -1.0 << dt(2026, 3, 31) << dt(2026, 2, 28);
    QTest::newRow("month keeps the time") << "m" << 1.0 << dt(2026, 1, 31, 10, 20, 30) << dt(2026, 2, 28, 10, 20, 30);
    // December plus 13 months is one year and one month on: January 2028.
    QTest::newRow("months over a year end") << "m" << 13.0 << dt(2026, 12, 15) << dt(2028, 1, 15);
    QTest::newRow("year from 29 February") << "yyyy" << 1.0 << dt(2024, 2, 29) << dt(2025, 2, 28);
    // A quarter is three months, which leads to 30 February and is clipped to the 28th.
    QTest::newRow("quarter clips") << "q" << 1.0 << dt(2026, 11, 30) << dt(2027, 2, 28);
    QTest::newRow("day over a year end") << "d" << 1.0 << dt(2026, 12, 31, 23) << dt(2027, 1, 1, 23);
    // "y" is the day of the year and adds single days; only "yyyy" adds years. In the same way "w"
    // below adds days, and "ww" adds weeks.
    QTest::newRow("day of year adds days") << "y" << 1.0 << dt(2026, 2, 28) << dt(2026, 3, 1);
    QTest::newRow("weekday adds days") << "w" << 7.0 << dt(2026, 1, 1) << dt(2026, 1, 8);
    QTest::newRow("week") << "ww" << -1.0 << dt(2026, 1, 1) << dt(2025, 12, 25);
    QTest::newRow("hours over midnight") << "h" << 25.0 << dt(2026, 1, 31, 0, 30) << dt(2026, 2, 1, 1, 30);
    QTest::newRow("minutes back over a year end") << "n" << -90.0 << dt(2026, 1, 1, 0, 30) << dt(2025, 12, 31, 23, 0);
    QTest::newRow("seconds") << "s" << 3661.0 << dt(2026, 1, 1) << dt(2026, 1, 1, 1, 1, 1);
    // The interval is read without regard to case. The two months are added in one step: going
    // through February would clip to the 28th and end on 28 March.
    QTest::newRow("interval in capitals") << "M" << 2.0 << dt(2026, 1, 31) << dt(2026, 3, 31);
    // The number is rounded to a whole one first. 1.6 becomes 2 and, in the next row, 2.5 goes to
    // the even 2, so both end on 3 January.
    QTest::newRow("fraction rounds") << "d" << 1.6 << dt(2026, 1, 1) << dt(2026, 1, 3);
    QTest::newRow("half rounds to even") << "d" << 2.5 << dt(2026, 1, 1) << dt(2026, 1, 3);
}

void TestDateTime::dateAdd()
{
    QFETCH(QString, interval);
    QFETCH(double, number);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, expected);
    QCOMPARE(DateAdd(interval, number, start), expected);
}

void TestDateTime::dateAddErrors()
{
    // errInvalidCall stands for an unknown interval as well as for a result whose year is not
    // accepted. An invalid start date is a type mismatch instead.
    QVERIFY_RT_ERROR(DateAdd(QStringLiteral("x"), 1, dt(2026, 1, 1)), errInvalidCall);
    QVERIFY_RT_ERROR(DateAdd(QStringLiteral("yyyy"), -1950, dt(2026, 1, 1)), errInvalidCall); // year 76
    QVERIFY_RT_ERROR(DateAdd(QStringLiteral("d"), 1, QDateTime()), errTypeMismatch);
}

// Apart from "w", DateDiff counts the boundaries crossed between the two times, not the full units
// elapsed. The result is negative when d2 is the earlier one. firstDay is varied only for "ww".
void TestDateTime::dateDiff_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QDateTime>("d1");
    QTest::addColumn<QDateTime>("d2");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<qint64>("expected");
    // 2026-01-01 is a Thursday; 3 January a Saturday, 4 a Sunday, 5 a Monday.
    QTest::newRow("year boundary one day apart") << "yyyy" << dt(2026, 12, 31) << dt(2027, 1, 1) << 1 << qint64(1);
    QTest::newRow("same year") << "yyyy" << dt(2026, 1, 1) << dt(2026, 12, 31) << 1 << qint64(0);
    QTest::newRow("backwards") << "yyyy" << dt(2027, 1, 1) << dt(2026, 12, 31) << 1 << qint64(-1);
    QTest::newRow("quarter boundary") << "q" << dt(2026, 3, 31) << dt(2026, 4, 1) << 1 << qint64(1);
    QTest::newRow("month boundary") << "m" << dt(2026, 1, 31) << dt(2026, 2, 1) << 1 << qint64(1);
    // Only year and month count: 2 * 12 + (2 - 11) = 15. The days of the month play no part.
    QTest::newRow("months over years") << "m" << dt(2025, 11, 1) << dt(2027, 2, 28) << 1 << qint64(15);
    // Two minutes apart, but the calendar date changes once, so the result is 1.
    QTest::newRow("day: two minutes over midnight") << "d" << dt(2026, 1, 1, 23, 59) << dt(2026, 1, 2, 0, 1) << 1 << qint64(1);
    QTest::newRow("day: same date") << "d" << dt(2026, 1, 1) << dt(2026, 1, 1, 23, 59) << 1 << qint64(0);
    QTest::newRow("day: backwards") << "d" << dt(2026, 1, 2, 0, 1) << dt(2026, 1, 1, 23, 59) << 1 << qint64(-1);
    QTest::newRow("day of year as day") << "y" << dt(2026, 1, 1) << dt(2027, 1, 1) << 1 << qint64(365);
    // "w" counts full spans of seven days, so six days give 0 and seven give 1.
    QTest::newRow("w: six days") << "w" << dt(2026, 1, 5) << dt(2026, 1, 11) << 1 << qint64(0);
    QTest::newRow("w: seven days") << "w" << dt(2026, 1, 5) << dt(2026, 1, 12) << 1 << qint64(1);
    // -13 / 7 is cut towards zero and gives -1; rounding down would give -2.
    QTest::newRow("w: thirteen days back") << "w" << dt(2026, 1, 18) << dt(2026, 1, 5) << 1 << qint64(-1);
    // "ww" counts how often a week starts between the dates. With Sunday as first day, 4 January
    // starts one.
    QTest::newRow("ww: Saturday to Sunday") << "ww" << dt(2026, 1, 3) << dt(2026, 1, 4) << 1 << qint64(1);
    QTest::newRow("ww: Sunday to Saturday") << "ww" << dt(2026, 1, 4) << dt(2026, 1, 10) << 1 << qint64(0);
    // The same dates with Monday as first day: no week starts between them. The next row reaches
    // Monday 5 January and counts 1.
    QTest::newRow("ww Monday first: Saturday to Sunday") << "ww" << dt(2026, 1, 3) << dt(2026, 1, 4) << 2 << qint64(0);
    QTest::newRow("ww Monday first: Sunday to Monday") << "ww" << dt(2026, 1, 4) << dt(2026, 1, 5) << 2 << qint64(1);
    // Both days are Thursdays, 364 days apart, which is exactly 52 weeks.
    QTest::newRow("ww over a year") << "ww" << dt(2026, 1, 1) << dt(2026, 12, 31) << 1 << qint64(52);
    QTest::newRow("hour boundary") << "h" << dt(2026, 1, 1, 10, 59) << dt(2026, 1, 1, 11, 0) << 1 << qint64(1);
    QTest::newRow("no hour boundary") << "h" << dt(2026, 1, 1, 10, 0) << dt(2026, 1, 1, 10, 59, 59) << 1 << qint64(0);
    QTest::newRow("hour over midnight") << "h" << dt(2026, 1, 1, 23, 30) << dt(2026, 1, 2, 0, 10) << 1 << qint64(1);
    QTest::newRow("minute boundary") << "n" << dt(2026, 1, 1, 10, 0, 59) << dt(2026, 1, 1, 10, 1, 0) << 1 << qint64(1);
    QTest::newRow("seconds") << "s" << dt(2026, 1, 1) << dt(2026, 1, 2) << 1 << qint64(86400);
}

void TestDateTime::dateDiff()
{
    QFETCH(QString, interval);
    QFETCH(QDateTime, d1);
    QFETCH(QDateTime, d2);
    QFETCH(int, firstDay);
    QFETCH(qint64, expected);
    QCOMPARE(DateDiff(interval, d1, d2, firstDay), expected);
}

void TestDateTime::datePart_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("expected");
    QTest::newRow("year") << "yyyy" << dt(2026, 8, 15) << 1 << 2026;
    // August is the second month of the third quarter: (8 - 1) / 3 + 1 = 3 in whole numbers.
    QTest::newRow("quarter") << "q" << dt(2026, 8, 15) << 1 << 3;
    QTest::newRow("month") << "m" << dt(2026, 8, 15) << 1 << 8;
    // The 31 days of January plus 1.
    QTest::newRow("day of year") << "y" << dt(2026, 2, 1) << 1 << 32;
    QTest::newRow("day") << "d" << dt(2026, 8, 15) << 1 << 15;
    QTest::newRow("weekday of a Sunday") << "w" << dt(2026, 1, 4) << 1 << 1;
    QTest::newRow("weekday of a Sunday, Monday first") << "w" << dt(2026, 1, 4) << 2 << 7;
    // The week that holds 1 January is week 1, however short. In 2026 it ends on Saturday the 3rd,
    // so Sunday the 4th in the next row is already in week 2.
    QTest::newRow("week of 1 January") << "ww" << dt(2026, 1, 1) << 1 << 1;
    QTest::newRow("week after the first Sunday") << "ww" << dt(2026, 1, 4) << 1 << 2;
    // 52 weeks after week 1. The last days of December stay in week 53 and are not moved to week 1
    // of the next year.
    QTest::newRow("week of 31 December") << "ww" << dt(2026, 12, 31) << 1 << 53;
    QTest::newRow("hour") << "h" << dt(2026, 1, 1, 14, 5, 9) << 1 << 14;
    QTest::newRow("minute") << "n" << dt(2026, 1, 1, 14, 5, 9) << 1 << 5;
    QTest::newRow("second") << "s" << dt(2026, 1, 1, 14, 5, 9) << 1 << 9;
}

void TestDateTime::datePart()
{
    QFETCH(QString, interval);
    QFETCH(QDateTime, date);
    QFETCH(int, firstDay);
    QFETCH(int, expected);
    QCOMPARE(DatePart(interval, date, firstDay), expected);
}

// The result runs from 1 to 7, counted from firstDay, where 1 stands for Sunday and 2 for Monday.
// A Sunday is therefore 1 or 7 depending on that argument.
void TestDateTime::weekday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("expected");
    QTest::newRow("Sunday") << QDate(2026, 1, 4) << 1 << 1;
    QTest::newRow("Saturday") << QDate(2026, 1, 10) << 1 << 7;
    QTest::newRow("Thursday") << QDate(2026, 1, 1) << 1 << 5;
    QTest::newRow("Monday, Monday first") << QDate(2026, 1, 5) << 2 << 1;
    QTest::newRow("Sunday, Monday first") << QDate(2026, 1, 4) << 2 << 7;
    // First day 0 gives the same answer for this date as 1 does.
    QTest::newRow("system first day is Sunday") << QDate(2026, 1, 4) << 0 << 1;
}

void TestDateTime::weekday()
{
    QFETCH(QDate, date);
    QFETCH(int, firstDay);
    QFETCH(int, expected);
    QCOMPARE(Weekday(date, firstDay), expected);
}

void TestDateTime::isDateAndCDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid = no date
    QTest::newRow("date") << "2026-01-31" << dt(2026, 1, 31);
    QTest::newRow("date and time") << "2026-01-31 14:05:09" << dt(2026, 1, 31, 14, 5, 9);
    QTest::newRow("slashes, short") << "2026/1/3" << dt(2026, 1, 3);
    // Month, day, hour and minute may have a single digit, and the seconds may be left out.
    QTest::newRow("short with hours and minutes") << "2026-1-3 9:5" << dt(2026, 1, 3, 9, 5);
    QTest::newRow("T between") << "2026-01-31T14:05:09" << dt(2026, 1, 31, 14, 5, 9);
    // The fraction is accepted but not kept: 9.25 seconds become 9.
    QTest::newRow("fraction of a second") << "2026-01-31 14:05:09.250" << dt(2026, 1, 31, 14, 5, 9);
    QTest::newRow("blanks around") << "  2026-01-31  " << dt(2026, 1, 31);
    // A time without a date falls on 30 December 1899, the day with serial 0, so its serial is
    // just the fraction of a day.
    QTest::newRow("time of day") << "14:05" << dt(1899, 12, 30, 14, 5);
    // The date has to exist in the calendar. It is rejected, not carried over to 2 March.
    QTest::newRow("no 30 February") << "2026-02-30" << QDateTime();
    QTest::newRow("no month 13") << "2026-13-01" << QDateTime();
    QTest::newRow("no hour 24") << "2026-01-31 24:00:00" << QDateTime();
    // Both separators have to be the same character.
    QTest::newRow("mixed separators") << "2026-01/31" << QDateTime();
    QTest::newRow("digits only") << "20260131" << QDateTime();
    QTest::newRow("word") << "abc" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void TestDateTime::isDateAndCDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    // For text the two functions must agree: IsDate is true exactly where CDate succeeds. An
    // invalid expected value therefore checks both the false answer and the error.
    QCOMPARE(IsDate(text), expected.isValid());
    if (expected.isValid())
        QCOMPARE(CDate(text), expected);
    else
        QVERIFY_RT_ERROR(CDate(text), errTypeMismatch);
}

// For values that are not text the two functions can differ, so the answer of IsDate has a column
// of its own.
void TestDateTime::cdateValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<QDateTime>("expected"); // invalid = raises 13
    QTest::newRow("QDate") << QVariant(QDate(2026, 1, 31)) << true << dt(2026, 1, 31);
    QTest::newRow("QDateTime") << QVariant(dt(2026, 1, 31, 8)) << true << dt(2026, 1, 31, 8);
    // 46023 is the serial of 1 January 2026, and the half day makes it noon. IsDate says no to a
    // number although CDate converts it.
    QTest::newRow("serial is a date for CDate only") << QVariant(46023.5) << false << dt(2026, 1, 1, 12);
    // The whole part picks the day and the fraction counts forward from its midnight: day -1 is 29
    // December, and a quarter of a day is 06:00. Plain subtraction of 1.25 days would give 28
    // December, 18:00.
    QTest::newRow("serial before the zero day") << QVariant(-1.25) << false << dt(1899, 12, 29, 6);
    QTest::newRow("null") << QVariant() << false << QDateTime();
    QTest::newRow("invalid QDate") << QVariant(QDate()) << false << QDateTime();
}

void TestDateTime::cdateValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isDate);
    QFETCH(QDateTime, expected);
    QCOMPARE(IsDate(value), isDate);
    if (expected.isValid()) {
        QCOMPARE(CDate(value), expected);
        // Only numeric rows can be compared with their own serial. This also covers the negative
        // one, where CDbl has to rebuild -1.25 from 06:00 on the day before the zero day.
        if (value.typeId() == QMetaType::Double)
            QCOMPARE(CDbl(QVariant(expected)), value.toDouble()); // the serial comes back
    } else {
        QVERIFY_RT_ERROR(CDate(value), errTypeMismatch);
    }
}

// The clock in whole seconds of local time: the current one, also after a
// second has passed and after a fixed clock was let go.
void TestDateTime::nowIsTheCurrentWholeSecond()
{
    // Cuts the milliseconds off, as Now does. Otherwise a reading of 10:00:05.700 taken just
    // before Now would be later than its 10:00:05.
    const auto wholeNow = [] {
        const QDateTime t = QDateTime::currentDateTime();
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
    };
    QDateTime first;
    // The second round shows that Now moves on and does not keep returning the second it gave
    // first.
    for (int round = 0; round < 2; ++round) {
        const QDateTime before = wholeNow();
        const QDateTime now = Now();
        const QDateTime after = wholeNow();
        // The second may change between the calls, so Now is held between two readings instead of
        // being compared with one.
        QVERIFY2(before <= now && now <= after, qPrintable(now.toString(Qt::ISODateWithMs)));
        QCOMPARE(now.time().msec(), 0);
        QCOMPARE(now.timeSpec(), Qt::LocalTime);
        if (round == 0)
            first = now;
        else
            QVERIFY(now > first); // a second later, not the second kept
        // Longer than a second, so the next reading is in a later one wherever in its second the
        // first was taken.
        QThread::msleep(1100);
    }
    const QDateTime fixed(QDate(2020, 2, 29), QTime(23, 59, 58));
    FixClock(fixed);
    QCOMPARE(Now(), fixed);
    // An empty clock function brings the real clock back. Without this call the fixed time would
    // still hold for the tests that follow.
    SetClock({});
    // The first condition allows for a second passing between the two readings. The second one
    // rules out the fixed time of 2020.
    QVERIFY(Now().secsTo(wholeNow()) <= 1 && Now() >= fixed.addYears(1));
}

// May stand before the last test body, since the class is complete above and the bodies are only
// linked.
QTEST_GUILESS_MAIN(TestDateTime)
// The time zone changed while the program runs (the operator's setting, a
// zone rule): the clock gives the local time of the new zone at once, not
// the one worked out for the same second before.
void TestDateTime::nowFollowsTheZone()
{
    const QByteArray was = qgetenv("TZ");
    // Kept separately because qgetenv returns an empty array both for an unset variable and for an
    // empty one.
    const bool had = qEnvironmentVariableIsSet("TZ");
    // Setting the variable is not enough: tzset makes the C library read it again.
    const auto zone = [](const char* tz) {
        qputenv("TZ", tz);
        tzset();
    };
    // Start early in a second, so that the calls below share it.
    while (QDateTime::currentMSecsSinceEpoch() % 1000 > 300)
        QThread::msleep(20);
    // The reading in UTC comes first, so that a local time remembered for this second would be
    // wrong after the change of zone below.
    zone("UTC0");
    const QDateTime inUtc = Now();
    // In a POSIX zone string the offset counts westwards as positive, so -8 means eight hours
    // ahead of UTC.
    zone("CST-8");
    const QDateTime inShanghai = Now();
    // Taken while the new zone is still set, as the reference for inShanghai.
    const QDateTime t = QDateTime::currentDateTime();
    // (Local times are compared by their fields: the zone is put back below.)
    if (had)
        zone(was.constData());
    else {
        // The variable did not exist before, so it is removed. Setting it to empty text would not
        // bring back the default zone of the system.
        qunsetenv("TZ");
        tzset();
    }
    // The checks come after the zone was restored, because a failing one leaves the function at
    // once. The times are rebuilt from their date and time fields, so both sides are read in the
    // same zone.
    QVERIFY2(qAbs(inShanghai.secsTo(QDateTime(t.date(), t.time()))) <= 1,
             qPrintable(inShanghai.toString(Qt::ISODate) + QStringLiteral(" / ") + t.toString(Qt::ISODate)));
    // The remainder handles the change of day: 20:00 in UTC is 04:00 of the next day. Both
    // readings have to fall in the same hour, which the wait for an early part of a second sees
    // to.
    QCOMPARE(inShanghai.time().hour(), (inUtc.time().hour() + 8) % 24);
}

#include "tst_datetime.moc"
