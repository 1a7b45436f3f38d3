// Record sets on both engines: cursor, fields, type codes, edits written back
// to the base table, paging, detached sets.
#include "DbFixture.h"
#include "platform/db/Engine.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/db/SqlTranslate.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"

#include <QTest>

using namespace dbtest;
using db::RecordsetPtr;

// Runs the statement and expects rt::Error with that number.
#define EXPECT_RT_ERROR(errNo, statement)                                                              \
    do {                                                                                                \
        bool raised_ = false;                                                                           \
        try {                                                                                           \
            statement;                                                                                  \
        } catch (const rt::Error& e_) {                                                                 \
            raised_ = true;                                                                             \
            QCOMPARE(e_.number(), int(errNo));                                                         \
        }                                                                                               \
        QVERIFY2(raised_, "no rt::Error raised by " #statement);                                        \
    } while (0)

// Qt Test calls each private slot in order of declaration; a slot whose name ends in _data runs
// first and fills the rows that its partner reads with QFETCH. Where the rows come from
// AddKindRows the same body runs for each kind of database, so an expectation written here has to
// hold on both engines or branch on kind, as fieldTypes does for the date code.
class TstDbRecordset : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once, after the last test and also after failed ones. The drop waits until
    // then because m_db is shared by the tests that open a database.
    void cleanupTestCase() { m_db.dropAll(); }

    // Needs no engine: GetFieldKind is a plain mapping from a type code to a kind, so the rows
    // hold codes instead of database kinds.
    void fieldKinds_data();
    void fieldKinds();
    // The rows must carry an int column named "kind", because the body fetches it under that name;
    // a QFETCH of a column that was never added stops the test program.
    void fieldTypes_data() { AddKindRows(); }
    void fieldTypes();
    void addThroughEmptySet_data() { AddKindRows(); }
    void addThroughEmptySet();
    void updateByKey_data() { AddKindRows(); }
    void updateByKey();
    void updateWithoutKey_data() { AddKindRows(); }
    void updateWithoutKey();
    void setValueConverts_data() { AddKindRows(); }
    void setValueConverts();
    void cancelUpdate_data() { AddKindRows(); }
    void cancelUpdate();
    void deleteWhileLooping_data() { AddKindRows(); }
    void deleteWhileLooping();
    void cursor_data() { AddKindRows(); }
    void cursor();
    void unknownField_data() { AddKindRows(); }
    void unknownField();
    void paging_data() { AddKindRows(); }
    void paging();
    void readOnlySets_data() { AddKindRows(); }
    void readOnlySets();
    void writesInTransaction_data() { AddKindRows(); }
    void writesInTransaction();
    void textWithNulRefused_data() { AddKindRows(); }
    void textWithNulRefused();
    // Has no _data partner and so runs once: a detached set has no database behind it, and there
    // is no engine to vary.
    void detached();
    void storedDates_data();
    void storedDates();
    void storedDatesReadAsTheGeneralParsersRead();
    void storedDateTextsBecomeDatesWhenRead();
    void storedDateTextsFindTheirRow_data() { AddKindRows(); }
    void storedDateTextsFindTheirRow();
    void fieldNames_data();
    void fieldNames();
    void fieldNamesAskedAgain();
    void updateHoldsWhatTheDatabaseHolds_data() { AddKindRows(); }
    void updateHoldsWhatTheDatabaseHolds();
    void addedRowHoldsDefaultsOfAddedColumns_data() { AddKindRows(); }
    void addedRowHoldsDefaultsOfAddedColumns();
    void writeStatementPerShape_data() { AddKindRows(); }
    void writeStatementPerShape();
    void bigWholeNumbersKeepEveryDigit_data() { AddKindRows(); }
    void bigWholeNumbersKeepEveryDigit();

private:
    // One test object serves all slots, so whatever this holds outlives a single test. That is why
    // the cleanup is in cleanupTestCase and not at the end of each test.
    Scratch m_db;
};

void TstDbRecordset::fieldKinds_data()
{
    // The kinds are 1 for numbers, 2 for dates, 3 for truth values and 0 for everything else.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    for (int c : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131}) QTest::addRow("number %d", c) << c << 1;
    for (int c : {7, 133, 134, 135}) QTest::addRow("date %d", c) << c << 2;
    QTest::newRow("truth 11") << 11 << 3;
    // Many of these codes sit right beside a listed one: 15 lies between the numbers 14 and 16, 22
    // follows 21, 132 lies between 131 and 133, and 136 follows 135. A range check drawn too wide
    // would fail on them.
    for (int c : {0, 1, 8, 12, 13, 15, 22, 72, 128, 129, 130, 132, 136, 200, 202, 203}) QTest::addRow("other %d", c) << c << 0;
}

void TstDbRecordset::fieldKinds()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QCOMPARE(db::GetFieldKind(code), kind);
}

// Declares one column for each type word and reads the codes back from a set without rows. With no
// values to judge by, the codes have to come from the declared column types.
void TstDbRecordset::fieldTypes()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Types (I INTEGER, N INT, S SMALLINT, B BIGINT, F FLOAT, D DOUBLE PRECISION, R REAL, "
                            "M NUMERIC(18,4), C MONEY, V VARCHAR(20), T TEXT, DT DATETIME, BT BIT, K COUNTER)"));
    // The empty set used for adding rows knows its fields and their types.
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Types Where 1=-1"));
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->RecordCount(), 0);
    // An empty set stands at both ends at once, so a loop that runs until Eof does nothing on it.
    QVERIFY(rs->Eof() && rs->Bof());
    // The engines report a different code for the same DATETIME column. Code that only needs to
    // know whether a field is a date is better served by the kind than by comparing with one of
    // these codes.
    const int date = kind == db::KindFile ? int(db::adDate) : int(db::adDBTimeStamp);
    // Entries follow the column order of the CREATE TABLE, because the loop below compares by
    // index. Several type words share a code: FLOAT and DOUBLE PRECISION are both adDouble, MONEY
    // and NUMERIC both adNumeric, and a COUNTER reads as a plain adInteger.
    const QList<QPair<QString, int>> expected = {
        {"I", db::adInteger}, {"N", db::adInteger}, {"S", db::adSmallInt}, {"B", db::adBigInt}, {"F", db::adDouble},
        {"D", db::adDouble}, {"R", db::adSingle}, {"M", db::adNumeric}, {"C", db::adNumeric}, {"V", db::adVarWChar},
        {"T", db::adLongVarWChar}, {"DT", date}, {"BT", db::adBoolean}, {"K", db::adInteger},
    };
    // Compared before the loop: a failed QCOMPARE returns from the test, so the loop never asks
    // for a field the set does not have.
    QCOMPARE(rs->FieldCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Compared in upper case, so the test does not depend on the case in which an engine keeps
        // a column name.
        QCOMPARE(rs->FieldName(i).toUpper(), expected[i].first);
        QCOMPARE(rs->FieldType(i), expected[i].second);
    }
    // Expression columns get their types from the engine or the values.
    rs = c->OpenRecordset(QStringLiteral("Select Count(*) As N, Max(DT) As Latest From Types"));
    // An aggregate without Group By gives one row even over an empty table: Count is 0 and Max is
    // Null. So there is a current row to read Latest from. For N the kind is compared and not the
    // exact code, which leaves the width of the count to the engine.
    QVERIFY(rs);
    QCOMPARE(db::GetFieldKind(rs->FieldType(QStringLiteral("N"))), 1);
    QVERIFY(rs->IsNull(QStringLiteral("Latest")));
}

