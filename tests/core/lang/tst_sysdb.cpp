// The system databases: where they are, what a missing one does, and the
// schema upgrades of the system database by its version.
#include "TestSupport.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/db/DbFixture.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

namespace {
// A system database of a given version, with two report rows and two grid columns.
void makeSysDb(const QString& path, int dbSysVer, bool withIsHide = false)
{
    // The parent folder may not exist yet, as with App/Data in dataRootFollowsRunInfo().
    QDir().mkpath(QFileInfo(path).path());
    db::Connection c;
    c.SetKind(db::KindFile);
    QCOMPARE(c.CreateDatabase(path, {}), QString());
    c.SetSource(path);
    QVERIFY(c.Open());
    EXEC(c, QStringLiteral("CREATE TABLE DBInfo (DBVer INTEGER, DBSysVer INTEGER)"));
    // The row for DBVer 14 is a decoy with version 0. Readers have to report the version in the
    // DBVer 15 row, and an upgrade may raise that row alone.
    EXEC(c, QStringLiteral("INSERT INTO DBInfo VALUES (14, 0)"));
    QVERIFY(c.Execute(QStringLiteral("INSERT INTO DBInfo VALUES (15, ?)"), {dbSysVer}));
    EXEC(c, QStringLiteral("CREATE TABLE SysVer (ValueF INTEGER)"));
    EXEC(c, QStringLiteral("INSERT INTO SysVer VALUES (3)"));
    // With withIsHide the table looks as if the column had been added earlier; without it, the
    // upgrade at version 0 has to add it.
    EXEC(c, withIsHide ? QStringLiteral("CREATE TABLE AnlyList (ID INTEGER, Caption VARCHAR(50), IsHide INTEGER)")
                       : QStringLiteral("CREATE TABLE AnlyList (ID INTEGER, Caption VARCHAR(50))"));
    // Naming the columns lets the same INSERT fit both table shapes. Where IsHide exists it stays
    // Null, which emptyIsHideGetsZeroAtEveryStart() builds on.
    EXEC(c, QStringLiteral("INSERT INTO AnlyList (ID, Caption) VALUES (1, '库存')"));
    EXEC(c, QStringLiteral("INSERT INTO AnlyList (ID, Caption) VALUES (2, '销售')"));
    // Created without a Name column, which the upgrade at version 1 adds.
    EXEC(c, QStringLiteral("CREATE TABLE GridDisp (ID INTEGER, Caption VARCHAR(50))"));
    EXEC(c, QStringLiteral("INSERT INTO GridDisp VALUES (1, '编码')"));
    EXEC(c, QStringLiteral("INSERT INTO GridDisp VALUES (2, '名称')"));
}

// Reads through a connection of its own, so the checks see what is stored in the file and not the
// state of gDbSys().
QVariant scalar(const QString& path, const QString& sql)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(path);
    if (!c.Open())
        return QStringLiteral("<not open>");
    return dbtest::Scalar(c, sql);
}

bool hasColumn(const QString& path, const QString& table, const QString& column)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(path);
    if (!c.Open())
        return false;
    // The condition 1=0 matches no row, yet the recordset still carries the field list, so the
    // check works on empty and filled tables alike.
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
    return rs && rs->HasField(column);
}

// One start of the system database part.
void start()
{
    // Closing first makes InitDbSys() open the file afresh, so two calls in one test stand for two
    // runs of the program.
    CloseSysDbs();
    InitDbSys();
}
} // namespace

// Each test builds its files in a fresh scratch folder, runs start() or one of the open functions,
// and then checks the globals, the file itself or the recorded dialogs. The databases, SysIni()
// and SysVersions() are shared by the whole process, which is why init() and cleanup() set the
// switches and close the databases around every test.
class TstSysDb : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void versionZeroAddsIsHide();
    void versionOneFillsNameAtTheSecondStart();
    void emptyIsHideGetsZeroAtEveryStart();
    void readOnlyFileOpens();
    void missingFileEndsTheProgram_data();
    void missingFileEndsTheProgram();
    void brokenFileEndsTheProgram();
    void emptyFileEndsTheProgramWithAMessage_data();
    void emptyFileEndsTheProgramWithAMessage();
    void dataRootFollowsRunInfo_data();
    void dataRootFollowsRunInfo();
    void languageDatabaseOnlyWithLanMul_data();
    void languageDatabaseOnlyWithLanMul();
    void versionReaders();

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    QString sysPath() const { return m_folder->file(QStringLiteral("Data/vqcfg.sys")); }
};

