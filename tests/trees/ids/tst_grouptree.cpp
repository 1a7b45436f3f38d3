// New identifiers of tables: the largest value plus one, 1 for an empty or
// unreadable table, on both engines.
#include "platform/db/DbFixture.h"
#include "trees/GroupTree.h"

class TstGroupTree : public QObject {
    Q_OBJECT
private slots:
    void newID_data() { dbtest::AddKindRows(); }
    void newID();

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
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QStringLiteral("ID")), 8);
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QString()), 8);          // "ID" by default
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QStringLiteral("OrderNo")), 41);
    QVERIFY(c->Execute(QStringLiteral("INSERT INTO FrmList (ID) VALUES (NULL)")));
    QCOMPARE(GetNewID(c, QStringLiteral("FrmList"), QStringLiteral("ID")), 8); // nulls do not count
    QCOMPARE(GetNewID(c, QStringLiteral("NoSuchTable"), QStringLiteral("ID")), 1);
    QCOMPARE(GetNewID(nullptr, QStringLiteral("FrmList"), QStringLiteral("ID")), 1);
}

QTEST_GUILESS_MAIN(TstGroupTree)
#include "tst_grouptree.moc"
