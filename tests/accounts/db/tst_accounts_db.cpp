// Opening an account set (DBAdoConnect, DBAdoDelTable), the server backup,
// restore, session list and compaction, and the data version of a set.
#include "accounts/DbMaint.h"
#include "accounts/DbOpen.h"
#include "accounts/DbVersion.h"
#include "core/SysParm.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/db/DbFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace dbtest;

// The code under test works on process-wide state (DBSetting, CurrentSession, rt::App().Path), so
// every test starts from defaults in init and is undone in cleanup. Tests that need the server
// skip themselves when none is configured. The functions under test mostly return a reason as
// text, where an empty string means success.
class TstAccountsDb : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void connectFile_data();
    void connectFile();
    void connectServer();
    // Supplies the rows that delTable fetches as kind, so the same checks run once per row.
    void delTable_data() { AddKindRows(); }
    void delTable();
    void delTableFailure();
    void dataVersion_data();
    void dataVersion();
    void backupRestoreServer();
    void restoreFailures();
    void backupFailures();
    void backupFile();
    void sessions();
    void compactFile();
    void compactFailure();
    void compactServer();

private:
    // A log that was never written reads as empty, so an empty result also means that nothing was
    // logged.
    QString logText() const { return QString::fromUtf8(m_folder->read(QStringLiteral("Log/ErrorOper.log"))); }
    void useServerSettings(const QString& dbName = {});
    // A server database with a table Goods of n rows, dropped at the end.
    std::unique_ptr<db::Connection> serverSet(int rows);

    // Held by pointer so that each test gets a new folder; its constructor and destructor switch
    // rt::App().Path.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    Scratch m_db;
};

void TstAccountsDb::init()
{
    // The pointer must be null here. A new folder made while an old one lives would remember the
    // old scratch path, and the old one's destructor would then set rt::App().Path back to the
    // program's own, leaving the new folder unused.
    m_folder = std::make_unique<testsupport::ProgramFolder>();
    DBSetting() = DBSettingValues();
    CurrentSession().Reset();
}

// QtTest calls this after a failed test too. A failed QVERIFY leaves the test body at once, so
// clean-up belongs here and not at the end of a test.
void TstAccountsDb::cleanup()
{
    CurrentSession().Reset();
    DBSetting() = DBSettingValues();
    // Covers the databases the tests made as well as names they only claimed with own().
    m_db.dropAll();
    // Puts rt::App().Path back and deletes the folder with its log, which gives the next init the
    // null pointer it relies on.
    m_folder.reset();
}

// Fills the settings that DBAdoConnect, DBRestoreDatabase and the session calls work from. Type 1
// selects the server, 0 a file. Changing them later does not move a connection that Scratch has
// already opened.
void TstAccountsDb::useServerSettings(const QString& dbName)
{
    const Server s = TestServer();
    DBSettingValues& d = DBSetting();
    d.DBType = 1;
    d.DBSource = s.source;
    d.DBUser = s.user;
    d.DBPwd = s.password;
    d.DBName = dbName;
}

// Returns null on failure instead of using QVERIFY, whose plain return does not compile in a
// function with a result. Callers check the pointer themselves.
std::unique_ptr<db::Connection> TstAccountsDb::serverSet(int rows)
{
    auto c = m_db.make(db::KindServer);
    if (!c) return nullptr;
    if (!c->Execute(QStringLiteral("CREATE TABLE Goods (ID INTEGER, Code VARCHAR(20), Name VARCHAR(50))"))) {
        qWarning() << c->LastError();
        return nullptr;
    }
    // IDs start at 1: rows = 3 gives G1 to G3, rows = 0 an empty table. The Chinese names send
    // non-ASCII text through the parameters.
    for (int i = 1; i <= rows; ++i)
        c->Execute(QStringLiteral("Insert Into Goods (ID, Code, Name) Values (?, ?, ?)"),
                   {QVariant(i), QVariant(QStringLiteral("G%1").arg(i)), QVariant(QStringLiteral("货品%1").arg(i))});
    return c;
}

