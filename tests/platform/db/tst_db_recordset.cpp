// Record sets on both engines: cursor, fields, type codes, edits written back
// to the base table, paging, detached sets.
#include "DbFixture.h"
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

class TstDbRecordset : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_db.dropAll(); }

    void fieldKinds_data();
    void fieldKinds();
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
    void detached();

private:
    Scratch m_db;
};

void TstDbRecordset::fieldKinds_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    for (int c : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131}) QTest::addRow("number %d", c) << c << 1;
    for (int c : {7, 133, 134, 135}) QTest::addRow("date %d", c) << c << 2;
    QTest::newRow("truth 11") << 11 << 3;
    for (int c : {0, 1, 8, 12, 13, 15, 22, 72, 128, 129, 130, 132, 136, 200, 202, 203}) QTest::addRow("other %d", c) << c << 0;
}

void TstDbRecordset::fieldKinds()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QCOMPARE(db::GetFieldKind(code), kind);
}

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
    QVERIFY(rs->Eof() && rs->Bof());
    const int date = kind == db::KindFile ? int(db::adDate) : int(db::adDBTimeStamp);
    const QList<QPair<QString, int>> expected = {
        {"I", db::adInteger}, {"N", db::adInteger}, {"S", db::adSmallInt}, {"B", db::adBigInt}, {"F", db::adDouble},
        {"D", db::adDouble}, {"R", db::adSingle}, {"M", db::adNumeric}, {"C", db::adNumeric}, {"V", db::adVarWChar},
        {"T", db::adLongVarWChar}, {"DT", date}, {"BT", db::adBoolean}, {"K", db::adInteger},
    };
    QCOMPARE(rs->FieldCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(rs->FieldName(i).toUpper(), expected[i].first);
        QCOMPARE(rs->FieldType(i), expected[i].second);
    }
    // Expression columns get their types from the engine or the values.
    rs = c->OpenRecordset(QStringLiteral("Select Count(*) As N, Max(DT) As Latest From Types"));
    QVERIFY(rs);
    QCOMPARE(db::GetFieldKind(rs->FieldType(QStringLiteral("N"))), 1);
    QVERIFY(rs->IsNull(QStringLiteral("Latest")));
}

void TstDbRecordset::addThroughEmptySet()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_CJB (ID COUNTER, Code VARCHAR(20), Amount NUMERIC(18,4), MakeDate DATETIME, "
                            "IsSys BIT DEFAULT 0, Memo TEXT, OrderNo INTEGER DEFAULT 5)"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Where 1=-1"));
    QVERIFY2(rs, qPrintable(c->LastError()));
    QCOMPARE(rs->BaseTable().toLower(), QStringLiteral("pub_cjb"));
    const QDateTime made(QDate(2024, 3, 1), QTime(8, 0));
    rs->AddNew();
    QVERIFY(rs->EditPending());
    QCOMPARE(rs->RecordCount(), 1);
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("C'01"));
    rs->SetValue(QStringLiteral("amount"), 12.5);
    rs->SetValue(QStringLiteral("MakeDate"), made);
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
    QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), 8);
    QCOMPARE(rs->RecordCount(), 3);

    RecordsetPtr back = c->OpenRecordset(QStringLiteral("Select * From Pub_CJB Order By ID"));
    QVERIFY(back);
    QCOMPARE(back->RecordCount(), 3);
    QCOMPARE(back->Value(QStringLiteral("Code")).toString(), QStringLiteral("C'01"));
    QCOMPARE(back->Value(QStringLiteral("Amount")).toDouble(), 12.5);
    QCOMPARE(back->Value(QStringLiteral("MakeDate")), QVariant(made));
    QVERIFY(back->IsNull(QStringLiteral("Memo")));
    QCOMPARE(back->Text(QStringLiteral("Memo")), QString());
    back->MoveNext();
    QCOMPARE(back->Value(QStringLiteral("ID")).toInt(), 7);
    QCOMPARE(back->Value(QStringLiteral("IsSys")), QVariant(true));
}

