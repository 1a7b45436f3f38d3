// The date presets of the report window with today given by the test's
// clock: every preset of the menu on an ordinary day, at month and year
// ends, on a Monday and a Sunday, in a leap year; the business-day start
// the operator types.
#include "reports/RptPresets.h"
#include <QCoreApplication>
#include <QTest>

namespace {

// Omitted time parts give midnight, so at(2026, 5, 4) is 4 May 00:00:00 and at(2026, 5, 5, 8) is 5
// May 08:00:00, both in local time.
QDateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

} // namespace

// Qt Test calls each slot ending in _data first and then runs the slot of the same name once per
// row it added, so a new case is a new row, not a new method.
class TstRptPresets : public QObject {
    Q_OBJECT

private slots:
    // The menu: 14 presets in order, keys as the drop-down carries them.
    void menu()
    {
        QStringList keys, captions;
        for (const RptPreset& p : RptPresets()) {
            keys << p.key;
            captions << p.caption;
        }
        // The lists are compared as a whole: order, spelling and letter case of the keys count
        // here, although RptPresetSpan finds a key in any case.
        QCOMPARE(keys, (QStringList{"DayCur", "DayPre", "DayPrePre", "DayThree", "Week", "lastweek", "thisweek", "MonthCur",
                                    "MonthOne", "MonthThree", "HalfYear", "halfyearnext", "Year", "AllDate"}));
        QCOMPARE(captions.first(), QStringLiteral("当日报表"));
        QCOMPARE(captions.last(), QStringLiteral("建账至今"));
        // Every key of the menu has a range.
        QDateTime s, e;
        // Running over the collected keys makes a preset that joins the menu without a range fail
        // here, with its key as the message.
        for (const QString& k : keys)
            QVERIFY2(RptPresetSpan(k, QDate(2026, 5, 6), QStringLiteral("00:00:00"), s, e), qPrintable(k));
        // A key that is not in the menu is answered with false, not with some default range.
        QVERIFY(!RptPresetSpan(QStringLiteral("ExpAll"), QDate(2026, 5, 6), QStringLiteral("00:00:00"), s, e));
    }

