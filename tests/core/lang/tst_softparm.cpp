// The product identity and the product's row of SoftParm.
#include "TestSupport.h"
#include "core/ErrorLog.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/db/DbFixture.h"

namespace {
// Checks the built-in product identity and the values InitSoftParm() loads over it from the
// SoftParm row with the product's SoftID. Before each test, init() resets the global SoftParm()
// values. A test that needs a database calls makeSys(), which writes Data/vqcfg.sys with a single
// table and opens it as the shared gDbSys(). Rows go in through that connection, so makeSys() has
// to run before the INSERTs, and those before InitSoftParm(). Results are read back from the
// globals and, when the load ends the program, from the error log in the scratch folder.
const char kSoftParm[] =
    "CREATE TABLE SoftParm (SoftID INTEGER, Caption VARCHAR(50), GridType VARCHAR(50), TableGroup VARCHAR(50), "
    "TableName VARCHAR(50), StrIndex VARCHAR(50), StrNavIndex VARCHAR(50), RoleStrIndex VARCHAR(50), "
    "StrGridListIndex VARCHAR(50), RptStrIndex VARCHAR(50), DftDBMtlFile VARCHAR(50), TableColor VARCHAR(50), "
    "DftCfgFile VARCHAR(50), ColorObjID VARCHAR(50), DBIDIndex VARCHAR(50), FLowIndex VARCHAR(50), CheckList VARCHAR(50))";
}

class TstSoftParm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void productIdentity();
    void readsTheRow_data();
    void readsTheRow();
    void olderTableWithoutLateColumns();
    void noRowEndsTheProgram_data();
    void noRowEndsTheProgram();

private:
    void makeSys(int sysVer, const QString& table = QString::fromLatin1(kSoftParm));
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
};

void TstSoftParm::init()
{
    m_folder = std::make_unique<testsupport::ProgramFolder>();
    // With RunInfo 0 the Data folder is looked for inside the program folder, which is where
    // makeSys() puts the file.
    SysIni().RunInfo = 0;
    // Cleared first because SoftParm() is global: a DBIDIndex of "D1" loaded by one test could
    // otherwise pass for a value in a test that expects it empty.
    SoftParm() = SoftParmValues();
    SetProductParm();
}

void TstSoftParm::cleanup()
{
    // The shared database lies inside the scratch folder, so it is closed before the folder object
    // goes.
    CloseSysDbs();
    SysVersions() = SysVersionValues();
    m_folder.reset();
}

void TstSoftParm::makeSys(int sysVer, const QString& table)
{
    QDir(m_folder->path()).mkpath(QStringLiteral("Data"));
    const QString path = m_folder->file(QStringLiteral("Data/vqcfg.sys"));
    {
        // The creating connection lives only in this inner block, so it is gone before OpenDbSys()
        // opens the same file.
        db::Connection c;
        c.SetKind(db::KindFile);
        QCOMPARE(c.CreateDatabase(path, {}), QString());
        c.SetSource(path);
        QVERIFY(c.Open());
        EXEC(c, table);
    }
    QVERIFY(OpenDbSys());
    // The file has no SysVer table, so the definition version is set by hand. InitSoftParm()
    // depends on it when it decides whether to read the late columns.
    SysVersions().SysVer = sysVer;
}

void TstSoftParm::productIdentity()
{
    const SoftParmValues& p = SoftParm();
    QCOMPARE(p.SoftID, 12);
    QCOMPARE(p.Brand, QStringLiteral("Velbo"));
    QCOMPARE(p.ProductCaption, QStringLiteral("销售管理"));
    QCOMPARE(p.CompanyName, QStringLiteral("Velbo软件"));
    QCOMPARE(p.CompanyFolder, QStringLiteral("Velbo软件"));
    QCOMPARE(p.BomSwitch, 1);
    QCOMPARE(p.PlanSwitch, 0);
    QCOMPARE(rt::App().Title, QStringLiteral("Velbo销售管理"));
    // A wrong ID is planted to show that InitDocTabs() sets the product identity again: 3 has to
    // turn back into 12.
    SoftParm().SoftID = 3;
    InitDocTabs(nullptr);
    QCOMPARE(SoftParm().SoftID, 12);
}

void TstSoftParm::readsTheRow_data()
{
    QTest::addColumn<int>("sysVer");
    QTest::newRow("definition version 2: late columns not read") << 2;
    QTest::newRow("definition version 3") << 3;
}

