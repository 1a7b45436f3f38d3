// The built program itself, started headless in a scratch program folder.
#include "TestSupport.h"
#include <QProcess>

using namespace testsupport;

namespace {

const QByteArray kIni = "[SysInfo]\r\nRunInfo=0\r\nShowDebug=0\r\nFirstRun=0\r\n[DBSet]\r\nDBType=0\r\n";

// Starts the program in the folder; the operator's folders and the per-user
// store stay inside the folder too.
void startIn(QProcess& p, const ProgramFolder& folder, const QStringList& args, bool probe)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELBO_PROGRAM_DIR"), folder.path());
    env.insert(QStringLiteral("VELBO_DRIVE_ROOT"), folder.file(QStringLiteral("home")));
    env.insert(QStringLiteral("VELBO_REGISTRY_FILE"), folder.file(QStringLiteral("registry.ini")));
    if (probe)
        env.insert(QStringLiteral("VELBO_START_PROBE"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("VELBO_START_PROBE"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral(VELBO_EXE), args);
}

} // namespace

class TstProgram : public QObject {
    Q_OBJECT

private slots:
    void startsAndKeepsRunning()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        QProcess p;
        startIn(p, folder, {QStringLiteral("/nowizard")}, false);
        QVERIFY(p.waitForStarted(10000));
        // The account-set list waits for the operator over the main window.
        QVERIFY2(!p.waitForFinished(3000), p.readAll().constData());
        QCOMPARE(folder.read(QStringLiteral("Log/ErrorOper.log")), QByteArray());
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
    }

    // What stands on the screen when the start is over: the main window, and
    // without an argument the first question of the account-set list over it.
    void startReachesTheMainWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        const QString main = QStringLiteral("window frmMain");
        const QString offer = QStringLiteral("message 系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！");
        QTest::newRow("no argument") << QStringList{} << QStringList{main, offer};
        QTest::newRow("only a switch") << QStringList{QStringLiteral("/nowizard")} << QStringList{main, offer};
        QTest::newRow("a file argument") << QStringList{QStringLiteral("some file.sys")} << QStringList{main};
    }
    void startReachesTheMainWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        QProcess p;
        startIn(p, folder, args, true);
        QVERIFY(p.waitForStarted(10000));
        const bool ended = p.waitForFinished(10000);
        if (!ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        QVERIFY2(ended, "the start hangs");
        QCOMPARE(p.exitCode(), 0);
        QStringList shown = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        shown.sort();
        QStringList want = expected;
        want.sort();
        QCOMPARE(shown, want);
        QCOMPARE(folder.read(QStringLiteral("Log/ErrorOper.log")), QByteArray());
    }

    // A second copy started in the same program folder refuses to run; the
    // first one keeps running.
    void secondCopyIsRefused()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), kIni);
        QProcess first;
        startIn(first, folder, {QStringLiteral("nolist")}, false);
        QVERIFY(first.waitForStarted(10000));
        QVERIFY(!first.waitForFinished(1000)); // up in its message loop, holding the instance lock
        QProcess second;
        startIn(second, folder, {QStringLiteral("nolist")}, true);
        QVERIFY(second.waitForStarted(10000));
        const bool ended = second.waitForFinished(10000);
        if (!ended)
            second.kill();
        QVERIFY(ended);
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).trimmed(), QStringLiteral("message 程序velbo 已经运行！"));
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TstProgram)
#include "tst_program.moc"