// --- DBAdoConnect -------------------------------------------------------------------

void TstAccountsDb::connectFile_data()
{
    QTest::addColumn<QString>("state"); // good, missing, damaged
    QTest::newRow("good file") << "good";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("damaged file") << "damaged";
}

// One body for the three states: the file is prepared, the holder gets an older connection, and
// DBAdoConnect has to replace it. Success is silent; a failure empties the holder and shows
// exactly one message.
void TstAccountsDb::connectFile()
{
    QFETCH(QString, state);
    const QString file = m_folder->file(QStringLiteral("Set1.sys"));
    if (state == u"good") {
        db::Connection maker;
        maker.SetKind(db::KindFile);
        QCOMPARE(maker.CreateDatabase(file, {}), QString());
    } else if (state == u"damaged") {
        // 49 bytes repeated 40 times make 1960 bytes, so the file is refused for its content and
        // not for being empty or tiny.
        m_folder->write(QStringLiteral("Set1.sys"), QByteArray("this is no database, only text of some length ...").repeated(40));
    }
    // A missing file reads as empty bytes, so the comparison at the end holds for that state as
    // well.
    const QByteArray before = m_folder->read(QStringLiteral("Set1.sys"));
    DBSetting().DBType = 0;
    DBSetting().DBSource = file;
    // Must have no effect: after a good open the connection carries a different password.
    DBSetting().DBPwd = QStringLiteral("ignored for files");

    ui::ScriptedDialogsScope dialogs;
    // Whatever the holder had before is replaced.
    auto previous = std::make_unique<db::Connection>();
    // Kept only to compare addresses. Ownership moves into the holder, so this pointer must not be
    // followed after the connect.
    db::Connection* old = previous.get();
    gDbAdoRef() = std::move(previous);
    // The holder is passed by reference because the call replaces or empties it.
    const bool ok = DBAdoConnect(gDbAdoRef());
    QCOMPARE(ok, state == u"good");
    if (ok) {
        QVERIFY(gDbAdo() && gDbAdo() != old && gDbAdo()->IsOpen());
        QCOMPARE(gDbAdo()->Source(), file);
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(gDbAdo()->Password(), QStringLiteral("kambri_830297"));
        return;
    }
    // A failed file open leaves no object at all, whereas a failed server open keeps the unopened
    // one; connectServer checks that side.
    QVERIFY(!gDbAdo());
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->messages().first().endsWith(QStringLiteral("连接失败！")), qPrintable(dialogs->messages().first()));
    QVERIFY(dialogs->messages().first().size() > int(QStringLiteral("连接失败！").size())); // the reason comes first
    // A failed open leaves the file as it was (a missing one is not made).
    QCOMPARE(QFileInfo::exists(file), state != u"missing");
    QCOMPARE(m_folder->read(QStringLiteral("Set1.sys")), before);
}

// Covers one good connect and two failures in sequence on the same holder, so each call also has
// to cope with what the one before left there.
void TstAccountsDb::connectServer()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    auto set = serverSet(1);
    QVERIFY(set);
    ui::ScriptedDialogsScope dialogs;

    useServerSettings(set->DBName().toUpper()); // names are not case-sensitive on the server
    QVERIFY(DBAdoConnect(gDbAdoRef()));
    QVERIFY(gDbAdo()->IsOpen());
    QCOMPARE(gDbAdo()->Kind(), int(db::KindServer));
    // One row matches serverSet(1), which shows that the upper-case name led to the same database
    // and not to a new one.
    QCOMPARE(gDbAdo()->OpenRecordset(QStringLiteral("Select Count(*) From Goods"))->Value(0).toInt(), 1);

    // A missing database: false, no message, the unopened object stays.
    useServerSettings(QStringLiteral("vbt_no_such_set"));
    QVERIFY(!DBAdoConnect(gDbAdoRef()));
    QVERIFY(gDbAdo());
    QVERIFY(!gDbAdo()->IsOpen());
    // With no message box on this path, LastError on the kept object is where the caller finds the
    // reason.
    QVERIFY(!gDbAdo()->LastError().isEmpty());
    QCOMPARE(gDbAdo()->DBName(), QStringLiteral("vbt_no_such_set"));
    // An unreachable server: the same.
    DBSetting().DBSource = QStringLiteral("127.0.0.1:1");
    QVERIFY(!DBAdoConnect(gDbAdoRef()));
    QVERIFY(gDbAdo() && !gDbAdo()->IsOpen());
    // Checked once for all three connects: server failures stay silent, while a file failure shows
    // a message.
    QVERIFY(dialogs->messages().isEmpty());
}

