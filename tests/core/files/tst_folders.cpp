/*
 * Checks path joining, parent folders, creation of folder trees, text file output and the folder
 * dialogs. The path checks are table driven: Qt Test runs a _data slot first and then the slot of
 * the same name once for each row. The file checks work in a temporary directory made inside the
 * slot, so nothing carries over to the next one. The dialog check queues its answers before each
 * call and then looks at what was recorded as shown.
 */
#include "TestSupport.h"
#include "core/Folders.h"
#include "core/ui/FolderDialogs.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Gbk.h"
#include "platform/ui/Dialogs.h"
#include <QApplication>
#include <QFileInfo>

using namespace testsupport;

class TstFolders : public QObject {
    Q_OBJECT

    static QByteArray readAll(const QString& path)
    {
        // Without QIODevice::Text the bytes come back untranslated, so CR LF pairs can be
        // compared. A file that cannot be opened reads as an empty array, just like an empty file.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void joinPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("trailing separator") << "/a/" << "b" << "/a/b";
        QTest::newRow("no separator") << "/a" << "b" << "/a/b";
        QTest::newRow("empty folder") << "" << "b" << "/b";
        QTest::newRow("empty name") << "/a" << "" << "/a/";
    }
    void joinPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(JoinPath(folder, name), joined);
    }

    void parentFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        QTest::newRow("folder") << "/Prog/App" << "/Prog";
        QTest::newRow("trailing separator") << "/Prog/App/" << "/Prog";
        // Directly under the root the parent is empty, unlike FsParentFolder(), which gives "/"
        // for "/x.txt".
        QTest::newRow("under the root") << "/App" << "";
        QTest::newRow("drive-like") << "C:" << "";
        QTest::newRow("drive folder") << "C:/App" << "C:";
        QTest::newRow("one component") << "App" << "";
        QTest::newRow("relative") << "a/b/c" << "a/b";
        QTest::newRow("network path") << "//srv/share/x" << "//srv/share";
    }
    void parentFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QCOMPARE(GetParentFolder(path), parent);
    }
    void parentOfProgramFolder()
    {
        ProgramFolder pf;
        QCOMPARE(GetParentFolder(), QFileInfo(pf.path()).absolutePath());
        // A null path means the program folder too; it is not treated like "App", whose parent is
        // empty.
        QCOMPARE(GetParentFolder(QString()) + QStringLiteral("/Data"), QFileInfo(pf.path()).absolutePath() + "/Data");
    }

    void fsParentFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        QTest::newRow("file") << "/a/b.txt" << "/a";
        QTest::newRow("under the root") << "/x.txt" << "/";
        QTest::newRow("root") << "/" << "";
        QTest::newRow("bare name") << "x.txt" << "";
        QTest::newRow("trailing separator") << "/a/b/" << "/a";
    }
    void fsParentFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QCOMPARE(FsParentFolder(path), parent);
    }

    void createFolderTree()
    {
        QTemporaryDir tmp;
        const QString deep = tmp.path() + QStringLiteral("/一/二/三");
        CreateFolderTree(deep);
        QVERIFY(QFileInfo(deep).isDir());
        // The marker shows that the second call keeps what is there: a folder made anew would have
        // lost m.txt.
        QFile marker(deep + QStringLiteral("/m.txt"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        CreateFolderTree(deep); // again: nothing changes
        QVERIFY(QFileInfo::exists(deep + QStringLiteral("/m.txt")));
        QCOMPARE(MakeSubFolder(tmp.path() + "/一/", QStringLiteral("图片")), tmp.path() + "/一/图片");
        QVERIFY(QFileInfo(tmp.path() + "/一/图片").isDir());
    }
    void createFolderTreeFails()
    {
        QTemporaryDir tmp;
        // A file in the way stands for a drive that does not exist: the
        // descent ends with a failure and does not loop.
        const QString file = tmp.path() + QStringLiteral("/file");
        QVERIFY(WriteTextFile(QStringLiteral("x"), file));
        // The flag catches a call that raises nothing: the catch block would then be skipped and
        // the slot would pass.
        bool raised = false;
        try {
            CreateFolderTree(file + QStringLiteral("/a/b"));
        } catch (const rt::Error& e) {
            raised = true;
            QVERIFY(e.number() != 0);
        }
        QVERIFY(raised);
        QVERIFY_THROWS_EXCEPTION(rt::Error, MakeSubFolder(file, QStringLiteral("sub")));
        QVERIFY_THROWS_EXCEPTION(rt::Error, CreateFolderTree(QString()));
    }

    void writeTextFile()
    {
        QTemporaryDir tmp;
        const QString path = tmp.path() + QStringLiteral("/日志.txt");
        QVERIFY(WriteTextFile(QStringLiteral("第一行"), path, true)); // append creates a missing file
        QVERIFY(WriteTextFile(QStringLiteral("second"), path, true));
        // Each call ends its text with CR LF, and the text is stored as GBK: 6 + 2 + 6 + 2 = 16
        // bytes here.
        QCOMPARE(readAll(path), rt::ToGbk(QStringLiteral("第一行")) + "\r\nsecond\r\n");
        QVERIFY(WriteTextFile(QStringLiteral("新"), path, false)); // output replaces
        QCOMPARE(readAll(path), rt::ToGbk(QStringLiteral("新")) + "\r\n");
        // A missing folder is reported by false, not by an error as in CreateFolderTree(), and it
        // is not created on the way.
        QVERIFY(!WriteTextFile(QStringLiteral("x"), tmp.path() + QStringLiteral("/missing/a.txt"), false));
        QVERIFY(!QFileInfo::exists(tmp.path() + QStringLiteral("/missing")));
        QVERIFY(!WriteTextFile(QStringLiteral("x"), tmp.path(), true)); // a folder cannot be written
    }

    void browseFolder()
    {
        ui::ScriptedDialogsScope dlg;
        QTemporaryDir tmp;
        const QString start = tmp.path() + QStringLiteral("/中文目录");
        QDir().mkpath(start);
        forms::Form owner(QStringLiteral("frmOwner"));
        // Taken before the first call, as the dialog owner must be back at this value once
        // BrowseFolder() returns.
        QWidget* before = dlg->Owner();
        // The answer carries a null character with text behind it; the result must end before the
        // null.
        dlg->QueueText(start + QChar(0) + QStringLiteral("junk"));
        QCOMPARE(BrowseFolder(&owner, start), start);
        QCOMPARE(dlg->shown().last().kind, QStringLiteral("folder"));
        QCOMPARE(dlg->shown().last().detail, start); // pre-selected start folder
        QCOMPARE(dlg->Owner(), before);

        dlg->QueueCancel();
        QCOMPARE(BrowseFolder(&owner, start), QString());

        dlg->QueueCancel();
        QCOMPARE(BrowseFolderEx(nullptr, QStringLiteral("选择备份目录")), QString());
        QCOMPARE(dlg->shown().last().text, QStringLiteral("选择备份目录"));
        dlg->QueueText(start);
        QCOMPARE(BrowseFolderEx(&owner, QStringLiteral("选择备份目录")), start);
        QVERIFY(dlg->problems().isEmpty());
    }
};

// The form in browseFolder() is built on widgets, so the run needs the application object that
// this macro makes.
QTEST_MAIN(TstFolders)
#include "tst_folders.moc"