// The condition 1=-1 matches no row, so the set brings the columns and nothing else. AddNew then
// puts a row into the set, SetValue fills it and Update inserts it. The three rows get the IDs 1
// (generated), 7 (given) and 8 (generated after 7).
void TstDbRecordset::addThroughEmptySet()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_CJB (ID COUNTER, Code VARCHAR(20), Amount NUMERIC(18,4), MakeDate DATETIME, "
                            "IsSys BIT DEFAULT 0, Memo TEXT, OrderNo INTEGER DEFAULT 5)"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Where 1=-1"));
    QVERIFY2(rs, qPrintable(c->LastError()));
    // The base table is where Update writes to. It is empty for a set that joins tables, which is
    // what makes such a set read-only (see readOnlySets).
    QCOMPARE(rs->BaseTable().toLower(), QStringLiteral("pub_cjb"));
    const QDateTime made(QDate(2024, 3, 1), QTime(8, 0));
    rs->AddNew();
    QVERIFY(rs->EditPending());
    // The new row counts as soon as AddNew has made it, before anything is in the database;
    // CancelUpdate takes it out of the count again.
    QCOMPARE(rs->RecordCount(), 1);
    // The quote would end a text literal if the value were pasted into the statement as it is, so
    // this row also shows that values reach the database unharmed.
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("C'01"));
    rs->SetValue(QStringLiteral("amount"), 12.5);
    rs->SetValue(QStringLiteral("MakeDate"), made);
    // An invalid QVariant is how Null is given; the second set below reads it back as Null.
    rs->SetValue(QStringLiteral("Memo"), QVariant());
    rs->Update();
    QVERIFY(!rs->EditPending());
    // The generated key and the defaults are read back.
    QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 1);
    QCOMPARE(rs->Value(QStringLiteral("OrderNo")).toInt(), 5);
    QCOMPARE(rs->Value(QStringLiteral("IsSys")), QVariant(false));
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), 7);
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("C02"));
    rs->SetValue(QStringLiteral("IsSys"), true);
    rs->AddNew(); // the pending row is written first
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("C03"));
    rs->Update();
    // The counter goes on from an ID given by hand: with 1 and 7 stored, the next is 8. A counter
    // that took no notice of the 7 would give 2 here and run into the stored 7 some rows later.
    QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 8);
    QCOMPARE(rs->RecordCount(), 3);

    // A second set read from the database, so the checks below look at what was stored and not at
    // what rs keeps in memory.
    RecordsetPtr back = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Order By ID"));
    QVERIFY(back);
    QCOMPARE(back->RecordCount(), 3);
    QCOMPARE(back->Value(QStringLiteral("Code")).toString(), QStringLiteral("C'01"));
    QCOMPARE(back->Value(QStringLiteral("Amount")).toDouble(), 12.5);
    QCOMPARE(back->Value(QStringLiteral("MakeDate")), QVariant(made));
    QVERIFY(back->IsNull(QStringLiteral("Memo")));
    // Text gives an empty string for Null, so a caller who must tell Null from an empty text has
    // to ask IsNull.
    QCOMPARE(back->Text(QStringLiteral("Memo")), QString());
    back->MoveNext();
    QCOMPARE(back->Value(QStringLiteral("ID")).toInt(), 7);
    QCOMPARE(back->Value(QStringLiteral("IsSys")), QVariant(true));
}

// Two rows differ in ID and in the case of Name. Each write has to change its own row and leave
// the other alone, and the row must be found by its ID even after other columns have changed in
// the database.
void TstDbRecordset::updateByKey()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Sys_Users (ID INTEGER, Name VARCHAR(20), Pwd VARCHAR(20), LoginDate DATETIME)"));
    EXEC(*c, QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd) Values (1, 'Admin', 'a')"));
    EXEC(*c, QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd) Values (2, 'admin', 'b')"));
    // Text comparison in a Where ignores case here: 'ADMIN' matches both 'Admin' and 'admin'. The
    // order by ID makes MoveLast land on ID 2.
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Users Where Name = 'ADMIN' Order By ID"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 2);
    rs->MoveLast();
    rs->SetValue(QStringLiteral("Pwd"), QStringLiteral("new"));
    rs->SetValue(QStringLiteral("LoginDate"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    rs->MoveFirst(); // moving writes the pending edit
    QVERIFY(!rs->EditPending());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Pwd From Sys_Users Where ID = 2")).toString(), QStringLiteral("new"));
    // The other row matched the same query and must still have its old password.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Pwd From Sys_Users Where ID = 1")).toString(), QStringLiteral("a"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select LoginDate From Sys_Users Where ID = 2")),
             QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    // A Null written over a value.
    rs->SetValue(QStringLiteral("Pwd"), QVariant());
    rs->Update();
    QVERIFY(Scalar(*c, QStringLiteral("Select Pwd From Sys_Users Where ID = 1")).isNull());
    // A row changed by someone else since it was read is not found by its key? It is: the key is ID.
    EXEC(*c, QStringLiteral("Update Sys_Users Set Name = 'Root' Where ID = 1"));
    // The set still has 'Admin' as the name while the database now has 'Root'. A search by all the
    // old values would find no row; the search by ID does.
    rs->SetValue(QStringLiteral("Pwd"), QStringLiteral("x"));
    rs->Update();
    QCOMPARE(Scalar(*c, QStringLiteral("Select Pwd From Sys_Users Where ID = 1")).toString(), QStringLiteral("x"));
}

// Without an ID column the row is found by the values it had when read, and
// only that one row changes even when another row has the same values.
void TstDbRecordset::updateWithoutKey()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE RegPostion (Name VARCHAR(50), Lft INTEGER, Amount FLOAT, Memo TEXT, D DATETIME)"));
    // Two equal rows with values that are hard to find again by comparison. 0.1 + 0.2 is
    // 0.30000000000000004 as a double, so a rounded text of it would miss the row, and Memo is
    // Null, which "= Null" never matches and which needs Is Null.
    for (int i = 0; i < 2; ++i)
        QVERIFY(c->Execute(QStringLiteral("Insert Into RegPostion (Name, Lft, Amount, Memo, D) Values (?, ?, ?, ?, ?)"),
                           {QStringLiteral("frmMain"), 10, 0.1 + 0.2, QVariant(), QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3))}));
    // Amount stays Null here, and Null > 0 is not true, so this row is not in the set. It differs
    // from the others in the case of Name as well and must survive both writes below.
    EXEC(*c, QStringLiteral("Insert Into RegPostion (Name, Lft) Values ('FRMMAIN', 10)"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From RegPostion Where Amount > 0"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 2);
    rs->SetValue(QStringLiteral("Lft"), 99);
    rs->Update();
    // Both rows matched the old values, yet one was changed. A plain Where over those values would
    // have made this 2.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From RegPostion Where Lft = 99")).toInt(), 1);
    rs->MoveNext();
    rs->Delete();
    // Three rows less the deleted one. The delete was given the second row, whose Lft is still 10,
    // so the row changed to 99 has to be among those left, as the next line checks.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From RegPostion")).toInt(), 2);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From RegPostion Where Lft = 99")).toInt(), 1);
    // Values that differ only in case are different rows here: the first row
    // read is "abc", but the row being written is "ABC".
    EXEC(*c, QStringLiteral("CREATE TABLE T2 (Name VARCHAR(10), Lft INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into T2 (Name, Lft) Values ('abc', 1)"));
    EXEC(*c, QStringLiteral("Insert Into T2 (Name, Lft) Values ('ABC', 1)"));
    rs = c->OpenRecordset(QStringLiteral("Select Name, Lft From T2 Where Name = 'Abc'"));
    QVERIFY(rs);
    // Both rows match because the Where ignores case. No order was asked for, so the loop below
    // looks for the row by its exact text and does not count on a position.
    QCOMPARE(rs->RecordCount(), 2);
    while (rs->Value(QStringLiteral("Name")).toString() != QLatin1String("ABC")) rs->MoveNext();
    // The old values are 'ABC' and 1. Compared without regard to case they would fit the 'abc' row
    // too, so finding the row again needs an exact comparison, unlike the Where of the query
    // above.
    rs->SetValue(QStringLiteral("Lft"), 2);
    rs->Update();
    db::RecordsetPtr check = c->OpenRecordset(QStringLiteral("Select Name, Lft From T2 Where Lft = 2"));
    QVERIFY(check);
    QCOMPARE(check->RecordCount(), 1);
    QCOMPARE(check->Value(QStringLiteral("Name")).toString(), QStringLiteral("ABC"));
}

// Values are converted to the type of their field in SetValue and not first in Update. So a value
// that does not fit raises at the line that gave it, and the other values of the pending row are
// kept.
void TstDbRecordset::setValueConverts()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Bill (ID INTEGER, Qty INTEGER, Price NUMERIC(18,4), BillDate DATETIME, IsOK BIT, Code VARCHAR(10))"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Bill Where 1=-1"));
    QVERIFY(rs);
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), QStringLiteral("1"));
    rs->SetValue(QStringLiteral("Qty"), 2.5); // halves to even
    // Text for a number field may have group separators: "1,234.5" is stored as 1234.5.
    rs->SetValue(QStringLiteral("Price"), QStringLiteral("1,234.5"));
    rs->SetValue(QStringLiteral("BillDate"), QStringLiteral("2024-1-5 10:30"));
    rs->SetValue(QStringLiteral("IsOK"), QStringLiteral("True"));
    rs->SetValue(QStringLiteral("Code"), 12);
    // A refused value leaves the earlier one in place: Qty is still 2 when the row is read back.
    // An empty text is refused for a date as well; it is not taken for Null, which has to be given
    // as an invalid QVariant.
    EXPECT_RT_ERROR(rt::errTypeMismatch, rs->SetValue(QStringLiteral("Qty"), QStringLiteral("abc")));
    EXPECT_RT_ERROR(rt::errTypeMismatch, rs->SetValue(QStringLiteral("BillDate"), QStringLiteral("")));
    rs->Update();
    RecordsetPtr back = c->OpenRecordset(QStringLiteral("Select * From Bill"));
    QVERIFY(back);
    QCOMPARE(back->Value(QStringLiteral("ID")), QVariant(1));
    QCOMPARE(back->Value(QStringLiteral("Qty")), QVariant(2));
    QCOMPARE(back->Value(QStringLiteral("Price")), QVariant(1234.5));
    QCOMPARE(back->Value(QStringLiteral("BillDate")), QVariant(QDateTime(QDate(2024, 1, 5), QTime(10, 30))));
    QCOMPARE(back->Value(QStringLiteral("IsOK")), QVariant(true));
    QCOMPARE(back->Value(QStringLiteral("Code")), QVariant(QStringLiteral("12")));
    // Searching with a date literal shows that the stored form equals what a query compares with.
    // Reading the value back, as above, would not prove that.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Bill Where BillDate = #2024-01-05 10:30:00#")).toInt(), 1);
}

