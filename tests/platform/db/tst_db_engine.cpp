// Statements on the real engines: the translated idioms give the right
// result, the statement functions agree with the run time on both engines,
// text comparisons ignore case, transactions and failures behave.
#include "DbFixture.h"
#include "platform/db/Engine.h"
#include "platform/runtime/Convert.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstring>

using namespace dbtest;

// Qt Test runs the private slots in the order declared here, and a slot whose name ends in _data
// fills the table of rows for the slot without that ending, which is then run once per row. Nearly
// all tables carry a "kind" column, so the same body meets both engines and a difference shows up
// as a row failing for one kind alone. Helpers must stay out of the slots section, or they would
// be run as tests.
class TstDbEngine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this by its name once the last test function is done, also when some have
    // failed, so the scratch databases are dropped at the end and not between tests.
    void cleanupTestCase() { m_db.dropAll(); }
    void serverNumberTexts();

    void idioms_data();
    void idioms();
    void functions_data();
    void functions();
    void functionErrors_data();
    void functionErrors();
    // Where a test needs nothing but the engine kind, its table comes from the fixture; the slot
    // must still exist under this name, as QFETCH(int, kind) reads the column it adds.
    void clock_data() { AddKindRows(); }
    void clock();
    void caseInsensitive_data() { AddKindRows(); }
    void caseInsensitive();
    void likeEscape_data() { AddKindRows(); }
    void likeEscape();
    void selectIntoKeepsTypes_data() { AddKindRows(); }
    void selectIntoKeepsTypes();
    void counterColumn_data() { AddKindRows(); }
    void counterColumn();
    void keywordColumnNames_data() { AddKindRows(); }
    void keywordColumnNames();
    void schemaUpgrades_data() { AddKindRows(); }
    void schemaUpgrades();
    void parameters_data() { AddKindRows(); }
    void parameters();
    void transactions_data() { AddKindRows(); }
    void transactions();
    void failedStatementInTransaction_data() { AddKindRows(); }
    void failedStatementInTransaction();
    void failures_data() { AddKindRows(); }
    void failures();
    void existence_data() { AddKindRows(); }
    void existence();
    // No table goes with this one: it sets up both kinds of connection itself and runs once, as
    // the server tests further down also do for their single kind.
    void unreachable();
    void timeouts_data() { AddKindRows(); }
    void timeouts();
    void divisionByZero_data() { AddKindRows(); }
    void divisionByZero();
    void divisionValues_data();
    void divisionValues();
    void textWithNul_data() { AddKindRows(); }
    void textWithNul();
    void serverTextNumber();
    void serverCatalog();

private:
    // Gives back a bool because QVERIFY leaves a function with a bare return, which one that
    // yields a value cannot use; the caller wraps the call in QVERIFY instead.
    bool makeBills(db::Connection& c);
    // Shared by the whole run: DB_OPEN takes it to open a database of the wanted kind, and
    // unreachable() takes file paths from it.
    Scratch m_db;
};

// Bill rows used by the idiom cases.
bool TstDbEngine::makeBills(db::Connection& c)
{
    // A Bill table that is already there is taken as it stands, with no check of its rows. The
    // counts in the tests hold only for the four rows below, so a test that changes Bill must not
    // hand the same database to another.
    if (c.TableExists(QStringLiteral("Bill"))) return true;
    if (!c.Execute(QStringLiteral("CREATE TABLE Bill (ID INTEGER, Code VARCHAR(20), Name VARCHAR(50), BillDate DATETIME, "
                                  "Amount NUMERIC(18,4), Qty INTEGER, IsOK BIT, Memo TEXT)"))) {
        qWarning() << c.LastError();
        return false;
    }
    // The memo is a QVariant so that a row can carry either no value or an empty text. Rows 2 and
    // 4 are Null, row 3 is an empty text, and the cases rely on that: IsNull(Memo) finds 2 rows,
    // Memo = '' finds 1.
    struct R { int id; const char* code; const char* name; QDateTime date; double amount; int qty; bool ok; QVariant memo; };
    // The values sit on edges. The dates are a midnight at a month's end, the last second of a
    // leap day and the last day of the year before; the codes mix upper and lower case; Qty is 0
    // in row 3 and 2 in row 2, which gives the division tests their zero divisors. The amounts add
    // up to 18.5, so Sum(Amount)/Count(*) is 18.5/4 = 4.625. Changing a row means working out the
    // expected texts again.
    const QList<R> rows = {
        {1, "AB01", "Apple", QDateTime(QDate(2024, 1, 5), QTime(9, 30)), 10, 3, true, QStringLiteral("first")},
        {2, "ab02", "banana", QDateTime(QDate(2024, 1, 31), QTime(0, 0)), 5.5, 2, false, QVariant()},
        {3, "Cd03", "Cherry", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), 0, 0, true, QString()},
        {4, "b2", "Date", QDateTime(QDate(2023, 12, 31), QTime(12, 0)), 3, 5, false, QVariant()},
    };
    // The values go in as parameters, so the rows do not depend on how date, bit or text literals
    // are translated, which is what the tests on this table are there to find out.
    for (const R& r : rows)
        if (!c.Execute(QStringLiteral("Insert Into Bill (ID, Code, Name, BillDate, Amount, Qty, IsOK, Memo) Values (?,?,?,?,?,?,?,?)"),
                       {r.id, QString::fromUtf8(r.code), QString::fromUtf8(r.name), r.date, r.amount, r.qty, r.ok, r.memo})) {
            qWarning() << c.LastError();
            return false;
        }
    return true;
}

