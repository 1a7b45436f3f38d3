// Creating an account set, cut short at any moment by killing the process
// that creates it: after the clean-up of the next attempt there is either no
// set of the code at all or one whole, listed set. And DBList lists a code
// once, however it is asked to list it twice.
//
// The creations run in child processes: this executable started again with
// "--create kind folder mng code".
#include "platform/db/DbFixture.h"
#include "EngineFixture.h"
#include "TestSupport.h"
#include "accounts/SetMaint.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/System.h"
#include "platform/runtime/App.h"
#include "platform/runtime/FileTurn.h"
#include "platform/ui/Dialogs.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

using namespace enginetest;

namespace {

const QString kCorp = QStringLiteral("甲有限公司");

// The run's settings as the account-set list has them, for a program folder
// (also the work folder) and a management database.
bool setUpRun(int kind, const QString& folder, const QString& mngName, db::Connection& mng)
{
    rt::App().Path = folder;
    SysIni().RunInfo = 0;
    SoftParm().DftDBMtlFile = QStringLiteral("mtl12.sys");
    SysSetting().DftPathWork = folder;
    DBSettingValues& s = DBSetting();
    s = DBSettingValues();
    s.DBType = kind;
    if (kind == db::KindServer) {
        const dbtest::Server srv = dbtest::TestServer();
        dbtest::SetServer(mng, srv, mngName);
        s.DBSource = srv.source;
        s.DBUser = srv.user;
        s.DBPwd = srv.password;
        s.DBProj = mngName;
    } else {
        mng.SetKind(db::KindFile);
        mng.SetSource(mngName);
    }
    return mng.Open();
}

QString templateOf(int kind, const QString& folder)
{
    return kind == db::KindServer ? SourceData(QStringLiteral("tmpvq")) : folder + QStringLiteral("/Data/tmpvq.sys");
}

int runCreation(const QStringList& a)
{
    const int kind = a.value(0).toInt();
    db::Connection mng;
    if (!setUpRun(kind, a.value(1), a.value(2), mng)) {
        std::fprintf(stderr, "no management database: %s\n", qPrintable(mng.LastError()));
        return 2;
    }
    const Result r = CreateListedSet(&mng, kind == db::KindServer, templateOf(kind, a.value(1)), a.value(3), kCorp, rt::Now());
    if (!r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.reason));
        return 1;
    }
    return 0;
}

} // namespace