// Cancelling has two forms. A row made by AddNew disappears and the cursor is back on the row it
// came from; an edit of an existing row gets its old values back.
void TstDbRecordset::cancelUpdate()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("Insert Into T (ID, Name) Values (1, 'a')"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T"));
    QVERIFY(rs);
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), 2);
    rs->CancelUpdate();
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 1);
    rs->SetValue(QStringLiteral("Name"), QStringLiteral("b"));
    QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("b"));
    rs->CancelUpdate();
    QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("a"));
    // Moving writes a pending edit. Nothing may be pending after the cancel, so this step must
    // leave the database as it was, which the next two lines check.
    rs->MoveNext();
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 1);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Name From T")).toString(), QStringLiteral("a"));
}

// The classic loop: delete the current row, move next, until the end.
void TstDbRecordset::deleteWhileLooping()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Name VARCHAR(10))"));
    for (int i = 1; i <= 5; ++i) QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID, Name) Values (?, 'x')"), {i}));
    // The row with ID 3 is left out of the set, so it shows that the deletes touch nothing but the
    // rows looped over: four are seen and one stays in the table.
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T Where ID <> 3 Order By ID"));
    QVERIFY(rs);
    int seen = 0;
    while (!rs->Eof()) {
        rs->Delete();
        // After Delete there is no current record until the cursor moves, so values needed from
        // the row must be read before deleting it.
        EXPECT_RT_ERROR(rt::errNoCurrentRecord, rs->Value(QStringLiteral("ID")));
        // Lands on the row that followed the deleted one. Were Delete to move on by itself as
        // well, the loop over 1, 2, 4, 5 would skip every second row and seen would not reach 4.
        rs->MoveNext();
        ++seen;
    }
    QCOMPARE(seen, 4);
    QCOMPARE(rs->RecordCount(), 0);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 1);
    // A row deleted by someone else cannot be deleted again.
    rs = c->OpenRecordset(QStringLiteral("Select * From T"));
    QVERIFY(rs);
    // The set still holds its row while the table is now empty. The delete then finds nothing to
    // remove and raises, so the caller learns that the row had gone.
    EXEC(*c, QStringLiteral("Delete * From T"));
    EXPECT_RT_ERROR(rt::errDatabase, rs->Delete());
}

// The cursor can stand on a row, before the first or after the last. Stepping out to either end is
// allowed once; a further step in the same direction raises, and so does reading a value there.
void TstDbRecordset::cursor()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    for (int i = 1; i <= 3; ++i) QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID) Values (?)"), {i}));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From T Order By ID"));
    QVERIFY(rs);
    QVERIFY(!rs->Bof() && !rs->Eof());
    // Positions count from 1, while fields are numbered from 0. Past the end the position is 0, as
    // checked further down.
    QCOMPARE(rs->AbsolutePosition(), 1);
    rs->MovePrevious();
    QVERIFY(rs->Bof());
    EXPECT_RT_ERROR(rt::errNoCurrentRecord, rs->Value(0));
    EXPECT_RT_ERROR(rt::errNoCurrentRecord, rs->MovePrevious());
    rs->MoveLast();
    QCOMPARE(rs->Value(0).toInt(), 3);
    rs->MoveNext();
    QVERIFY(rs->Eof());
    QCOMPARE(rs->AbsolutePosition(), 0);
    EXPECT_RT_ERROR(rt::errNoCurrentRecord, rs->MoveNext());
    rs->MoveFirst();
    // Move is relative to the current row: from 1 by 2 to row 3, then by -1 to row 2.
    // SetAbsolutePosition takes the row number itself.
    rs->Move(2);
    QCOMPARE(rs->Value(0).toInt(), 3);
    rs->Move(-1);
    QCOMPARE(rs->Value(0).toInt(), 2);
    rs->SetAbsolutePosition(1);
    QCOMPARE(rs->Value(0).toInt(), 1);
    rs->Close();
    QVERIFY(rs->IsClosed());
    // After Close even a question that touches no row raises, so IsClosed has to be asked first
    // where a set may be closed.
    EXPECT_RT_ERROR(rt::errObjectClosed, rs->RecordCount());
}

void TstDbRecordset::unknownField()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE GridList (GridType INTEGER, TblName VARCHAR(50))"));
    EXEC(*c, QStringLiteral("Insert Into GridList (GridType, TblName) Values (529, 'wzdFile')"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From GridList"));
    QVERIFY(rs);
    // Names are found whatever their case.
    QCOMPARE(rs->Value(QStringLiteral("tblname")).toString(), QStringLiteral("wzdFile"));
    QCOMPARE(rs->Value(QStringLiteral("GRIDTYPE")).toInt(), 529);
    QVERIFY(rs->HasField(QStringLiteral("TblName")));
    QVERIFY(!rs->HasField(QStringLiteral("FixRows")));
    // HasField and FieldIndex answer for an unknown name without raising, while Value, SetValue
    // and FieldType raise. Code that reads a column which may be absent should ask first.
    QCOMPARE(rs->FieldIndex(QStringLiteral("FixRows")), -1);
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(QStringLiteral("FixRows")));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->SetValue(QStringLiteral("FixRows"), 1));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->FieldType(QStringLiteral("FixRows")));
    // The set has the fields 0 and 1, so 5 and -1 lie outside on either side; a bad number raises
    // the same error as an unknown name.
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(5));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->FieldName(-1));
}

