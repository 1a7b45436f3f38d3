// The header and line table of every range of bill types, with the values at
// the ends of each range, and whether a number is held in the header table.
#include "lookup/OrderTables.h"
#include "platform/db/DbFixture.h"
#include <QCoreApplication>

// Two data-driven tests. One feeds a bill type to both name functions and compares the pair of
// tables; the other builds a small JXC_IOCK table in the scratch database and asks FindOrderCode
// for numbers in it, once for each database kind that AddKindRows supplies.
class TstOrderTables : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void tables_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lines");
        const QString order = QStringLiteral("JXC_Order"), orderLines = QStringLiteral("JXC_OrderCJB");
        const QString stock = QStringLiteral("JXC_IOCK"), stockLines = QStringLiteral("JXC_IOCKCJB");
        const QString money = QStringLiteral("JXC_SFB"), moneyLines = QStringLiteral("JXC_SFDetail");
        QTest::newRow("-5") << -5 << order << orderLines;
        QTest::newRow("0") << 0 << order << orderLines;
        QTest::newRow("1") << 1 << order << orderLines;
        QTest::newRow("19") << 19 << order << orderLines;
        // 20 and 60 lie between two ranges and belong to neither, so both names are expected
        // empty. An empty name is how a type without tables is told apart.
        QTest::newRow("20 has none") << 20 << QString() << QString();
        QTest::newRow("21") << 21 << stock << stockLines;
        QTest::newRow("59") << 59 << stock << stockLines;
        QTest::newRow("60 has none") << 60 << QString() << QString();
        QTest::newRow("61") << 61 << money << moneyLines;
        QTest::newRow("71") << 71 << money << moneyLines;
        QTest::newRow("100") << 100 << money << moneyLines;
        QTest::newRow("101") << 101 << QStringLiteral("JXC_SQD") << QStringLiteral("JXC_SQDetail");
        // 101 has a pair of its own inside the money range; 100 and 102 pin that its neighbours on
        // both sides still give JXC_SFB. The rows around 4701 to 4704 and 5101 do the same.
        QTest::newRow("102") << 102 << money << moneyLines;
        QTest::newRow("4700") << 4700 << money << moneyLines;
        QTest::newRow("4701 has no lines") << 4701 << QStringLiteral("SC_JHD") << QString();
        QTest::newRow("4702") << 4702 << QStringLiteral("SC_JGD") << QStringLiteral("SC_JGDetail");
        QTest::newRow("4703") << 4703 << QStringLiteral("SC_FYD") << QStringLiteral("SC_FYDetail");
        QTest::newRow("4704") << 4704 << QStringLiteral("SC_YSD") << QStringLiteral("SC_YSDetail");
        QTest::newRow("4705") << 4705 << money << moneyLines;
        QTest::newRow("5100") << 5100 << money << moneyLines;
        QTest::newRow("5101") << 5101 << QStringLiteral("CW_Cert") << QStringLiteral("CW_CertDetail");
        QTest::newRow("5102") << 5102 << money << moneyLines;
    }
    void tables()
    {
        QFETCH(int, type);
        QFETCH(QString, header);
        QFETCH(QString, lines);
        QCOMPARE(GetOrderTableName(type), header);
        QCOMPARE(GetOrderDetailTableName(type), lines);
    }

    void findCode_data() { dbtest::AddKindRows(); }
    void findCode()
    {
        QFETCH(int, kind);
        // The server kind needs a configured server; without one its row is skipped and the other
        // kinds still run.
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        DB_OPEN(c, m_scratch, kind);
        QVERIFY(c->Execute(QStringLiteral("Create Table JXC_IOCK (ID INTEGER, OrderType INTEGER, Code VARCHAR(50))")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCK (ID, OrderType, Code) Values (1, 21, ?)"),
                           QVariantList{QStringLiteral("RK'01")}));
        bool exists = false;
        // any type stored in the table holds the number; the text is bound as it stands
        QVERIFY(FindOrderCode(c, 41, QStringLiteral("RK'01"), exists).ok);
        QVERIFY(exists);
        // The whole string is compared as one number, which no row has. exists is still true from
        // the call above, so this also proves that a successful lookup writes false and doesn't
        // just leave the variable alone.
        QVERIFY(FindOrderCode(c, 21, QStringLiteral("RK' Or '1'='1"), exists).ok);
        QVERIFY(!exists);
        QVERIFY(FindOrderCode(c, 21, QString(), exists).ok);
        QVERIFY(!exists);
        // a failed test is a failure, never "free"
        QVERIFY(!FindOrderCode(c, 20, QStringLiteral("X"), exists).ok);
        // Type 1 maps to JXC_Order, which this database was not given, so the query itself fails
        // and the reason must carry a text. Type 20 above fails earlier in the mapping, having no
        // header table to ask.
        const Result noTable = FindOrderCode(c, 1, QStringLiteral("X"), exists);
        QVERIFY(!noTable.ok);
        QVERIFY(!noTable.reason.isEmpty());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstOrderTables t;
    // qExec returns the number of failed tests, which becomes the exit code.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ordertables.moc"