void TstDbEngine::idioms_data()
{
    // The column names and types must match the QFETCH calls in the test, which look them up at
    // run time; a mismatch is not found by the compiler.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected"); // the rows, fields joined by "|", rows by ";"
    // Expected results follow from the four Bill rows. DateAdd(Month, 1, BillDate) > #2024-02-29#
    // gives 1: row 1 moves to 5 February, row 2 from 31 January to 29 February at midnight, which
    // is equal and not later, row 4 to 31 January, and only row 3 reaches 29 March. With BillDate
    // + 30 > #2024-02-15#, rows 1 and 4 land on 4 February and 30 January and drop out, which
    // leaves 2. Queries that return several rows carry an Order By, as the rows are compared in
    // sequence.
    const QList<QPair<const char*, const char*>> cases = {
        {"Select Count(*) From Bill Where BillDate >= #2024-01-05# And BillDate < #1/31/2024#", "1"},
        {"Select Count(*) From Bill Where BillDate >= #2024-01-31# And BillDate <= #2024-01-31 00:00:00#", "1"},
        {"Select Code From Bill Where BillDate = #2024-2-29 23:59:59#", "Cd03"},
        {"Select Top 2 ID From Bill Order By ID Desc", "4;3"},
        {"Select ID From Bill Where ID In (Select Top 1 ID From Bill Order By Amount Desc)", "1"},
        {"Select Top 1 ID From Bill Where ID < 3 Union Select ID From Bill Where ID = 4 Order By ID", "1;4"},
        {"Select [Name] From [Bill] Where [ID]=2", "banana"},
        {"Select 'x-' & Code & '-' & ID From Bill Where ID=1", "x-AB01-1"},
        {"Select Count(*) From Bill Where IsOK=True", "2"},
        {"Select Count(*) From Bill Where IsOK=False", "2"},
        {"Select IIf(Amount > 4, 'big', 'small') From Bill Order By ID", "big;big;small;small"},
        {"Select IIf(IsOK, 'y', 'n') From Bill Order By ID", "y;n;y;n"},
        {"Select IsNull(Memo, 'none') From Bill Order By ID", "first;none;;none"},
        {"Select Count(*) From Bill Where IsNull(Memo)", "2"},
        {"Select DateDiff(d, #2024-01-01#, BillDate) From Bill Where ID=2", "30"},
        {"Select DateDiff('m', BillDate, #2024-03-01#) From Bill Where ID=1", "2"},
        {"Select Count(*) From Bill Where DateAdd(Month, 1, BillDate) > #2024-02-29#", "1"},
        {"Select DatePart(yy, BillDate) From Bill Where ID=4", "2023"},
        {"Select Rtrim(Year(BillDate))+'-'+Rtrim(Month(BillDate))+'-'+Rtrim(Day(BillDate)) From Bill Where ID=1", "2024-1-5"},
        {"Select DateDiff('d', #2024-01-01#, Rtrim(Year(BillDate))+'-'+Rtrim(Month(BillDate))+'-'+Rtrim(Day(BillDate))) From Bill Where ID=3", "59"},
        {"Select Sum(Amount)/Count(*) From Bill", "4.625"},
        {"Select Format(BillDate, 'yyyy-mm-dd') From Bill Where ID=3", "2024-02-29"},
        {"Select Code From Bill Where Left(Name, 1) = 'C'", "Cd03"},
        {"Select Count(*) From Bill Where Memo = ''", "1"},
        {"Select Max(BillDate) From Bill", "2024-02-29 23:59:59"},
        // "+" between text columns joins them; a date plus or minus a number moves by days.
        {"Select Code + Name From Bill Where ID=1", "AB01Apple"},
        {"Select Code + '-' + Name + Memo, Trim(Name) + Code From Bill Where ID=1", "AB01-Applefirst|AppleAB01"},
        {"Select Code + Memo From Bill Where ID=2", ""},
        {"Select Qty + Amount, Qty + 1, Qty - 1 + Amount From Bill Where ID=2", "7.5|3|6.5"},
        {"Select BillDate + 1, BillDate - 1.5, 2 + BillDate From Bill Where ID=1", "2024-01-06 09:30:00|2024-01-03 21:30:00|2024-01-07 09:30:00"},
        {"Select Count(*) From Bill Where BillDate + 30 > #2024-02-15#", "2"},
        {"Select Count(*) From Bill Where BillDate >= #2024-02-01# - 1", "2"},
        {"Select Year(Time()), DateDiff('d', #1899-12-30#, Time())", "1899|0"},
        // Conditions on a number column alone.
        {"Select Count(*) From Bill Where IsOK", "2"},
        {"Select ID From Bill Where Not IsOK And Qty > 0 Order By ID", "2;4"},
        {"Select Sum(Case When IsOK Then Qty Else 0 End) From Bill Where (IsOK) Or ID Between 1 And Qty", "3"},
        // The catalog tables of the server flavour.
        {"Select Count(*) From sysobjects Where name='bill' And xtype='U'", "1"},
        {"Select Count(o.id) From dbo.sysobjects o Where o.name = 'BILL'", "1"},
        {"Select Count(*) From sysobjects Where id = object_id(N'[dbo].[Bill]')", "1"},
        {"Select Count(*) From sysobjects Where id = object_id('NoSuchTable')", "0"},
    };
    // Every statement is entered once per kind. The row name holds the place in the list, counted
    // from 1, so adding a case in the middle renames those after it; new cases are easier to
    // follow at the end.
    for (int kind : {0, 1})
        for (int i = 0; i < cases.size(); ++i)
            QTest::addRow("%s %d", qPrintable(KindName(kind)), i + 1) << kind << QString::fromUtf8(cases[i].first) << QString::fromUtf8(cases[i].second);
}

namespace {

// Flattens a record set into one text so that a whole result can be compared at once. It goes back
// to the first row before reading and leaves the record set past its end. Null and an empty text
// both come out as nothing between the separators, as in "first;none;;none", so a test that must
// tell them apart has to use IsNull. The pointer must not be null.
QString rowsText(const db::RecordsetPtr& rs)
{
    QStringList rows;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs->FieldCount(); ++i) f << rt::CStr(rs->Value(i));
        rows << f.join(u'|');
    }
    return rows.join(u';');
}

} // namespace

// Runs one translated statement against the Bill rows and compares the whole result, so an extra
// row, a missing field or a wrong order fails as surely as a wrong value.
void TstDbEngine::idioms()
{
    QFETCH(int, kind);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    DB_OPEN(c, m_db, kind);
    QVERIFY(makeBills(*c));
    db::RecordsetPtr rs = c->OpenRecordset(sql);
    // On failure the message carries both the engine's error and the statement as translated,
    // since the error usually speaks of the translated text and not of the one in the table.
    QVERIFY2(rs, qPrintable(c->LastError() + QStringLiteral("\n  sent: ") + c->Translate(sql)));
    // A statement that succeeds must also leave no error text behind, because callers may look at
    // LastError alone.
    QVERIFY(c->LastError().isEmpty());
    QCOMPARE(rowsText(rs), expected);
}

