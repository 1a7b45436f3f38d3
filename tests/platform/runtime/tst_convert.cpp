// Text, number and truth-value conversions.
#include "RtErrorCheck.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Decimals.h"
#include <QDate>
#include <QDateTime>
#include <QTest>
#include <cmath>
#include <limits>

using namespace rt;

// Checks the text, number and truth-value conversions of the rt namespace against tables of named
// rows. Qt Test pairs a slot with the slot of the same name plus _data: the _data slot fills the
// table, then the test runs once per row and fetches its columns by name. Conversions that must
// fail go through QVERIFY_RT_ERROR, which takes the call and the expected error code. Rows share
// no state, so one can be added or moved without touching the others. Two tests have no table and
// run once with fixed input.
class TestConvert : public QObject {
    Q_OBJECT
private slots:
    void roundAway_data();
    void roundAway();
    void val_data();
    void val();
    void valOverflow();

    void cint_data();
    void cint();
    void cintErrors_data();
    void cintErrors();
    void clng_data();
    void clng();
    void cdbl_data();
    void cdbl();

    void round_data();
    void round();
    void roundNegativeDigits();

    void numText_data();
    void numText();
    void str_data();
    void str();
    void cstr_data();
    void cstr();

    void isNumeric_data();
    void isNumeric();
    void cbool_data();
    void cbool();
    void cboolErrors_data();
    void cboolErrors();
    void strToBool_data();
    void strToBool();
};

// Val takes the number at the front of the text and drops the rest. No row here expects an error:
// text that does not start with a number gives 0.
void TestConvert::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("unit after number") << "12kg" << 12.0;
    // For Val the comma ends the number, so 1 is left. CInt takes commas as group marks and reads
    // "1,234" as 1234.
    QTest::newRow("grouping stops") << "1,234.5" << 1.0;
    QTest::newRow("no number") << QStringLiteral("合计：") << 0.0;
    QTest::newRow("leading blanks, tab, line feed") << " \t\n7" << 7.0;
    QTest::newRow("blank inside stops") << "12 34" << 12.0;
    // The two blanks are skipped, -3.5 times 10 to the power 2 gives -350, and "xyz" is dropped.
    QTest::newRow("sign and exponent") << "  -3.5e2xyz" << -350.0;
    QTest::newRow("plus") << "+4" << 4.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("negative point first") << "-.5" << -0.5;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    // An exponent letter counts only when digits follow it, with or without a sign between. Here
    // and in the next row the number ends before the "e", which leaves 1.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1e+x" << 1.0;
    QTest::newRow("D exponent") << "2D3" << 2000.0;
    // The blank ends the number before a digit was seen, so the result is 0 and not -5.
    QTest::newRow("sign without digits") << "- 5" << 0.0;
    // A value too small for a double becomes 0 without an error. Only the large end raises one,
    // see valOverflow.
    QTest::newRow("underflow") << "1E-400" << 0.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower case") << "&hff" << 255.0;
    // A hex value that fits 16 bits is read as a signed 16-bit number: 65535 - 65536 = -1.
    QTest::newRow("hex 16-bit wraps") << "&HFFFF" << -1.0;
    // One bit more and the 16-bit reading no longer applies, so the value stays positive.
    QTest::newRow("hex 17 bits") << "&H10000" << 65536.0;
    // The same wrap at 32 bits: 2147483663 - 4294967296 = -2147483633. The closing "&" is accepted
    // as part of the number.
    QTest::newRow("hex 32-bit wraps") << "&H8000000F&" << -2147483633.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("prefix without digits") << "&H" << 0.0;
    // These characters are digits in Unicode, but Val accepts only the ASCII ones.
    QTest::newRow("fullwidth digits are no number") << QStringLiteral("１２") << 0.0;
}

void TestConvert::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE on doubles allows a tiny relative difference. Against an expected 0.0 that
    // tolerance shrinks to nothing, so those rows need an exact zero.
    QCOMPARE(Val(text), expected);
}

void TestConvert::valOverflow()
{
    // The largest double is about 1.8e308. Beyond it Val must raise the error and not return
    // infinity.
    QVERIFY_RT_ERROR(Val(QStringLiteral("1e400")), errOverflow);
}

