#include "shell/frmMain.h"
#include "TestSupport.h"
#include "PermSupport.h"
#include "accounts/DbOpen.h"
#include "accounts/OpenSet.h"
#include "accounts/dialogs/AccountSetFixture.h"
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
#include <QTest>
#include <optional>

using acctest::AccountSet;

namespace {
void LogIn(const QString& name = QStringLiteral("Admin"), long id = 2)
{
    LoginUser().UserName = name;
    LoginUser().UserID = id;
    LoginUser().LoggedIn = true;
}
} // namespace

class TstFrmMain : public QObject {
    Q_OBJECT

private slots:
    void createdOnFirstUseAndOwnsTheDialogs()
    {
        QVERIFY(!frmMain::exists());
        frmMain* m = frmMain::instance();
        QCOMPARE(frmMain::instance(), m);
        QCOMPARE(ui::Ui().Owner(), static_cast<QWidget*>(m));
        frmMain::destroy();
        QVERIFY(!frmMain::exists());
        QCOMPARE(ui::Ui().Owner(), nullptr);
    }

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
    void isTheShellWhileItExists()
    {
        QFETCH(bool, shellBefore);
        ui::RecordingShell other;
        std::optional<ui::ShellScope> before;
        if (shellBefore)
            before.emplace(&other);
        frmMain* m = frmMain::instance();
        QCOMPARE(&ui::MainShell(), static_cast<ui::Shell*>(m));
        QCOMPARE(ui::MainShell().OwnerWindow(), static_cast<QWidget*>(m));
        frmMain::destroy();
        ui::Shell* now = ui::InstallShell(nullptr);
        ui::InstallShell(now);
        QCOMPARE(now, shellBefore ? static_cast<ui::Shell*>(&other) : nullptr);
        QCOMPARE(ui::MainShell().OwnerWindow(), nullptr);
    }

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
        const rt::AppInfo& a = rt::App();
        const QString version = QStringLiteral(" V%1.%2.%3").arg(a.Major).arg(a.Minor).arg(a.Revision);
        QCOMPARE(m->windowTitle(), QStringLiteral("总账_") + a.Title + version);
        QCOMPARE(m->ModeText(), QStringLiteral("单机版"));
        QCOMPARE(m->DatabaseText(), QStringLiteral("文件：") + set.file());
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
        QCOMPARE(m->StatusText(), QString()); // the panels say it, once
        QVERIFY(m->LoginTimerActive());

        who.UserName = QStringLiteral("Clerk");
        who.UserID = 5;
        CurrentSession().LogIn(who);
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Clerk"));

