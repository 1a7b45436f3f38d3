// The built program itself, started headless in a scratch program folder.
#include "TestSupport.h"
#include <QProcess>

using namespace testsupport;

class TstProgram : public QObject {
    Q_OBJECT

private slots:
    void startsAndKeepsRunning()
    {
        ProgramFolder folder(true);
        folder.write(QStringLiteral("SysInfo.ini"), "[SysInfo]\r\nRunInfo=0\r\nShowDebug=0\r\nFirstRun=0\r\n[DBSet]\r\nDBType=0\r\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELBO_PROGRAM_DIR"), folder.path());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VELBO_EXE), {QStringLiteral("/nowizard")});
        QVERIFY(p.waitForStarted(10000));
        // The main window's message loop keeps the program up.
        QVERIFY2(!p.waitForFinished(3000), p.readAll().constData());
        QCOMPARE(folder.read(QStringLiteral("Log/ErrorOper.log")), QByteArray());
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TstProgram)
#include "tst_program.moc"
