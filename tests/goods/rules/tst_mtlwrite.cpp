/*
 * Runs the goods writes AddEditMtl and AddEditRsMtl against real tables and compares what is
 * stored afterwards, once for each kind of set the data functions name. A test opens its own set
 * with OPEN_SET, whose statement list shapes or fills the tables, builds a line with goods(),
 * calls the write and reads the table back as text through rows(). The line is passed to be
 * changed as well as read, so its ID after the call is checked along with the rows. The connection
 * is global: the writes, rows() and the transaction checks all work on the same one, and cleanup()
 * drops it after every data row.
 */
#include "tst_mtllookup_set.h"
#include "TestSupport.h"
#include "core/ErrorLog.h"
#include "goods/rules/MtlWrite.h"
#include <QCoreApplication>
#include <QFile>

namespace {

// The rows of a query on the open set.
QStringList rows(const QString& sql) { return dbtest::Rows(*gDbAdo(), sql); }

// A log that does not exist or cannot be opened reads as empty text, so a check for an entry fails
// as a plain test failure.
QString logText()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Fills a line with non-empty text and mostly non-zero numbers, so that a column the write leaves
// out shows up as a difference. ID is not set here; tests that care about it set it themselves.
// The quote in Remark must come back unchanged, which it would not if the text were pasted bare
// between quotes in a statement.
clsMtl goods(const QString& code, const QString& name)
{
    clsMtl m;
    m.Code = code;
    m.Name = name;
    m.XHType = QStringLiteral("500ml");
    m.Unit = QStringLiteral("瓶");
    m.SetFZUnit(QStringLiteral("箱/提=24=6"));
    m.GroupID = 2;
    m.ProductArea = QStringLiteral("杭州");
    m.BuyPrice = 1.5;
    m.SalePrice = 3;
    m.CostPrice = 1.6;
    m.JF = 2;
    m.UpAmount = 100;
    m.Cess = 13;
    m.AgioFlag = 0;
    m.CustomerID = 12;
    m.DefaultCK = QStringLiteral("主仓库");
    m.Remark = QStringLiteral("备'注");
    return m;
}

// Order By ID fixes the order of the rows, as the tests compare the whole list of strings. Each
// row comes back joined with "|", whole numbers without decimals: a SalePrice of 3 reads "3", a
// BuyPrice of 1.5 reads "1.5".
const QString kGoodsColumns = QStringLiteral("Select ID, Code, Name, XHType, Unit, FZUnit, GroupID, BuyPrice, SalePrice, "
                                             "CostPrice, AgioFlag, Cess, Remark From Pub_CJB Order By ID");

} // namespace

class TstMtlWrite : public QObject {
    Q_OBJECT

    dbtest::Scratch m_scratch;
    // Held by pointer so that the folder is made in initTestCase() and given up in
    // cleanupTestCase(), not when the test object itself is built and destroyed.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void initTestCase() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanupTestCase()
    {
        // The connection goes before the folder, so that no set is still open when the folder
        // object is destroyed.
        gDbAdoRef().reset();
        m_folder.reset();
    }
    void cleanup()
    {
        // Qt Test calls this after each data row, also after one that failed halfway, so the next
        // row starts without a connection. Removing the log makes logText() show only what the
        // current row wrote.
        gDbAdoRef().reset();
        QFile::remove(ErrorLogPath());
    }

