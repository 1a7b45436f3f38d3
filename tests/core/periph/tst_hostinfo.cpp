// Facts of the local computer: the socket-layer tests, address look-ups,
// computer and user names, and the run's copies of them.
#include "core/HostInfo.h"
#include "core/System.h"
#include <QHostAddress>
#include <QSysInfo>
#include <QTest>

class TstHostInfo : public QObject {
    Q_OBJECT
private slots:
    void socketLayerTests_data()
    {
        QTest::addColumn<int>("sockets");
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        const QString keep = QStringLiteral("untouched");
        QTest::newRow("1.1") << 1 << 0x0101 << true << keep;
        QTest::newRow("2.2") << 100 << 0x0202 << true << keep;
        QTest::newRow("1.2 (minor in the high byte)") << 1 << 0x0201 << true << keep;
        QTest::newRow("2.0") << 1 << 0x0002 << true << keep;
        QTest::newRow("1.0") << 1 << 0x0001 << false
                             << QStringLiteral("Sockets version 1.0 is not supported by 32-bit Windows Sockets.");
        QTest::newRow("0.5") << 1 << 0x0500 << false
                             << QStringLiteral("Sockets version 0.5 is not supported by 32-bit Windows Sockets.");
        QTest::newRow("no socket") << 0 << 0x0101 << false
                                   << QStringLiteral("This application requires a minimum of 1 supported sockets.");
    }
    void socketLayerTests()
    {
        QFETCH(int, sockets);
        QFETCH(int, word);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QString got = QStringLiteral("untouched");
        QCOMPARE(CheckWinsock(sockets, quint16(word), got), ok);
        QCOMPARE(got, message);
        QString start = QStringLiteral("untouched");
        QVERIFY(StartWinsock(start)); // this platform's layer passes
        QCOMPARE(start, QStringLiteral("untouched"));
    }

    void bytesOfAWord()
    {
        QCOMPARE(WordLowByte(0x1234), 0x34);
        QCOMPARE(WordHighByte(0x1234), 0x12);
        QCOMPARE(WordLowByte(0xFFFF), 255);
        QCOMPARE(WordHighByte(0x00FF), 0);
    }

    void addressOfAHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ip");
        QTest::newRow("dotted") << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1");
        QTest::newRow("blanks around") << QStringLiteral("  127.0.0.1 ") << QStringLiteral("127.0.0.1");
        QTest::newRow("localhost") << QStringLiteral("localhost") << QStringLiteral("127.0.0.1");
        QTest::newRow("does not resolve") << QStringLiteral("no-such-host.invalid") << QString();
        QTest::newRow("an IPv6 address") << QStringLiteral("::1") << QString();
    }
    void addressOfAHost()
    {
        QFETCH(QString, host);
        QFETCH(QString, ip);
        QCOMPARE(GetLocalIP(host), ip);
    }

    // This computer: its first IPv4 address when its name resolves, else "".
    void addressOfThisComputer()
    {
        const QString ip = GetLocalIP();
        if (!ip.isEmpty()) {
            QHostAddress a;
            QVERIFY2(a.setAddress(ip) && a.protocol() == QAbstractSocket::IPv4Protocol, qPrintable(ip));
            QCOMPARE(ip.count(QLatin1Char('.')), 3);
        }
        QCOMPARE(GetLocalIP(QStringLiteral("   ")), ip); // blanks only: this computer too
    }

    void computerName()
    {
        const QString name = GetPCName();
        QCOMPARE(name, QSysInfo::machineHostName());
        QVERIFY(!name.contains(QChar(0)));
    }

    void userName_data()
    {
        QTest::addColumn<QByteArray>("username");
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("expected");
        QTest::newRow("USERNAME") << QByteArray("zhang") << QByteArray("other") << QStringLiteral("zhang");
        QTest::newRow("USER only") << QByteArray() << QByteArray("li") << QStringLiteral("li");
        QTest::newRow("neither") << QByteArray() << QByteArray() << QString();
    }
    void userName()
    {
        QFETCH(QByteArray, username);
        QFETCH(QByteArray, user);
        QFETCH(QString, expected);
        const QByteArray oldUsername = qgetenv("USERNAME"), oldUser = qgetenv("USER");
        const bool hadUsername = qEnvironmentVariableIsSet("USERNAME"), hadUser = qEnvironmentVariableIsSet("USER");
        auto set = [](const char* name, const QByteArray& v) { v.isEmpty() ? qunsetenv(name) : qputenv(name, v); };
        set("USERNAME", username);
        set("USER", user);
        const QString got = GetWinUserName();
        hadUsername ? qputenv("USERNAME", oldUsername) : qunsetenv("USERNAME");
        hadUser ? qputenv("USER", oldUser) : qunsetenv("USER");
        QCOMPARE(got, expected);
    }

    // The run's copies are the values the start sequence stored.
    void theRunsCopies()
    {
        Start().LocalIP = QStringLiteral("10.1.2.3");
        Start().PCName = QStringLiteral("PC-7");
        Start().WinUserName = QStringLiteral("op");
        QCOMPARE(gstrLocalIP(), QStringLiteral("10.1.2.3"));
        QCOMPARE(gstrPCName(), QStringLiteral("PC-7"));
        QCOMPARE(gstrWinUserName(), QStringLiteral("op"));
    }
};

QTEST_GUILESS_MAIN(TstHostInfo)
#include "tst_hostinfo.moc"
