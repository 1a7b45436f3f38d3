// New identifiers of tables: the largest value plus one, 1 for an empty
// table, 0 (a failure) for an unreadable one, on both engines; on the server
// two connections never take the same value. Ancestor walks of group tables.
#include "platform/db/DbFixture.h"
#include "trees/GroupTree.h"
#include <QThread>
#include <atomic>
#include <thread>

class TstGroupTree : public QObject {
    Q_OBJECT
private slots:
    void newID_data() { dbtest::AddKindRows(); }
    void newID();
    void severalAtOnce_data() { dbtest::AddKindRows(); }
    void severalAtOnce();
    void failedQueryIsReported_data() { dbtest::AddKindRows(); }
    void failedQueryIsReported();
    void largestAndSmallest_data() { dbtest::AddKindRows(); }
    void largestAndSmallest();
    void byMonth_data() { dbtest::AddKindRows(); }
    void byMonth();
    void twoStationsNeverShareAnID();
    void answersReuseTheCountersStatements();
    void stationWaitsForTheOpenTransaction();
    void waitingStationSeesRowsStoredMeanwhile();
    void ancestors_data() { dbtest::AddKindRows(); }
    void ancestors();

private:
    dbtest::Scratch m_scratch;
};

void TstGroupTree::newID()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(kind);
    QVERIFY(c);
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE FrmList (ID INTEGER, OrderNo INTEGER, Code VARCHAR(50))")));
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QStringLiteral("ID")), 1);
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO FrmList (ID, OrderNo) VALUES (7, 30)")));
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO FrmList (ID, OrderNo) VALUES (3, 40)")));
    // On the server every answer is handed out once: a second ask without an
    // insert gets the next value.
    const int again = kind == db::KindServer ? 1 : 0;
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QStringLiteral("ID")), 8);
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QString()), 8 + again); // "ID" by default
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QStringLiteral("OrderNo")), 41);
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO FrmList (ID) VALUES (NULL)")));
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QStringLiteral("ID")), 8 + 2 * again); // nulls do not count
}

// Several identifiers taken at once: the first of them, as that many calls
// give with each row stored before the next; the server's counter moves
// past all of them.
void TstGroupTree::severalAtOnce()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(kind);
    QVERIFY(c);
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
    QCOMPARE(GetNewIDs(c, QStringLiteral("T"), 0), 0);
    QCOMPARE(GetNewIDs(c, QStringLiteral("T"), 3), 1);
    for (int id : {1, 2, 7})
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {id}));
    QVERIFY(c->BeginTrans());
    QVERIFY(LockNewID(c, QStringLiteral("T")));
    QCOMPARE(GetNewIDs(c, QStringLiteral("T"), 3), 8);
    for (int id : {8, 9, 10})
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {id}));
    QCOMPARE(GetNewID(c, QStringLiteral("T")), 11);
    QVERIFY(c->CommitTrans());
    // Taken and not stored: the file gives them again, the server never.
    QCOMPARE(GetNewIDs(c, QStringLiteral("T"), 5), kind == db::KindServer ? 12 : 11);
    QCOMPARE(GetNewID(c, QStringLiteral("T")), kind == db::KindServer ? 17 : 11);
}

void TstGroupTree::failedQueryIsReported()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(kind);
    QVERIFY(c);
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, Code VARCHAR(20))")));
    // A missing table or field is a failure, never the first identifier.
    QCOMPARE(GetNewID(c, QStringLiteral("NoSuchTable")), 0);
    QVERIFY(!c->LastError().isEmpty());
    QCOMPARE(GetNewID(c, QStringLiteral("T"), QStringLiteral("NoSuchField")), 0);
    QCOMPARE(GetNewID(nullptr, QStringLiteral("T")), 0);
    QCOMPARE(GetNewIDByMonth(c, QStringLiteral("T")), 0); // no BillDate
    // A good query after a failure answers again.
    QCOMPARE(GetNewID(c, QStringLiteral("T")), 1);
    // Only negative identifiers: the answer is still a valid one.
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (-5)")));
    QCOMPARE(GetNewID(c, QStringLiteral("T")), kind == db::KindServer ? 2 : 1); // the server handed 1 out
    // Text starting with a number reads as that number.
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO T (ID, Code) VALUES (1, '12ab')")));
    QCOMPARE(GetNewID(c, QStringLiteral("T"), QStringLiteral("Code")), 13);
}