// The input column is a QVariant, so one table covers doubles, integers, truth values and text.
// Halves go to the even neighbour, and text must be a number as a whole.
void TestConvert::cint_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("2.5 to even") << QVariant(2.5) << 2;
    QTest::newRow("3.5 to even") << QVariant(3.5) << 4;
    QTest::newRow("-2.5 to even") << QVariant(-2.5) << -2;
    QTest::newRow("-3.5 to even") << QVariant(-3.5) << -4;
    QTest::newRow("0.5 to even") << QVariant(0.5) << 0;
    // Only an exact half goes to the even neighbour; 2.51 is nearer to 3.
    QTest::newRow("2.51 up") << QVariant(2.51) << 3;
    // The range counts after rounding: 32767.4 becomes 32767 and still fits, while 32767.5 in
    // cintErrors_data becomes 32768 and overflows.
    QTest::newRow("top of range") << QVariant(32767.4) << 32767;
    QTest::newRow("bottom of range") << QVariant(-32768) << -32768;
    QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 12 ")) << 12;
    QTest::newRow("text half") << QVariant(QStringLiteral("2.5")) << 2;
    QTest::newRow("text with groups") << QVariant(QStringLiteral("1,234")) << 1234;
    QTest::newRow("text exponent") << QVariant(QStringLiteral("1e3")) << 1000;
    // The 16-bit wrap comes before the range check. Read as 65535, the text would overflow.
    QTest::newRow("text hex") << QVariant(QStringLiteral("&HFFFF")) << -1;
    // True converts to -1, not to the 1 that C++ gives.
    QTest::newRow("true") << QVariant(true) << -1;
    QTest::newRow("false") << QVariant(false) << 0;
    QTest::newRow("long long") << QVariant(qlonglong(300)) << 300;
}

void TestConvert::cint()
{
    QFETCH(QVariant, value);
    QFETCH(int, expected);
    QCOMPARE(CInt(value), expected);
}

// The error codes are cast to int because Qt Test checks the type of each streamed value against
// its column and stops on a mismatch.
void TestConvert::cintErrors_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("error");
    // Empty and blank text are errors here, while Val gives 0 for empty text.
    QTest::newRow("empty text") << QVariant(QString()) << int(errTypeMismatch);
    QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << int(errTypeMismatch);
    QTest::newRow("word") << QVariant(QStringLiteral("abc")) << int(errTypeMismatch);
    // The strict counterpart of Val, which would take the leading 12.
    QTest::newRow("leading number only") << QVariant(QStringLiteral("12abc")) << int(errTypeMismatch);
    QTest::newRow("null") << QVariant() << int(errTypeMismatch);
    // A variant that has a type but no value. QVariant's own toInt would give 0 for it, so null
    // has to be told apart before the value is read.
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<int>()) << int(errTypeMismatch);
    QTest::newRow("rounds past the top") << QVariant(32767.5) << int(errOverflow);
    QTest::newRow("below the bottom") << QVariant(-32769) << int(errOverflow);
    QTest::newRow("text too large") << QVariant(QStringLiteral("40000")) << int(errOverflow);
    // Every ordering comparison with NaN is false, so a check of the form "below the minimum or
    // above the maximum" would let it through.
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << int(errOverflow);
}

void TestConvert::cintErrors()
{
    QFETCH(QVariant, value);
    QFETCH(int, error);
    QVERIFY_RT_ERROR(CInt(value), error);
}

// One table holds both outcomes. Error 0 means that the conversion must succeed; otherwise the
// expected value is a filler that clng does not compare.
void TestConvert::clng_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<int>("error");
    QTest::newRow("half to even") << QVariant(2.5) << qint64(2) << 0;
    // Halfway between 40000 and 40001, so the even 40000 wins. CInt would overflow here.
    QTest::newRow("beyond 16 bits") << QVariant(40000.5) << qint64(40000) << 0;
    QTest::newRow("top") << QVariant(2147483647.0) << qint64(2147483647) << 0;
    QTest::newRow("bottom") << QVariant(-2147483648.0) << qint64(-2147483648LL) << 0;
    // 4294967295 is above the top of the range, but the hex reading wraps it to -1 first, so no
    // overflow is raised.
    QTest::newRow("hex wraps to 32 bits") << QVariant(QStringLiteral("&HFFFFFFFF")) << qint64(-1) << 0;
    // The even neighbour of this half is 2147483648, one past the top.
    QTest::newRow("rounds past the top") << QVariant(2147483647.5) << qint64(0) << int(errOverflow);
    QTest::newRow("text past the top") << QVariant(QStringLiteral("3000000000")) << qint64(0) << int(errOverflow);
    QTest::newRow("word") << QVariant(QStringLiteral("x")) << qint64(0) << int(errTypeMismatch);
}

