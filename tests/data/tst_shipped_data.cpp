// The shipped databases as the build makes them: every single-user file opens
// with its key rows, and every network-mode template loads into a server
// database with the same tables and row counts as the file.
#include "DbFixture.h"
#include "platform/db/Connection.h"
#include <QDir>
#include <QTest>

using namespace dbtest;

namespace {

// Reads the variable on each call; when it is unset the path becomes plain "/Data", so the opens
// in the tests below fail.
QString dataDir() { return qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Data"); }

// Gives both engines' table names in one comparable form. A failed query gives an empty list,
// which callers must tell apart from a match.
QStringList tablesOf(db::Connection& c, bool server)
{
    QStringList out;
    // SQLite keeps its own tables, such as sqlite_sequence, under a reserved prefix; they have no
    // counterpart on the server and would break the comparison.
    db::RecordsetPtr rs = c.OpenRecordset(
        server ? QStringLiteral("Select table_name From information_schema.tables Where table_schema = 'public' And table_type = 'BASE TABLE'")
               : QStringLiteral("Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite%'"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toString().toLower();
    // Sorted here after lower-casing, not by the statement, because the two engines may collate
    // names differently.
    out.sort();
    return out;
}

// The table text is pasted in after From, so a caller may append a Where clause. -1 marks a failed
// statement, as distinct from 0 for an empty table.
int count(db::Connection& c, const QString& table)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Count(*) From ") + table);
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

} // namespace

// Only files() needs the server; keyRows() reads the single-user files alone.
class TstShippedData : public QObject {
    Q_OBJECT
    Scratch m_db;

private slots:
    // folder is the template's directory under Data/pgsql and also ends the database name; file
    // lies directly under Data.
    void files_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("system") << "vqcfg" << "vqcfg.sys";
        QTest::newRow("language") << "vqLan" << "vqLan.sys";
        QTest::newRow("template") << "tmpvq" << "tmpvq.sys";
        QTest::newRow("management") << "dbmng" << "dbmng.sys";
        QTest::newRow("definition file") << "syscfg12" << "syscfg12.sys";
    }
    void files()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        db::Connection f;
        f.SetKind(db::KindFile);
        f.SetSource(dataDir() + QLatin1Char('/') + file);
        QVERIFY2(f.Open(), qPrintable(f.LastError()));
        const QStringList tables = tablesOf(f, false);
        // Two empty lists would compare equal and the count loop would then check nothing.
        QVERIFY(!tables.isEmpty());

        const Server s = TestServer();
        if (!s.ok)
            QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
        // The name is fixed for each row, for example vbt_shipped_vqlan for vqLan, so a database
        // left by an interrupted run has to be dropped before creating it again.
        const QString name = QStringLiteral("vbt_shipped_%1").arg(folder.toLower());
        db::Connection admin;
        SetServer(admin, s);
        if (admin.DatabaseExists(name))
            admin.DropDatabase(name);
        const QString why = admin.CreateDatabase(name, dataDir() + QStringLiteral("/pgsql/") + folder);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Reached only once the load succeeded, since QVERIFY2 returns from the function on
        // failure.
        m_db.own(name);
        db::Connection server;
        SetServer(server, s, name);
        QVERIFY2(server.Open(), qPrintable(server.LastError()));
        // Compared before the counts, so each name in the loop below exists on both sides. The
        // lower-cased names still work in SQLite, which ignores case in table names.
        QCOMPARE(tablesOf(server, true), tables);
        for (const QString& t : tables)
            QCOMPARE(count(server, t), count(f, t));
    }

    // Follows the references between rows: the product row to its definition file, a grid to its
    // columns, and the product row to its colours in the template.
    void keyRows()
    {
        db::Connection sys;
        sys.SetKind(db::KindFile);
        sys.SetSource(dataDir() + QStringLiteral("/vqcfg.sys"));
        QVERIFY(sys.Open());
        db::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("select *  From SoftParm where SoftID= 12"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Text(QStringLiteral("DftCfgFile")), QStringLiteral("syscfg12.sys"));
        QVERIFY(QFile::exists(dataDir() + QLatin1Char('/') + rs->Text(QStringLiteral("DftCfgFile"))));
        rs = sys.OpenRecordset(QStringLiteral("Select * From GridList Where tblName='wzdFile'"));
        QVERIFY(rs && rs->RecordCount() == 1);
        // Runs as Select Count(*) From GridDisp Where GridType=n; > 0 rejects a failed statement's
        // -1 as well as a grid without columns.
        QVERIFY(count(sys, QStringLiteral("GridDisp Where GridType=") + rs->Text(QStringLiteral("GridType"))) > 0);

        db::Connection tmp;
        tmp.SetKind(db::KindFile);
        tmp.SetSource(dataDir() + QStringLiteral("/tmpvq.sys"));
        QVERIFY(tmp.Open());
        rs = tmp.OpenRecordset(QStringLiteral("Select * From Sys_Users Where Name='Admin'"));
        QVERIFY(rs && rs->RecordCount() == 1);
        QCOMPARE(rs->Text(QStringLiteral("Pwd")), QString());
        rs = tmp.OpenRecordset(QStringLiteral("Select Max(DBVer) From Sys_DBInfo"));
        // Max returns one row even for an empty table, so the version itself is tested, not just
        // the presence of a row.
        QVERIFY(rs && rs->Value(0).toInt() >= 15);

        // The product's colour rows: in the set's colour table, with IDs the
        // colour arrays hold.
        rs = sys.OpenRecordset(QStringLiteral("select TableColor, ColorObjID From SoftParm where SoftID= 12"));
        QVERIFY(rs && !rs->Eof());
        const QString colorTable = rs->Text(QStringLiteral("TableColor"));
        const int colorObj = rs->Value(QStringLiteral("ColorObjID")).toInt();
        // The name is pasted into the next statement, and 0 is also what toInt gives for text that
        // is no number.
        QVERIFY(!colorTable.isEmpty() && colorObj != 0);
        rs = tmp.OpenRecordset(QStringLiteral("Select * From ") + colorTable + QStringLiteral(" Where ObjID=? Order By OrderNo"),
                               QVariantList{colorObj});
        // Without this an empty result would skip the loop and pass.
        QVERIFY(rs && rs->RecordCount() > 0);
        for (; !rs->Eof(); rs->MoveNext()) {
            const int id = rs->Value(QStringLiteral("ID")).toInt();
            // Both ends are allowed: -1 and 20 pass, 21 fails and is printed.
            QVERIFY2(id >= -1 && id <= 20, qPrintable(QString::number(id)));
        }
    }
};

QTEST_GUILESS_MAIN(TstShippedData)
#include "tst_shipped_data.moc"