    // The table: key, today (by the clock), day start, start, end.
    void spans_data()
    {
        // The names and types must match the QFETCH lines of spans, and each row streams its
        // values in this order. start and end are both inclusive, the end being the last second of
        // the span.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("dayStart");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        const QString t0 = QStringLiteral("00:00:00"), t8 = QStringLiteral("08:00:00");
        // Wednesday 6 May 2026.
        const QDate wed(2026, 5, 6);
        QTest::newRow("today") << "DayCur" << wed << t0 << at(2026, 5, 6) << at(2026, 5, 6, 23, 59, 59);
        // The day start moves both ends: from 02:00:00 on the 6th to one second before 02:00:00 on
        // the 7th. The key is in lower case on purpose.
        QTest::newRow("today from 02:00") << "daycur" << wed << "02:00:00" << at(2026, 5, 6, 2) << at(2026, 5, 7, 1, 59, 59);
        QTest::newRow("yesterday at 08:00") << "DayPre" << wed << t8 << at(2026, 5, 5, 8) << at(2026, 5, 6, 7, 59, 59);
        QTest::newRow("day before") << "DayPrePre" << wed << t0 << at(2026, 5, 4) << at(2026, 5, 4, 23, 59, 59);
        // Today is one of the three days, so the span starts two days back: 6 May less 2 is 4 May.
        QTest::newRow("three days") << "DayThree" << wed << t8 << at(2026, 5, 4, 8) << at(2026, 5, 7, 7, 59, 59);
        // Seven days with today included start six days back, on 30 April.
        QTest::newRow("seven days") << "Week" << wed << t0 << at(2026, 4, 30) << at(2026, 5, 6, 23, 59, 59);
        // This preset takes no notice of the day start: with 08:00:00 given it still runs from
        // Monday 00:00:00 to Sunday 23:59:59.
        QTest::newRow("last week at midnight") << "lastweek" << wed << t8 << at(2026, 4, 27) << at(2026, 5, 3, 23, 59, 59);
        // The two ends differ here. The start is Monday at midnight, while the end follows the day
        // start and falls on 07:59:59 of the day after today.
        QTest::newRow("this week") << "thisweek" << wed << t8 << at(2026, 5, 4) << at(2026, 5, 7, 7, 59, 59);
        // To date means up to the end of today's business day, not to the end of the month.
        QTest::newRow("month to date") << "MonthCur" << wed << t8 << at(2026, 5, 1, 8) << at(2026, 5, 7, 7, 59, 59);
        QTest::newRow("last month") << "MonthOne" << wed << t0 << at(2026, 4, 1) << at(2026, 4, 30, 23, 59, 59);
        // The whole calendar quarter that holds today, days still to come included: May lies in
        // April to June, which closes at 07:59:59 on 1 July.
        QTest::newRow("quarter") << "MonthThree" << wed << t8 << at(2026, 4, 1, 8) << at(2026, 7, 1, 7, 59, 59);
        QTest::newRow("first half") << "HalfYear" << wed << t0 << at(2026, 1, 1) << at(2026, 6, 30, 23, 59, 59);
        // The half is not the one that holds today: with today in May the range is still July to
        // December of the same year.
        QTest::newRow("second half") << "halfyearnext" << wed << t8 << at(2026, 7, 1, 8) << at(2027, 1, 1, 7, 59, 59);
        QTest::newRow("year to date") << "Year" << wed << t0 << at(2026, 1, 1) << at(2026, 5, 6, 23, 59, 59);
        // The start is the fixed day 1 January 2000, at the day start given.
        QTest::newRow("since 2000") << "AllDate" << wed << t8 << at(2000, 1, 1, 8) << at(2026, 5, 7, 7, 59, 59);
        // Month and year ends.
        QTest::newRow("today on 31 December") << "DayCur" << QDate(2026, 12, 31) << t8 << at(2026, 12, 31, 8) << at(2027, 1, 1, 7, 59, 59);
        QTest::newRow("yesterday on 1 March") << "DayPre" << QDate(2026, 3, 1) << t0 << at(2026, 2, 28) << at(2026, 2, 28, 23, 59, 59);
        // January has to step back into December of the year before; with an 08:00 day start the
        // span then ends on 1 January of today's own year.
        QTest::newRow("last month in January") << "MonthOne" << QDate(2027, 1, 15) << t8 << at(2026, 12, 1, 8) << at(2027, 1, 1, 7, 59, 59);
        // 31 March has no counterpart in February. The range must still be the full month from the
        // 1st to the 28th and must not slip back into March.
        QTest::newRow("last month on 31 March") << "MonthOne" << QDate(2026, 3, 31) << t0 << at(2026, 2, 1) << at(2026, 2, 28, 23, 59, 59);
        QTest::newRow("quarter in December") << "MonthThree" << QDate(2026, 12, 31) << t0 << at(2026, 10, 1) << at(2026, 12, 31, 23, 59, 59);
        QTest::newRow("quarter on 1 January") << "MonthThree" << QDate(2027, 1, 1) << t0 << at(2027, 1, 1) << at(2027, 3, 31, 23, 59, 59);
        // 3 January less six days is 28 December, so the span crosses the year.
        QTest::newRow("week over the new year") << "Week" << QDate(2027, 1, 3) << t0 << at(2026, 12, 28) << at(2027, 1, 3, 23, 59, 59);
        // Weeks start on Monday: on a Monday this week is today, on a Sunday it began six days ago.
        QTest::newRow("this week on a Monday") << "thisweek" << QDate(2026, 5, 4) << t0 << at(2026, 5, 4) << at(2026, 5, 4, 23, 59, 59);
        QTest::newRow("this week on a Sunday") << "thisweek" << QDate(2026, 5, 10) << t0 << at(2026, 5, 4) << at(2026, 5, 10, 23, 59, 59);
        // On a Sunday the week from 4 to 10 May is still the current one, so last week is the one
        // before it, 27 April to 3 May.
        QTest::newRow("last week on a Sunday") << "lastweek" << QDate(2026, 5, 10) << t0 << at(2026, 4, 27) << at(2026, 5, 3, 23, 59, 59);
        // 6 January 2027 is a Wednesday in the week of Monday the 4th; the week before starts on
        // 28 December 2026.
        QTest::newRow("last week over the year end") << "lastweek" << QDate(2027, 1, 6) << t0 << at(2026, 12, 28) << at(2027, 1, 3, 23, 59, 59);
        // A leap year.
        QTest::newRow("29 February today") << "DayCur" << QDate(2028, 2, 29) << t8 << at(2028, 2, 29, 8) << at(2028, 3, 1, 7, 59, 59);
        QTest::newRow("yesterday on 1 March of a leap year") << "DayPre" << QDate(2028, 3, 1) << t0 << at(2028, 2, 29) << at(2028, 2, 29, 23, 59, 59);
        // 1 March less two days is 28 February because the 29th exists; in a common year it would
        // be 27 February.
        QTest::newRow("three days over 29 February") << "DayThree" << QDate(2028, 3, 1) << t0 << at(2028, 2, 28) << at(2028, 3, 1, 23, 59, 59);
        QTest::newRow("last month in a leap March") << "MonthOne" << QDate(2028, 3, 15) << t0 << at(2028, 2, 1) << at(2028, 2, 29, 23, 59, 59);
        QTest::newRow("month to date on 29 February") << "MonthCur" << QDate(2028, 2, 29) << t0 << at(2028, 2, 1) << at(2028, 2, 29, 23, 59, 59);
    }
    void spans()
    {
        QFETCH(QString, key);
        QFETCH(QDate, today);
        QFETCH(QString, dayStart);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        // RptToday answers with this date as long as the scope lives. It ends with the function,
        // so a row leaves no date behind for the next one.
        RptClockScope clock(today);
        QCOMPARE(RptToday(), today);
        QDateTime s, e;
        QVERIFY(RptPresetSpan(key, RptToday(), dayStart, s, e));
        QCOMPARE(s, start);
        QCOMPARE(e, end);
        // Keys compare without case.
        QDateTime s2, e2;
        // The second call gets output variables of its own, so equal results cannot be left over
        // from the first call.
        QVERIFY(RptPresetSpan(key.toUpper(), RptToday(), dayStart, s2, e2));
        QCOMPARE(s2, s);
        QCOMPARE(e2, e);
    }