void TestConvert::clng()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, expected);
    QFETCH(int, error);
    // The branches have no braces, so QVERIFY_RT_ERROR has to remain a single statement for the
    // else to belong to this if. The cast to qint64 gives QCOMPARE the same type on both sides.
    if (error)
        QVERIFY_RT_ERROR(CLng(value), error);
    else
        QCOMPARE(qint64(CLng(value)), expected);
}

void TestConvert::cdbl_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("text exponent") << QVariant(QStringLiteral("1.5E3")) << 1500.0;
    QTest::newRow("negative text") << QVariant(QStringLiteral("-0.25")) << -0.25;
    // A date becomes the number of days since 30 December 1899. The time is the fraction of a day,
    // so noon adds 0.5 in the next row.
    QTest::newRow("date serial") << QVariant(QDate(2026, 1, 1)) << 46023.0;
    QTest::newRow("date and time serial") << QVariant(QDateTime(QDate(2026, 1, 1), QTime(12, 0))) << 46023.5;
    QTest::newRow("true") << QVariant(true) << -1.0;
}

void TestConvert::cdbl()
{
    QFETCH(QVariant, value);
    QFETCH(double, expected);
    QCOMPARE(CDbl(value), expected);
    // Does not depend on the row and is simply repeated with each one: empty text is an error, not
    // 0.
    QVERIFY_RT_ERROR(CDbl(QVariant(QString())), errTypeMismatch);
}

// Round sends halves to the even last digit. What counts as a half is judged on the decimal digits
// of the value, not on its exact binary content.
void TestConvert::round_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected"); // as NumText shows the result
    QTest::newRow("2.5") << 2.5 << 0 << "2";
    QTest::newRow("3.5") << 3.5 << 0 << "4";
    QTest::newRow("-2.5") << -2.5 << 0 << "-2";
    QTest::newRow("0.5") << 0.5 << 0 << "0";
    QTest::newRow("1.5") << 1.5 << 0 << "2";
    QTest::newRow("-0.4 gives 0, not -0") << -0.4 << 0 << "0";
    QTest::newRow("0.125 to even") << 0.125 << 2 << "0.12";
    QTest::newRow("0.135 to even") << 0.135 << 2 << "0.14";
    // The double lies a little below 2.675, so binary rounding would give 2.67. Read as decimal it
    // is a half between 2.67 and 2.68, and the even digit 8 wins.
    QTest::newRow("2.675 stored below the half") << 2.675 << 2 << "2.68";
    QTest::newRow("1.005 stored below the half") << 1.005 << 2 << "1";
    // The opposite case: the double lies a little above 2.345, so binary rounding would give 2.35.
    // The decimal half goes to the even 2.34.
    QTest::newRow("2.345") << 2.345 << 2 << "2.34";
    QTest::newRow("above the half") << 0.0151 << 2 << "0.02";
    // The neighbours are 9.99 and 10.00. The even one changes all digits and shows as "10", since
    // NumText drops trailing zeros.
    QTest::newRow("carry through nines") << 9.995 << 2 << "10";
    QTest::newRow("clean result") << 1234.5678 << 2 << "1234.57";
    QTest::newRow("0.005 to even zero") << 0.005 << 2 << "0";
    QTest::newRow("far below the place") << 0.0004 << 2 << "0";
    // The value uses all 15 significant digits and the last one is the 5 that makes the half; 4 is
    // even and stays.
    QTest::newRow("15th digit decides") << 12345678901234.5 << 0 << "12345678901234";
    // Doubles of this size are 16384 apart, so there are no decimals to round and the value must
    // come back unchanged.
    QTest::newRow("digits beyond precision") << 1e20 << 2 << "1E+20";
    QTest::newRow("sum with binary noise") << (0.1 + 0.2) << 1 << "0.3";
}