// One expression per row, tried without any table. The expected text is what the run time's own
// conversion makes of the value, so a number, a date and a text are all compared in the form the
// program would show.
void TstDbEngine::functions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QString>("expected"); // as rt::CStr of the value
    // Rounding differs by function. DateAdd with 2.5 and 3.5 days gives 3 and 5 January, as CLng
    // gives 2 and 4: halves go to the even number. Format rounds halves away from zero, so 0.125
    // becomes 0.13 and -3.5 becomes -4. DateDiff counts borders crossed, so 23:00 to 01:00 is 1
    // day and 'ww' counts the Sunday of 7 January 2024, while 'w' counts whole weeks: 13 days give
    // 1. In Format, "mm" after hours means minutes, otherwise the month. A Null argument gives
    // Null, read here as an empty text.
    const QList<QPair<const char*, const char*>> cases = {
        {"IIf(1 > 0, 'a', 'b')", "a"},
        {"IIf(0, 'a', 'b')", "b"},
        {"Year(#2024-03-05 10:20:30#)", "2024"},
        {"Month(#2024-03-05 10:20:30#)", "3"},
        {"Day(#2024-03-05 10:20:30#)", "5"},
        {"Year('2024-3-5')", "2024"},
        {"DateAdd('m', 1, #2026-01-31#)", "2026-02-28"},
        {"DateAdd('yyyy', 1, #2024-02-29#)", "2025-02-28"},
        {"DateAdd('q', -1, #2024-05-31#)", "2024-02-29"},
        {"DateAdd(day, 2.5, #2024-01-01#)", "2024-01-03"},
        {"DateAdd('d', 3.5, #2024-01-01#)", "2024-01-05"},
        {"DateAdd('h', 25, #2024-01-01#)", "2024-01-02 01:00:00"},
        {"DateAdd('n', -1, #2024-01-01#)", "2023-12-31 23:59:00"},
        {"DateAdd('ww', 2, '2024-01-01')", "2024-01-15"},
        {"DateDiff('yyyy', #2026-12-31#, #2027-01-01#)", "1"},
        {"DateDiff(d, #2024-01-01 23:00#, #2024-01-02 01:00#)", "1"},
        {"DateDiff('d', #2024-01-10#, #2024-01-01#)", "-9"},
        {"DateDiff('ww', #2024-01-06#, #2024-01-07#)", "1"},
        {"DateDiff('w', #2024-01-01#, #2024-01-14#)", "1"},
        {"DateDiff('w', #2024-01-14#, #2024-01-01#)", "-1"},
        {"DateDiff('m', #2024-01-31#, #2024-02-01#)", "1"},
        {"DateDiff('q', #2024-03-31#, #2024-04-01#)", "1"},
        {"DateDiff('h', #2024-01-01 10:59:59#, #2024-01-01 11:00:00#)", "1"},
        {"DateDiff(mi, #2024-01-01 10:00:59#, #2024-01-01 10:01:00#)", "1"},
        {"DateDiff('s', #2024-01-01#, #2024-01-02#)", "86400"},
        {"DateDiff('d', '2024-1-1', '2024-3-1')", "60"},
        {"DateDiff('d', #2025-01-01#, '2025-2-' & '29')", ""}, // no such day: Null, the statement goes on
        {"DatePart('ww', #2024-01-07#)", "2"},
        {"DatePart('w', #2024-01-07#)", "1"},
        {"DatePart('y', #2024-02-01#)", "32"},
        {"DatePart('q', #2024-08-01#)", "3"},
        {"DatePart(hh, #2024-01-01 13:14:15#)", "13"},
        {"DatePart('s', #2024-01-01 13:14:15#)", "15"},
        {"Format(#2024-01-05 09:08:07#, 'yyyy-MM-dd HH:mm:ss')", "2024-01-05 09:08:07"},
        {"Format(#2024-01-05 09:08:07#, 'yyyymmddhhmmss')", "20240105090807"},
        {"Format(#2024-01-05 09:08:07#, 'yy-mm-dd_hhmmss')", "24-01-05_090807"},
        {"Format(#2024-01-05 09:08:07#, 'hh:nn:ss')", "09:08:07"},
        {"Format(#2024-01-05 09:08:07#, 'yyyymm')", "202401"},
        {"Format(#2024-01-05 09:08:07#, 'm/d/yyyy')", "1/5/2024"},
        {"Format(#2024-01-05#, 'yyyy\"年\"m\"月\"')", "2024年1月"},
        {"Format(1234.5, '#,##0.00')", "1,234.50"},
        {"Format(1234567, '#,##0')", "1,234,567"},
        {"Format(5, '0000')", "0005"},
        {"Format(7, '00')", "07"},
        {"Format(0.125, '0.00')", "0.13"},
        {"Format(-0.001, '0.00')", "0.00"},
        {"Format(12, '#.##')", "12"},
        {"Format(12.5, '#.##')", "12.5"},
        {"Format(0.5, '0.0%')", "50.0%"},
        {"Format(-3.5, '0')", "-4"},
        {"Format(-2, '0;(0)')", "(2)"},
        {"Format(3.14159, '')", "3.14159"},
        {"Format(3.14159)", "3.14159"},
        {"Format('2024-01-05', 'yyyy')", "2024"},
        {"Format('12.5', '0.00')", "12.50"},
        {"Format('abc', '0.00')", "abc"},
        {"Format(45000, 'yyyy-mm-dd')", "2023-03-15"},
        {"Format(#2024-01-05 12:00#, '0.00')", "45296.50"},
        {"Len('中文ab')", "4"},
        {"Len(12.5)", "4"},
        {"Len('')", "0"},
        {"Left('abcdef', 2)", "ab"},
        {"Right('abcdef', 2)", "ef"},
        {"Right('abc', 0)", ""},
        {"Left(12345, 3)", "123"},
        {"Mid('abcdef', 2, 3)", "bcd"},
        {"Mid('abcdef', 4)", "def"},
        {"Mid('abc', 5)", ""},
        {"Trim('  a b  ')", "a b"},
        {"LTrim('  a ')", "a "},
        {"RTrim('  a ')", "  a"},
        {"RTrim(2024)", "2024"},
        {"UCase('abc')", "ABC"},
        {"LCase('ABC')", "abc"},
        {"Val('12abc')", "12"},
        {"Val('  -1.5e2x')", "-150"},
        {"Val('&H1F')", "31"},
        {"Val('&HFFFF')", "-1"},
        {"Val('&O17')", "15"},
        {"Val('')", "0"},
        {"Val('1,234')", "1"},
        {"Val('.5')", "0.5"},
        {"CStr(12.5)", "12.5"},
        {"CStr(1.0/3)", "0.333333333333333"},
        {"CStr(#2024-01-05#)", "2024-01-05"},
        {"CStr(#2024-01-05 10:00#)", "2024-01-05 10:00:00"},
        {"CStr(1E16)", "1E+16"},
        {"CStr(0.00001)", "1E-05"},
        {"CStr(0.0001)", "0.0001"},
        {"CStr(123456789012345)", "123456789012345"},
        {"CDbl('1,234.5')", "1234.5"},
        {"CDbl(' 12 ')", "12"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"CLng('-2.5')", "-2"},
        {"IsNull(Null, 'x')", "x"},
        {"Len(Null)", ""},
        {"Year(Null)", ""},
        {"Format(Null, '0')", ""},
        {"Left(Null, 2)", ""},
    };
    // The expression is part of the row name, so a failing line in the log shows at once which
    // call went wrong and on which engine.
    for (int kind : {0, 1})
        for (const auto& [expr, expected] : cases)
            QTest::addRow("%s %s", qPrintable(KindName(kind)), expr) << kind << QString::fromUtf8(expr) << QString::fromUtf8(expected);
}

void TstDbEngine::functions()
{
    QFETCH(int, kind);
    QFETCH(QString, expr);
    QFETCH(QString, expected);
    DB_OPEN(c, m_db, kind);
    // The value gets a column name because a bare expression is named differently from engine to
    // engine; the test itself reads it by position.
    const QString sql = QStringLiteral("Select ") + expr + QStringLiteral(" As V");
    db::RecordsetPtr rs = c->OpenRecordset(sql);
    QVERIFY2(rs, qPrintable(c->LastError() + QStringLiteral("\n  sent: ") + c->Translate(sql)));
    // Checked before the value is read, so that an empty result is reported as such and is not
    // mistaken for a Null that reads as an empty text.
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rt::CStr(rs->Value(0)), expected);
}

// Each expression has one argument out of range: a text that is no number, a value above the
// 32-bit limit of 2147483647, a negative length, a start position of 0 where positions count from
// 1, and two interval codes that do not exist.
void TstDbEngine::functionErrors_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expr");
    for (int kind : {0, 1})
        for (const char* e : {"CDbl('abc')", "CLng(3000000000)", "Left('abc', -1)", "Mid('abc', 0)", "DateAdd('x', 1, #2024-01-01#)",
                              "DateDiff('z', #2024-01-01#, #2024-01-02#)"})
            QTest::addRow("%s %s", qPrintable(KindName(kind)), e) << kind << QString::fromUtf8(e);
}

// A function given a value it cannot take makes the statement fail on both engines.
void TstDbEngine::functionErrors()
{
    QFETCH(int, kind);
    QFETCH(QString, expr);
    DB_OPEN(c, m_db, kind);
    QVERIFY(!c->OpenRecordset(QStringLiteral("Select ") + expr + QStringLiteral(" As V")));
    QVERIFY(!c->LastError().isEmpty());
    // A plain statement straight afterwards shows that the failure did not leave the connection
    // stuck and that a success clears the error text.
    QVERIFY(c->OpenRecordset(QStringLiteral("Select 1 As V")));
    QVERIFY(c->LastError().isEmpty());
}