void TstDbRecordset::paging()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    // One transaction around the 25 inserts saves a commit for each of them.
    QVERIFY(c->BeginTrans());
    for (int i = 1; i <= 25; ++i) QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID) Values (?)"), {i}));
    QVERIFY(c->CommitTrans());
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From T Order By ID"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 25);
    QCOMPARE(rs->PageSize(), 10);
    // 25 rows in pages of 10 make 10 + 10 + 5, so a last page that is not full counts. With 12 to
    // a page it is 12 + 12 + 1, again three pages.
    QCOMPARE(rs->PageCount(), 3);
    rs->SetPageSize(12);
    QCOMPARE(rs->PageCount(), 3);
    // A page starts at row (page - 1) * size + 1, here 2 * 12 + 1 = 25, which is also the last
    // row.
    rs->SetAbsolutePage(3);
    QCOMPARE(rs->AbsolutePosition(), 25);
    QCOMPARE(rs->Value(0).toInt(), 25);
    rs->SetPageSize(5);
    QCOMPARE(rs->PageCount(), 5);
    rs->SetAbsolutePage(2);
    QCOMPARE(rs->Value(0).toInt(), 6);
    QCOMPARE(rs->AbsolutePage(), 2);
    // Page 2 of size 5 holds the rows 6 to 10. Moving by 4 from row 6 reaches row 10, still on
    // that page, and the next step to row 11 is on page 3.
    rs->Move(4);
    QCOMPARE(rs->AbsolutePage(), 2);
    rs->MoveNext();
    QCOMPARE(rs->AbsolutePage(), 3);
    // With five pages, 6 and 0 are the first numbers outside on each side. They raise and are not
    // pulled back to the nearest page. A page size of 0 is refused as well, since no page count
    // could be worked out from it.
    EXPECT_RT_ERROR(3001, rs->SetAbsolutePage(6));
    EXPECT_RT_ERROR(3001, rs->SetAbsolutePage(0));
    EXPECT_RT_ERROR(3001, rs->SetPageSize(0));
    rs->MoveLast();
    rs->MoveNext();
    // Past the last row there is no page to name, so a negative value is given; callers must not
    // use it as a page number.
    QCOMPARE(rs->AbsolutePage(), -3);
    RecordsetPtr none = c->OpenRecordset(QStringLiteral("Select ID From T Where 1=-1"));
    QVERIFY(none);
    // An empty set has no pages at all, not one empty page.
    QCOMPARE(none->PageCount(), 0);
}

// Sets that do not come from one table are read-only: a write says so
// instead of going nowhere.
void TstDbRecordset::readOnlySets()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE A (ID INTEGER, Code VARCHAR(10))"));
    EXEC(*c, QStringLiteral("CREATE TABLE B (ID INTEGER, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("Insert Into A (ID, Code) Values (1, 'x')"));
    EXEC(*c, QStringLiteral("Insert Into B (ID, Name) Values (1, 'y')"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select A.Code, B.Name From A, B Where A.ID = B.ID"));
    QVERIFY(rs);
    QVERIFY(rs->BaseTable().isEmpty());
    // SetValue accepts the value, because the edit is made in memory first; it is Update that
    // finds no table to write to.
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("z"));
    EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
    // A refused edit stays pending, so it is given up here before the set is replaced.
    rs->CancelUpdate();
    // An expression column of a single-table set cannot be written.
    rs = c->OpenRecordset(QStringLiteral("Select ID, Code & '!' As Shout From A"));
    QVERIFY(rs);
    rs->SetValue(QStringLiteral("Shout"), QStringLiteral("z"));
    EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
    rs->CancelUpdate();
    // After the connection closes, writes fail.
    rs = c->OpenRecordset(QStringLiteral("Select * From A"));
    QVERIFY(rs);
    // The set outlives its connection: its rows can still be edited in memory, and the closed
    // connection shows when Update has to write.
    c->Close();
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("w"));
    EXPECT_RT_ERROR(rt::errObjectClosed, rs->Update());
    // Opens the connection again, so that it is left in the state in which DB_OPEN gave it.
    QVERIFY(c->Open());
}

// The first block leaves its transaction without Commit and everything in it is undone. The second
// block commits, with a refused write in the middle that must cost nothing but itself.
void TstDbRecordset::writesInTransaction()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER, Name VARCHAR(10))"));
    {
        db::Transaction t(*c);
        RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T Where 1=-1"));
        QVERIFY(rs);
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 1);
        rs->Update();
        // Counted through the same connection, which sees its own writes before they are
        // committed.
        QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 1);
        // A refused write raises and leaves the transaction usable.
        EXEC(*c, QStringLiteral("CREATE UNIQUE INDEX T_ID ON T (ID)"));
        // The ID 1 is already stored and the new index forbids a second one. PostgreSQL refuses
        // all further statements in a transaction after a failed one unless it goes back to a
        // savepoint, so the write has to shield the transaction from its own failure.
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 1);
        EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
        rs->CancelUpdate();
        QVERIFY(c->InTransaction());
    }
    // The Transaction went out of scope without Commit, so the row and the index are both gone.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 0);

    // The "try and go on" form: a refused write takes back only itself, its
    // edit stays pending, and the transaction goes on to commit.
    EXEC(*c, QStringLiteral("Insert Into T (ID, Name) Values (1, 'one')"));
    EXEC(*c, QStringLiteral("CREATE UNIQUE INDEX T_ID ON T (ID)")); // the one above went with its transaction
    {
        db::Transaction t(*c);
        RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T Where 1=-1"));
        QVERIFY(rs);
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 2);
        QVERIFY(rs->TryUpdate());
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 1);
        QString why;
        // TryUpdate gives false and a reason where Update would raise.
        QVERIFY(!rs->TryUpdate(&why));
        QVERIFY(!why.isEmpty());
        QVERIFY(rs->EditPending());
        // The pending edit can be put right and tried again without another AddNew. The reason of
        // the earlier failure is cleared when the write succeeds.
        rs->SetValue(QStringLiteral("ID"), 3);
        QVERIFY(rs->TryUpdate(&why));
        QVERIFY(why.isEmpty());
        // A statement run directly on the connection shows that the transaction still works after
        // the refusal.
        QVERIFY(c->Execute(QStringLiteral("Update T Set Name = 'all' Where ID > 1")));
        QVERIFY2(t.Commit(), qPrintable(c->LastError()));
    }
    // The rows are 1 from before the block, and 2 and 3 from within it; the refused second 1 left
    // no trace.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 3);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T Where Name = 'all' And ID In (2, 3)")).toInt(), 2);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Name From T Where ID = 1")).toString(), QStringLiteral("one"));
}

// A text with the character 0 is refused by a record set's write as by a
// statement, on both engines, and the row keeps what it had.
void TstDbRecordset::textWithNulRefused()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("Insert Into T (ID, Name) Values (1, 'old')"));
    // Three characters with the character 0 in the middle. Handled as a C string this would end
    // after the "a", and a shortened text would be stored without notice.
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T"));
    QVERIFY(rs);
    rs->SetValue(QStringLiteral("Name"), nul);
    EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
    // Needed before AddNew: AddNew writes a pending row first and would raise again on the refused
    // text.
    rs->CancelUpdate();
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), 2);
    rs->SetValue(QStringLiteral("Name"), nul);
    EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
    rs->CancelUpdate();
    RecordsetPtr check = c->OpenRecordset(QStringLiteral("Select ID, Name From T"));
    QVERIFY(check);
    QCOMPARE(check->RecordCount(), 1);
    QCOMPARE(check->Value(QStringLiteral("Name")).toString(), QStringLiteral("old"));
}

// A detached set goes through the same AddNew, SetValue and Update as one from a table, with
// conversion to the field types, but Update has nowhere to write and just ends the edit. BaseTable
// is therefore empty, yet the set can be changed.
void TstDbRecordset::detached()
{
    RecordsetPtr rs = db::Recordset::CreateDetached({{QStringLiteral("Key"), db::adVarWChar},
                                                     {QStringLiteral("Qty"), db::adInteger},
                                                     {QStringLiteral("Day"), db::adDate},
                                                     {QStringLiteral("On"), db::adBoolean}});
    QCOMPARE(rs->RecordCount(), 0);
    QVERIFY(rs->Eof() && rs->Bof());
    QVERIFY(rs->BaseTable().isEmpty());
    for (int i = 1; i <= 3; ++i) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("key"), QStringLiteral("K%1").arg(i));
        // Values are given in other types than their fields on purpose: the text "10" becomes the
        // number 10, a day text becomes a date at midnight, and 1 or 0 becomes a truth value.
        rs->SetValue(QStringLiteral("Qty"), QString::number(i * 10));
        rs->SetValue(QStringLiteral("Day"), QStringLiteral("2024-01-0%1").arg(i));
        rs->SetValue(QStringLiteral("On"), i % 2);
        rs->Update();
    }
    QCOMPARE(rs->RecordCount(), 3);
    rs->MoveFirst();
    QCOMPARE(rs->Value(QStringLiteral("Qty")), QVariant(10));
    QCOMPARE(rs->Value(QStringLiteral("Day")), QVariant(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
    QCOMPARE(rs->Value(QStringLiteral("On")), QVariant(true));
    QCOMPARE(rs->FieldType(QStringLiteral("Day")), int(db::adDate));
    rs->MoveNext();
    rs->Delete();
    rs->MoveNext();
    QCOMPARE(rs->Value(QStringLiteral("Key")).toString(), QStringLiteral("K3"));
    QCOMPARE(rs->RecordCount(), 2);
    // K2 is gone and the rows behind it have moved up: K3 is now row 2 of 2, where it was row 3.
    QCOMPARE(rs->AbsolutePosition(), 2);
    rs->SetValue(QStringLiteral("Qty"), 5);
    rs->CancelUpdate();
    QCOMPARE(rs->Value(QStringLiteral("Qty")).toInt(), 30);
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(QStringLiteral("Nope")));
}

