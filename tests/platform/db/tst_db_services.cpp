// Whole-database services and data sources: the CSV reader, the loader,
// databases made from a data source (also by the generator program),
// backup and restore, compaction, ending sessions, dropping.
#include "DbFixture.h"
#include "platform/db/DataSource.h"
#include "platform/db/TempFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>

using namespace dbtest;
using db::IsOwnTempName;
using db::OwnTempPrefix;
using db::RemoveLeftoverTemps;

namespace {

QString sampleDir() { return QStringLiteral(VELBO_DB_SAMPLE_DIR); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(bytes);
    return true;
}

// The mark the program gives its helper databases on the server.
const char* const helperMark = "velbo helper database";

// Gives a database the table Mark with one row, marker.
bool putMarker(db::Connection& c, const QString& marker)
{
    return c.Execute(QStringLiteral("CREATE TABLE Mark (Cont VARCHAR(40))"))
           && c.Execute(QStringLiteral("Insert Into Mark (Cont) Values (?)"), {marker});
}

// A server database made outside the program's services (names they refuse),
// with one marker row, and optionally a comment.
bool makeServerDb(Scratch& scratch, const QString& name, const QString& marker, const QString& comment = {})
{
    const Server s = TestServer();
    db::Connection admin;
    SetServer(admin, s);
    if (!admin.Open() || !admin.Execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0").arg(name))) {
        qWarning("cannot create %s: %s", qPrintable(name), qPrintable(admin.LastError()));
        return false;
    }
    scratch.own(name);
    {
        db::Connection c;
        SetServer(c, s, name);
        if (!c.Open() || !putMarker(c, marker)) {
            qWarning("cannot fill %s: %s", qPrintable(name), qPrintable(c.LastError()));
            return false;
        }
    }
    // The comment last: a database marked as the program's helper may be put
    // right at once by any program starting on the same server meanwhile
    // (other tests run beside this one), so it is marked only when whole.
    if (!comment.isEmpty() && !admin.Execute(QStringLiteral("COMMENT ON DATABASE \"%1\" IS %2").arg(name, db::Connection::Quote(comment)))) {
        qWarning("cannot mark %s: %s", qPrintable(name), qPrintable(admin.LastError()));
        return false;
    }
    return true;
}

// A fresh server set whose table Mark holds one row, marker, backed up into
// file; nullptr, the failure recorded, when it cannot be made.
std::unique_ptr<db::Connection> backedUpServerSet(Scratch& scratch, const QString& marker, const QString& file)
{
    std::unique_ptr<db::Connection> set = scratch.make(db::KindServer);
    if (!set) return nullptr;
    const QString why = putMarker(*set, marker) ? set->BackupTo(file) : set->LastError();
    if (!why.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("cannot back up a server set: %1").arg(why)), __FILE__, __LINE__);
        return nullptr;
    }
    return set;
}

// Drops a server database that the program's services would refuse to name.
bool dropServerDb(const QString& name)
{
    db::Connection admin;
    SetServer(admin, TestServer());
    return admin.Open() && admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
}

// The marker row of a server database, "<missing>" when there is no such database.
QString serverMarker(const QString& name)
{
    db::Connection c;
    SetServer(c, TestServer(), name);
    if (!c.DatabaseExists(name)) return QStringLiteral("<missing>");
    if (!c.Open()) return QStringLiteral("<cannot open>");
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Cont From Mark"));
    return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<no row>");
}

// 192 characters that do not compress much, different for every n.
QString noise(int n)
{
    QString t;
    for (int k = 0; k < 3; ++k)
        t += QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(n * 3 + k), QCryptographicHash::Sha256).toHex());
    return t;
}

} // namespace

class TstDbServices : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_db.dropAll(); }

    void csv_data();
    void csv();
    void csvErrors_data();
    void csvErrors();
    void schemaStatements();
    void loadDataSource_data() { AddKindRows(); }
    void loadDataSource();
    void sharedFolders_data() { AddKindRows(); }
    void sharedFolders();
    void loaderFailureLeavesNothing_data() { AddKindRows(); }
    void loaderFailureLeavesNothing();
    void createDatabase();
    void createDatabaseRefusals();
    void generator();
    void backupRestore_data() { AddKindRows(); }
    void backupRestore();
    void restoreOfBadFileKeepsData_data() { AddKindRows(); }
    void restoreOfBadFileKeepsData();
    void damagedBackupIsRefused_data() { AddKindRows(); }
    void damagedBackupIsRefused();
    void restoreFromAFolder_data() { AddKindRows(); }
    void restoreFromAFolder();
    void longBackupNames_data() { AddKindRows(); }
    void longBackupNames();
    void leftoverTemporaries_data() { AddKindRows(); }
    void leftoverTemporaries();
    void killedBackupLeavesNothing();
    void restoreKeepsSetsWithHelperLikeNames();
    void restoreRecoversLeftovers();
    void restoreKeepsForeignHelpers();
    void restoreUnderWayIsLeftAlone();
    void killedRestoreIsPutRight();
    void leftoversClearedAtStart();
    void compact_data() { AddKindRows(); }
    void compact();
    void endOtherSessions();
    void lostSession_data();
    void lostSession();
    void databaseNames_data();
    void databaseNames();

private:
    Scratch m_db;
};

