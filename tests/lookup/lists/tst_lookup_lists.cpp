// Lists and conversion tables in memory, the data helpers and the member
// grades, on a set made of scratch tables.
#include "TestSupport.h"
#include "core/Session.h"
#include "lookup/DataHelp.h"
#include "lookup/Lists.h"
#include "lookup/MemGrade.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

// Runs the list, conversion, data-help and member-grade look-ups against small scratch databases
// and compares what they return, hold in the global dictionaries and write to the log. A test
// opens a set with openSet, which hands the connection to the current session and keeps a plain
// pointer for its own SQL, and then creates just the tables it needs. The look-ups reach the data
// through that session or through the pointer passed to them, so the set has to be open before
// they are called. Because the dictionaries are global, several tests load them more than once and
// check what a reload replaces and what it keeps.
class TstLookupLists : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every test function and data row, also when a check has failed or
    // the row was skipped, so no connection is carried into the next one.
    void cleanup() { CurrentSession().Reset(); }
    void typeLists_data();
    void typeLists();
    void conversions();
    void comboListAndNames_data() { dbtest::AddKindRows(); }
    void comboListAndNames();
    void existAndCount_data() { dbtest::AddKindRows(); }
    void existAndCount();
    void workTablesAndViews_data() { dbtest::AddKindRows(); }
    void workTablesAndViews();
    void pictures();
    void webAndMonths();
    void memberGrades();

private:
    db::Connection* openSet(int kind);
    dbtest::Scratch m_scratch;
};

// Makes a set of the given kind and moves its ownership into the session. The pointer returned is
// borrowed: it is good until the session is reset or a second call replaces the connection. Null
// means the set could not be made, which the callers check first.
db::Connection* TstLookupLists::openSet(int kind)
{
    auto c = m_scratch.make(kind);
    if (!c)
        return nullptr;
    // Taken before the move, since c no longer holds the connection after it.
    db::Connection* raw = c.get();
    CurrentSession().DbRef() = std::move(c);
    return raw;
}

// A macro and not a function, because QSKIP returns from the function it is written in. In a
// helper it would leave the helper and the test would run on.
#define SKIP_PG(kind)                                                  \
    if ((kind) == db::KindServer && !dbtest::TestServer().ok)         \
    QSKIP("VELBO_TEST_PG is not set")

// The same four type rows are read under two set versions. Only from the version number does the
// load know whether NotDropDown counts, so the expected keys differ by "hidden" alone.
void TstLookupLists::typeLists_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("version 15: no drop-down left out") << 15 << QStringList{"unit", "paytype"};
    QTest::newRow("version 12: the column is not read") << 12 << QStringList{"unit", "paytype", "hidden"};
}

// The rows are inserted out of ID order, and 'UNIT' and 'Unit' fold to one lower-case key. The
// keys must come out by ID: unit (1), paytype (2), hidden (4), with ID 3 dropped as a repeat of ID
// 1.
void TstLookupLists::typeLists()
{
    QFETCH(int, version);
    QFETCH(QStringList, keys);
    testsupport::ProgramFolder folder;
    db::Connection* c = openSet(db::KindFile);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE Sys_DBInfo (DBVer INTEGER)"));
    EXEC(*c, QStringLiteral("INSERT INTO Sys_DBInfo VALUES (%1)").arg(version));
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_TypeList (ID INTEGER, Code VARCHAR(50), DataField VARCHAR(50), tblName VARCHAR(50), NotDropDown INTEGER)"));
    // Inserted first but with the higher ID, so a load that followed the table's own order would
    // let this row win, with Other and t3.
    EXEC(*c, QStringLiteral("INSERT INTO Pub_TypeList VALUES (3, 'UNIT', 'Other', 't3', 0)"));
    EXEC(*c, QStringLiteral("INSERT INTO Pub_TypeList VALUES (1, 'Unit', '', 'Pub_Unit', 0)"));
    // NULL in NotDropDown does not leave a type out: paytype is expected under version 15 as well.
    EXEC(*c, QStringLiteral("INSERT INTO Pub_TypeList VALUES (2, 'PayType', 'PayType', '', NULL)"));
    // Marked 1, so version 15 leaves it out and version 12, which does not look at the mark, keeps
    // it.
    EXEC(*c, QStringLiteral("INSERT INTO Pub_TypeList VALUES (4, 'Hidden', 'X', '', 1)"));
    ui::ScriptedDialogsScope dialogs; // the set has no parameter table, which the parameters' load tells
    InitSysComboList(c);
    QCOMPARE(DataVersion().DBVer, version);
    QCOMPARE(gdicTypeList().Keys(), keys);
    auto unit = gdicTypeList().Item(QStringLiteral("unit"));
    QVERIFY(unit);
    QCOMPARE(unit->Key, QStringLiteral("ID")); // the lowest ID wins, its empty column is ID
    QCOMPARE(unit->Name, QStringLiteral("Pub_Unit"));
    // A type without a function holds the word null as text, not an empty string.
    QCOMPARE(unit->Func, QStringLiteral("null"));
}

