/*
 * Drives the application's main window under Qt Test and checks what an operator would see:
 * captions, status panels, timers, menus, dialogs and child windows. The usual test prepares an
 * account set and a login, installs scripted answers for message boxes and a hook for modal forms,
 * creates the singleton frmMain, sends it a command and compares panels, messages and open forms.
 * Session, settings and gblnMainClosing are global, so a test sets the values it depends on before
 * creating the window. Answers and hooks must be in place before the command, because modal
 * questions are answered while the command is still running.
 */
#include "app/Modules.h"
#include "shell/frmMain.h"
#include "TestSupport.h"
#include "MainWindowSupport.h"
#include "PosStoreSupport.h"
#include "PermSupport.h"
#include "accounts/DbOpen.h"
#include "accounts/OpenSet.h"
#include "accounts/dialogs/AccountSetFixture.h"
#include "security/SetFixture.h"
#include "accounts/list/ListFixture.h"
#include "accounts/forms/ShowWzdFile.h"
#include "accounts/forms/dlgLogin.h"
#include "accounts/forms/dlgWzdFile.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "core/System.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/WaitCursor.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "accounts/forms/dlgBackRestore.h"
#include "accounts/forms/dlgDBClear.h"
#include "accounts/forms/dlgSysInfo.h"
#include "security/Permissions.h"
#include "shell/CmdRouter.h"
#include "controls/forms/DlgToolBar.h"
#include "controls/forms/ToolIconTable.h"
#include "controls/forms/frmPubRes.h"
#include "platform/ui/IconTheme.h"
#include "shell/frmOption.h"
#include "shell/MainState.h"
#include "shell/MenuIconTable.h"
#include "core/ui/ModuleWindows.h"
#include "shell/frmDocument.h"
#include "lookup/DataHelp.h"
#include "core/ui/CtrlFont.h"
#include "core/ui/WinPos.h"
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QTemporaryDir>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include "security/forms/dlgPerm.h"
#include "platform/listview/ListView.h"
#include "platform/listview/ListViewModel.h"
#include "platform/panes/TabControl.h"
#include <QAbstractItemView>
#include <QPushButton>
#include <QWindow>
#include <QTest>
#include <optional>

using acctest::AccountSet;
using shelltest::LogIn;
using shelltest::OpenersScope;

namespace {
// Records what the commands ask of the window service.
class RecordingOpeners : public WindowOpeners {
public:
    // Logs the call and then lets the base class create the window, so a test can see that the
    // request arrived while the command still gets a real window back.
    OrderWindow* NewOrder() override
    {
        calls << QStringLiteral("NewOrder");
        return WindowOpeners::NewOrder();
    }
    // Logs without calling the base class. reminderTicks counts reminders from this list, so no
    // reminder window has to open during its fifteen ticks.
    void ShowRemind() override { calls << QStringLiteral("ShowRemind"); }
    // The kind goes into the entry, so a restore (kind 1) is logged as "ShowBackRestore 1" and can
    // be counted apart from a backup. The modal argument is not logged, but it is passed on to the
    // base class with the kind.
    void ShowBackRestore(int operKind, int modal) override
    {
        calls << QStringLiteral("ShowBackRestore %1").arg(operKind);
        WindowOpeners::ShowBackRestore(operKind, modal);
    }
    // Calls in the order they arrived. A test may clear the list between steps, so that what it
    // finds afterwards belongs to the step just run.
    QStringList calls;
};

} // namespace

// Qt Test runs the private slots as tests, feeding a slot from the one of the same name with _data
// at its end, once per row, and calls cleanup after each run. A failed QVERIFY or QCOMPARE returns
// from the slot at once, so statements at the end of a test are then not reached, while scope
// objects are still unwound. frmMain is a singleton, so a test takes it with instance() and gives
// it up with destroy().
class TstFrmMain : public QObject {
    Q_OBJECT

private slots:
    // A test that failed half-way leaves no main window to the next one.
    void cleanup()
    {
        // The existence check comes first because instance() would create a window, and a test
        // that ran to its end has already destroyed its own.
        if (frmMain::exists())
            frmMain::destroy();
    }

    void createdOnFirstUseAndOwnsTheDialogs()
    {
        // The test needs a start without a window, since it is the first call of instance() that
        // has to create it.
        QVERIFY(!frmMain::exists());
        frmMain* m = frmMain::instance();
        QCOMPARE(frmMain::instance(), m);
        // The window registers itself as the owner for dialogs and takes the registration back in
        // destroy(). A pointer left behind there would refer to a deleted widget.
        QCOMPARE(ui::Ui().Owner(), static_cast<QWidget*>(m));
        frmMain::destroy();
        QVERIFY(!frmMain::exists());
        QCOMPARE(ui::Ui().Owner(), nullptr);
    }

