// The built program on a program folder it must not write (read-only, as an
// installation's, or marked as the build's output): the start reaches its
// main window, the settings, the system database and the log land in the
// user's XDG folders, and the program folder stays as it was.
#include "TestSupport.h"
#include <QDirIterator>
#include <QProcess>

using namespace testsupport;

namespace {

// Starts the built program on a program folder that is either read-only or marked, and checks that
// nothing in that folder changes while the program's state appears under a scratch home. A listing
// of the folder is taken before and after the run and the two are compared. The write bits are
// taken away before the first listing and given back after the second, ahead of every check on the
// run's result, because a failing check leaves the test function at once.
const QByteArray kIni = "[SysInfo]\r\nRunInfo=0\r\nShowDebug=0\r\nFirstRun=0\r\n[DBSet]\r\nDBType=0\r\n";

// Every file below the folder with its size and change time, and every
// folder by name (the SQLite side files of a shipped database read as the
// administrator come and go with the connection).
QStringList snapshot(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        QString line = QDir(folder).relativeFilePath(f.filePath());
        // A file reads as "SysInfo.ini 66 <milliseconds>", a folder as its bare name: its own
        // change time moves whenever an entry in it comes or goes.
        if (!f.isDir())
            line += QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ')
                + QString::number(f.lastModified().toMSecsSinceEpoch());
        out << line;
    }
    // QDirIterator promises no order, so two listings compare only once sorted.
    out.sort();
    return out;
}

void setWritable(const QString& folder, bool writable)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The iterator does not yield the folder itself; left writable, it would still accept new
    // files at the top level.
    QStringList all{folder};
    while (it.hasNext())
        all << it.next();
    for (const QString& p : all) {
        const auto w = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // Taking away turns mode 0644 into 0444 and 0755 into 0555. Giving back sets the owner's
        // bit alone, so group and others do not regain theirs; that is enough for QTemporaryDir to
        // delete the tree.
        QFile::setPermissions(p, writable ? QFile::permissions(p) | QFileDevice::WriteOwner : QFile::permissions(p) & ~w);
    }
}

} // namespace

class TstProgramState : public QObject {
    Q_OBJECT

private slots:
    void stateLandsInTheHome_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("marked");
        QTest::newRow("read-only program folder") << true << false;
        QTest::newRow("the build's program folder") << false << true;
    }
    void stateLandsInTheHome()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, marked);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(program));
        {
            ProgramFolder built(true); // Data/ of the built program
            // Moved, not copied, while built still exists; the block then ends built's life.
            QVERIFY(QDir().rename(built.file(QStringLiteral("Data")), program + QStringLiteral("/Data")));
        }
        QFile ini(program + QStringLiteral("/SysInfo.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(kIni);
        ini.close();
        // The mark is an empty file: its presence is what counts. It has to be made before the
        // write bits go and before the first listing.
        if (marked) {
            QFile mark(program + QLatin1Char('/') + QLatin1String(rt::kBuildOutputMark));
            QVERIFY(mark.open(QIODevice::WriteOnly));
        }
        if (readOnly)
            setWritable(program, false);
        const QStringList before = snapshot(program);

        const QString home = dir.filePath(QStringLiteral("home"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELBO_PROGRAM_DIR"), program);
        env.insert(QStringLiteral("HOME"), home);
        // Set outright, since an inherited XDG value would win over HOME. Nothing here creates
        // home, so the program has to make these folders itself.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("VELBO_DRIVE_ROOT"), home + QStringLiteral("/drive"));
        env.insert(QStringLiteral("VELBO_REGISTRY_FILE"), home + QStringLiteral("/.config/velbo/registry.ini"));
        env.insert(QStringLiteral("VELBO_START_PROBE"), QStringLiteral("1"));
        // A value inherited from the tester's own environment must not reach the program.
        env.remove(QStringLiteral("VELBO_STATE_DIR"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELBO_EXE), {QStringLiteral("/nowizard")});
        QVERIFY(p.waitForStarted(10000));
        const bool ended = p.waitForFinished(20000);
        if (!ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        const QStringList after = snapshot(program);
        // Comes before the checks, or a failed one would leave a read-only tree for QTemporaryDir
        // to remove.
        setWritable(program, true);
        QVERIFY2(ended, "the start hangs");
        QCOMPARE(p.exitCode(), 0);
        // Looks for the main window's line only, as other lines may be printed beside it.
        QVERIFY2(p.readAllStandardOutput().contains("window frmMain"), p.readAllStandardError().constData());

        QCOMPARE(after, before);
        const QString config = home + QStringLiteral("/.config/velbo/");
        const QString data = home + QStringLiteral("/.local/share/velbo/");
        QFile copied(config + QStringLiteral("SysInfo.ini"));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QVERIFY(copied.readAll().contains("DBType=0"));
        // QFileInfo gives size 0 for a missing file, so this checks existence as well.
        QVERIFY(QFileInfo(data + QStringLiteral("Data/vqcfg.sys")).size() > 0);
        QVERIFY(QFileInfo(data + QStringLiteral("Log")).isDir());
        QCOMPARE(QFileInfo(data + QStringLiteral("Log/ErrorOper.log")).size(), 0);
    }
};

// No GUI application is needed here, because the windows belong to the child process.
QTEST_GUILESS_MAIN(TstProgramState)
#include "tst_program_state.moc"