namespace {

// Builds a local time, as the parsers under test do. A part out of range gives an invalid date or
// time, so bad dates are written as QDateTime() in the rows and not made through this.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// How dates were read from the engines' texts before the hand parser: the
// file engine's stored forms and the server's zone-less timestamps, through
// the general date parser. The hand parser must read every text as these did.
QDateTime generalFileDate(const QString& s)
{
    // A "T" form without a rest also has 19 characters; it fails this pattern and goes on to the
    // next test.
    if (s.size() == 19) {
        QDateTime d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid()) return d;
    }
    // Whatever follows the seconds is cut off, so in this form ".750Z" neither adds milliseconds
    // nor shifts the time zone.
    if (s.size() >= 19 && s[10] == u'T') {
        QDateTime d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (d.isValid()) return d;
    }
    // The rest from the point on is read as a number: ".25" gives 250 ms, and ".9996" gives 999.6,
    // rounded to 1000 ms, which addMSecs carries into the next second, day or year. A rest that is
    // no number, such as a bare point, counts as 0.
    if (s.size() > 19 && s[19] == u'.') {
        QDateTime d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid()) return d.addMSecs(qRound(s.mid(19).toDouble() * 1000));
    }
    // Reached by all other forms and also by texts of the right shape whose day or time does not
    // exist, so the literal parser has the last word on them.
    return db::sql::ParseDateLiteral(s);
}

QDateTime generalServerDate(const QString& s)
{
    if (s.size() < 10) return {};
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return {};
    if (s.size() < 19) return QDateTime(d, QTime(0, 0));
    QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
    // Collects the digits after the point and stops at the first other character, so a rest behind
    // the fraction is ignored.
    int i = 19, ms = 0;
    if (i < s.size() && s[i] == u'.') {
        int j = i + 1;
        QString frac;
        while (j < s.size() && s[j].isDigit()) frac += s[j++];
        ms = qRound((QStringLiteral("0.") + frac).toDouble() * 1000);
    }
    QDateTime r(d, t.addMSecs(ms));
    // QTime wraps round at midnight without changing the day: 23:59:59 plus 1000 ms would be
    // 00:00:00 of the same date. Adding to the full date and time carries into the next day.
    if (ms >= 1000 || t.addMSecs(ms) < t) r = QDateTime(d, t).addMSecs(ms);
    return r;
}

// An engine of its own on the scratch database of c, to hand the record set
// results made by the test.
std::shared_ptr<db::detail::Engine> engineOf(const db::Connection& c)
{
    // A new engine of the same kind as the connection, opened with the connection's own settings,
    // so that it reaches the same database by a second way in.
    std::shared_ptr<db::detail::Engine> e =
        c.Kind() == db::KindFile ? db::detail::MakeSqliteEngine() : db::detail::MakePgEngine();
    db::detail::Settings s;
    s.source = c.Source();
    s.dbName = c.DBName();
    s.user = c.User();
    s.password = c.Password();
    QString err;
    if (!e->open(s, &err)) {
        // qFail records the failure but does not leave the test, and QVERIFY cannot be used in a
        // function that returns a value. The null pointer is for the caller to check.
        QTest::qFail(qPrintable(QStringLiteral("cannot open an engine: ") + err), __FILE__, __LINE__);
        return nullptr;
    }
    return e;
}

// A statement's result with every date as the engine's text of it, as an
// engine that leaves dates to the record set hands it over.
db::detail::Result withDateTexts(db::detail::Result r)
{
    // r is the function's own value, so it can be changed in place. The test is on the type of the
    // value: Nulls, numbers and texts pass through as they are.
    for (QVariantList& row : r.rows)
        for (QVariant& v : row)
            if (v.typeId() == QMetaType::QDateTime) v = db::detail::StoredDateText(v.toDateTime());
    return r;
}

} // namespace

void TstDbRecordset::storedDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: no date, the text stays
    QTest::newRow("stored form") << "2024-05-06 07:08:09" << at(2024, 5, 6, 7, 8, 9);
    QTest::newRow("day only") << "2024-05-06" << at(2024, 5, 6);
    QTest::newRow("T form") << "2024-05-06T07:08:09" << at(2024, 5, 6, 7, 8, 9);
    QTest::newRow("T form, rest ignored") << "2024-05-06T07:08:09.750Z" << at(2024, 5, 6, 7, 8, 9);
    QTest::newRow("fraction") << "2024-05-06 07:08:09.25" << at(2024, 5, 6, 7, 8, 9, 250);
    // 123.449 ms rounds to 123 and 123.5 ms to 124: the digits past the milliseconds are rounded
    // and not cut off.
    QTest::newRow("microseconds round down") << "2024-05-06 07:08:09.123449" << at(2024, 5, 6, 7, 8, 9, 123);
    QTest::newRow("microseconds round up") << "2024-05-06 07:08:09.123500" << at(2024, 5, 6, 7, 8, 9, 124);
    QTest::newRow("up into the next second") << "2024-05-06 07:08:09.9996" << at(2024, 5, 6, 7, 8, 10);
    QTest::newRow("up into the next year") << "2024-12-31 23:59:59.9999" << at(2025, 1, 1);
    QTest::newRow("bare point") << "2024-05-06 07:08:09." << at(2024, 5, 6, 7, 8, 9);
    QTest::newRow("leap day") << "2024-02-29 12:00:00" << at(2024, 2, 29, 12);
    QTest::newRow("leap day of 2000") << "2000-02-29" << at(2000, 2, 29);
    // 2100 can be divided by 100 but not by 400 and has no leap day, while 2000, two rows up, has
    // one.
    QTest::newRow("no leap day in 2100") << "2100-02-29 00:00:00" << QDateTime();
    QTest::newRow("no leap day in 2023") << "2023-02-29" << QDateTime();
    QTest::newRow("30 February") << "2026-02-30 10:00:00" << QDateTime();
    QTest::newRow("31 April") << "2026-04-31" << QDateTime();
    QTest::newRow("month 13") << "2026-13-01 10:00:00" << QDateTime();
    QTest::newRow("day 0") << "2026-01-00" << QDateTime();
    QTest::newRow("hour 24") << "2026-01-05 24:00:00" << QDateTime();
    QTest::newRow("minute 60") << "2026-01-05 12:60:00" << QDateTime();
    QTest::newRow("second 60") << "2026-01-05 12:00:60" << QDateTime();
    // The day has to be checked in the form with a fraction too; adding milliseconds must not turn
    // a bad day into a good one.
    QTest::newRow("fraction of a bad day") << "2026-02-30 10:00:00.5" << QDateTime();
    QTest::newRow("first year") << "0001-01-01 00:00:00" << at(1, 1, 1);
    QTest::newRow("date zero") << "1899-12-30 00:00:00" << at(1899, 12, 30);
    QTest::newRow("last day") << "9999-12-31 23:59:59" << at(9999, 12, 31, 23, 59, 59);
    // Other forms go to the literal parser.
    QTest::newRow("short parts") << "2024-1-5 7:08" << at(2024, 1, 5, 7, 8);
    QTest::newRow("slashes") << "2024/01/05" << at(2024, 1, 5);
    QTest::newRow("month first") << "01/05/2024 10:20:30" << at(2024, 1, 5, 10, 20, 30);
    // A time without a day is put on 1899-12-30, the "date zero" of the row further up.
    QTest::newRow("time only") << "10:20:30" << at(1899, 12, 30, 10, 20, 30);
    QTest::newRow("spaces around") << " 2024-01-05 " << at(2024, 1, 5);
    QTest::newRow("tab and line ends around") << "\t\r\n2024-01-05 10:20\n" << at(2024, 1, 5, 10, 20);
    QTest::newRow("blanks only") << " \t " << QDateTime();
    QTest::newRow("sign first") << "-2024-01-05" << QDateTime();
    // The second character is the letter O. A parser that works out digits from character codes
    // without checking them would make some year of it.
    QTest::newRow("letter in the year") << "2O24-01-05 00:00:00" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("words") << "yesterday" << QDateTime();
    // QChar::isDigit is true for these full-width digits, so a parser relying on it would accept
    // them; the dates here need ASCII digits.
    QTest::newRow("wide digits") << "２０２４-01-05" << QDateTime();
}