void TstSoftParm::readsTheRow()
{
    QFETCH(int, sysVer);
    makeSys(sysVer);
    // A row of another product stands first. Its '别的', '9' and '1' would show up below if the load
    // took the first row instead of the one with SoftID 12.
    EXEC(*gDbSys(), QStringLiteral("INSERT INTO SoftParm VALUES (11, '别的', '', '', '', '', '', '', '9', '', '', 'X', '', '1', '', '', '')"));
    // The values follow the column order of kSoftParm: the eighth, '1,2', is RoleStrIndex, the
    // ninth, '0,12', is StrGridListIndex, and the fourteenth, the text '7', is ColorObjID, read
    // back as the number 7.0.
    EXEC(*gDbSys(), QStringLiteral("INSERT INTO SoftParm VALUES (12, '进销存', '5', 'TG', 'TN', 'S1', 'N1', '1,2', '0,12', 'R1', "
                                   "'mtl12.sys', '', 'syscfg12.sys', '7', 'D1', 'F1', 'C1')"));
    InitSoftParm();
    const SoftParmValues& p = SoftParm();
    QCOMPARE(p.Caption, QStringLiteral("进销存"));
    // The row's Caption also replaces the built-in ProductCaption 销售管理.
    QCOMPARE(p.ProductCaption, QStringLiteral("进销存"));
    QCOMPARE(rt::App().Title, QStringLiteral("Velbo销售管理")); // the title stays
    QCOMPARE(p.StrGridListIndex, QStringLiteral("0,12"));
    QCOMPARE(p.RoleStrIndex, QStringLiteral("1,2"));
    QCOMPARE(p.DftDBMtlFile, QStringLiteral("mtl12.sys"));
    QCOMPARE(p.DftCfgFile, QStringLiteral("syscfg12.sys"));
    QCOMPARE(p.TableColor, QString()); // empty, and no error
    QCOMPARE(p.ColorObjID, 7.0);
    // SoftParm has no such column, so this value does not come from the row.
    QCOMPARE(p.PropTable, QStringLiteral("TabPropInfo"));
    // The row holds D1, F1 and C1 in both cases, so the empty values at version 2 come from the
    // version check and not from missing data.
    QCOMPARE(p.DBIDIndex, sysVer >= 3 ? QStringLiteral("D1") : QString());
    QCOMPARE(p.FLowIndex, sysVer >= 3 ? QStringLiteral("F1") : QString());
    QCOMPARE(p.CheckList, sysVer >= 3 ? QStringLiteral("C1") : QString());
}

void TstSoftParm::olderTableWithoutLateColumns()
{
    // At version 3 a missing column leaves its value empty and the load goes on.
    makeSys(3, QStringLiteral("CREATE TABLE SoftParm (SoftID INTEGER, Caption VARCHAR(50), StrGridListIndex VARCHAR(50), "
                              "CheckList VARCHAR(50))"));
    EXEC(*gDbSys(), QStringLiteral("INSERT INTO SoftParm VALUES (12, '进销存', '12', 'C1')"));
    InitSoftParm();
    QCOMPARE(SoftParm().StrGridListIndex, QStringLiteral("12"));
    QCOMPARE(SoftParm().DBIDIndex, QString());
    // CheckList is read although DBIDIndex is missing: a missing column costs its own value, not
    // those of the columns that exist.
    QCOMPARE(SoftParm().CheckList, QStringLiteral("C1"));
}

void TstSoftParm::noRowEndsTheProgram_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("logged");
    QTest::newRow("no row for the product") << QString::fromLatin1(kSoftParm) << QStringLiteral("无法读取软件配置信息");
    QTest::newRow("no table") << QStringLiteral("CREATE TABLE Other (ID INTEGER)")
                              << QStringLiteral("rs 为空 数据库访问出错！12");
}

void TstSoftParm::noRowEndsTheProgram()
{
    QFETCH(QString, table);
    QFETCH(QString, logged);
    makeSys(3, table);
    testsupport::CatchEnd catchEnd;
    QVERIFY_THROWS_EXCEPTION(rt::ProgramEnded, InitSoftParm());
    const QString log = QString::fromUtf8(m_folder->read(QStringLiteral("Log/ErrorOper.log")));
    QVERIFY2(log.contains(logged), qPrintable(log));
    QVERIFY(log.contains(QStringLiteral("mdlSoftPram")));
}

QTEST_GUILESS_MAIN(TstSoftParm)
#include "tst_softparm.moc"