void TstDbServices::csv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("fields"); // records joined by "/", Null shown as <null>
    QTest::newRow("plain") << QByteArray("a,b\n1,2\n") << QStringList{"a|b", "1|2"};
    QTest::newRow("crlf and no final break") << QByteArray("a,b\r\n1,2") << QStringList{"a|b", "1|2"};
    QTest::newRow("null and empty text") << QByteArray("a,b,c\n,\"\",x\n") << QStringList{"a|b|c", "<null>||x"};
    QTest::newRow("trailing empty field") << QByteArray("a,b\n1,\n") << QStringList{"a|b", "1|<null>"};
    QTest::newRow("quoted comma and quote") << QByteArray("a\n\"x, \"\"y\"\"\"\n") << QStringList{"a", "x, \"y\""};
    QTest::newRow("quoted line break") << QByteArray("a,b\n\"l1\nl2\",2\n") << QStringList{"a|b", "l1\nl2|2"};
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "a\n1\n") << QStringList{"a", "1"};
    QTest::newRow("blank line skipped") << QByteArray("a\n\n1\n") << QStringList{"a", "1"};
    QTest::newRow("utf8") << QByteArray("名称\n中文,\n") << QStringList{"名称", "中文|<null>"};
}

void TstDbServices::csv()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, fields);
    QList<QList<db::CsvField>> records;
    QString err;
    QVERIFY2(db::ParseCsv(QString::fromUtf8(text), &records, &err), qPrintable(err));
    QStringList got;
    for (const auto& r : records) {
        QStringList f;
        for (const db::CsvField& x : r) f << (x.isNull() ? QStringLiteral("<null>") : x.text);
        got << f.join(u'|');
    }
    QCOMPARE(got, fields);
}

void TstDbServices::csvErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("unclosed quote") << QByteArray("a\n\"abc\n");
    QTest::newRow("text after closing quote") << QByteArray("a\n\"abc\"x\n");
}

void TstDbServices::csvErrors()
{
    QFETCH(QByteArray, text);
    QList<QList<db::CsvField>> records;
    QString err;
    QVERIFY(!db::ParseCsv(QString::fromUtf8(text), &records, &err));
    QVERIFY(err.contains(QStringLiteral("第 2 行")));
}

void TstDbServices::schemaStatements()
{
    const QString text = QStringLiteral("-- header; with a semicolon\n"
                                        "CREATE TABLE A (X INTEGER, -- the x;\n"
                                        "  Y VARCHAR(10));\n"
                                        "\n"
                                        "INSERT INTO A (X, Y) VALUES (1, 'a;\n"
                                        "b');   \n"
                                        "CREATE TABLE B (Z INTEGER)\n");
    const QStringList st = db::SplitSchema(text);
    QCOMPARE(st.size(), 3);
    QVERIFY(st[0].startsWith(QStringLiteral("-- header; with a semicolon\nCREATE TABLE A")));
    QVERIFY(st[0].endsWith(QStringLiteral("Y VARCHAR(10))")));
    QCOMPARE(st[1], QStringLiteral("INSERT INTO A (X, Y) VALUES (1, 'a;\nb')"));
    QCOMPARE(st[2], QStringLiteral("CREATE TABLE B (Z INTEGER)"));
}

void TstDbServices::loadDataSource()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    const QString why = db::LoadDataSource(*c, sampleDir());
    QVERIFY2(why.isEmpty(), qPrintable(why));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Sys_Users Order By ID"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 3);
    QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("全部用户"));
    QVERIFY(rs->IsNull(QStringLiteral("Pwd")));
    QVERIFY(rs->IsNull(QStringLiteral("LoginDate")));
    QCOMPARE(rs->Value(QStringLiteral("IsGroup")), QVariant(true));
    rs->MoveNext();
    QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Admin, the first"));
    QVERIFY(!rs->IsNull(QStringLiteral("Pwd")));
    QCOMPARE(rs->Value(QStringLiteral("Pwd")).toString(), QString());
    QCOMPARE(rs->Value(QStringLiteral("LoginDate")), QVariant(QDateTime(QDate(2024, 1, 5), QTime(9, 30))));
    QCOMPARE(rs->Value(QStringLiteral("Memo")).toString(), QStringLiteral("line one\r\nline \"two\""));
    rs->MoveNext();
    QCOMPARE(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("semi;colon"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Value From Pub_ParmSet Where Code = 'cess'")).toDouble(), 0.17);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Sys_Log")).toInt(), 0);
    // The counter goes on after the loaded numbers.
    EXEC(*c, QStringLiteral("Insert Into Sys_Users (Code) Values ('new')"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select ID From Sys_Users Where Code = 'new'")).toInt(), 4);
}

// Two databases that share tables name the shared folder in uses.txt; it loads
// first, once, however often it is named.
void TstDbServices::sharedFolders()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    const QString root = m_db.file(QStringLiteral("shared-%1").arg(kind));
    QVERIFY(writeFile(root + QStringLiteral("/common/schema.sql"), "CREATE TABLE GridList (GridType INTEGER, TblName VARCHAR(50));\n"));
    QVERIFY(writeFile(root + QStringLiteral("/common/rows/GridList.csv"), "GridType,TblName\n528,wzdFile\n"));
    QVERIFY(writeFile(root + QStringLiteral("/own/uses.txt"), "../common\n# a comment\n\n../common\n"));
    QVERIFY(writeFile(root + QStringLiteral("/own/schema.sql"), "CREATE TABLE SoftParm (SoftID INTEGER);\n"));
    QVERIFY(writeFile(root + QStringLiteral("/own/rows/GridList.csv"), "GridType,TblName\n529,Sys_Info\n"));
    const QString why = db::LoadDataSource(*c, root + QStringLiteral("/own"));
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(c->TableExists(QStringLiteral("SoftParm")));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From GridList")).toInt(), 2);
    // A used folder that is missing fails the whole load.
    QVERIFY(writeFile(root + QStringLiteral("/broken/uses.txt"), "../nowhere\n"));
    QVERIFY(db::LoadDataSource(*c, root + QStringLiteral("/broken")).contains(QStringLiteral("nowhere")));
}

