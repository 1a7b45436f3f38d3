// The password, add-user and user-list dialogs and the system log viewer,
// driven as windows on an account set of each kind.
#include "PermSupport.h"
#include "SetFixture.h"
#include "TestSupport.h"
#include "core/Passwords.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "grids/GridRows.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Registry.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "security/Users.h"
#include "security/forms/dlgAddUser.h"
#include "security/forms/dlgPwd.h"
#include "security/forms/dlgSysLog.h"
#include "security/forms/dlgUserSet.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Looks the user up by the Name column and decodes the result. The name is bound as a parameter,
// so O'Neil needs no escaping.
QString StoredPwd(const QString& name)
{
    return DecodePwd(sectest::Scalar(QStringLiteral("Select Pwd From Sys_Users Where Name=?"), {name}));
}
// The time at which initTestCase stops the clock. sysLog derives its rows from the same value, so
// the limits of its date range do not depend on the day the tests run.
const QDateTime kNow(QDate(2026, 5, 20), QTime(9, 30, 0));
} // namespace

// Each test opens a fresh TemplateSet, drives a dialog through its boxes, buttons or commands, and
// then checks the messages, the dialog's result and the rows in the database. The program folder,
// the system databases, the grid layouts and the fixed clock are set up once for all tests, while
// rights and login are put back before each. Most tests run once for a file database and once for
// a server; userList and deleteIsWholeOrNothing use the file kind only.
class TstUserDlgs : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        rt::reg::SetStoreFile(m_home.filePath(QStringLiteral("registry.ini")));
        ResetSettingsStore();
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
        // The folder is made before the system databases are opened and released after
        // CloseSysDbs(), so it exists for as long as they are open.
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        SoftParm().SoftID = 0;
        InitGridDispFromDB();
        // sysLog opens its viewer with layout 110, so a missing layout is reported here rather
        // than there.
        QVERIFY(gGridDisps() && gGridDisps()->ByType(110));
        rt::FixClock(kNow);
    }
    void cleanupTestCase()
    {
        // Takes the fixed time away again, as the clock is shared by the whole process.
        rt::SetClock({});
        CloseSysDbs();
        m_prog.reset();
    }
    // Runs before every data row too, which matters because sysLog leaves a clerk logged in with
    // rights of his own. ID 2 is the Admin row of the template.
    void init()
    {
        UserPerms().Clear();
        LoginUser() = LoginIdentity();
        LoginUser().UserName = QStringLiteral("Admin");
        LoginUser().UserID = 2;
    }

    // Six cases for each of the two kinds, twelve rows in all. The last column is Admin's password
    // even where another user is named, so a refused change must leave it at "old".
    void changePassword_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("permType");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("pwdNew");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored"); // Admin's password afterwards
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            // The kind goes in front of the row name, so a failure tells which database it came
            // from.
            const QByteArray k = dbtest::KindName(kind).toLatin1() + ": ";
            QTest::newRow(k + "wrong old") << kind << "Admin" << 0 << "x" << "n" << "n" << "原密码不正确！" << "old";
            // All boxes are trimmed before they are compared: " old " passes for old, and " n1 "
            // agrees with the check n1 and is stored as n1.
            QTest::newRow(k + "right old with blanks") << kind << "Admin" << 0 << " old " << " n1 " << "n1" << "修改密码成功！" << "n1";
            QTest::newRow(k + "check differs") << kind << "Admin" << 0 << "old" << "n1" << "n2" << "校验密码必须和新密码一致！" << "old";
            // An empty new password is accepted as long as the check is empty too.
            QTest::newRow(k + "both empty") << kind << "Admin" << 0 << "old" << "" << "" << "修改密码成功！" << "";
            // With permission type 1 the old password is not asked for: the box stays empty and
            // the change still succeeds. The name is found whatever its case, so admin changes the
            // row of Admin.
            QTest::newRow(k + "administrator") << kind << "admin" << 1 << "" << "n3" << "n3" << "修改密码成功！" << "n3";
            QTest::newRow(k + "unknown user") << kind << "Nobody" << 1 << "" << "n" << "n" << "用户Nobody不存在！" << "old";
        }
    }
    void changePassword()
    {
        QFETCH(int, kind);
        QFETCH(QString, user);
        QFETCH(int, permType);
        QFETCH(QString, old);
        QFETCH(QString, pwdNew);
        QFETCH(QString, check);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        sectest::TemplateSet set;
        SEC_OPEN(set, kind);
        // Gives Admin a known password without going through the dialog, so the cases can be right
        // or wrong about "old".
        QVERIFY(SetUserPwd(gDbAdo(), QStringLiteral("Admin"), QStringLiteral("old")).ok);
        ui::ScriptedDialogsScope dialogs;
        dlgPwd dlg;
        dlg.Init(gDbAdo(), user, permType);
        dlg.Show();
        QCOMPARE(dlg.Caption(), QStringLiteral("修改密码") + user);
        QCOMPARE(dlg.lblNote2->Visible(), permType == 1);
        QCOMPARE(dlg.txtPwdNew->PasswordChar(), QStringLiteral("*"));
        dlg.txtPwdOld->SetText(old);
        dlg.txtPwdNew->SetText(pwdNew);
        dlg.txtPwdCheck->SetText(check);
        dlg.cmdOk->OperatorClick();
        QCOMPARE(dialogs->messages(), QStringList{message});
        // The expected message decides the rest: success gives result 1 and hides the dialog, a
        // refusal gives 0 and leaves it open for another try.
        const bool saved = message == QStringLiteral("修改密码成功！");
        QCOMPARE(dlg.ModalResult, saved ? 1L : 0L);
        QCOMPARE(dlg.IsShown(), !saved);
        QCOMPARE(StoredPwd(QStringLiteral("Admin")), stored);
        // The raw column is read as well, since StoredPwd would not show whether an empty password
        // was stored empty or as text that decodes to nothing.
        if (stored.isEmpty())
            QCOMPARE(sectest::Scalar(QStringLiteral("Select Pwd From Sys_Users Where ID=2")), QString());
        dlg.Unload();
    }

    void addUser_data() { dbtest::AddKindRows(); }
    void addUser()
    {
        QFETCH(int, kind);
        sectest::TemplateSet set;
        SEC_OPEN(set, kind);
        ui::ScriptedDialogsScope dialogs;
        // Inputs that must be refused before anything is inserted. Blanks alone count as an empty
        // name, and " admin " is trimmed and then clashes with Admin in spite of the case.
        const struct { const char* name; const char* pwd; const char* check; const char* message; } refused[] = {
            {"   ", "", "", "用户名不能为空！"},
            {" admin ", "", "", "用户名admin已经存在，请重新输入！"},
            {"Walker", "a", "b", "校验密码必须和新密码一致！"},
        };
        dlgAddUser dlg;
        // The 3 is expected later as the ParentID of the new user.
        dlg.Init(3);
        dlg.Show();
        for (const auto& t : refused) {
            dialogs->clear();
            dlg.txtUserName->SetText(QString::fromUtf8(t.name));
            dlg.txtPwdNew->SetText(QString::fromUtf8(t.pwd));
            dlg.txtPwdCheck->SetText(QString::fromUtf8(t.check));
            dlg.cmdOk->OperatorClick();
            QCOMPARE(dialogs->messages(), QStringList{QString::fromUtf8(t.message)});
            // A refusal keeps the dialog open, which is why one dialog can serve all the refused
            // inputs and the accepted one after them.
            QVERIFY(dlg.IsShown());
            QCOMPARE(dlg.ModalResult, 0L);
        }
        // The template starts with two users, so none of the refused inputs left a row behind.
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users")), QStringLiteral("2"));
        dialogs->clear();
        // The apostrophe must pass through the duplicate check and the insert unharmed, and the
        // blanks must be gone from the stored name.
        dlg.txtUserName->SetText(QStringLiteral(" O'Neil "));
        dlg.txtPwdNew->SetText(QStringLiteral(" pw "));
        dlg.txtPwdCheck->SetText(QStringLiteral("pw"));
        dlg.cmdOk->OperatorClick();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(dlg.ModalResult, 1L);
        QVERIFY(!dlg.IsShown());
        // The caller learns the new ID and the trimmed name from these fields after the dialog has
        // closed.
        QCOMPARE(dlg.mlngUserID, 3L);
        QCOMPARE(dlg.mstrUserName, QStringLiteral("O'Neil"));
        QCOMPARE(sectest::Scalar(QStringLiteral("Select ParentID From Sys_Users Where Name=?"), {QStringLiteral("O'Neil")}), QStringLiteral("3"));
        QCOMPARE(StoredPwd(QStringLiteral("O'Neil")), QStringLiteral("pw"));

        // Cancel gives 2, apart from the 1 of a saved user and the 0 of a dialog still open.
        dlgAddUser cancelled;
        cancelled.Show();
        cancelled.cmdCancel->OperatorClick();
        QCOMPARE(cancelled.ModalResult, 2L);
    }

    void userList()
    {
        sectest::TemplateSet set;
        SEC_OPEN(set, int(db::KindFile));
        // Name and UserName differ on purpose: the list has to show Bob, not b.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, UserName, Grade) Values (3, 1, 'b', 'Bob', 1)")));
        ui::ScriptedDialogsScope dialogs;
        dlgUserSet dlg;
        dlg.Init(gDbAdo());
        dlg.Show();
        grid::GridModel* g = dlg.grdUser;
        // One heading row, the two users of the template and Bob, who therefore stands in row 3.
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->TextMatrix(3, 1), QStringLiteral("Bob"));
        QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("1"));
        // Row 0 is the heading, so no user is selected and both buttons must answer with a message
        // instead of acting.
        g->Select(0, 1);
        dlg.cmdDelUser->OperatorClick();
        dlg.cmdEditPwd->OperatorClick();
        QCOMPARE(dialogs->messages(), (QStringList{QStringLiteral("请选中删除的用户！"), QStringLiteral("还未选择用户，请选择用户！")}));
        g->Select(3, 1);
        // The row has to leave both the grid and the table; the count below is read from the
        // database, not from the list.
        dlg.cmdDelUser->OperatorClick();
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Users Where UserName='Bob'")), QStringLiteral("0"));
        dlg.Unload();
    }

    // Rows later than the start and not later than the end, newest first, at
    // most the chosen number; deleted and exported from the list.
    void sysLog_data() { dbtest::AddKindRows(); }
    void sysLog()
    {
        QFETCH(int, kind);
        sectest::TemplateSet set;
        SEC_OPEN(set, kind);
        const QDate today = kNow.date();
        // With the clock at 20 May 2026 the range starts at 20 April 00:00. A row at exactly that
        // moment is left out and one a second later is listed; at the other end 20 May 23:59:59 is
        // still in and 21 May 00:00 is out.
        const struct { const char* code; QDateTime at; } rows[] = {
            {"start", QDateTime(today.addDays(-30), QTime(0, 0))},       // not listed
            {"older", QDateTime(today.addDays(-40), QTime(12, 0))},      // not listed
            {"first", QDateTime(today.addDays(-30), QTime(0, 0, 1))},
            {"middle", QDateTime(today.addDays(-3), QTime(8, 0))},
            {"end", QDateTime(today, QTime(23, 59, 59))},
            {"later", QDateTime(today.addDays(1), QTime(0, 0))},         // not listed
        };
        for (const auto& r : rows)
            QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into Sys_Log (BillCode, Operation, OccurTime) Values (?, 'op', ?)"),
                                      {QString::fromUtf8(r.code), r.at}));
        ui::ScriptedDialogsScope dialogs;
        dlgSysLog dlg;
        dlg.Init(110);
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        const int code = g->ColIndex(QStringLiteral("BillCode"));
        QVERIFY(code > 0);
        // Reads the codes from the grid anew at each call and begins after the fixed rows, so the
        // heading is not among them.
        auto listed = [&] {
            QStringList out;
            for (int r = g->FixedRows(); r < g->Rows(); ++r)
                out << g->TextMatrix(r, code);
            return out;
        };
        QCOMPARE(listed(), (QStringList{"end", "middle", "first"}));
        dlg.cmbRsCount->SetText(QStringLiteral("2"));
        QCOMPARE(listed().size(), 3); // only 刷新 loads again
        dlg.RunCommand(QStringLiteral("Refresh"));
        // With a limit of 2 the oldest of the three matching rows, "first", drops out, so the
        // limit is applied after sorting newest first.
        QCOMPARE(listed(), (QStringList{"end", "middle"}));

        // A clerk with right 1 on 1073 but not right 4: the tool bar refuses, the pop-up deletes.
        LoginUser().UserName = QStringLiteral("Clerk");
        LoginUser().UserID = 5;
        testsupport::GrantOpers(5, 1073, {1});
        // Row 1 is "end", so this selects "middle", the row that the pop-up deletes further down.
        g->Select(2, code);
        dlg.RunCommand(QStringLiteral("Delete"));
        dlg.RunCommand(QStringLiteral("Export"));
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->messages()[0].startsWith(QStringLiteral("用户Clerk没有对该操作的权限，需要具备管理员权限才能删除日志")));
        QVERIFY(dialogs->messages()[1].startsWith(QStringLiteral("用户Clerk没有对该操作的权限，需要具备管理员权限，才能导出日志")));
        QCOMPARE(listed().size(), 2);
        dialogs->clear();
        // The answer has to be waiting before the command runs, because the question is asked
        // inside the call.
        dialogs->QueueMsgResult(ui::vbYes);
        dlg.PopupCommand(1);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages()[0].startsWith(QStringLiteral("是否删除下列行？删除后数据将不可恢复：")));
        // The row is taken out of the grid without loading again; a new load with the limit of 2
        // would have brought "first" back.
        QCOMPARE(listed(), QStringList{"end"});
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Log Where BillCode='middle'")), QStringLiteral("0"));
        // Six rows were inserted and one was deleted, so the rows outside the list were not
        // touched.
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Log")), QStringLiteral("5"));

        // The pop-up export needs no right.
        QTemporaryDir out;
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbNo);
        {
            // Works the export dialog while PopupCommand(2) is showing it, so it must be installed
            // before that call. The enclosing block removes it again straight afterwards.
            forms::ModalHookScope hook([&](forms::Form& f) {
                static_cast<forms::ComboBox*>(f.Controls().Item(QStringLiteral("lstType")))->ChooseEntry(2); // CSV
                auto* folder = static_cast<forms::ComboBox*>(f.Controls().Item(QStringLiteral("cmbFilePath")));
                // Added at position 0 and then chosen by that index, so the export goes to the
                // temporary folder whatever else the box offers.
                folder->AddItem(out.path(), 0);
                folder->SetListIndex(0);
                f.Controls().Item(QStringLiteral("txtFileName"))->SetText(QStringLiteral("log"));
                static_cast<forms::CommandButton*>(f.Controls().Item(QStringLiteral("cmdOk")))->OperatorClick();
            });
            dlg.PopupCommand(2);
        }
        // Only "log" was typed as the name; the ending comes from the chosen type.
        QFile f(out.filePath(QStringLiteral("log.csv")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("end")));
        QVERIFY(!text.contains(QStringLiteral("middle")));

        // The number typed is kept at closing.
        dlg.cmbRsCount->SetText(QStringLiteral("300"));
        dlg.Unload();
        // The 500 is just the default for a missing value, so reading 300 proves that closing
        // saved the number.
        QCOMPARE(GetRegSetting(QStringLiteral("SysLogRsCount"), 500).toInt(), 300);
        dlgSysLog again;
        again.Init(110);
        again.Show();
        QCOMPARE(again.cmbRsCount->Text(), QStringLiteral("300"));
        again.Unload();
        // Put back because this test runs again for the next kind, which would otherwise start
        // with a limit of 300.
        SaveRegSetting(QStringLiteral("SysLogRsCount"), 500);
    }

    // A delete that fails part-way deletes nothing and leaves the grid whole.
    void deleteIsWholeOrNothing()
    {
        sectest::TemplateSet set;
        SEC_OPEN(set, int(db::KindFile));
        db::Connection* c = gDbAdo();
        for (int i = 1; i <= 3; ++i)
            QVERIFY(c->Execute(QStringLiteral("Insert Into Sys_Log (ID, BillCode, OccurTime) Values (?, ?, ?)"),
                               {i, QStringLiteral("b%1").arg(i), kNow}));
        // SQLite aborts any delete of the row with ID 1 while the other rows can still go, which
        // makes a deletion of several rows fail part-way.
        QVERIFY(c->Execute(QStringLiteral("CREATE TRIGGER keep1 BEFORE DELETE ON Sys_Log WHEN old.ID=1 BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        grid::GridModel g;
        g.SetCols(3);
        g.SetFixedCols(1);
        // Only the heading row at first. The loop below adds three more, so grid row and ID are
        // the same number, and row 3 is the system row.
        g.SetRows(1);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("IsSys"));
        for (int i = 1; i <= 3; ++i) {
            const int r = g.AddItem();
            g.SetTextMatrix(r, 1, QString::number(i));
            g.SetTextMatrix(r, 2, i == 3 ? QStringLiteral("True") : QStringLiteral("False"));
        }
        ui::ScriptedDialogsScope dialogs;
        // Nothing selected.
        g.Select(0, 1);
        QVERIFY(!GridDelFromDB(&g, c, QStringLiteral("Sys_Log")));
        // With only the heading selected the call gives up before it asks for confirmation.
        QVERIFY(dialogs->messages().isEmpty());
        // A system row stops it before anything is deleted.
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        // Selects rows 2 and 3. Row 2 could be deleted on its own, so the unchanged count of 3
        // shows that the system row blocks the whole selection.
        g.Select(2, 1, 3);
        QVERIFY(!GridDelFromDB(&g, c, QStringLiteral("Sys_Log")));
        QCOMPARE(dialogs->messages().last(), QStringLiteral("不能删除系统初始化数据！"));
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Log")), QStringLiteral("3"));
        // Rows 1 and 2 without the system check: row 2 goes first, row 1 fails, row 2 comes back.
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        g.Select(1, 1, 2);
        // The last argument leaves out the check for system rows. The delete of ID 2 has to be
        // rolled back when ID 1 fails, and the grid must keep all four rows, heading included.
        QVERIFY(!GridDelFromDB(&g, c, QStringLiteral("Sys_Log"), true));
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Log")), QStringLiteral("3"));
        QCOMPARE(g.Rows(), 4);
        // Without the trigger both go and the rest is renumbered.
        QVERIFY(c->Execute(QStringLiteral("DROP TRIGGER keep1")));
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes);
        g.Select(1, 1, 2);
        QVERIFY(GridDelFromDB(&g, c, QStringLiteral("Sys_Log"), true));
        QCOMPARE(sectest::Scalar(QStringLiteral("Select Count(*) From Sys_Log")), QStringLiteral("1"));
        QCOMPARE(g.Rows(), 2);
        // The row with ID 3 has moved up to row 1, and column 0 must carry its new number.
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("3"));
    }
};

QTEST_MAIN(TstUserDlgs)
#include "tst_userdlgs.moc"