void TstDbRecordset::storedDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime got = db::detail::ParseStoredDate(text);
    // Validity is compared first, because an invalid expectation means there is no date to compare
    // any further.
    QCOMPARE(got.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(got, expected);
        // Checked on its own because QDateTime compares moments: on a machine set to UTC, a UTC
        // result would equal the local one.
        QCOMPARE(got.timeSpec(), Qt::LocalTime);
    }
    // Ties every row to the general parser as well, so the expected values in the table and the
    // reference cannot drift apart.
    QCOMPARE(got, generalFileDate(text));
}

// Every day of a leap cycle's edges, times across a day and fractions
// around the rounding points, read as the general parsers read them.
void TstDbRecordset::storedDatesReadAsTheGeneralParsersRead()
{
    QStringList texts;
    // 9 years, 14 months and 7 days make 882 texts. Months 0 and 13 and days 0 and 32 are never
    // real, and days 29 to 31 are real in some months only, so good and bad dates are mixed.
    for (int y : {1, 999, 1900, 1999, 2000, 2023, 2024, 2100, 9999})
        for (int m = 0; m <= 13; ++m)
            for (int d : {0, 1, 28, 29, 30, 31, 32})
                texts << QStringLiteral("%1-%2-%3").arg(y, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
    // Taken before the next loop, which appends to the same list; a bound read from the list
    // itself would grow with it.
    const int days = int(texts.size());
    for (int i = 0; i < days; i += 7)
        for (const char* time : {" 00:00:00", " 23:59:59", " 12:34:56", " 24:00:00", " 23:60:00", "T08:09:10", " 8:09:10"})
            texts << texts[i] + QLatin1String(time);
    // Fractions on both sides of a rounding point: ".9994" gives 999 ms, while ".999999" gives
    // 1000 and carries. On the base 2024-02-28 23:59:59 the carry ends on 29 February, on
    // 2024-12-31 in the next year. The last base is a day that does not exist.
    for (const char* frac : {".0", ".0004", ".0005", ".4994", ".4995", ".5", ".9994", ".9995", ".999999", ".123456", ".1", ".12",
                             ".125", ".0015", ".0025", ".1235", ".5e3", ".5 ", ".x"})
        for (const char* base : {"2024-02-28 23:59:59", "2024-12-31 23:59:59", "2024-06-15 10:20:30", "2026-02-30 10:20:30"})
            texts << QLatin1String(base) + QLatin1String(frac);
    for (const QString& t : std::as_const(texts)) {
        const QDateTime got = db::detail::ParseStoredDate(t);
        // Validity is compared next to the value, and the message names the text, since hundreds
        // of them pass through this one line.
        QVERIFY2(got == generalFileDate(t) && got.isValid() == generalFileDate(t).isValid(), qPrintable(t));
        // The server writes days and "yyyy-MM-dd HH:mm:ss[.ffffff]" of real days only.
        const bool serverForm = (t.size() == 10 || (t.size() >= 19 && t[10] == u' ' && !t.contains(u'e') && !t.contains(u'x')
                                                    && !t.endsWith(u' ')))
                                && generalFileDate(t).isValid();
        // The server's reader is asked about its own forms only, because the two readers part on
        // others: ".5e3" is 500 seconds to the file reader, which reads an exponent, and 500 ms to
        // the server reader, which stops at the "e".
        if (serverForm) QVERIFY2(got == generalServerDate(t), qPrintable(t));
    }
}

// Texts of date columns (as an engine may leave them) are dates wherever the
// set is read; other columns' texts and texts that are no date stay texts.
void TstDbRecordset::storedDateTextsBecomeDatesWhenRead()
{
    db::detail::Result r;
    r.hasRows = true;
    // Three type codes for dates and one for text: the type of the column decides whether a text
    // is read as a date.
    for (const auto& [name, type] : QList<QPair<QString, int>>{{"Made", db::adDate}, {"Stamp", db::adDBTimeStamp},
                                                                 {"Day", db::adDBDate}, {"Note", db::adVarWChar}}) {
        db::detail::Column c;
        c.name = name;
        c.type = type;
        r.columns << c;
    }
    // Note holds the same text as Day in the first row and must stay a text. The second row has
    // the other cases: a text that is no date, a Null, and a value that is a QDateTime already.
    r.rows << QVariantList{QStringLiteral("2024-05-06 07:08:09"), QStringLiteral("2024-05-06 07:08:09.5"),
                           QStringLiteral("2024-05-06"), QStringLiteral("2024-05-06")}
           << QVariantList{QStringLiteral("not a date"), QVariant(), QDateTime(at(2020, 1, 2, 3, 4, 5)), QStringLiteral("x")};
    const QVariant made(at(2024, 5, 6, 7, 8, 9)), stamp(at(2024, 5, 6, 7, 8, 9, 500)), day(at(2024, 5, 6));

    // The set gets a copy of r, here and further down, so each part starts with dates that have
    // not been read yet. That matters because reading changes what the set holds, as the two calls
    // of ListValue(0) below show.
    RecordsetPtr rs = db::Recordset::Impl::FromResult({}, db::detail::Result(r));
    QCOMPARE(rs->Value(QStringLiteral("made")), made);
    QCOMPARE(rs->Value(1), stamp);
    // Text goes through the date: it gives what CStr makes of it and not the stored text.
    QCOMPARE(rs->Text(QStringLiteral("Day")), rt::CStr(day));
    QVERIFY(!rs->IsNull(QStringLiteral("Day")));
    QCOMPARE(rs->Value(QStringLiteral("Note")), QVariant(QStringLiteral("2024-05-06")));
    rs->MoveNext();
    QCOMPARE(rs->Value(QStringLiteral("Made")), QVariant(QStringLiteral("not a date")));
    QVERIFY(rs->IsNull(QStringLiteral("Stamp")));
    QCOMPARE(rs->Value(QStringLiteral("Day")), QVariant(at(2020, 1, 2, 3, 4, 5)));

    // All rows at once, before any other read.
    rs = db::Recordset::Impl::FromResult({}, db::detail::Result(r));
    // Converts rows the cursor has not visited; nothing but RecordCount or RowValues may be
    // assumed to have run on this set.
    const QList<QVariantList> all = rs->RowValues();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0], (QVariantList{made, stamp, day, QStringLiteral("2024-05-06")}));
    QCOMPARE(all[1][0], QVariant(QStringLiteral("not a date")));

    // An edit of another column, then cancelled: the untouched dates read as dates, before and after.
    rs = db::Recordset::Impl::FromResult({}, db::detail::Result(r));
    // Starting an edit keeps the old values for a later cancel. The dates in both the edited row
    // and the restored one must still come out as dates, though neither was read before the edit.
    rs->SetValue(QStringLiteral("Note"), QStringLiteral("edited"));
    QCOMPARE(rs->Value(QStringLiteral("Made")), made);
    QCOMPARE(rs->RowValues().first().at(2), day);
    rs->CancelUpdate();
    QCOMPARE(rs->Value(QStringLiteral("Stamp")), stamp);
    QCOMPARE(rs->Value(QStringLiteral("Note")), QVariant(QStringLiteral("2024-05-06")));

    // For a list: the stored text itself while it is one in the form lists
    // show, otherwise what Value gives.
    rs = db::Recordset::Impl::FromResult({}, db::detail::Result(r));
    QCOMPARE(rs->ListValue(0), QVariant(QStringLiteral("2024-05-06 07:08:09")));
    QCOMPARE(rs->ListValue(1), stamp); // a fraction
    QCOMPARE(rs->ListValue(2), day);   // a day alone
    QCOMPARE(rs->ListValue(3), QVariant(QStringLiteral("2024-05-06"))); // no date column
    // Value turns the stored text into a date within the set, so ListValue for the same field
    // gives a date from here on. Code that fills a list has to accept both.
    QCOMPARE(rs->Value(0), made);
    QCOMPARE(rs->ListValue(0), made); // a date now
    rs->MoveNext();
    QCOMPARE(rs->ListValue(0), QVariant(QStringLiteral("not a date")));
    QVERIFY(rs->ListValue(1).isNull());
    QCOMPARE(rs->ListValue(2), QVariant(at(2020, 1, 2, 3, 4, 5)));
}

