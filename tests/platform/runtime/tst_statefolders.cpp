// Where a run keeps what the operator changes: beside a portable program
// folder, else in the user's XDG folders; and the written copies of shipped
// files.
#include "platform/runtime/App.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the missing parent folders first, so tests can name deep paths directly. A failing QVERIFY
// in here marks the test as failed but leaves only this helper; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened reads as empty bytes, so a comparison with known content fails for
// a missing file too.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The Exe bits stay set because on a folder they allow entering it. Without them the files inside
// could not be reached at all, which is a different case from a folder that cannot be written.
constexpr auto kReadOnlyDir = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr auto kWritableDir = kReadOnlyDir | QFileDevice::WriteOwner;

} // namespace

class TstStateFolders : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    // QTest runs this once before the other tests. It points the XDG folders into a temporary one,
    // so the expected paths are known and the user's own folders stay out of it. VELBO_STATE_DIR
    // is cleared because a value from the surrounding environment would decide every choice.
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        qunsetenv("VELBO_STATE_DIR");
    }

    void choice_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("portable");
        QTest::newRow("writable folder") << "" << false << true;
        // A missing Data folder does not count against the program folder as long as the folder
        // itself can be written.
        QTest::newRow("writable folder without Data") << "no data" << false << true;
        // This folder is writable as well; the mark file alone turns the choice to the user's
        // folders.
        QTest::newRow("build output") << "mark" << false << false;
        QTest::newRow("read-only folder") << "read-only" << false << false;
        // The program folder can be written here, but Data cannot, and that is enough to give up
        // the portable layout.
        QTest::newRow("read-only Data") << "read-only data" << false << false;
        // The installed flag decides even though this folder is as writable as the one in the
        // first row.
        QTest::newRow("installed share folder") << "" << true << false;
    }
    void choice()
    {
        QFETCH(QString, layout);
        QFETCH(bool, installed);
        QFETCH(bool, portable);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(program);
        if (layout != QLatin1String("no data"))
            QDir().mkpath(program + QStringLiteral("/Data"));
        if (layout == QLatin1String("mark"))
            writeFile(program + QLatin1Char('/') + QLatin1String(rt::kBuildOutputMark), "built\n");
        // Permissions are taken away only after Data and the mark file exist, since nothing can be
        // created in the folder afterwards.
        if (layout == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(program, kReadOnlyDir));
        if (layout == QLatin1String("read-only data"))
            QVERIFY(QFile::setPermissions(program + QStringLiteral("/Data"), kReadOnlyDir));

        const rt::StateFolders f = rt::ChooseStateFolders(program, installed);
        // Write permission comes back before the comparisons, because a failing QCOMPARE returns
        // at once and QTemporaryDir could then not delete what lies in a read-only folder.
        QFile::setPermissions(program, kWritableDir);
        QFile::setPermissions(program + QStringLiteral("/Data"), kWritableDir);
        if (portable) {
            // For a portable folder both paths come back empty, and StateFolder and ConfigFolder
            // then answer with the program folder.
            QCOMPARE(f.State, QString());
            QCOMPARE(f.Config, QString());
        } else {
            QCOMPARE(f.State, m_home.filePath(QStringLiteral("data/velbo")));
            QCOMPARE(f.Config, m_home.filePath(QStringLiteral("config/velbo")));
        }
    }

    // VELBO_STATE_DIR names one folder for both, whatever the program folder is.
    void namedStateFolder()
    {
        QTemporaryDir dir;
        qputenv("VELBO_STATE_DIR", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
        const rt::StateFolders f = rt::ChooseStateFolders(dir.path(), true);
        // Cleared before the comparisons, so that a failing one does not leave the variable set
        // for the tests after it.
        qunsetenv("VELBO_STATE_DIR");
        QCOMPARE(f.State, dir.filePath(QStringLiteral("state")));
        QCOMPARE(f.Config, f.State);
    }

    // The folders follow the program folder unless the start chose others.
    void foldersDefaultToTheProgramFolder()
    {
        rt::AppInfo& a = rt::App();
        // App() gives a reference to data the whole process shares; this copy is what the last
        // line puts back.
        const rt::AppInfo before = a;
        a.Path = QStringLiteral("/opt/program");
        a.StatePath.clear();
        a.ConfigPath.clear();
        QCOMPARE(rt::StateFolder(), QStringLiteral("/opt/program"));
        QCOMPARE(rt::ConfigFolder(), QStringLiteral("/opt/program"));
        a.StatePath = QStringLiteral("/home/u/.local/share/velbo");
        a.ConfigPath = QStringLiteral("/home/u/.config/velbo");
        QCOMPARE(rt::StateFolder(), a.StatePath);
        QCOMPARE(rt::ConfigFolder(), a.ConfigPath);
        a = before;
    }

    // The first use copies the shipped file (writable, even from a read-only
    // one); later uses keep the operator's copy as it is.
    void writableCopy()
    {
        QTemporaryDir dir;
        const QString shipped = dir.filePath(QStringLiteral("share/Data/vqcfg.sys"));
        const QString mine = dir.filePath(QStringLiteral("state/Data/vqcfg.sys"));
        writeFile(shipped, "as shipped");
        // A plain QFile::copy takes the permissions over too, so from this read-only file it would
        // give the operator a copy that cannot be changed.
        QVERIFY(QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        QCOMPARE(rt::WritableCopy(mine, shipped), mine);
        QCOMPARE(readFile(mine), QByteArray("as shipped"));
        QVERIFY(QFile::permissions(mine) & QFileDevice::WriteOwner);
        // No .part file may stay beside the copy once it is complete.
        QVERIFY(!QFileInfo::exists(mine + QStringLiteral(".part")));

        writeFile(mine, "the operator's");
        // The shipped file was made read-only above and has to be writable again before the test
        // can replace its content.
        QFile::setPermissions(shipped, QFile::permissions(shipped) | QFileDevice::WriteOwner);
        writeFile(shipped, "a newer build");
        QCOMPARE(rt::WritableCopy(mine, shipped), mine);
        QCOMPARE(readFile(mine), QByteArray("the operator's"));

        // Nothing to copy: the path comes back and no file is made.
        const QString none = dir.filePath(QStringLiteral("state/Data/none.sys"));
        QCOMPARE(rt::WritableCopy(none, dir.filePath(QStringLiteral("share/Data/none.sys"))), none);
        QVERIFY(!QFileInfo::exists(none));
        // The shipped file is its own copy in a portable folder.
        QCOMPARE(rt::WritableCopy(shipped, shipped), shipped);
        // With the same path on both sides the content must stay, so the file may not be emptied
        // or removed for a copy onto itself.
        QCOMPARE(readFile(shipped), QByteArray("a newer build"));
    }
};

QTEST_GUILESS_MAIN(TstStateFolders)
#include "tst_statefolders.moc"