// The current time cannot be a fixed expected value, so the engine's clock functions are held
// against the local clock, read before and after the queries.
void TstDbEngine::clock()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    // Two seconds of slack on either side allow for fractions of a second that an engine cuts off
    // and for a small difference between the clocks.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QVariant now = Scalar(*c, QStringLiteral("Select Now()"));
    const QVariant today = Scalar(*c, QStringLiteral("Select Date()"));
    const QVariant server = Scalar(*c, QStringLiteral("Select GetDate()"));
    // The type is checked first, because toDateTime() would also accept a text that looks like a
    // date and hide that the engine gave back a text.
    QCOMPARE(now.typeId(), int(QMetaType::QDateTime));
    QVERIFY(now.toDateTime() >= before && now.toDateTime() <= QDateTime::currentDateTime().addSecs(2));
    QVERIFY(server.toDateTime() >= before);
    // Date() must be today at midnight, with no time of day, or comparisons such as BillDate =
    // Date() would miss.
    QCOMPARE(today.toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    QCOMPARE(Scalar(*c, QStringLiteral("Select DateDiff('d', Date(), Now())")).toInt(), 0);
}

// Covers each way a text is compared: equal, unequal, Like, In, greater than, sorting and
// grouping. Each of them has to ignore case by itself, as getting one right says nothing about the
// others.
void TstDbEngine::caseInsensitive()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Goods (Code VARCHAR(20), Name TEXT)"));
    // The codes go in out of order and in mixed case, so neither the order of entry nor a sort by
    // character code happens to give the expected result.
    for (const char* code : {"b2", "A1", "a3", "B1"})
        QVERIFY(c->Execute(QStringLiteral("Insert Into Goods (Code, Name) Values (?, ?)"),
                           {QString::fromLatin1(code), QStringLiteral("Name-") + QString::fromLatin1(code)}));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Goods Where Code = 'a1'")).toInt(), 1);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Goods Where Code <> 'A1'")).toInt(), 3);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Goods Where Code Like 'a%'")).toInt(), 2);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Goods Where Code In ('B2', 'b1')")).toInt(), 2);
    // Name is a TEXT column where Code is a VARCHAR, so this makes sure that the rule does not
    // hang on the declared type.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Goods Where Name = 'NAME-B2'")).toInt(), 1);
    // Both b2 and B1 come after a9 when case is ignored. By character code a capital B sorts
    // before a small a, and the count would be 1.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Goods Where Code > 'a9'")).toInt(), 2);
    // By character code the order would be A1;B1;a3;b2, with all the capitals first.
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select Code From Goods Order By Code"))), QStringLiteral("A1;a3;B1;b2"));
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select Code, Count(*) From Goods Group By Code Order By Code"))),
             QStringLiteral("A1|1;a3|1;B1|1;b2|1"));
}

// Typed text matched literally: the wildcards of LIKE and the escape
// character itself, bound as a parameter, on either kind.
void TstDbEngine::likeEscape()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Goods (Code VARCHAR(20))"));
    // Next to each text with a special character stands one that an unescaped pattern would
    // wrongly match, such as axb for "a%b" and "a_b".
    for (const char* code : {"a%b", "axb", "a_b", "a!b", "A%B2", "ab"})
        QVERIFY(c->Execute(QStringLiteral("Insert Into Goods (Code) Values (?)"), {QString::fromLatin1(code)}));
    // Searches for the typed text anywhere in the code: the outer percent signs are added after
    // escaping, so they stay wildcards while those in the typed text do not. A failed query gives
    // -1, which no expected count equals, so it cannot pass for "nothing found".
    const auto count = [&](const QString& typed) {
        db::RecordsetPtr rs = c->OpenRecordset(
            QStringLiteral("Select Count(*) From Goods Where Code Like ?") + db::Connection::LikeEscapeClause(),
            {QStringLiteral("%") + db::Connection::LikeEscape(typed) + QStringLiteral("%")});
        return rs ? rs->Value(0).toInt() : -1;
    };
    QCOMPARE(count(QStringLiteral("a%b")), 2); // a%b and A%B2, not axb
    QCOMPARE(count(QStringLiteral("a_b")), 1);
    QCOMPARE(count(QStringLiteral("a!b")), 1);
    // A lone percent sign finds a%b and A%B2. Without escaping it would match all six rows.
    QCOMPARE(count(QStringLiteral("%")), 2);
    QCOMPARE(count(QStringLiteral("b")), 6);
    // A quote mark is an ordinary character in a bound value: the statement still runs and finds
    // nothing.
    QCOMPARE(count(QStringLiteral("'")), 0);
}

// Select Into has to make a table whose columns keep their kind, since later code asks the copy
// for its field types and reads dates and flags from it.
void TstDbEngine::selectIntoKeepsTypes()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    QVERIFY(makeBills(*c));
    // The odd spacing and the small "into" are intended: the translation must find the words
    // whatever stands between them.
    EXEC(*c, QStringLiteral("Select   *   into   Anly_Tmp From Bill Where Qty > 1"));
    // Rows 1, 2 and 4 have a Qty above 1, and the count of copied rows is reported as for an
    // Insert.
    QCOMPARE(c->RowsAffected(), 3);
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Anly_Tmp Where Code = 'AB01'"));
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->RecordCount(), 1);
    // GetFieldKind answers 2 for a date column and 1 for a number column, so a date that was
    // copied as text would show here even if its text looked right.
    QCOMPARE(db::GetFieldKind(rs->FieldType(QStringLiteral("BillDate"))), 2);
    QCOMPARE(rs->Value(QStringLiteral("BillDate")), QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 30))));
    QCOMPARE(db::GetFieldKind(rs->FieldType(QStringLiteral("Amount"))), 1);
    QCOMPARE(rs->Value(QStringLiteral("IsOK")).toBool(), true);
    // The empty form makes the table with no rows.
    EXEC(*c, QStringLiteral("Select * Into Anly_Empty From Bill Where 1=-1"));
    rs = c->OpenRecordset(QStringLiteral("Select * From Anly_Empty"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 0);
    // All eight columns of Bill must be there although no row was copied, as such a table is made
    // to be filled afterwards.
    QCOMPARE(rs->FieldCount(), 8);
}

// The counter has to follow numbers given by hand: after 10 is written out, the next automatic
// number is 11. A PostgreSQL sequence does not move by itself when a value is supplied, so it
// would go on with 2 and later run into 10.
void TstDbEngine::counterColumn()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Cnt (ID COUNTER, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("Insert Into Cnt (Name) Values ('a')"));
    EXEC(*c, QStringLiteral("Insert Into Cnt (ID, Name) Values (10, 'b')"));
    EXEC(*c, QStringLiteral("Insert Into Cnt (Name) Values ('c')"));
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select ID, Name From Cnt Order By ID"))), QStringLiteral("1|a;10|b;11|c"));
    // The key refuses a second row with the same number.
    QVERIFY(!c->Execute(QStringLiteral("Insert Into Cnt (ID, Name) Values (10, 'd')")));
}

// Tables with columns named by engine keywords, written bare as the program writes them.
void TstDbEngine::keywordColumnNames()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE RegPostion (Name VARCHAR(255), Left FLOAT, Top FLOAT, NotNull INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into RegPostion (Name, Left, Top, NotNull) Values ('frmMain', 120, 60, 0)"));
    // Left stands here as a column and as a function in the same condition, and only the bracket
    // after it tells them apart. Left + Top is 120 + 60, hence the 180 expected below.
    EXEC(*c, QStringLiteral("Update RegPostion Set NotNull=1, Left=Left+Top Where Left>0 And Left(Name,3)='frm'"));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From RegPostion"));
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->Value(QStringLiteral("Left")).toDouble(), 180.0);
    QCOMPARE(rs->Value(QStringLiteral("NotNull")).toInt(), 1);
    // The change made through the record set needs a statement built from the field names, so the
    // keyword column has to be handled there as well as in statements written by hand.
    rs->SetValue(QStringLiteral("Left"), 5);
    rs->Update();
    // Read with a new query, so that the value comes from the table and not from what the record
    // set still holds.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Left From RegPostion")).toDouble(), 5.0);
}

