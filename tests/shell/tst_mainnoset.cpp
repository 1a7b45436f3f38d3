// The main window's commands where the work stands: no account set open, or
// nobody logged in to it (what the operator is told, and the menu road that
// opens a set again), 切换用户 over the workspace, web pages without an
// address, and closing while a window refuses to close.
#include "app/Modules.h"
#include "shell/frmMain.h"
#include "TestSupport.h"
#include "MainWindowSupport.h"
#include "accounts/LoginLog.h"
#include "accounts/OpenSet.h"
#include "accounts/dialogs/AccountSetFixture.h"
#include "accounts/forms/dlgLogin.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/System.h"
#include "lookup/DataHelp.h"
#include "platform/ui/DesktopOpen.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/runtime/App.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "shell/CmdRouter.h"
#include "shell/MainState.h"
#include "core/ui/ModuleWindows.h"
#include "shell/frmDocument.h"
#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using acctest::AccountSet;
using shelltest::DefaultSetScope;
using shelltest::LogIn;
using shelltest::OpenersScope;

namespace {
// Records which windows the commands ask for.
class RecordingOpeners : public WindowOpeners {
public:
    OrderWindow* NewOrder() override
    {
        calls << QStringLiteral("NewOrder");
        return nullptr;
    }
    void ShowReport(long type, bool nav) override { calls << QStringLiteral("ShowReport %1 %2").arg(type).arg(nav); }
    QStringList calls;
};


// The caption of every command-bar control, by the caption of its pop-up.
bool MenuHas(cmdbars::CommandBars* bars, const QString& menu, const QString& entry)
{
    auto plain = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))); };
    for (int b = 1; b <= bars->Count(); ++b) {
        cmdbars::CommandBar* bar = bars->Item(b);
        for (int i = 1; i <= bar->Controls().Count(); ++i) {
            cmdbars::CommandBarControl* top = bar->Controls().Item(i);
            if (plain(top->Caption()) != menu || !top->CommandBar())
                continue;
            cmdbars::CommandBar* pop = top->CommandBar();
            for (int j = 1; j <= pop->Controls().Count(); ++j)
                if (plain(pop->Controls().Item(j)->Caption()) == entry)
                    return true;
        }
    }
    return false;
}
} // namespace