void TstDbServices::loaderFailureLeavesNothing()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    const QString dir = m_db.file(QStringLiteral("bad-%1").arg(kind));
    QVERIFY(writeFile(dir + QStringLiteral("/schema.sql"), "CREATE TABLE T (ID INTEGER, D DATETIME);\n"));
    QVERIFY(writeFile(dir + QStringLiteral("/rows/T.csv"), "ID,D\n1,2024-01-01\n2,not a date\n"));
    const QString why = db::LoadDataSource(*c, dir);
    QVERIFY(why.contains(QStringLiteral("not a date")));
    QVERIFY(!c->TableExists(QStringLiteral("T")));
    QVERIFY(!c->InTransaction());
    // A column the table does not have.
    QVERIFY(writeFile(dir + QStringLiteral("/rows/T.csv"), "ID,Nope\n1,2\n"));
    QVERIFY(db::LoadDataSource(*c, dir).contains(QStringLiteral("Nope")));
    QVERIFY(!db::LoadDataSource(*c, dir + QStringLiteral("/missing")).isEmpty());
}

void TstDbServices::createDatabase()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    db::Connection admin;
    SetServer(admin, s);
    const QString name = QStringLiteral("vbt_账套_%1").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    m_db.own(name);
    QVERIFY(!admin.DatabaseExists(name));
    const QString why = admin.CreateDatabase(name, sampleDir());
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(admin.DatabaseExists(name));
    db::Connection c;
    SetServer(c, s, name);
    QVERIFY2(c.Open(), qPrintable(c.LastError()));
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Sys_Users")).toInt(), 3);
    QCOMPARE(Scalar(c, QStringLiteral("Select Format(LoginDate, 'yyyy-mm-dd') From Sys_Users Where Code = 'ADMIN'")).toString(),
             QStringLiteral("2024-01-05"));
    QVERIFY(!admin.CreateDatabase(name, {}).isEmpty()); // it exists already
    c.Close();
    QVERIFY2(admin.DropDatabase(name).isEmpty(), qPrintable(admin.LastError()));
    QVERIFY(!admin.DatabaseExists(name));

    // A data source that fails leaves no database behind.
    const QString bad = m_db.file(QStringLiteral("badsource"));
    QVERIFY(writeFile(bad + QStringLiteral("/schema.sql"), "CREATE TABLE T (ID INTEGER);\nCREATE TABLE T (ID INTEGER);\n"));
    const QString name2 = name + QStringLiteral("_b");
    m_db.own(name2);
    QVERIFY(!admin.CreateDatabase(name2, bad).isEmpty());
    QVERIFY(!admin.DatabaseExists(name2));
}

void TstDbServices::createDatabaseRefusals()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    db::Connection admin;
    SetServer(admin, s);
    for (const char* n : {"", "a b", "x\"; DROP DATABASE postgres; --", "a'b", "template1", "a-b"}) {
        QVERIFY2(!admin.CreateDatabase(QString::fromUtf8(n), {}).isEmpty(), n);
        QVERIFY(!admin.LastError().isEmpty());
    }
    QVERIFY(admin.DatabaseExists(QStringLiteral("postgres")));
    // The file kind makes a file and refuses to overwrite one.
    db::Connection file;
    file.SetKind(db::KindFile);
    const QString path = m_db.file(QStringLiteral("made.sys"));
    QVERIFY2(file.CreateDatabase(path, sampleDir()).isEmpty(), qPrintable(file.LastError()));
    QVERIFY(!file.CreateDatabase(path, sampleDir()).isEmpty());
    file.SetSource(path);
    QVERIFY(file.Open());
    QCOMPARE(Scalar(file, QStringLiteral("Select Count(*) From Pub_ParmSet")).toInt(), 2);
    QVERIFY(!file.DropDatabase(path).isEmpty()); // it is open
    file.Close();
    QVERIFY(file.DropDatabase(path).isEmpty());
    QVERIFY(!QFile::exists(path));
}

// The build's generator program makes the same database from the data source.
void TstDbServices::generator()
{
    const QString out = m_db.file(QStringLiteral("gen/vqtest.sys"));
    QProcess p;
    p.start(QStringLiteral(VELBO_MKDATA), {sampleDir(), out});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(out);
    QVERIFY(c.Open());
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Sys_Users Where Name Like 'admin%'")).toInt(), 1);
    c.Close();
    // A second run replaces the file; a failing run leaves the old one.
    p.start(QStringLiteral(VELBO_MKDATA), {sampleDir(), out});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QString bad = m_db.file(QStringLiteral("genbad"));
    QVERIFY(writeFile(bad + QStringLiteral("/schema.sql"), "CREATE TABLE;\n"));
    p.start(QStringLiteral(VELBO_MKDATA), {bad, out});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY(p.exitCode() != 0);
    QVERIFY(!p.readAllStandardError().isEmpty());
    QVERIFY(c.Open());
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Sys_Users")).toInt(), 3);
    c.Close();
    const QStringList left = QDir(m_db.file(QStringLiteral("gen"))).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{QStringLiteral("vqtest.sys")});
}

