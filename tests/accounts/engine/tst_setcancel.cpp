// The account sets' long work stopped by the operator at several moments,
// through the test double of the long-work runner: a stopped backup writes
// no file (an earlier one stays), a stopped restore keeps the live set, a
// stopped import makes no set, a stopped compaction keeps the set; each
// fails without a reason and tells the operator nothing.
#include "EngineFixture.h"
#include "accounts/DbMaint.h"
#include "accounts/ImportSet.h"
#include "accounts/SetFiles.h"
#include "core/System.h"
#include "platform/db/DatabaseFiles.h"
#include "platform/db/DbFixture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WorkRunner.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace enginetest;

namespace {

bool MakeSet(const QString& file, const QString& marker)
{
    if (!MakeFile(file, QStringLiteral("tmpvq")))
        return false;
    auto c = OpenFile(file);
    return c->Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code='CorpName'"), {marker});
}
QString Marker(db::Connection& c) { return Scalar(&c, QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'")); }
QString Marker(const QString& file)
{
    if (!QFileInfo::exists(file))
        return QStringLiteral("<no file>");
    auto c = OpenFile(file);
    return Marker(*c);
}

// Sets the runner to stop the work at the moment (-2 before it starts).
void stopAt(ui::ScriptedWorkRunner& runner, int at)
{
    if (at == -2)
        runner.cancelBeforeStart = true;
    else
        runner.cancelAt = at;
}

void addMoments()
{
    QTest::addColumn<int>("cancelAt");
    QTest::newRow("before the start") << -2;
    QTest::newRow("at the first report") << 0;
    QTest::newRow("in the middle") << 50;
    QTest::newRow("just before the end") << 95;
}

// The run-wide connection settings on the test server for the life of the object.
struct ServerSettings {
    explicit ServerSettings(const dbtest::Server& srv)
    {
        DBSettingValues& s = DBSetting();
        s.DBType = 1;
        s.DBSource = srv.source;
        s.DBUser = srv.user;
        s.DBPwd = srv.password;
    }
    ~ServerSettings() { DBSetting() = DBSettingValues(); }
};

} // namespace

class TstSetCancel : public QObject {
    Q_OBJECT

private slots:
    void init() { m_dialogs->clear(); }

    void setFileWork_data() { addMoments(); }
    void setFileWork()
    {
        QFETCH(int, cancelAt);
        QTemporaryDir dir;
        const QString live = dir.filePath(QStringLiteral("live.sys"));
        const QString earlier = dir.filePath(QStringLiteral("earlier.bak"));
        const QString backup = dir.filePath(QStringLiteral("new.bak"));
        QVERIFY(MakeSet(live, QStringLiteral("live")));
        QVERIFY(MakeSet(earlier, QStringLiteral("earlier")));
        auto set = OpenFile(live);

        ui::ScriptedWorkRunnerScope runner;
        stopAt(*runner, cancelAt);
        // Backups over an earlier file and to a new name.
        for (const QString& target : {earlier, backup}) {
            const Result r = BackupSetFile(*set, live, target);
            QVERIFY(!r);
            QCOMPARE(r.reason, QString());
            QVERIFY(set->IsOpen()); // opened again as after any backup
        }
        QCOMPARE(Marker(earlier), QStringLiteral("earlier"));
        QVERIFY(!QFileInfo::exists(backup));

        // A restore keeps the live set.
        Result r = RestoreSetFile(*set, earlier, live);
        QVERIFY(!r);
        QCOMPARE(r.reason, QString());
        QCOMPARE(Marker(live), QStringLiteral("live"));

        // An import makes no file in the work folder.
        const QString imported = dir.filePath(QStringLiteral("work/imported.sys"));
        r = CopySetFileTo(earlier, imported);
        QVERIFY(!r);
        QCOMPARE(r.reason, QString());
        QVERIFY(!QFileInfo::exists(imported));

        QCOMPARE(dbtest::OwnTemps(dir.path()), QStringList());
        QCOMPARE(dbtest::OwnTemps(dir.filePath(QStringLiteral("work"))), QStringList());
        QCOMPARE(runner->titles, (QStringList{QStringLiteral("正在备份帐套"), QStringLiteral("正在备份帐套"),
                                              QStringLiteral("正在恢复帐套"), QStringLiteral("正在导入帐套")}));
        QCOMPARE(m_dialogs->messages(), QStringList());

        // Let run, each does its work.
        runner->cancelAt.reset();
        runner->cancelBeforeStart = false;
        runner->progress.clear();
        QVERIFY(BackupSetFile(*set, live, backup));
        QCOMPARE(Marker(backup), QStringLiteral("live"));
        QVERIFY(RestoreSetFile(*set, earlier, live));
        QCOMPARE(Marker(live), QStringLiteral("earlier"));
        QVERIFY(CopySetFileTo(backup, imported));
        QCOMPARE(Marker(imported), QStringLiteral("live"));
        int last = -1, ends = 0;
        for (int p : std::as_const(runner->progress)) {
            if (p < last)
                ++ends; // the next work begins again at its start
            last = p;
        }
        QCOMPARE(ends, 2);
        QCOMPARE(runner->progress.last(), 100);
    }

    void compactionStopped()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("set.sys"));
        QVERIFY(MakeSet(file, QStringLiteral("kept")));
        std::unique_ptr<db::Connection> set = OpenFile(file);
        ui::ScriptedWorkRunnerScope runner;
        runner->cancelBeforeStart = true;
        const QString why = DBCompactDatabase(set);
        QVERIFY2(WorkCanceled(why), qPrintable(why));
        QVERIFY(!set); // closed and gone as after any compaction
        QCOMPARE(m_dialogs->messages(), QStringList());
        QCOMPARE(Marker(file), QStringLiteral("kept"));
        for (const QString& side : db::DatabaseSideFiles(file))
            QVERIFY(!QFileInfo::exists(side));
    }

