// Whole-database services and data sources: the CSV reader, the loader,
// databases made from a data source (also by the generator program),
// backup and restore, compaction, ending sessions, dropping.
#include "DbFixture.h"
#include "platform/db/DataSource.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace dbtest;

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
    const qint64 before = kind == db::KindFile ? QFileInfo(c->Source()).size() : 0;
    const QString why = c->Compact();
    QVERIFY2(why.isEmpty(), qPrintable(why));
    if (kind == db::KindFile) QVERIFY(QFileInfo(c->Source()).size() < before);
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

QTEST_GUILESS_MAIN(TstDbServices)
#include "tst_db_services.moc"