void TstDbServices::backupRestore()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Acc (ID COUNTER, Code VARCHAR(20), D DATETIME, M TEXT)"));
    EXEC(*c, QStringLiteral("Insert Into Acc (Code, D, M) Values ('before', #2024-01-05 10:00#, '中文')"));
    const QString file = m_db.file(QStringLiteral("acc-%1-20240105100000.bak").arg(KindName(kind)));
    const QString why = c->BackupTo(file);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(QFileInfo(file).size() > 0);

    EXEC(*c, QStringLiteral("Insert Into Acc (Code) Values ('after')"));
    EXEC(*c, QStringLiteral("CREATE TABLE Later (ID INTEGER)"));
    const QString back = c->RestoreFrom(file);
    QVERIFY2(back.isEmpty(), qPrintable(back));
    QVERIFY(c->IsOpen());
    QVERIFY(!c->TableExists(QStringLiteral("Later")));
    db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Acc"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(rs->Value(QStringLiteral("Code")).toString(), QStringLiteral("before"));
    QCOMPARE(rs->Value(QStringLiteral("D")), QVariant(QDateTime(QDate(2024, 1, 5), QTime(10, 0))));
    QCOMPARE(rs->Value(QStringLiteral("M")).toString(), QStringLiteral("中文"));
    // The restored database works as before: case, functions, counters.
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Acc Where Code = 'BEFORE' And Year(D) = 2024")).toInt(), 1);
    EXEC(*c, QStringLiteral("Insert Into Acc (Code) Values ('again')"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select ID From Acc Where Code = 'again'")).toInt(), 2);
}

void TstDbServices::restoreOfBadFileKeepsData()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Acc (ID INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into Acc (ID) Values (1)"));
    const QString junk = m_db.file(QStringLiteral("junk-%1.bak").arg(kind));
    QVERIFY(writeFile(junk, QByteArray(4096, 'x')));
    QVERIFY(!c->RestoreFrom(junk).isEmpty());
    QVERIFY(!c->RestoreFrom(m_db.file(QStringLiteral("none.bak"))).isEmpty());
    QVERIFY(c->IsOpen());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Acc")).toInt(), 1);
    // No restore in the middle of a transaction.
    QVERIFY(c->BeginTrans());
    const QString backup = m_db.file(QStringLiteral("ok-%1.bak").arg(kind));
    QVERIFY(c->BackupTo(backup).isEmpty());
    QVERIFY(!c->RestoreFrom(backup).isEmpty());
    QVERIFY(c->RollbackTrans());
}

// A backup with a stretch of bytes overwritten never replaces the live data.
void TstDbServices::damagedBackupIsRefused()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Acc (ID INTEGER, T VARCHAR(200))"));
    EXEC(*c, QStringLiteral("CREATE INDEX AccT ON Acc (T)"));
    QVERIFY(c->BeginTrans());
    for (int i = 0; i < 3000; ++i)
        QVERIFY(c->Execute(QStringLiteral("Insert Into Acc (ID, T) Values (?, ?)"), {QVariant(i), QVariant(noise(i))}));
    QVERIFY(c->CommitTrans());
    const QString backup = m_db.file(QStringLiteral("damaged-%1.bak").arg(KindName(kind)));
    QVERIFY(c->BackupTo(backup).isEmpty());
    QVERIFY(Damage(backup));
    EXEC(*c, QStringLiteral("Insert Into Acc (ID) Values (-1)"));
    const QString why = c->RestoreFrom(backup);
    QVERIFY(!why.isEmpty());
    QVERIFY(c->IsOpen());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Acc")).toInt(), 3001);
    QCOMPARE(c->CheckIntegrity(), QString());
    QVERIFY(OwnTemps(m_db.dir()).isEmpty());
    if (kind == db::KindFile) {
        QVERIFY2(why.contains(QStringLiteral("损坏")), qPrintable(why));
        // The check itself, on the damaged file.
        db::Connection d;
        d.SetKind(db::KindFile);
        d.SetSource(backup);
        if (d.Open()) QVERIFY(!d.CheckIntegrity().isEmpty());
    }
}

// A folder chosen as the backup is refused for what it is.
void TstDbServices::restoreFromAFolder()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Acc (ID INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into Acc (ID) Values (1)"));
    const QString folder = m_db.file(QStringLiteral("folder-%1.bak").arg(KindName(kind)));
    QVERIFY(QDir().mkpath(folder));
    const QString why = c->RestoreFrom(folder);
    QVERIFY2(why.contains(QStringLiteral("文件夹")), qPrintable(why));
    QVERIFY(c->IsOpen());
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Acc")).toInt(), 1);
}

// Backup names up to the file system's limit of 255 bytes work: the
// temporary beside them does not grow with them.
void TstDbServices::longBackupNames()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Acc (ID INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into Acc (ID) Values (7)"));
    for (int length : {251, 255}) {
        const QString file = m_db.file(QString(length - 4, u'b') + QStringLiteral(".bak"));
        const QString why = c->BackupTo(file);
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1 bytes: %2").arg(length).arg(why)));
        QVERIFY(QFileInfo(file).size() > 0);
        EXEC(*c, QStringLiteral("Delete From Acc"));
        const QString back = c->RestoreFrom(file);
        QVERIFY2(back.isEmpty(), qPrintable(back));
        QCOMPARE(Scalar(*c, QStringLiteral("Select Sum(ID) From Acc")).toInt(), 7);
    }
    // A restore of a file set through a long name of the live file.
    if (kind == db::KindFile) {
        const QString live = m_db.file(QString(251, u'l') + QStringLiteral(".sys"));
        QVERIFY(QFile::copy(c->Source(), live));
        db::Connection l;
        l.SetKind(db::KindFile);
        l.SetSource(live);
        QVERIFY(l.Open());
        QCOMPARE(l.RestoreFrom(m_db.file(QString(251, u'b') + QStringLiteral(".bak"))), QString());
    }
    QVERIFY(OwnTemps(m_db.dir()).isEmpty());
}