// A row read with its dates as texts is found again by those dates when it
// has no key: an edit and a delete reach exactly that row, on both engines.
void TstDbRecordset::storedDateTextsFindTheirRow()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE stock (Goods VARCHAR(10), Made DATETIME, Qty INTEGER)"));
    // The rows share the goods and the time of day, so nothing but Made and Qty tells them apart.
    for (int day = 1; day <= 3; ++day)
        QVERIFY(c->Execute(QStringLiteral("Insert Into stock (Goods, Made, Qty) Values (?, ?, ?)"),
                           {QStringLiteral("G"), at(2024, 3, day, 8, 30), day}));
    std::shared_ptr<db::detail::Engine> e = engineOf(*c);
    QVERIFY(e);
    db::detail::Result r;
    QString err;
    QVERIFY2(e->run(QStringLiteral("SELECT Goods, Made, Qty FROM stock ORDER BY Qty"), {}, 30, &r, &err), qPrintable(err));
    // The query names no ID column, so the rows have to be found by their old values, and the
    // dates among those are texts here. Writing needs the engine, which is why it is handed over
    // with the result.
    RecordsetPtr rs = db::Recordset::Impl::FromResult(e, withDateTexts(std::move(r)));
    QCOMPARE(rs->RecordCount(), 3);
    rs->MoveNext();
    rs->SetValue(QStringLiteral("Qty"), 20);
    rs->Update();
    rs->MoveNext();
    // The second row was changed to Qty 20, so this is the third one, of 3 March. The rows of 1
    // and 2 March must be left.
    rs->Delete();
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From stock")).toInt(), 2);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Qty From stock Where Made = #2024-03-02 08:30:00#")).toInt(), 20);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Qty From stock Where Made = #2024-03-01 08:30:00#")).toInt(), 1);
    QCOMPARE(rs->RecordCount(), 2);
    rs->MoveFirst();
    QCOMPARE(rs->Value(QStringLiteral("Made")), QVariant(at(2024, 3, 1, 8, 30)));
}

void TstDbRecordset::fieldNames_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // The names mix ASCII, Chinese, a full-width "Ａ" and a Greek "Σ", so ignoring case must follow
    // Unicode: an ASCII-only comparison would fail the two rows for wide and Greek letters below.
    const QStringList bill = {"ID", "BillCode", "GoodsID", "数量", "单价", "Ａmount", "Σum", "Memo"};
    QTest::newRow("same case") << bill << "GoodsID" << 2;
    QTest::newRow("lower case") << bill << "goodsid" << 2;
    QTest::newRow("upper case") << bill << "BILLCODE" << 1;
    QTest::newRow("first") << bill << "id" << 0;
    QTest::newRow("last") << bill << "MEMO" << 7;
    QTest::newRow("chinese") << bill << "数量" << 3;
    QTest::newRow("chinese, another") << bill << "单价" << 4;
    QTest::newRow("wide letter in another case") << bill << "ａMOUNT" << 5;
    QTest::newRow("greek in another case") << bill << "σUM" << 6;
    // "Goods" is the beginning of a field and "GoodsIDs" in the next row is longer than one: the
    // whole name has to match.
    QTest::newRow("absent") << bill << "Goods" << -1;
    QTest::newRow("longer") << bill << "GoodsIDs" << -1;
    QTest::newRow("chinese absent") << bill << "数" << -1;
    QTest::newRow("empty name") << bill << "" << -1;
    // Three fields are the same name when case is ignored, and the first one wins. The later ones
    // can be reached by number only.
    QTest::newRow("duplicate: the first") << QStringList{"Name", "Qty", "NAME", "name"} << "name" << 0;
    QTest::newRow("duplicate chinese") << QStringList{"编号", "名称", "编号"} << "编号" << 0;
    QStringList many;
    for (int i = 0; i < 200; ++i) many << QStringLiteral("Field%1").arg(i);
    QTest::newRow("many fields") << many << "FIELD137" << 137;
    QTest::newRow("no fields") << QStringList() << "ID" << -1;
}

void TstDbRecordset::fieldNames()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, name);
    QFETCH(int, index);
    QList<db::Recordset::FieldDef> defs;
    for (const QString& f : fields) defs << db::Recordset::FieldDef{f, db::adInteger};
    RecordsetPtr rs = db::Recordset::CreateDetached(defs);
    QCOMPARE(rs->FieldIndex(name), index);
    QCOMPARE(rs->HasField(name), index >= 0);
    if (fields.isEmpty()) return;
    rs->AddNew();
    // Each field holds ten times its number, so the value read shows which column the name found:
    // FIELD137 has to give 1370.
    for (int i = 0; i < fields.size(); ++i) rs->SetValue(i, i * 10);
    rs->Update();
    if (index >= 0) {
        QCOMPARE(rs->Value(name), QVariant(index * 10));
        QCOMPARE(rs->FieldType(name), int(db::adInteger));
    } else {
        EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(name));
        EXPECT_RT_ERROR(rt::errItemNotFound, rs->SetValue(name, 1));
    }
}

// Names asked for again and again, and texts changed in place between the
// questions, find the column their text names at that moment.
void TstDbRecordset::fieldNamesAskedAgain()
{
    QList<db::Recordset::FieldDef> defs;
    // The names run from F00 to F39, and each field gets its own number as its value.
    for (int i = 0; i < 40; ++i) defs << db::Recordset::FieldDef{QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0')), db::adInteger};
    RecordsetPtr rs = db::Recordset::CreateDetached(defs);
    rs->AddNew();
    for (int i = 0; i < 40; ++i) rs->SetValue(i, i);
    rs->Update();
    QString name = QStringLiteral("f00");
    // Gives name a buffer of its own, so the loop below rewrites the text at one address. A lookup
    // that remembered names by address alone would answer with the column of the round before.
    name.detach();
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 40; ++i) {
            // For i = 27 these two lines write "2" and "7", which makes "f27". The copy below asks
            // for the same field in upper case from another buffer.
            name[1] = QChar(u'0' + i / 10);
            name[2] = QChar(u'0' + i % 10);
            QCOMPARE(rs->Value(name), QVariant(i));
            const QString copy = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
            QCOMPARE(rs->Value(copy), QVariant(i));
        }
    name = QStringLiteral("F99");
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(name));
    // The text that was just not found becomes F07, so the failed lookup must not be remembered
    // for the changed text.
    name[1] = QChar(u'0');
    name[2] = QChar(u'7');
    QCOMPARE(rs->Value(name), QVariant(7));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(QString()));
}

