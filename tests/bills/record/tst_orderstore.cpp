// The stored bill header on both kinds: insert with a new ID and fresh
// derived columns, update by type and ID keeping the derived columns, a
// number another bill holds, delete and void with a failure at each step,
// the party totals, loading by type and code, and the bill-type rows.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/record/BillTxn.h"
#include "bills/record/OrderStore.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <thread>

using namespace billtest;

namespace {

// Sets only what the tests need to tell bills apart, and leaves the rest as clsOrder builds it.
// The caption matters because it comes back as the middle field of a log row, as in
// RK-001|采购入库单|增加操作. An ID of 0 means the bill has not been stored yet; the edit, void and delete
// tests pass a real one.
clsOrder bill(long type, const QString& code, long id = 0)
{
    clsOrder o;
    o.SetOrderType(type);
    o.Code = code;
    o.ID = id;
    o.OrderCaption = QStringLiteral("采购入库单");
    o.BillDate = QStringLiteral("2026-03-01");
    return o;
}

// Joins the three columns into one text per row and sorts by the log's own ID, so callers can
// compare a whole sequence of operations or take last() as the newest entry.
QStringList logRows()
{
    return Column(QStringLiteral("Sys_Log"), QStringLiteral("BillCode || '|' || Operation || '|' || Action"), {}, {},
                  QStringLiteral("ID"));
}

// Handed to OPEN_REUSED_BILL_SET by each test that opens a bill set. Every bill, party and log
// table that a test below fills or counts is named here, so a test that starts using another table
// of the set needs it added.
const QStringList kTouched{QStringLiteral("JXC_IOCK"),      QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_Order"),
                           QStringLiteral("JXC_OrderCJB"),  QStringLiteral("JXC_SFB"),     QStringLiteral("JXC_SFDetail"),
                           QStringLiteral("JXC_OrderAuth"), QStringLiteral("Sys_Log"),     QStringLiteral("Pub_Vender"),
                           QStringLiteral("Pub_Customer"),  QStringLiteral("SC_JHD")};

// A log that cannot be opened reads as empty text. That suits the tests that remove the file
// first: if nothing was logged since, their contains() or count() check fails instead of matching
// older text.
QString errorLogText()
{
    QFile f(ErrorLogPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Qt Test runs each private slot once per row of its _data partner, with init and cleanup around
// every row. Most bodies run the same way: open a bill set of the row's kind, put rows in
// directly, call one OrderStore function inside RunBillTransaction, then compare the stored rows,
// the log and the clsOrder that was passed in. m_scratch is shared by all the tests, while m_prog
// is new for each row.
class TstOrderStore : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

private slots:
    void init() { m_prog = std::make_unique<testsupport::ProgramFolder>(); }
    // Runs after failed rows too. QVERIFY and QCOMPARE return from the slot at the first failure,
    // so resets placed at the end of a test body would be skipped.
    void cleanup()
    {
        // The connections are closed before m_prog goes, so none of them is still open when the
        // ProgramFolder object is destroyed.
        CloseDbAdo();
        CloseSysDbs();
        // AutoLog is a program-wide setting. Left at 1 by one test, it would add Sys_Log rows in
        // the next test that did not ask for them.
        SysSetting().AutoLog = 0;
        m_prog.reset();
    }

    void insertTakesNewIdAndFreshDerivedColumns_data() { dbtest::AddKindRows(); }
    void insertTakesNewIdAndFreshDerivedColumns()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        SysSetting().AutoLog = 1;
        // A stored bill with ID 7 gives the new ID a floor: the check below wants more than 7, so
        // an insert that numbered from 1 or kept the 0 in the object would fail.
        Head old;
        old.id = 7;
        old.code = QStringLiteral("RK-OLD");
        QVERIFY(InsertHead(old));
        clsOrder o = bill(21, QStringLiteral("RK-001"));
        // Holds a quote, a semicolon, a statement and a comment mark. It must come back from the
        // row unchanged, which shows the text is stored as a value and never read as SQL.
        o.Remark = QStringLiteral("O'Brien; Delete From JXC_IOCK --");
        o.TotalPrice = 150;
        o.YSFMoney = 99; // the form's copy of derived values never reaches the row
        o.YTMoney = 5;
        o.FlagF = 1;
        o.DDState = QStringLiteral("已执行");
        // The lambda takes o by reference because AddNewOrder writes back into it: the new ID, and
        // the derived values as the fresh row has them.
        const Result r = RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), o); });
        QVERIFY2(r.ok, qPrintable(r.reason));
        QVERIFY(o.ID > 7);
        const QString where = QStringLiteral("Code = 'RK-001'");
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("ID"), where), QString::number(o.ID));
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("OrderType"), where), QStringLiteral("21"));
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("Remark"), where), o.Remark);
        QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("TotalPrice"), where)), 150.0);
        // The form sent 99, 5 and 1 for these columns; the row must hold 0 in each.
        for (const char* col : {"YSFMoney", "YTMoney", "FlagF"})
            QCOMPARE(rt::Val(Value(QStringLiteral("JXC_IOCK"), QString::fromLatin1(col), where)), 0.0);
        // A fresh bill has no execution state, and the test accepts either an empty text or a null
        // for that.
        const QString dd = Value(QStringLiteral("JXC_IOCK"), QStringLiteral("DDState"), where);
        QVERIFY2(dd.isEmpty() || dd == QStringLiteral("<null>"), qPrintable(dd));
        // The object is brought in line with the row as well: 99 has become 0, so a form that goes
        // on using o does not show the stale amount.
        QCOMPARE(o.YSFMoney, 0.0);
        QCOMPARE(o.FlagF, 0L);
        QCOMPARE(logRows(), QStringList{QStringLiteral("RK-001|采购入库单|增加操作")});
    }

    void insertRefusesEmptyCode_data() { dbtest::AddKindRows(); }
    // A null code and a code of three blanks are refused alike, so blanks do not count as a
    // number. Logging is switched on so that the empty Sys_Log at the end proves a refused insert
    // writes no log row.
    void insertRefusesEmptyCode()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        SysSetting().AutoLog = 1;
        for (const QString& code : {QString(), QStringLiteral("   ")}) {
            clsOrder o = bill(21, code);
            QVERIFY(!RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), o); }).ok);
        }
        // Here the code is usable and the type is the reason for the refusal: type 20 cannot be
        // stored even under a proper number.
        clsOrder noTable = bill(20, QStringLiteral("X-1"));
        QVERIFY(!RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), noTable); }).ok);
        QCOMPARE(Count(QStringLiteral("JXC_IOCK")), 0);
        QCOMPARE(Count(QStringLiteral("Sys_Log")), 0);
    }

    // Another bill of the table holds the number: the caller is told so and
    // its transaction goes on, so it can renumber and try again.
    void takenNumber_data() { dbtest::AddKindRows(); }
    void takenNumber()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        Head other;
        other.id = 1;
        other.type = 41; // another type of the same header table
        other.code = QStringLiteral("D-001");
        QVERIFY(InsertHead(other));
        clsOrder o = bill(21, QStringLiteral("D-001"));
        int firstNumber = 0;
        // Both tries share one transaction. The first failure is deliberately not returned,
        // because a failed Result from the lambda would fail the whole run. Only its number is
        // copied out, since the Result itself ends with the lambda.
        const Result r = RunBillTransaction(Db(), [&]() -> Result {
            Result first = AddNewOrder(Db(), o);
            firstNumber = first.number;
            if (first.ok)
                return Result::Fail(QStringLiteral("a taken number was stored"));
            o.Code = QStringLiteral("D-002");
            return AddNewOrder(Db(), o);
        });
        QCOMPARE(firstNumber, errOrderCodeTaken);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code || ':' || OrderType")),
                 (QStringList{QStringLiteral("D-001:41"), QStringLiteral("D-002:21")}));
        // an edit to a taken number is told alike
        o.Code = QStringLiteral("D-001");
        // The ID now in o came from the second insert, so this edit addresses the D-002 row and
        // asks for the number held by the type 41 bill. The row must keep D-002 afterwards.
        const Result edit = RunBillTransaction(Db(), [&] { return EditOrder(Db(), o); });
        QCOMPARE(edit.number, errOrderCodeTaken);
        QCOMPARE(Value(QStringLiteral("JXC_IOCK"), QStringLiteral("Code"), QStringLiteral("OrderType = 21")),
                 QStringLiteral("D-002"));
    }

    // Two stations on one server add bills at once: the second waits for the
    // first's number lock, finds the number held when the first commits, is
    // told so, renumbers and ends with a bill of its own under another ID.
    void twoStationsOneNumber()
    {
        // Needs two connections writing to one database at the same time, so it runs on the server
        // kind alone and has no data rows.
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindServer), kTouched);
        auto first = OpenStation(), second = OpenStation();
        QVERIFY(first && second);
        // Set to 1 once the first insert is done but not yet committed. The second thread spins
        // until then, which fixes the order of the two inserts. The plain Result and clsOrder
        // variables need no lock: each is used by one thread and read by the test only after both
        // joins.
        std::atomic<int> step{0};
        Result firstResult, secondTry, secondResult;
        clsOrder a = bill(21, QStringLiteral("N-1")), b = bill(21, QStringLiteral("N-1"));
        std::thread one([&] {
            first->BeginTrans();
            firstResult = AddNewOrder(*first, a);
            step = 1;
            // Keeps the first transaction open while the second station tries the same number. The
            // outcome does not hang on the exact time: if the second station is slow and arrives
            // after the commit, the number is simply taken already and the same error is expected.
            std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the second station is waiting now
            if (!first->CommitTrans())
                firstResult = Result::Fail(first->LastError());
        });
        std::thread two([&] {
            while (step < 1)
                std::this_thread::yield();
            second->BeginTrans();
            secondTry = AddNewOrder(*second, b);
            // No rollback or new BeginTrans comes between the two tries. The refusal has to leave
            // the second station's transaction usable, so that N-2 can be stored and committed in
            // it.
            b.Code = QStringLiteral("N-2");
            secondResult = AddNewOrder(*second, b);
            if (!second->CommitTrans())
                secondResult = Result::Fail(second->LastError());
        });
        one.join();
        two.join();
        QVERIFY2(firstResult.ok, qPrintable(firstResult.reason));
        QCOMPARE(secondTry.number, errOrderCodeTaken);
        QVERIFY2(secondResult.ok, qPrintable(secondResult.reason));
        QVERIFY(a.ID != b.ID);
        QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code")), (QStringList{QStringLiteral("N-1"), QStringLiteral("N-2")}));
        // Looks the rows up by the IDs held in the two objects, which proves that each station was
        // given the ID its bill was really stored under.
        QCOMPARE(Count(QStringLiteral("JXC_IOCK"), QStringLiteral("ID In (?, ?)"), {qlonglong(a.ID), qlonglong(b.ID)}), 2);
    }

    void updateKeepsDerivedColumns_data() { dbtest::AddKindRows(); }
    void updateKeepsDerivedColumns()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        SysSetting().AutoLog = 1;
        clsOrder o = bill(1, QStringLiteral("CG-001"));
        QVERIFY(RunBillTransaction(Db(), [&] { return AddNewOrder(Db(), o); }).ok);
        // another type's bill under the same ID is another bill
        Head twin;
        // The twin shares the ID but has type 2. An update that filtered on the ID alone would
        // change this row too.
        twin.table = QStringLiteral("JXC_Order");
        twin.id = o.ID;
        twin.type = 2;
        twin.code = QStringLiteral("XD-TWIN");
        QVERIFY(InsertHead(twin));
        // execution of related bills wrote these meanwhile
        QVERIFY(Exec(QStringLiteral("Update JXC_Order Set YSFMoney = 30, YTMoney = 4, FlagF = 1, DDState = '部分执行' "
                                    "Where OrderType = 1 And ID = ?"),
                     {qlonglong(o.ID)}));
        // The form still holds what it loaded earlier. Only the remark is a real change; the 999s,
        // the 0 and the empty state are stale values that must not overwrite 30, 4, 1 and 部分执行.
        o.Remark = QStringLiteral("改过");
        o.YSFMoney = 999;
        o.YTMoney = 999;
        o.FlagF = 0;
        o.DDState = QString();
        const Result r = RunBillTransaction(Db(), [&] { return EditOrder(Db(), o); });
        QVERIFY2(r.ok, qPrintable(r.reason));
        // Sorting by OrderType puts the edited type 1 bill first and the twin second. The twin
        // must still show its untouched remark, amounts and state.
        QCOMPARE(dbtest::Rows(Db(), QStringLiteral("Select Remark, YSFMoney, YTMoney, FlagF, DDState From JXC_Order Order By OrderType")),
                 (QStringList{QStringLiteral("改过|30|4|1|部分执行"), QStringLiteral("<null>|0|0|0|<null>")}));
        // EditOrder also reads the kept values back into the object, so 999 turns into the stored
        // 30, and FlagF goes from 0 to 1.
        QCOMPARE(o.YSFMoney, 30.0);
        QCOMPARE(o.YTMoney, 4.0);
        QCOMPARE(o.FlagF, 1L);
        QCOMPARE(o.DDState, QStringLiteral("部分执行"));
        QCOMPARE(logRows().last(), QStringLiteral("CG-001|采购入库单|修改操作"));
        // a bill no longer stored is not written, and nothing is logged
        const int logged = Count(QStringLiteral("Sys_Log"));
        // No bill has an ID 100 above the stored one, so the edit finds no row and must report
        // failure instead of succeeding with nothing written.
        clsOrder gone = bill(1, QStringLiteral("CG-009"), o.ID + 100);
        QVERIFY(!RunBillTransaction(Db(), [&] { return EditOrder(Db(), gone); }).ok);
        // the type is part of the address: the same ID under another type is another bill
        clsOrder otherType = bill(3, QStringLiteral("CG-001"), o.ID);
        QVERIFY(!RunBillTransaction(Db(), [&] { return EditOrder(Db(), otherType); }).ok);
        QCOMPARE(Column(QStringLiteral("JXC_Order"), QStringLiteral("Code"), QStringLiteral("OrderType = 2")),
                 QStringList{QStringLiteral("XD-TWIN")});
        // a void bill is never edited
        QVERIFY(RunBillTransaction(Db(), [&] { return VoidOrder(Db(), o); }).ok);
        const int afterVoid = Count(QStringLiteral("Sys_Log"));
        // Clears the void mark in the object only. The refusal must therefore come from the FlagE
        // in the stored row, not from what the caller claims.
        o.FlagE = 0;
        o.Remark = QStringLiteral("作废后再改");
        const Result voidEdit = RunBillTransaction(Db(), [&] { return EditOrder(Db(), o); });
        QVERIFY(!voidEdit.ok);
        QVERIFY2(voidEdit.reason.contains(QStringLiteral("已作废")), qPrintable(voidEdit.reason));
        QCOMPARE(Value(QStringLiteral("JXC_Order"), QStringLiteral("Remark"), QStringLiteral("OrderType = 1")), QStringLiteral("改过"));
        QCOMPARE(Count(QStringLiteral("Sys_Log")), afterVoid);
        // Exactly one log row was added since the count was taken, and it belongs to the void. The
        // two refused edits before it wrote none.
        QCOMPARE(afterVoid, logged + 1);
    }

    void deleteAndVoid_data() { dbtest::AddKindRows(); }
    void deleteAndVoid()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        SysSetting().AutoLog = 1;
        // two bills of one ID under two types of the table, a third bill's lines and notes beside
        for (const auto& [id, type, code] : {std::tuple{5, 21, "A"}, std::tuple{5, 41, "B"}}) {
            // Gives bills A (type 21) and B (type 41) the same ID 5 in the same header table, so
            // only the type tells them apart. Every step on A below is also a check that B stays
            // as it was.
            Head h;
            h.id = id;
            h.type = type;
            h.code = QString::fromLatin1(code);
            QVERIFY(InsertHead(h));
        }
        QVERIFY(InsertLine(QStringLiteral("JXC_IOCKCJB"), 1, QStringLiteral("A"), QStringLiteral("G1"), 2));
        QVERIFY(InsertLine(QStringLiteral("JXC_IOCKCJB"), 2, QStringLiteral("A"), QStringLiteral("G2"), 3));
        QVERIFY(InsertLine(QStringLiteral("JXC_IOCKCJB"), 3, QStringLiteral("B"), QStringLiteral("G1"), 1));
        // Note 3 carries the code A but type 1, so it belongs to an order that merely shares the
        // number. Deleting the type 21 bill may take note 1 only.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_OrderAuth (ID, BillCode, OrderType, AuthCont) Values "
                                    "(1, 'A', 21, 'ok'), (2, 'B', 41, 'ok'), (3, 'A', 1, 'an order A')")));

        clsOrder a = bill(21, QStringLiteral("A"), 5);
        QVERIFY(RunBillTransaction(Db(), [&] { return VoidOrder(Db(), a); }).ok);
        // After the void succeeds, the object carries the same -1 as the row.
        QCOMPARE(a.FlagE, -1L);
        QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code || ':' || FlagE")),
                 (QStringList{QStringLiteral("A:-1"), QStringLiteral("B:0")}));
        // Lines carry the bill's code, not its ID, and the void marks them through EditFlag: both
        // lines of A go to -1 while B's line stays at 0.
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode || ':' || EditFlag"), {}, {}, QStringLiteral("ID")),
                 (QStringList{QStringLiteral("A:-1"), QStringLiteral("A:-1"), QStringLiteral("B:0")}));

        // A void bill can still be deleted. Its header, its two lines and its one note go
        // together, and what remains is B's header and line with notes 2 and 3.
        QVERIFY(RunBillTransaction(Db(), [&] { return DelOrder(Db(), a); }).ok);
        QCOMPARE(Column(QStringLiteral("JXC_IOCK"), QStringLiteral("Code")), QStringList{QStringLiteral("B")});
        QCOMPARE(Column(QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode")), QStringList{QStringLiteral("B")});
        QCOMPARE(Column(QStringLiteral("JXC_OrderAuth"), QStringLiteral("ID")), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(logRows(), (QStringList{QStringLiteral("A|采购入库单|作废操作"), QStringLiteral("A|采购入库单|删除操作")}));
        // gone already: told, nothing else touched
        QVERIFY(!RunBillTransaction(Db(), [&] { return DelOrder(Db(), a); }).ok);
        QVERIFY(!RunBillTransaction(Db(), [&] { return VoidOrder(Db(), a); }).ok);
        QCOMPARE(Count(QStringLiteral("JXC_IOCKCJB")), 1);
        QCOMPARE(Count(QStringLiteral("JXC_OrderAuth")), 2);
    }

    // A type without a line table: its header goes without a line step.
    void typeWithoutLines_data() { dbtest::AddKindRows(); }
    void typeWithoutLines()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        Head h;
        h.table = QStringLiteral("SC_JHD");
        h.id = 1;
        h.type = 4701;
        h.code = QStringLiteral("JH-1");
        // FlagE is not given here, so the -1 read after the void can only have been written by
        // VoidOrder.
        QVERIFY(Exec(QStringLiteral("Insert Into SC_JHD (ID, OrderType, Code) Values (1, 4701, 'JH-1')")));
        clsOrder o = bill(4701, QStringLiteral("JH-1"), 1);
        QVERIFY(RunBillTransaction(Db(), [&] { return VoidOrder(Db(), o); }).ok);
        QCOMPARE(Value(QStringLiteral("SC_JHD"), QStringLiteral("FlagE"), QStringLiteral("ID = 1")), QStringLiteral("-1"));
        QVERIFY(RunBillTransaction(Db(), [&] { return DelOrder(Db(), o); }).ok);
        QCOMPARE(Count(QStringLiteral("SC_JHD")), 0);
    }

    // A failure at any step of a delete or void leaves the set as it was; a
    // log row that cannot be written leaves the bill's work standing.
    void failureAtEachStep_data()
    {
        // Each kind gets four delete rows and three void rows, 14 in all. The table column names
        // the one whose writes are made to fail.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("isVoid");
        QTest::addColumn<QString>("table");
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (bool v : {false, true})
                for (const char* t : {"JXC_IOCK", "JXC_IOCKCJB", "JXC_OrderAuth", "Sys_Log"}) {
                    if (v && QByteArray(t) == "JXC_OrderAuth")
                        continue; // a void leaves the review notes
                    QTest::newRow(dbtest::KindName(kind).toLatin1() + (v ? ": void, " : ": delete, ") + t)
                        << kind << v << QString::fromLatin1(t);
                }
    }
    void failureAtEachStep()
    {
        QFETCH(int, kind);
        QFETCH(bool, isVoid);
        QFETCH(QString, table);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        SysSetting().AutoLog = 1;
        Head h;
        h.id = 3;
        h.code = QStringLiteral("RK-3");
        QVERIFY(InsertHead(h));
        QVERIFY(InsertLine(QStringLiteral("JXC_IOCKCJB"), 1, h.code, QStringLiteral("G1"), 2));
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_OrderAuth (ID, BillCode, OrderType) Values (1, 'RK-3', 21)")));
        const QStringList tables{QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB"), QStringLiteral("JXC_OrderAuth")};
        // The snapshot and all the inserts come before FailWritesOf, because the setup itself
        // writes to the tables that are about to fail.
        const QStringList before = Snapshot(tables);
        QVERIFY(FailWritesOf(table));
        // With the old error log gone, an AddLogInfo entry found later must come from this row's
        // run.
        QFile::remove(ErrorLogPath());
        clsOrder o = bill(21, h.code, h.id);
        const Result r = RunBillTransaction(Db(), [&] { return isVoid ? VoidOrder(Db(), o) : DelOrder(Db(), o); });
        // Writes are restored before the first check on the result, since a failing check would
        // leave the test with the table still blocked.
        QVERIFY(StopFailing(table));
        // The log table is the exception among the failing steps. The transaction succeeds, the
        // header is gone after a delete or still there after a void, and the lost log row shows up
        // in the error log instead.
        if (table == QLatin1String("Sys_Log")) {
            QVERIFY2(r.ok, qPrintable(r.reason));
            QCOMPARE(Count(QStringLiteral("JXC_IOCK")), isVoid ? 1 : 0);
            QVERIFY(errorLogText().contains(QStringLiteral("AddLogInfo")));
            return;
        }
        QVERIFY(!r.ok);
        // Finding the injected text in the reason proves that the chosen step was reached and
        // failed, and not some earlier check.
        QVERIFY2(r.reason.contains(QStringLiteral("injected failure")), qPrintable(r.reason));
        QCOMPARE(Snapshot(tables), before);
        QCOMPARE(Count(QStringLiteral("Sys_Log")), 0);
        // A void that was rolled back must not leave the object marked as void while the stored
        // bill is not.
        QCOMPARE(o.FlagE, 0L);
    }

    // The running totals of the bill's party, by the examples of a vendor and a customer.
    void partyTotals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("party"); // the row expected: TotalJE|TotalYSFMoney|TotalWSFMoney
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            // Purchases count by InOutType: 100 + 50 - 30 = 120. The payment of 60 is the second
            // figure, and 120 - 60 = 60 stays open. The void 50 and the type 21 bill of 1000 are
            // left out.
            QTest::newRow(k + "vendor, version 11") << kind << 11 << 31 << QStringLiteral("V|120|60|60");
            QTest::newRow(k + "vendor through its payment, version 11") << kind << 11 << 71 << QStringLiteral("V|120|60|60");
            // Under version 10 the void bill of 50 counts as well: 120 + 50 = 170, and with 60
            // paid, 110 stays open.
            QTest::newRow(k + "vendor, version 10 counts the void bill") << kind << 10 << 33 << QStringLiteral("V|170|60|110");
            // For customers the sign is turned round: the outgoing bill of 200 has InOutType -1
            // and still gives +200. Version 10 adds the void 100, which makes 300.
            QTest::newRow(k + "customer, version 11") << kind << 11 << 41 << QStringLiteral("C|200|0|200");
            QTest::newRow(k + "customer, version 10") << kind << 10 << 81 << QStringLiteral("C|300|0|300");
            QTest::newRow(k + "another type does nothing") << kind << 11 << 51 << QStringLiteral("-");
        }
    }
    void partyTotals()
    {
        QFETCH(int, kind);
        QFETCH(int, version);
        QFETCH(int, type);
        QFETCH(QString, party);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched, version);
        // Two vendors share a name and differ only in code, and the name holds a quote, doubled
        // here for the SQL literal. The totals start at -1 so that a row nobody updated can be
        // told from one set to 0.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                    "Values (1, 'V01', '供应商''甲', -1, -1, -1), (2, 'V02', '供应商''甲', -1, -1, -1)")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, TotalJE, TotalYSFMoney, TotalWSFMoney) "
                                    "Values (1, 'C01', '客户乙', -1, -1, -1)")));
        const QString vender = QStringLiteral("供应商'甲"), customer = QStringLiteral("客户乙");
        int id = 0;
        // Stores one header with a running ID, coded B1, B2 and so on. The type decides whether
        // the vendor or the customer name field is filled, and the first letter of the party code
        // decides which name goes in.
        auto head = [&](const QString& table, long t, double total, long io, const QString& code, long flagE = 0) {
            Head h;
            h.table = table;
            h.id = ++id;
            h.type = t;
            h.code = QStringLiteral("B%1").arg(id);
            h.totalPrice = total;
            h.inOutType = io;
            h.customerCode = code;
            h.flagE = flagE;
            (t == 31 || t == 33 || t == 71 ? h.vender : h.customer) = code.startsWith(u'V') ? vender : customer;
            return InsertHead(h);
        };
        const QString stock = QStringLiteral("JXC_IOCK"), money = QStringLiteral("JXC_SFB");
        QVERIFY(head(stock, 31, 100, 1, QStringLiteral("V01")));
        QVERIFY(head(stock, 33, 50, 1, QStringLiteral("V01")));
        QVERIFY(head(stock, 31, 30, -1, QStringLiteral("V01")));
        QVERIFY(head(stock, 31, 50, 1, QStringLiteral("V01"), -1)); // void
        QVERIFY(head(stock, 21, 1000, 1, QStringLiteral("V01")));   // not a purchase bill
        QVERIFY(head(money, 71, 60, 1, QStringLiteral("V01")));
        QVERIFY(head(stock, 41, 200, -1, QStringLiteral("C01")));
        QVERIFY(head(stock, 42, 100, -1, QStringLiteral("C01"), -1)); // void
        // This bill is never stored. It only names the type and the party; the totals have to be
        // summed from the rows inserted above.
        clsOrder o = bill(type, QStringLiteral("X"));
        o.CustomerCode = type == 41 || type == 81 ? QStringLiteral("C01") : QStringLiteral("V01");
        // Both names are filled for every type, so the bill's type has to decide which party table
        // is updated.
        o.Vender = vender;
        o.Customer = customer;
        const Result r = RunBillTransaction(Db(), [&] { return UpdateCrmInfoByOrder(Db(), o); });
        QVERIFY2(r.ok, qPrintable(r.reason));
        const QStringList vendors = dbtest::Rows(Db(), QStringLiteral("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Vender Order By ID"));
        const QStringList customers = dbtest::Rows(Db(), QStringLiteral("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Customer"));
        QCOMPARE(vendors.last(), QStringLiteral("-1|-1|-1")); // same name, other code
        if (party == QLatin1String("-")) {
            QCOMPARE(vendors.first(), QStringLiteral("-1|-1|-1"));
            QCOMPARE(customers.first(), QStringLiteral("-1|-1|-1"));
        } else if (party.startsWith(u'V')) {
            // mid(2) cuts the leading V| and leaves the three totals, for example 120|60|60. The
            // other party's table must keep its -1 values.
            QCOMPARE(vendors.first(), party.mid(2));
            QCOMPARE(customers.first(), QStringLiteral("-1|-1|-1"));
        } else {
            QCOMPARE(customers.first(), party.mid(2));
            QCOMPARE(vendors.first(), QStringLiteral("-1|-1|-1"));
        }
    }

    // Two stations saving bills of one vendor at once: the totals count both.
    void twoStationsOneParty()
    {
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindServer), kTouched);
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (1, 'V01', '供应商甲')")));
        auto first = OpenStation(), second = OpenStation();
        QVERIFY(first && second);
        std::atomic<int> step{0};
        Result r1, r2;
        // Stores a bill and refreshes the vendor's totals on the same connection, as one
        // transaction of the calling thread. The row goes in by plain SQL with a given ID, so
        // AddNewOrder and its number lock play no part and only the totals step can make the
        // stations wait for each other.
        auto save = [](db::Connection& c, long id, double total) {
            clsOrder o = bill(31, QStringLiteral("CG-%1").arg(id), id);
            o.CustomerCode = QStringLiteral("V01");
            o.Vender = QStringLiteral("供应商甲");
            if (!c.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code, TotalPrice, InOutType, CustomerCode, "
                                          "Vender, FlagE) Values (?, 31, ?, ?, 1, 'V01', ?, 0)"),
                           QVariantList{qlonglong(id), o.Code, total, o.Vender}))
                return DbFail(c);
            return UpdateCrmInfoByOrder(c, o);
        };
        std::thread one([&] {
            first->BeginTrans();
            r1 = save(*first, 1, 100);
            step = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (!first->CommitTrans())
                r1 = Result::Fail(first->LastError());
        });
        std::thread two([&] {
            while (step < 1)
                std::this_thread::yield();
            second->BeginTrans();
            // By now the first station's 100 is written but may not be committed. A total summed
            // without waiting for it would miss that bill and leave 50 in the vendor row; the
            // right end is 100 + 50 = 150, all unpaid.
            r2 = save(*second, 2, 50);
            if (!second->CommitTrans())
                r2 = Result::Fail(second->LastError());
        });
        one.join();
        two.join();
        QVERIFY2(r1.ok && r2.ok, qPrintable(r1.reason + r2.reason));
        QCOMPARE(dbtest::Rows(Db(), QStringLiteral("Select TotalJE, TotalYSFMoney, TotalWSFMoney From Pub_Vender")),
                 QStringList{QStringLiteral("150|0|150")});
    }

    // Loading a stored header by its type and code.
    void load_data() { dbtest::AddKindRows(); }
    void load()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTouched);
        Head h;
        h.id = 4;
        h.type = 22;
        h.code = QStringLiteral("QT-1");
        h.totalPrice = 88;
        QVERIFY(InsertHead(h));
        // Starts at true, so the false checked after the first call must have been written by
        // GetOrderInfo.
        bool found = true;
        clsOrder o = bill(21, QStringLiteral("QT-1"));
        // Finding nothing is not a failure: the Result is still ok, and found alone carries the
        // answer. The object keeps its ID of 0.
        QVERIFY(GetOrderInfo(Db(), o, 21, found).ok); // stored under another type of the table
        QVERIFY(!found);
        QCOMPARE(o.ID, 0L);
        // The type argument decides the search, not the type already in the object. o was built as
        // 21 and takes on 22 from the stored bill.
        QVERIFY(GetOrderInfo(Db(), o, 22, found).ok);
        QVERIFY(found);
        QCOMPARE(o.ID, 4L);
        QCOMPARE(o.OrderType(), 22L);
        QCOMPARE(o.TotalPrice, 88.0);
        // Pasted into the SQL, this code would close the literal and add a condition that is
        // always true, so a bill would be found. Passed as a value, it matches no stored number.
        clsOrder quote = bill(22, QStringLiteral("QT-1' Or '1'='1"));
        QVERIFY(!GetOrderInfo(quote, 22));
        bool exists = false;
        // Existence is asked by number across the header table, whatever the type: QT-1 is stored
        // as type 22 and still exists for a type 41 bill. This agrees with takenNumber, where
        // another type's bill blocks the number.
        QVERIFY(IsExistOrder(Db(), bill(41, QStringLiteral("QT-1")), exists).ok);
        QVERIFY(exists);
        QVERIFY(!IsExistOrder(bill(41, QStringLiteral("QT-2"))));
        QVERIFY(!IsExistOrder(bill(41, QString())));
    }

    // A bill type's definition row, column by column.
    void typeRow()
    {
        testsupport::ProgramFolder folder(true);
        QVERIFY(OpenDbSys());
        db::Connection& sys = *gDbSys();
        // Clears the two IDs first, so the inserts below cannot clash with definition rows already
        // in the table.
        QVERIFY2(sys.Execute(QStringLiteral("Delete From OrderList Where ID In (9001, 9002)")), qPrintable(sys.LastError()));
        QVERIFY2(sys.Execute(QStringLiteral("Insert Into OrderList (ID, OrderType, Name, Caption, ChildGridType, SoftID, "
                                            "InOutType, RelGridType, PreCode, RptFileName, ParentPath, Format, TableName) "
                                            "Values (9001, 71, '付款单', '采购付款单', 7100, 2, -1, '', 'FK', 'fk.rpt', 'cg', "
                                            "'yyyymmdd', 'JXC_SFB')")),
                 qPrintable(sys.LastError()));
        // ChildGridType is null on purpose; this is the number that cannot be read in the last
        // part of the test.
        QVERIFY(sys.Execute(QStringLiteral("Insert Into OrderList (ID, OrderType, Caption, ChildGridType) "
                                           "Values (9002, 72, '坏行', Null)")));
        OrderListRow row;
        // Marks the row as the caller's own. A lookup that finds nothing must leave this text in
        // place.
        row.Caption = QStringLiteral("调用方的");
        QVERIFY(!InitOrderInfo(9999, row));
        QCOMPARE(row.Caption, QStringLiteral("调用方的"));
        // The lookup goes by the row's ID, 9001, and not by its OrderType, which is 71.
        QVERIFY(InitOrderInfo(9001, row));
        QCOMPARE(row.Caption, QStringLiteral("采购付款单"));
        QCOMPARE(row.ChildGridType, 7100L);
        QCOMPARE(row.SoftID, 2L);
        QCOMPARE(row.InOutType, -1L);
        // RelGridType was stored as an empty text and reads as 0, unlike the null in row 9002,
        // which stops the reading.
        QCOMPARE(row.RelGridType, 0L);
        QCOMPARE(row.PreCode, QStringLiteral("FK"));
        QCOMPARE(row.RptFileName, QStringLiteral("fk.rpt"));
        QCOMPARE(row.ParentPath, QStringLiteral("cg"));
        QCOMPARE(row.Format, QStringLiteral("yyyymmdd"));
        QCOMPARE(row.OrderType, 71L);
        QCOMPARE(row.TableName, QStringLiteral("JXC_SFB"));
        // an unreadable number stops the reading there, with one log line
        QFile::remove(ErrorLogPath());
        OrderListRow bad;
        bad.Caption = QStringLiteral("调用方的");
        InitOrderInfo(9002, bad);
        // The stored row does have a caption, 坏行, but the caller's text must survive because the
        // reading stopped before it was taken over.
        QCOMPARE(bad.Caption, QStringLiteral("调用方的"));
        QCOMPARE(errorLogText().count(QStringLiteral("InitOrderInfo")), 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Both scopes are set up before the tests start and last until qExec has returned, so they
    // cover every test along with its init and cleanup.
    ui::ScriptedDialogsScope dialogs;
    ui::RecordingShellScope shell;
    TstOrderStore t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_orderstore.moc"