class TstSetCreate : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<db::Connection> m_mng;
    QString m_mngName;
    QStringList m_serverDbs;
    int m_goods = 0;

    // A program folder with the shipped data and a management database of the kind.
    void prepare(int kind)
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_mng = std::make_unique<db::Connection>();
        if (kind == db::KindServer) {
            m_mngName = QStringLiteral("vbt_sc_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            const QString why = admin.CreateDatabase(m_mngName, SourceData(QStringLiteral("dbmng")));
            QVERIFY2(why.isEmpty(), qPrintable(why));
            m_serverDbs << m_mngName;
        } else {
            m_mngName = m_prog->file(QStringLiteral("Data/dbmng.sys"));
        }
        QVERIFY2(setUpRun(kind, m_prog->path(), m_mngName, *m_mng), qPrintable(m_mng->LastError()));
        auto mtl = OpenFile(m_prog->file(QStringLiteral("Data/mtl12.sys")));
        m_goods = Scalar(mtl.get(), QStringLiteral("Select Count(*) From Pub_CJB")).toInt();
        QVERIFY(m_goods > 0);
    }

    QProcess* startCreation(int kind, const QString& code)
    {
        auto* p = new QProcess(this);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--create"), QString::number(kind), m_prog->path(), m_mngName, code});
        if (!p->waitForStarted())
            qWarning("cannot start the creation");
        return p;
    }

    int rowsOf(const QString& code)
    {
        return Scalar(m_mng.get(), QStringLiteral("Select Count(*) From DBList Where DBName='%1'").arg(code)).toInt();
    }

    // What of the code lies there: "none", "whole", or what is wrong.
    QString stateOf(int kind, const QString& code)
    {
        const int rows = rowsOf(code);
        bool exists = false;
        QStringList left;
        std::unique_ptr<db::Connection> set;
        if (kind == db::KindServer) {
            exists = m_mng->DatabaseExists(code);
            if (m_mng->DatabaseExists(db::Connection::BuildName(code)))
                left << db::Connection::BuildName(code);
            if (exists) {
                set = std::make_unique<db::Connection>();
                dbtest::SetServer(*set, dbtest::TestServer(), code);
                set->Open();
            }
        } else {
            const QString path = SetFilePath(code);
            exists = QFileInfo::exists(path);
            for (const QString& f : QDir(m_prog->path()).entryList({code + QStringLiteral(".sys?*")}, QDir::Files | QDir::Hidden))
                left << f;
            if (exists)
                set = OpenFile(path);
        }
        if (!left.isEmpty())
            return QStringLiteral("left behind: ") + left.join(QLatin1Char(' '));
        if (rows == 0 && !exists)
            return QStringLiteral("none");
        if (rows != 1 || !exists)
            return QStringLiteral("rows %1, database %2").arg(rows).arg(exists ? "there" : "missing");
        if (!set->IsOpen())
            return QStringLiteral("listed but does not open: ") + set->LastError();
        const QString corp = Scalar(set.get(), QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'"));
        const int goods = Scalar(set.get(), QStringLiteral("Select Count(*) From Pub_CJB")).toInt();
        if (corp != kCorp || goods != m_goods)
            return QStringLiteral("not whole: company %1, %2 goods").arg(corp).arg(goods);
        return QStringLiteral("whole");
    }

    void own(int kind, const QString& code)
    {
        if (kind == db::KindServer)
            m_serverDbs << code;
    }

    // The clean-up of the next attempt, and of the list when it loads. A
    // killed process's session on the server ends once the statement it was
    // running is over; until then its creation counts as under way and is
    // left alone, so the state is asked again for a while, as an operator's
    // next attempt comes later.
    QString stateAfterNextAttempt(int kind, const QString& code)
    {
        QElapsedTimer waited;
        waited.start();
        QString state;
        do {
            ResolveLeftSets(m_mng.get(), kind == db::KindServer);
            state = stateOf(kind, code);
            if (state == QLatin1String("none") || state == QLatin1String("whole"))
                break;
            QThread::msleep(50);
        } while (waited.elapsed() < 10000);
        return state;
    }

private slots:
    void cleanup()
    {
        // Build names are no set names: their databases go by the statement.
        for (const QString& n : std::as_const(m_serverDbs))
            if (m_mng && n.contains(QLatin1Char('$')))
                m_mng->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(n));
        m_mng.reset();
        if (!m_serverDbs.isEmpty()) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            for (const QString& n : std::as_const(m_serverDbs)) {
                admin.ResolveBuild(n, [] { return 0; });
                if (admin.DatabaseExists(n))
                    admin.DropDatabase(n);
            }
            m_serverDbs.clear();
        }
        m_prog.reset();
        DBSetting() = DBSettingValues();
    }

    // The done-when of the creation: killed at random moments, never half a set.
    void killedCreationLeavesNoneOrWhole_data() { dbtest::AddKindRows(); }
    void killedCreationLeavesNoneOrWhole()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        prepare(kind);
        if (QTest::currentTestFailed())
            return;

        // One creation to the end gives the time a creation takes.
        QElapsedTimer clock;
        clock.start();
        QProcess* whole = startCreation(kind, QStringLiteral("full"));
        QVERIFY(whole->waitForFinished(60000));
        const qint64 span = clock.elapsed();
        QCOMPARE(whole->exitCode(), 0);
        own(kind, QStringLiteral("full"));
        QCOMPARE(stateOf(kind, QStringLiteral("full")), QStringLiteral("whole"));

        const int trials = 16;
        int none = 0, done = 0;
        for (int i = 0; i < trials; ++i) {
            const QString code = QStringLiteral("k%1").arg(i);
            own(kind, code);
            QProcess* p = startCreation(kind, code);
            const int delay = int(QRandomGenerator::global()->bounded(qint64(span * 11 / 10 + 1)));
            if (!p->waitForFinished(delay)) {
                p->kill();
                p->waitForFinished();
            }
            const QString state = stateAfterNextAttempt(kind, code);
            QVERIFY2(state == QLatin1String("none") || state == QLatin1String("whole"),
                     qPrintable(QStringLiteral("%1 after %2 ms: %3").arg(code).arg(delay).arg(state)));
            (state == QLatin1String("none") ? none : done)++;
            // Nothing of the killed attempt stands in the way of the next one.
            if (state == QLatin1String("none") && i % 3 == 0) {
                QProcess* again = startCreation(kind, code);
                QVERIFY(again->waitForFinished(60000));
                QCOMPARE(again->exitCode(), 0);
                QCOMPARE(stateOf(kind, code), QStringLiteral("whole"));
            }
        }
        qInfo("%d killed before the set was listed, %d after", none, done);
    }

    // Two processes create the same code at once: one set, listed once.
    void concurrentCreationsListOnce_data() { dbtest::AddKindRows(); }
    void concurrentCreationsListOnce()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        prepare(kind);
        if (QTest::currentTestFailed())
            return;
        for (int round = 0; round < 3; ++round) {
            const QString code = QStringLiteral("c%1").arg(round);
            own(kind, code);
            QProcess* a = startCreation(kind, code);
            QProcess* b = startCreation(kind, code);
            QVERIFY(a->waitForFinished(60000));
            QVERIFY(b->waitForFinished(60000));
            QCOMPARE(int(a->exitCode() == 0) + int(b->exitCode() == 0), 1);
            QCOMPARE(stateOf(kind, code), QStringLiteral("whole"));
        }
    }

    // A creation waits for its turn behind another one of the same code that
    // lists its set and is killed before the set takes its name: the waiting
    // one finds that listed build and gives it the set's name; it never
    // throws it away (which would leave a listed set with nothing behind it).
    void waitingCreationKeepsListedBuild_data() { dbtest::AddKindRows(); }
    void waitingCreationKeepsListedBuild()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        prepare(kind);
        if (QTest::currentTestFailed())
            return;
        const bool network = kind == db::KindServer;
        const QString tmpl = templateOf(kind, m_prog->path());
        const QString code = QStringLiteral("w1"), made = QStringLiteral("w0");
        own(kind, code);
        own(kind, made);
        // The set the killed creation had made, whole and listed, under another code for now.
        Result r = CreateListedSet(m_mng.get(), network, tmpl, made, kCorp, rt::Now());
        QVERIFY2(r, qPrintable(r.reason));

        // The killed creation's turn, held while the other one comes to wait for it.
        db::Connection server;
        std::unique_ptr<rt::FileTurn> fileTurn;
        if (network) {
            dbtest::SetServer(server, dbtest::TestServer());
            QVERIFY(server.Open());
            EXEC_ON(&server, QStringLiteral("SELECT pg_advisory_lock(hashtext('velbo create %1')::bigint)").arg(code));
        } else {
            fileTurn = std::make_unique<rt::FileTurn>(SetBuildPath(SetFilePath(code)) + QStringLiteral(".lock"));
            QVERIFY(fileTurn->Take());
        }
        QProcess* waiting = startCreation(kind, code);
        // Until it waits for the turn (the server's lock list, or the system's for the file).
        const QString pid = QString::number(waiting->processId());
        QElapsedTimer clock;
        clock.start();
        bool queued = false;
        while (!queued && clock.elapsed() < 30000 && waiting->state() == QProcess::Running) {
            if (network) {
                queued = Scalar(&server, QStringLiteral("Select Count(*) From pg_locks w Join pg_locks h On h.locktype = w.locktype And h.classid = w.classid "
                                                               "And h.objid = w.objid And h.objsubid = w.objsubid "
                                                               "Where w.locktype = 'advisory' And Not w.granted And h.granted And h.pid = pg_backend_pid()")).toInt() > 0;
            } else {
                QFile locks(QStringLiteral("/proc/locks"));
                queued = locks.open(QIODevice::ReadOnly)
                         && QString::fromLatin1(locks.readAll()).contains(QStringLiteral("-> FLOCK  ADVISORY  WRITE ") + pid + u' ');
            }
            if (!queued)
                QThread::msleep(20);
        }
        QVERIFY(queued);
        // What the killed creation left: its set listed, under the build name.
        if (network) {
            m_serverDbs << db::Connection::BuildName(code);
            QCOMPARE(m_mng->EndSessions(made), QString());
            EXEC_ON(&server, QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(made, db::Connection::BuildName(code)));
            EXEC_ON(&server, QStringLiteral("COMMENT ON DATABASE \"%1\" IS 'velbo helper database'").arg(db::Connection::BuildName(code)));
            EXEC_ON(m_mng, QStringLiteral("Update DBList Set DBName='%1' Where DBName='%2'").arg(code, made));
            server.Close();
        } else {
            QVERIFY(QFile::rename(SetFilePath(made), SetBuildPath(SetFilePath(code))));
            EXEC_ON(m_mng, QStringLiteral("Update DBList Set DBName='%1', DBSource='%2' Where DBName='%3'")
                               .arg(code, SetFilePath(code), made));
            fileTurn.reset();
        }
        QVERIFY(waiting->waitForFinished(60000));
        QVERIFY(waiting->exitCode() != 0); // the code is taken
        QCOMPARE(stateOf(kind, code), QStringLiteral("whole"));
    }

    // A build left between its creation and its comment still carries its
    // connection limit: it goes. A database of a build name without a mark is
    // not the program's, empty or not: it stays, and the creation tells why
    // it cannot go on.
    void unmarkedBuilds()
    {
        SKIP_WITHOUT_SERVER(db::KindServer);
        prepare(db::KindServer);
        if (QTest::currentTestFailed())
            return;
        const QString tmpl = templateOf(db::KindServer, m_prog->path());
        // u1: a build killed between its creation and its comment carries
        // the connection limit it was created with; u2 and u3 were made by
        // someone else under such names, empty or not.
        const QStringList codes{QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3")};
        for (const QString& code : codes) {
            own(db::KindServer, code);
            m_serverDbs << db::Connection::BuildName(code);
            EXEC_ON(m_mng, QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0%2")
                               .arg(db::Connection::BuildName(code),
                                    code == QLatin1String("u1") ? QStringLiteral(" CONNECTION LIMIT 1000003") : QString()));
        }
        db::Connection foreign;
        dbtest::SetServer(foreign, dbtest::TestServer(), db::Connection::BuildName(QStringLiteral("u3")));
        QVERIFY2(foreign.Open(), qPrintable(foreign.LastError()));
        EXEC_ON(&foreign, QStringLiteral("Create Table Kept (ID INT)"));
        foreign.Close();

        Result r = CreateListedSet(m_mng.get(), true, tmpl, QStringLiteral("u1"), kCorp, rt::Now());
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(stateOf(db::KindServer, QStringLiteral("u1")), QStringLiteral("whole"));
        // The finished set keeps none of the build's marks.
        QCOMPARE(Rows(m_mng.get(), QStringLiteral("Select datconnlimit From pg_database Where datname='u1'")), QStringList{QStringLiteral("-1")});

        for (const QString& code : {QStringLiteral("u2"), QStringLiteral("u3")}) {
            r = CreateListedSet(m_mng.get(), true, tmpl, code, kCorp, rt::Now());
            QVERIFY(!r);
            QVERIFY2(r.reason.contains(db::Connection::BuildName(code)), qPrintable(r.reason));
            QCOMPARE(rowsOf(code), 0);
            QVERIFY(m_mng->DatabaseExists(db::Connection::BuildName(code)));
            QVERIFY(!m_mng->DatabaseExists(code));
        }
    }

    // A second row of a listed code is refused with the operator's text, also
    // when the code is written in other letters.
    void listedCodeIsRefused_data() { dbtest::AddKindRows(); }
    void listedCodeIsRefused()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        prepare(kind);
        if (QTest::currentTestFailed())
            return;
        const QDateTime now = rt::Now();
        QString error;
        QVERIFY2(AddDbListRow(m_mng.get(), QStringLiteral("velbo1"), QStringLiteral("甲"), QStringLiteral("s"), now, &error),
                 qPrintable(error));
        for (const QString& again : {QStringLiteral("velbo1"), QStringLiteral("VELBO1")}) {
            error.clear();
            QVERIFY(!AddDbListRow(m_mng.get(), again, QStringLiteral("乙"), QStringLiteral("s"), now, &error));
            QCOMPARE(error, QStringLiteral("帐套") + again + QStringLiteral(" 已经存在,请重新输入!"));
        }
        QCOMPARE(Rows(m_mng.get(), QStringLiteral("Select DBName, ChineseName From DBList")),
                 QStringList{QStringLiteral("velbo1|甲")});

        // The whole creation refuses it the same way, and makes nothing.
        const Result r = CreateListedSet(m_mng.get(), kind == db::KindServer, templateOf(kind, m_prog->path()),
                                         QStringLiteral("velbo1"), kCorp, now);
        QVERIFY(!r);
        QCOMPARE(r.number, errSetListed);
        QCOMPARE(r.reason, SetListedText(QStringLiteral("velbo1")));
        QCOMPARE(stateOf(kind, QStringLiteral("velbo1")), QStringLiteral("rows 1, database missing"));
    }

    // A list of an installed program, without the key: the key is added when
    // the list is opened, the first row of a code listed twice staying.
    void oldListGetsTheKey_data() { dbtest::AddKindRows(); }
    void oldListGetsTheKey()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_SERVER(kind);
        prepare(kind);
        if (QTest::currentTestFailed())
            return;
        EXEC_ON(m_mng, QStringLiteral("Drop Table DBList"));
        EXEC_ON(m_mng, QStringLiteral("Create Table DBList (DBName VARCHAR(100), ChineseName VARCHAR(255), DBSource TEXT, "
                                      "CreateTime DATETIME, IsDft BIT DEFAULT 0)"));
        const char* rows[][2] = {{"a", "甲"}, {"b", "乙"}, {"A", "丙"}, {"c", "丁"}, {"a", "戊"}};
        for (const auto& row : rows)
            EXEC_ON(m_mng, QStringLiteral("Insert Into DBList (DBName, ChineseName) Values ('%1', '%2')")
                               .arg(QString::fromUtf8(row[0]), QString::fromUtf8(row[1])));
        EXEC_ON(m_mng, QStringLiteral("Insert Into DBList (ChineseName) Values ('无代号1')"));
        EXEC_ON(m_mng, QStringLiteral("Insert Into DBList (ChineseName) Values ('无代号2')"));

        const Result r = EnsureDbListKey(m_mng.get());
        QVERIFY2(r, qPrintable(r.reason));
        QVERIFY(EnsureDbListKey(m_mng.get())); // once it is there, nothing more happens
        QStringList names = Rows(m_mng.get(), QStringLiteral("Select ChineseName From DBList"));
        names.sort();
        QCOMPARE(names, QStringList({QStringLiteral("丁"), QStringLiteral("乙"), QStringLiteral("无代号1"), QStringLiteral("无代号2"),
                              QStringLiteral("甲")}));
        QString error;
        QVERIFY(!AddDbListRow(m_mng.get(), QStringLiteral("b"), QString(), QString(), rt::Now(), &error));
        QCOMPARE(error, SetListedText(QStringLiteral("b")));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--create"))
        return runCreation(args.mid(2));
    TstSetCreate t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_setcreate.moc"