// The temporaries that a killed program left beside a backup or a live file
// go at the next attempt; nothing else in the folder does.
void TstDbServices::leftoverTemporaries()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Acc (ID INTEGER)"));
    const QString folder = m_db.file(QStringLiteral("left-%1").arg(KindName(kind)));
    QVERIFY(QDir().mkpath(folder));
    const qint64 gone = DeadPid();
    QVERIFY(gone > 0);
    const QString leftover = OwnTempPrefix() + QString::number(gone) + QStringLiteral("-0badf00d");
    const QString running = OwnTempPrefix() + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-00c0ffee");
    const QString otherComputer = QStringLiteral(".velbo-tmp-00000000-%1-0badf00d").arg(gone);
    const QStringList operatorFiles{QStringLiteral(".old.bak.tmp123456"), QStringLiteral("x.bak.tmp~"),
                                    OwnTempPrefix() + QStringLiteral("notes.txt"), OwnTempPrefix() + QString::number(gone)};
    for (const QString& name : QStringList{leftover, running, otherComputer} + operatorFiles)
        QVERIFY(writeFile(folder + u'/' + name, QByteArray(100000, 'x')));
    QVERIFY(IsOwnTempName(leftover));
    QVERIFY(!IsOwnTempName(otherComputer));

    QCOMPARE(c->BackupTo(folder + QStringLiteral("/a.bak")), QString());
    QStringList expected = QStringList{running, otherComputer, QStringLiteral("a.bak")} + operatorFiles;
    expected.sort();
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QCOMPARE(left, expected);

    // Beside the live file of a file set, at its restore.
    if (kind == db::KindFile) {
        const QString beside = QFileInfo(c->Source()).absolutePath() + u'/' + leftover;
        QVERIFY(writeFile(beside, QByteArray(100000, 'x')));
        QCOMPARE(c->RestoreFrom(folder + QStringLiteral("/a.bak")), QString());
        QVERIFY(!QFileInfo::exists(beside));
    }
    QCOMPARE(RemoveLeftoverTemps(folder), 0);
}