// --- DBAdoDelTable --------------------------------------------------------------------

void TstAccountsDb::delTable()
{
    QFETCH(int, kind);
    if (kind == db::KindServer && !TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    DB_OPEN(c, m_db, kind);
    EXEC(*c, QStringLiteral("CREATE TABLE Sys_Log (ID INTEGER, Memo VARCHAR(50))"));
    EXEC(*c, QStringLiteral("CREATE TABLE Keep (ID INTEGER)"));
    for (int i = 0; i < 3; ++i) {
        EXEC(*c, QStringLiteral("Insert Into Sys_Log (ID, Memo) Values (%1, 'x')").arg(i));
        // Keep gets the same three rows, so a delete that reached beyond the named table would
        // show in its count.
        EXEC(*c, QStringLiteral("Insert Into Keep (ID) Values (%1)").arg(i));
    }
    DBAdoDelTable(c, QStringLiteral("Sys_Log"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Sys_Log")).toInt(), 0);
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Keep")).toInt(), 3);
    // An empty log is the sign of success, as DBAdoDelTable reports its failures there.
    QVERIFY(logText().isEmpty());
}

// DBAdoDelTable gives its caller no result to check, so the failure is seen from two sides: the
// row is still there and the log has an entry.
void TstAccountsDb::delTableFailure()
{
    DB_OPEN(c, m_db, db::KindFile);
    EXEC(*c, QStringLiteral("CREATE TABLE Keep (ID INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into Keep (ID) Values (1)"));
    // The name goes in unchanged: a name with a blank is the caller's concern.
    DBAdoDelTable(c, QStringLiteral("Keep Where 1=0 Or"));
    QCOMPARE(Scalar(*c, QStringLiteral("Select Count(*) From Keep")).toInt(), 1);
    // The entry quotes the name as it was passed, which lets a reader of the log find the faulty
    // call.
    QVERIFY2(logText().contains(QStringLiteral("mdlSystemDBAdoDelTable(Keep Where 1=0 Or)")), qPrintable(logText()));
    DBAdoDelTable(nullptr, QStringLiteral("Keep"));
    // One entry from the bad name and one from the null connection, which is logged and does not
    // crash.
    QCOMPARE(logText().count(QStringLiteral("DBAdoDelTable")), 2);
}

// --- GetDBVer ----------------------------------------------------------------------------

void TstAccountsDb::dataVersion_data()
{
    QTest::addColumn<QString>("columnType"); // empty: no table
    QTest::addColumn<QStringList>("values"); // literals of the rows
    // The switch is ParmSet().UsePermGroup, which GetDBVer may set as a side effect.
    QTest::addColumn<int>("switchBefore");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("switchAfter");
    QTest::newRow("no table") << "" << QStringList() << 0 << 0 << 0;
    QTest::newRow("no row") << "INTEGER" << QStringList() << 0 << 0 << 0;
    // The largest value counts, not the first or last row, and the Null among them does not
    // disturb it: 3, 14, Null gives 14, one below the limit.
    QTest::newRow("largest below 15") << "INTEGER" << QStringList{"3", "14", "Null"} << 0 << 14 << 0;
    QTest::newRow("15 sets the switch") << "INTEGER" << QStringList{"15", "2"} << 0 << 15 << 1;
    // A version below 15 leaves a switch that is already 1 alone; GetDBVer only ever turns it on
    // in these rows.
    QTest::newRow("switch never reset") << "INTEGER" << QStringList{"3"} << 1 << 3 << 1;
    // Rounding decides the switch here: 14.5 goes to the even 14 and leaves it at 0, whereas
    // rounding half up would give 15 and set it.
    QTest::newRow("half to even") << "NUMERIC(18,4)" << QStringList{"14.5"} << 0 << 14 << 0;
    // 15.5 lies between 15 and 16 and goes to the even 16, which is at or above 15, so the switch
    // is set.
    QTest::newRow("half up to 16") << "NUMERIC(18,4)" << QStringList{"15.5"} << 0 << 16 << 1;
    // Text that is no number counts as 0 and raises nothing, even though it contains 15.
    QTest::newRow("no number") << "VARCHAR(20)" << QStringList{"'v15'"} << 0 << 0 << 0;
}

void TstAccountsDb::dataVersion()
{
    QFETCH(QString, columnType);
    QFETCH(QStringList, values);
    QFETCH(int, switchBefore);
    QFETCH(int, version);
    QFETCH(int, switchAfter);
    for (int kind : {int(db::KindFile), int(db::KindServer)}) {
        // Passes over the server instead of skipping, because QSKIP would leave the function and
        // mark the whole row as skipped although the file half has run.
        if (kind == db::KindServer && !TestServer().ok) continue;
        // A new database in each round, so the table of the round before is not in the way.
        auto c = m_db.make(kind);
        QVERIFY(c);
        if (!columnType.isEmpty()) {
            EXEC(*c, QStringLiteral("CREATE TABLE Sys_DBInfo (DBVer %1, Memo VARCHAR(20))").arg(columnType));
            for (const QString& v : values) EXEC(*c, QStringLiteral("Insert Into Sys_DBInfo (DBVer) Values (%1)").arg(v));
        }
        // No row expects 99, so finding the version here proves that GetDBVer stored its result,
        // also when that result is 0.
        DataVersion().DBVer = 99;
        // Set again in each round, because the file round may have changed it.
        ParmSet().UsePermGroup = switchBefore;
        QCOMPARE(GetDBVer(c.get()), version);
        QCOMPARE(DataVersion().DBVer, version);
        QCOMPARE(int(ParmSet().UsePermGroup), switchAfter);
    }
    // Without a connection the version is 0, the same as for a set that has no version table.
    QCOMPARE(GetDBVer(nullptr), 0);
}

// --- server backup and restore ----------------------------------------------------------

void TstAccountsDb::backupRestoreServer()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    auto set = serverSet(3);
    QVERIFY(set);
    useServerSettings(set->DBName());
    const QString bak = m_folder->file(QStringLiteral("Set1 20260102030405.bak"));

    QCOMPARE(DBBackupDatabase(bak, set->DBName(), set.get(), false), QString());
    QVERIFY(QFileInfo(bak).size() > 0);
    // A second backup to the same path replaces the first.
    EXEC(*set, QStringLiteral("Insert Into Goods (ID, Code, Name) Values (4, 'G4', '第四')"));
    // The first backup held three rows and this one holds four, so the count of 4 in the copy
    // shows which of them the file contains.
    QCOMPARE(DBBackupDatabase(bak, set->DBName(), set.get(), false), QString());
    // From here on the live set has 1 row and the backup 4, so each later count tells whether a
    // database was kept or restored.
    EXEC(*set, QStringLiteral("Delete From Goods Where ID > 1"));

    // Into a new database: it is created with the backup's rows.
    const QString copy = set->DBName() + QStringLiteral("_copy");
    // Claimed before the restore creates it, so that a restore failing halfway still leaves its
    // database to be dropped in cleanup.
    m_db.own(copy);
    QCOMPARE(DBRestoreDatabase(bak, copy, QString(), 1, false), QString());
    {
        db::Connection c;
        SetServer(c, TestServer(), copy);
        QVERIFY2(c.Open(), qPrintable(c.LastError()));
        QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Goods")).toInt(), 4);
        // Reads back the one non-ASCII name that was added just before the second backup, so the
        // text encoding is checked over the whole round trip.
        QCOMPARE(Scalar(c, QStringLiteral("Select Name From Goods Where ID=4")).toString(), QStringLiteral("第四"));
    }
    // Without replace an existing database is refused and kept.
    QCOMPARE(DBRestoreDatabase(bak, set->DBName(), QString(), 1, false), QStringLiteral("数据库已经存在!"));
    QCOMPARE(Scalar(*set, QStringLiteral("Select Count(*) From Goods")).toInt(), 1);

    // With replace it is overwritten; every session on it is ended first,
    // another computer's included.
    db::Connection other;
    // A second connection stands for the other computer. With the one in set, at least two
    // sessions are open on the database when the replace begins.
    SetServer(other, TestServer(), set->DBName());
    QVERIFY(other.Open());
    QVERIFY(DBServerSessions(set->DBName()).size() >= 2);
    QCOMPARE(DBRestoreDatabase(bak, set->DBName(), QString(), 1, true), QString());
    // Neither connection has run a statement since the restore, so none has come back yet. A query
    // placed above this line would break the check.
    QVERIFY(DBServerSessions(set->DBName()).isEmpty());
    // The sessions come back on the restored database at their next statement.
    QCOMPARE(Scalar(other, QStringLiteral("Select Count(*) From Goods")).toInt(), 4);
    // Opened on no particular database, just to ask the server whether a replace left one of its
    // two suffixed databases behind.
    db::Connection admin;
    SetServer(admin, TestServer());
    QVERIFY(!admin.DatabaseExists(set->DBName() + QStringLiteral("_vbrestore")));
    QVERIFY(!admin.DatabaseExists(set->DBName() + QStringLiteral("_vbold")));
}

void TstAccountsDb::restoreFailures()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    auto set = serverSet(2);
    QVERIFY(set);
    useServerSettings(set->DBName());
    // The text begins with PGDMP, the signature of a PostgreSQL archive, so a look at the first
    // bytes is not enough to refuse it; the failure has to come from reading the rest.
    m_folder->write(QStringLiteral("bad.bak"), QByteArray("PGDMP but not really").repeated(10));

    // A damaged backup leaves the existing database as it was.
    const QString why = DBRestoreDatabase(m_folder->file(QStringLiteral("bad.bak")), set->DBName(), QString(), 1, true);
    QVERIFY(!why.isEmpty());
    QCOMPARE(Scalar(*set, QStringLiteral("Select Count(*) From Goods")).toInt(), 2);
    db::Connection admin;
    SetServer(admin, TestServer());
    QVERIFY(!admin.DatabaseExists(set->DBName() + QStringLiteral("_vbrestore")));

    // A missing file, a bad name, an unreachable server: a reason, nothing done.
    QVERIFY(!DBRestoreDatabase(m_folder->file(QStringLiteral("none.bak")), set->DBName()).isEmpty());
    // This name and the next are passed with the damaged file, so no restorable data is ever aimed
    // at them.
    QVERIFY(!DBRestoreDatabase(m_folder->file(QStringLiteral("bad.bak")), QStringLiteral("x'; drop database postgres; --")).isEmpty());
    QVERIFY(!DBRestoreDatabase(m_folder->file(QStringLiteral("bad.bak")), QStringLiteral("postgres")).isEmpty());
    DBSetting().DBSource = QStringLiteral("127.0.0.1:1");
    QVERIFY(!DBRestoreDatabase(m_folder->file(QStringLiteral("bad.bak")), set->DBName()).isEmpty());
    // set still answers although DBSource now points nowhere, because its connection was made
    // before that and does not follow the settings.
    QCOMPARE(Scalar(*set, QStringLiteral("Select Count(*) From Goods")).toInt(), 2);
}

void TstAccountsDb::backupFailures()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    auto set = serverSet(1);
    QVERIFY(set);
    // Stands for the operator's last good backup. A failing backup to the same path must not empty
    // or replace it.
    m_folder->write(QStringLiteral("old.bak"), QByteArray("an earlier backup"));
    const QString bak = m_folder->file(QStringLiteral("old.bak"));
    // A database that is not there, a name that is no name: the earlier file stays.
    QVERIFY(!DBBackupDatabase(bak, QStringLiteral("vbt_no_such_db"), set.get()).isEmpty());
    QVERIFY(!DBBackupDatabase(bak, QStringLiteral("a b"), set.get()).isEmpty());
    QCOMPARE(m_folder->read(QStringLiteral("old.bak")), QByteArray("an earlier backup"));
    QVERIFY(logText().contains(QStringLiteral("DBBackupDatabase")));
    QVERIFY(!DBBackupDatabase(bak, set->DBName(), nullptr).isEmpty());
    // A folder that is not there.
    QVERIFY(!DBBackupDatabase(m_folder->file(QStringLiteral("no/such/dir/x.bak")), set->DBName(), set.get()).isEmpty());
}