void TestConvert::round()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(NumText(Round(value, digits)), expected);
}

// Money rounding: halves away from zero, judged on the decimal value.
void TestConvert::roundAway_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    // The same input gives 1 in round_data. Here the decimal half moves away from zero.
    QTest::newRow("1.005 stored below the half") << 1.005 << 2 << "1.01";
    QTest::newRow("45.765 stored below the half") << 45.765 << 2 << "45.77";
    QTest::newRow("2.5 away") << 2.5 << 0 << "3";
    QTest::newRow("-2.5 away") << -2.5 << 0 << "-3";
    // Away from zero, not upwards: a negative amount mirrors the positive one.
    QTest::newRow("-1.005") << -1.005 << 2 << "-1.01";
    QTest::newRow("0.125") << 0.125 << 2 << "0.13";
    QTest::newRow("0.1 x 3") << 0.1 * 3 << 2 << "0.3";
    // Must be rounded in one step. Going through three places first would make it 2.345 and then
    // 2.35.
    QTest::newRow("below the half") << 2.344999 << 2 << "2.34";
    QTest::newRow("carry through nines") << 9.995 << 2 << "10";
    QTest::newRow("-0.004 gives 0, not -0") << -0.004 << 2 << "0";
    QTest::newRow("four places") << 8.84955752212389 << 4 << "8.8496";
    QTest::newRow("eight places") << 10 / 1.13 << 8 << "8.84955752";
    // A negative number of places counts as 0, so 12.5 is a half between 12 and 13. Round raises
    // errInvalidCall for the same argument, see roundNegativeDigits.
    QTest::newRow("negative places as 0") << 12.5 << -1 << "13";
    QTest::newRow("large amount") << 123456789.125 << 2 << "123456789.13";
}

void TestConvert::roundAway()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(NumText(RoundAway(value, digits)), expected);
}

void TestConvert::roundNegativeDigits()
{
    QVERIFY_RT_ERROR(Round(12.5, -1), errInvalidCall);
}

// NumText shows at most 15 significant digits without trailing zeros. From 0.0001 up to 15 digits
// before the point the notation is positional; outside that it is E with a sign and, in these
// rows, two exponent digits.
void TestConvert::numText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 100.0 << "100";
    QTest::newRow("negative") << -5.0 << "-5";
    QTest::newRow("leading zero kept") << 0.5 << "0.5";
    // The sum is stored as 0.30000000000000004; the excess lies beyond the 15th digit.
    QTest::newRow("binary noise hidden") << (0.1 + 0.2) << "0.3";
    QTest::newRow("third") << (1.0 / 3.0) << "0.333333333333333";
    QTest::newRow("fraction") << 123456.789 << "123456.789";
    QTest::newRow("15 digits") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1E+14 positional") << 1e14 << "100000000000000";
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    QTest::newRow("1E+16") << 1e16 << "1E+16";
    // One digit too many: the 16th, a 6, rounds the 5 before it up, so the digits end in 346.
    QTest::newRow("16 digits rounded") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("0.0001 positional") << 0.0001 << "0.0001";
    QTest::newRow("1E-05") << 0.00001 << "1E-05";
    QTest::newRow("1.5E-07") << 1.5e-7 << "1.5E-07";
}

void TestConvert::numText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumText(value), expected);
}

// Str keeps the first character for the sign: a minus for negative values, a blank for the others,
// zero included. NumText adds no such blank.
void TestConvert::str_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("positive") << 5.0 << " 5";
    QTest::newRow("negative") << -5.0 << "-5";
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("fraction") << 0.5 << " 0.5";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
}

void TestConvert::str()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Str(value), expected);
}