class TstMainNoSet : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (frmMain::exists())
            frmMain::destroy();
        CurrentSession().Reset();
    }

    // The text that tells the operator no set is open names a menu entry the
    // main window has.
    void noOpenSetTextNamesAMenuEntryThatIsThere()
    {
        testsupport::ProgramFolder prog(true);
        frmMain* m = frmMain::instance();
        const QRegularExpressionMatch road =
            QRegularExpression(QStringLiteral("【([^】]+)】-【([^】]+)】")).match(NoOpenSetText());
        QVERIFY2(road.hasMatch(), qPrintable(NoOpenSetText()));
        QVERIFY2(MenuHas(m->CmdBars(), road.captured(1), road.captured(2)), qPrintable(NoOpenSetText()));
    }

    // A set that was closed under an open workspace (a compaction that could
    // not open it again): 切换用户 connects a set and asks for the login
    // instead of doing nothing.
    void switchUserWithTheSetClosedOpensOneAgain_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("login confirmed") << true;
        QTest::newRow("login cancelled") << false;
    }
    void switchUserWithTheSetClosedOpensOneAgain()
    {
        QFETCH(bool, confirm);
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn();
        DefaultSetScope defaults;
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->Workspace());
        CurrentSession().CloseSet();
        CurrentSession().LogOut();
        QStringList shown;
        forms::ModalHookScope hook([&](forms::Form& f) {
            shown << f.Name();
            auto& dlg = static_cast<frmLogin&>(f);
            (confirm ? dlg.cmdOK : dlg.cmdCancel)->OperatorClick();
        });
        QVERIFY(m->MenuCommand(ID_FILE_CONVERTUSER));
        QCOMPARE(shown, QStringList{QStringLiteral("frmLogin")});
        QCOMPARE(LoginUser().LoggedIn, confirm);
        QCOMPARE(gDbAdo() && gDbAdo()->IsOpen(), true);
        QCOMPARE(m->UserText(), confirm ? QStringLiteral("当前用户：Admin") : QStringLiteral("当前用户："));
    }

    // Closing the program while a window refuses to close (its own question
    // answered with Cancel, a save that failed): the program stays, with the
    // workspace, the timers and that window, and asks again next time.
    void closingStopsWhenAWindowRefusesToClose()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn();
        gblnMainClosing = false;
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->Workspace());
        forms::Form editing(QStringLiteral("frmEditing"));
        bool refuse = true;
        connect(&editing, &forms::Form::QueryUnload, &editing, [&](int& cancel, int) { cancel = refuse ? 1 : 0; });
        editing.Show(forms::vbModeless, m);
        dialogs->QueueMsgResult(ui::vbOK);
        m->close();
        QVERIFY(m->isVisible());
        QVERIFY(!gblnMainClosing);
        QVERIFY(editing.IsLoaded());
        QVERIFY(m->Workspace());
        QVERIFY(m->ReminderTimerActive());
        QVERIFY(m->LoginTimerActive());
        // The window lets go: the next close ends the program.
        refuse = false;
        dialogs->QueueMsgResult(ui::vbOK);
        m->close();
        QVERIFY(!m->isVisible());
        QVERIFY(gblnMainClosing);
        QVERIFY(!editing.IsLoaded());
        frmMain::destroy();
        gblnMainClosing = false;
    }

    // 切换用户 over the open workspace: the run's login record belongs to the
    // new operator and shows him logged in, as the single-login check and the
    // list of who works need it.
    void switchUserKeepsTheRunLoggedIn()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn(QStringLiteral("Clerk"), 5);
        QVERIFY(AddLoginRecord(QStringLiteral("Clerk")));
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->ActiveChild());
        forms::ModalHookScope hook([](forms::Form& f) { shelltest::LogInAsAdmin(f); });
        QVERIFY(m->MenuCommand(ID_FILE_CONVERTUSER));
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        const QString where = QStringLiteral(" From Sys_Log Where BillCode=? And Action='Login'");
        QCOMPARE(set.scalar(QStringLiteral("Select Count(*)") + where, {LoginRunKey()}), QStringLiteral("1"));
        QCOMPARE(set.scalar(QStringLiteral("Select LoginUserName") + where, {LoginRunKey()}), QStringLiteral("Admin"));
        QCOMPARE(set.scalar(QStringLiteral("Select Resultion") + where, {LoginRunKey()}), QStringLiteral("1"));
    }

    // 切换用户 over the open workspace to an operator of another user group:
    // what reads the operator's group (the default department, the group
    // filter of the user-group tree) reads the new operator's, not the one
    // of who worked before.
    void switchUserTakesTheNewOperatorsGroup()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        db::Connection* c = set.conn();
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Code, Name) Values (7, 0, '', '销售部')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Code, Name) Values (8, 0, '', '财务部')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, OrderNo, Code, Name, Pwd, IsGroup, GroupID, "
                                          "UserName) Values (5, 1, 2, '', 'Clerk', '', 0, 7, 'Clerk')")));
        QVERIFY(c->Execute(QStringLiteral("Update Sys_Users Set GroupID=8 Where ID=2")));
        LogIn(QStringLiteral("Clerk"), 5);
        QVERIFY(AddLoginRecord(QStringLiteral("Clerk")));
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->ActiveChild());
        QCOMPARE(gstrUserGroupName(), QStringLiteral("销售部"));
        forms::ModalHookScope hook([](forms::Form& f) { shelltest::LogInAsAdmin(f); });
        QVERIFY(m->MenuCommand(ID_FILE_CONVERTUSER));
        QCOMPARE(LoginUser().UserID, 2L);
        QCOMPARE(gstrUserGroupName(), QStringLiteral("财务部"));
    }

    // 访问主页 and 查看公告 open their address; without one in SysInfo.ini the
    // operator is told so instead of nothing happening.
    // 给我Email: the desktop's mail program gets the address; without one
    // (no program takes mailto:) or without an address the operator is told,
    // and shown the address to write to.
    void sendEmail_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("desktopTakesIt");
        QTest::addColumn<QString>("opened");  // the address handed to the desktop, empty for none
        QTest::addColumn<QString>("message"); // a part of the one message, empty for none
        QTest::newRow("taken") << "service@example.com" << true << "mailto:service@example.com" << "";
        QTest::newRow("kept with mailto:") << "mailto:service@example.com" << true << "mailto:service@example.com" << "";
        QTest::newRow("no mail program") << "service@example.com" << false << "mailto:service@example.com"
                                         << "请用您的邮件程序发邮件到：service@example.com";
        QTest::newRow("no address") << "  " << true << "" << "Email";
    }
    void sendEmail()
    {
        QFETCH(QString, setting);
        QFETCH(bool, desktopTakesIt);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        testsupport::ProgramFolder prog(true);
        ui::ScriptedDialogsScope dialogs;
        QStringList asked;
        ui::UrlOpenerScope desktop([&](const QUrl& u) {
            asked << u.toString();
            return desktopTakesIt;
        });
        const QString before = SysIni().Email;
        SysIni().Email = setting;
        frmMain* m = frmMain::instance();
        QVERIFY(m->MenuCommand(ID_HELP_SENDEMAIL));
        SysIni().Email = before;
        QCOMPARE(asked, opened.isEmpty() ? QStringList() : QStringList{opened});
        if (message.isEmpty()) {
            QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        } else {
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY2(dialogs->messages().first().contains(message), qPrintable(dialogs->messages().first()));
        }
        frmMain::destroy();
    }

    void webPagesWithoutAnAddressSaySo_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("adv");
        QTest::newRow("访问主页") << int(ID_HELP_SHOWWEB) << false;
        QTest::newRow("查看公告") << int(ID_HELP_ADVERTISE) << true;
    }
    void webPagesWithoutAnAddressSaySo()
    {
        QFETCH(int, command);
        QFETCH(bool, adv);
        testsupport::ProgramFolder prog(true);
        ui::ScriptedDialogsScope dialogs;
        QList<QUrl> opened;
        WebOpenerScope web([&](const QUrl& u) { opened << u; });
        QString& address = adv ? SysIni().URLAdv : SysIni().URL;
        const QString before = address;
        frmMain* m = frmMain::instance();
        address = QString();
        QVERIFY(m->MenuCommand(command));
        QVERIFY(opened.isEmpty());
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(adv ? QStringLiteral("URLAdv") : QStringLiteral("URL")),
                 qPrintable(dialogs->messages().first()));
        dialogs->clear();
        address = QStringLiteral("https://www.example.com/velbo");
        QVERIFY(m->MenuCommand(command));
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/velbo"))});
        QVERIFY(dialogs->messages().isEmpty());
        address = before;
    }

    // The set's connection closed under the workspace (a restore that did
    // not happen and a set that did not open again): 切换用户 opens the same
    // set again and logs in to it, never another set in its place.
    void switchUserWithTheConnectionClosedOpensTheSameSet()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn(QStringLiteral("Clerk"), 5);
        DefaultSetScope defaults;
        ui::ScriptedDialogsScope dialogs;
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->Workspace());
        gDbAdo()->Close();
        QStringList shown;
        forms::ModalHookScope hook([&](forms::Form& f) {
            shown << f.Name();
            shelltest::LogInAsAdmin(f);
        });
        QVERIFY(m->MenuCommand(ID_FILE_CONVERTUSER));
        QCOMPARE(shown, QStringList{QStringLiteral("frmLogin")});
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE(gDbAdo()->Source(), set.file());
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        QCOMPARE(m->UserText(), QStringLiteral("当前用户：Admin"));
        QVERIFY(!QFileInfo::exists(defaults.work.filePath(QStringLiteral("velboData.sys"))));
    }

    // A login cancelled when the set was connected leaves nobody logged in:
    // the next opening asks again and never opens the work without a login.
    void openingAfterACancelledLoginAsksAgain()
    {
        testsupport::ProgramFolder prog(true);
        CurrentSession().Reset();
        DefaultSetScope defaults;
        ui::ScriptedDialogsScope dialogs;
        bool confirm = false;
        int logins = 0;
        forms::ModalHookScope hook([&](forms::Form& f) {
            ++logins;
            auto& dlg = static_cast<frmLogin&>(f);
            (confirm ? dlg.cmdOK : dlg.cmdCancel)->OperatorClick();
        });
        frmMain* m = frmMain::instance();
        m->OpenFile();
        QCOMPARE(logins, 1);
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QVERIFY(!LoginUser().LoggedIn);
        // Again, cancelled again: still no work without a login.
        m->OpenFile();
        QCOMPARE(logins, 2);
        QVERIFY(!LoginUser().LoggedIn);
        QVERIFY(!m->DBOpened());
        QVERIFY(!m->Workspace());
        QVERIFY(!m->ReminderTimerActive());
        // Confirmed: the set opens for the operator.
        confirm = true;
        m->OpenFile();
        QCOMPARE(logins, 3);
        QVERIFY(LoginUser().LoggedIn);
        QVERIFY(m->DBOpened());
        QVERIFY(m->Workspace());
    }

    // Without a set (and so without a workspace) the tool-bar commands that
    // the router serves (统计查询) say that no set is open instead of vanishing.
    void routedCommandsWithoutASetSaySo_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("统计查询") << int(ID_FILE_PREVIEW);
    }
    void routedCommandsWithoutASetSaySo()
    {
        QFETCH(int, command);
        testsupport::ProgramFolder prog(true);
        CurrentSession().Reset();
        ui::ScriptedDialogsScope dialogs;
        RecordingOpeners rec;
        OpenersScope scope(&rec);
        frmMain* m = frmMain::instance();
        m->show();
        QVERIFY(!m->Workspace());
        QVERIFY(m->MenuCommand(command));
        QCOMPARE(dialogs->messages(), QStringList{NoOpenSetText()});
        QVERIFY(rec.calls.isEmpty());
    }

    // With a set open the same commands reach the router through the
    // workspace; the commands the router does not serve stay silent.
    void routedCommandsWithASetReachTheRouter()
    {
        testsupport::ProgramFolder prog(true);
        AccountSet set;
        LogIn();
        ui::ScriptedDialogsScope dialogs;
        RecordingOpeners rec;
        OpenersScope scope(&rec);
        frmMain* m = frmMain::instance();
        m->show();
        m->OpenFile();
        QVERIFY(m->GetActiveDoc());
        QVERIFY(m->MenuCommand(ID_FILE_PREVIEW));
        QCOMPARE(rec.calls, QStringList{QStringLiteral("ShowReport -1 1")});
        rec.calls.clear();
        // 导出到电子表格 and the bookmarks belong to the window in front; the
        // router's windows of the same numbers stay closed.
        QVERIFY(m->MenuCommand(ID_FILE_EXPORTEXCEL));
        QVERIFY(m->MenuCommand(1067));
        QVERIFY(m->MenuCommand(1069));
        QVERIFY(rec.calls.isEmpty());
        QVERIFY(dialogs->messages().isEmpty());
        // A child window without statistics of its own in front: 统计查询
        // still opens the report window.
        forms::Form b(QStringLiteral("frmB"));
        b.Show(forms::vbModeless, m);
        b.activateWindow();
        QTRY_COMPARE(m->ActiveChild(), &b);
        QVERIFY(m->MenuCommand(ID_FILE_PREVIEW));
        QCOMPARE(rec.calls, QStringList{QStringLiteral("ShowReport -1 1")});
        b.Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The modules of the program, as its start installs them.
    InstallBuiltModules();
    ui::ScriptedDialogsScope dialogs;
    TstMainNoSet t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_mainnoset.moc"