// Walks a table through the steps of an upgrade: create it, add columns, try to add one again,
// fill it, drop a column. Each step builds on the one before, so the order matters.
void TstDbEngine::schemaUpgrades()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    // The server-flavoured statement that both kinds receive.
    EXEC(*c, QStringLiteral("CREATE TABLE [Pub_ParmSet] (  [ParentID] [int] NULL  DEFAULT (0),  [ID] [int] NULL  DEFAULT (0), "
                            "[Code] [nvarchar] (50) NULL , [Name] [nvarchar] (50) NULL , [OrderNo] [int] NULL  DEFAULT (0), "
                            "[Value] [decimal](18, 8) NULL  DEFAULT (0),  [IsSys] [int] NULL )ON [PRIMARY]"));
    QVERIFY(c->TableExists(QStringLiteral("Pub_ParmSet")));
    // Just two columns are given, so the others show whether the defaults of the create statement
    // were carried over.
    EXEC(*c, QStringLiteral("Insert Into Pub_ParmSet (ID, Code) Values (1, 'MoneyLen')"));
    // The decimal column has eight places but must read as plain 0. The code is looked up in small
    // letters, so ignoring case also has to hold for an nvarchar column.
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select ParentID, [Value], OrderNo From Pub_ParmSet Where code='moneylen'"))),
             QStringLiteral("0|0|0"));
    // "Default(0)" without a space and the small letters are one accepted spelling; the next
    // statement adds two columns at once, one of them with a function as its default.
    EXEC(*c, QStringLiteral("alter table Pub_ParmSet add IsGroup int Default(0)"));
    EXEC(*c, QStringLiteral("Alter Table Pub_ParmSet Add MakeDate datetime DEFAULT (date()), Memo Varchar(250)"));
    // A second addition of the same column fails and says why.
    QVERIFY(!c->Execute(QStringLiteral("Alter Table Pub_ParmSet Add Memo Varchar(250) ")));
    QVERIFY(!c->LastError().isEmpty());
    // This row is entered after the columns were added and names none of them, so what it holds
    // there comes from their defaults.
    EXEC(*c, QStringLiteral("Insert Into Pub_ParmSet (ID, Code) Values (2, 'Cess')"));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_ParmSet Where ID=2"));
    QVERIFY(rs);
    QVERIFY(!rs->IsNull(QStringLiteral("IsGroup"))); // the default, not an empty field
    QCOMPARE(rs->Value(QStringLiteral("IsGroup")).toInt(), 0);
    QCOMPARE(rs->Value(QStringLiteral("MakeDate")).toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    QVERIFY(rs->IsNull(QStringLiteral("Memo")));
    EXEC(*c, QStringLiteral("Update Pub_ParmSet Set Memo=Code"));
    EXEC(*c, QStringLiteral("alter table Pub_ParmSet drop column  IsGroup "));
    // Selecting the dropped column must fail, which proves it is gone and not merely emptied.
    QVERIFY(!c->OpenRecordset(QStringLiteral("Select IsGroup From Pub_ParmSet")));
}

// Checks that bound values arrive as data with their types kept, and that the three ways of
// writing a value into the text (Quote, DateLiteral and Literal) find the same rows.
void TstDbEngine::parameters()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    QVERIFY(makeBills(*c));
    // Holds a quote mark, a statement separator and a comment mark. Were the text ever read as
    // part of the statement, the insert would fail or the table would be gone.
    const QString tricky = QStringLiteral("O'Neil; Drop Table Bill --");
    // A bare QDate is bound to a DATETIME column and must come back as midnight of that day.
    // Amount and Qty are left out and stay Null, which matters for the counts further on.
    QVERIFY(c->Execute(QStringLiteral("Insert Into Bill (ID, Code, Name, BillDate, Memo) Values (?, ?, ?, ?, ?)"),
                       {9, QStringLiteral("P9"), tricky, QDate(2024, 6, 1), QVariant()}));
    QCOMPARE(c->RowsAffected(), 1);
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Name, BillDate, Memo From Bill Where Name = ? And ID = ?"), {tricky, 9});
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value(0).toString(), tricky);
    QCOMPARE(rs->Value(1).toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
    QVERIFY(rs->IsNull(QStringLiteral("Memo")));
    // The same text through Quote gives the same row.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Bill Where Name = ") + db::Connection::Quote(tricky)).toInt(), 1);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Bill Where BillDate = ") + c->DateLiteral(QDateTime(QDate(2024, 6, 1), QTime(0, 0)))).toInt(), 1);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Bill Where Amount = ") + c->Literal(5.5)).toInt(), 1);
    // Two markers and one value: the statement is refused with an error and not run with the
    // second one taken as Null.
    QVERIFY(!c->Execute(QStringLiteral("Update Bill Set Name = ? Where ID = ?"), {QStringLiteral("x")}));
    QVERIFY(!c->LastError().isEmpty());
    QVERIFY(c->Execute(QStringLiteral("Update Bill Set Qty = Qty + 1 Where Qty > ?"), {1}));
    // Rows 1, 2 and 4 have a Qty above 1. The row added above has a Null there, and a comparison
    // with Null does not select it.
    QCOMPARE(c->RowsAffected(), 3);
    // Removes the rows and keeps the table, as the count that follows still has to work.
    QVERIFY(c->EmptyTable(QStringLiteral("Bill")));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Bill")).toInt(), 0);
}

void TstDbEngine::transactions()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER)"));
    // Reads through the same connection, so inside a transaction it would see that transaction's
    // own rows; the test calls it after the transaction has ended.
    auto count = [&] { return Scalar(*c, QStringLiteral("Select Count(*) From TT")).toInt(); };

    // The plain case first: begin, insert and roll back by hand, with nothing left over.
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (1)"));
    QVERIFY(c->RollbackTrans());
    QCOMPARE(count(), 0);

    { // A guard that goes out of scope without Commit rolls back.
        // The guard begins the transaction when it is made and ends it in its destructor, so a
        // function that returns early does not leave one open.
        db::Transaction t(*c);
        EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (2)"));
        QVERIFY(c->InTransaction());
    }
    QVERIFY(!c->InTransaction());
    QCOMPARE(count(), 0);

    {
        db::Transaction t(*c);
        EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (3)"));
        // Nested: the inner rollback takes back only its own work.
        QVERIFY(c->BeginTrans());
        EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (4)"));
        QVERIFY(c->RollbackTrans());
        QVERIFY(c->BeginTrans());
        EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (5)"));
        QVERIFY(c->CommitTrans());
        // The inner commit of row 5 is final only through this outer one. After it the guard's
        // destructor must leave the rows alone, so 3 and 5 remain.
        QVERIFY(t.Commit());
    }
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select ID From TT Order By ID"))), QStringLiteral("3;5"));
    // With no transaction open, both commit and rollback report failure, so an unbalanced call is
    // noticed.
    QVERIFY(!c->CommitTrans());
    QVERIFY(!c->LastError().isEmpty());
    QVERIFY(!c->RollbackTrans());
}

