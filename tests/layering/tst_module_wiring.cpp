// The start sequence (app/) and the main window (shell/) reach the business
// folders through their modules only: of a business folder they include its
// forms/Module.h, and beyond that only the headers of the short list below,
// each for the files and the reason it names. A business folder is every
// folder of cmake/Layers.txt above core and below the window folders.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A header of a business folder that app/ or shell/ may include by hand,
// the files that may, and why.
struct Exception {
    // Spelled as in the include line, from the source root; CheckWiring compares the whole string.
    const char* header;
    // Paths relative to the source root with forward slashes, the form relativeFilePath gives in
    // CheckWiring.
    QStringList files;
    const char* reason;
};

// Built on the first call and then shared by CheckWiring, which lets these pairs pass, and
// sourceTree, which demands that each listed file still includes its header. An entry added before
// its include exists therefore fails the test.
const QList<Exception>& Exceptions()
{
    static const QList<Exception> list = {
        {"security/Permissions.h", {"shell/CmdRouter.cpp", "shell/MainCommands.cpp", "shell/dlgSysSet.cpp"},
         "the browse right of every command is the gate of the main window and the router"},
        {"accounts/OpenSet.h", {"shell/CmdRouter.cpp", "shell/MainCommands.cpp", "shell/OpenFile.cpp", "shell/frmMain.cpp"},
         "the main window owns the open set: opening, re-login, compaction, the notice that none is open"},
        {"accounts/LoginLog.h", {"shell/frmMain.cpp"}, "the main window's timer keeps the login record of its set"},
        {"accounts/forms/dlgLogin.h", {"shell/MainCommands.cpp", "shell/OpenFile.cpp"},
         "opening the set and re-login log the operator in"},
        {"accounts/forms/ShowWzdFile.h", {"app/StartUp.cpp", "shell/MainCommands.cpp"},
         "the account-set list ends the start and answers 打开帐套"},
        {"accounts/Accounts.h", {"app/StartUp.cpp"}, "the first filling of the system database, in the fixed start order"},
        {"grids/GridSetup.h", {"app/StartUp.cpp"}, "the column definitions are read in the fixed start order"},
        {"lookup/DataHelp.h", {"shell/MainCommands.cpp", "shell/frmDocument.cpp", "shell/frmMain.cpp"},
         "web pages of the help menu, the workspace and the timer open through the desktop"},
        {"controls/EditCmds.h", {"shell/MainCommands.cpp", "shell/frmDocument.cpp"},
         "the main window's cut, copy, paste and select-all work on the focused control"},
        {"controls/ControlItems.h", {"shell/frmDocument.cpp"}, "the workspace looks for keyed items in its lists"},
        {"controls/forms/frmPubRes.h", {"shell/frmDocument.cpp", "shell/paneDoc.cpp"}, "the command pictures of the workspace"},
        {"controls/ValueLists.h", {"shell/CmdRouter.cpp", "shell/SysSetValues.cpp"},
         "the router and the options find the type list of a field"},
        {"grids/forms/ColorSetPage.h", {"shell/dlgSysSet.cpp", "shell/SysSetValues.cpp"}, "the colour page of the options"},
    };
    return list;
}

// The business folders of the layers file: every folder listed after core
// and core/ui and before the first window folder ("@…"), forms/ subfolders
// folded into their folder.
QSet<QString> BusinessFolders(const QString& layersFile)
{
    // A file that can't be opened gives an empty set, and with an empty set CheckWiring finds
    // nothing to report. Callers have to check the set before they rely on a clean result.
    QFile f(layersFile);
    QSet<QString> folders;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return folders;
    // Stays false through the folders listed before core, such as platform/runtime, so they are
    // left out.
    bool pastCore = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        // Cuts the line at the first #, so "goods # engine" leaves "goods" and a pure comment line
        // leaves nothing.
        const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
        for (const QString& entry : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            // The first window folder ends the whole reading, not just its line: whatever follows
            // it in the file is ignored.
            if (entry.startsWith(QLatin1Char('@')))
                return folders;
            // Core's own entries switch the collecting on but are skipped themselves; without the
            // continue, core would count as a business folder.
            if (entry == QLatin1String("core") || entry.startsWith(QLatin1String("core/"))) {
                pastCore = true;
                continue;
            }
            // Keeps the first path part only. "trees" and "trees/forms" both become "trees", which
            // the set holds once.
            if (pastCore)
                folders.insert(entry.section(QLatin1Char('/'), 0, 0));
        }
    }
    return folders;
}