void TstDbRecordset::updateByKey()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Sys_Users (ID INTEGER, Name VARCHAR(20), Pwd VARCHAR(20), LoginDate DATETIME)"));
    EXEC(*c, QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd) Values (1, 'Admin', 'a')"));
    EXEC(*c, QStringLiteral("Insert Into Sys_Users (ID, Name, Pwd) Values (2, 'admin', 'b')"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Users Where Name = 'ADMIN' Order By ID"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 2);
    rs->MoveLast();
    rs->SetValue(QStringLiteral("Pwd"), QStringLiteral("new"));
    rs->SetValue(QStringLiteral("LoginDate"), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    rs->MoveFirst(); // moving writes the pending edit
    QVERIFY(!rs->EditPending());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Pwd From Sys_Users Where ID = 2")).toString(), QStringLiteral("new"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Pwd From Sys_Users Where ID = 1")).toString(), QStringLiteral("a"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select LoginDate From Sys_Users Where ID = 2")),
             QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    // A Null written over a value.
    rs->SetValue(QStringLiteral("Pwd"), QVariant());
    rs->Update();
    QVERIFY(Scalar(*c, QStringLiteral("Select Pwd From Sys_Users Where ID = 1")).isNull());
    // A row changed by someone else since it was read is not found by its key? It is: the key is ID.
    EXEC(*c, QStringLiteral("Update Sys_Users Set Name = 'Root' Where ID = 1"));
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
    for (int i = 0; i < 2; ++i)
        QVERIFY(c->Execute(QStringLiteral("Insert Into RegPostion (Name, Lft, Amount, Memo, D) Values (?, ?, ?, ?, ?)"),
                           {QStringLiteral("frmMain"), 10, 0.1 + 0.2, QVariant(), QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3))}));
    EXEC(*c, QStringLiteral("Insert Into RegPostion (Name, Lft) Values ('FRMMAIN', 10)"));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From RegPostion Where Amount > 0"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 2);
    rs->SetValue(QStringLiteral("Lft"), 99);
    rs->Update();
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From RegPostion Where Lft = 99")).toInt(), 1);
    rs->MoveNext();
    rs->Delete();
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From RegPostion")).toInt(), 2);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From RegPostion Where Lft = 99")).toInt(), 1);
    // Values that differ only in case are different rows here: the first row
    // read is "abc", but the row being written is "ABC".
    EXEC(*c, QStringLiteral("CREATE TABLE T2 (Name VARCHAR(10), Lft INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into T2 (Name, Lft) Values ('abc', 1)"));
    EXEC(*c, QStringLiteral("Insert Into T2 (Name, Lft) Values ('ABC', 1)"));
    rs = c->OpenRecordset(QStringLiteral("Select Name, Lft From T2 Where Name = 'Abc'"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 2);
    while (rs->Value(QStringLiteral("Name")).toString() != QLatin1String("ABC")) rs->MoveNext();
    rs->SetValue(QStringLiteral("Lft"), 2);
    rs->Update();
    db::RecordsetPtr check = c->OpenRecordset(QStringLiteral("Select Name, Lft From T2 Where Lft = 2"));
    QVERIFY(check);
    QCOMPARE(check->RecordCount(), 1);
    QCOMPARE(check->Value(QStringLiteral("Name")).toString(), QStringLiteral("ABC"));
}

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
    rs->SetValue(QStringLiteral("Price"), QStringLiteral("1,234.5"));
    rs->SetValue(QStringLiteral("BillDate"), QStringLiteral("2024-1-5 10:30"));
    rs->SetValue(QStringLiteral("IsOK"), QStringLiteral("True"));
    rs->SetValue(QStringLiteral("Code"), 12);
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
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Bill Where BillDate = #2024-01-05 10:30:00#")).toInt(), 1);
}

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
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T Where ID <> 3 Order By ID"));
    QVERIFY(rs);
    int seen = 0;
    while (!rs->Eof()) {
        rs->Delete();
        EXPECT_RT_ERROR(rt::errNoCurrentRecord, rs->Value(QStringLiteral("ID")));
        rs->MoveNext();
        ++seen;
    }
    QCOMPARE(seen, 4);
    QCOMPARE(rs->RecordCount(), 0);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 1);
    // A row deleted by someone else cannot be deleted again.
    rs = c->OpenRecordset(QStringLiteral("Select * From T"));
    QVERIFY(rs);
    EXEC(*c, QStringLiteral("Delete * From T"));
    EXPECT_RT_ERROR(rt::errDatabase, rs->Delete());
}