// InitSysParms is run three times on one set: without currencies, with two, and with a repeated
// unit. Each run shows what the reload takes over from the tables and what it leaves from the run
// before.
void TstLookupLists::conversions()
{
    testsupport::ProgramFolder folder;
    db::Connection* c = openSet(db::KindFile);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE Sys_UnitTran (Name VARCHAR(50), BaseUnit VARCHAR(50), XS FLOAT, OrderNo INTEGER)"));
    EXEC(*c, QStringLiteral("CREATE TABLE Sys_MoneyTran (Name VARCHAR(50), BaseUnit VARCHAR(50), XS FLOAT, OrderNo INTEGER)"));
    // One 箱 is 24 个, and 个 is its own base with factor 1.
    EXEC(*c, QStringLiteral("INSERT INTO Sys_UnitTran VALUES ('个', '个', 1, 1), ('箱', '个', 24, 2)"));
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_ParmSet (ParentID INTEGER, ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), OrderNo INTEGER, Value TEXT, IsSys INTEGER)"));
    EXEC(*c, QStringLiteral("INSERT INTO Pub_ParmSet VALUES (1, 1, 'NeedAudit', 'x', 1, '1', 1)"));
    ui::ScriptedDialogsScope dialogs;
    InitSysParms();
    QCOMPARE(gdicUnitTran().Count(), 2);
    // The dictionaries are keyed by the name with a K behind it, so 箱 is found as 箱K.
    QCOMPARE(gdicUnitTran().Item(QStringLiteral("箱K"))->dXS, 24.0);
    QCOMPARE(gdicUnitTran().Item(QStringLiteral("箱K"))->BaseUnit, QStringLiteral("个"));
    QCOMPARE(gstrLocalMoney(), QStringLiteral("人民币")); // no currencies
    EXEC(*c, QStringLiteral("INSERT INTO Sys_MoneyTran VALUES ('美元', '美元', 1, 1), ('人民币', '美元', 0.14, 2)"));
    InitSysParms();
    QCOMPARE(gdicMoneyTran().Count(), 2);
    // The home currency is now 美元, the row with factor 1 that is its own base, and no longer the
    // 人民币 used while the table was empty.
    QCOMPARE(gstrLocalMoney(), QStringLiteral("美元"));
    // Nothing has been logged so far, so the one line counted at the end belongs to the failing
    // reload.
    QVERIFY(folder.logLines().isEmpty());
    // A unit twice stops the reload there: currencies and home currency stay.
    EXEC(*c, QStringLiteral("INSERT INTO Sys_UnitTran VALUES ('个', '个', 1, 3)"));
    // Emptied so that the stop can be seen: a reload that got as far as the currencies would leave
    // a count of 0 and 人民币 as home currency, not 2 and 美元.
    EXEC(*c, QStringLiteral("Delete From Sys_MoneyTran"));
    InitSysParms();
    QCOMPARE(gdicUnitTran().Count(), 2);
    QCOMPARE(gdicMoneyTran().Count(), 2);
    QCOMPARE(gstrLocalMoney(), QStringLiteral("美元"));
    QCOMPARE(folder.logLines().size(), 1);
    QVERIFY(folder.logLines().first().contains(QStringLiteral("InitSysParms")));
}