void TstSysDb::init()
{
    m_folder = std::make_unique<testsupport::ProgramFolder>();
    SysIni().RunInfo = 0;
    // Keeps the language database out of every test that does not ask for it.
    SysIni().LanMul = 0;
}

void TstSysDb::cleanup()
{
    // Has to come before the folder is released, since the open databases lie in it.
    CloseSysDbs();
    m_folder.reset();
    SysIni().RunInfo = 0;
    SysIni().LanMul = 0;
}

void TstSysDb::versionZeroAddsIsHide()
{
    makeSysDb(sysPath(), 0);
    start();
    // Adding IsHide does not raise the version. It stays 0, so the addition is tried again at
    // every start.
    QCOMPARE(SysVersions().DBSysVer, 0);
    QCOMPARE(SysVersions().SysVer, 3);
    QVERIFY(hasColumn(sysPath(), QStringLiteral("AnlyList"), QStringLiteral("IsHide")));
    // Both existing rows hold 0 and not Null, so the start that adds the column also fills it.
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Count(*) From AnlyList Where IsHide=0")).toInt(), 2);
    // Later starts fail the addition silently and change nothing.
    start();
    start();
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Count(*) From AnlyList Where IsHide=0")).toInt(), 2);
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Max(DBSysVer) From DBInfo")).toInt(), 0);
}

void TstSysDb::versionOneFillsNameAtTheSecondStart()
{
    makeSysDb(sysPath(), 1, true);
    start();
    // The first start only adds the column: Name is Null in both rows and the version is still 1.
    QCOMPARE(SysVersions().DBSysVer, 1);
    QVERIFY(hasColumn(sysPath(), QStringLiteral("GridDisp"), QStringLiteral("Name")));
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Count(*) From GridDisp Where Name Is Null")).toInt(), 2);
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Max(DBSysVer) From DBInfo")).toInt(), 1);

    // Now the column exists, so this start copies Caption into Name (row 2 gets 名称) and raises the
    // version from 1 to 2.
    start();
    QCOMPARE(SysVersions().DBSysVer, 2);
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Name From GridDisp Where ID=2")).toString(), QStringLiteral("名称"));
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select DBSysVer From DBInfo Where DBVer=15")).toInt(), 2);
    // The DBVer 14 row keeps its 0, which shows that the update is bound to DBVer 15.
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select DBSysVer From DBInfo Where DBVer=14")).toInt(), 0);

    // From the third start on nothing happens.
    EXEC(*gDbSys(), QStringLiteral("Update GridDisp Set Name='改过' Where ID=1"));
    // Name of row 1 now differs from its Caption 编码, so a repeated copy would overwrite it and be
    // noticed.
    start();
    QCOMPARE(SysVersions().DBSysVer, 2);
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Name From GridDisp Where ID=1")).toString(), QStringLiteral("改过"));
}

void TstSysDb::emptyIsHideGetsZeroAtEveryStart()
{
    makeSysDb(sysPath(), 2, true);
    start();
    // Both rows began as Null, and the file is already at version 2, so filling IsHide is not tied
    // to the earlier upgrades.
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select Count(*) From AnlyList Where IsHide=0")).toInt(), 2);
    // A 1 set on purpose has to survive the next start, while the new row 3, inserted without
    // IsHide, has to become 0.
    EXEC(*gDbSys(), QStringLiteral("Update AnlyList Set IsHide=1 Where ID=1"));
    EXEC(*gDbSys(), QStringLiteral("Insert Into AnlyList (ID, Caption) Values (3, '新')"));
    start();
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select IsHide From AnlyList Where ID=1")).toInt(), 1);
    QCOMPARE(scalar(sysPath(), QStringLiteral("Select IsHide From AnlyList Where ID=3")).toInt(), 0);
}