// A statement tried inside a transaction (the program tries ALTER TABLE and
// goes on) leaves the transaction usable on both kinds; a statement that
// fails through Execute or a record set fails the transaction.
void TstDbEngine::failedStatementInTransaction()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE TT (ID INTEGER)"));
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (1)"));
    // PostgreSQL refuses all further statements in a transaction once one has failed. TryExecute
    // has to undo the failed statement alone, or the insert of row 3 that follows would be refused
    // on the server and accepted in the file.
    QVERIFY(!c->TryExecute(QStringLiteral("Insert Into NoSuchTable (ID) Values (2)")));
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (3)"));
    QVERIFY(c->InTransaction());
    QVERIFY(c->CommitTrans());
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select ID From TT Order By ID"))), QStringLiteral("1;3"));

    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into TT (ID) Values (4)"));
    // A failed query counts as much as a failed write. From here on even a correct insert is
    // refused, so work cannot go on half done on either kind.
    QVERIFY(!c->OpenRecordset(QStringLiteral("Select Nothing From TT")));
    QVERIFY(!c->Execute(QStringLiteral("Insert Into TT (ID) Values (5)")));
    // The failed transaction stays open until the caller ends it. Commit then reports failure and
    // closes it with nothing written, so row 4 is not kept although its own insert succeeded.
    QVERIFY(c->InTransaction());
    QVERIFY(!c->CommitTrans());
    QVERIFY(!c->InTransaction());
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select ID From TT Order By ID"))), QStringLiteral("1;3"));
}

// Follows the error text through failure and success, then closes the connection and opens it
// again.
void TstDbEngine::failures()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    QVERIFY(!c->Execute(QStringLiteral("Selec * Frm Nothing")));
    const QString err = c->LastError();
    QVERIFY(!err.isEmpty());
    QVERIFY(!c->OpenRecordset(QStringLiteral("Select * From NoSuchTable")));
    QVERIFY(!c->LastError().isEmpty());
    // A success after two failures has to clear the error text; a caller could otherwise take the
    // old one for its own.
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Ok (ID INTEGER)")));
    QVERIFY(c->LastError().isEmpty());
    // The settings stay readable after close; operations on a closed connection fail.
    const QString source = c->Source();
    c->Close();
    QVERIFY(!c->IsOpen());
    QCOMPARE(c->Source(), source);
    QVERIFY(!c->Execute(QStringLiteral("Select 1")));
    QVERIFY(!c->LastError().isEmpty());
    // Opens again with the settings kept from before, without setting them anew, and finds the
    // table made earlier.
    QVERIFY(c->Open());
    QVERIFY(c->TableExists(QStringLiteral("Ok")));
}

void TstDbEngine::existence()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Sys_Users (ID INTEGER, Name VARCHAR(20))"));
    EXEC(*c, QStringLiteral("Create View v_Users As Select ID, Name From Sys_Users"));
    // The same table under the spellings the program uses: other case, square brackets and the
    // owner prefix of the server flavour.
    for (const char* n : {"Sys_Users", "sys_users", "[Sys_Users]", "dbo.Sys_Users"})
        QVERIFY2(c->TableExists(QString::fromLatin1(n)), n);
    QVERIFY(!c->TableExists(QStringLiteral("Sys_User")));
    // Tables and views are looked up apart: neither question answers yes for the other kind of
    // object.
    QVERIFY(!c->TableExists(QStringLiteral("v_Users")));
    QVERIFY(c->ViewExists(QStringLiteral("V_USERS")));
    QVERIFY(!c->ViewExists(QStringLiteral("Sys_Users")));
    // The name is looked up as text. If it were pasted bare into the catalog query, the condition
    // would be true for any table.
    QVERIFY(!c->TableExists(QStringLiteral("x' Or '1'='1")));
    // A database is a file path for one kind and a name on the server for the other, where the
    // name is found whatever its case.
    if (kind == db::KindFile) {
        QVERIFY(c->DatabaseExists(c->Source()));
        QVERIFY(!c->DatabaseExists(c->Source() + QStringLiteral(".none")));
    } else {
        QVERIFY(c->DatabaseExists(c->DBName()));
        QVERIFY(c->DatabaseExists(c->DBName().toUpper()));
        QVERIFY(!c->DatabaseExists(QStringLiteral("vbt_none_such")));
    }
}

void TstDbEngine::unreachable()
{
    db::Connection pg;
    pg.SetKind(db::KindServer);
    // Port 1 on the local machine, where no server is expected to listen, so the attempt is turned
    // down quickly and needs no network.
    pg.SetSource(QStringLiteral("127.0.0.1:1"));
    pg.SetDBName(QStringLiteral("velbo"));
    pg.SetUser(QStringLiteral("postgres"));
    QVERIFY(!pg.Open());
    QVERIFY(!pg.LastError().isEmpty());
    // A failed Open leaves the settings as they were, so the caller can show or correct them.
    QCOMPARE(pg.DBName(), QStringLiteral("velbo"));
    // With no server to ask, the answer is no, and the call comes back normally.
    QVERIFY(!pg.DatabaseExists(QStringLiteral("velbo")));

    db::Connection file;
    file.SetKind(db::KindFile);
    // Opening a file that does not exist must fail and not make an empty database in its place,
    // which would hide a mistyped path.
    file.SetSource(m_db.file(QStringLiteral("missing.sys")));
    QVERIFY(!file.Open());
    QVERIFY(!file.LastError().isEmpty());

    // A file that exists but is no database must be refused by Open itself, not by the first
    // statement run on it.
    QFile junk(m_db.file(QStringLiteral("junk.sys")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is no database file, only some text that is long enough to have a header");
    // Closed before the connection opens it, so that the text has been written out of the buffer
    // and is there to be read.
    junk.close();
    file.SetSource(junk.fileName());
    QVERIFY(!file.Open());
    QVERIFY(!file.LastError().isEmpty());
}

// A statement that runs past its time-out is stopped and reported.
void TstDbEngine::timeouts()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    // Each engine gets something slow in its own words. The recursive query has no end condition
    // and would count for ever, so it can end only by being stopped; the server simply sleeps for
    // five seconds.
    const QString slow = kind == db::KindFile
                             ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT Count(*) FROM n")
                             : QStringLiteral("SELECT pg_sleep(5)");
    QElapsedTimer t;
    t.start();
    QVERIFY(!c->OpenRecordset(slow, 1));
    QVERIFY(!c->LastError().isEmpty());
    // Four seconds is less than the server's sleep of five, so staying below it shows that the
    // statement was cut short and did not run to its end. The gap above the time-out leaves room
    // for a slow machine.
    QVERIFY(t.elapsed() < 4000);
    // The stop must hit that one statement; the connection has to take the next one as usual.
    QVERIFY(c->OpenRecordset(QStringLiteral("Select 1"), 1));
}

// A division by zero refuses the statement on both engines, with the same
// reason, and writes nothing: a Null in its place would lose the value.
void TstDbEngine::divisionByZero()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    QVERIFY(makeBills(*c));
    // The error text says that the divisor is zero. The same words are expected on both engines,
    // so the message cannot be the engine's own.
    const QString reason = QStringLiteral("除数为零");
    // The zero turns up in different places: as a constant, as text, in a column, in a condition,
    // in a sum and in a remainder. For Amount/Qty the first two rows divide well and row 3 has a
    // Qty of 0, so the error may come up while rows are being read and must still refuse the whole
    // query.
    for (const char* sql : {"Select 1/0", "Select 7.5/0.0", "Select 5/'0'", "Select Amount/Qty From Bill", "Select 1 + 2/(Qty-Qty) From Bill",
                            "Select Count(*) From Bill Where Amount/(Qty-2) > 0", "Select Sum(Amount)/Sum(Qty-Qty) From Bill",
                            "Select 7 % 0", "Select Qty % (Qty - 2) From Bill"}) {
        QVERIFY2(!c->OpenRecordset(QString::fromUtf8(sql)), sql);
        QVERIFY2(c->LastError().contains(reason), qPrintable(QString::fromUtf8(sql) + u' ' + c->LastError()));
    }
    // With bound values the zero is not visible in the statement text, so the check has to happen
    // when the division is carried out.
    QVERIFY(!c->OpenRecordset(QStringLiteral("Select ?/?"), {6, 0}));
    QVERIFY(c->LastError().contains(reason));
    // An update that meets a zero divisor in one row changes no row.
    const QString before = rowsText(c->OpenRecordset(QStringLiteral("Select ID, Amount From Bill Order By ID")));
    // Row 2 has a Qty of 2 and so a divisor of 0. Row 4 would change from 3 to 3/3 = 1, which is
    // what the comparison afterwards would show if part of the update were kept.
    QVERIFY(!c->Execute(QStringLiteral("Update Bill Set Amount = Amount / (Qty - 2)")));
    QVERIFY(c->LastError().contains(reason));
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select ID, Amount From Bill Order By ID"))), before);
    // Three of the four rows could be copied, but the count has to stay at 4: the insert goes in
    // whole or not at all.
    QVERIFY(!c->Execute(QStringLiteral("Insert Into Bill (ID, Amount) Select ID + 10, Amount / Qty From Bill")));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Bill")).toInt(), 4);
    QVERIFY(!c->Execute(QStringLiteral("Select ID, Amount/Qty As R Into Quot From Bill")));
    QVERIFY(c->LastError().contains(reason));
    // The new table must not be left behind, empty or half filled, when its query fails.
    QVERIFY(!c->TableExists(QStringLiteral("Quot")));
    // In a transaction the refused statement, when tried, leaves the
    // transaction usable; run as a plain statement it fails the transaction.
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Update Bill Set Qty = 7 Where ID = 1"));
    QVERIFY(!c->TryExecute(QStringLiteral("Update Bill Set Amount = 1/0 Where ID = 2")));
    QVERIFY(c->LastError().contains(reason));
    QVERIFY(c->CommitTrans());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Qty From Bill Where ID = 1")).toInt(), 7);
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Update Bill Set Qty = 8 Where ID = 1"));
    QVERIFY(!c->Execute(QStringLiteral("Update Bill Set Amount = 1/0 Where ID = 2")));
    QVERIFY(c->LastError().contains(reason));
    QVERIFY(!c->CommitTrans());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Qty From Bill Where ID = 1")).toInt(), 7);
    // Null divided by zero stays Null, and other divisions still go through.
    QVERIFY(Scalar(*c, QStringLiteral("Select Max(Amount)/0 From Bill Where ID = 99")).isNull());
    // 3 divided by 5 must give 0.6; a division of whole numbers would give 0.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Amount/Qty From Bill Where ID = 4")).toDouble(), 0.6);
}

