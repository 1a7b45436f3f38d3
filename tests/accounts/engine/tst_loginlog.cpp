/*
 * Checks the login record that a program run keeps in Sys_Log and the check that forces a run out
 * when the same user logs in later at another address. Each test that needs an account set opens a
 * fresh one as the global connection, writes the run's record, and may add rows that stand for
 * other runs. A fixed clock makes the stored times exact, and scripted dialogs catch the messages.
 * Settings, connection and databases are global state, so cleanup puts them back after each test.
 */
#include "platform/db/DbFixture.h"
#include "EngineFixture.h"
#include "TestSupport.h"
#include "accounts/DbOpen.h"
#include "accounts/LoginLog.h"
#include "core/Session.h"
#include "core/System.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QRandomGenerator>

using namespace enginetest;

namespace {
// The run starts at 10:00 and the clock stands at 10:30, so a start time and a refresh time can't
// be mistaken for each other in a stored row.
const QString kStart = QStringLiteral("2026-03-01 10:00:00");
const QDateTime kClock(QDate(2026, 3, 1), QTime(10, 30, 0));
// Names the address of the other login, not that of this run.
const QString kForced = QStringLiteral("系统检测到用户名【Admin】,在IP=[10.0.0.2]上登录！您将被迫下线！");
const QString kLost = QStringLiteral("因为长时间不动，单机数据库连接自动断开了,请关闭软件之后再重新打开！");
} // namespace

class TstLoginLog : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    // Server databases made by the current test; cleanup drops them and empties the list.
    QStringList m_dropLater;
    ui::ScriptedDialogsScope* m_dialogs = nullptr;

    // Opens a fresh account set of that kind as the run's set, with the
    // connection settings that reconnect it.
    bool openSet(int kind)
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>();
        DBSettingValues& s = DBSetting();
        // Starts from default settings, so nothing from the other kind of database is carried
        // over.
        s = DBSettingValues();
        s.DBType = kind;
        if (kind == db::KindFile) {
            s.DBSource = m_prog->file(QStringLiteral("set.sys"));
            if (!MakeFile(s.DBSource, QStringLiteral("tmpvq")))
                return false;
        } else {
            const dbtest::Server srv = dbtest::TestServer();
            db::Connection admin;
            dbtest::SetServer(admin, srv);
            // A random name keeps test runs that share one server from meeting in the same
            // database.
            s.DBName = QStringLiteral("vbt_ll_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            const QString why = admin.CreateDatabase(s.DBName, SourceData(QStringLiteral("tmpvq")));
            if (!why.isEmpty()) {
                qWarning("%s", qPrintable(why));
                return false;
            }
            // Noted only once the database exists, so cleanup has nothing to drop after a failed
            // creation.
            m_dropLater << s.DBName;
            s.DBSource = srv.source;
            s.DBUser = srv.user;
            s.DBPwd = srv.password;
        }
        // Connects from the settings just filled in. They must stay in place during the test,
        // because CheckSingleLogin reconnects after a lost connection.
        return DBAdoConnect(gDbAdoRef());
    }

    // The key goes into BillCode and decides whether the row counts as an earlier or later run. A
    // failing QVERIFY leaves just this helper: the test is marked failed, but its caller carries
    // on.
    void addRun(const QString& key, const QString& user, const QString& result, const QString& action,
                const QString& ip)
    {
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, LoginUserName, Resultion, Action, "
                                                 "ComputerIP) Values (?, ?, ?, ?, ?)"),
                                  {key, user, result, action, ip}));
    }

    QString ownRow()
    {
        return Scalar(gDbAdo(), QStringLiteral("Select LoginUserName, Action, Resultion, OccurTime, ComputerIP From "
                                               "Sys_Log Where BillCode='") + LoginRunKey() + QLatin1Char('\''));
    }