void TstGroupTree::largestAndSmallest()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(kind);
    QVERIFY(c);
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
    QCOMPARE(GetMaxID(c, QStringLiteral("T")), 0L);
    QCOMPARE(GetMinID(c, QStringLiteral("T"), QString()), 0L);
    for (int id : {1, 2, 7})
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {id}));
    QCOMPARE(GetMaxID(c, QStringLiteral("T")), 7L);
    QCOMPARE(GetMinID(c, QStringLiteral("T"), QStringLiteral("ID")), 1L);
    QCOMPARE(GetNewID(c, QStringLiteral("T")), 8);
    QVERIFY(c->Execute(QStringLiteral("DELETE FROM T WHERE ID = 7")));
    // One writer on a file: the top value comes back. On the server the
    // counter has handed 8 out already and goes on from there.
    QCOMPARE(GetNewID(c, QStringLiteral("T")), kind == db::KindFile ? 3 : 9);
    QCOMPARE(GetMaxID(c, QStringLiteral("NoSuchTable")), 0L);
}

void TstGroupTree::byMonth()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(kind);
    QVERIFY(c);
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE CW_Cert (ID INTEGER, BillDate DATETIME, CertOrderNo INTEGER)")));
    const QDateTime march(QDate(2026, 3, 10), QTime(9, 0)), april(QDate(2026, 4, 1), QTime(0, 0));
    for (int n = 1; n <= 4; ++n)
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO CW_Cert (ID, BillDate, CertOrderNo) VALUES (?, ?, ?)"),
                           {n, march, n}));
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO CW_Cert (ID, BillDate, CertOrderNo) VALUES (5, ?, 40)"), {april}));
    SetCWPeriod(0, 0);
    QCOMPARE(GetNewIDByMonth(c, QStringLiteral("CW_Cert"), QStringLiteral("CertOrderNo")), 1);
    SetCWPeriod(2026, 3);
    QCOMPARE(GetNewIDByMonth(c, QStringLiteral("CW_Cert"), QStringLiteral("CertOrderNo")), 5);
    SetCWPeriod(2026, 5);
    QCOMPARE(GetNewIDByMonth(c, QStringLiteral("CW_Cert"), QStringLiteral("CertOrderNo")), 1);
    SetCWPeriod(0, 0);
}