// Covers the texts for a grid's drop-down and the look-ups between ID, code and name, on both
// kinds of database.
void TstLookupLists::comboListAndNames()
{
    QFETCH(int, kind);
    SKIP_PG(kind);
    db::Connection* c = openSet(kind);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_TypeList (ID INTEGER, Code VARCHAR(50))"));
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_TypeDetail (ID INTEGER, ObjID INTEGER, OrderNo INTEGER, Code VARCHAR(50), Name VARCHAR(50))"));
    EXEC(*c, QStringLiteral("INSERT INTO Pub_TypeList VALUES (1, 'Unit'), (2, 'Empty'), (3, 'O''Brien')"));
    // OrderNo runs against the IDs for a and b, which shows that the list follows OrderNo. The
    // third row has no name and the fourth belongs to another type.
    EXEC(*c, QStringLiteral("INSERT INTO Pub_TypeDetail VALUES (1, 1, 2, '02', 'b'), (2, 1, 1, '01', 'a'), (3, 1, 3, '03', ''), (4, 3, 4, 'x', 'q')"));
    // The text starts as "|" and each name adds "|" and itself: "|" + "|a" + "|b". The nameless
    // row adds nothing, or the text would end in another "|".
    QCOMPARE(GetGridComboList(QStringLiteral("Unit"), QString()), QStringLiteral("||a|b"));
    QCOMPARE(GetGridComboList(QStringLiteral("Empty"), QString()), QStringLiteral("|"));
    // The apostrophe is part of the type's code and must reach the query as such.
    QCOMPARE(GetGridComboList(QStringLiteral("O'Brien"), QString()), QStringLiteral("||q"));
    // With a table name in place of a type, the names of the whole table are listed, again by
    // OrderNo: 1, 2, 4.
    QCOMPARE(GetGridComboList(QString(), QStringLiteral("Pub_TypeDetail")), QStringLiteral("||a|b|q"));
    // A table that cannot be read gives an empty text, which differs from the "|" of a type
    // without entries.
    QCOMPARE(GetGridComboList(QString(), QStringLiteral("NoSuchTable")), QString());

    CalcParmDict dict;
    QCOMPARE(LoadNameDictByID(QStringLiteral("Pub_TypeDetail"), dict), QString());
    // The nameless row counts here, though the drop-down list passes it over.
    QCOMPARE(dict.Count(), 4);
    // The key is the ID with a K behind it. Names are compared with their case, so "Q" finds
    // nothing, and neither does an empty name.
    QCOMPARE(GetCalcParmKeyByName(dict, QStringLiteral("q")), QStringLiteral("4K"));
    QCOMPARE(GetCalcParmKeyByName(dict, QStringLiteral("Q")), QString());
    QCOMPARE(GetCalcParmKeyByName(dict, QString()), QString());
    QCOMPARE(GetIDByCode(QStringLiteral("03"), QStringLiteral("Pub_TypeDetail")), 3L);
    // The whole text is looked for as a code, and no row has it, so the answer is 0. Taken as part
    // of the condition it would match a row.
    QCOMPARE(GetIDByCode(QStringLiteral("' or 1=1 --"), QStringLiteral("Pub_TypeDetail")), 0L);
    QCOMPARE(GetTableFieldList(QStringLiteral("Pub_TypeList")).toLower(), QStringLiteral("id,code")); // the server folds names
    QCOMPARE(GetTableFieldList(QString()), QString());
    // Unlike GetGridComboList, this one throws when the table cannot be read, so a caller has to
    // be ready for rt::Error.
    QVERIFY_THROWS_EXCEPTION(rt::Error, GetTableFieldList(QStringLiteral("NoSuchTable")));
}

// Keeps apart three outcomes of an existence test: found, not found, and a query that failed.
void TstLookupLists::existAndCount()
{
    QFETCH(int, kind);
    SKIP_PG(kind);
    testsupport::ProgramFolder folder;
    db::Connection* c = openSet(kind);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_Customer (ID INTEGER, Code VARCHAR(50))"));
    EXEC(*c, QStringLiteral("INSERT INTO Pub_Customer VALUES (1, 'A01'), (2, 'O''Neil')"));
    QVERIFY(IsExistRs(QStringLiteral("Pub_Customer"), QStringLiteral("A01"), QStringLiteral("Code")));
    QVERIFY(IsExistRs(QStringLiteral("Pub_Customer"), QStringLiteral("O'Neil"), QStringLiteral("Code")));
    QVERIFY(!IsExistRs(QStringLiteral("Pub_Customer"), QStringLiteral("A02"), QStringLiteral("Code")));
    // Not finding a code is an ordinary answer and writes no log line.
    QVERIFY(folder.logLines().isEmpty());
    // A failed query also answers false. Only the log line, which names the function and the value
    // sought, tells it from "not found".
    QVERIFY(!IsExistRs(QStringLiteral("NoSuchTable"), QStringLiteral("A01"), QStringLiteral("Code")));
    QCOMPARE(folder.logLines().size(), 1);
    QVERIFY(folder.logLines().first().contains(QStringLiteral("IsExistRs(A01)")));
    bool exists = true;
    // FindRs returns the failure as its result, apart from the answer in exists, so a caller can
    // tell the two cases of false from each other.
    QVERIFY(!FindRs(c, QStringLiteral("NoSuchTable"), QStringLiteral("A01"), QStringLiteral("Code"), exists).ok);
    QCOMPARE(GetRsCount(QStringLiteral("Pub_Customer")), 2);
    // The argument may carry a condition behind the table name: of the IDs 1 and 2, one is above
    // 1.
    QCOMPARE(GetRsCount(QStringLiteral("Pub_Customer Where ID > 1")), 1);
    // A failed count is 0 as well, so 0 alone does not prove that the table exists and is empty.
    QCOMPARE(GetRsCount(QStringLiteral("NoSuchTable")), 0);
}

