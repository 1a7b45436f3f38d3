// Money and price columns: the schema's type words on both kinds (doubles in
// the file, fixed decimals on the server), values read back as doubles, the
// server rounding a written double half away from zero, and the upgrade of a
// server set made with double precision money: values rounded to the
// column's scale, the views made again, run once only, a failure undone.
#include "DbFixture.h"
#include "platform/db/DataSource.h"
#include "platform/db/DecimalColumns.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using namespace dbtest;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A source folder "set" that uses "shared": a bill table with money and
// prices, a party table, and a view over the bill table.
void writeSource(const QString& root, const QByteArray& moneyType, const QByteArray& priceType)
{
    QVERIFY(writeFile(root + QStringLiteral("/shared/schema.sql"),
                      "-- parties\nCREATE TABLE Party (Code VARCHAR(20), TotalJE " + moneyType + " DEFAULT 0, Agio FLOAT);\n"));
    QVERIFY(writeFile(root + QStringLiteral("/set/uses.txt"), "../shared\n"));
    QVERIFY(writeFile(root + QStringLiteral("/set/schema.sql"),
                      "CREATE TABLE Bill (ID INTEGER, Amount FLOAT, Price " + priceType + ", SumP " + moneyType +
                          ",\n  Cess FLOAT, SumCess " + moneyType + " DEFAULT 0);\n"
                          "CREATE VIEW v_Bill AS\nSelect ID, SumP, SumP - SumCess As Net From Bill;\n"
                          "CREATE VIEW v_Bill2 AS\nSelect ID, Net From v_Bill;\n"));
}

QString columnType(db::Connection& c, const QString& table, const QString& column)
{
    db::RecordsetPtr rs = c.OpenRecordset(
        QStringLiteral("Select data_type, numeric_precision, numeric_scale From information_schema.columns "
                       "Where table_schema = current_schema() And table_name = ? And column_name = ?"),
        {table.toLower(), column.toLower()});
    if (!rs || rs->Eof())
        return QStringLiteral("<none>");
    const QString type = rs->Value(0).toString();
    if (type != u"numeric")
        return type;
    return QStringLiteral("numeric(%1,%2)").arg(rs->Value(1).toInt()).arg(rs->Value(2).toInt());
}

} // namespace

class TestDbDecimals : public QObject {
    Q_OBJECT
    Scratch m_db;
    QTemporaryDir m_dir;

private slots:
    void cleanupTestCase() { m_db.dropAll(); }