private slots:
    void initTestCase()
    {
        // Set before any test asks for the run key, which begins with this time.
        Start().StartTimeKey = kStart;
        Start().LocalIP = QStringLiteral("10.0.0.1");
        Start().PCName = QStringLiteral("PC1");
        Start().WinUserName = QStringLiteral("op");
        LoginUser().UserName = QStringLiteral("Admin");
        rt::FixClock(kClock);
        m_dialogs = new ui::ScriptedDialogsScope;
    }
    void cleanupTestCase()
    {
        delete m_dialogs;
        rt::SetClock({});
    }
    // One dialog scope serves all tests, so messages of the previous test must go first.
    void init() { (*m_dialogs)->clear(); }
    void cleanup()
    {
        // The set is closed before its database is dropped, as a server can refuse to drop one
        // that is still in use, and before the program folder is released.
        CloseDbAdo();
        if (!m_dropLater.isEmpty()) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : m_dropLater)
                admin.DropDatabase(n);
            m_dropLater.clear();
        }
        DBSetting() = DBSettingValues();
        m_prog.reset();
    }

    void runKeyIsFixedAndOrderedByStart()
    {
        const QString key = LoginRunKey();
        QCOMPARE(LoginRunKey(), key);
        QVERIFY(key.startsWith(kStart));
        QVERIFY(key.size() > kStart.size());
        // The key is the start time plus a suffix, and that suffix has to fit the column too.
        QVERIFY(key.size() <= 50); // fits Sys_Log.BillCode
        QVERIFY(key > kStart);
        // Compared as text, the last digit of the seconds decides before the suffix is reached:
        // "...10:00:00" plus anything sorts below "...10:00:01". Keys therefore order runs by
        // their start second.
        QVERIFY(key < QStringLiteral("2026-03-01 10:00:01"));
    }

    void loginRecord_data() { dbtest::AddKindRows(); }
    void loginRecord()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        QVERIFY(openSet(kind));
        QVERIFY(SetLoginResult(QStringLiteral("Admin"), 1));
        QCOMPARE(ownRow(), QStringLiteral("Admin|Login|1|2026-03-01 10:30:00|10.0.0.1"));
        QCOMPARE(Scalar(gDbAdo(), QStringLiteral("Select ComputerName, ComputerUser From Sys_Log")),
                 QStringLiteral("PC1|op"));

        // With no name given the record still says Admin, and only the result turns to 0.
        QVERIFY(SetLoginResult(QString(), 0));
        QCOMPARE(ownRow(), QStringLiteral("Admin|Login|0|2026-03-01 10:30:00|10.0.0.1"));

        // A re-login of the run renews its one record.
        QVERIFY(SetLoginResult(QStringLiteral("Wang"), 1));
        QCOMPARE(Scalar(gDbAdo(), QStringLiteral("Select Count(*) From Sys_Log")), QStringLiteral("1"));
        QCOMPARE(ownRow(), QStringLiteral("Wang|Login|1|2026-03-01 10:30:00|10.0.0.1"));
    }

    void setLoginResultWithoutSet()
    {
        // Cleanup closed the set of the test before, so there is no connection and the call
        // reports failure.
        QVERIFY(!gDbAdo());
        QVERIFY(!SetLoginResult(QStringLiteral("Admin"), 1));
    }

    void checkSingleLogin_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("others"); // key|user|result|action|ip
        QTest::addColumn<bool>("goesOn");
        struct Case {
            const char* name;
            QStringList others;
            bool goesOn;
        };
        // Five minutes after this run's start, so its key sorts above the run key.
        const QString later = QStringLiteral("2026-03-01 10:05:00");
        // To force the run out, a row must have a later key, the same user, result 1, the action
        // Login and another address. Most cases change one of these. The bare start time sorts
        // below the run key, which is longer, so it isn't later. In the last case the 10:05 row at
        // this address settles it, and the 11:00 row elsewhere isn't considered.
        const QList<Case> cases = {
            {"later run elsewhere", {later + "|Admin|1|Login|10.0.0.2"}, false},
            {"later run here", {later + "|Admin|1|Login|10.0.0.1"}, true},
            {"later run of another user", {later + "|Wang|1|Login|10.0.0.2"}, true},
            {"later run ended", {later + "|Admin|0|Login|10.0.0.2"}, true},
            {"later action row", {later + "|Admin|1|删除|10.0.0.2"}, true},
            {"earlier run", {"2026-02-28 09:00:00|Admin|1|Login|10.0.0.2"}, true},
            {"same second, key of the second only", {kStart + "|Admin|1|Login|10.0.0.2"}, true},
            {"earliest later run decides",
             {later + "|Admin|1|Login|10.0.0.1", "2026-03-01 11:00:00|Admin|1|Login|10.0.0.2"},
             true},
        };
        for (int kind : {int(db::KindFile), int(db::KindServer)})
            for (const Case& c : cases)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + QLatin1Char(' ') + QLatin1String(c.name)))
                    << kind << c.others << c.goesOn;
    }
    void checkSingleLogin()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, others);
        QFETCH(bool, goesOn);
        SKIP_WITHOUT_SERVER(kind);
        QVERIFY(openSet(kind));
        // The record is written at 10:01 and checked at 10:30, so the 10:30 found at the end can
        // only come from the check.
        rt::FixClock(QDateTime(QDate(2026, 3, 1), QTime(10, 1, 0)));
        QVERIFY(SetLoginResult(QStringLiteral("Admin"), 1));
        rt::FixClock(kClock);
        for (const QString& o : others) {
            const QStringList f = o.split(QLatin1Char('|'));
            addRun(f[0], f[1], f[2], f[3], f[4]);
        }
        // Passed in empty, both come back filled with the user and address of this run.
        QString user, ip;
        QCOMPARE(CheckSingleLogin(user, ip), goesOn);
        QCOMPARE(user, QStringLiteral("Admin"));
        QCOMPARE(ip, QStringLiteral("10.0.0.1"));
        QCOMPARE((*m_dialogs)->messages(), goesOn ? QStringList() : QStringList{kForced});
        // The run's record is refreshed, also when it is forced out.
        QCOMPARE(ownRow(), QStringLiteral("Admin|Login|1|2026-03-01 10:30:00|10.0.0.1"));
    }

    void checkWithGivenUserAndAddress()
    {
        QVERIFY(openSet(db::KindFile));
        SetLoginResult(QStringLiteral("Admin"), 1);
        addRun(QStringLiteral("2026-03-01 10:05:00"), QStringLiteral("Li"), QStringLiteral("1"),
               QStringLiteral("Login"), QStringLiteral("10.0.0.9"));
        QString user = QStringLiteral("Li"), ip = QStringLiteral("10.0.0.9");
        QVERIFY(CheckSingleLogin(user, ip));
        ip = QStringLiteral("10.0.0.1");
        QVERIFY(!CheckSingleLogin(user, ip));
        QCOMPARE((*m_dialogs)->messages(),
                 QStringList{QStringLiteral("系统检测到用户名【Li】,在IP=[10.0.0.9]上登录！您将被迫下线！")});
    }

    void lostConnectionIsReconnected()
    {
        QVERIFY(openSet(db::KindFile));
        rt::FixClock(QDateTime(QDate(2026, 3, 1), QTime(10, 1, 0)));
        SetLoginResult(QStringLiteral("Admin"), 1);
        rt::FixClock(kClock);
        // Closes the connection but leaves the settings, so the check can open the same file
        // again.
        gDbAdo()->Close();
        QString user, ip;
        QVERIFY(CheckSingleLogin(user, ip));
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE((*m_dialogs)->messages(), QStringList());
        // No refresh in the call that reconnected.
        QCOMPARE(ownRow(), QStringLiteral("Admin|Login|1|2026-03-01 10:01:00|10.0.0.1"));
        // The second call finds an open connection and moves the time from 10:01 to 10:30.
        QVERIFY(CheckSingleLogin(user, ip));
        QCOMPARE(ownRow(), QStringLiteral("Admin|Login|1|2026-03-01 10:30:00|10.0.0.1"));
    }

    void lostConnectionThatCannotBeReconnected()
    {
        QVERIFY(openSet(db::KindFile));
        gDbAdo()->Close();
        // With the file gone, reconnecting fails. The user gets the message, but the run isn't
        // forced out, and no empty database appears in place of the lost one.
        QFile::remove(DBSetting().DBSource);
        QString user, ip;
        QVERIFY(CheckSingleLogin(user, ip));
        QVERIFY((*m_dialogs)->messages().contains(kLost));
        QVERIFY(!QFile::exists(DBSetting().DBSource));
        QVERIFY(CheckSingleLogin(user, ip)); // no set: the run goes on
    }
};

// The application object is made before the test object and outlives it. The result of qExec
// becomes the exit code, which is 0 when all tests pass.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstLoginLog t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_loginlog.moc"