// A file set is backed up while it is open. The database name stays empty, since the connection
// itself says which file is meant.
void TstAccountsDb::backupFile()
{
    DB_OPEN(c, m_db, db::KindFile);
    EXEC(*c, QStringLiteral("CREATE TABLE Goods (ID INTEGER)"));
    EXEC(*c, QStringLiteral("Insert Into Goods (ID) Values (7)"));
    const QString bak = m_folder->file(QStringLiteral("copy.bak"));
    QCOMPARE(DBBackupDatabase(bak, QString(), c), QString());
    db::Connection b;
    b.SetKind(db::KindFile);
    b.SetSource(bak);
    QVERIFY(b.Open());
    // The copy is opened as a set of its own, and the value 7 shows that the row went with it, not
    // just the table.
    QCOMPARE(Scalar(b, QStringLiteral("Select ID From Goods")).toInt(), 7);
}

void TstAccountsDb::sessions()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    // No rows are needed, only a database with one session on it.
    auto set = serverSet(0);
    QVERIFY(set);
    useServerSettings(set->DBName());
    // PostgreSQL's own number for the session behind set. The list must hold exactly this one, so
    // the session that does the asking may not appear in it.
    const int own = Scalar(*set, QStringLiteral("Select pg_backend_pid()")).toInt();
    QString error;
    QCOMPARE(DBServerSessions(set->DBName(), &error), QList<int>{own});
    QCOMPARE(error, QString());
    QCOMPARE(DBEndSessions(set->DBName()), QString());
    // Ended sessions come back with their next statement, so set must not be used between the two
    // calls.
    QVERIFY(DBServerSessions(set->DBName()).isEmpty());
    DBSetting().DBSource = QStringLiteral("127.0.0.1:1");
    // An empty list alone can mean no sessions or no server; the error text tells the two apart.
    QVERIFY(DBServerSessions(set->DBName(), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(!DBEndSessions(set->DBName()).isEmpty());
}

// --- compaction ---------------------------------------------------------------------------

void TstAccountsDb::compactFile()
{
    const QString file = m_folder->file(QStringLiteral("Big.sys"));
    {
        // The block closes the maker before the size is taken and the set is opened through
        // DBAdoConnect.
        db::Connection maker;
        maker.SetKind(db::KindFile);
        QCOMPARE(maker.CreateDatabase(file, {}), QString());
        maker.SetSource(file);
        QVERIFY(maker.Open());
        EXEC(maker, QStringLiteral("CREATE TABLE Goods (ID INTEGER, Memo TEXT)"));
        // One transaction around the 2000 inserts avoids a commit for each row.
        QVERIFY(maker.BeginTrans());
        const QString memo = QString(400, u'x');
        // 2000 rows of 400 characters make 800,000 characters of memo text, which is what gives
        // the file its size.
        for (int i = 0; i < 2000; ++i) QVERIFY(maker.Execute(QStringLiteral("Insert Into Goods (ID, Memo) Values (?, ?)"), {QVariant(i), QVariant(memo)}));
        QVERIFY(maker.CommitTrans());
        // Leaves the rows 0 to 9, about 4,000 characters. The space of the deleted rows stays in
        // the file until it is compacted.
        EXEC(maker, QStringLiteral("Delete From Goods Where ID >= 10"));
    }
    const qint64 before = QFileInfo(file).size();
    DBSetting().DBSource = file;
    QVERIFY(DBAdoConnect(gDbAdoRef()));
    ui::ScriptedDialogsScope dialogs;
    // Takes the holder by reference and leaves it empty on success as well, so a caller has to
    // connect again before going on, as the last lines here do.
    QCOMPARE(DBCompactDatabase(gDbAdoRef()), QString());
    QVERIFY(!gDbAdo());
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功压缩数据库了！")});
    // 0x70 masks the icon bits of a message box style, leaving out buttons and default button.
    // Information is 64, or 0x40.
    QCOMPARE(dialogs->shown().first().style & 0x70, int(ui::vbInformation));
    // 10 of 2000 rows is half a percent, so a quarter of the old size leaves ample room for the
    // fixed part of a database file.
    QVERIFY2(QFileInfo(file).size() < before / 4, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(QFileInfo(file).size())));
    QVERIFY(DBAdoConnect(gDbAdoRef()));
    QCOMPARE(Scalar(*gDbAdo(), QStringLiteral("Select Count(*) From Goods")).toInt(), 10);
}