// After Update the set holds what the database holds: the counter, the
// defaults, numbers as the column keeps them, dates to the second.
void TstDbRecordset::updateHoldsWhatTheDatabaseHolds()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE line (ID COUNTER, Code VARCHAR(20), Price NUMERIC(18,2), Rate REAL, Made DATETIME, "
                            "Qty INTEGER DEFAULT 3, IsSys BIT DEFAULT 1, Memo TEXT)"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From line Where 1=-1"));
    QVERIFY(rs);
    // ID comes first so that mid(1) further down gives every column but the key.
    const QStringList fields = {"ID", "Code", "Price", "Rate", "Made", "Qty", "IsSys", "Memo"};
    // Reads the row afresh and compares value and type for each field. The macros return from the
    // lambda only: a failure is recorded and the test body goes on.
    auto sameAsStored = [&](int id) {
        RecordsetPtr back = c->OpenRecordset(QStringLiteral("Select * From line Where ID = ?"), {id});
        QVERIFY(back && back->RecordCount() == 1);
        for (const QString& f : fields)
            QVERIFY2(rs->Value(f) == back->Value(f) && rs->Value(f).typeId() == back->Value(f).typeId(),
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(f, rs->Value(f).toString(), back->Value(f).toString())));
    };
    // Only some columns set: the counter and the defaults come back.
    rs->AddNew();
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("A"));
    rs->Update();
    QCOMPARE(rs->Value(QStringLiteral("ID")), QVariant(1));
    QCOMPARE(rs->Value(QStringLiteral("Qty")), QVariant(3));
    QCOMPARE(rs->Value(QStringLiteral("IsSys")), QVariant(true));
    QVERIFY(rs->IsNull(QStringLiteral("Price")));
    sameAsStored(1);
    // Values the columns keep otherwise than given.
    rs->AddNew();
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("B"));
    // The column keeps two decimals, so 1.2345 cannot be held as given, and a REAL has about seven
    // digits. The set must show the kept values and not the ones passed in.
    rs->SetValue(QStringLiteral("Price"), 1.2345);
    rs->SetValue(QStringLiteral("Rate"), 0.123456789);
    rs->SetValue(QStringLiteral("Made"), at(2024, 5, 6, 7, 8, 9, 640));
    // 0 and false are values that were given, so they must not be replaced by the defaults 3 and
    // 1.
    rs->SetValue(QStringLiteral("Qty"), 0);
    rs->SetValue(QStringLiteral("IsSys"), false);
    rs->SetValue(QStringLiteral("Memo"), QStringLiteral("备注"));
    rs->Update();
    QCOMPARE(rs->Value(QStringLiteral("ID")), QVariant(2));
    QCOMPARE(rs->Value(QStringLiteral("Qty")), QVariant(0));
    QCOMPARE(rs->Value(QStringLiteral("Made")).toDateTime().time().msec(), 0);
    sameAsStored(2);
    // An edit of the same row, and one of every column but the key.
    rs->SetValue(QStringLiteral("Price"), 9.999);
    rs->SetValue(QStringLiteral("Made"), at(2024, 5, 7, 0, 0, 0, 1));
    rs->Update();
    sameAsStored(2);
    // Null is set explicitly in each column, including those with a default. The key is left out
    // because the Update and the read that follows find the row by it.
    for (const QString& f : fields.mid(1)) rs->SetValue(f, QVariant());
    rs->Update();
    sameAsStored(2);
    // The counter given: kept as given, and the next one follows it.
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), 10);
    rs->Update();
    sameAsStored(10);
    // A row with no value set at all can still be written; the counter follows the given 10 with
    // 11.
    rs->AddNew();
    rs->Update();
    QCOMPARE(rs->Value(QStringLiteral("ID")), QVariant(11));
    sameAsStored(11);
}

// Columns added to a table later with a computed default: a row added through
// a record set holds the default the database gave it, as on the server.
void TstDbRecordset::addedRowHoldsDefaultsOfAddedColumns()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE pay (ID COUNTER, Code VARCHAR(10))"));
    // The default differs from row to row, so the set cannot know it beforehand and has to take it
    // from the database after the insert. Qty below has a fixed expression that gives 6.
    EXEC(*c, QStringLiteral("ALTER TABLE pay ADD Made DATETIME DEFAULT (Now())"));
    EXEC(*c, QStringLiteral("ALTER TABLE pay ADD Qty INTEGER DEFAULT (2 * 3)"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From pay Where 1=-1"));
    QVERIFY(rs);
    for (const QString& code : {QStringLiteral("A"), QStringLiteral("B")}) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Code"), code);
        rs->Update();
        const int id = rs->Value(QStringLiteral("ID")).toInt();
        QCOMPARE(rs->Value(QStringLiteral("Qty")), QVariant(6));
        QVERIFY(!rs->IsNull(QStringLiteral("Made")));
        QCOMPARE(rs->Value(QStringLiteral("Made")), Scalar(*c, QStringLiteral("Select Made From pay Where ID = %1").arg(id)));
    }
    // A value given, and Null given: the set holds what the database made of them.
    for (const auto& [code, qty] : QList<QPair<QString, QVariant>>{{"C", 1}, {"D", QVariant()}}) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Code"), code);
        rs->SetValue(QStringLiteral("Qty"), qty);
        rs->Update();
        const QVariant stored = Scalar(*c, QStringLiteral("Select Qty From pay Where Code = '%1'").arg(code));
        if (qty.isValid()) QCOMPARE(stored.toInt(), 1);
        QCOMPARE(rs->Value(QStringLiteral("Qty")).isNull(), stored.isNull());
        if (!stored.isNull()) QCOMPARE(rs->Value(QStringLiteral("Qty")).toInt(), stored.toInt());
    }
}

// Rows of one shape share a statement; rows whose old values differ in Null
// (found by their values) are of another shape and must not take it.
void TstDbRecordset::writeStatementPerShape()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE cjb (ID COUNTER, Goods INTEGER, Qty INTEGER, Memo VARCHAR(10))"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From cjb Where 1=-1"));
    QVERIFY(rs);
    // Odd rows set Memo and even rows do not, so the 40 inserts have two shapes, and 20 rows are
    // left with a Null Memo.
    for (int i = 1; i <= 40; ++i) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("Goods"), i);
        rs->SetValue(QStringLiteral("Qty"), i * 2);
        if (i % 2) rs->SetValue(QStringLiteral("Memo"), QStringLiteral("m%1").arg(i));
        rs->Update();
    }
    // writeTexts keeps one statement text for each shape: two, and not 40.
    QCOMPARE(rs->impl()->writeTexts.size(), size_t(2));
    // The sum of 2 * i for i from 1 to 40 is 40 * 41 = 1640.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Sum(Qty) From cjb")).toInt(), 40 * 41);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From cjb Where Memo Is Null")).toInt(), 20);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Max(ID) From cjb")).toInt(), 40);

    // Without the key, rows are found by their values, Null or not.
    rs = c->OpenRecordset(QStringLiteral("Select Goods, Qty, Memo From cjb Order By Goods"));
    QVERIFY(rs);
    // No Update is called: each MoveNext writes the pending edit, and the last row is written by
    // the step onto the end.
    for (; !rs->Eof(); rs->MoveNext()) rs->SetValue(QStringLiteral("Qty"), rs->Value(QStringLiteral("Qty")).toInt() + 1);
    // Two shapes again, now because of the search: an old Memo that is Null needs another
    // condition than one with a text.
    QCOMPARE(rs->impl()->writeTexts.size(), size_t(2));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Sum(Qty) From cjb")).toInt(), 40 * 41 + 40);
    // The rows are found by the Qty written in the loop before, so the set must have taken over
    // the new values as the old ones for the next search.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (rs->Value(QStringLiteral("Goods")).toInt() > 30) rs->Delete();
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From cjb")).toInt(), 30);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Max(Goods) From cjb")).toInt(), 30);
}

// Whole numbers past 2^53, given as numbers or as texts, are written and read
// back digit for digit.
void TstDbRecordset::bigWholeNumbersKeepEveryDigit()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE big (ID INTEGER, N BIGINT)"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From big Where 1=-1"));
    QVERIFY(rs);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; passed through
    // one it would come back ending in 2. 9223372036854775807 is the largest signed 64-bit number.
    // The last text has blanks around it, which must not matter.
    const QList<QVariant> values = {QVariant(qlonglong(9007199254740993LL)), QVariant(qulonglong(9223372036854775807ULL)),
                                    QVariant(qlonglong(-9223372036854775807LL)), QVariant(int(-5)), QVariant(QStringLiteral("42")),
                                    QVariant(QStringLiteral("9007199254740993")), QVariant(QStringLiteral(" -9223372036854775807 "))};
    for (int i = 0; i < values.size(); ++i) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), i);
        rs->SetValue(QStringLiteral("N"), values[i]);
        rs->Update();
        QCOMPARE(rs->Value(QStringLiteral("N")), QVariant(values[i].toLongLong()));
    }
    RecordsetPtr back = c->OpenRecordset(QStringLiteral("Select N From big Order By ID"));
    QVERIFY(back);
    for (const QVariant& v : values) {
        QCOMPARE(back->Value(QStringLiteral("N")), QVariant(v.toLongLong()));
        back->MoveNext();
    }
    rs->AddNew();
    // One past the largest signed 64-bit number. It raises instead of wrapping round to a negative
    // one, and so does the double 1e19 below.
    EXPECT_RT_ERROR(rt::errOverflow, rs->SetValue(QStringLiteral("N"), QVariant(qulonglong(9223372036854775808ULL))));
    EXPECT_RT_ERROR(rt::errOverflow, rs->SetValue(QStringLiteral("N"), 1e19));
    // Drops the row that AddNew started, so that nothing is left pending on the set.
    rs->CancelUpdate();
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstDbRecordset)
#include "tst_db_recordset.moc"