// Two stations on one server database, each asking before it inserts: the
// second never gets the first one's value, inside a transaction or not.
void TstGroupTree::twoStationsNeverShareAnID()
{
    const dbtest::Server s = dbtest::TestServer();
    if (!s.ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* a = m_scratch.open(db::KindServer);
    QVERIFY(a);
    QVERIFY(a->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, OrderNo INTEGER)")));
    QVERIFY(a->Execute(QStringLiteral("INSERT INTO T (ID, OrderNo) VALUES (4, 1)")));
    db::Connection b;
    dbtest::SetServer(b, s, a->DBName());
    QVERIFY2(b.Open(), qPrintable(b.LastError()));

    const int first = GetNewID(a, QStringLiteral("T"));
    const int second = GetNewID(&b, QStringLiteral("t"));
    QCOMPARE(first, 5);
    QCOMPARE(second, 6);
    // Each field has its own counter.
    QCOMPARE(GetNewID(&b, QStringLiteral("T"), QStringLiteral("OrderNo")), 2);
    // Rows stored since count as well: the answer is above them.
    QVERIFY(a->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (20)")));
    QCOMPARE(GetNewID(&b, QStringLiteral("T")), 21);
    // A transaction taken back gives its value back.
    QVERIFY(a->BeginTrans());
    QCOMPARE(GetNewID(a, QStringLiteral("T")), 22);
    QVERIFY(a->RollbackTrans());
    QCOMPARE(GetNewID(&b, QStringLiteral("T")), 22);
}

// Many answers in a row, inside a transaction and not: each one above the
// last, and the counter's statements are kept once, not one a value.
void TstGroupTree::answersReuseTheCountersStatements()
{
    if (!dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(db::KindServer);
    QVERIFY(c);
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
    int want = 1;
    for (int i = 0; i < 12; ++i, ++want) {
        QCOMPARE(GetNewID(c, QStringLiteral("T")), want);
        if (i % 3 == 0)
            QVERIFY(c->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {want}));
    }
    {
        db::Transaction t(*c);
        for (int i = 0; i < 12; ++i, ++want) {
            QVERIFY(LockNewID(c, QStringLiteral("T")));
            QCOMPARE(GetNewID(c, QStringLiteral("T")), want);
            QVERIFY(c->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {want}));
        }
        QVERIFY(t.Commit());
    }
    db::RecordsetPtr rs = c->OpenRecordset(
        QStringLiteral("Select Count(*) From pg_prepared_statements Where statement Like 'Update Sys_NewID%'"));
    QVERIFY(rs && !rs->Eof());
    QCOMPARE(rs->Value(0).toInt(), 1); // the one that moves the counter and gives its value
}

// While one station's transaction holds its new value, the other waits, and
// then gets the next one.
void TstGroupTree::stationWaitsForTheOpenTransaction()
{
    const dbtest::Server s = dbtest::TestServer();
    if (!s.ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* a = m_scratch.open(db::KindServer);
    QVERIFY(a);
    QVERIFY(a->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
    QCOMPARE(GetNewID(a, QStringLiteral("T")), 1); // makes the counter
    QVERIFY(a->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (1)")));
    const QString dbName = a->DBName();

    QVERIFY(a->BeginTrans());
    const int mine = GetNewID(a, QStringLiteral("T"));
    QCOMPARE(mine, 2);
    std::atomic<int> theirs{-1};
    std::thread other([&] {
        db::Connection b;
        dbtest::SetServer(b, s, dbName);
        theirs = b.Open() ? GetNewID(&b, QStringLiteral("T")) : -2;
    });
    QThread::msleep(300);
    QCOMPARE(theirs.load(), -1); // still waiting for the transaction
    QVERIFY(a->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {mine}));
    QVERIFY(a->CommitTrans());
    other.join();
    QCOMPARE(theirs.load(), 3);
}

// A station that numbers several rows from one answer (a copy of detail
// rows under the numbering lock) stores them all before it commits; a
// station that asked meanwhile waits and then answers above every one of
// them, not just above the first.
void TstGroupTree::waitingStationSeesRowsStoredMeanwhile()
{
    const dbtest::Server s = dbtest::TestServer();
    if (!s.ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* a = m_scratch.open(db::KindServer);
    QVERIFY(a);
    QVERIFY(a->Execute(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
    QVERIFY(a->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (4)")));
    QCOMPARE(GetNewID(a, QStringLiteral("T")), 5); // makes the counter
    const QString dbName = a->DBName();

    QVERIFY(a->BeginTrans());
    QVERIFY(LockNewID(a, QStringLiteral("T")));
    const int first = GetNewID(a, QStringLiteral("T"));
    QCOMPARE(first, 6);
    std::atomic<int> theirs{-1};
    std::thread other([&] {
        db::Connection b;
        dbtest::SetServer(b, s, dbName);
        theirs = b.Open() ? GetNewID(&b, QStringLiteral("T")) : -2;
    });
    QThread::msleep(300);
    for (int id = first; id < first + 3; ++id)
        QVERIFY(a->Execute(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {id}));
    QVERIFY(a->CommitTrans());
    other.join();
    QCOMPARE(theirs.load(), first + 3);
}

void TstGroupTree::ancestors()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !dbtest::TestServer().ok)
        QSKIP("VELBO_TEST_PG is not set");
    db::Connection* c = m_scratch.open(kind);
    QVERIFY(c);
    QVERIFY(c->Execute(QStringLiteral("CREATE TABLE G (ID INTEGER, ParentID INTEGER, Name VARCHAR(20))")));
    // 2 > 5 > 9 on top; 30 <-> 31 a loop; 40 its own parent.
    const QList<QVariantList> rows{{2, 0, "总部"}, {5, 2, "销售部"}, {9, 5, QVariant()}, {30, 31, "甲"},
                                   {31, 30, "乙"}, {40, 40, "丙"}};
    for (const QVariantList& r : rows)
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO G (ID, ParentID, Name) VALUES (?, ?, ?)"), r));
    QCOMPARE(GetParentIndexS(c, 9, QStringLiteral("G")), QStringLiteral("5,2"));
    QCOMPARE(GetParentIndexS(c, 2, QStringLiteral("G")), QString());
    QCOMPARE(GetParentIndexS(c, 77, QStringLiteral("G")), QString());
    QCOMPARE(GetParentIndexS(c, 30, QStringLiteral("G")), QStringLiteral("31"));
    QCOMPARE(GetParentIndexS(c, 40, QStringLiteral("G")), QString());
    QString name = QStringLiteral("kept");
    QCOMPARE(GetIndexParent(c, 77, QStringLiteral("G"), name).isValid(), false);
    QCOMPARE(name, QStringLiteral("kept"));
    QCOMPARE(GetIndexParent(c, 5, QStringLiteral("G"), name).toLongLong(), 2LL);
    QCOMPARE(name, QStringLiteral("销售部"));
    QCOMPARE(GetIndexParent(c, 9, QStringLiteral("G"), name).toLongLong(), 5LL);
    QCOMPARE(name, QString()); // a Null name reads as empty text
}

QTEST_GUILESS_MAIN(TstGroupTree)
#include "tst_grouptree.moc"