// One "file:line: what is wrong" entry per include of app/ or shell/ under
// root that reaches a business folder other than through its module.
QStringList CheckWiring(const QString& root, const QSet<QString>& business)
{
    // Anchored at the line start, so a commented-out include doesn't match, while indentation and
    // blanks around the # do. Only quoted includes count; the path between the quotes is captured.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList bad;
    for (const QString top : {QStringLiteral("app"), QStringLiteral("shell")}) {
        // Goes down into subfolders. A top folder that doesn't exist yields no files, which the
        // planted trees depend on, as they hold one file besides the layers file.
        QDirIterator it(root + QLatin1Char('/') + top, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        // QDirIterator promises no order; sorting keeps the findings in the same order on every
        // machine.
        files.sort();
        for (const QString& path : files) {
            // Serves both as the name in the finding and as the key looked up in an exception's
            // files.
            const QString rel = QDir(root).relativeFilePath(path);
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            int lineNo = 0;
            for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                // Counted before any line is skipped, so the first line is 1 and the number stays
                // true past lines without an include.
                ++lineNo;
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                const QString header = m.captured(1);
                // For "goods/line/MtlGrid.h" this is "goods". A header written without a slash
                // gives its own file name, which is no business folder.
                const QString folder = header.section(QLatin1Char('/'), 0, 0);
                // The module header must match in full: goods/forms/Module.h passes, another
                // header in goods/forms does not.
                if (!business.contains(folder) || header == folder + QStringLiteral("/forms/Module.h"))
                    continue;
                bool allowed = false;
                // Header and file must both match one entry. accounts/LoginLog.h is allowed in
                // shell/frmMain.cpp and still refused in shell/Other.cpp.
                for (const Exception& e : Exceptions())
                    if (header == QLatin1String(e.header) && e.files.contains(rel))
                        allowed = true;
                // %4 stands twice in the text, and one folder argument fills both. Header and
                // folder go in through a single arg call, so a percent sign in the header can't be
                // taken for a place marker.
                if (!allowed)
                    bad << QStringLiteral("%1:%2: includes %3 (wire %4 in through %4/forms/Module.h)")
                               .arg(rel).arg(lineNo).arg(header, folder);
            }
        }
    }
    return bad;
}

// Makes the parent folders first, since the planted files lie in subfolders. A failed open marks
// the running test as failed but returns from this helper only, not from the test that called it.
void Write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

// Both tests run the same two steps, BusinessFolders and then CheckWiring. sourceTree applies them
// to the real tree and also checks that no exception is out of date; planted applies them to
// made-up trees with known findings, which shows that the check does report what it should.
class TestModuleWiring : public QObject {
    Q_OBJECT
private slots:
    void sourceTree()
    {
        const QString root = qEnvironmentVariable("VELBO_SOURCE_DIR");
        QVERIFY2(QFile::exists(root + QStringLiteral("/cmake/Layers.txt")), qPrintable(root));
        const QSet<QString> business = BusinessFolders(root + QStringLiteral("/cmake/Layers.txt"));
        // Guards against a hollow pass: were the layers file read wrongly and the set short,
        // CheckWiring would have less to find. The folder name doubles as the failure message.
        for (const char* folder : {"trees", "security", "grids", "records", "goods", "bills", "reports", "accounts"})
            QVERIFY2(business.contains(QLatin1String(folder)), folder);
        // The opposite mistake, a set that reaches too far. With shell in it, the includes of
        // shell's own headers would be reported.
        for (const char* folder : {"core", "platform", "shell", "app"})
            QVERIFY2(!business.contains(QLatin1String(folder)), folder);
        const QStringList bad = CheckWiring(root, business);
        for (const QString& b : bad)
            qWarning().noquote() << b;
        QVERIFY2(bad.isEmpty(), "app/ or shell/ wires the business folders warned about above by hand");
        // Every exception is still needed: a header no longer included leaves the list.
        for (const Exception& e : Exceptions())
            for (const QString& file : e.files) {
                // The file is searched for the exact bytes of the include, with one space and no
                // blank after the #. That is stricter than the pattern in CheckWiring, so an
                // excepted include has to be written in this plain form. A listed file that was
                // renamed or removed fails at the open.
                QFile f(root + QLatin1Char('/') + file);
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
                QVERIFY2(f.readAll().contains(QByteArray("#include \"") + e.header + '"'),
                         qPrintable(file + QStringLiteral(" no longer includes ") + QLatin1String(e.header)));
            }
    }