void TestConvert::cstr_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("int") << QVariant(5) << "5";
    // Has 19 digits, more than a double can hold. Converting by way of double would change the
    // last ones.
    QTest::newRow("long long exact") << QVariant(qlonglong(1234567890123456789LL)) << "1234567890123456789";
    QTest::newRow("double") << QVariant(2.50) << "2.5";
    // Widened to double, 0.1f is 0.100000001490116 at 15 digits. A float is therefore shown with
    // the 7 digits it really carries.
    QTest::newRow("float to 7 digits") << QVariant(0.1f) << "0.1";
    QTest::newRow("true") << QVariant(true) << "True";
    QTest::newRow("false") << QVariant(false) << "False";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 31)) << "2026-01-31";
    // A time of midnight is left out, so the text is the same as for the plain date.
    QTest::newRow("midnight") << QVariant(QDateTime(QDate(2026, 1, 31), QTime(0, 0))) << "2026-01-31";
    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 1, 31), QTime(14, 5, 9))) << "2026-01-31 14:05:09";
    // Null gives empty text here, while CInt and CBool raise a type mismatch for it.
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<double>()) << "";
    QTest::newRow("text") << QVariant(QStringLiteral("销售")) << QStringLiteral("销售");
}

void TestConvert::cstr()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(CStr(value), expected);
}

void TestConvert::isNumeric_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("digits") << QVariant(QStringLiteral("12")) << true;
    QTest::newRow("blanks around") << QVariant(QStringLiteral(" 12 ")) << true;
    QTest::newRow("exponent") << QVariant(QStringLiteral("1e5")) << true;
    QTest::newRow("hex") << QVariant(QStringLiteral("&H1F")) << true;
    QTest::newRow("groups") << QVariant(QStringLiteral("1,234.5")) << true;
    // The form of the text decides, not whether a double can hold the value. A true answer is
    // therefore no promise that a conversion succeeds.
    QTest::newRow("too large is still a number") << QVariant(QStringLiteral("1e999")) << true;
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << false;
    QTest::newRow("blank") << QVariant(QStringLiteral(" ")) << false;
    QTest::newRow("trailing letters") << QVariant(QStringLiteral("12abc")) << false;
    QTest::newRow("point alone") << QVariant(QStringLiteral(".")) << false;
    QTest::newRow("sign alone") << QVariant(QStringLiteral("-")) << false;
    QTest::newRow("date text") << QVariant(QStringLiteral("2026-01-01")) << false;
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("double") << QVariant(3.5) << true;
    QTest::newRow("bool") << QVariant(true) << true;
    // A date does not count as a number, although CDbl converts it to its serial.
    QTest::newRow("date") << QVariant(QDate(2026, 1, 1)) << false;
}

void TestConvert::isNumeric()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(IsNumeric(value), expected);
}

// Text may be True or False in any case, with blanks around it, or a number. Numbers are true
// unless they are zero, so -1 and 2 are both true.
void TestConvert::cbool_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
    QTest::newRow("false lower case") << QVariant(QStringLiteral("false")) << false;
    QTest::newRow("TRUE with blanks") << QVariant(QStringLiteral(" TRUE ")) << true;
    QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
    QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("text -1") << QVariant(QStringLiteral("-1")) << true;
    QTest::newRow("text 0.0") << QVariant(QStringLiteral("0.0")) << false;
    QTest::newRow("number") << QVariant(2) << true;
    QTest::newRow("zero") << QVariant(0.0) << false;
    QTest::newRow("bool") << QVariant(true) << true;
}

void TestConvert::cbool()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QCOMPARE(CBool(value), expected);
}

// There is no error column because each row expects the same type mismatch.
void TestConvert::cboolErrors_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("empty") << QVariant(QStringLiteral(""));
    QTest::newRow("word") << QVariant(QStringLiteral("yes"));
    QTest::newRow("null") << QVariant();
}

void TestConvert::cboolErrors()
{
    QFETCH(QVariant, value);
    QVERIFY_RT_ERROR(CBool(value), errTypeMismatch);
}

// The lenient counterpart of CBool: empty text and words give false where CBool raises an error.
void TestConvert::strToBool_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("fraction") << "2.5" << true;
    QTest::newRow("word") << "abc" << false;
    QTest::newRow("blank") << " " << false;
}

void TestConvert::strToBool()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(StrToBool(text), expected);
}

// Supplies main with a QCoreApplication, so the test needs no display. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