// Checks the per-user work tables, by name and by content, and then the view that joins records to
// their groups.
void TstLookupLists::workTablesAndViews()
{
    QFETCH(int, kind);
    SKIP_PG(kind);
    db::Connection* c = openSet(kind);
    QVERIFY(c);
    struct Name {
        long user;
        const char* suffix;
        const char* name;
    };
    // The name is the base, the user ID filled up to three digits, and the suffix: 5 with "1"
    // gives 005 and 1. An ID of four digits is not cut, so 1234 stays whole.
    for (const Name& n : {Name{5, "1", "Anly_CKCJB0051"}, Name{12, "2", "Anly_CKCJB0122"}, Name{1234, "", "Anly_CKCJB1234"}}) {
        LoginUser().UserID = n.user;
        QCOMPARE(UserWorkTableName(QStringLiteral("Anly_CKCJB"), QString::fromLatin1(n.suffix)), QString::fromLatin1(n.name));
    }
    // The loop left user 1234 logged in; the copies below are expected under 005.
    LoginUser().UserID = 5;
    EXEC(*c, QStringLiteral("CREATE TABLE Anly_CKCJB (ID INTEGER, Name VARCHAR(50))"));
    EXEC(*c, QStringLiteral("INSERT INTO Anly_CKCJB VALUES (1, 'x')"));
    // A file set without force fills the table itself; forced or on a server, a fresh copy.
    QCOMPARE(CopyToTempTable(QStringLiteral("Anly_CKCJB"), false),
             kind == db::KindFile ? QStringLiteral("Anly_CKCJB") : QStringLiteral("Anly_CKCJB005"));
    QCOMPARE(CopyToTempTable(QStringLiteral("Anly_CKCJB"), true, QStringLiteral("1")), QStringLiteral("Anly_CKCJB0051"));
    // A second row, put into the copy alone, to see whether the next call starts afresh.
    EXEC(*c, QStringLiteral("INSERT INTO Anly_CKCJB0051 VALUES (2, 'y')"));
    QCOMPARE(CopyToTempTable(QStringLiteral("Anly_CKCJB"), true, QStringLiteral("1")), QStringLiteral("Anly_CKCJB0051"));
    // One row means that the copy was made anew. A copy kept as it was would have 2, and one added
    // to would have 3.
    QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Count(*) From Anly_CKCJB0051")).toInt(), 1);
    QVERIFY_THROWS_EXCEPTION(rt::Error, CopyToTempTable(QStringLiteral("NoSuchTable"), true));

    EXEC(*c, QStringLiteral("CREATE TABLE Pub_CJGroup (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50))"));
    EXEC(*c, QStringLiteral("CREATE TABLE Pub_CJB (ID INTEGER, Name VARCHAR(50), GroupID INTEGER)"));
    EXEC(*c, QStringLiteral("INSERT INTO Pub_CJGroup VALUES (1, 'G1', '饮料')"));
    EXEC(*c, QStringLiteral("INSERT INTO Pub_CJB VALUES (1, '可乐', 1), (2, '散货', 0)"));
    CreateGroupView(c, QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), QStringLiteral("v_Pub_CJB"), QStringLiteral("GroupID"));
    // Called twice on purpose: the second call meets a view of that name and has to cope with it.
    CreateGroupView(c, QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), QStringLiteral("v_Pub_CJB"), QStringLiteral("GroupID"));
    QVERIFY(c->ViewExists(QStringLiteral("v_Pub_CJB")));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From v_Pub_CJB Order By ID"));
    QVERIFY2(rs, qPrintable(c->LastError()));
    // The item with GroupID 0 has no group and must still be listed, with empty group columns, so
    // the view may not drop records without a match.
    QCOMPARE(rs->RecordCount(), 2);
    QCOMPARE(rs->Text(QStringLiteral("GroupName")), QStringLiteral("饮料"));
    rs->MoveNext();
    QCOMPARE(rs->Text(QStringLiteral("GroupCode")), QString());
    QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("散货"));
}