    // The columns a source declares, through its uses.txt.
    void declaredColumns()
    {
        const QString root = m_dir.filePath(QStringLiteral("declared"));
        writeSource(root, "MONEYDEC", "PRICEDEC");
        QStringList got;
        for (const db::DecimalColumn& c : db::DecimalColumnsOf(root + QStringLiteral("/set")))
            got << QStringLiteral("%1.%2:%3").arg(c.table, c.column).arg(c.scale);
        QCOMPARE(got, (QStringList{"Party.TotalJE:4", "Bill.Price:8", "Bill.SumP:4", "Bill.SumCess:4"}));
        QVERIFY(db::DecimalColumnsOf(m_dir.filePath(QStringLiteral("missing"))).isEmpty());
        // The shipped set template: line amounts, prices, header and party totals.
        QStringList shipped;
        for (const db::DecimalColumn& c :
             db::DecimalColumnsOf(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq")))
            shipped << QStringLiteral("%1.%2:%3").arg(c.table, c.column).arg(c.scale);
        for (const char* want : {"JXC_IOCKCJB.SumP:4", "JXC_IOCKCJB.CJPrice:8", "JXC_IOCK.TotalPrice:4",
                                 "Pub_Customer.TotalJE:4", "Pub_Vender.TotalWSFMoney:4"})
            QVERIFY2(shipped.contains(QLatin1String(want)), want);
        QVERIFY(!shipped.contains(QStringLiteral("JXC_IOCKCJB.Amount:4")));
    }

    // Made from the source: doubles in the file, numeric on the server; values
    // come back as doubles; the server keeps a written double to its scale.
    void madeFromSource_data() { AddKindRows(); }
    void madeFromSource()
    {
        QFETCH(int, kind);
        const QString root = m_dir.filePath(QStringLiteral("made"));
        writeSource(root, "MONEYDEC", "PRICEDEC");
        db::Connection* c = m_db.open(kind);
        QVERIFY(c);
        QCOMPARE(db::LoadDataSource(*c, root + QStringLiteral("/set")), QString());
        if (kind == db::KindServer) {
            QCOMPARE(columnType(*c, "Bill", "SumP"), QStringLiteral("numeric(19,4)"));
            QCOMPARE(columnType(*c, "Bill", "Price"), QStringLiteral("numeric(24,8)"));
            QCOMPARE(columnType(*c, "Party", "TotalJE"), QStringLiteral("numeric(19,4)"));
            QCOMPARE(columnType(*c, "Bill", "Amount"), QStringLiteral("double precision")); // quantities stay
        }
        // 45.765 and 1.00005 lie a little below their halves as doubles.
        QVERIFY(c->Execute(QStringLiteral("Insert Into Bill (ID, Amount, Price, SumP, SumCess) Values (?, ?, ?, ?, ?)"),
                           {1, 3.0, 10 / 1.13, 45.765, 1.00005}));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Bill (ID, Amount, Price, SumP, SumCess) Values (?, ?, ?, ?, ?)"),
                           {2, 1.0, 0.1, 0.1 * 3, 0.0}));
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select SumP, SumCess, Price, Amount From Bill Order By ID"));
        QVERIFY(rs && !rs->Eof());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rs->Value(i).typeId(), int(QMetaType::Double));
        if (kind == db::KindServer) {
            QCOMPARE(rs->Value(0).toDouble(), 45.765);
            QCOMPARE(rs->Value(1).toDouble(), 1.0001);
            QCOMPARE(rs->Value(2).toDouble(), 8.84955752);
        } else {
            QCOMPARE(rs->Value(0).toDouble(), 45.765); // the file keeps what the program wrote
        }
        rs->MoveNext();
        QCOMPARE(rs->Value(0).toDouble(), kind == db::KindServer ? 0.3 : 0.1 * 3);
        // Sums and the view read as doubles too.
        rs = c->OpenRecordset(QStringLiteral("Select Sum(SumP) As S From Bill"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).typeId(), int(QMetaType::Double));
        rs = c->OpenRecordset(QStringLiteral("Select Net From v_Bill2 Where ID = 1"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).typeId(), int(QMetaType::Double));
        // A record-set write of a money field reads back as the server keeps it.
        rs = c->OpenRecordset(QStringLiteral("Select ID, SumP From Bill Where ID = 2"));
        QVERIFY(rs && !rs->Eof());
        rs->SetValue(1, 90.39999999999999);
        rs->Update();
        QCOMPARE(rs->Value(1).toDouble(), kind == db::KindServer ? 90.4 : 90.39999999999999);
        // Nothing to upgrade on a set made so (and nothing on a file at all).
        QCOMPARE(db::UpgradeDecimalColumns(*c, root + QStringLiteral("/set")), QString());
        if (kind == db::KindServer)
            QCOMPARE(columnType(*c, "Bill", "SumP"), QStringLiteral("numeric(19,4)"));
    }

    // A server set made with double precision money: the upgrade rounds each
    // value to its column's scale, halves away from zero, keeps the views,
    // and leaves quantities and rates alone; run again it does nothing.
    void upgradeOldServerSet()
    {
        const QString root = m_dir.filePath(QStringLiteral("upgrade"));
        writeSource(root, "FLOAT", "FLOAT"); // the old source the set was made from
        db::Connection* c = m_db.open(db::KindServer);
        QVERIFY(c);
        QCOMPARE(db::LoadDataSource(*c, root + QStringLiteral("/set")), QString());
        QCOMPARE(columnType(*c, "Bill", "SumP"), QStringLiteral("double precision"));
        struct Row { int id; double amount, price, sumP, sumCess; };
        const Row rows[] = {
            {1, 3, 10 / 1.13, 90.39999999999999, 45.76499999999999},
            {2, 1.005, 1.005, 1.005, -1.005},
            {3, 0.1 * 3, 0.123456785, 104.05000000000001, 0},
        };
        for (const Row& r : rows)
            QVERIFY(c->Execute(QStringLiteral("Insert Into Bill (ID, Amount, Price, SumP, Cess, SumCess) Values (?, ?, ?, ?, 13, ?)"),
                               {r.id, r.amount, r.price, r.sumP, r.sumCess}));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Party (Code, TotalJE, Agio) Values ('C1', 12345.678949, 0.95)")));

        writeSource(root, "MONEYDEC", "PRICEDEC"); // the source as shipped now
        QCOMPARE(db::UpgradeDecimalColumns(*c, root + QStringLiteral("/set")), QString());
        QCOMPARE(columnType(*c, "Bill", "SumP"), QStringLiteral("numeric(19,4)"));
        QCOMPARE(columnType(*c, "Bill", "SumCess"), QStringLiteral("numeric(19,4)"));
        QCOMPARE(columnType(*c, "Bill", "Price"), QStringLiteral("numeric(24,8)"));
        QCOMPARE(columnType(*c, "Party", "TotalJE"), QStringLiteral("numeric(19,4)"));
        QCOMPARE(columnType(*c, "Bill", "Amount"), QStringLiteral("double precision"));
        QCOMPARE(columnType(*c, "Bill", "Cess"), QStringLiteral("double precision"));
        QCOMPARE(columnType(*c, "Party", "Agio"), QStringLiteral("double precision"));

        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select Price, SumP, SumCess, Amount From Bill Order By ID"));
        QVERIFY(rs);
        const double want[][4] = {
            {8.84955752, 90.4, 45.765, 3},
            {1.005, 1.005, -1.005, 1.005},
            {0.12345679, 104.05, 0, 0.1 * 3},
        };
        for (const auto& w : want) {
            QVERIFY(!rs->Eof());
            for (int i = 0; i < 4; ++i)
                QCOMPARE(rs->Value(i).toDouble(), w[i]);
            rs->MoveNext();
        }
        rs = c->OpenRecordset(QStringLiteral("Select TotalJE From Party"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 12345.6789);
        // The views are there again and read the new columns.
        QVERIFY(c->ViewExists(QStringLiteral("v_Bill")));
        rs = c->OpenRecordset(QStringLiteral("Select Net From v_Bill2 Where ID = 1"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 44.635);
        // Run again: nothing left to do.
        QCOMPARE(db::UpgradeDecimalColumns(*c, root + QStringLiteral("/set")), QString());
    }

    // The shipped set template as it was before money had its type words:
    // the upgrade with the template as shipped now goes through its views.
    void upgradeShippedTemplate()
    {
        const QString shipped = qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data");
        const QString old = m_dir.filePath(QStringLiteral("old-data"));
        QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString name = QFileInfo(file).fileName();
            if (name != u"schema.sql" && name != u"uses.txt" && !name.endsWith(QLatin1String(".csv")))
                continue;
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QByteArray bytes = in.readAll();
            if (name == u"schema.sql")
                bytes.replace(" MONEYDEC", " FLOAT").replace(" PRICEDEC", " FLOAT");
            QVERIFY(writeFile(old + file.mid(shipped.size()), bytes));
        }
        db::Connection* c = m_db.open(db::KindServer);
        QVERIFY(c);
        QCOMPARE(db::LoadDataSource(*c, old + QStringLiteral("/tmpvq")), QString());
        QCOMPARE(columnType(*c, "JXC_IOCKCJB", "SumP"), QStringLiteral("double precision"));
        const QString quantity = columnType(*c, "JXC_IOCKCJB", "Amount");
        QVERIFY(c->Execute(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode, CLCode, Amount, SumP, CJPrice) "
                                          "Values ('B1', 'G1', 3, 45.76499999999999, 8.849557522123895)")));
        QCOMPARE(db::UpgradeDecimalColumns(*c, shipped + QStringLiteral("/tmpvq")), QString());
        QCOMPARE(columnType(*c, "JXC_IOCKCJB", "SumP"), QStringLiteral("numeric(19,4)"));
        QCOMPARE(columnType(*c, "JXC_IOCK", "TotalPrice"), QStringLiteral("numeric(19,4)"));
        QCOMPARE(columnType(*c, "Pub_Customer", "TotalJE"), QStringLiteral("numeric(19,4)"));
        QCOMPARE(columnType(*c, "JXC_IOCKCJB", "CJPrice"), QStringLiteral("numeric(24,8)"));
        QCOMPARE(columnType(*c, "JXC_IOCKCJB", "CostPrice"), QStringLiteral("double precision"));
        QCOMPARE(columnType(*c, "JXC_IOCKCJB", "Amount"), quantity); // quantities keep their type
        for (const char* view : {"v_cjio", "v_cjkc", "v_PubCJB"})
            QVERIFY2(c->ViewExists(QString::fromLatin1(view)), view);
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select SumP, CJPrice From JXC_IOCKCJB Where BillCode='B1'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 45.765);
        QCOMPARE(rs->Value(1).toDouble(), 8.84955752);
        QVERIFY(c->OpenRecordset(QStringLiteral("Select * From v_cjkc")));
    }

    // A view the source does not know that stands on a money column: the
    // upgrade fails with the reason and leaves every column and view as it was.
    void failedUpgradeLeavesSet()
    {
        const QString root = m_dir.filePath(QStringLiteral("failed"));
        writeSource(root, "FLOAT", "FLOAT");
        db::Connection* c = m_db.open(db::KindServer);
        QVERIFY(c);
        QCOMPARE(db::LoadDataSource(*c, root + QStringLiteral("/set")), QString());
        QVERIFY(c->Execute(QStringLiteral("Insert Into Bill (ID, SumP) Values (1, 45.76499999999999)")));
        QVERIFY(c->Execute(QStringLiteral("CREATE VIEW v_Own AS Select SumP From Bill")));
        writeSource(root, "MONEYDEC", "PRICEDEC");
        QVERIFY(!db::UpgradeDecimalColumns(*c, root + QStringLiteral("/set")).isEmpty());
        QVERIFY(!c->InTransaction());
        QCOMPARE(columnType(*c, "Bill", "SumP"), QStringLiteral("double precision"));
        QCOMPARE(columnType(*c, "Party", "TotalJE"), QStringLiteral("double precision"));
        QVERIFY(c->ViewExists(QStringLiteral("v_Bill")));
        QVERIFY(c->ViewExists(QStringLiteral("v_Bill2")));
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select SumP From Bill"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toDouble(), 45.76499999999999);
    }
};

QTEST_GUILESS_MAIN(TestDbDecimals)
#include "tst_db_decimals.moc"