    // The rows sit on both sides of the limit of the bar: 42 and 99 are shown unchanged, 100 stays
    // 100, and 250 is cut to 100.
    void progressLine_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("middle") << 42 << 42;
        QTest::newRow("99") << 99 << 99;
        QTest::newRow("above 99") << 100 << 100;
        QTest::newRow("far above") << 250 << 100;
    }
    void progressLine()
    {
        QFETCH(int, value);
        QFETCH(int, shown);
        frmMain* m = frmMain::instance();
        // A child widget counts as visible in Qt only when its window is shown, so the window is
        // shown before the bar's visibility is asked for.
        m->show();
        m->SetProgressOn(QStringLiteral("开始复制数据"));
        QCOMPARE(m->StatusText(), QStringLiteral("开始复制数据"));
        QCOMPARE(m->ProgressValue(), 0);
        QVERIFY(m->ProgressVisible());
        m->SetProgressValue(value);
        QCOMPARE(m->ProgressValue(), shown);
        m->SetProgressOff(QString());
        QCOMPARE(m->StatusText(), QString());
        QVERIFY(!m->ProgressVisible());
        frmMain::destroy();
    }

    // --- the main window as the shell of everything below it ---

    void isTheShellWhileItExists_data()
    {
        QTest::addColumn<bool>("shellBefore");
        QTest::newRow("silent shell before") << false;
        QTest::newRow("another shell before") << true;
    }
    // The window takes the place of whatever shell was installed and puts that one back when it is
    // destroyed. With a RecordingShell before it, that shell must return; with nothing before it,
    // nothing may be left installed.
    void isTheShellWhileItExists()
    {
        QFETCH(bool, shellBefore);
        ui::RecordingShell other;
        std::optional<ui::ShellScope> before;
        // The scope is wanted in one row only, yet it has to last to the end of the test, so it
        // sits in an optional instead of an inner block.
        if (shellBefore)
            before.emplace(&other);
        frmMain* m = frmMain::instance();
        QCOMPARE(&ui::MainShell(), static_cast<ui::Shell*>(m));
        QCOMPARE(ui::MainShell().OwnerWindow(), static_cast<QWidget*>(m));
        frmMain::destroy();
        // InstallShell returns the shell it replaces. Installing nullptr and putting the result
        // straight back therefore reads what is installed, which MainShell() cannot tell, as it
        // returns a usable shell even when none is installed.
        ui::Shell* now = ui::InstallShell(nullptr);
        ui::InstallShell(now);
        QCOMPARE(now, shellBefore ? static_cast<ui::Shell*>(&other) : nullptr);
        QCOMPARE(ui::MainShell().OwnerWindow(), nullptr);
    }

    // ProgressScope and BusyScope reach the window through the installed shell and not through a
    // pointer to it. The constructor of ProgressScope turns the bar on at 0 with its text, and its
    // destructor hides the bar and empties the status line. The value 250 is cut to 100 on this
    // road as well.
    void progressAndHourglassThroughTheService()
    {
        frmMain* m = frmMain::instance();
        m->show();
        {
            ui::ProgressScope progress(QStringLiteral("压缩数据库"));
            QVERIFY(m->ProgressVisible());
            QCOMPARE(m->StatusText(), QStringLiteral("压缩数据库"));
            QCOMPARE(m->ProgressValue(), 0);
            progress.SetValue(250);
            QCOMPARE(m->ProgressValue(), 100);
        }
        QVERIFY(!m->ProgressVisible());
        QCOMPARE(m->StatusText(), QString());
        ui::MainShell().SetStatusText(QStringLiteral("就绪"));
        QCOMPARE(m->StatusText(), QStringLiteral("就绪"));

        // The depth is compared with its value at the start, so a wait cursor set elsewhere does
        // no harm. Starting from n, it is n + 1 inside both scopes, still n + 1 after the inner
        // one ends, and n after the outer one: nesting does not add a second level.
        const int depth = forms::WaitCursor::Depth();
        {
            ui::BusyScope outer;
            {
                ui::BusyScope inner;
                QCOMPARE(forms::WaitCursor::Depth(), depth + 1);
            }
            QCOMPARE(forms::WaitCursor::Depth(), depth + 1); // the outer work still runs
        }
        QCOMPARE(forms::WaitCursor::Depth(), depth);
        frmMain::destroy();
    }

    void loginTimerPausedAndResumedThroughTheService_data()
    {
        QTest::addColumn<bool>("running");
        QTest::newRow("running") << true;
        QTest::newRow("stopped") << false;
    }
    // A pause must stop the timer in both rows, and a resume must bring back the state found by
    // the pause, so a stopped timer stays stopped. The later steps call StopLoginTimer and
    // StartLoginTimer first, so that they begin from a known state whichever row is running.
    void loginTimerPausedAndResumedThroughTheService()
    {
        QFETCH(bool, running);
        AccountSet set;
        LogIn();
        frmMain* m = frmMain::instance();
        if (running)
            m->StartLoginTimer();
        QCOMPARE(m->LoginTimerActive(), running);
        ui::MainShell().PauseLoginTimer();
        QVERIFY(!m->LoginTimerActive());
        ui::MainShell().ResumeLoginTimer();
        QCOMPARE(m->LoginTimerActive(), running);
        // A resume without a pause before it starts nothing.
        m->StopLoginTimer();
        ui::MainShell().ResumeLoginTimer();
        QVERIFY(!m->LoginTimerActive());
        // Nested pauses: only the end of the outer one starts it again.
        m->StartLoginTimer();
        ui::MainShell().PauseLoginTimer();
        ui::MainShell().PauseLoginTimer();
        ui::MainShell().ResumeLoginTimer();
        QVERIFY(!m->LoginTimerActive());
        ui::MainShell().ResumeLoginTimer();
        QCOMPARE(m->LoginTimerActive(), true);
        frmMain::destroy();
    }

    // Nothing is set on the window directly: the session changes and the window follows. The user
    // and the set name are put into the session before AnnounceOpened, so both are there when the
    // window fills its caption and panels.
    void followsTheSessionsAnnouncements()
    {
        AccountSet set;
        frmMain* m = frmMain::instance();
        QVERIFY(!m->LoginTimerActive());
        LoginIdentity who;
        who.UserName = QStringLiteral("Admin");
        who.UserID = 2;
        CurrentSession().LogIn(who);
        CurrentSession().SetSetName(QStringLiteral("总账"));
        CurrentSession().AnnounceOpened();
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QStringLiteral("总账")));
        QCOMPARE(m->ModeText(), QStringLiteral("单机版"));
        QCOMPARE(m->DatabaseText(), set.file());
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
        QCOMPARE(m->StatusText(), QString()); // the panels say it, once
        QVERIFY(m->LoginTimerActive());

        who.UserName = QStringLiteral("Clerk");
        who.UserID = 5;
        // This second login comes without a new announcement of the set, and the user panel still
        // has to change, so the window must follow logins as well as openings.
        CurrentSession().LogIn(who);
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Clerk"));

        CurrentSession().CloseSet();
        QVERIFY(!m->LoginTimerActive());
        QCOMPARE(m->ModeText(), QString());
        QCOMPARE(m->DatabaseText(), QString());
        // With the set closed the user panel keeps its prefix with no name behind it, while the
        // mode and database panels become empty.
        QCOMPARE(m->UserText(), QStringLiteral("当前用户："));
        QCOMPARE(m->StatusText(), QString());
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QString()));
        frmMain::destroy();
    }

    // OpenFile returns false here although the set ends up shown, and it does the same in
    // openFileWithoutASetTakesTheDefaultOne for a confirmed and a cancelled login. Whether a set
    // is open has to be read from DBOpened() or the panels, not from this result.
    void openFileShowsTheSetAndTheUser()
    {
        AccountSet set;
        LogIn();
        frmMain* m = frmMain::instance();
        QVERIFY(!m->OpenFile());
        QCOMPARE(m->ModeText(), QStringLiteral("单机版"));
        QCOMPARE(m->DatabaseText(), set.file());
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
        QCOMPARE(m->StatusText(), QString());
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QStringLiteral("Acct")));
        m->SetSetName(QStringLiteral("总账"));
        m->ShowSetInfo();
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QStringLiteral("总账")));
        m->SetSetName(QString());
        QVERIFY(m->LoginTimerActive());
        // The timer is checked for a positive interval too, because a Qt timer with interval 0
        // would be active and fire on every pass of the event loop.
        QVERIFY(m->LoginTimerInterval() > 0);
        frmMain::destroy();
    }

    void openFileWithoutASetTakesTheDefaultOne_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("login confirmed") << true;
        QTest::newRow("login cancelled") << false;
    }
    // With no set open, OpenFile connects to velboData.sys in the default folder and then asks for
    // a login. A cancelled login leaves the connection open, but DBOpened, the workspace and both
    // timers wait for the login. "Connected" and "opened" are therefore two different states.
    void openFileWithoutASetTakesTheDefaultOne()
    {
        QFETCH(bool, confirm);
        testsupport::ProgramFolder prog(true);
        ui::ScriptedDialogsScope dialogs;
        // An open set left in the session would be used as it is, so the session is emptied to
        // send OpenFile down the road of the default set.
        CurrentSession().Reset();
        shelltest::DefaultSetScope defaults;
        {
            // The hook plays the operator: it receives the modal form and presses OK or Cancel on
            // it. The static_cast is right only as long as the login is the one modal form that
            // appears on this road.
            forms::ModalHookScope hook([&](forms::Form& f) {
                auto& dlg = static_cast<frmLogin&>(f);
                (confirm ? dlg.cmdOK : dlg.cmdCancel)->OperatorClick();
            });
            frmMain* m = frmMain::instance();
            QVERIFY(!m->OpenFile());
            const QString file = defaults.work.filePath(QStringLiteral("velboData.sys"));
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
            QCOMPARE(gDbAdo()->Source(), file);
            QCOMPARE(LoginUser().LoggedIn, confirm);
            QCOMPARE(m->LoginTimerActive(), confirm);
            QCOMPARE(m->UserText(), confirm ? QStringLiteral("当前用户：Admin") : QStringLiteral("当前用户："));
            QCOMPARE(m->DBOpened(), confirm);
            QCOMPARE(m->Workspace() != nullptr, confirm);
            QCOMPARE(m->ReminderTimerActive(), confirm);
            frmMain::destroy();
        }
        CurrentSession().Reset();
    }

    void singleLoginCheck_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("ends");
        QTest::newRow("later login elsewhere") << "10.9.9.9" << true;
        QTest::newRow("later login here") << "10.0.0.1" << false;
    }
    void singleLoginCheck()
    {
        QFETCH(QString, ip);
        QFETCH(bool, ends);
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        testsupport::CatchEnd catchEnd;
        // The time 9999-12-31 sorts after that of any login made by the running test, so this row
        // is the latest one for Admin whatever the clock says.
        QVERIFY(set.conn()->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, LoginUserName, Action, Resultion, ComputerIP) "
                                                   "Values ('9999-12-31 00:00:00', 'Admin', 'Login', '1', ?)"),
                                    QVariantList{ip}));
        frmMain* m = frmMain::instance();
        // CheckLoginNow runs the check directly, without waiting for the login timer. EndsProgram
        // reports whether the call asked for the end of the program, and the CatchEnd above keeps
        // that request from ending the test run.
        const bool ended = testsupport::EndsProgram([&] { m->CheckLoginNow(); });
        QCOMPARE(ended, ends);
        // The end of the program is explained by exactly one message, while a later login from the
        // same station says nothing.
        QCOMPARE(dialogs->messages().size(), ends ? 1 : 0);
        frmMain::destroy();
    }

    void languageCommandTogglesTheSetting()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("SysInfo.ini"));
        // The settings file is redirected into a temporary folder before the first toggle, because
        // the command writes the new value to the file at once.
        gIniSys().SpecifyIni(ini, true);
        SysIni().LanKind = 0;
        frmMain* m = frmMain::instance();
        m->MenuCommand(ID_LAN_SWITCH);
        // LanKind is a floating-point number in memory, hence the comparison with 1.0, while the
        // file holds it as the text "1". Both have to change with each command: 0 to 1, then 1
        // back to 0.
        QCOMPARE(SysIni().LanKind, 1.0);
        QCOMPARE(gIniSys().ReadString(QStringLiteral("SysInfo"), QStringLiteral("LanKind")), QStringLiteral("1"));
        m->MenuCommand(ID_LAN_SWITCH);
        QCOMPARE(SysIni().LanKind, 0.0);
        QCOMPARE(gIniSys().ReadString(QStringLiteral("SysInfo"), QStringLiteral("LanKind")), QStringLiteral("0"));
        frmMain::destroy();
    }

    // An answer of 0 means that none is queued, since without a child window the compaction has
    // nothing to ask. The other two rows queue No or Yes for the question whether the set may be
    // closed.
    void compaction_data()
    {
        QTest::addColumn<bool>("child");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("compacted");
        QTest::newRow("no window open") << false << 0 << true;
        QTest::newRow("window kept") << true << int(ui::vbNo) << false;
        QTest::newRow("window closed") << true << int(ui::vbYes) << true;
    }
    // Compacted, the same set is open again for the same operator, without
    // a second login.
    void compaction()
    {
        QFETCH(bool, child);
        QFETCH(int, answer);
        QFETCH(bool, compacted);
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        if (answer)
            dialogs->QueueMsgResult(answer);
        frmMain* m = frmMain::instance();
        CurrentSession().AnnounceOpened(); // the set shows, the login check runs
        // The address is kept for comparison only. After a compaction the old connection may be
        // gone, so this pointer must not be dereferenced.
        const db::Connection* before = gDbAdo();
        forms::Form doc(QStringLiteral("frmChild"));
        if (child)
            doc.Show(forms::vbModeless, m);
        // The flag is combined with "or" for each form that comes up, so a later modal form cannot
        // wipe out the fact that a login was shown.
        bool loginShown = false;
        forms::ModalHookScope hook([&](forms::Form& f) {
            loginShown = loginShown || f.Name() == QLatin1String("frmLogin");
            f.Unload();
        });
        m->MenuCommand(ID_FILE_COMPACT);
        if (child)
            QCOMPARE(dialogs->messages().first(), QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"));
        QCOMPARE(gDbAdo() != before, compacted); // a new connection on the compacted file
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE(gDbAdo()->Source(), set.file());
        QVERIFY(LoginUser().LoggedIn);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        QVERIFY(!loginShown);
        QVERIFY(m->LoginTimerActive());
        QCOMPARE(m->DatabaseText(), set.file());
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
        // Only the row "window kept" leaves the child open: true && !false gives true. For "window
        // closed" it is true && !true, which is false, and with no child shown the first operand
        // is false already.
        QCOMPARE(doc.IsShown(), child && !compacted);
        if (compacted)
            QCOMPARE(dialogs->messages().last(), QStringLiteral("已经成功压缩数据库了！"));
        frmMain::destroy();
    }

    // The road after a compaction: a backup through the menu succeeds and
    // 单位资料 shows the rows of the set.
    void backupAndCompanyInformationAfterCompaction()
    {
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->MenuCommand(ID_FILE_COMPACT);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功压缩数据库了！")});
        // The message of the compaction is dropped, so that the exact list compared after the
        // backup holds what the backup itself says.
        dialogs->clear();
        const QString target = set.path(QStringLiteral("bk/after.bak"));
        // A row count cannot be -1, so a dialog that never reached the hook makes the comparison
        // with the table fail.
        int rows = -1;
        forms::ModalHookScope hook([&](forms::Form& f) {
            if (auto* br = qobject_cast<dlgBackRestore*>(&f)) {
                br->cmbFilePath->SetText(set.path(QStringLiteral("bk")));
                br->txtFileName->SetText(QStringLiteral("after.bak"));
                br->cmdBackup->OperatorClick();
            } else if (auto* si = qobject_cast<dlgSysInfo*>(&f)) {
                // Rows() includes the heading rows, so the fixed ones are taken off before the
                // result is compared with Count(*) of Sys_Info.
                rows = si->grdPage->Rows() - si->grdPage->FixedRows();
            }
            f.Unload();
        });
        m->MenuCommand(ID_FILE_BACKUP);
        // The backup dialog stands beside the main window (modeless).
        auto* br = qobject_cast<dlgBackRestore*>(m->GetActiveFormByName(QStringLiteral("dlgBackRestore")));
        QVERIFY(br && br->IsShown() && !br->IsModal());
        br->cmbFilePath->SetText(set.path(QStringLiteral("bk")));
        br->txtFileName->SetText(QStringLiteral("after.bak"));
        br->cmdBackup->OperatorClick();
        // The dialog may have closed itself after the backup, so it is unloaded only if it is
        // still shown.
        if (br->IsShown())
            br->Unload();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("数据库") + set.file() + QStringLiteral("备份成功！")});
        QVERIFY(QFileInfo(target).size() > 0);
        m->MenuCommand(ID_TOOL_CORPSET);
        QCOMPARE(rows, set.scalar(QStringLiteral("Select Count(*) From Sys_Info")).toInt());
        QVERIFY(rows > 0);
        frmMain::destroy();
    }

    // Without an open set (or with nobody logged in) the commands that work
    // on it say so and open nothing.
    void commandsWithoutAnOpenSetSaySo_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("router");
        QTest::addColumn<bool>("connected");
        // The twelve commands are run twice, which makes 24 rows: once with no set at all and once
        // with an open set and nobody logged in. The router column tells whether the number goes
        // to WinCmdMsg or to the window's MenuCommand, because the two number the same action
        // differently.
        for (bool connected : {false, true}) {
            const QByteArray how = connected ? " (not logged in)" : "";
            QTest::newRow("backup" + how) << int(ID_FILE_BACKUP) << false << connected;
            QTest::newRow("restore" + how) << int(ID_FILE_RESTORE) << false << connected;
            QTest::newRow("clean-up" + how) << int(ID_FILE_CLEAR) << false << connected;
            QTest::newRow("compaction" + how) << int(ID_FILE_COMPACT) << false << connected;
            QTest::newRow("company information" + how) << int(ID_TOOL_CORPSET) << false << connected;
            QTest::newRow("password" + how) << int(ID_FILE_SAFESET) << false << connected;
            QTest::newRow("router backup" + how) << int(msgBackup) << true << connected;
            QTest::newRow("router restore" + how) << int(msgRestore) << true << connected;
            QTest::newRow("router company information" + how) << int(msgSysInfo) << true << connected;
            QTest::newRow("users and rights" + how) << int(ID_FILE_USERSET) << false << connected;
            QTest::newRow("router users and rights" + how) << int(msgUserSet) << true << connected;
            QTest::newRow("router operators" + how) << int(msgOperMng) << true << connected;
        }
    }
    void commandsWithoutAnOpenSetSaySo()
    {
        QFETCH(int, command);
        QFETCH(bool, router);
        QFETCH(bool, connected);
        testsupport::ProgramFolder prog(true); // the router's table is the shipped one
        // The set is needed in half of the rows but must then live to the end of the test. It is
        // opened without LogIn, and that is what makes the state "connected, not logged in".
        std::optional<AccountSet> set;
        if (connected)
            set.emplace();
        else
            CurrentSession().Reset();
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        QStringList shown;
        // A modal form that should not appear is noted and closed, so the test fails on the list
        // below instead of waiting for an operator.
        forms::ModalHookScope hook([&](forms::Form& f) {
            shown << f.Name();
            f.Unload();
        });
        if (router)
            WinCmdMsg(command);
        else
            m->MenuCommand(command);
        QCOMPARE(dialogs->messages(), QStringList{NoOpenSetText()});
        QVERIFY(shown.isEmpty());
        // The router opens this dialog modeless, so the modal hook would not notice it and its
        // shared instance has to be asked.
        QVERIFY(!dlgSysInfo::instance()->IsShown());
        QCOMPARE(gDbAdo() != nullptr, connected);
        frmMain::destroy();
    }

    // In the operType column 0 is a backup, 1 a restore and -1 a form that has no such type. The
    // modal column decides whether the form is examined in the hook or after the command has
    // returned.
    void menuCommandsOpenTheirDialogs_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("operType");
        QTest::addColumn<bool>("modal");
        QTest::newRow("backup") << int(ID_FILE_BACKUP) << "dlgBackRestore" << 0 << false;
        QTest::newRow("restore") << int(ID_FILE_RESTORE) << "dlgBackRestore" << 1 << false;
        QTest::newRow("clean-up") << int(ID_FILE_CLEAR) << "dlgDBClear" << -1 << true;
        QTest::newRow("company information") << int(ID_TOOL_CORPSET) << "dlgSysInfo" << -1 << true;
        QTest::newRow("appearance") << int(ID_VIEW_SKIN) << "frmOption" << -1 << false;
        QTest::newRow("users and rights") << int(ID_FILE_USERSET) << "dlgPerm" << -1 << true;
        QTest::newRow("password") << int(ID_FILE_SAFESET) << "dlgPwd" << -1 << true;
        QTest::newRow("about") << int(ID_APP_ABOUT) << "frmAbout" << -1 << true;
        QTest::newRow("system log") << int(ID_TOOL_FORUM) << "dlgSysLog" << -1 << false;
        QTest::newRow("options") << int(ID_TOOL_SETTING) << "dlgSysSet" << -1 << false;
    }
    // Each command opens its window over the main window, modal or beside it.
    void menuCommandsOpenTheirDialogs()
    {
        QFETCH(int, command);
        QFETCH(QString, form);
        QFETCH(int, operType);
        QFETCH(bool, modal);
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        // Restore asks before it closes the windows, and the question comes up inside MenuCommand,
        // so its answer has to be queued beforehand.
        if (command == ID_FILE_RESTORE)
            dialogs->QueueMsgResult(ui::vbYes);
        frmMain* m = frmMain::instance();
        QString shown;
        bool modalShown = false;
        int type = -1;
        long msgID = -1;
        bool openWhileShown = false;
        // Reads what the test compares while the form is still open. The hook calls it for modal
        // forms, and the test calls it by hand for modeless ones, so both kinds end in the same
        // comparisons.
        auto look = [&](forms::Form& f) {
            shown = f.Name();
            openWhileShown = gDbAdo() && gDbAdo()->IsOpen();
            modalShown = f.IsModal();
            if (auto* br = qobject_cast<dlgBackRestore*>(&f))
                type = br->OperType();
            if (auto* si = qobject_cast<dlgSysInfo*>(&f))
                msgID = si->MsgID();
        };
        forms::ModalHookScope hook([&](forms::Form& f) {
            look(f);
            QCOMPARE(f.Owner(), static_cast<QWidget*>(m));
            f.Unload();
        });
        // The dialog instance is shared, and the router leaves its own command number in it.
        // Finding 0 in the dialog once it is shown therefore means that the menu opened it without
        // going through the router.
        dlgSysInfo::instance()->SetMsgID(0);
        QVERIFY(m->MenuCommand(command));
        if (!modal) {
            // A modeless form is still open when MenuCommand returns, so it is looked up by name,
            // examined and unloaded here.
            forms::Form* f = m->GetActiveFormByName(form);
            QVERIFY2(f && f->IsShown(), qPrintable(form));
            look(*f);
            f->Unload();
        }
        QCOMPARE(shown, form);
        QCOMPARE(modalShown, modal);
        QCOMPARE(type, operType);
        if (command == ID_TOOL_CORPSET)
            QCOMPARE(msgID, 0L);
        // A restore closes the set before the dialog opens; closed without
        // restoring, the dialog leaves the set open again.
        QCOMPARE(openWhileShown, command != ID_FILE_RESTORE);
        QVERIFY(gDbAdo()->IsOpen());
        // Asked once: the router never gets the command a second time.
        QCOMPARE(dialogs->messages().size(), command == ID_FILE_RESTORE ? 1 : 0);
        frmMain::destroy();
    }

    // The user settings need both user administration rights, operator
    // management its own: a refusal names the operator once and opens nothing.
    void userSetNeedsBothAdministratorRights_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("refused");
        // This makes five rows, three for msgUserSet and two for msgOperMng. In the row names 1249
        // stands for msgOperMng and 1073 for msgUserSet, the objects whose right is taken away.
        for (int command : {int(msgUserSet), int(msgOperMng)}) {
            const QByteArray c = QByteArray::number(command);
            QTest::newRow(c + " without 1249") << command << QList<int>{msgOperMng};
            if (command == msgUserSet) // operator management asks only for its own right
                QTest::newRow(c + " without 1073") << command << QList<int>{msgUserSet};
            QTest::newRow(c + " without both") << command << QList<int>{msgUserSet, msgOperMng};
        }
    }
    void userSetNeedsBothAdministratorRights()
    {
        QFETCH(int, command);
        QFETCH(QList<int>, refused);
        AccountSet set;
        LogIn();
        // A grant with an empty list leaves the operator without any operation on that object;
        // objects not in the list keep what they had. It has to follow LogIn, because the grant is
        // made for the ID of the logged-in user.
        for (int obj : refused)
            testsupport::GrantOpers(LoginUser().UserID, obj, {});
        ui::ScriptedDialogsScope dialogs;
        QStringList shown;
        forms::ModalHookScope hook([&](forms::Form& f) {
            shown << f.Name();
            f.Unload();
        });
        WinCmdMsg(command);
        QVERIFY(shown.isEmpty());
        QVERIFY(!dlgPerm::instance()->IsShown());
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("用户") + LoginUser().UserName +
                             QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！")});
        frmMain::destroy();
    }

    void accountSetCommandShowsTheList()
    {
        listtest::Installation inst;
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        QStringList shown;
        bool modal = false;
        forms::ModalHookScope hook([&](forms::Form& f) {
            // More than one form can pass through the hook on this road, so the names are
            // collected and the modality is read from dlgWzdFile alone.
            shown << f.Name();
            if (f.Name() == QLatin1String("dlgWzdFile"))
                modal = f.IsModal() && f.Owner() == m;
            f.Unload();
        });
        // The list closed without a set ends the program (the offer of a
        // new set on the empty list is declined on the way).
        const bool ended = testsupport::EndsProgram([&] { m->MenuCommand(ID_FILE_OPEN); });
        QVERIFY(ended);
        QVERIFY2(shown.contains(QStringLiteral("dlgWzdFile")), qPrintable(shown.join(u',')));
        QVERIFY(modal);
        frmMain::destroy();
    }

    // The account-set list runs without the progress bar, its status line
    // telling what to do; deleting a set from it leaves that line as it is.
    void theListShowsNoProgressAndADeletionKeepsItsStatusLine()
    {
        listtest::Installation inst;
        const QString file = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        const QString listStatus = QStringLiteral("请在帐套列表中选择要打开的帐套，或新建、导入帐套");
        QString before, after;
        // Both flags start with the opposite of the expected value, so a step that never ran
        // cannot look like a success.
        bool shownBefore = true, shownAfter = true;
        listtest::ModalScript modal;
        modal.Expect(QStringLiteral("dlgWzdFile"), [&](forms::Form& f) {
            auto& d = static_cast<dlgWzdFile&>(f);
            before = m->StatusText();
            shownBefore = m->ProgressVisible();
            // Rows are counted from 0, so the number of fixed rows is also the index of the first
            // row below the headings, which is the one set added above.
            d.grdPage->SetRow(d.grdPage->FixedRows());
            // The deletion asks its questions inside RunCommand, so the three answers must be
            // queued before it and in the order in which they are asked.
            dialogs->QueueMsgResult(ui::vbOK);  // the backup note
            dialogs->QueueMsgResult(ui::vbYes); // the rights question
            dialogs->QueueMsgResult(ui::vbYes); // the row confirmation
            d.RunCommand(QStringLiteral("Delete"));
            after = m->StatusText();
            shownAfter = m->ProgressVisible();
            f.Unload();
        });
        modal.Expect(QStringLiteral("dlgBackRestore"), [](forms::Form& f) { f.Unload(); });
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        QVERIFY(testsupport::EndsProgram([] { ShowWzdFile(true); }));
        // A form that was not announced to the script is listed in unexpected, so an empty list
        // shows that no other modal form came up on the way.
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QVERIFY(!QFileInfo::exists(file)); // deleted
        QCOMPARE(before, listStatus);
        QVERIFY(!shownBefore);
        QVERIFY(!shownAfter);
        QCOMPARE(after, listStatus);
        frmMain::destroy();
    }

    // A new name for the open set in the list is the main window's caption at
    // once; another set's new name leaves it; a rename the list refuses is
    // told with its reason and changes nothing.
    void renamingTheOpenSetInTheListRenamesTheCaption()
    {
        listtest::Installation inst;
        const QString a1 = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        // The open set has to be one of the rows of the list, or its rename could not reach the
        // caption. The settings are therefore pointed at the file and the code of a1 before the
        // connection is made.
        DBSettingValues& s = DBSetting();
        s.DBType = 0;
        s.DBSource = a1;
        s.DBName = QStringLiteral("a1");
        QVERIFY(DBAdoConnect(gDbAdoRef()));
        frmMain* m = frmMain::instance();
        CurrentSession().SetSetName(QStringLiteral("甲"));
        CurrentSession().AnnounceOpened();
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QStringLiteral("甲")));

        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        const int nameCol = g->ColIndex(QStringLiteral("ChineseName"));
        // Plays a press of mouse button 2 on the name cell, the first choice of the popup and the
        // typing of the new name. Choice and text are queued first, because both are consumed
        // while UserMouseDown runs. The row is looked up by its code on each call, so the helper
        // does not rely on the order of the grid.
        auto rename = [&](const QString& code, const QString& name) {
            popups->QueueChoice(1);
            dialogs->QueueText(name);
            g->UserMouseDown(listtest::RowOf(g, code), nameCol, 2);
        };

        rename(QStringLiteral("a1"), QStringLiteral("甲店"));
        QCOMPARE(CurrentSession().SetName(), QStringLiteral("甲店"));
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QStringLiteral("甲店")));
        rename(QStringLiteral("b2"), QStringLiteral("乙店"));
        QCOMPARE(inst.field(QStringLiteral("b2"), QStringLiteral("ChineseName")), QStringLiteral("乙店"));
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QStringLiteral("甲店")));
        QVERIFY(dialogs->messages().isEmpty());

        // The trigger makes the database itself refuse the update, so the rename fails when it is
        // written, with a known reason that the message has to pass on.
        QVERIFY(inst.mng()->Execute(QStringLiteral("Create Trigger KeepNames Before Update On DBList "
                                                   "Begin Select Raise(Abort, '帐套列表不许修改'); End")));
        rename(QStringLiteral("a1"), QStringLiteral("甲二店"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("帐套名称未能修改：")) &&
                     dialogs->messages().first().contains(QStringLiteral("帐套列表不许修改")),
                 qPrintable(dialogs->messages().first()));
        // The mask 0x70 keeps the icon part of the message box style and drops the buttons.
        // vbExclamation is 0x30, which passes the mask unchanged.
        QCOMPARE(dialogs->shown().last().style & 0x70, int(ui::vbExclamation));
        // After the refusal the grid, the table and the caption must still agree on the last good
        // name; a grid that kept the typed text would show a name that was never stored.
        QCOMPARE(g->TextMatrix(listtest::RowOf(g, QStringLiteral("a1")), nameCol), QStringLiteral("甲店"));
        QCOMPARE(inst.field(QStringLiteral("a1"), QStringLiteral("ChineseName")), QStringLiteral("甲店"));
        QCOMPARE(m->windowTitle(), frmMain::MainCaption(QStringLiteral("甲店")));
        dlg.Unload();
        // This set was connected by hand and not by an AccountSet object, so the test closes it
        // itself.
        CurrentSession().CloseSet();
        frmMain::destroy();
    }

    // The bars come from their definitions: the menus of the design, the
    // 操作 menu and four tools taken out, the tool bar of 15 buttons.
    void barsFromTheirDefinitions()
    {
        testsupport::ProgramFolder prog(true);
        // Five empty entries and no translation mode keep optional entries out of the Tools menu.
        // Both values are global and have to be set before the window builds its bars.
        SysIni().ExternExe = QStringList(5, QString());
        SysIni().LanDebug = 0;
        frmMain* m = frmMain::instance();
        cmdbars::CommandBars* bars = m->CmdBars();
        QCOMPARE(bars->Count(), 2);
        // Bars and their controls are counted from 1, so Item(1) is the first bar and the loops
        // below run up to and including Count().
        cmdbars::CommandBar* menu = bars->Item(1);
        QVERIFY(menu->IsMenuBar());
        QCOMPARE(menu->BarId(), 1);
        QStringList tops;
        for (int i = 1; i <= menu->Controls().Count(); ++i)
            tops << menu->Controls().Item(i)->Caption();
        QCOMPARE(tops, (QStringList{"文件(&F)", "编辑(&E)", "视图(&V)", "工具(&T)", "窗口(&W)", "帮助(&H)"}));
        // A leading "|" marks an entry that begins a group, so one list comparison covers the
        // captions, their order and the separators.
        auto captions = [](cmdbars::CommandBar* bar) {
            QStringList out;
            for (int i = 1; i <= bar->Controls().Count(); ++i)
                out << (bar->Controls().Item(i)->BeginGroup() ? "|" : "") + bar->Controls().Item(i)->Caption();
            return out;
        };
        QCOMPARE(captions(menu->Controls().Item(1)->CommandBar()),
                 (QStringList{"切换用户", "用户设置", "密码修改", "|导入数据", "导出数据", "|备份数据", "恢复数据",
                              "|压缩数据", "数据库升级", "|清空数据", "|系统锁定", "|退出(&C)"}));
        QCOMPARE(captions(menu->Controls().Item(4)->CommandBar()),
                 (QStringList{"计算器", "|记事本", "万年历", "公司信息", "系统选项", "|单据样式设计", "|客房管理"}));
        for (int gone : {1079, 1035, 1036, 1037, 1038, 1027, 1028, 1104, 1160})
            QVERIFY2(!m->FindCommand(gone), qPrintable(QString::number(gone)));
        QVERIFY(!menu->FindControl(0, 1042, false, true)); // on the tool bar only
        QCOMPARE(m->FindCommand(1187)->ToolTipText(), QStringLiteral("Restore"));
        // The command lies in a submenu: its parent is the bar of the popup, and the control that
        // opens this bar has the id 1099.
        QCOMPARE(m->FindCommand(1097)->Parent()->ParentControl()->Id(), 1099);
        cmdbars::CommandBar* tools = bars->Item(2);
        QCOMPARE(tools->BarId(), 143);
        QCOMPARE(tools->Title(), QStringLiteral("标准"));
        QList<int> ids;
        for (int i = 1; i <= tools->Controls().Count(); ++i)
            ids << tools->Controls().Item(i)->Id();
        // Comparing the whole list fixes the number of buttons, fifteen, as well as their order.
        QCOMPARE(ids, (QList<int>{57635, 57634, 57637, 57603, 1041, 1042, 1069, 1066, 1067, 1068, 1094, 1077, 1029, 1021, 57664}));
        QCOMPARE(bars->EffectiveIconSize(*tools), QSize(32, 32)); // every run starts with large icons
        QCOMPARE(m->PanelCount(), 7);
        QCOMPARE(m->PanelText(1), QStringLiteral("就绪..."));
        QCOMPARE(m->PanelText(6), QStringLiteral("NUM"));
        QCOMPARE(m->PanelText(7), QStringLiteral("SCRL"));
        QCOMPARE(m->UserText(), QStringLiteral("当前用户："));
        // Without an open set the reminder timer is prepared but not running. Its period of 60000
        // ms is one minute, so one tick counts as one minute.
        QVERIFY(!m->ReminderTimerActive());
        QCOMPARE(m->ReminderTimerInterval(), 60000);
        frmMain::destroy();
    }

    // The Tools menu takes the configured external programs (an entry with a
    // caption after "|") and, in translation mode, the two language entries.
    void toolsMenuTakesExternalProgramsAndLanguageEntries_data()
    {
        // Each of the five entries has the form "path|caption", and entry n, counted from 1,
        // becomes command 1650 + n. "/c|丙|x" in third place gives 1653 with the caption 丙, the
        // part after the second bar being dropped. An entry without a caption, such as "/x|", adds
        // nothing.
        QTest::addColumn<QStringList>("exe");
        QTest::addColumn<int>("lanDebug");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("first only") << QStringList{"/usr/bin/viewer|图片浏览", "", "", "", ""} << 0 << QStringList{"1651 图片浏览"};
        QTest::newRow("path without caption") << QStringList{"/usr/bin/viewer", "/x|", "", "", ""} << 0 << QStringList{};
        QTest::newRow("first and third") << QStringList{"/a|甲", "", "/c|丙|x", "", ""} << 0 << QStringList{"1651 甲", "1653 丙"};
        QTest::newRow("translation mode") << QStringList(5, QString()) << 1
                                          << QStringList{"1902 语言翻译", "1905 切换为中英文"};
    }
    void toolsMenuTakesExternalProgramsAndLanguageEntries()
    {
        QFETCH(QStringList, exe);
        QFETCH(int, lanDebug);
        QFETCH(QStringList, added);
        testsupport::ProgramFolder prog(true);
        SysIni().ExternExe = exe;
        SysIni().LanDebug = lanDebug;
        frmMain* m = frmMain::instance();
        cmdbars::CommandBar* tools = m->FindCommand(1025)->CommandBar();
        // Holds what follows the seven shipped entries, each as id and caption, so the loop starts
        // at index 8. An empty list means that nothing was added.
        QStringList tail;
        // The shipped entries (five, the bill style editor and the rooms) come first.
        for (int i = 8; i <= tools->Controls().Count(); ++i)
            tail << QString::number(tools->Controls().Item(i)->Id()) + ' ' + tools->Controls().Item(i)->Caption();
        QCOMPARE(tail, added);
        frmMain::destroy();
        // A design without the 操作 menu keeps the Tools menu as it is.
        cmdbars::CommandBars bars;
        // A small design made by hand: a Tools popup with the single entry 1028 and no 操作 menu.
        // InitMenuTheme takes 1028 out of the full design, as barsFromTheirDefinitions shows, but
        // here the entry must stay, so the count is 1.
        cmdbars::BarDef def;
        def.menuBar = true;
        cmdbars::ControlDef tool;
        tool.type = cmdbars::ControlPopup;
        tool.id = 1025;
        cmdbars::ControlDef ip;
        ip.id = 1028;
        tool.controls << ip;
        def.controls << tool;
        bars.Add(def);
        frmMain::instance()->InitMenuTheme(bars);
        QCOMPARE(bars.FindControl(0, 1025)->CommandBar()->Controls().Count(), 1);
        frmMain::destroy();
        // Both settings are global and are put back, so that a window created later does not
        // inherit these entries.
        SysIni().ExternExe = QStringList(5, QString());
        SysIni().LanDebug = 0;
    }

    // Codes 0, 1 and 2 mean 16, 24 and 32 pixels. Code 5 has no size of its own: the number is
    // still stored in ShowIconSize, but the bar keeps the 32 pixels it starts with.
    void toolBarIconSizes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("pixels");
        QTest::newRow("small") << 0 << 16;
        QTest::newRow("medium") << 1 << 24;
        QTest::newRow("large") << 2 << 32;
        QTest::newRow("unknown keeps the size") << 5 << 32;
    }
    void toolBarIconSizes()
    {
        QFETCH(int, code);
        QFETCH(int, pixels);
        testsupport::ProgramFolder prog(true);
        frmMain* m = frmMain::instance();
        m->InitToolBarTherme(*m->CmdBars(), code);
        QCOMPARE(SysSetting().ShowIconSize, code);
        QCOMPARE(m->CmdBars()->EffectiveIconSize(*m->CmdBars()->Item(2)), QSize(pixels, pixels));
        frmMain::destroy();
    }

    // Whether a command is enabled follows the availability rules.
    void availability()
    {
        testsupport::ProgramFolder prog(true);
        // The availability rules read these globals, so the test begins from fixed values: no
        // debug display, language 0 and a file-based set.
        SysIni().ShowDebug = 0;
        SysIni().LanKind = 0;
        DBSetting().DBType = 0;
        frmMain* m = frmMain::instance();
        cmdbars::CommandBars* bars = m->CmdBars();
        // Availability is worked out on request: the Update signal lets the window set the state
        // of the control, so it has to be emitted before Enabled() is read. A command that is not
        // on the bars counts as not enabled.
        auto enabled = [&](int id) {
            cmdbars::CommandBarControl* c = m->FindCommand(id);
            if (!c)
                return false;
            emit bars->Update(c);
            return c->Enabled();
        };
        for (int never : {1023, 1030, 1065, 1075, 1076, 57603})
            QVERIFY2(!enabled(never), qPrintable(QString::number(never)));
        QVERIFY(!enabled(1078)); // no child window
        // This command depends on an open child window: it is refused before the form is shown and
        // available while the form is there.
        forms::Form child(QStringLiteral("frmChild"));
        child.Show(forms::vbModeless, m);
        QVERIFY(enabled(1078));
        child.Unload();
        QVERIFY(enabled(1188));
        DBSetting().DBType = 1;
        QVERIFY(!enabled(1188)); // no compaction on the server
        DBSetting().DBType = 0;
        QVERIFY(!enabled(1193));
        SysIni().ShowDebug = 1;
        QVERIFY(enabled(1193));
        SysIni().ShowDebug = 0;
        for (int on : {1186, 1026, 1185, 1191, 1029})
            QVERIFY2(enabled(on), qPrintable(QString::number(on)));
        // A disabled command does nothing when it is chosen.
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!m->MenuCommand(1076));
        QVERIFY(dialogs->shown().isEmpty());
        frmMain::destroy();
        // The language entry's caption follows the language.
        SysIni().LanDebug = 1;
        // The window is built again after LanDebug is set, because the language entries are added
        // while its menus are being built.
        m = frmMain::instance();
        cmdbars::CommandBarControl* lan = m->FindCommand(1905);
        QVERIFY(lan);
        // The caption names the language the command would switch to, so LanKind 0 offers English
        // and 1 offers Chinese. It is set during Update, which is why the signal is sent again
        // after each change.
        emit m->CmdBars()->Update(lan);
        QCOMPARE(lan->Caption(), QStringLiteral("切换为英文"));
        SysIni().LanKind = 1;
        emit m->CmdBars()->Update(lan);
        QCOMPARE(lan->Caption(), QStringLiteral("切换为中文"));
        SysIni().LanKind = 0;
        SysIni().LanDebug = 0;
        frmMain::destroy();
    }

    void progressSteps()
    {
        frmMain* m = frmMain::instance();
        m->show();
        // The status bar is hidden first, so that SetProgressOn has to bring it back; a progress
        // bar inside a hidden status bar would not be seen.
        m->SetStatusBarShown(false);
        m->SetProgressOn(QStringLiteral("开始加载数据"));
        QVERIFY(m->StatusBarShown()); // shown again for the work
        m->SetProgressValue(80);
        // A step is added to the current value and the sum is capped like a directly set one: 80 +
        // 30 would be 110 and is shown as 100, while 10 + 5 gives 15.
        m->SetProgressStep(30);
        QCOMPARE(m->GetProgressValue(), 100);
        m->SetProgressValue(10);
        m->SetProgressStep(5);
        QCOMPARE(m->GetProgressValue(), 15);
        m->SetProgressValue(-4); // refused by the bar: passed over
        QCOMPARE(m->GetProgressValue(), 15);
        m->SetProgressOff(QStringLiteral("开始加载数据"));
        QCOMPARE(m->StatusText(), QString()); // not "就绪..."
        QVERIFY(!m->ProgressVisible());
        frmMain::destroy();
    }

    // Windows are found by their exact form name and closed by it.
    void windowsByName()
    {
        frmMain* m = frmMain::instance();
        // Two forms share a name to show which one is meant: the lookup returns a, which was shown
        // first, and UnloadDlg closes one form per call. So b is still loaded afterwards and is
        // unloaded on its own.
        forms::Form a(QStringLiteral("dlgSysSet")), b(QStringLiteral("dlgSysSet")), report(QStringLiteral("frmReport"));
        a.Show(forms::vbModeless, m);
        b.Show(forms::vbModeless, m);
        report.Show(forms::vbModeless, m);
        QCOMPARE(m->GetActiveFormByName(QStringLiteral("dlgSysSet")), &a);
        QCOMPARE(m->GetActiveFormByName(QStringLiteral("dlgsysset")), nullptr);
        m->UnloadDlg(QStringLiteral("frmReport"));
        QVERIFY(!report.IsLoaded());
        m->UnloadDlg(QStringLiteral("frmReport")); // none left: nothing happens
        m->UnloadDlg(QStringLiteral("dlgSysSet"));
        QVERIFY(!a.IsLoaded());
        QVERIFY(b.IsLoaded());
        b.Unload();
        frmMain::destroy();
    }

    // The closing question: Cancel keeps the program and its windows.
    void closingAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(ui::vbCancel);
        QTest::newRow("ok") << int(ui::vbOK);
    }
    void closingAsksFirst()
    {
        QFETCH(int, answer);
        // The flag is global and stays true after a confirmed closing. It is cleared here and
        // again at the end, so that neither an earlier nor a later test sees a program that is
        // closing.
        gblnMainClosing = false;
        ui::ScriptedDialogsScope dialogs;
        // The question comes up inside close(), so its answer must already be waiting.
        dialogs->QueueMsgResult(answer);
        frmMain* m = frmMain::instance();
        m->show();
        forms::Form child(QStringLiteral("frmChild"));
        child.Show(forms::vbModeless, m);
        m->close();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("确定要退出系统吗？")});
        // The mask 0x0f keeps the part of the style that names the buttons and leaves the icon
        // out; vbOKCancel is 1.
        QCOMPARE(dialogs->shown().first().style & 0x0f, int(ui::vbOKCancel));
        const bool closed = answer == ui::vbOK;
        QCOMPARE(gblnMainClosing, closed);
        QCOMPARE(m->isVisible(), !closed);
        // The child is a second witness: a cancelled closing has to stop before the windows are
        // unloaded, not after it.
        QCOMPARE(child.IsLoaded(), !closed); // every window unloaded with it
        // In the cancel row the form is still loaded here, so it is unloaded before the main
        // window that owns it is destroyed.
        child.Unload();
        frmMain::destroy();
        gblnMainClosing = false;
    }

    // The main window comes back where it was closed: a normal window at its
    // place, a maximised one maximised; without a saved place it starts
    // maximised.
    void placeKeptBetweenRuns()
    {
        // The store for window places has to be open before the first instance(), since the window
        // looks up its place while it is being created. A fresh store holds no place, which is why
        // the first window starts maximised.
        dbtest::Scratch scratch;
        QVERIFY(testsupport::OpenPosStore(scratch, db::KindFile));
        gblnMainClosing = false;
        {
            frmMain* m = frmMain::instance();
            QVERIFY(m->windowState() & Qt::WindowMaximized);
            // The maximised state is taken off before the geometry is set, because the 900 x 600
            // that must return in the next block is the size of a normal window.
            m->setWindowState(Qt::WindowNoState);
            m->setGeometry(60, 40, 900, 600);
            m->show();
            // Gives the event loop 20 ms to deliver the changes of state and size before the
            // closing saves them.
            QTest::qWait(20);
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(ui::vbOK);
            m->close();
            frmMain::destroy();
        }
        {
            frmMain* m = frmMain::instance();
            QVERIFY(!(m->windowState() & Qt::WindowMaximized));
            QCOMPARE(m->size(), QSize(900, 600));
            m->showMaximized();
            QTest::qWait(20);
            ui::ScriptedDialogsScope dialogs;
            dialogs->QueueMsgResult(ui::vbOK);
            m->close();
            frmMain::destroy();
        }
        frmMain* m = frmMain::instance();
        QVERIFY(m->windowState() & Qt::WindowMaximized);
        frmMain::destroy();
        gblnMainClosing = false;
        // The store is let go while scratch still exists, so it does not outlive the database it
        // was opened on.
        ResetPosStore();
    }

    // Opening a set shows the workspace in the client area and starts the
    // minute timer; opening again keeps the one workspace.
    void openFileShowsTheWorkspace()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn();
        frmMain* m = frmMain::instance();
        m->show();
        // An open connection and a logged-in user are not enough: DBOpened turns true when
        // OpenFile has run.
        QVERIFY(!m->DBOpened());
        m->OpenFile();
        QVERIFY(m->DBOpened());
        frmDocument* doc = m->Workspace();
        QVERIFY(doc && doc->IsShown());
        // The workspace must be a child widget inside the central area and not a window of its
        // own, so both its kind and its ancestor are checked.
        QVERIFY(!doc->isWindow());
        QVERIFY(m->centralWidget()->isAncestorOf(doc));
        QCOMPARE(m->GetActiveDoc(), doc);
        QVERIFY(m->ReminderTimerActive());
        m->OpenFile();
        // The same pointer after a second OpenFile shows that the workspace was neither replaced
        // nor doubled.
        QCOMPARE(m->Workspace(), doc);
        // Another child window active: no active workspace.
        forms::Form child(QStringLiteral("frmChild"));
        child.Show(forms::vbModeless, m);
        // GetActiveDoc answers with the workspace only while that is the active child, so a caller
        // has to expect null even when a set is open.
        QCOMPARE(m->GetActiveDoc(), nullptr);
        child.Unload();
        QCOMPARE(m->GetActiveDoc(), doc);
        frmMain::destroy();
    }

    // The panels name the kind of set and where it lies, on either engine;
    // the workspace and the timer come up the same.
    void openFileOnEitherKind_data() { dbtest::AddKindRows(); }
    void openFileOnEitherKind()
    {
        QFETCH(int, kind);
        // The server rows need a database server set up outside the test, so without one they are
        // skipped and do not count as failures.
        if (kind == db::KindServer && !dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        testsupport::ProgramFolder prog(true);
        sectest::TemplateSet set;
        QVERIFY(set.open(kind));
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->OpenFile();
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        db::Connection* c = gDbAdo();
        // A file-based set is identified by its path alone, while a set on a server needs both the
        // server and the database name. The expected texts are built from the live connection, so
        // they fit whichever server is in use.
        if (kind == db::KindServer) {
            QCOMPARE(m->ModeText(), QStringLiteral("网络版"));
            QCOMPARE(m->DatabaseText(), QStringLiteral("服务器[") + c->Source() + QStringLiteral("] 数据库[") + c->DBName() + QStringLiteral("]"));
        } else {
            QCOMPARE(m->ModeText(), QStringLiteral("单机版"));
            QCOMPARE(m->DatabaseText(), c->Source());
        }
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
        QVERIFY(m->DBOpened());
        QVERIFY(m->Workspace());
        QVERIFY(m->ReminderTimerActive());
        frmMain::destroy();
        CurrentSession().Reset();
    }

    // The edit commands act on the focused control of the active child
    // window; the window commands arrange and list the child windows.
    void editAndWindowCommands()
    {
        testsupport::ProgramFolder prog(true);
        frmMain* m = frmMain::instance();
        m->show();
        forms::Form a(QStringLiteral("frmA")), b(QStringLiteral("frmB"));
        a.SetCaption(QStringLiteral("甲窗口"));
        b.SetCaption(QStringLiteral("乙窗口"));
        auto* box = b.Create<forms::TextBox>(QStringLiteral("txtNote"));
        a.Show(forms::vbModeless, m);
        b.Show(forms::vbModeless, m);
        box->SetText(QStringLiteral("备注文字"));
        // Select all works on the control that has the focus, so the text box must really receive
        // it. Form b was shown last, which makes it the active child as well.
        QVERIFY(b.SetFocusTo(box));
        QCOMPARE(m->ActiveChild(), &b);
        QVERIFY(m->MenuCommand(ID_EDIT_SELECTALL));
        QCOMPARE(box->SelText(), QStringLiteral("备注文字"));
        // The window list is a single control that is expanded on request: ListEntries returns one
        // entry per child window, here in the order in which the windows were shown.
        QList<cmdbars::ListEntry> list = m->CmdBars()->ListEntries(*m->FindCommand(XTP_ID_WINDOWLIST));
        QStringList captions;
        for (const cmdbars::ListEntry& e : list)
            captions << e.caption;
        QCOMPARE(captions, (QStringList{"甲窗口", "乙窗口"}));
        QVERIFY(m->MenuCommand(ID_WINDOW_TILE_HORZ));
        QCOMPARE(a.geometry().width(), b.geometry().width());
        // QRect::bottom() is top + height - 1, so two windows that touch pass the comparison: a
        // window at 0 with height 100 ends at 99, and the next one may begin at 100.
        QVERIFY(a.geometry().bottom() <= b.geometry().top()); // one above the other
        QVERIFY(m->MenuCommand(ID_WINDOW_CASCADE));
        // A cascade moves each window down and to the right of the one before it, so b must lie
        // beyond a in both directions.
        QVERIFY(b.geometry().top() > a.geometry().top());
        QVERIFY(b.geometry().left() > a.geometry().left());
        a.Unload();
        b.Unload();
        frmMain::destroy();
    }

    // A set that does not open is told and leaves the set unopened: no
    // login, no workspace, no timer; the next attempt connects again.
    void failedConnectionLeavesTheSetUnopened()
    {
        testsupport::ProgramFolder prog(true);
        ui::ScriptedDialogsScope dialogs;
        CurrentSession().Reset();
        shelltest::DefaultSetScope defaults;
        // 4096 letters "x" are written where the default set is expected. The file exists but is
        // no database, so the attempt fails on its content and not because the file is missing. It
        // is closed before the window tries to open it.
        QFile bad(defaults.work.filePath(QStringLiteral("velboData.sys")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
        bad.close();
        bool loginShown = false;
        {
            forms::ModalHookScope hook([&](forms::Form& f) {
                loginShown = true;
                f.Unload();
            });
            frmMain* m = frmMain::instance();
            m->OpenFile();
            QVERIFY(!loginShown);
            QVERIFY(!dialogs->messages().isEmpty()); // the failure was told
            QVERIFY(!m->DBOpened());
            QVERIFY(!m->Workspace());
            QVERIFY(!m->ReminderTimerActive());
            QCOMPARE(m->ModeText(), QString());
            frmMain::destroy();
        }
        CurrentSession().Reset();
    }

    // Commands the main window carries out itself end there; the others go
    // through the workspace to the router.
    void ownCommandsEndThereOthersReachTheRouter()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        RecordingOpeners rec;
        // Requests for windows go to the recorder until the scope ends. The recorder is declared
        // before the scope, so it is destroyed after it.
        OpenersScope scope(&rec);
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->GetActiveDoc());
        // 全选 selects, and never opens the bank bill of the same number.
        QVERIFY(m->MenuCommand(ID_EDIT_SELECTALL));
        QVERIFY(!rec.calls.contains(QStringLiteral("NewOrder")));
        // (the router itself opens that bill for the number)
        m->GetActiveDoc()->WinCmdMsg(ID_EDIT_SELECTALL);
        QVERIFY(rec.calls.contains(QStringLiteral("NewOrder")));
        // Nor do 导出到电子表格 and the bookmarks open the windows of their numbers
        // (a stock transfer bill, the cash and bank list).
        rec.calls.clear();
        for (const int id : {1094, 1066, 1067, 1068, 1069})
            QVERIFY(m->MenuCommand(id));
        QCOMPARE(rec.calls, QStringList());
        // Windows left open by the direct call to the router are closed here. frmDocument has to
        // stay, because the commands below reach the router through it.
        for (forms::Form* f : forms::OpenForms())
            if (f->Name() != QLatin1String("frmDocument") && f->IsShown())
                f->Unload();
        rec.calls.clear();
        dialogs->clear();
        // Restore asks once.
        dialogs->QueueMsgResult(ui::vbNo);
        // The answer is No, and still the opener is called once. So the question is asked behind
        // ShowBackRestore and not in front of it, and the single message shows that nobody else
        // asks as well.
        QVERIFY(m->MenuCommand(ID_FILE_RESTORE));
        QCOMPARE(rec.calls.count(QStringLiteral("ShowBackRestore 1")), 1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？")});
        dialogs->clear();
        // The system log of the router's table is handed over.
        QVERIFY(m->MenuCommand(1293));
        forms::Form* log = m->GetActiveFormByName(QStringLiteral("dlgSysLog"));
        QVERIFY(log && log->IsShown());
        log->Unload();
        frmMain::destroy();
    }

    // A window opened by a click on a workspace icon stands over the main
    // window (its transient parent) with the keyboard; the second click of
    // a double click, which the desktop gives to the main window, brings it
    // back to the front.
    void aWindowOpenedFromTheWorkspaceComesToTheFront()
    {
        testsupport::ProgramFolder prog(true);
        QVERIFY(OpenDbSys()); // the workspace's pages
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        // Mouse events and activation need a window that the platform has really put on the
        // screen, so the test waits for that first.
        QVERIFY(QTest::qWaitForWindowExposed(m));
        m->OpenFile();
        frmDocument* doc = m->Workspace();
        QVERIFY(doc);
        const QString key = QStringLiteral("1294K"); // 公司信息
        // The icon may lie on any page of the workspace, so the tabs are clicked one after another
        // until it appears, each at most once. The check after the loop catches the case that no
        // page has it.
        for (int t = 0; t < doc->TabMain()->Count() && !doc->lstNav()->ListItems().Exists(key); ++t)
            doc->TabMain()->ClickTab(t);
        QVERIFY(doc->lstNav()->ListItems().Exists(key));
        auto* view = doc->findChild<listview::ListView*>(QStringLiteral("lstNav"));
        QVERIFY(view);
        QAbstractItemView* pane = view->currentPane();
        // The position is the middle of the icon in the coordinates of the viewport, which is why
        // the clicks are sent to the viewport and not to the view itself.
        const QPoint at = pane->visualRect(view->indexOfItem(doc->lstNav()->ListItems().Item(key))).center();

        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        forms::Form* info = m->GetActiveFormByName(QStringLiteral("dlgSysInfo"));
        QVERIFY(info && info->isVisible());
        QVERIFY(info->isWindow());
        // A transient parent is a relation between native windows, and a widget has such a window
        // only once it has been created, so the handle is checked before it is used.
        QVERIFY(info->windowHandle() && info->windowHandle()->transientParent() == m->windowHandle());
        QCOMPARE(doc->OpenedByClick(), static_cast<QWidget*>(info));
        // Activation is granted by the window system some time after it is requested, so the
        // comparison is repeated until it holds or the time runs out.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(info));

        // The desktop hands the second click to the main window first.
        m->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m));
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(info));
        QCOMPARE(m->GetActiveFormByName(QStringLiteral("dlgSysInfo")), info); // the same window, not a second

        // A click on the icon of the window open already brings it up too.
        m->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(info));
        info->Unload();
        QVERIFY(dialogs->messages().isEmpty());
        frmMain::destroy();
        // Closes the system database opened at the beginning for the pages of the workspace.
        CloseSysDbs();
    }

    // 恢复数据, answered 是: the workspace closes without its warning while
    // the restore dialog is open, and comes back when the dialog closes
    // without a restore.
    void restoreClosesTheWorkspaceWithoutItsWarning()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->Workspace());
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(m->MenuCommand(ID_FILE_RESTORE));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("恢复必须关掉当前窗口,是否继续恢复？")});
        QVERIFY(!m->Workspace());
        auto* dlg = qobject_cast<dlgBackRestore*>(m->GetActiveFormByName(QStringLiteral("dlgBackRestore")));
        QVERIFY(dlg && dlg->IsShown());
        // The connection object outlives the closing of the set: gDbAdo() still returns it, and
        // IsOpen() tells that it is closed.
        QVERIFY(!gDbAdo()->IsOpen());
        QPushButton* close = nullptr;
        // The button is found by its caption and clicked with a real mouse event, so the closing
        // takes the road an operator would use and not a direct Unload().
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("关闭(&C)"))
                close = b;
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        // The dialog and the workspace may change only when the event loop runs again, so both
        // checks wait. The connection is tested in between, because the set must be open again
        // once the dialog has gone.
        QTRY_VERIFY(!m->GetActiveFormByName(QStringLiteral("dlgBackRestore")));
        QVERIFY(gDbAdo()->IsOpen());
        QTRY_VERIFY(m->Workspace());
        // The count is still 1, so neither closing the dialog nor bringing the workspace back has
        // asked or told anything more.
        QCOMPARE(dialogs->messages().size(), 1);
        frmMain::destroy();
    }

    // The browse right of a command is tested first; a refusal opens nothing.
    void browseRightGate()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn(QStringLiteral("Clerk"), 5);
        // Rights held from an earlier user must not answer for Clerk, so they are cleared before
        // the grant, and again at the end for the sake of later tests.
        UserPerms().Clear();
        // The operator gets operation 2 on the backup and nothing else. Browsing is refused
        // although there is a grant for the object, so having some right on it is not enough.
        testsupport::GrantOpers(5, ID_FILE_BACKUP, {2});
        ui::ScriptedDialogsScope dialogs;
        RecordingOpeners rec;
        OpenersScope scope(&rec);
        frmMain* m = frmMain::instance();
        m->MenuCommand(ID_FILE_BACKUP);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("用户Clerk没有对该操作的权限")));
        // The recorder saw no request, so the refusal comes before the opener is called and not
        // from inside the dialog.
        QVERIFY(rec.calls.isEmpty());
        UserPerms().Clear();
        frmMain::destroy();
    }

    // Re-login over an open workspace: a cancel changes nothing; a login
    // shows the user and keeps the typed password of the first login.
    void reLogin_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void reLogin()
    {
        QFETCH(bool, confirm);
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn(QStringLiteral("Clerk"), 5);
        LoginUser().UserPwd = QStringLiteral("typed");
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->ActiveChild());
        QStringList shown;
        forms::ModalHookScope hook([&](forms::Form& f) {
            shown << f.Name();
            if (confirm)
                shelltest::LogInAsAdmin(f);
            else
                static_cast<frmLogin&>(f).cmdCancel->OperatorClick();
        });
        QVERIFY(m->MenuCommand(ID_FILE_CONVERTUSER));
        QCOMPARE(shown, QStringList{QStringLiteral("frmLogin")});
        QCOMPARE(LoginUser().UserName, confirm ? QStringLiteral("Admin") : QStringLiteral("Clerk"));
        QCOMPARE(m->UserText(), confirm ? QStringLiteral("当前用户：Admin") : QStringLiteral("当前用户：Clerk"));
        // The password was set to a marker before the command, so a login that wrote its own
        // password into LoginUser would show up here.
        QCOMPARE(LoginUser().UserPwd, QStringLiteral("typed"));
        QVERIFY(m->Workspace());
        frmMain::destroy();
    }

    // The minute timer: the reminder at tick 1 and every configured tick
    // after, the web page at tick 3 once a day.
    void reminderTicks_data()
    {
        // With a period of 5 the reminder comes at tick 1 and then at the multiples 5, 10 and 15.
        // Without repetition tick 1 is the only one. A period of 0 behaves the same way, so it
        // must never be used as a divisor. With the reminder off the list stays empty even though
        // repetition is on.
        QTest::addColumn<int>("remind");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QList<int>>("shownAt");
        QTest::newRow("every 5") << 1 << 1 << 5 << QList<int>{1, 5, 10, 15};
        QTest::newRow("no repeat") << 1 << 0 << 5 << QList<int>{1};
        QTest::newRow("period 0") << 1 << 1 << 0 << QList<int>{1};
        QTest::newRow("off") << 0 << 1 << 5 << QList<int>{};
    }
    void reminderTicks()
    {
        QFETCH(int, remind);
        QFETCH(int, repeat);
        QFETCH(int, minutes);
        QFETCH(QList<int>, shownAt);
        testsupport::ProgramFolder prog(true);
        AccountSet set; // with its settings store
        RecordingOpeners rec;
        OpenersScope scope(&rec);
        QList<QUrl> opened;
        // Web pages are handed to this function and not to a browser, so the addresses can be
        // counted.
        WebOpenerScope web([&](const QUrl& u) { opened << u; });
        SysSettingValues& s = SysSetting();
        s.ShowRemind = remind;
        s.ShowRemindMinutesFlag = repeat;
        s.RemindMinutes = minutes;
        SysIni().URL = QStringLiteral("http://example.com/news");
        // An old date in ShowDate makes the page due. When it is opened, today's date is stored in
        // ISO form, and that entry is what stops a second opening on the same day.
        SaveRegSetting(QStringLiteral("ShowDate"), QStringLiteral("2010-10-01"));
        frmMain* m = frmMain::instance();
        QList<int> at;
        // The timer routine is called directly, so fifteen minutes pass without waiting. A tick is
        // noted when the recorder's list has grown during it.
        for (int tick = 1; tick <= 15; ++tick) {
            const qsizetype before = rec.calls.size();
            m->timUpdate_Timer();
            if (rec.calls.size() > before)
                at << tick;
        }
        QCOMPARE(at, shownAt);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://example.com/news"))});
        QCOMPARE(GetRegSetting(QStringLiteral("ShowDate")).toString(), rt::Now().date().toString(Qt::ISODate));
        frmMain::destroy();
        // The same day again: the page is not opened a second time.
        m = frmMain::instance();
        // A new window counts its ticks from the beginning, so three calls reach the tick of the
        // web page again; the stored date alone has to hold it back.
        for (int tick = 1; tick <= 3; ++tick)
            m->timUpdate_Timer();
        QCOMPARE(opened.size(), 1);
        frmMain::destroy();
        s.ShowRemind = 0;
        s.ShowRemindMinutesFlag = 0;
        s.RemindMinutes = 0;
        SysIni().URL.clear();
    }

    // The options offer the font sizes by their Chinese names and keep the
    // values the settings store has always held, so old settings read back.
    void optionsSaveTheFontSize()
    {
        AccountSet set;
        QTemporaryDir drive;
        SetDriveRoot(drive.path());
        // The two lists run in parallel: position i holds the stored value, the name shown for it
        // and its index in the combo box.
        const QStringList values{QStringLiteral("NormalSize"), QStringLiteral("MiddleSize"), QStringLiteral("LargeSize")};
        const QStringList names{QStringLiteral("标准"), QStringLiteral("中等"), QStringLiteral("大字体")};
        for (int stored = 0; stored < 3; ++stored) {
            SysSetting().SysFontSize = values[stored];
            // Picks a size other than the stored one in each round: 0 leads to 2, 1 to 0 and 2 to
            // 1. So each size is read once and saved once, and saving always has to change
            // something.
            const int chosen = (stored + 2) % 3;
            frmOption dlg;
            dlg.Show();
            QCOMPARE(dlg.cmbFontSize->ListCount(), 3);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(dlg.cmbFontSize->List(i), names[i]);
            QCOMPARE(dlg.cmbFontSize->Text(), names[stored]);
            dlg.cmbFontSize->SetListIndex(chosen);
            dlg.cmdOK->OperatorClick();
            // OK leaves 1 in the dialog's Modal field. After that the settings store and the copy
            // in memory must hold the same new value, not the displayed name.
            QCOMPARE(dlg.Modal, 1);
            QCOMPARE(GetRegSetting(QStringLiteral("SysFontSize")).toString(), values[chosen]);
            QCOMPARE(SysSetting().SysFontSize, values[chosen]);
        }
        SysSetting().SysFontSize = QStringLiteral("NormalSize");
        SetDriveRoot(QString());
    }

    // At every font size the captions of the dialogs fit their controls (the
    // layouts grow with the font) and the tool-bar buttons show picture and
    // caption whole, the picture from the icon theme.
    void dialogsFitTheirFontSize_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("标准") << "NormalSize";
        QTest::newRow("中等") << "MiddleSize";
        QTest::newRow("大字体") << "LargeSize";
    }
    void dialogsFitTheirFontSize()
    {
        QFETCH(QString, setting);
        AccountSet set;
        // The table for window places is created if the set has none, before the set is made the
        // store that the dialogs use.
        QVERIFY(set.conn()->Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS RegPostion (Name VARCHAR(255), State INTEGER, Left FLOAT, Top FLOAT, Width FLOAT, Height FLOAT)")));
        SetPosStoreDb(set.conn());
        SysSetting().SysFontSize = setting;
        const int size = CtrlFontSize(setting);
        ui::ScriptedDialogsScope dialogs;
        // Compares the room each visible control needs with the room it has. The form must already
        // be shown, because the layout gives the controls their sizes. A failure names the form,
        // the control and both sizes.
        auto fits = [&](forms::Form& form) {
            for (forms::Control* c : form.Controls()) {
                const forms::Kind kind = c->ControlKind();
                QWidget* v = c->View();
                if (!v || !c->Visible())
                    continue;
                if (kind == forms::Kind::Label || kind == forms::Kind::CheckBox || kind == forms::Kind::CommandButton
                    || kind == forms::Kind::OptionButton) {
                    if (c->Caption().isEmpty())
                        continue;
                    // A size of 0 or less gives nothing to compare with, so the font is checked
                    // only when the setting leads to a definite size.
                    if (size > 0)
                        QCOMPARE(c->Font().Size, double(size));
                    QSize need = v->sizeHint();
                    // A label that wraps has no fixed width to ask for: only its height at the
                    // present width counts, so the needed width is set to 0.
                    if (auto* label = qobject_cast<QLabel*>(v); label && label->wordWrap())
                        need = QSize(0, label->heightForWidth(v->width()));
                    // With TextShowMnemonic the "&" in a caption is measured as the mark of a
                    // shortcut key and not as a character of its own.
                    const QSize text = QFontMetrics(v->font()).size(Qt::TextShowMnemonic, c->Caption());
                    if (kind == forms::Kind::CommandButton) // the caption with the frame of the button around it
                        need = text + QSize(6, 4);
                    if (kind == forms::Kind::CheckBox || kind == forms::Kind::OptionButton)
                        need.setHeight(text.height()); // the box beside the caption may reach into the margins
                    QVERIFY2(need.width() <= v->width() && need.height() <= v->height(),
                             qPrintable(QStringLiteral("%1.%2 “%3”: needs %4x%5, has %6x%7")
                                            .arg(form.Name(), c->Name(), c->Caption())
                                            .arg(need.width()).arg(need.height()).arg(v->width()).arg(v->height())));
                }
                if (auto* bar = qobject_cast<cmdbars::ToolbarView*>(v)) {
                    // Makes the layout do its pending work now, so that the size hint and the
                    // actual height describe the same state.
                    bar->layout()->activate();
                    QVERIFY2(bar->sizeHint().height() <= bar->height(), qPrintable(form.Name()));
                    for (QAction* a : bar->actions()) {
                        // Only actions shown as tool buttons are measured; a separator has neither
                        // picture nor caption.
                        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
                        if (!button || a->isSeparator())
                            continue;
                        QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
                        QVERIFY2(button->sizeHint().height() <= button->height(),
                                 qPrintable(QStringLiteral("%1: needs %2, has %3").arg(a->text()).arg(button->sizeHint().height()).arg(button->height())));
                        QVERIFY2(button->sizeHint().height() <= bar->height(), qPrintable(a->text()));
                    }
                }
            }
        };
        {
            // Each dialog has a block of its own, so it is destroyed before the next one is built.
            frmOption dlg;
            dlg.Show();
            fits(dlg);
            dlg.Unload();
        }
        {
            frmLogin dlg(set.conn());
            dlg.Show();
            fits(dlg);
            dlg.Unload();
        }
        {
            dlgBackRestore dlg;
            dlg.Show();
            fits(dlg);
            dlg.Unload();
        }
        {
            dlgSysInfo dlg;
            dlg.Show();
            // Lets posted events, layout requests among them, run before the controls of this
            // dialog are measured.
            QApplication::processEvents();
            fits(dlg);
            dlg.Unload();
        }
        SysSetting().SysFontSize = QStringLiteral("NormalSize");
        ResetPosStore();
    }

    void routerOpensCompanyInformation_data()
    {
        QTest::addColumn<bool>("denied");
        QTest::newRow("allowed") << false;
        QTest::newRow("no browse right") << true;
    }
    void routerOpensCompanyInformation()
    {
        QFETCH(bool, denied);
        AccountSet set;
        LogIn(QStringLiteral("Clerk"), 5);
        UserPerms().Clear();
        if (denied) {
            // As in browseRightGate, a grant of operation 2 alone leaves the browse right out, so
            // the router has to refuse. Without any grant in the allowed row, the same operator
            // gets in.
            testsupport::GrantOpers(5, msgSysInfo, {2});
        }
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        WinCmdMsg(msgSysInfo);
        dlgSysInfo* dlg = dlgSysInfo::instance();
        QCOMPARE(dlg->IsShown(), !denied);
        QCOMPARE(dialogs->messages().size(), denied ? 1 : 0);
        if (!denied) {
            // Opened by the router, the dialog carries the command number and stands modeless over
            // the main window. From the menu it is modal and its MsgID stays 0, as
            // menuCommandsOpenTheirDialogs shows.
            QCOMPARE(dlg->MsgID(), long(msgSysInfo));
            QVERIFY(!dlg->IsModal());
            QCOMPARE(dlg->Owner(), static_cast<QWidget*>(m));
            dlg->Unload();
        }
        // A number the router does not know must be passed over; it is enough here that the call
        // returns.
        WinCmdMsg(999999);
        UserPerms().Clear();
        frmMain::destroy();
    }

    // A button gets the picture that bears the name of its key, as Add and Exit do. The separator
    // and the unknown key Mystery stay without one, which must not disturb the buttons after them.
    void dialogToolBarPictures()
    {
        cmdbars::Toolbar bar;
        bar.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"));
        bar.Buttons().Add(0, QString(), QString(), cmdbars::tbrSeparator);
        bar.Buttons().Add(0, QStringLiteral("Mystery"), QStringLiteral("其他"));
        bar.Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
        SetDlgToolBar(&bar);
        QCOMPARE(bar.Buttons().Item(1)->Image().toString(), QStringLiteral("Add"));
        // A separator may hold no image value at all or an empty one, and both count as having no
        // picture.
        QVERIFY(bar.Buttons().Item(2)->Image().isNull() || bar.Buttons().Item(2)->Image().toString().isEmpty());
        QVERIFY(bar.Buttons().Item(3)->Image().toString().isEmpty());
        QCOMPARE(bar.Buttons().Item(4)->Image().toString(), QStringLiteral("Exit"));
    }

    // Every key of the picture table has its picture from the icon theme of
    // the program folder (the build copied its files there), whatever the
    // desktop's theme; the main menu shows them too.
    void picturesComeFromTheProgramsIconTheme()
    {
        QVERIFY2(!ui::IconThemeFolder().isEmpty(), "no icons/breeze/index.theme in the program folder");
        // Sets the theme name and makes the program's own folder the single search path, which is
        // what keeps the theme of the desktop out.
        ui::InstallIconTheme();
        QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
        QCOMPARE(QIcon::themeSearchPaths(), QStringList{ui::IconThemeFolder()});
        for (const toolicons::Entry& e : toolicons::kTable) {
            const QString key = QString::fromUtf8(e.key);
            const QIcon icon = frmPubRes::ToolIcon(key);
            QVERIFY2(!icon.isNull(), e.key);
            QCOMPARE(icon.name(), QString::fromLatin1(e.icon));
            // An icon can be found in a theme and still fail to draw, so it is also rendered at 22
            // pixels and the image is checked.
            QVERIFY2(!icon.pixmap(22).toImage().isNull(), e.key);
            QCOMPARE(frmPubRes::ToolIcon(key.toLower()).name(), icon.name()); // keys without case
        }
        QVERIFY(frmPubRes::ToolIcon(QStringLiteral("Mystery")).isNull());
        testsupport::ProgramFolder prog(true);
        frmMain* m = frmMain::instance();
        for (const menuicons::Entry& e : menuicons::kTable) {
            const QIcon icon = QIcon::fromTheme(QString::fromLatin1(e.icon));
            QVERIFY2(!icon.isNull() && !icon.pixmap(22).toImage().isNull(), e.icon);
        }
        // Every command of the bars has its picture.
        std::function<void(cmdbars::CommandBar*)> walk = [&](cmdbars::CommandBar* bar) {
            // Goes through the controls of a bar and into the bar of each popup before the next
            // control. The lambda calls itself by name, which is why it is held in a
            // std::function.
            for (int i = 1; i <= bar->Controls().Count(); ++i) {
                cmdbars::CommandBarControl* c = bar->Controls().Item(i);
                // Controls without a positive id are not checked for a picture, but their submenus
                // are still walked.
                if (c->Id() > 0)
                    QVERIFY2(!m->CmdBars()->ControlIcon(*c).isNull(), qPrintable(c->Caption()));
                if (c->CommandBar())
                    walk(c->CommandBar());
            }
        };
        for (int b = 1; b <= m->CmdBars()->Count(); ++b)
            walk(m->CmdBars()->Item(b));
        frmMain::destroy();
    }
};

// The application object must exist before any widget, and the modules are installed before a test
// can ask for their windows. The dialog script set up here covers the whole run, so tests without
// a script of their own do not stop at a message box. The exit code is what qExec returns, which
// is 0 when all tests pass.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The modules of the program, as its start installs them.
    InstallBuiltModules();
    ui::ScriptedDialogsScope dialogs;
    TstFrmMain t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmmain.moc"