    // A new code is added under the next identifier, which the line takes;
    // the first goods of an empty table gets 1.
    void newGoodsGetsTheNextID_data() { dbtest::AddKindRows(); }
    void newGoodsGetsTheNextID()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, {});
        clsMtl a = goods(QStringLiteral("A'01"), QStringLiteral("可乐"));
        // A number the table does not hold: the empty table must still hand out 1, so the 40 is
        // replaced and not stored.
        a.ID = 40;
        QVERIFY(AddEditMtl(a));
        QCOMPARE(a.ID, 1);
        clsMtl b = goods(QStringLiteral("B02"), QStringLiteral("雪碧"));
        QVERIFY(AddEditMtl(b));
        QCOMPARE(b.ID, 2);
        // Both rows are read back in full, which also shows that the quote in the code A'01 and
        // the one in the remark survive the write.
        QCOMPARE(rows(kGoodsColumns),
                 QStringList({QStringLiteral("1|A'01|可乐|500ml|瓶|箱/提=24=6|2|1.5|3|1.6|0|13|备'注"),
                              QStringLiteral("2|B02|雪碧|500ml|瓶|箱/提=24=6|2|1.5|3|1.6|0|13|备'注")}));
    }

    // An existing code overwrites its row, whose ID stays: the line takes it.
    void existingCodeKeepsTheRowsID_data() { dbtest::AddKindRows(); }
    void existingCodeKeepsTheRowsID()
    {
        QFETCH(int, kind);
        // Two rows with a gap between their identifiers: updating A01 must give 7, while adding it
        // would give 10.
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, SalePrice) Values (7, 'A01', '旧名', 2), (9, 'Z9', '别的', 1)")});
        clsMtl a = goods(QStringLiteral("A01"), QStringLiteral("新名"));
        a.ID = 9; // the ID of another goods: must not be written over row 7
        QVERIFY(AddEditMtl(a));
        QCOMPARE(a.ID, 7);
        QCOMPARE(rows(QStringLiteral("Select ID, Code, Name, SalePrice From Pub_CJB Order By ID")),
                 QStringList({QStringLiteral("7|A01|新名|3"), QStringLiteral("9|Z9|别的|1")}));
        a.ID = -1; // a picked goods line
        a.Name = QStringLiteral("再改");
        QVERIFY(AddEditMtl(a));
        QCOMPARE(a.ID, 7);
        // The query finds the row by its code, so a second A01, or a row renumbered to -1, would
        // show up here.
        QCOMPARE(rows(QStringLiteral("Select ID, Name From Pub_CJB Where Code='A01'")), QStringList{QStringLiteral("7|再改")});
    }

    // A field the record cannot store fails the write as a whole: nothing is
    // added or changed, the line keeps its ID, and the reason is given and logged.
    void aFieldThatCannotBeStoredFailsTheWrite_data() { dbtest::AddKindRows(); }
    void aFieldThatCannotBeStoredFailsTheWrite()
    {
        QFETCH(int, kind);
        // The added column is numeric, while the line will carry text for it. That makes a field
        // fail inside an otherwise valid write.
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("Alter Table Pub_CJB Add Column CKName INTEGER"),
                  QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (7, 'A01', '旧名')")});
        const QStringList before = rows(kGoodsColumns);
        // A01 is stored already and takes the update path, N02 is not and takes the add path. Both
        // must fail alike.
        for (const QString& code : {QStringLiteral("A01"), QStringLiteral("N02")}) {
            clsMtl a = goods(code, QStringLiteral("新名"));
            a.CKName = QStringLiteral("主仓库"); // text into a number column
            // 33 is neither the stored 7 nor the next free 8, so an ID handed to the line before
            // the write had succeeded would be noticed.
            a.ID = 33;
            const Result r = AddEditMtl(a);
            QVERIFY2(!r.ok, qPrintable(code));
            // The reason has to name the code, so that the operator can tell which goods failed
            // when several are written.
            QVERIFY2(r.reason.contains(code), qPrintable(r.reason));
            QCOMPARE(a.ID, 33);
            QCOMPARE(rows(kGoodsColumns), before);
        }
        QVERIFY(logText().contains(QStringLiteral("AddEditMtl")));
        // A write that opens a transaction of its own has to end it on failure too, or the next
        // caller would find one already running.
        QVERIFY(!gDbAdo()->InTransaction());
    }

    void refusedWrites_data() { dbtest::AddKindRows(); }
    // Covers the refusals that come from the arguments or from the state of the connection: a
    // blank code, an unusable table name and no open set. A refusal is a failed Result with a
    // reason in it.
    void refusedWrites()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, {});
        // Spaces alone count as no code; a comparison with the empty string would let them
        // through.
        clsMtl a = goods(QStringLiteral("  "), QStringLiteral("无码"));
        Result r = AddEditMtl(a);
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        a.Code = QStringLiteral("A01");
        // The first two hold SQL beyond a plain name, the third is empty and the last names no
        // table. The line now has a valid code, so the table name is the only cause left for the
        // refusal.
        for (const QString& table : {QStringLiteral("Pub_CJB; Delete From Pub_CJB"), QStringLiteral("Pub_CJB Where 1=1 Or Code"),
                                     QString(), QStringLiteral("NoSuchTable")}) {
            r = AddEditRsMtl(a, table);
            QVERIFY2(!r.ok && !r.reason.isEmpty(), qPrintable(table));
        }
        // Reading the count also shows that the table still exists and that none of the refused
        // calls added a row.
        QCOMPARE(rows(QStringLiteral("Select Count(*) From Pub_CJB")), QStringList{QStringLiteral("0")});
        QVERIFY(logText().contains(QStringLiteral("AddEditRsMtl")));

        // With no set open both writes have to report failure without using the empty connection
        // pointer.
        gDbAdoRef().reset();
        QVERIFY(!AddEditMtl(a));
        QVERIFY(!AddEditRsMtl(a, QStringLiteral("Pub_CJB")));
    }

    // The listed columns go into a table that has only some of them.
    void rsWriteSkipsColumnsTheTableLacks_data() { dbtest::AddKindRows(); }
    void rsWriteSkipsColumnsTheTableLacks()
    {
        QFETCH(int, kind);
        // The table lacks FZUnit, Cess, CustomerID and DefaultCK, which goods() fills in, and has
        // a column Other that the line knows nothing of. The write must skip the former and leave
        // the latter null.
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("CREATE TABLE CustGoods (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), ProductArea VARCHAR(50), "
                                 "XHType VARCHAR(50), GroupID INTEGER, Unit VARCHAR(20), BuyPrice FLOAT, SalePrice FLOAT, "
                                 "CostPrice FLOAT, JF FLOAT, UpAmount FLOAT, Remark VARCHAR(100), AgioFlag INTEGER, "
                                 "Other VARCHAR(20))")});
        const QString all = QStringLiteral("Select ID, Code, Name, ProductArea, XHType, GroupID, Unit, BuyPrice, SalePrice, CostPrice, "
                                           "JF, UpAmount, Remark, AgioFlag, Other From CustGoods Order By ID");
        clsMtl a = goods(QStringLiteral("A'01"), QStringLiteral("可乐"));
        a.ID = 50;
        QVERIFY(AddEditRsMtl(a, QStringLiteral("CustGoods")));
        // A new row is numbered as in AddEditMtl: the 50 on the line gives way to the next
        // identifier, 1 in an empty table.
        QCOMPARE(a.ID, 1);
        QCOMPARE(rows(all), QStringList{QStringLiteral("1|A'01|可乐|杭州|500ml|2|瓶|1.5|3|1.6|2|100|备'注|0|<null>")});

        // Updating leaves the row's ID and the line's alone.
        a.ID = 50;
        a.Name = QStringLiteral("可口可乐");
        a.SalePrice = 3.5;
        QVERIFY(AddEditRsMtl(a, QStringLiteral("CustGoods")));
        // Here the two writes differ: on an update AddEditMtl hands the row's ID to the line,
        // AddEditRsMtl does not touch it. A caller cannot read the row's ID from the line after
        // this call.
        QCOMPARE(a.ID, 50);
        QCOMPARE(rows(all), QStringList{QStringLiteral("1|A'01|可口可乐|杭州|500ml|2|瓶|1.5|3.5|1.6|2|100|备'注|0|<null>")});
    }

    // A code present twice: only the first row changes.
    void rsWriteOfACodePresentTwice_data() { dbtest::AddKindRows(); }
    void rsWriteOfACodePresentTwice()
    {
        QFETCH(int, kind);
        // D1 is there twice, and E1 holds the highest identifier, 8. The changed row shows in
        // three columns at once: customer 12, the new name and the warehouse; row 4 must keep
        // customer 1 and a null DefaultCK.
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("CREATE TABLE CustGoods (ID INTEGER, CustomerID INTEGER, Code VARCHAR(50), Name VARCHAR(100), "
                                 "DefaultCK VARCHAR(50))"),
                  QStringLiteral("Insert Into CustGoods (ID, CustomerID, Code, Name) Values (3, 1, 'D1', '甲'), (4, 1, 'D1', '乙'), "
                                 "(8, 1, 'E1', '丙')")});
        clsMtl a = goods(QStringLiteral("D1"), QStringLiteral("丁"));
        QVERIFY(AddEditRsMtl(a, QStringLiteral("CustGoods")));
        QCOMPARE(rows(QStringLiteral("Select ID, CustomerID, Code, Name, DefaultCK From CustGoods Order By ID")),
                 QStringList({QStringLiteral("3|12|D1|丁|主仓库"), QStringLiteral("4|1|D1|乙|<null>"),
                              QStringLiteral("8|1|E1|丙|<null>")}));
        clsMtl b = goods(QStringLiteral("F1"), QStringLiteral("戊"));
        QVERIFY(AddEditRsMtl(b, QStringLiteral("CustGoods")));
        // F1 is new, so it gets the highest identifier in the table plus one: 8 + 1 = 9.
        QCOMPARE(b.ID, 9);
    }

    // A table without an ID column still takes the goods.
    void rsWriteIntoATableWithoutID_data() { dbtest::AddKindRows(); }
    void rsWriteIntoATableWithoutID()
    {
        QFETCH(int, kind);
        // With no ID column there is nothing to number, so the line keeps its 5 although a row is
        // added.
        OPEN_SET(m_scratch, kind, {QStringLiteral("CREATE TABLE PickList (Code VARCHAR(50), Name VARCHAR(100), SalePrice FLOAT)")});
        clsMtl a = goods(QStringLiteral("A01"), QStringLiteral("可乐"));
        a.ID = 5;
        QVERIFY(AddEditRsMtl(a, QStringLiteral("PickList")));
        QCOMPARE(a.ID, 5);
        QCOMPARE(rows(QStringLiteral("Select Code, Name, SalePrice From PickList")), QStringList{QStringLiteral("A01|可乐|3")});
    }

    // Inside the caller's transaction the write is part of it.
    void writesInsideTheCallersTransaction_data() { dbtest::AddKindRows(); }
    void writesInsideTheCallersTransaction()
    {
        QFETCH(int, kind);
        OPEN_SET(m_scratch, kind, {});
        // The test owns this transaction. Both writes must join it and neither may commit or roll
        // it back; the second meets the code that the first has added but not committed.
        QVERIFY(gDbAdo()->BeginTrans());
        clsMtl a = goods(QStringLiteral("A01"), QStringLiteral("可乐"));
        QVERIFY(AddEditMtl(a));
        QVERIFY(AddEditRsMtl(a, QStringLiteral("Pub_CJB")));
        QVERIFY(gDbAdo()->InTransaction());
        QVERIFY(gDbAdo()->RollbackTrans());
        // Zero rows after the rollback shows that neither write had committed on its own.
        QCOMPARE(rows(QStringLiteral("Select Count(*) From Pub_CJB")), QStringList{QStringLiteral("0")});
    }

    // A write that fails inside the caller's transaction takes back only its
    // own work: the caller's statements before and after it commit.
    void aFailedWriteLeavesTheCallersTransactionUsable_data()
    {
        // Four rows for each kind: either write, with a code that is stored (A01) or not (N01),
        // because adding and updating can fail at different steps.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("rsWrite");
        QTest::addColumn<QString>("code");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + QStringLiteral(": goods write, new code"))) << kind << false << "N01";
            QTest::newRow(qPrintable(k + QStringLiteral(": goods write, existing code"))) << kind << false << "A01";
            QTest::newRow(qPrintable(k + QStringLiteral(": column write, new code"))) << kind << true << "N01";
            QTest::newRow(qPrintable(k + QStringLiteral(": column write, existing code"))) << kind << true << "A01";
        }
    }
    void aFailedWriteLeavesTheCallersTransactionUsable()
    {
        QFETCH(int, kind);
        QFETCH(bool, rsWrite);
        QFETCH(QString, code);
        // Each table has one numeric column that the line fills with text: CKName in Pub_CJB,
        // Remark in CustGoods. CustGoods has no CKName, so there only the remark makes the write
        // fail.
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("Alter Table Pub_CJB Add Column CKName INTEGER"),
                  QStringLiteral("CREATE TABLE CustGoods (ID INTEGER, Code VARCHAR(50), Name VARCHAR(100), GroupID INTEGER, "
                                 "Remark INTEGER)"),
                  QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (7, 'A01', '旧名')"),
                  QStringLiteral("Insert Into CustGoods (ID, Code, Name) Values (7, 'A01', '旧名')")});
        const QString table = rsWrite ? QStringLiteral("CustGoods") : QStringLiteral("Pub_CJB");
        const QString all = QStringLiteral("Select ID, Code, Name From ") + table + QStringLiteral(" Order By ID");
        const QStringList before = rows(all);
        QVERIFY(gDbAdo()->BeginTrans());
        // The caller's work before the failing write. It must survive, so the write may not roll
        // back the whole transaction to undo its own part.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name) Values (1, 0, '01', '甲')")));
        clsMtl a = goods(code, QStringLiteral("新名"));
        a.ID = 33;
        a.CKName = QStringLiteral("主仓库"); // text into a number column
        a.Remark = QStringLiteral("备注");   // text into a number column
        const Result r = rsWrite ? AddEditRsMtl(a, table) : AddEditMtl(a);
        QVERIFY(!r.ok);
        QCOMPARE(a.ID, 33);
        QVERIFY(gDbAdo()->InTransaction());
        // A failure that left the transaction unusable would show up here as a refused statement,
        // and at the commit below.
        QVERIFY2(gDbAdo()->Execute(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name) Values (2, 0, '02', '乙')")),
                 qPrintable(gDbAdo()->LastError()));
        QVERIFY2(gDbAdo()->CommitTrans(), qPrintable(gDbAdo()->LastError()));
        QCOMPARE(rows(QStringLiteral("Select ID, Code From Pub_CJGroup Order By ID")),
                 QStringList({QStringLiteral("1|01"), QStringLiteral("2|02")}));
        // Checked after the commit, so a half-done goods row left in the transaction would have
        // become visible by now.
        QCOMPARE(rows(all), before);
    }

    // A stored goods row without an identifier gets a new one, which the
    // line takes: the line's own number (a picked line's -1, another goods'
    // ID) never lands in the row.
    void goodsRowWithoutIDGetsANewOne_data() { dbtest::AddKindRows(); }
    void goodsRowWithoutIDGetsANewOne()
    {
        QFETCH(int, kind);
        // A01 has no identifier and the highest one stored is 9, so the new number must be 10.
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (Null, 'A01', '旧名'), (9, 'Z9', '别的')")});
        // The set is opened once for both passes. The first gives the row its 10; the second finds
        // 10 stored, and has to hand it to the line in place of the 9, which belongs to Z9.
        for (int lineID : {-1, 9}) {
            clsMtl a = goods(QStringLiteral("A01"), QStringLiteral("新名"));
            a.ID = lineID;
            QVERIFY(AddEditMtl(a));
            QCOMPARE(a.ID, 10);
            QCOMPARE(rows(QStringLiteral("Select ID, Code, Name From Pub_CJB Order By ID")),
                     QStringList({QStringLiteral("9|Z9|别的"), QStringLiteral("10|A01|新名")}));
        }
    }

    // A code present twice: every write goes to the same row, the first by
    // ID, however often the rows were written before.
    void repeatedWritesOfACodePresentTwiceHitTheSameRow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("values");
        // The same two rows inserted in either order, so that the order of storage cannot be what
        // picks the row.
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + QStringLiteral(": stored in ID order"))) << kind << "(3, 1, 'D1', '甲'), (4, 1, 'D1', '乙')";
            QTest::newRow(qPrintable(k + QStringLiteral(": stored the other way"))) << kind << "(4, 1, 'D1', '乙'), (3, 1, 'D1', '甲')";
        }
    }
    void repeatedWritesOfACodePresentTwiceHitTheSameRow()
    {
        QFETCH(int, kind);
        QFETCH(QString, values);
        OPEN_SET(m_scratch, kind,
                 {QStringLiteral("CREATE TABLE CustGoods (ID INTEGER, CustomerID INTEGER, Code VARCHAR(50), Name VARCHAR(100))"),
                  QStringLiteral("Insert Into CustGoods (ID, CustomerID, Code, Name) Values ") + values});
        // Three writes in a row, since rewriting a row can change the order in which a database
        // returns rows to a query without a sort. Row 3 must take each name in turn while row 4
        // keeps 乙.
        for (const QString& name : {QStringLiteral("丙"), QStringLiteral("丁"), QStringLiteral("戊")}) {
            clsMtl a = goods(QStringLiteral("D1"), name);
            QVERIFY(AddEditRsMtl(a, QStringLiteral("CustGoods")));
            QCOMPARE(rows(QStringLiteral("Select ID, Name From CustGoods Order By ID")),
                     QStringList({QStringLiteral("3|") + name, QStringLiteral("4|乙")}));
        }
    }
};

// The writes need no window, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TstMtlWrite)
#include "tst_mtlwrite.moc"
