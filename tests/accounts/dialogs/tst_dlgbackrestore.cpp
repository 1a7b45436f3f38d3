// The backup and restore dialog on a scratch single-user set, and on the
// test server for the network cases.
#include "AccountSetFixture.h"
#include "TestSupport.h"
#include "accounts/DbMaint.h"
#include "accounts/forms/dlgBackRestore.h"
#include "accounts/forms/BackRestore.h"
#include "platform/db/DbFixture.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using acctest::AccountSet;

namespace {
// The company name row serves as a marker that tells one copy of a set from another. A missing row
// gives a text that no test uses as a marker.
QString Marker(db::Connection& c)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'"));
    return rs && !rs->Eof() ? rs->Text(QStringLiteral("Cont")) : QStringLiteral("<none>");
}
// A failed QVERIFY here marks the test as failed but returns only from this helper; the calling
// test runs on.
void SetMarker(db::Connection& c, const QString& text)
{
    QVERIFY(c.Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code='CorpName'"), QVariantList{text}));
}
// Reads through a connection of its own, so it shows what is in the file and not what the
// program's connection holds.
QString MarkerOfFile(const QString& file)
{
    db::Connection c;
    c.SetKind(db::KindFile);
    c.SetSource(file);
    if (!c.Open())
        return QStringLiteral("<cannot open>");
    return Marker(c);
}
} // namespace

// Most tests follow one path: a set is made, the dialog gets its connection through Init, its
// fields are filled as an operator would, a button is clicked, and the recorded messages,
// mblnSuccess and the marker in the files show the outcome. Restores that need the question and
// the modal dialog go through ShowBackRestore with a hook acting as the operator.
class TstDlgBackRestore : public QObject {
    Q_OBJECT

private slots:
    // The default backup folder is process-wide and loadingABackup changes it, so it is cleared
    // before each test.
    void init() { SysSetting().DftPathBackup = QString(); }

