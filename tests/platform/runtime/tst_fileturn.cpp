/*
 * Tests a lock that exists as a file, first between two objects in one process and then between
 * two processes. For the second case the test program starts itself again with --hold and a path:
 * that run takes the turn, prints a line as its signal and sleeps until it is killed. So main has
 * to look for --hold before it hands its arguments to QTest.
 */
#include "platform/runtime/FileTurn.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <cstring>

class TstFileTurn : public QObject {
    Q_OBJECT
private slots:
    void oneHolderAtATime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("work.lock"));
        rt::FileTurn first(path), second(path);
        QVERIFY(first.TryTake());
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!second.TryTake());
        QVERIFY(second.Reason().isEmpty()); // busy is no failure
        first.Give();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(second.TryTake());
    }

    // A holder killed before it gives the turn back leaves its file (even an
    // empty one) but never the turn.
    void killedHolderFreesTheTurn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("work.lock"));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), path});
        // The child's line tells that it holds the turn. Without this wait, the TryTake below
        // could come first and succeed.
        QVERIFY(child.waitForReadyRead(10000));
        rt::FileTurn mine(path);
        QVERIFY(!mine.TryTake());
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(mine.TryTake());
    }

    void unusableFolderGivesTheReason()
    {
        rt::FileTurn turn(QStringLiteral("/nonexistent-folder/work.lock"));
        QVERIFY(!turn.Take());
        QVERIFY(turn.Reason().contains(QStringLiteral("/nonexistent-folder/work.lock")));
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) {
        QCoreApplication app(argc, argv);
        rt::FileTurn turn(QString::fromLocal8Bit(argv[2]));
        if (!turn.Take()) return 1;
        std::printf("held\n");
        // Output to a pipe is buffered, so without the flush the line would stay in the child
        // during the sleep and the parent's wait would run out.
        std::fflush(stdout);
        QThread::sleep(60);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TstFileTurn t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_fileturn.moc"
