// Format(value, pattern) for date and number patterns.
#include "platform/runtime/Format.h"
#include <QDateTime>
#include <QTest>

using namespace rt;

// Each test has a data function, whose rows hold a value, a pattern and the expected text, and a
// body that runs once per row. The three bodies do the same comparison, so a new case needs only a
// new row.
class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void dates_data();
    void dates();
    void numbers_data();
    void numbers();
    void generalAndMixed_data();
    void generalAndMixed();
};

void TestFormat::dates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    const QVariant afternoon(QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9)));
    const QVariant morning(QDateTime(QDate(2026, 3, 2), QTime(9, 7, 3)));
    QTest::newRow("stamp") << afternoon << "yyyy-MM-dd HH:mm:ss" << "2026-03-02 14:05:09";
    // The letters mm stand for two things: after the year they give the month 03, after the hour
    // the minute 05.
    QTest::newRow("stamp, lower case") << afternoon << "yyyy-mm-dd hh:mm:ss" << "2026-03-02 14:05:09";
    QTest::newRow("date") << afternoon << "yyyy-mm-dd" << "2026-03-02";
    // With no separators, the order of the parts alone tells month from minute: the mm after yy is
    // 03, the mm after hh is 05.
    QTest::newRow("packed short year") << afternoon << "yymmddhhmmss" << "260302140509";
    QTest::newRow("packed") << afternoon << "yyyymmddhhmmss" << "20260302140509";
    QTest::newRow("packed date") << afternoon << "yyyymmdd" << "20260302";
    QTest::newRow("year and month") << afternoon << "yyyymm" << "202603";
    QTest::newRow("year-month") << afternoon << "yyyy-MM" << "2026-03";
    QTest::newRow("year") << afternoon << "yyyy" << "2026";
    QTest::newRow("time with n") << afternoon << "hh:nn:ss" << "14:05:09";
    QTest::newRow("hours and minutes") << afternoon << "hh:mm" << "14:05";
    // No hour stands before mm here, so the ss after it has to make it the minute; read as a month
    // it would give 03.
    QTest::newRow("minutes before seconds") << afternoon << "mm:ss" << "05:09";
    QTest::newRow("log file name") << afternoon << "yy-mm-dd_hhmmss" << "26-03-02_140509";
    // One letter gives the number without a leading zero, so 09:07:03 becomes 9:7:3.
    QTest::newRow("no padding") << morning << "m/d/yyyy h:n:s" << "3/2/2026 9:7:3";
    QTest::newRow("padding") << morning << "hh:nn:ss" << "09:07:03";
    QTest::newRow("Chinese literals") << afternoon << QStringLiteral("yyyy年m月d日") << QStringLiteral("2026年3月2日");
    // The pattern the code sees is yyyy"mm"\d. The quotes keep mm as text and the backslash keeps
    // d as text, so only the year is filled in.
    QTest::newRow("quoted and escaped literals") << afternoon << "yyyy\"mm\"\\d" << "2026mmd";
    QTest::newRow("QDate value") << QVariant(QDate(2026, 1, 31)) << "yyyy-mm-dd hh:nn:ss" << "2026-01-31 00:00:00";
    QTest::newRow("date text") << QVariant(QStringLiteral("2026-03-02 14:05:09")) << "yyyymmdd" << "20260302";
    // A number counts as days with the time as the fraction: 46023 is 2026-01-01 and .5 is half a
    // day, 12:00. The row "date as serial" checks the way back.
    QTest::newRow("serial") << QVariant(46023.5) << "yyyy-mm-dd hh:nn" << "2026-01-01 12:00";
    QTest::newRow("text that is no date") << QVariant(QStringLiteral("abc")) << "yyyy" << "abc";
}

void TestFormat::dates()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
}

