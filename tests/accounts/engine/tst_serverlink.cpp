// A network account set whose server goes away and comes back: a small TCP
// forwarder stands between the connection and the test server, so that the
// server can be "lost" (the forwarded sockets closed, nobody listening) and
// "back" (listening again on the same port) without stopping it.
#include "platform/db/DbFixture.h"
#include "EngineFixture.h"
#include "accounts/DbOpen.h"
#include "accounts/LoginLog.h"
#include "core/LinkNotice.h"
#include "core/Session.h"
#include "core/System.h"
#include "platform/db/Connection.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QCoreApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <thread>

using namespace enginetest;

namespace {

const QString kWrongCause = QStringLiteral("因为长时间不动");
const QString kLostReason = QStringLiteral("与数据库服务器的连接已断开");

// Forwards every connection made to its port to the real server. Lives on a
// thread of its own, because the connection under test blocks the test's
// thread while it waits for an answer.
class Forwarder : public QObject {
public:
    Forwarder(const QString& host, quint16 port) : m_host(host), m_port(port)
    {
        moveToThread(&m_thread);
        m_thread.start();
    }
    ~Forwarder() override
    {
        call([this] {
            drop();
            delete m_server;
            m_server = nullptr;
        });
        m_thread.quit();
        m_thread.wait();
    }

    // Listens on the port (0: any free one, the first time); false when it cannot.
    bool Listen()
    {
        bool ok = false;
        call([&] {
            if (!m_server) {
                m_server = new QTcpServer;
                connect(m_server, &QTcpServer::newConnection, this, &Forwarder::accept);
            }
            ok = m_server->listen(QHostAddress::LocalHost, m_listenPort);
            if (ok)
                m_listenPort = m_server->serverPort();
        });
        return ok;
    }
    // The server is lost: every forwarded connection is cut and nobody listens.
    void Lose()
    {
        call([this] {
            if (m_server)
                m_server->close();
            drop();
        });
    }
    quint16 Port() const { return m_listenPort; }
    QString Source() const { return QStringLiteral("127.0.0.1:%1").arg(m_listenPort); }

private:
    template <typename F>
    void call(F&& f)
    {
        QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }

    void accept()
    {
        while (QTcpSocket* client = m_server->nextPendingConnection()) {
            auto* up = new QTcpSocket(this);
            up->connectToHost(m_host, m_port);
            if (!up->waitForConnected(3000)) {
                client->abort();
                client->deleteLater();
                up->deleteLater();
                continue;
            }
            m_pairs.append(qMakePair(QPointer<QTcpSocket>(client), QPointer<QTcpSocket>(up)));
            auto pass = [](QTcpSocket* from, QTcpSocket* to) {
                connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
                connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
            };
            pass(client, up);
            pass(up, client);
            if (client->bytesAvailable())
                up->write(client->readAll());
        }
    }

    void drop()
    {
        for (const auto& [client, up] : std::as_const(m_pairs)) {
            for (QTcpSocket* s : {client.data(), up.data()}) {
                if (!s)
                    continue;
                s->disconnect();
                s->abort();
                delete s;
            }
        }
        m_pairs.clear();
    }