    // The clock comes back when the scope ends.
    void clockScope()
    {
        {
            RptClockScope outer(QDate(2001, 2, 3));
            {
                RptClockScope inner(QDate(2028, 2, 29));
                QCOMPARE(RptToday(), QDate(2028, 2, 29));
            }
            QCOMPARE(RptToday(), QDate(2001, 2, 3));
        }
        QCOMPARE(RptToday(), QDate::currentDate());
    }

    void dayStart_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("kept");
        QTest::newRow("full") << "02:00:00" << true << "02:00:00";
        // The kept text is a normal form: outer blanks go and a one-digit hour is padded, so
        // "8:30:05" becomes "08:30:05".
        QTest::newRow("blanks around") << "  8:30:05 " << true << "08:30:05";
        QTest::newRow("no seconds") << "8:00" << true << "08:00:00";
        QTest::newRow("last second") << "23:59:59" << true << "23:59:59";
        // For refused rows the third column is a filler; dayStart compares with its own start
        // value instead.
        QTest::newRow("hour 25") << "25:00" << false << "";
        QTest::newRow("minute 60") << "10:60:00" << false << "";
        QTest::newRow("text") << "早上" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("a date") << "2026-05-06" << false << "";
    }
    void dayStart()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, kept);
        // The start value shows whether the call wrote to t: a refused text must leave it as it
        // was, so a caller can keep the last good day start.
        QString t = QStringLiteral("unchanged");
        QCOMPARE(RptDayStartValid(typed, &t), valid);
        QCOMPARE(t, valid ? kept : QStringLiteral("unchanged"));
    }
};

// This main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TstRptPresets)
#include "tst_rpt_presets.moc"