        CurrentSession().CloseSet();
        QVERIFY(!m->LoginTimerActive());
        QCOMPARE(m->ModeText(), QString());
        QCOMPARE(m->DatabaseText(), QString());
        QCOMPARE(m->UserText(), QString());
        QCOMPARE(m->StatusText(), QString());
        QCOMPARE(m->windowTitle(), a.Title);
        frmMain::destroy();
    }

    void openFileShowsTheSetAndTheUser()
    {
        AccountSet set;
        LogIn();
        frmMain* m = frmMain::instance();
        QVERIFY(!m->OpenFile());
        QCOMPARE(m->ModeText(), QStringLiteral("单机版"));
        QCOMPARE(m->DatabaseText(), QStringLiteral("文件：") + set.file());
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
        QCOMPARE(m->StatusText(), QString());
        const rt::AppInfo& a = rt::App();
        const QString version = QStringLiteral(" V%1.%2.%3").arg(a.Major).arg(a.Minor).arg(a.Revision);
        QCOMPARE(m->windowTitle(), QStringLiteral("Acct_") + a.Title + version);
        m->SetSetName(QStringLiteral("总账"));
        m->ShowSetInfo();
        QCOMPARE(m->windowTitle(), QStringLiteral("总账_") + a.Title + version);
        m->SetSetName(QString());
        QVERIFY(m->LoginTimerActive());
        QVERIFY(m->LoginTimerInterval() > 0);
        frmMain::destroy();
    }

    void openFileWithoutASetTakesTheDefaultOne_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("login confirmed") << true;
        QTest::newRow("login cancelled") << false;
    }
    void openFileWithoutASetTakesTheDefaultOne()
    {
        QFETCH(bool, confirm);
        testsupport::ProgramFolder prog(true);
        ui::ScriptedDialogsScope dialogs;
        CurrentSession().Reset();
        QTemporaryDir work;
        SysSetting().DftPathWork = work.path();
        const QString oldExe = rt::App().EXEName;
        rt::App().EXEName = QStringLiteral("velbo");
        {
            forms::ModalHookScope hook([&](forms::Form& f) {
                auto& dlg = static_cast<frmLogin&>(f);
                (confirm ? dlg.cmdOK : dlg.cmdCancel)->OperatorClick();
            });
            frmMain* m = frmMain::instance();
            QVERIFY(!m->OpenFile());
            const QString file = work.filePath(QStringLiteral("velboData.sys"));
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
            QCOMPARE(gDbAdo()->Source(), file);
            QCOMPARE(LoginUser().LoggedIn, confirm);
            QCOMPARE(m->LoginTimerActive(), confirm);
            QCOMPARE(m->UserText(), confirm ? QStringLiteral("当前用户：Admin") : QString());
            frmMain::destroy();
        }
        rt::App().EXEName = oldExe;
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
        QVERIFY(set.conn()->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, LoginUserName, Action, Resultion, ComputerIP) "
                                                   "Values ('9999-12-31 00:00:00', 'Admin', 'Login', '1', ?)"),
                                    QVariantList{ip}));
        frmMain* m = frmMain::instance();
        const bool ended = testsupport::EndsProgram([&] { m->CheckLoginNow(); });
        QCOMPARE(ended, ends);
        QCOMPARE(dialogs->messages().size(), ends ? 1 : 0);
        frmMain::destroy();
    }

    void languageCommandTogglesTheSetting()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("SysInfo.ini"));
        gIniSys().SpecifyIni(ini, true);
        SysIni().LanKind = 0;
        frmMain* m = frmMain::instance();
        m->MenuCommand(cmdLanguage);
        QCOMPARE(SysIni().LanKind, 1.0);
        QCOMPARE(gIniSys().ReadString(QStringLiteral("SysInfo"), QStringLiteral("LanKind")), QStringLiteral("1"));
        m->MenuCommand(cmdLanguage);
        QCOMPARE(SysIni().LanKind, 0.0);
        QCOMPARE(gIniSys().ReadString(QStringLiteral("SysInfo"), QStringLiteral("LanKind")), QStringLiteral("0"));
        frmMain::destroy();
    }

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
        const db::Connection* before = gDbAdo();
        forms::Form doc(QStringLiteral("frmChild"));
        if (child)
            doc.Show(forms::vbModeless, m);
        bool loginShown = false;
        forms::ModalHookScope hook([&](forms::Form& f) {
            loginShown = loginShown || f.Name() == QLatin1String("frmLogin");
            f.Unload();
        });
        m->MenuCommand(cmdCompact);
        if (child)
            QCOMPARE(dialogs->messages().first(), QStringLiteral("压缩数据库必须关闭当前帐套？单击是关闭"));
        QCOMPARE(gDbAdo() != before, compacted); // a new connection on the compacted file
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE(gDbAdo()->Source(), set.file());
        QVERIFY(LoginUser().LoggedIn);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        QVERIFY(!loginShown);
        QVERIFY(m->LoginTimerActive());
        QCOMPARE(m->DatabaseText(), QStringLiteral("文件：") + set.file());
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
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
        m->MenuCommand(cmdCompact);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("已经成功压缩数据库了！")});
        dialogs->clear();
        const QString target = set.path(QStringLiteral("bk/after.bak"));
        int rows = -1;
        forms::ModalHookScope hook([&](forms::Form& f) {
            if (auto* br = qobject_cast<dlgBackRestore*>(&f)) {
                br->cmbFilePath->SetText(set.path(QStringLiteral("bk")));
                br->txtFileName->SetText(QStringLiteral("after.bak"));
                br->cmdBackup->OperatorClick();
            } else if (auto* si = qobject_cast<dlgSysInfo*>(&f)) {
                rows = si->grdPage->Rows() - si->grdPage->FixedRows();
            }
            f.Unload();
        });
        m->MenuCommand(cmdBackup);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("数据库") + set.file() + QStringLiteral("备份成功！")});
        QVERIFY(QFileInfo(target).size() > 0);
        m->MenuCommand(cmdSysInfo);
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
        for (bool connected : {false, true}) {
            const QByteArray how = connected ? " (not logged in)" : "";
            QTest::newRow("backup" + how) << int(cmdBackup) << false << connected;
            QTest::newRow("restore" + how) << int(cmdRestore) << false << connected;
            QTest::newRow("clean-up" + how) << int(cmdDBClear) << false << connected;
            QTest::newRow("compaction" + how) << int(cmdCompact) << false << connected;
            QTest::newRow("company information" + how) << int(cmdSysInfo) << false << connected;
            QTest::newRow("router backup" + how) << int(msgBackup) << true << connected;
            QTest::newRow("router restore" + how) << int(msgRestore) << true << connected;
            QTest::newRow("router company information" + how) << int(msgSysInfo) << true << connected;
            QTest::newRow("users and rights" + how) << int(cmdUserSet) << false << connected;
            QTest::newRow("router users and rights" + how) << int(msgUserSet) << true << connected;
            QTest::newRow("router operators" + how) << int(msgOperMng) << true << connected;
        }
    }
    void commandsWithoutAnOpenSetSaySo()
    {
        QFETCH(int, command);
        QFETCH(bool, router);
        QFETCH(bool, connected);
        std::optional<AccountSet> set;
        if (connected)
            set.emplace();
        else
            CurrentSession().Reset();
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        QStringList shown;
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
        QVERIFY(!dlgSysInfo::instance()->IsShown());
        QCOMPARE(gDbAdo() != nullptr, connected);
        frmMain::destroy();
    }

    void menuCommandsOpenTheirDialogs_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("operType");
        QTest::newRow("backup") << int(cmdBackup) << "dlgBackRestore" << 0;
        QTest::newRow("restore") << int(cmdRestore) << "dlgBackRestore" << 1;
        QTest::newRow("clean-up") << int(cmdDBClear) << "dlgDBClear" << -1;
        QTest::newRow("company information") << int(cmdSysInfo) << "dlgSysInfo" << -1;
        QTest::newRow("options") << int(cmdOption) << "frmOption" << -1;
        QTest::newRow("users and rights") << int(cmdUserSet) << "dlgPerm" << -1;
    }
    void menuCommandsOpenTheirDialogs()
    {
        QFETCH(int, command);
        QFETCH(QString, form);
        QFETCH(int, operType);
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        if (command == cmdRestore)
            dialogs->QueueMsgResult(ui::vbYes);
        frmMain* m = frmMain::instance();
        QString shown;
        bool modal = false;
        int type = -1;
        long msgID = -1;
        bool openWhileShown = false;
        forms::ModalHookScope hook([&](forms::Form& f) {
            shown = f.Name();
            openWhileShown = gDbAdo()->IsOpen();
            modal = f.IsModal() && f.Owner() == m;
            if (auto* br = qobject_cast<dlgBackRestore*>(&f))
                type = br->OperType();
            if (auto* si = qobject_cast<dlgSysInfo*>(&f))
                msgID = si->MsgID();
            f.Unload();
        });
        dlgSysInfo::instance()->SetMsgID(0);
        m->MenuCommand(command);
        QCOMPARE(shown, form);
        QVERIFY(modal);
        QCOMPARE(type, operType);
        if (command == cmdSysInfo)
            QCOMPARE(msgID, 0L);
        // A restore closes the set before the dialog opens; closed without
        // restoring, the dialog leaves the set open again.
        QCOMPARE(openWhileShown, command != cmdRestore);
        QVERIFY(gDbAdo()->IsOpen());
        frmMain::destroy();
    }

    // The user settings need both user administration rights, operator
    // management its own: a refusal names the operator once and opens nothing.
    void userSetNeedsBothAdministratorRights_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("refused");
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
            shown << f.Name();
            if (f.Name() == QLatin1String("dlgWzdFile"))
                modal = f.IsModal() && f.Owner() == m;
            f.Unload();
        });
        // The list closed without a set ends the program (the offer of a
        // new set on the empty list is declined on the way).
        const bool ended = testsupport::EndsProgram([&] { m->CommandAction(cmdAccountSet)->trigger(); });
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
        bool shownBefore = true, shownAfter = true;
        listtest::ModalScript modal;
        modal.Expect(QStringLiteral("dlgWzdFile"), [&](forms::Form& f) {
            auto& d = static_cast<dlgWzdFile&>(f);
            before = m->StatusText();
            shownBefore = m->ProgressVisible();
            d.grdPage->SetRow(d.grdPage->FixedRows());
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
        DBSettingValues& s = DBSetting();
        s.DBType = 0;
        s.DBSource = a1;
        s.DBName = QStringLiteral("a1");
        QVERIFY(DBAdoConnect(gDbAdoRef()));
        frmMain* m = frmMain::instance();
        CurrentSession().SetSetName(QStringLiteral("甲"));
        CurrentSession().AnnounceOpened();
        const rt::AppInfo& a = rt::App();
        const QString tail = QStringLiteral("_") + a.Title + QStringLiteral(" V%1.%2.%3").arg(a.Major).arg(a.Minor).arg(a.Revision);
        QCOMPARE(m->windowTitle(), QStringLiteral("甲") + tail);

        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        const int nameCol = g->ColIndex(QStringLiteral("ChineseName"));
        auto rename = [&](const QString& code, const QString& name) {
            popups->QueueChoice(1);
            dialogs->QueueText(name);
            g->UserMouseDown(listtest::RowOf(g, code), nameCol, 2);
        };

        rename(QStringLiteral("a1"), QStringLiteral("甲店"));
        QCOMPARE(CurrentSession().SetName(), QStringLiteral("甲店"));
        QCOMPARE(m->windowTitle(), QStringLiteral("甲店") + tail);
        rename(QStringLiteral("b2"), QStringLiteral("乙店"));
        QCOMPARE(inst.field(QStringLiteral("b2"), QStringLiteral("ChineseName")), QStringLiteral("乙店"));
        QCOMPARE(m->windowTitle(), QStringLiteral("甲店") + tail);
        QVERIFY(dialogs->messages().isEmpty());

        QVERIFY(inst.mng()->Execute(QStringLiteral("Create Trigger KeepNames Before Update On DBList "
                                                   "Begin Select Raise(Abort, '帐套列表不许修改'); End")));
        rename(QStringLiteral("a1"), QStringLiteral("甲二店"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("帐套名称未能修改：")) &&
                     dialogs->messages().first().contains(QStringLiteral("帐套列表不许修改")),
                 qPrintable(dialogs->messages().first()));
        QCOMPARE(dialogs->shown().last().style & 0x70, int(ui::vbExclamation));
        QCOMPARE(g->TextMatrix(listtest::RowOf(g, QStringLiteral("a1")), nameCol), QStringLiteral("甲店"));
        QCOMPARE(inst.field(QStringLiteral("a1"), QStringLiteral("ChineseName")), QStringLiteral("甲店"));
        QCOMPARE(m->windowTitle(), QStringLiteral("甲店") + tail);
        dlg.Unload();
        CurrentSession().CloseSet();
        frmMain::destroy();
    }

    void mainWindowCommandsInTheMenu()
    {
        frmMain* m = frmMain::instance();
        for (int id : {cmdAccountSet, cmdBackup, cmdRestore, cmdDBClear, cmdCompact, cmdSysInfo, cmdLanguage, cmdOption, cmdExit})
            QVERIFY2(m->CommandAction(id), qPrintable(QString::number(id)));
        QCOMPARE(m->CommandAction(cmdSysInfo)->text(), QStringLiteral("单位资料(&I)..."));
        frmMain::destroy();
    }

    // The options offer the font sizes by their Chinese names and keep the
    // values the settings store has always held, so old settings read back.
    void optionsSaveTheFontSize()
    {
        AccountSet set;
        QTemporaryDir drive;
        SetDriveRoot(drive.path());
        const QStringList values{QStringLiteral("NormalSize"), QStringLiteral("MiddleSize"), QStringLiteral("LargeSize")};
        const QStringList names{QStringLiteral("标准"), QStringLiteral("中等"), QStringLiteral("大字体")};
        for (int stored = 0; stored < 3; ++stored) {
            SysSetting().SysFontSize = values[stored];
            const int chosen = (stored + 2) % 3;
            frmOption dlg;
            dlg.Show();
            QCOMPARE(dlg.cmbFontSize->ListCount(), 3);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(dlg.cmbFontSize->List(i), names[i]);
            QCOMPARE(dlg.cmbFontSize->Text(), names[stored]);
            dlg.cmbFontSize->SetListIndex(chosen);
            dlg.cmdOK->OperatorClick();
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
        QVERIFY(set.conn()->Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS RegPostion (Name VARCHAR(255), State INTEGER, Left FLOAT, Top FLOAT, Width FLOAT, Height FLOAT)")));
        SetPosStoreDb(set.conn());
        SysSetting().SysFontSize = setting;
        const int size = CtrlFontSize(setting);
        ui::ScriptedDialogsScope dialogs;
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
                    if (size > 0)
                        QCOMPARE(c->Font().Size, double(size));
                    QSize need = v->sizeHint();
                    if (auto* label = qobject_cast<QLabel*>(v); label && label->wordWrap())
                        need = QSize(0, label->heightForWidth(v->width()));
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
                    bar->layout()->activate();
                    QVERIFY2(bar->sizeHint().height() <= bar->height(), qPrintable(form.Name()));
                    for (QAction* a : bar->actions()) {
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
            testsupport::GrantOpers(5, msgSysInfo, {2});
        }
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        WinCmdMsg(msgSysInfo);
        dlgSysInfo* dlg = dlgSysInfo::instance();
        QCOMPARE(dlg->IsShown(), !denied);
        QCOMPARE(dialogs->messages().size(), denied ? 1 : 0);
        if (!denied) {
            QCOMPARE(dlg->MsgID(), long(msgSysInfo));
            QVERIFY(!dlg->IsModal());
            QCOMPARE(dlg->Owner(), static_cast<QWidget*>(m));
            dlg->Unload();
        }
        WinCmdMsg(999999);
        UserPerms().Clear();
        frmMain::destroy();
    }

    void dialogToolBarPictures()
    {
        cmdbars::Toolbar bar;
        bar.Buttons().Add(0, QStringLiteral("Add"), QStringLiteral("增加"));
        bar.Buttons().Add(0, QString(), QString(), cmdbars::tbrSeparator);
        bar.Buttons().Add(0, QStringLiteral("Mystery"), QStringLiteral("其他"));
        bar.Buttons().Add(0, QStringLiteral("Exit"), QStringLiteral("退出"));
        SetDlgToolBar(&bar);
        QCOMPARE(bar.Buttons().Item(1)->Image().toString(), QStringLiteral("Add"));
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
        ui::InstallIconTheme();
        QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
        QCOMPARE(QIcon::themeSearchPaths(), QStringList{ui::IconThemeFolder()});
        for (const toolicons::Entry& e : toolicons::kTable) {
            const QString key = QString::fromLatin1(e.key);
            const QIcon icon = frmPubRes::ToolIcon(key);
            QVERIFY2(!icon.isNull(), e.key);
            QCOMPARE(icon.name(), QString::fromLatin1(e.icon));
            QVERIFY2(!icon.pixmap(22).toImage().isNull(), e.key);
            QCOMPARE(frmPubRes::ToolIcon(key.toLower()).name(), icon.name()); // keys without case
        }
        QVERIFY(frmPubRes::ToolIcon(QStringLiteral("Mystery")).isNull());
        frmMain* m = frmMain::instance();
        QCOMPARE(m->CommandAction(cmdBackup)->icon().name(), frmPubRes::ToolIconName(QStringLiteral("Backup")));
        frmMain::destroy();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedDialogsScope dialogs;
    TstFrmMain t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmmain.moc"