// Sends files through a picture column and back, then tries an empty file, one that does not exist
// and an unknown column.
void TstLookupLists::pictures()
{
    testsupport::ProgramFolder folder;
    ui::ScriptedDialogsScope dialogs;
    db::Connection* c = openSet(db::KindFile);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE Pic (ID INTEGER, Pic BLOB)"));
    // The condition is never true, so the recordset has the table's columns and no rows and serves
    // for adding.
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Pic Where 1=-1"));
    QVERIFY(rs);
    for (int size : {2048, 1500}) {
        QByteArray bytes(size, '\0');
        // The low byte of i * 7 takes all 256 values before it repeats, since 7 is odd. The first
        // byte is 0, so a column handled as zero-ended text would lose everything.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        folder.write(QStringLiteral("p.bin"), bytes);
        rs->AddNew();
        // The length doubles as the ID, which lets the query below find exactly this row.
        rs->SetValue(QStringLiteral("ID"), size);
        QVERIFY(SavePicToField(rs, QStringLiteral("Pic"), folder.file(QStringLiteral("p.bin"))));
        rs->Update();
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select Pic From Pic Where ID=%1").arg(size)).toByteArray(), bytes);
    }
    folder.write(QStringLiteral("empty.bin"), {});
    // An empty file is not a failure: the call returns true, tells the operator and logs nothing.
    QVERIFY(SavePicToField(rs, QStringLiteral("Pic"), folder.file(QStringLiteral("empty.bin"))));
    QCOMPARE(dialogs->messages(), QStringList{folder.file(QStringLiteral("empty.bin")) + QStringLiteral(" 无 内 容 或 不 存 在 !")});
    QVERIFY(folder.logLines().isEmpty());
    QVERIFY(!SavePicToField(rs, QStringLiteral("Pic"), folder.file(QStringLiteral("missing.bin"))));
    QVERIFY(!SavePicToField(rs, QStringLiteral("NoField"), folder.file(QStringLiteral("p.bin"))));
    // One line each for the file that is not there and the unknown column, both of which return
    // false.
    QCOMPARE(folder.logLines().size(), 2);
}

void TstLookupLists::webAndMonths()
{
    QList<QUrl> opened;
    // Collects the addresses in place of opening them. The list is declared before the scope, so
    // it outlives the lambda that refers to it.
    WebOpenerScope scope([&](const QUrl& u) { opened << u; });
    GoWebURL(QStringLiteral("  www.example.com  "));
    GoWebURL(QStringLiteral("sales@example.com"));
    QCOMPARE(opened.size(), 2);
    // QUrl reports a host only when the text has a scheme or leading slashes, so this shows that
    // the bare name was completed as well as trimmed.
    QCOMPARE(opened[0].host(), QStringLiteral("www.example.com"));
    QCOMPARE(opened[1].toString(), QStringLiteral("mailto:sales@example.com"));
    struct M {
        int year, month, days;
    };
    // 1900 divides by 100 but not by 400 and has no leap day; 2000 divides by 400 and has one. A
    // month outside 1 to 12 gives 0 days.
    for (const M& m : {M{2024, 2, 29}, M{2023, 2, 28}, M{1900, 2, 28}, M{2000, 2, 29}, M{2023, 12, 31}, M{2023, 4, 30},
                       M{2023, 13, 0}, M{2023, 0, 0}})
        QCOMPARE(GetMonthDays(m.year, m.month), m.days);
}