void TstSysDb::readOnlyFileOpens()
{
    makeSysDb(sysPath(), 0);
    QVERIFY(QFile::setPermissions(sysPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    start();
    QVERIFY(gDbSys() && gDbSys()->IsOpen());
    // The file had lost its write permission, yet the new column is in it, so the upgrade must
    // have been able to write.
    QVERIFY(hasColumn(sysPath(), QStringLiteral("AnlyList"), QStringLiteral("IsHide")));
}

void TstSysDb::missingFileEndsTheProgram_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("system database") << "vqcfg.sys";
    QTest::newRow("template") << "tmpvq.sys";
}

void TstSysDb::missingFileEndsTheProgram()
{
    QFETCH(QString, file);
    testsupport::CatchEnd catchEnd;
    ui::ScriptedDialogsScope dialogs;
    // Not even the Data folder is created here, so the file and its folder are both missing.
    const QString path = m_folder->file(QStringLiteral("Data/") + file);
    // The file name picks the function under test. The casts to void give both branches one type,
    // as the conditional operator needs.
    QVERIFY_THROWS_EXCEPTION(rt::ProgramEnded, file == u"vqcfg.sys" ? (void)InitDbSys() : (void)OpenDbTemp());
    // The whole list is compared, so a second dialog would fail the test as much as a missing one.
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！")});
    QCOMPARE(dialogs->shown().value(0).style, int(ui::vbExclamation));
}

void TstSysDb::brokenFileEndsTheProgram()
{
    // A file that is no database: the open fails, the operator is told, the program ends.
    QDir(m_folder->path()).mkpath(QStringLiteral("Data"));
    // The text is 34 characters, passed without its terminating zero and repeated 64 times: 2176
    // bytes. The file is thus not empty and leads to a different message from the one for empty
    // files.
    m_folder->write(QStringLiteral("Data/vqcfg.sys"), QByteArray("this is not a database file at all", 34).repeated(64));
    testsupport::CatchEnd catchEnd;
    ui::ScriptedDialogsScope dialogs;
    QVERIFY_THROWS_EXCEPTION(rt::ProgramEnded, InitDbSys());
    // value(0) yields an empty string when no dialog was shown, so that case fails the comparison
    // instead of reading past the list.
    QCOMPARE(dialogs->messages().value(0),
             QStringLiteral("初始化系统文件失败，请修复系统!可以到软件的安装目录点击强制绿化！"));
}

void TstSysDb::emptyFileEndsTheProgramWithAMessage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("zeroBytes"); // else a database without tables
    QTest::newRow("system database of 0 bytes") << "vqcfg.sys" << true;
    QTest::newRow("system database without tables") << "vqcfg.sys" << false;
    QTest::newRow("template of 0 bytes") << "tmpvq.sys" << true;
    QTest::newRow("template without tables") << "tmpvq.sys" << false;
}

void TstSysDb::emptyFileEndsTheProgramWithAMessage()
{
    // The operator learns which file is unusable and what to do; the file is not touched.
    QFETCH(QString, file);
    QFETCH(bool, zeroBytes);
    QDir(m_folder->path()).mkpath(QStringLiteral("Data"));
    const QString path = m_folder->file(QStringLiteral("Data/") + file);
    if (zeroBytes) {
        m_folder->write(QStringLiteral("Data/") + file, QByteArray());
    } else {
        db::Connection c;
        c.SetKind(db::KindFile);
        QCOMPARE(c.CreateDatabase(path, {}), QString());
    }
    // Taken before the open attempt, so the comparison at the end shows any byte the attempt
    // changed, in both kinds of empty file.
    const QByteArray before = m_folder->read(QStringLiteral("Data/") + file);
    testsupport::CatchEnd catchEnd;
    ui::ScriptedDialogsScope dialogs;
    QVERIFY_THROWS_EXCEPTION(rt::ProgramEnded, file == u"vqcfg.sys" ? (void)InitDbSys() : (void)OpenDbTemp());
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("系统文件【") + path + QStringLiteral("】是空文件，请重新安装软件！")});
    QCOMPARE(dialogs->shown().value(0).style, int(ui::vbExclamation));
    // Closed before the file is read back, so that a connection left from the failed attempt
    // cannot affect the comparison.
    CloseSysDbs();
    QCOMPARE(m_folder->read(QStringLiteral("Data/") + file), before);
}