    // A planted tree: the check names each hand-made wiring and passes the
    // module headers, the listed exceptions and the folders that are not business.
    void planted_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected"); // empty: the file passes

        // A header in a subfolder of the business folder is still charged to the folder itself,
        // goods.
        QTest::newRow("engine header") << "app/StartUp.cpp" << QByteArray("#include \"goods/line/MtlGrid.h\"\n")
                                       << "app/StartUp.cpp:1: includes goods/line/MtlGrid.h (wire goods in through goods/forms/Module.h)";
        QTest::newRow("window header") << "shell/Openers.cpp"
                                       << QByteArray("#include \"core/Module.h\"\n#include \"bills/forms/dlgOrder.h\"\n")
                                       << "shell/Openers.cpp:2: includes bills/forms/dlgOrder.h (wire bills in through bills/forms/Module.h)";
        // Covers three things in one row: the descent into subfolders, the .h files, and an
        // include with blanks before and after the #.
        QTest::newRow("a subfolder of shell") << "shell/sub/Deep.h" << QByteArray("#pragma once\n  #  include \"records/forms/dlgInput.h\"\n")
                                              << "shell/sub/Deep.h:2: includes records/forms/dlgInput.h (wire records in through records/forms/Module.h)";
        QTest::newRow("exception in another file") << "shell/Other.cpp" << QByteArray("#include \"accounts/LoginLog.h\"\n")
                                                   << "shell/Other.cpp:1: includes accounts/LoginLog.h (wire accounts in through accounts/forms/Module.h)";
        QTest::newRow("a folder's own module") << "app/Modules.cpp"
                                               << QByteArray("#include \"goods/forms/Module.h\"\n#include \"bills/forms/Module.h\"\n") << QString();
        QTest::newRow("the named exception") << "shell/frmMain.cpp" << QByteArray("#include \"accounts/LoginLog.h\"\n") << QString();
        // The last include names a business header in angle brackets, and the pattern takes quoted
        // ones only.
        QTest::newRow("core, platform, shell") << "shell/frmX.cpp"
                                               << QByteArray("#include \"core/ui/ModuleWindows.h\"\n#include \"platform/forms/Form.h\"\n"
                                                             "#include \"shell/frmMain.h\"\n#include <goods/line/MtlGrid.h>\n")
                                               << QString();
        // The file breaks the rule by its text, but bills/ is never walked.
        QTest::newRow("outside app and shell") << "bills/forms/dlgX.cpp" << QByteArray("#include \"goods/line/MtlGrid.h\"\n") << QString();
    }
    void planted()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        QTemporaryDir root;
        // Holds each form BusinessFolders has to handle: a folder before core, core/ui, a trailing
        // comment, two folders on a line, a forms/ entry of a folder already listed, and two
        // window folders.
        Write(root.filePath(QStringLiteral("cmake/Layers.txt")),
              "platform/runtime\ncore\ncore/ui\ntrees\nrecords\ngoods # engine\nbills reports\ntrees/forms\naccounts\n@shell\n@app\n");
        Write(root.filePath(file), text);
        const QSet<QString> business = BusinessFolders(root.filePath(QStringLiteral("cmake/Layers.txt")));
        // Compared before the wiring, so a misread layers file shows up as such and not as a
        // puzzling finding in the row.
        QCOMPARE(business, (QSet<QString>{"trees", "records", "goods", "bills", "reports", "accounts"}));
        QCOMPARE(CheckWiring(root.path(), business), expected.isEmpty() ? QStringList() : QStringList{expected});
    }
};

QTEST_GUILESS_MAIN(TestModuleWiring)
#include "tst_module_wiring.moc"