// A backup killed in the middle: the next backup into that folder leaves
// no temporary of it behind.
void TstDbServices::killedBackupLeavesNothing()
{
    DB_OPEN(c, m_db, db::KindFile);
    EXEC(*c, QStringLiteral("CREATE TABLE Big (ID INTEGER, T TEXT)"));
    QVERIFY(c->BeginTrans());
    for (int i = 0; i < 4000; ++i)
        QVERIFY(c->Execute(QStringLiteral("Insert Into Big (ID, T) Values (?, ?)"), {QVariant(i), QVariant(QString(2000, u'x'))}));
    QVERIFY(c->CommitTrans());
    const QString folder = m_db.file(QStringLiteral("killed"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/big.bak");
    int killedInTheMiddle = 0;
    for (int trial = 0; trial < 3; ++trial) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--backup-loop"), c->Source(), target});
        QVERIFY(child.waitForStarted());
        bool seen = false;
        QElapsedTimer t;
        t.start();
        while (!seen && t.elapsed() < 20000) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                if (name.startsWith(u'.')) seen = true;
            if (!seen) QThread::usleep(500);
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        if (seen) ++killedInTheMiddle;
    }
    QVERIFY(killedInTheMiddle > 0);
    QCOMPARE(c->BackupTo(target), QString());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.bak")});
}

// Sets whose names look like the helpers of an earlier version are the
// operator's: a restore of another set leaves them as they are.
void TstDbServices::restoreKeepsSetsWithHelperLikeNames()
{
    const QString file = m_db.file(QStringLiteral("shop.bak"));
    std::unique_ptr<db::Connection> shop = backedUpServerSet(m_db, QStringLiteral("backed up"), file);
    QVERIFY(shop);
    const QString name = shop->DBName();
    EXEC(*shop, QStringLiteral("Update Mark Set Cont = 'later'"));
    for (const char* suffix : {"_vbold", "_vbrestore", "_vbnew"}) {
        db::Connection c;
        SetServer(c, TestServer());
        QCOMPARE(c.CreateDatabase(name + QLatin1String(suffix), {}), QString());
        m_db.own(name + QLatin1String(suffix));
        c.SetDBName(name + QLatin1String(suffix));
        QVERIFY(c.Open());
        EXEC(c, QStringLiteral("CREATE TABLE Mark (Cont VARCHAR(40))"));
        EXEC(c, QStringLiteral("Insert Into Mark (Cont) Values ('%1')").arg(QLatin1String(suffix)));
    }
    QCOMPARE(shop->RestoreFrom(file), QString());
    QCOMPARE(Scalar(*shop, QStringLiteral("Select Cont From Mark")).toString(), QStringLiteral("backed up"));
    QCOMPARE(shop->RestoreDatabase(file, name, true), QString());
    for (const char* suffix : {"_vbold", "_vbrestore", "_vbnew"})
        QCOMPARE(serverMarker(name + QLatin1String(suffix)), QString::fromLatin1(suffix));
    QCOMPARE(serverMarker(name + QStringLiteral("$vbrestore")), QStringLiteral("<missing>"));
    QCOMPARE(serverMarker(name + QStringLiteral("$vbold")), QStringLiteral("<missing>"));
}

// What a killed restore leaves on the server is put right at the next
// restore of that set: a copy that never took the set's place goes, and
// so does a replaced set's data once the set is there; data of the set
// found only under the helper's name takes the set's name again.
void TstDbServices::restoreRecoversLeftovers()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    const QString file = m_db.file(QStringLiteral("set.bak"));
    std::unique_ptr<db::Connection> set = backedUpServerSet(m_db, QStringLiteral("backed up"), file);
    QVERIFY(set);
    const QString name = set->DBName();
    set->Close();
    const QString fresh = name + QStringLiteral("$vbrestore"), old = name + QStringLiteral("$vbold");

    // Killed during pg_restore, and after the swap before the old data went.
    QVERIFY(makeServerDb(m_db, fresh, QStringLiteral("half restored"), QLatin1String(helperMark)));
    QVERIFY(makeServerDb(m_db, old, QStringLiteral("replaced"), QLatin1String(helperMark)));
    QCOMPARE(set->RestoreDatabase(file, name, true), QString());
    QCOMPARE(serverMarker(fresh), QStringLiteral("<missing>"));
    QCOMPARE(serverMarker(old), QStringLiteral("<missing>"));
    QCOMPARE(serverMarker(name), QStringLiteral("backed up"));

    // Killed between the creation of the copy and its comment: the mark it
    // was created with is enough.
    {
        db::Connection admin;
        SetServer(admin, s);
        QVERIFY(admin.Open());
        EXEC(admin, QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 CONNECTION LIMIT 1000003").arg(fresh));
    }
    QCOMPARE(set->RestoreDatabase(file, name, true), QString());
    QCOMPARE(serverMarker(fresh), QStringLiteral("<missing>"));
    {
        db::Connection probe;
        SetServer(probe, s);
        QVERIFY(probe.Open());
        QCOMPARE(Scalar(probe, QStringLiteral("Select datconnlimit From pg_database Where datname = '%1'").arg(name)).toInt(), -1);
    }

    // The set's data under the helper's name only: it is given back, and an
    // import under that name finds the set there.
    db::Connection admin;
    SetServer(admin, s);
    QCOMPARE(admin.EndSessions(name), QString());
    QVERIFY(admin.Open());
    EXEC(admin, QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(name, old));
    EXEC(admin, QStringLiteral("COMMENT ON DATABASE \"%1\" IS '%2'").arg(old, QLatin1String(helperMark)));
    admin.Close();
    QCOMPARE(set->RestoreDatabase(file, name, false), QStringLiteral("数据库已经存在!"));
    QCOMPARE(serverMarker(name), QStringLiteral("backed up"));
    QCOMPARE(serverMarker(old), QStringLiteral("<missing>"));
    QVERIFY(set->Open());
    QCOMPARE(Scalar(*set, QStringLiteral("Select Count(*) From pg_database Where datname = '%1' And shobj_description(oid, 'pg_database') Is Not Null").arg(name)).toInt(), 0);
}

// Databases of a helper's name that carry no mark of the program are not its
// own: a restore leaves them, and the set, as they are and says why.
void TstDbServices::restoreKeepsForeignHelpers()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    const QString file = m_db.file(QStringLiteral("set.bak"));
    std::unique_ptr<db::Connection> set = backedUpServerSet(m_db, QStringLiteral("live"), file);
    QVERIFY(set);
    const QString name = set->DBName();
    for (const QString& helper : {name + QStringLiteral("$vbrestore"), name + QStringLiteral("$vbold")}) {
        QVERIFY(makeServerDb(m_db, helper, QStringLiteral("foreign")));
        const QString why = set->RestoreFrom(file);
        QVERIFY2(why.contains(helper), qPrintable(why));
        QCOMPARE(serverMarker(helper), QStringLiteral("foreign"));
        QVERIFY(set->IsOpen());
        QCOMPARE(Scalar(*set, QStringLiteral("Select Cont From Mark")).toString(), QStringLiteral("live"));
        QVERIFY(dropServerDb(helper));
    }
}

// While another program restores the set, its helper is in use: a second
// restore is refused and leaves it.
void TstDbServices::restoreUnderWayIsLeftAlone()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    const QString file = m_db.file(QStringLiteral("set.bak"));
    std::unique_ptr<db::Connection> set = backedUpServerSet(m_db, QStringLiteral("live"), file);
    QVERIFY(set);
    const QString name = set->DBName();
    const QString fresh = name + QStringLiteral("$vbrestore");
    db::Connection other; // the other program's session on the maintenance database
    SetServer(other, s);
    QVERIFY(other.Open());
    EXEC(other, QStringLiteral("SELECT pg_advisory_lock(hashtext('velbo restore %1'))").arg(name));
    QVERIFY(makeServerDb(m_db, fresh, QStringLiteral("being restored"), QLatin1String(helperMark)));
    const QString why = set->RestoreFrom(file);
    QVERIFY2(why.contains(QStringLiteral("另一个程序")), qPrintable(why));
    QCOMPARE(serverMarker(fresh), QStringLiteral("being restored"));
    other.Close(); // that program ends without finishing
    QCOMPARE(set->RestoreFrom(file), QString());
    QCOMPARE(serverMarker(fresh), QStringLiteral("<missing>"));
    QCOMPARE(Scalar(*set, QStringLiteral("Select Cont From Mark")).toString(), QStringLiteral("live"));
}