// Tests how division and remainder bind to what stands beside them, which would go wrong if an
// operand were taken too short or too long.
void TstDbEngine::divisionValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expr");
    QTest::addColumn<double>("expected");
    // In 1 + 7 % 4 * 2 the remainder comes first, 3, then times 2, then plus 1, which makes 7. For
    // 2*-9/3 the sign belongs to the 9, and a Case up to its End is one operand, so 8/2 gives 4. A
    // remainder takes the sign of the left side: -7 % 3 is -1. Cut to whole numbers, 7 % 0.5 would
    // have a divisor of 0 and be refused, where the right answer is 0.
    const QList<QPair<const char*, double>> cases = {
        {"12/4*3", 9}, {"10-6/2", 7}, {"(1+5)/3", 2}, {"-9/3", -3}, {"2*-9/3", -6}, {"100/10/5", 2}, {"9/-3", -3},
        {"1+8/2-3", 2}, {"2*(9/3)", 6}, {"(20/5)/(8/4)", 2}, {"'6'/3", 2}, {"6/'3'", 2}, {"-(9/3)", -3}, {"9/3/-1", -3},
        {"Case When 1 > 0 Then 8 Else 4 End/2", 4}, {"8/Case When 1 > 0 Then 2 Else 4 End", 4},
        {"7 % 3", 1}, {"-7 % 3", -1}, {"2*7 % 4", 2}, {"1 + 7 % 4 * 2", 7},
        // A remainder of numbers with a fraction keeps the fraction, and a
        // divisor below 1 is no zero divisor.
        {"7.5 % 2", 1.5}, {"-7.5 % 2", -1.5}, {"7 % 2.5", 2}, {"7 % 0.5", 0}, {"7.25 % 0.5", 0.25},
        {"-Abs(-8)/2", -4}, {"2 * -(3 + 1)/4", -2},
    };
    for (int kind : {0, 1})
        for (const auto& [expr, expected] : cases)
            QTest::addRow("%s %s", qPrintable(KindName(kind)), expr) << kind << QString::fromUtf8(expr) << expected;
}

// Division binds as in arithmetic on both engines, whatever it is written beside.
void TstDbEngine::divisionValues()
{
    QFETCH(int, kind);
    QFETCH(QString, expr);
    QFETCH(double, expected);
    DB_OPEN(c, m_db, kind);
    const QString sql = QStringLiteral("Select ") + expr + QStringLiteral(" As V");
    db::RecordsetPtr rs = c->OpenRecordset(sql);
    QVERIFY2(rs, qPrintable(c->LastError() + QStringLiteral("\n  sent: ") + c->Translate(sql)));
    // Read as a double because the engines may give a whole number or a decimal for the same
    // expression; QCOMPARE allows a tiny relative difference between doubles.
    QCOMPARE(rs->Value(0).toDouble(), expected);
}

// A text holding the character 0 is refused on both engines (the server's
// text cannot hold it), through a parameter as through a literal; a binary
// value may hold it.
void TstDbEngine::textWithNul()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE N (ID INTEGER, Name VARCHAR(20), Memo TEXT, Data BLOB)"));
    // Five characters with the character 0 in the middle, so a text cut off there would be "ab",
    // plausible enough to go unnoticed without a refusal.
    const QString nul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    const QString reason = QStringLiteral("空字符");
    // Other texts, and bytes with a zero, go in whole.
    const QByteArray bytes("x\0y", 3);
    QVERIFY2(c->Execute(QStringLiteral("Insert Into N (ID, Name, Data) Values (?, ?, ?)"),
                        {QVariant(1), QVariant(QStringLiteral("ab cd")), QVariant(bytes)}),
             qPrintable(c->LastError()));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Data From N Where ID = 1")).toByteArray(), bytes);

    QVERIFY(!c->Execute(QStringLiteral("Insert Into N (ID, Name) Values (?, ?)"), {QVariant(2), QVariant(nul)}));
    QVERIFY2(c->LastError().contains(reason), qPrintable(c->LastError()));
    QVERIFY(!c->Execute(QStringLiteral("Update N Set Memo = ? Where ID = ?"), {QVariant(nul), QVariant(1)}));
    QVERIFY(c->LastError().contains(reason));
    // The same text written into the statement by Quote and by Literal instead of bound: both
    // routes must end in the same refusal.
    QVERIFY(!c->Execute(QStringLiteral("Insert Into N (ID, Memo) Values (3, ") + db::Connection::Quote(nul) + u')'));
    QVERIFY2(c->LastError().contains(reason), qPrintable(c->LastError()));
    QVERIFY(!c->Execute(QStringLiteral("Insert Into N (ID, Memo) Values (4, ") + c->Literal(nul) + u')'));
    QVERIFY(c->LastError().contains(reason));
    // Queries are refused like writes; a condition with a text cut short could otherwise find the
    // wrong rows without a word.
    QVERIFY(!c->OpenRecordset(QStringLiteral("Select Count(*) From N Where Name = ?"), {QVariant(nul)}));
    QVERIFY(c->LastError().contains(reason));
    QVERIFY(!c->Execute(QStringLiteral("Select * Into X From N Where Name <> ") + db::Connection::Quote(nul)));
    QVERIFY(c->LastError().contains(reason));
    QVERIFY(!c->TableExists(QStringLiteral("X")));
    // Outside a text the character cuts nothing off: the statement is refused whole.
    QVERIFY(!c->Execute(QStringLiteral("Delete From N") + QChar(0) + QStringLiteral(" Where ID = 99")));
    QVERIFY(c->LastError().contains(reason));
    // One row is left, with its Memo still Null: neither the delete, the refused update nor any of
    // the refused inserts did anything.
    QCOMPARE(rowsText(c->OpenRecordset(QStringLiteral("Select ID, Name, Memo From N"))), QStringLiteral("1|ab cd|"));
}