void TstAccountsDb::compactFailure()
{
    ui::ScriptedDialogsScope dialogs;
    // No set open: a warning, not the success message.
    std::unique_ptr<db::Connection> none;
    QVERIFY(!DBCompactDatabase(none).isEmpty());
    // A set whose file has gone.
    auto gone = std::make_unique<db::Connection>();
    gone->SetKind(db::KindFile);
    gone->SetSource(m_folder->file(QStringLiteral("gone.sys")));
    QVERIFY(!DBCompactDatabase(gone).isEmpty());
    // The holder is emptied after a failure too, so a caller cannot go on with the old connection
    // in either case.
    QVERIFY(!gone);
    QCOMPARE(dialogs->messages().size(), 2);
    // Only the start is compared, because the reason that follows differs between the two cases.
    for (const QString& m : dialogs->messages()) QVERIFY2(m.startsWith(QStringLiteral("压缩数据库失败：")), qPrintable(m));
    QVERIFY(!dialogs->messages().contains(QStringLiteral("已经成功压缩数据库了！")));
    // Trying to open a missing file database must not leave a new, empty one in its place.
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("gone.sys"))));
    QCOMPARE(logText().count(QStringLiteral("DBCompactDatabase")), 2);
}

void TstAccountsDb::compactServer()
{
    if (!TestServer().ok) QSKIP("VELBO_TEST_PG is not set");
    auto set = serverSet(5);
    QVERIFY(set);
    // Copied first, since set is null after the call and its name would be gone.
    const QString name = set->DBName();
    ui::ScriptedDialogsScope dialogs;
    // The holder here is a local pointer and not the run's own connection; the call works on
    // whichever holder it is given.
    QCOMPARE(DBCompactDatabase(set), QString());
    QVERIFY(!set);
    QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功压缩数据库了！")});
    db::Connection c;
    SetServer(c, TestServer(), name);
    QVERIFY(c.Open());
    QCOMPARE(Scalar(c, QStringLiteral("Select Count(*) From Goods")).toInt(), 5);
}

// No GUI application is needed, because the scripted dialogs only record the messages.
QTEST_GUILESS_MAIN(TstAccountsDb)
#include "tst_accounts_db.moc"