    void serverWork_data() { addMoments(); }
    void serverWork()
    {
        QFETCH(int, cancelAt);
        SKIP_WITHOUT_SERVER(db::KindServer);
        const dbtest::Server srv = dbtest::TestServer();
        ServerSettings settings(srv);
        dbtest::Scratch scratch;
        std::unique_ptr<db::Connection> set = scratch.make(db::KindServer);
        QVERIFY(set);
        QVERIFY(set->Execute(QStringLiteral("Create Table Mark (Cont VARCHAR(20))")));
        QVERIFY(set->Execute(QStringLiteral("Insert Into Mark (Cont) Values ('backed up')")));
        QTemporaryDir dir;
        const QString dump = dir.filePath(QStringLiteral("set.bak"));
        QCOMPARE(DBBackupDatabase(dump, set->DBName(), set.get()), QString());
        QVERIFY(set->Execute(QStringLiteral("Update Mark Set Cont='live'")));

        ui::ScriptedWorkRunnerScope runner;
        stopAt(*runner, cancelAt);
        const QString fresh = dir.filePath(QStringLiteral("fresh.bak"));
        QVERIFY(WorkCanceled(DBBackupDatabase(fresh, set->DBName(), set.get())));
        QVERIFY(!QFileInfo::exists(fresh));
        QVERIFY(WorkCanceled(DBRestoreDatabase(dump, set->DBName())));
        QVERIFY(set->Open());
        QCOMPARE(Scalar(set.get(), QStringLiteral("Select Cont From Mark")), QStringLiteral("live"));
        const QString code = set->DBName() + QStringLiteral("i");
        scratch.own(code);
        const Result r = RestoreSetDump(dump, code);
        QVERIFY(!r);
        QCOMPARE(r.reason, QString());
        db::Connection admin;
        dbtest::SetServer(admin, srv);
        QVERIFY(!admin.DatabaseExists(code));
        QCOMPARE(dbtest::OwnTemps(dir.path()), QStringList());
        QCOMPARE(m_dialogs->messages(), QStringList());
    }

private:
    ui::ScriptedDialogsScope m_dialogs;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstSetCancel t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_setcancel.moc"