void TstDbRecordset::cursor()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    for (int i = 1; i <= 3; ++i) QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID) Values (?)"), {i}));
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From T Order By ID"));
    QVERIFY(rs);
    QVERIFY(!rs->Bof() && !rs->Eof());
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
    rs->Move(2);
    QCOMPARE(rs->Value(0).toInt(), 3);
    rs->Move(-1);
    QCOMPARE(rs->Value(0).toInt(), 2);
    rs->SetAbsolutePosition(1);
    QCOMPARE(rs->Value(0).toInt(), 1);
    rs->Close();
    QVERIFY(rs->IsClosed());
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
    QCOMPARE(rs->FieldIndex(QStringLiteral("FixRows")), -1);
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(QStringLiteral("FixRows")));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->SetValue(QStringLiteral("FixRows"), 1));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->FieldType(QStringLiteral("FixRows")));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(5));
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->FieldName(-1));
}

void TstDbRecordset::paging()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    QVERIFY(c->BeginTrans());
    for (int i = 1; i <= 25; ++i) QVERIFY(c->Execute(QStringLiteral("Insert Into T (ID) Values (?)"), {i}));
    QVERIFY(c->CommitTrans());
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From T Order By ID"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 25);
    QCOMPARE(rs->PageSize(), 10);
    QCOMPARE(rs->PageCount(), 3);
    rs->SetPageSize(12);
    QCOMPARE(rs->PageCount(), 3);
    rs->SetAbsolutePage(3);
    QCOMPARE(rs->AbsolutePosition(), 25);
    QCOMPARE(rs->Value(0).toInt(), 25);
    rs->SetPageSize(5);
    QCOMPARE(rs->PageCount(), 5);
    rs->SetAbsolutePage(2);
    QCOMPARE(rs->Value(0).toInt(), 6);
    QCOMPARE(rs->AbsolutePage(), 2);
    rs->Move(4);
    QCOMPARE(rs->AbsolutePage(), 2);
    rs->MoveNext();
    QCOMPARE(rs->AbsolutePage(), 3);
    EXPECT_RT_ERROR(3001, rs->SetAbsolutePage(6));
    EXPECT_RT_ERROR(3001, rs->SetAbsolutePage(0));
    EXPECT_RT_ERROR(3001, rs->SetPageSize(0));
    rs->MoveLast();
    rs->MoveNext();
    QCOMPARE(rs->AbsolutePage(), -3);
    RecordsetPtr none = c->OpenRecordset(QStringLiteral("Select ID From T Where 1=-1"));
    QVERIFY(none);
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
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("z"));
    EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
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
    c->Close();
    rs->SetValue(QStringLiteral("Code"), QStringLiteral("w"));
    EXPECT_RT_ERROR(rt::errObjectClosed, rs->Update());
    QVERIFY(c->Open());
}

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
        QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 1);
        // A refused write raises and leaves the transaction usable.
        EXEC(*c, QStringLiteral("CREATE UNIQUE INDEX T_ID ON T (ID)"));
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 1);
        EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
        rs->CancelUpdate();
        QVERIFY(c->InTransaction());
    }
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From T")).toInt(), 0);
}

// A text with the character 0 is refused by a record set's write as by a
// statement, on both engines, and the row keeps what it had.
void TstDbRecordset::textWithNulRefused()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, Name VARCHAR(10))"));
    EXEC(*c, QStringLiteral("Insert Into T (ID, Name) Values (1, 'old')"));
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From T"));
    QVERIFY(rs);
    rs->SetValue(QStringLiteral("Name"), nul);
    EXPECT_RT_ERROR(rt::errDatabase, rs->Update());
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
    QCOMPARE(rs->AbsolutePosition(), 2);
    rs->SetValue(QStringLiteral("Qty"), 5);
    rs->CancelUpdate();
    QCOMPARE(rs->Value(QStringLiteral("Qty")).toInt(), 30);
    EXPECT_RT_ERROR(rt::errItemNotFound, rs->Value(QStringLiteral("Nope")));
}

QTEST_GUILESS_MAIN(TstDbRecordset)
#include "tst_db_recordset.moc"