// A network restore killed at a random moment: the set is there with its
// data, and the next restore leaves no helper database behind.
void TstDbServices::killedRestoreIsPutRight()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    std::unique_ptr<db::Connection> set = m_db.make(db::KindServer);
    QVERIFY(set);
    const QString name = set->DBName();
    EXEC(*set, QStringLiteral("CREATE TABLE Big (ID INTEGER, T VARCHAR(200))"));
    QVERIFY(set->BeginTrans());
    for (int i = 0; i < 3000; ++i)
        QVERIFY(set->Execute(QStringLiteral("Insert Into Big (ID, T) Values (?, ?)"), {QVariant(i), QVariant(noise(i))}));
    QVERIFY(set->CommitTrans());
    const QString file = m_db.file(QStringLiteral("big.bak"));
    QCOMPARE(set->BackupTo(file), QString());
    set->Close();
    const QString helpers = QStringLiteral("Select Count(*) From pg_database Where datname Like '%1%' And datname <> '%1'").arg(name);
    db::Connection admin;
    SetServer(admin, s);
    QVERIFY(admin.Open());
    for (int trial = 0; trial < 4; ++trial) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--restore-loop"), name, file});
        QVERIFY(child.waitForStarted());
        // Killed while its copy is being filled, or a moment later in the loop.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000 && Scalar(admin, helpers).toInt() == 0) QThread::usleep(2000);
        QThread::usleep(trial * 40000);
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        QCOMPARE(set->RestoreDatabase(file, name, true), QString());
        QCOMPARE(Scalar(admin, helpers).toInt(), 0);
        QCOMPARE(serverMarker(name), QStringLiteral("<no row>")); // there is no Mark table: the set opens
        db::Connection check;
        SetServer(check, s, name);
        QVERIFY(check.Open());
        QCOMPARE(Scalar(check, QStringLiteral("Select Count(*) From Big")).toInt(), 3000);
    }
}

// At the start the program puts right the helpers of every set that killed
// restores left, except those of a restore under way and those not its own.
void TstDbServices::leftoversClearedAtStart()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    std::unique_ptr<db::Connection> a = m_db.make(db::KindServer), b = m_db.make(db::KindServer),
                                    c = m_db.make(db::KindServer);
    QVERIFY(a && b && c);
    const QString gone = QStringLiteral("vbt_gone%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    m_db.own(gone);
    QVERIFY(makeServerDb(m_db, a->DBName() + QStringLiteral("$vbrestore"), QStringLiteral("half"), QLatin1String(helperMark)));
    QVERIFY(makeServerDb(m_db, a->DBName() + QStringLiteral("$vbold"), QStringLiteral("replaced"), QLatin1String(helperMark)));
    QVERIFY(makeServerDb(m_db, gone + QStringLiteral("$vbold"), QStringLiteral("the set"), QLatin1String(helperMark)));
    // b's restore is under way before its helper exists, so that no program
    // starting meanwhile takes the helper for a leftover.
    db::Connection other;
    SetServer(other, s);
    QVERIFY(other.Open());
    EXEC(other, QStringLiteral("SELECT pg_advisory_lock(hashtext('velbo restore %1'))").arg(b->DBName()));
    QVERIFY(makeServerDb(m_db, b->DBName() + QStringLiteral("$vbrestore"), QStringLiteral("under way"), QLatin1String(helperMark)));
    QVERIFY(makeServerDb(m_db, c->DBName() + QStringLiteral("$vbrestore"), QStringLiteral("foreign")));

    db::Connection start;
    SetServer(start, s);
    QCOMPARE(start.ClearRestoreLeftovers(), QString());
    QCOMPARE(serverMarker(a->DBName() + QStringLiteral("$vbrestore")), QStringLiteral("<missing>"));
    QCOMPARE(serverMarker(a->DBName() + QStringLiteral("$vbold")), QStringLiteral("<missing>"));
    QCOMPARE(serverMarker(gone + QStringLiteral("$vbold")), QStringLiteral("<missing>"));
    QCOMPARE(serverMarker(gone), QStringLiteral("the set"));
    QCOMPARE(serverMarker(b->DBName() + QStringLiteral("$vbrestore")), QStringLiteral("under way"));
    QCOMPARE(serverMarker(c->DBName() + QStringLiteral("$vbrestore")), QStringLiteral("foreign"));
    other.Close();
    for (const QString& name : {b->DBName() + QStringLiteral("$vbrestore"), c->DBName() + QStringLiteral("$vbrestore")})
        QVERIFY(dropServerDb(name));
    db::Connection file;
    file.SetKind(db::KindFile);
    QCOMPARE(file.ClearRestoreLeftovers(), QString());
}

void TstDbServices::compact()
{
    QFETCH(int, kind);
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Big (ID INTEGER, T TEXT)"));
    QVERIFY(c->BeginTrans());
    for (int i = 0; i < 200; ++i)
        QVERIFY(c->Execute(QStringLiteral("Insert Into Big (ID, T) Values (?, ?)"), {QVariant(i), QVariant(QString(500, u'x'))}));
    QVERIFY(!c->Compact().isEmpty()); // not inside a transaction
    QVERIFY(c->CommitTrans());
    EXEC(*c, QStringLiteral("Delete * From Big"));
    // A file set's size is its file with the log beside it.
    const auto stored = [&] { return QFileInfo(c->Source()).size() + QFileInfo(c->Source() + QStringLiteral("-wal")).size(); };
    const qint64 before = kind == db::KindFile ? stored() : 0;
    const QString why = c->Compact();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    if (kind == db::KindFile) QVERIFY(stored() < before);
    QVERIFY(c->TableExists(QStringLiteral("Big")));
}