// The server compares a text with a number as numbers, as the statements expect.
void TstDbEngine::serverTextNumber()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_db, db::KindServer);
    EXEC(*c, QStringLiteral("CREATE TABLE Cust (Code VARCHAR(20), Memo TEXT, Kind SMALLINT, Rate NUMERIC(18,4))"));
    EXEC(*c, QStringLiteral("Insert Into Cust (Code, Memo, Kind, Rate) Values ('007', '1.5', 1, 2.5)"));
    EXEC(*c, QStringLiteral("Insert Into Cust (Code, Memo, Kind, Rate) Values ('A08', 'x', 0, 7)"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Cust Where Code = 7")).toInt(), 1);
    // '007' equals 7 and drops out. 'A08' counts as Null, and a comparison with Null selects
    // nothing, so the count is 0 and not 1.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Cust Where Code <> 7")).toInt(), 0); // 'A08' is no number
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Cust Where Memo >= 1 And Memo < Rate")).toInt(), 1);
    // In the first row Kind is 1 against a Memo of 1.5, and Code is 7 against 2.5; in the second,
    // neither text is a number. Nothing matches, which also shows that 1.5 is not rounded to a
    // whole number.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Cust Where Kind = Memo Or 2.5 = Code")).toInt(), 0);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Cust Where Code In (7, 8)")).toInt(), 1);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Cust Where Kind")).toInt(), 1);
    // Text still compares with text as text.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Cust Where Code = '7'")).toInt(), 0);
}

// The session and database lists of the server flavour, and "kill".
void TstDbEngine::serverCatalog()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_db, db::KindServer);
    const QString name = c->DBName();
    QCOMPARE(Scalar(*c, QStringLiteral("select Count(*) from master..sysdatabases  where name='%1'").arg(name.toUpper())).toInt(), 1);
    QCOMPARE(Scalar(*c, QStringLiteral("select Count(*) from master.dbo.sysdatabases where name='no_such_db'")).toInt(), 0);
    const QString sessions = QStringLiteral("select spid from master..sysprocesses where dbid=db_id('%1')").arg(name);
    db::RecordsetPtr rs = c->OpenRecordset(sessions);
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->RecordCount(), 1); // this connection's own session
    // The backend's own process number is the independent answer that the translated spid has to
    // match.
    const QVariant own = Scalar(*c, QStringLiteral("Select pg_backend_pid()"));
    QCOMPARE(rs->Value(QStringLiteral("spid")).toInt(), own.toInt());

    // A second session on the database is ended by "kill".
    db::Connection other;
    SetServer(other, TestServer(), name);
    QVERIFY2(other.Open(), qPrintable(other.LastError()));
    const int otherPid = Scalar(other, QStringLiteral("Select pg_backend_pid()")).toInt();
    QCOMPARE(c->OpenRecordset(sessions)->RecordCount(), 2);
    EXEC(*c, QStringLiteral("kill %1").arg(otherPid));
    // The ended session leaves the list a moment after the kill statement returns, so the test
    // asks again up to 50 times, 20 ms apart, about a second in all, and goes on as soon as it is
    // gone.
    for (int i = 0; i < 50 && c->OpenRecordset(sessions)->RecordCount() > 1; ++i) QTest::qWait(20);
    QCOMPARE(c->OpenRecordset(sessions)->RecordCount(), 1);
}

// The server's number texts read as QByteArray reads them: the same value
// (bit for bit) and 0 for what is no number or does not fit.
void TstDbEngine::serverNumberTexts()
{
    // The values stand on both sides of the 32-bit and 64-bit limits. 2147483648 is 0 when read as
    // int and itself when read as 64 bits; 9223372036854775808 is 0 in both. The rest are near
    // misses: spaces, a plus sign, a lone minus, a fraction.
    const QList<QByteArray> whole{"0", "-0", "7", "-7", "007", "2147483647", "-2147483648", "2147483648", "3000000000",
                                  "9223372036854775807", "-9223372036854775808", "9223372036854775808", "+5", " 5",
                                  "5 ", "", "-", "1.5", "1e3", "0x10", "abc"};
    for (const QByteArray& t : whole) {
        // The length is passed along, so the reader has to stop by it and not count on a closing
        // zero byte.
        QCOMPARE(db::detail::ServerWhole(t.constData(), int(t.size())), t.toInt());
        QCOMPARE(db::detail::ServerBig(t.constData(), int(t.size())), t.toLongLong());
    }
    // Edges of the double format: values too large or too small, the smallest normal and subnormal
    // numbers, and texts with more digits than a double holds. 9007199254740993 lies exactly
    // between two doubles, so it shows whether ties are rounded alike.
    QList<QByteArray> numbers{"0", "-0", "0.0", "-0.000", "1", "-1", "0.1", "1.5", "123.45", "1e+06", "1e-05", "1.5E+300",
                              "1e308", "1e309", "-1e309", "1e-320", "4.9e-324", "1e-400", "2.2250738585072014e-308",
                              "NaN", "Infinity", "-Infinity", "1.", ".5", "+1", " 1", "1 ", "", "-", "1e", "1e+", "abc",
                              "123456789012345678901234567890.123456789012345678901234567890",
                              "0.000000000000000000000000000000000000000000000000012345678901234567890",
                              "9007199254740993", "179769313486231570814527423731704356798070567525844996598917476803"
                              "157260780028538760589558632766878171540458953514382464234321326889464182768467546703537"
                              "516986049910576551282076245490090389328944075868508455133942304583236903222948165808559"
                              "332123348274797826204144723168738177180919299881250404026184124858368"};
    // The fixed seed gives the same numbers in each run, so a failure can be repeated.
    QRandomGenerator rng(20261219);
    for (int i = 0; i < 20000; ++i) {
        double d;
        // Random bit patterns spread over the whole range of exponents, which random values
        // between two limits would not do. Patterns that are infinite or no number are skipped.
        const quint64 bits = rng.generate64();
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        // Each value is written in its shortest form and with 17 digits, both enough to give the
        // same double back, and a random amount with two decimals from 0.00 to 99999.99 stands for
        // everyday data.
        numbers << QByteArray::number(d, 'g', QLocale::FloatingPointShortest) << QByteArray::number(d, 'g', 17)
                << QByteArray::number(double(rng.bounded(10000000)) / 100, 'f', 2);
    }
    for (const QByteArray& t : std::as_const(numbers)) {
        const double want = t.toDouble(), got = db::detail::ServerNumber(t.constData(), int(t.size()));
        // Compares the bytes because == would take -0 for 0 and would never find two NaN values
        // equal.
        if (std::memcmp(&want, &got, sizeof want) != 0)
            QFAIL(qPrintable(QStringLiteral("%1: %2, not %3").arg(QString::fromLatin1(t)).arg(got).arg(want)));
    }
}

// Makes a main function with a core application and no window system, so the test also runs on a
// machine without a display. The class is declared in this source file, so its generated moc code
// has to be included after it.
QTEST_GUILESS_MAIN(TstDbEngine)
#include "tst_db_engine.moc"