void TestFormat::numbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0000") << QVariant(5) << "0000" << "0005";
    QTest::newRow("0000 wider number") << QVariant(12345) << "0000" << "12345";
    QTest::newRow("000") << QVariant(3) << "000" << "003";
    QTest::newRow("00") << QVariant(7) << "00" << "07";
    QTest::newRow("0 half away from zero") << QVariant(2.5) << "0" << "3";
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Rounding halves to
    // the even digit would give 2 and -2.
    QTest::newRow("0 negative half") << QVariant(-2.5) << "0" << "-3";
    QTest::newRow("0.00 half") << QVariant(0.125) << "0.00" << "0.13";
    // The double nearest to 2.675 lies slightly below it, so rounding the stored value would give
    // 2.67. The expected 2.68 follows the decimal digits a user sees.
    QTest::newRow("0.00 stored below the half") << QVariant(2.675) << "0.00" << "2.68";
    QTest::newRow("0.00 pads") << QVariant(12.5) << "0.00" << "12.50";
    // The sign has to be decided after rounding: -0.001 becomes zero at two places, and a minus
    // before 0.00 would be wrong.
    QTest::newRow("0.00 tiny negative shows no minus") << QVariant(-0.001) << "0.00" << "0.00";
    QTest::newRow("#,##0.00") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89";
    QTest::newRow("#,##0.00 zero") << QVariant(0) << "#,##0.00" << "0.00";
    QTest::newRow("#,##0.00 negative") << QVariant(-1234.5) << "#,##0.00" << "-1,234.50";
    // Rounding turns 999.999 into 1000.00, which has one digit more, so the separators can be
    // placed only after rounding.
    QTest::newRow("#,##0.00 carry into a group") << QVariant(999.999) << "#,##0.00" << "1,000.00";
    QTest::newRow("#,##0") << QVariant(1234.4) << "#,##0" << "1,234";
    QTest::newRow("#,##0 small") << QVariant(12) << "#,##0" << "12";
    QTest::newRow("#,###.##") << QVariant(1234) << "#,###.##" << "1,234";
    // A # shows no digit for a whole part of zero, where a 0 in its place would.
    QTest::newRow("#.## fraction only") << QVariant(0.5) << "#.##" << ".5";
    QTest::newRow("#.## whole number drops the point") << QVariant(12) << "#.##" << "12";
    QTest::newRow("#.## rounds") << QVariant(12.345) << "#.##" << "12.35";
    QTest::newRow("#.## zero") << QVariant(0) << "#.##" << "";
    QTest::newRow("0.0# keeps one") << QVariant(1) << "0.0#" << "1.0";
    QTest::newRow("0.0# shows two") << QVariant(1.256) << "0.0#" << "1.26";
    QTest::newRow("0.0%") << QVariant(0.1234) << "0.0%" << "12.3%";
    QTest::newRow("0% exact") << QVariant(0.5) << "0%" << "50%";
    QTest::newRow("0.00% without binary noise") << QVariant(0.0707) << "0.00%" << "7.07%";
    // 1e20 is beyond a 64-bit integer, so the digits cannot be made through one.
    QTest::newRow("big") << QVariant(1e20) << "0" << "100000000000000000000";
    QTest::newRow("literal suffix") << QVariant(12.5) << QStringLiteral("0.00元") << QStringLiteral("12.50元");
    QTest::newRow("minus before the literal") << QVariant(-5) << "$0" << "-$5";
    // The second section formats negative numbers and brings its own sign, here the brackets, so
    // no minus is added.
    QTest::newRow("negative section") << QVariant(-5) << "0;(0)" << "(5)";
    QTest::newRow("zero section") << QVariant(0) << QStringLiteral("0.0;-0.0;零") << QStringLiteral("零");
    // Digits fill the places from the right: 4567 goes behind the dash, and the 123 that remains
    // stands before it without leading zeros.
    QTest::newRow("digits across a literal") << QVariant(1234567) << "000-0000" << "123-4567";
    // A comma after the last digit place divides by a thousand: 12345 becomes 12.345 and is shown
    // as 12.
    QTest::newRow("thousands scaling") << QVariant(12345) << "0," << "12";
    QTest::newRow("number text") << QVariant(QStringLiteral("12.5")) << "0.00" << "12.50";
    QTest::newRow("text that is no number") << QVariant(QStringLiteral("abc")) << "0.00" << "abc";
    // True counts as -1, not as C++'s 1.
    QTest::newRow("true") << QVariant(true) << "0" << "-1";
    QTest::newRow("date as serial") << QVariant(QDate(2026, 1, 1)) << "0" << "46023";
}

void TestFormat::numbers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
}

void TestFormat::generalAndMixed_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty pattern, number") << QVariant(2.50) << "" << "2.5";
    QTest::newRow("empty pattern, date") << QVariant(QDate(2026, 1, 31)) << "" << "2026-01-31";
    QTest::newRow("empty pattern, text") << QVariant(QStringLiteral("销售")) << "" << QStringLiteral("销售");
    QTest::newRow("null, number pattern") << QVariant() << "0.00" << "";
    QTest::newRow("null, date pattern") << QVariant() << "yyyy-mm-dd" << "";
    QTest::newRow("null, empty pattern") << QVariant() << "" << "";
}

void TestFormat::generalAndMixed()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
}

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