    QThread m_thread;
    QString m_host;
    quint16 m_port;
    quint16 m_listenPort = 0;
    QTcpServer* m_server = nullptr;
    QList<QPair<QPointer<QTcpSocket>, QPointer<QTcpSocket>>> m_pairs;
};

void runEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TstServerLink : public QObject {
    Q_OBJECT

    std::unique_ptr<Forwarder> m_fwd;
    QString m_dbName;
    ui::ScriptedDialogsScope* m_dialogs = nullptr;
    ui::RecordingShellScope* m_shell = nullptr;

    // The messages shown so far (after the event loop has had its turn).
    QStringList messages()
    {
        runEvents();
        return (*m_dialogs)->messages();
    }
    int lostNotices()
    {
        return int(messages().count(LinkLostText()));
    }
    QString ownOccurTime()
    {
        return Scalar(gDbAdo(), QStringLiteral("Select OccurTime From Sys_Log Where BillCode='") + LoginRunKey() +
                                    QLatin1Char('\''));
    }

private slots:
    void initTestCase()
    {
        Start().StartTimeKey = QStringLiteral("2026-03-01 10:00:00");
        Start().LocalIP = QStringLiteral("10.0.0.1");
        LoginUser().UserName = QStringLiteral("Admin");
        LoginUser().LoggedIn = true;
        m_dialogs = new ui::ScriptedDialogsScope;
        m_shell = new ui::RecordingShellScope;
    }
    void cleanupTestCase()
    {
        delete m_shell;
        delete m_dialogs;
        rt::SetClock({});
    }

    // A fresh network set with its login table, opened through the forwarder
    // as the run's set, and this run logged in to it.
    void init()
    {
        const dbtest::Server srv = dbtest::TestServer();
        if (!srv.ok)
            QSKIP("VELBO_TEST_PG is not set");
        (*m_dialogs)->clear();
        (*m_shell)->statusText.clear();
        InstallLinkNotice();
        const QString host = srv.source.section(u':', 0, 0);
        const quint16 port = quint16(srv.source.section(u':', 1).toUInt());
        m_fwd = std::make_unique<Forwarder>(host, port ? port : 5432);
        QVERIFY(m_fwd->Listen());

        db::Connection admin;
        dbtest::SetServer(admin, srv);
        m_dbName = QStringLiteral("vbt_link_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
        const QString why = admin.CreateDatabase(m_dbName, {});
        QVERIFY2(why.isEmpty(), qPrintable(why));
        DBSettingValues& s = DBSetting();
        s = DBSettingValues();
        s.DBType = db::KindServer;
        s.DBSource = m_fwd->Source();
        s.DBName = m_dbName;
        s.DBUser = srv.user;
        s.DBPwd = srv.password;
        QVERIFY(DBAdoConnect(gDbAdoRef()));
        EXEC_ON(gDbAdo(), QStringLiteral("CREATE TABLE Sys_Log (ID COUNTER, BillCode VARCHAR(50), Action TEXT, "
                                      "LoginUserName VARCHAR(50), Resultion VARCHAR(10), OccurTime DATETIME, "
                                      "ComputerIP VARCHAR(50), ComputerName VARCHAR(255), ComputerUser VARCHAR(255))"));
        EXEC_ON(gDbAdo(), QStringLiteral("CREATE TABLE T (ID INTEGER)"));
        rt::FixClock(QDateTime(QDate(2026, 3, 1), QTime(10, 1, 0)));
        QVERIFY(SetLoginResult(QStringLiteral("Admin"), 1));
    }
    void cleanup()
    {
        CloseDbAdo();
        m_fwd.reset();
        if (!m_dbName.isEmpty()) {
            db::Connection admin;
            dbtest::SetServer(admin, dbtest::TestServer());
            admin.DropDatabase(m_dbName);
            m_dbName.clear();
        }
        DBSetting() = DBSettingValues();
        UninstallLinkNotice();
    }

    // The server goes away while nothing runs, and comes back.
    void lostAndBack()
    {
        db::Connection* c = gDbAdo();
        EXEC_ON(c, QStringLiteral("Insert Into T (ID) Values (1)"));
        QVERIFY(!c->LinkLost());

        m_fwd->Lose();
        // A command during the loss fails, and says why.
        QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (2)")));
        QVERIFY2(c->LastError().startsWith(kLostReason), qPrintable(c->LastError()));
        QVERIFY(c->LinkLost());
        QVERIFY(!c->OpenRecordset(QStringLiteral("Select Count(*) From T")));
        QVERIFY(c->LastError().startsWith(kLostReason));
        // The operator is told once, with the status line, however many
        // commands and timer checks fail meanwhile.
        QCOMPARE(messages(), QStringList{LinkLostText()});
        QCOMPARE((*m_shell)->statusText, LinkLostStatus());
        QString user, ip;
        for (int tick = 0; tick < 3; ++tick)
            QVERIFY(CheckSingleLogin(user, ip));
        QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (3)")));
        QCOMPARE(messages(), QStringList{LinkLostText()});
        // The timer check neither gave the wrong cause nor replaced the set's connection.
        QCOMPARE(gDbAdo(), c);

        QVERIFY(m_fwd->Listen());
        // Back: the next command goes through on the same connection, without a restart.
        EXEC_ON(c, QStringLiteral("Insert Into T (ID) Values (4)"));
        QVERIFY(!c->LinkLost());
        QCOMPARE((*m_shell)->statusText, LinkBackStatus());
        QCOMPARE(Scalar(c, QStringLiteral("Select Sum(ID) From T")), QStringLiteral("5"));
        // The single-login check goes on: it refreshes this run's record again.
        rt::FixClock(QDateTime(QDate(2026, 3, 1), QTime(10, 30, 0)));
        QVERIFY(CheckSingleLogin(user, ip));
        QCOMPARE(ownOccurTime(), QStringLiteral("2026-03-01 10:30:00"));
        QCOMPARE(messages(), QStringList{LinkLostText()});

        // A second loss is told again, once.
        m_fwd->Lose();
        QVERIFY(CheckSingleLogin(user, ip));
        QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (8)")));
        QCOMPARE(lostNotices(), 2);
        QVERIFY(m_fwd->Listen());
        QVERIFY(CheckSingleLogin(user, ip));
        EXEC_ON(c, QStringLiteral("Insert Into T (ID) Values (16)"));
        QCOMPARE(Scalar(c, QStringLiteral("Select Sum(ID) From T")), QStringLiteral("21"));
        for (const QString& m : messages())
            QVERIFY2(!m.contains(kWrongCause), qPrintable(m));
    }

    // A transaction open when the server goes away is failed, whether the
    // loss shows before the server is back or only after: nothing of it goes
    // in, its later statements are refused until it is ended, and then the
    // connection works again.
    void transactionAtLoss_data()
    {
        QTest::addColumn<bool>("seenWhileAway"); // a statement of the transaction ran while the server was away
        QTest::addColumn<bool>("commit");        // the caller ends it with CommitTrans, otherwise RollbackTrans
        QTest::newRow("seen while away, commit") << true << true;
        QTest::newRow("seen while away, rollback") << true << false;
        QTest::newRow("seen after the return, commit") << false << true;
        QTest::newRow("seen after the return, rollback") << false << false;
    }
    void transactionAtLoss()
    {
        QFETCH(bool, seenWhileAway);
        QFETCH(bool, commit);
        db::Connection* c = gDbAdo();
        QVERIFY(c->BeginTrans());
        EXEC_ON(c, QStringLiteral("Insert Into T (ID) Values (1)"));
        m_fwd->Lose();
        if (seenWhileAway) {
            QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (2)")));
            QVERIFY2(c->LastError().startsWith(kLostReason), qPrintable(c->LastError()));
            QCOMPARE(lostNotices(), 1);
        }
        QVERIFY(m_fwd->Listen());
        // The server answers again, but the transaction is not taken up again.
        QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (4)")));
        QVERIFY(!c->Execute(QStringLiteral("Insert Into T (ID) Values (8)")));
        QVERIFY(c->InTransaction());
        if (commit) {
            QVERIFY(!c->CommitTrans());
            QVERIFY(!c->LastError().isEmpty());
        } else {
            QVERIFY2(c->RollbackTrans(), qPrintable(c->LastError()));
        }
        QVERIFY(!c->InTransaction());
        QCOMPARE(lostNotices(), 1);
        // Run again, the work goes in whole.
        QVERIFY(c->BeginTrans());
        EXEC_ON(c, QStringLiteral("Insert Into T (ID) Values (32)"));
        QVERIFY2(c->CommitTrans(), qPrintable(c->LastError()));
        QCOMPARE(Scalar(c, QStringLiteral("Select Sum(ID) From T")), QStringLiteral("32"));
        db::Connection direct;
        dbtest::SetServer(direct, dbtest::TestServer(), m_dbName);
        QVERIFY(direct.Open());
        QCOMPARE(Scalar(&direct, QStringLiteral("Select Count(*) From T")), QStringLiteral("1"));
        QVERIFY(!c->LinkLost());
    }

    // A record set that writes into a transaction when the server goes away:
    // once the loss is found, none of its later rows goes in outside the
    // transaction, however often it tries, until the transaction is ended.
    void recordsetInTransactionAtLoss()
    {
        db::Connection* c = gDbAdo();
        db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select ID From T"));
        QVERIFY(rs);
        QVERIFY(c->BeginTrans());
        rs->AddNew();
        rs->SetValue(0, 1);
        rs->Update();
        m_fwd->Lose();
        QVERIFY(m_fwd->Listen());
        int refused = 0;
        for (int id : {2, 4, 8}) {
            try {
                rs->AddNew();
                rs->SetValue(0, id);
                rs->Update();
            } catch (const rt::Error& e) {
                ++refused;
                QVERIFY2(e.description().startsWith(kLostReason), qPrintable(e.description()));
                rs->CancelUpdate();
            }
        }
        QCOMPARE(refused, 3);
        QCOMPARE(lostNotices(), 1);
        QVERIFY(c->RollbackTrans());
        db::Connection direct;
        dbtest::SetServer(direct, dbtest::TestServer(), m_dbName);
        QVERIFY(direct.Open());
        QCOMPARE(Scalar(&direct, QStringLiteral("Select Count(*) From T")), QStringLiteral("0"));
        // Ended, the connection and the record set work again.
        rs->AddNew();
        rs->SetValue(0, 16);
        rs->Update();
        QCOMPARE(Scalar(&direct, QStringLiteral("Select Sum(ID) From T")), QStringLiteral("16"));
    }

    // The set's connection was closed when the server went away: the check
    // makes it anew, which fails while the server is away; that is the loss
    // told once, not a box per tick, and the set is back with the server.
    // Long work on a worker thread has a connection of its own: a loss met
    // there is told on the windows' thread, once, and not from the worker.
    void lostOnWorkerThread()
    {
        const db::LinkWatcher watcher = db::SetLinkWatcher({});
        db::SetLinkWatcher(watcher);
        QVERIFY(watcher);
        std::thread([&] {
            watcher(db::LinkEvent::Lost, m_fwd->Source());
            watcher(db::LinkEvent::Lost, m_fwd->Source());
        }).join();
        // Nothing reached the shell from the worker.
        QVERIFY2((*m_shell)->statusText.isEmpty(), qPrintable((*m_shell)->statusText));
        QCOMPARE(lostNotices(), 1);
        QCOMPARE((*m_shell)->statusText, LinkLostStatus());
        std::thread([&] { watcher(db::LinkEvent::Answered, m_fwd->Source()); }).join();
        runEvents();
        QCOMPARE((*m_shell)->statusText, LinkBackStatus());
    }

    void closedWhileAway()
    {
        gDbAdo()->Close();
        m_fwd->Lose();
        QString user, ip;
        for (int tick = 0; tick < 3; ++tick)
            QVERIFY(CheckSingleLogin(user, ip));
        QCOMPARE(messages(), QStringList{LinkLostText()});
        QVERIFY(m_fwd->Listen());
        QVERIFY(CheckSingleLogin(user, ip));
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE((*m_shell)->statusText, LinkBackStatus());
        rt::FixClock(QDateTime(QDate(2026, 3, 1), QTime(10, 30, 0)));
        QVERIFY(CheckSingleLogin(user, ip));
        QCOMPARE(ownOccurTime(), QStringLiteral("2026-03-01 10:30:00"));
        QCOMPARE(messages(), QStringList{LinkLostText()});
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstServerLink t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_serverlink.moc"