void TstSysDb::dataRootFollowsRunInfo_data()
{
    QTest::addColumn<int>("runInfo");
    QTest::addColumn<QString>("expected"); // under the scratch folder
    // The program folder is App/Bin in both rows, so RunInfo 1 goes one level up to App/Data and
    // RunInfo 0 stays in App/Bin/Data.
    QTest::newRow("RunInfo 1: Data beside the program folder") << 1 << "App/Data/vqcfg.sys";
    QTest::newRow("RunInfo 0: Data in the program folder") << 0 << "App/Bin/Data/vqcfg.sys";
}

void TstSysDb::dataRootFollowsRunInfo()
{
    QFETCH(int, runInfo);
    QFETCH(QString, expected);
    const QString bin = m_folder->file(QStringLiteral("App/Bin"));
    QDir().mkpath(bin);
    const QString old = rt::App().Path;
    rt::App().Path = bin;
    // The file is put only in the expected place; looking in the other folder would find nothing
    // and end the program.
    makeSysDb(m_folder->file(expected), 2);
    SysIni().RunInfo = runInfo;
    start();
    // Restored before the checks, because a failing check returns from the function at once and
    // would leave the changed path to later tests.
    rt::App().Path = old;
    QVERIFY(gDbSys() && gDbSys()->IsOpen());
    // Canonical paths are compared because the same file can be spelled differently, for instance
    // through ".." or a symbolic link.
    QCOMPARE(QFileInfo(gDbSys()->Source()).canonicalFilePath(), QFileInfo(m_folder->file(expected)).canonicalFilePath());
}

void TstSysDb::languageDatabaseOnlyWithLanMul_data()
{
    QTest::addColumn<int>("lanMul");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("open");
    QTest::newRow("LanMul 1 and the file") << 1 << true << true;
    QTest::newRow("LanMul 0") << 0 << true << false;
    // A missing language database is no error, unlike a missing system database: it stays closed
    // and no dialog appears.
    QTest::newRow("no file") << 1 << false << false;
}

void TstSysDb::languageDatabaseOnlyWithLanMul()
{
    QFETCH(int, lanMul);
    QFETCH(bool, fileThere);
    QFETCH(bool, open);
    makeSysDb(sysPath(), 2);
    if (fileThere) {
        db::Connection c;
        c.SetKind(db::KindFile);
        QCOMPARE(c.CreateDatabase(m_folder->file(QStringLiteral("Data/vqLan.sys")), {}), QString());
    }
    SysIni().LanMul = lanMul;
    ui::ScriptedDialogsScope dialogs;
    start();
    // No connection object and a connection that is not open both count as closed.
    QCOMPARE(bool(gDbLan() && gDbLan()->IsOpen()), open);
    QCOMPARE(dialogs->messages(), QStringList());
}

void TstSysDb::versionReaders()
{
    makeSysDb(sysPath(), 1, true);
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(sysPath());
    QVERIFY(c.Open());
    // DBInfo holds 0 for DBVer 14 and 1 for DBVer 15, and the reader has to return the 1.
    QCOMPARE(GetDBSysVer(&c), 1);
    QCOMPARE(GetSysVer(&c), 3);
    EXEC(c, QStringLiteral("Delete From SysVer"));
    EXEC(c, QStringLiteral("Drop Table DBInfo"));
    // An empty table, a missing table and a null connection all read as version 0 instead of
    // failing.
    QCOMPARE(GetSysVer(&c), 0);
    QCOMPARE(GetDBSysVer(&c), 0);
    QCOMPARE(GetDBSysVer(nullptr), 0);
}

QTEST_GUILESS_MAIN(TstSysDb)
#include "tst_sysdb.moc"