// Follows one member through rising totals, then opens a second set to see that nothing held from
// the first is used there.
void TstLookupLists::memberGrades()
{
    testsupport::ProgramFolder folder;
    db::Connection* c = openSet(db::KindFile);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE Mem_Grade (ID INTEGER, Name VARCHAR(50), Data FLOAT, Agio FLOAT)"));
    EXEC(*c, QStringLiteral("CREATE TABLE Mem_YHType (ID INTEGER, Name VARCHAR(50), Agio FLOAT, YHType INTEGER)"));
    EXEC(*c, QStringLiteral("CREATE TABLE Member (ID INTEGER, YHAgio FLOAT, MemGrade VARCHAR(50))"));
    EXEC(*c, QStringLiteral("INSERT INTO Member VALUES (7, 1, '无')"));
    // An empty table is read again at each call, and no grade changes nothing.
    QVERIFY(!UpdateMemGrade(7, 100));
    // Inserted out of order, so the ranking has to come from the Data column and not from the
    // table's order.
    EXEC(*c, QStringLiteral("INSERT INTO Mem_Grade VALUES (1, '普通', 0, 1), (3, '金卡', 10000, 0.8), (2, '银卡', 5000, 0.9)"));
    struct G {
        double total;
        bool ok;
        const char* grade;
        double agio;
    };
    // A grade needs a total above its Data, not equal to it: 5000 still gives 普通, 5000.01 gives
    // 银卡. Totals of 0 and -5 reach no grade and leave the member's row alone. They come first
    // because the later cases change that row.
    for (const G& g : {G{0, false, "无", 1}, G{-5, false, "无", 1}, G{5000, true, "普通", 1}, G{5000.01, true, "银卡", 0.9},
                       G{20000, true, "金卡", 0.8}}) {
        QCOMPARE(UpdateMemGrade(7, g.total), g.ok);
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select MemGrade From Member Where ID=7")).toString(), QString::fromUtf8(g.grade));
        QCOMPARE(dbtest::Scalar(*c, QStringLiteral("Select YHAgio From Member Where ID=7")).toDouble(), g.agio);
    }
    // Held from the highest threshold down (10000, 5000, 0), so the first grade whose threshold is
    // passed is the right one.
    QCOMPARE(gdicMemGrade().Keys(), (QStringList{"3K", "2K", "1K"}));

    EXEC(*c, QStringLiteral("INSERT INTO Mem_YHType VALUES (1, '折扣卡', 0.9, 2), (2, '计次卡', NULL, 3)"));
    InitYHType();
    QCOMPARE(gdicYHType().Item(QStringLiteral("1K"))->Value, 0.9);
    // A NULL discount is read as 0, not as 1.
    QCOMPARE(gdicYHType().Item(QStringLiteral("2K"))->Value, 0.0);
    QCOMPARE(gdicYHType().Item(QStringLiteral("2K"))->Code, QStringLiteral("3"));

    // Another set opened: the grades of the first are gone, its discount types read afresh.
    db::Connection* other = openSet(db::KindFile);
    // The session now holds this set, so c is not used from here on.
    QVERIFY(other);
    EXEC(*other, QStringLiteral("CREATE TABLE Mem_Grade (ID INTEGER, Name VARCHAR(50), Data FLOAT, Agio FLOAT)"));
    EXEC(*other, QStringLiteral("CREATE TABLE Mem_YHType (ID INTEGER, Name VARCHAR(50), Agio FLOAT, YHType INTEGER)"));
    EXEC(*other, QStringLiteral("CREATE TABLE Member (ID INTEGER, YHAgio FLOAT, MemGrade VARCHAR(50))"));
    EXEC(*other, QStringLiteral("INSERT INTO Mem_Grade VALUES (9, '新', 0, 0.5)"));
    EXEC(*other, QStringLiteral("INSERT INTO Member VALUES (7, 1, '')"));
    // openSet only puts the connection into the session; this call announces the change, on which
    // the held dictionaries are expected to let go of the first set.
    CurrentSession().AnnounceOpened();
    QCOMPARE(gdicMemGrade().Count(), 0);
    QCOMPARE(gdicYHType().Count(), 0);
    // The dictionary was empty, so the grade must have been read from the new set: 1 is above its
    // threshold of 0.
    QVERIFY(UpdateMemGrade(7, 1));
    QCOMPARE(dbtest::Scalar(*other, QStringLiteral("Select MemGrade From Member Where ID=7")).toString(), QStringLiteral("新"));
    CurrentSession().CloseSet();
    QCOMPARE(gdicMemGrade().Count(), 0);
    QVERIFY(folder.logLines().isEmpty());
}

// Runs under a QCoreApplication without a graphical interface, which is why tests that expect
// messages put scripted dialogs in place.
QTEST_GUILESS_MAIN(TstLookupLists)
#include "tst_lookup_lists.moc"