void TstDbServices::endOtherSessions()
{
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    std::unique_ptr<db::Connection> mine = m_db.make(db::KindServer);
    QVERIFY(mine);
    db::Connection other;
    SetServer(other, s, mine->DBName());
    QVERIFY(other.Open());
    QVERIFY(other.Execute(QStringLiteral("Select 1")));
    const QString why = mine->EndOtherSessions(mine->DBName());
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY(mine->Execute(QStringLiteral("Select 1")));
    // The other session is gone; its next statement fails or reconnects, but it does not see a running session.
    QTRY_VERIFY_WITH_TIMEOUT(!Scalar(*mine, QStringLiteral("Select Count(*) From pg_stat_activity Where datname = '")
                                                + mine->DBName() + QStringLiteral("' And pid <> pg_backend_pid()"))
                                  .toInt(),
                             5000);
    db::Connection file;
    file.SetKind(db::KindFile);
    QVERIFY(file.EndOtherSessions(QStringLiteral("x")).isEmpty());
}

// A session lost in the middle of a transaction: the rest of that
// transaction's work is refused until the caller ends it; then the
// connection opens a new session by itself.
void TstDbServices::lostSession_data()
{
    QTest::addColumn<int>("levels");   // nesting of the transaction when the session is lost
    QTest::addColumn<bool>("noticed"); // statements fail on the lost session before the caller ends it
    QTest::addColumn<bool>("commit");  // the caller ends the levels with CommitTrans, otherwise RollbackTrans
    for (int levels : {1, 2})
        for (bool noticed : {true, false})
            for (bool commit : {true, false})
                QTest::addRow("%s, %s, %s", levels == 1 ? "one level" : "nested", noticed ? "noticed" : "unnoticed",
                              commit ? "commit" : "rollback")
                    << levels << noticed << commit;
}

// The server ends the session in the middle of a transaction: its work is
// gone, nothing more goes in until the caller ends the transaction, every
// level ends however it is ended, and then the connection opens a new
// session by itself.
void TstDbServices::lostSession()
{
    QFETCH(int, levels);
    QFETCH(bool, noticed);
    QFETCH(bool, commit);
    const Server s = TestServer();
    if (!s.ok) QFAIL("VELBO_TEST_PG is not set: the network-mode tests need a PostgreSQL server");
    std::unique_ptr<db::Connection> c = m_db.make(db::KindServer);
    QVERIFY(c);
    EXEC(*c, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
    db::Connection killer;
    SetServer(killer, s, c->DBName());
    QVERIFY(killer.Open());
    for (int level = 1; level <= levels; ++level) {
        QVERIFY(c->BeginTrans());
        EXEC(*c, QStringLiteral("Insert Into T (ID) Values (%1)").arg(level * 100));
    }
    QVERIFY(killer.EndOtherSessions(c->DBName()).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(Scalar(killer, QStringLiteral("Select Count(*) From pg_stat_activity Where datname = '") + c->DBName()
                                                 + QStringLiteral("' And pid <> pg_backend_pid()"))
                                  .toInt(),
                              0, 5000);
    if (noticed) {
        QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (2)")));
        QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (3)")));
        QVERIFY(!c->LastError().isEmpty());
        QVERIFY(!c->OpenRecordset(QStringLiteral("Select Count(*) From T")));
        QVERIFY(!c->BeginTrans());
    }
    for (int level = levels; level >= 1; --level) {
        QVERIFY(c->InTransaction());
        if (commit) {
            QVERIFY(!c->CommitTrans());
            QVERIFY(!c->LastError().isEmpty());
        } else {
            // The work is undone, which is all a rollback asks for.
            QVERIFY2(c->RollbackTrans(), qPrintable(c->LastError()));
        }
    }
    QVERIFY(!c->InTransaction());
    QVERIFY(!c->CommitTrans());
    EXEC(*c, QStringLiteral("Insert Into T (ID) Values (4)"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Sum(ID) From T")).toInt(), 4);
    // Transactions work again on the new session.
    QVERIFY(c->BeginTrans());
    EXEC(*c, QStringLiteral("Insert Into T (ID) Values (5)"));
    QVERIFY2(c->CommitTrans(), qPrintable(c->LastError()));
    QCOMPARE(Scalar(killer, QStringLiteral("Select Sum(ID) From T")).toInt(), 9);
}

void TstDbServices::databaseNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters") << "Velbo_MGR" << true;
    QTest::newRow("digits first") << "2024账套" << true;
    QTest::newRow("cjk") << "销售管理" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("quote") << "a\"b" << false;
    QTest::newRow("apostrophe") << "a'b" << false;
    QTest::newRow("semicolon") << "a;b" << false;
    QTest::newRow("dot") << "a.b" << false;
    QTest::newRow("system") << "Template0" << false;
    QTest::newRow("too long") << QString(51, u'a') << false;
}

void TstDbServices::databaseNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(db::Connection::IsValidDatabaseName(name), valid);
}

// With --backup-loop SOURCE TARGET the program backs the file set up over
// and over until it is killed (the killed backup of killedBackupLeavesNothing).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--backup-loop") == 0) {
        db::Connection c;
        c.SetKind(db::KindFile);
        c.SetSource(QString::fromLocal8Bit(argv[2]));
        if (!c.Open()) return 2;
        for (;;)
            if (!c.BackupTo(QString::fromLocal8Bit(argv[3])).isEmpty()) return 3;
    }
    // With --restore-loop DB FILE it restores that server database from the
    // file over and over (the killed restore of killedRestoreIsPutRight).
    if (argc == 4 && qstrcmp(argv[1], "--restore-loop") == 0) {
        db::Connection c;
        SetServer(c, TestServer());
        for (;;)
            if (!c.RestoreDatabase(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[2]), true).isEmpty()) return 3;
    }
    TstDbServices t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_db_services.moc"