    void proposedName_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("proposal");
        // A file set gives its file name without the folder, then the time as year to second with
        // leading zeros: 2 March 2024, 14:05:09 becomes 20240302140509.
        QTest::newRow("file set") << "/data/Data/Acct.sys" << int(db::KindFile) << "Acct.sys20240302140509.bak";
        // A server set has no path to cut, so the name is used whole and the stamp follows it
        // without a separator: acct_2024 and 20240302140509 run together.
        QTest::newRow("server set") << "acct_2024" << int(db::KindServer) << "acct_202420240302140509.bak";
    }
    void proposedName()
    {
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QFETCH(QString, proposal);
        QCOMPARE(dlgBackRestore::ProposedBackupName(entry, kind, QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9))), proposal);
    }

    void loadingABackup()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        // The proposed file name contains the current time, so the clock has to stand still for an
        // exact comparison.
        testsupport::FixedClock clock(QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9)));
        SysSetting().DftPathBackup = set.path(QStringLiteral("Backup"));
        // Stored as if no folder had been selected last time; unloading the dialog overwrites it.
        SaveRegSetting(QStringLiteral("BackFilePathIndex"), -1);
        dlgBackRestore dlg;
        // The second argument picks the mode: 0 shows the backup button, 1 the restore button.
        dlg.Init(set.conn(), 0);
        dlg.Show();
        QVERIFY(dlg.optDbType0->Value());
        // A file set offers only itself, unlike a server set, which lists the databases of the
        // server.
        QCOMPARE(dlg.cmbDB->ListCount(), 1);
        QCOMPARE(dlg.cmbDB->Text(), set.file());
        QCOMPARE(dlg.txtFileName->Text(), QStringLiteral("Acct.sys20240302140509.bak"));
        // No remembered folder selected: the default backup folder comes first.
        QCOMPARE(dlg.cmbFilePath->List(0), set.path(QStringLiteral("Backup")));
        QCOMPARE(dlg.cmbFilePath->ListIndex(), 0);
        QVERIFY(dlg.cmdBackup->Visible());
        QVERIFY(!dlg.cmdRestore->Visible());
        QVERIFY(!dlg.cmbBrow->Visible());
        dlg.Unload();
        // Unloading saves the selected folder's index, so the -1 stored above has become 0.
        QCOMPARE(GetRegSetting(QStringLiteral("BackFilePathIndex")).toString(), QStringLiteral("0"));
    }

    void singleUserBackupKeepsTheSetOpen()
    {
        AccountSet set;
        // The marker is written before the dialog exists, so it has to turn up in the backup file.
        SetMarker(*set.conn(), QStringLiteral("before backup"));
        ui::ScriptedDialogsScope dialogs;
        QDir().mkpath(set.path(QStringLiteral("bk")));
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 0);
        dlg.Show();
        dlg.cmbFilePath->SetText(set.path(QStringLiteral("bk")));
        dlg.txtFileName->SetText(QStringLiteral("one.bak"));
        dlg.cmdBackup->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("数据库") + set.file() + QStringLiteral("备份成功！")});
        QVERIFY(dlg.mblnSuccess);
        QCOMPARE(MarkerOfFile(set.path(QStringLiteral("bk/one.bak"))), QStringLiteral("before backup"));
        // The program goes on with the set.
        QVERIFY(set.conn()->IsOpen());
        QCOMPARE(Marker(*set.conn()), QStringLiteral("before backup"));
        // No temporary file may stay beside the finished backup.
        QVERIFY(dbtest::OwnTemps(set.path(QStringLiteral("bk"))).isEmpty());
        dlg.Unload();
    }

    // 打开 shows the backup folder with the desktop; without a program for
    // it the operator is told which folder it is.
    void openingTheBackupFolder()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        QDir().mkpath(set.path(QStringLiteral("bk")));
        // Captured by reference, so the test can let the desktop fail for the second click without
        // installing another opener.
        bool opens = true;
        QStringList asked;
        ui::DesktopOpenerScope desktop([&](const QString& path) {
            asked << path;
            return opens;
        });
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 0);
        dlg.Show();
        dlg.cmbFilePath->SetText(set.path(QStringLiteral("bk")));
        dlg.cmdBrowFolder->OperatorClick();
        // The desktop is asked once and with the folder as typed in the box, not with a file in
        // it.
        QCOMPARE(asked, QStringList{set.path(QStringLiteral("bk"))});
        QVERIFY(dialogs->messages().isEmpty());
        opens = false;
        dlg.cmdBrowFolder->OperatorClick();
        // The second click fails, and the message names the folder so that the operator can find
        // it by hand.
        QCOMPARE(dialogs->messages(), QStringList{ui::CannotOpenText(set.path(QStringLiteral("bk")))});
        QVERIFY(dialogs->messages().first().contains(set.path(QStringLiteral("bk"))));
        dlg.Unload();
    }

    void aBackupThatFailsIsReported()
    {
        AccountSet set;
        // A plain file where the path needs a folder makes creating plain/sub fail for any user,
        // which a test based on access rights would not.
        QFile blocker(set.path(QStringLiteral("plain")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ui::ScriptedDialogsScope dialogs;
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 0);
        dlg.Show();
        dlg.cmbFilePath->SetText(set.path(QStringLiteral("plain/sub"))); // a folder under a file
        dlg.txtFileName->SetText(QStringLiteral("x.bak"));
        dlg.cmdBackup->OperatorClick();
        QCOMPARE(dialogs->messages().size(), 1);
        // Only the start is compared, as the reason behind it depends on the system.
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("数据库备份失败！")));
        QVERIFY(!dlg.mblnSuccess);
        QVERIFY(set.conn()->IsOpen());
        dlg.Unload();
    }

    void aNewBackupFolderIsMade()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 0);
        dlg.Show();
        // Both levels are missing. The dialog has to make them, because DBBackupDatabase fails on
        // a folder that is not there.
        dlg.cmbFilePath->SetText(set.path(QStringLiteral("new/folder")));
        dlg.txtFileName->SetText(QStringLiteral("x.bak"));
        dlg.cmdBackup->OperatorClick();
        QVERIFY(dlg.mblnSuccess);
        QVERIFY(QFileInfo::exists(set.path(QStringLiteral("new/folder/x.bak"))));
        dlg.Unload();
    }

    void backupOverAnExistingFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps both") << int(ui::vbNo);
        QTest::newRow("Yes replaces") << int(ui::vbYes);
    }
    void backupOverAnExistingFile()
    {
        QFETCH(int, answer);
        AccountSet set;
        SetMarker(*set.conn(), QStringLiteral("live"));
        const QString target = set.path(QStringLiteral("old.bak"));
        // The target starts as a full copy of the set and is then marked old on the next line, so
        // the marker tells afterwards whether it was replaced.
        QVERIFY(QFile::copy(set.file(), target));
        { db::Connection c; c.SetKind(db::KindFile); c.SetSource(target); QVERIFY(c.Open()); SetMarker(c, QStringLiteral("old")); }
        ui::ScriptedDialogsScope dialogs;
        // Queued before the click, because the question is asked and answered inside it.
        dialogs->QueueMsgResult(answer);
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 0);
        dlg.Show();
        // An empty name gives the scratch folder itself, where old.bak lies.
        dlg.cmbFilePath->SetText(set.path(QString()));
        dlg.txtFileName->SetText(QStringLiteral("old.bak"));
        dlg.cmdBackup->OperatorClick();
        QCOMPARE(dialogs->messages().first(), QStringLiteral("文件[") + target + QStringLiteral("] 已经存在，确实要覆盖吗？"));
        QCOMPARE(MarkerOfFile(target), answer == ui::vbYes ? QStringLiteral("live") : QStringLiteral("old"));
        // Yes brings the question and then the success message; No ends after the question.
        QCOMPARE(dialogs->messages().size(), answer == ui::vbYes ? 2 : 1);
        QVERIFY(set.conn()->IsOpen());
        QCOMPARE(Marker(*set.conn()), QStringLiteral("live"));
        dlg.Unload();
    }

    // The backup is taken between two markers, so "backed up" in the live file at the end can only
    // come from the restore.
    void singleUserRestore()
    {
        AccountSet set;
        // A successful restore ends the program through rt::End, which would end the test run too.
        // Here it throws instead.
        testsupport::CatchEnd end;
        SetMarker(*set.conn(), QStringLiteral("backed up"));
        const QString backup = set.path(QStringLiteral("saved.bak"));
        QCOMPARE(DBBackupDatabase(backup, QString(), set.conn()), QString());
        SetMarker(*set.conn(), QStringLiteral("changed later"));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes); // "恢复必须关掉当前窗口,是否继续恢复？"
        bool ended = false;
        // ShowBackRestore shows the dialog modally, so the test acts from inside the hook while
        // the dialog is up.
        forms::ModalHookScope hook([&](forms::Form& f) {
            // The cast relies on ShowBackRestore showing no other form than this dialog.
            auto& dlg = static_cast<dlgBackRestore&>(f);
            QVERIFY(dlg.cmdRestore->Visible());
            QVERIFY(!dlg.cmdBackup->Visible());
            QVERIFY(!dlg.cmbFilePath->Visible());
            QCOMPARE(dlg.txtFileName->Text(), QString());
            dlg.txtFileName->SetText(backup);
            // The exception is caught right around the click. Otherwise it would pass through the
            // modal call and skip the checks and the Unload below.
            ended = testsupport::EndsProgram([&] { dlg.cmdRestore->OperatorClick(); });
            // The flag is already set when the program ends, so the success is recorded before
            // rt::End is called.
            QVERIFY(dlg.mblnSuccess);
            f.Unload();
        });
        ShowBackRestore(1, forms::vbModal);
        QVERIFY(ended);
        // The last message is taken, because the question whether to go on comes before it.
        QCOMPARE(dialogs->messages().last(),
                 QStringLiteral("数据库") + set.file() + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！"));
        QCOMPARE(MarkerOfFile(set.file()), QStringLiteral("backed up"));
        QVERIFY(dbtest::OwnTemps(QFileInfo(set.file()).absolutePath()).isEmpty());
    }

    void restoreRefusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing chosen") << "" << "请选需要恢复的库！";
        QTest::newRow("missing file") << "missing.bak" << "所选择的库不存在，请重新选择！";
    }
    // Refusals come before anything is done to the set, so each case expects one message and an
    // untouched marker.
    void restoreRefusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        AccountSet set;
        SetMarker(*set.conn(), QStringLiteral("live"));
        ui::ScriptedDialogsScope dialogs;
        dlgBackRestore dlg;
        // Init with 1 skips the question of ShowBackRestore and its closing of the set, so the
        // live connection can still be read after the click.
        dlg.Init(set.conn(), 1);
        dlg.Show();
        // An empty name must stay empty, since set.path would turn it into the scratch folder.
        dlg.txtFileName->SetText(file.isEmpty() ? QString() : set.path(file));
        dlg.cmdRestore->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(Marker(*set.conn()), QStringLiteral("live"));
        dlg.Unload();
    }

    void aRestoreThatFailsLeavesTheLiveFile()
    {
        AccountSet set;
        SetMarker(*set.conn(), QStringLiteral("live"));
        const QString notAFile = set.path(QStringLiteral("folder.bak"));
        QVERIFY(QDir().mkpath(notAFile)); // exists, but is no file
        ui::ScriptedDialogsScope dialogs;
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 1);
        dlg.Show();
        dlg.txtFileName->SetText(notAFile);
        dlg.cmdRestore->OperatorClick();
        // The operator is told what is wrong with the choice, not that the set is in use.
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("所选择的[") + notAFile + QStringLiteral("]是文件夹，不是备份文件，请重新选择！")});
        QVERIFY(!dlg.mblnSuccess);
        QCOMPARE(MarkerOfFile(set.file()), QStringLiteral("live"));
        // The refusal has to come before the live set is closed or replaced, so its connection is
        // still open.
        QVERIFY(set.conn()->IsOpen());
        QVERIFY(dbtest::OwnTemps(QFileInfo(set.file()).absolutePath()).isEmpty());
        dlg.Unload();
    }

    void aFileThatIsNoAccountSetIsNotRestored()
    {
        AccountSet set;
        SetMarker(*set.conn(), QStringLiteral("live"));
        const QString junk = set.path(QStringLiteral("notes.bak"));
        {
            // The block closes the file, so its text is written out before the restore reads it.
            QFile f(junk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("just some text, no database");
        }
        ui::ScriptedDialogsScope dialogs;
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 1);
        dlg.Show();
        dlg.txtFileName->SetText(junk);
        dlg.cmdRestore->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("文件[") + junk + QStringLiteral("]不是帐套数据库，请重新选择！")});
        QVERIFY(!dlg.mblnSuccess);
        QCOMPARE(MarkerOfFile(set.file()), QStringLiteral("live"));
        QVERIFY(set.conn()->IsOpen());
        // A refused restore leaves no working copy next to the live file either.
        QVERIFY(dbtest::OwnTemps(QFileInfo(set.file()).absolutePath()).isEmpty());
        dlg.Unload();
    }

    // A backup with 8 KiB overwritten: no success, the reason, the live file as it was.
    void aDamagedBackupIsNotRestored()
    {
        AccountSet set;
        SetMarker(*set.conn(), QStringLiteral("backed up"));
        const QString backup = set.path(QStringLiteral("saved.bak"));
        QCOMPARE(DBBackupDatabase(backup, QString(), set.conn()), QString());
        QVERIFY(dbtest::Damage(backup));
        // Changed after the backup, so a restore that went through in spite of the damage would
        // bring back "backed up".
        SetMarker(*set.conn(), QStringLiteral("live"));
        // Needed although no end is expected: a restore that succeeded by mistake would then show
        // up as a failed check and not as a test run that quits.
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        dlgBackRestore dlg;
        dlg.Init(set.conn(), 1);
        dlg.Show();
        dlg.txtFileName->SetText(backup);
        QVERIFY(!testsupport::EndsProgram([&] { dlg.cmdRestore->OperatorClick(); }));
        QCOMPARE(dialogs->messages().size(), 1);
        // The text after this start gives the reason and is not fixed here.
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("文件[") + backup + QStringLiteral("]已经损坏")),
                 qPrintable(dialogs->messages().first()));
        QVERIFY(!dlg.mblnSuccess);
        QCOMPARE(MarkerOfFile(set.file()), QStringLiteral("live"));
        QVERIFY(set.conn()->IsOpen());
        dlg.Unload();
    }

    void restoreDialogClosedWithoutRestoringGivesTheSetBack()
    {
        AccountSet set;
        SetMarker(*set.conn(), QStringLiteral("live"));
        // The main window's single-login check, as running after a login.
        ui::RecordingShellScope shell;
        shell->loginTimerActive = true;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        // Both begin with the opposite of what is expected, so the test also fails when the hook
        // never runs.
        bool closedWhileShown = false, timerWhileShown = true;
        forms::ModalHookScope hook([&](forms::Form& f) {
            // Taken inside the hook, because the set is closed and the timer paused only while the
            // dialog is up. Both are back once ShowBackRestore returns.
            closedWhileShown = !set.conn()->IsOpen();
            timerWhileShown = shell->loginTimerActive;
            static_cast<dlgBackRestore&>(f).cmdClose->OperatorClick();
        });
        ShowBackRestore(1, forms::vbModal);
        QVERIFY(closedWhileShown);
        QVERIFY(!timerWhileShown);
        QVERIFY(set.conn()->IsOpen());
        QCOMPARE(Marker(*set.conn()), QStringLiteral("live"));
        QVERIFY(shell->loginTimerActive);
        // The exact list shows that each pause has one resume and that they come in this order.
        QCOMPARE(shell->calls, (QStringList{QStringLiteral("timer pause"), QStringLiteral("timer resume")}));
    }

    void restoreAnsweredNoShowsNothing()
    {
        AccountSet set;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbNo);
        bool shown = false;
        // Unloads the form if it is shown after all, so a failure is reported instead of leaving a
        // modal dialog open.
        forms::ModalHookScope hook([&](forms::Form& f) { shown = true; f.Unload(); });
        ShowBackRestore(1, forms::vbModal);
        QVERIFY(!shown);
        QVERIFY(set.conn()->IsOpen());
    }

    void serverListWhenMasterIsUnreachable()
    {
        db::Connection c;
        c.SetKind(db::KindServer);
        // Nothing is expected to listen on port 1, so asking the server for its databases fails.
        // The dialog must still come up.
        c.SetSource(QStringLiteral("127.0.0.1:1"));
        c.SetDBName(QStringLiteral("acct"));
        ui::ScriptedDialogsScope dialogs;
        dlgBackRestore dlg;
        dlg.Init(&c, 0);
        dlg.Show();
        QVERIFY(dlg.optDbType1->Value());
        QCOMPARE(dlg.cmbDB->ListCount(), 0);
        // Without a selected database there is no name to build a proposal from, so the field
        // stays empty and does not hold a bare time stamp.
        QCOMPARE(dlg.txtFileName->Text(), QString());
        dlg.Unload();
    }

    void networkRestore()
    {
        const dbtest::Server s = dbtest::TestServer();
        if (!s.ok)
            QSKIP("VELBO_TEST_PG is not set");
        dbtest::Scratch scratch;
        db::Connection* a = scratch.open(db::KindServer);
        QVERIFY(a);
        QVERIFY(a->Execute(QStringLiteral("Create Table Mark (Cont VARCHAR(20))")));
        QVERIFY(a->Execute(QStringLiteral("Insert Into Mark (Cont) Values ('backed up')")));
        // A reference to the process-wide settings, not a copy; the restore finds its server and
        // login through them.
        DBSettingValues& set = DBSetting();
        set.DBType = 1;
        set.DBSource = s.source;
        set.DBUser = s.user;
        set.DBPwd = s.password;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, a->DBName(), a), QString());
        // Changed after the backup, so the value read at the end tells a real restore from one
        // that did nothing.
        QVERIFY(a->Execute(QStringLiteral("Update Mark Set Cont='changed later'")));
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        {
            // A missing file is refused and the database stays.
            dlgBackRestore dlg;
            dlg.Init(a, 1);
            dlg.Show();
            // The open database is selected beforehand, while the file to restore is left to the
            // operator.
            QCOMPARE(dlg.cmbDB->Text(), a->DBName());
            QCOMPARE(dlg.txtFileName->Text(), QString());
            dlg.txtFileName->SetText(dir.filePath(QStringLiteral("none.bak")));
            dlg.cmdRestore->OperatorClick();
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("文件【") + dir.filePath(QStringLiteral("none.bak")) + QStringLiteral("】不存在，请重新选择！")});
            QVERIFY(!dlg.mblnSuccess);
            // So is a folder, for what it is.
            dialogs->clear();
            // A folder exists, so a check for existence alone would let it through; it needs a
            // refusal of its own.
            dlg.txtFileName->SetText(dir.path());
            dlg.cmdRestore->OperatorClick();
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("【") + dir.path() + QStringLiteral("】是文件夹，不是备份文件，请重新选择！")});
            QVERIFY(!dlg.mblnSuccess);
            dlg.Unload();
        }
        // The messages pile up in the one scripted object, and the later comparison expects the
        // full list to be a single entry.
        dialogs->clear();
        // The set is closed before the dialog is used, as ShowBackRestore does for a real restore.
        // Its name stays readable and is still used below.
        a->Close();
        dlgBackRestore dlg;
        dlg.Init(a, 1);
        dlg.Show();
        dlg.txtFileName->SetText(file);
        const bool ended = testsupport::EndsProgram([&] { dlg.cmdRestore->OperatorClick(); });
        QVERIFY(ended);
        QVERIFY(dlg.mblnSuccess);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("数据库") + a->DBName() + QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！")});
        dlg.Unload();
        // The closed connection is opened again under the same name and reaches the restored
        // database.
        QVERIFY(a->Open());
        db::RecordsetPtr rs = a->OpenRecordset(QStringLiteral("Select Cont From Mark"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Text(QStringLiteral("Cont")), QStringLiteral("backed up"));
    }

    void networkBackupTakesTheNamedDatabase()
    {
        const dbtest::Server s = dbtest::TestServer();
        if (!s.ok)
            QSKIP("VELBO_TEST_PG is not set");
        dbtest::Scratch scratch;
        db::Connection* a = scratch.open(db::KindServer);
        std::unique_ptr<db::Connection> b = scratch.make(db::KindServer);
        QVERIFY(a && b);
        // Each database gets a table of its own, so the one found in the restored copy tells which
        // database was backed up.
        QVERIFY(a->Execute(QStringLiteral("Create Table MarkA (ID INTEGER)")));
        QVERIFY(b->Execute(QStringLiteral("Create Table MarkB (ID INTEGER)")));
        DBSettingValues& set = DBSetting();
        set.DBType = 1;
        set.DBSource = s.source;
        set.DBUser = s.user;
        set.DBPwd = s.password;
        ui::ScriptedDialogsScope dialogs;
        QTemporaryDir dir;
        dlgBackRestore dlg;
        dlg.Init(a, 0);
        dlg.Show();
        // The server may hold other databases too, so the entry is searched by name; -1 means that
        // it is not in the list.
        const int bIndex = [&] { for (int i = 0; i < dlg.cmbDB->ListCount(); ++i) if (dlg.cmbDB->List(i) == b->DBName()) return i; return -1; }();
        QVERIFY(bIndex >= 0);
        QCOMPARE(dlg.cmbDB->Text(), a->DBName());
        // Selects a database other than the one the dialog was given. The backup must follow this
        // choice and not the connection from Init.
        dlg.cmbDB->ChooseEntry(bIndex);
        dlg.cmbFilePath->SetText(dir.path());
        dlg.txtFileName->SetText(QStringLiteral("b.bak"));
        dlg.cmdBackup->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("数据库") + b->DBName() + QStringLiteral("备份成功！")});
        QVERIFY(dlg.mblnSuccess);
        dlg.Unload();
        // The file holds the named database.
        const QString restored = b->DBName() + QStringLiteral("_r");
        // Claimed before the restore makes it, so it is dropped even if a check below fails.
        scratch.own(restored);
        QCOMPARE(DBRestoreDatabase(dir.filePath(QStringLiteral("b.bak")), restored), QString());
        db::Connection r;
        dbtest::SetServer(r, s, restored);
        QVERIFY(r.Open());
        QVERIFY(r.TableExists(QStringLiteral("MarkB")));
        // Having MarkB is not enough; the table of the connected database must be absent as well.
        QVERIFY(!r.TableExists(QStringLiteral("MarkA")));
    }
};

// The dialog consists of widgets and needs a QApplication. The result of qExec is the number of
// failed tests, so the process returns 0 when none failed.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstDlgBackRestore t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dlgbackrestore.moc"
