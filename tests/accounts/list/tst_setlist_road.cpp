// The account-set list as the operator meets it over a set that is open:
// the list from the main window's command and its cancel, the open set
// refused for deletion while another one is deleted, the preselected default
// set, the right-click rename and the listing of a set file that exists.
#include "ListFixture.h"
#include "accounts/forms/ShowWzdFile.h"
#include "accounts/forms/dlgBackRestore.h"
#include "accounts/forms/dlgSysInfo.h"
#include "accounts/LoginLog.h"
#include "accounts/forms/dlgWzdFile.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInputDB.h"
#include "../../platform/db/DbFixture.h"
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

using listtest::Installation;
using listtest::ModalScript;
using listtest::RowOf;

namespace {

const QString ListStatus = QStringLiteral("请在帐套列表中选择要打开的帐套，或新建、导入帐套");

QString CodeOfRow(grid::GridModel* g, int row)
{
    return row < g->FixedRows() || row >= g->Rows() ? QString() : g->TextMatrix(row, g->ColIndex(QStringLiteral("DBName")));
}

// The set file is open in the session with an operator logged in, as after
// a login through the list.
void OpenAs(const QString& file, const QString& setName, const QString& user)
{
    DBSettingValues& s = DBSetting();
    s.DBType = 0;
    s.DBSource = file;
    s.DBName = QFileInfo(file).completeBaseName();
    if (!DBAdoConnect(gDbAdoRef()))
        qFatal("cannot open %s", qPrintable(file));
    LoginIdentity who;
    who.UserName = user;
    who.UserID = 7;
    CurrentSession().LogIn(who);
    CurrentSession().SetSetName(setName);
}

void Cancel(forms::Form& f)
{
    static_cast<frmLogin&>(f).cmdCancel->OperatorClick();
}

} // namespace

class TstSetListRoad : public QObject {
    Q_OBJECT

private slots:
    // The list from the main window's command over an open set: no progress
    // while it is open, the default set preselected, another set's cancelled
    // login and the list's 取消 leave the open set open, with its user and
    // the run's settings, and the program running.
    void cancelFromTheMenuKeepsTheOpenSet()
    {
        Installation inst;
        const QString a1 = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        inst.addSet(QStringLiteral("c3"), QStringLiteral("丙"));
        inst.mng()->Execute(QStringLiteral("Update DBList Set IsDft=1 Where DBName='c3'"));
        gDbMng()->Close(); // the command connects the list again
        OpenAs(a1, QStringLiteral("甲"), QStringLiteral("Boss"));
        db::Connection* open = gDbAdo();
        ui::RecordingShellScope shell;
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        modal.Expect(QStringLiteral("dlgWzdFile"), [&](forms::Form& f) {
            auto& d = static_cast<dlgWzdFile&>(f);
            QVERIFY(!shell->progressVisible);
            QCOMPARE(shell->statusText, ListStatus);
            QCOMPARE(CodeOfRow(d.grdPage, d.grdPage->Row()), QStringLiteral("c3"));
            modal.Expect(QStringLiteral("frmLogin"), Cancel);
            d.grdPage->SetRow(RowOf(d.grdPage, QStringLiteral("b2")));
            d.tbrTop->ClickButton(QStringLiteral("OK"));
            QVERIFY(d.IsShown());
            QCOMPARE(gDbAdo(), open);
            d.tbrTop->ClickButton(QStringLiteral("Cancel"));
        });
        const bool ended = testsupport::EndsProgram([] { ShowWzdFile(true); });
        QVERIFY(!ended);
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QCOMPARE(modal.seen, (QStringList{QStringLiteral("dlgWzdFile"), QStringLiteral("frmLogin")}));
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(gDbAdo(), open);
        QVERIFY(open->IsOpen());
        QCOMPARE(open->Source(), a1);
        QVERIFY(open->OpenRecordset(QStringLiteral("Select * From Sys_Users")));
        QCOMPARE(LoginUser().UserName, QStringLiteral("Boss"));
        QVERIFY(LoginUser().LoggedIn);
        QCOMPARE(CurrentSession().SetName(), QStringLiteral("甲"));
        QCOMPARE(DBSetting().DBSource, a1);
        QVERIFY(!shell->progressVisible);
        QCOMPARE(shell->statusText, QString());
    }

    // Opening another set from the list over an open one replaces it only
    // once the login succeeded.
    void openingAnotherSetReplacesTheOpenOne()
    {
        Installation inst;
        const QString a1 = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        const QString b2 = inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        OpenAs(a1, QStringLiteral("甲"), QStringLiteral("Boss"));
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("b2")));
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dlg.RunCommand(QStringLiteral("OK"));
        QCOMPARE(dlg.ModalResult, 2L);
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE(gDbAdo()->Source(), b2);
        QCOMPARE(DBSetting().DBSource, b2);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        QCOMPARE(CurrentSession().SetName(), QStringLiteral("乙"));
    }

    // The run's login record on the set left for another says that the run
    // is no longer logged in there; the set opened next holds it as logged
    // in. Opening the same set again from the list keeps it logged in.
    void leavingASetMarksItsLoginRecordEnded()
    {
        Installation inst;
        const QString a1 = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        const QString b2 = inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        OpenAs(a1, QStringLiteral("甲"), QStringLiteral("Boss"));
        QVERIFY(SetLoginResult(QStringLiteral("Boss"), 1));
        const auto resultOn = [](const QString& file) {
            db::Connection c;
            c.SetKind(db::KindFile);
            c.SetSource(file);
            if (!c.Open())
                return QStringLiteral("<cannot open>");
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Resultion From Sys_Log Where BillCode=? And Action='Login'"),
                                                  QVariantList{LoginRunKey()});
            return rs && !rs->Eof() ? rs->Text(QStringLiteral("Resultion")).trimmed() : QStringLiteral("<no row>");
        };
        QCOMPARE(resultOn(a1), QStringLiteral("1"));
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();

        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("b2")));
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dlg.RunCommand(QStringLiteral("OK"));
        QCOMPARE(dlg.ModalResult, 2L);
        QCOMPARE(gDbAdo()->Source(), b2);
        QCOMPARE(resultOn(a1), QStringLiteral("0"));
        QCOMPARE(resultOn(b2), QStringLiteral("1"));

        dlg.ModalResult = 0;
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("b2")));
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dlg.RunCommand(QStringLiteral("OK"));
        QCOMPARE(dlg.ModalResult, 2L);
        QCOMPARE(resultOn(b2), QStringLiteral("1"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
    }

    // A window at work on the open set (the company information with an
    // edit not saved yet) closes, with its own question, before another set
    // takes the open one's place: its edit goes to its own set and never to
    // the set opened next. Cancelling the question changes nothing.
    void openingAnotherSetClosesTheOpenSetsWindowsFirst()
    {
        Installation inst;
        const QString a1 = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        const QString b2 = inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        OpenAs(a1, QStringLiteral("甲"), QStringLiteral("Boss"));
        db::Connection* open = gDbAdo();
        const auto corpName = [](const QString& file) {
            db::Connection c;
            c.SetKind(db::KindFile);
            c.SetSource(file);
            if (!c.Open())
                return QStringLiteral("<cannot open>");
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'"));
            return rs && !rs->Eof() ? rs->Text(QStringLiteral("Cont")) : QStringLiteral("<no row>");
        };
        const QString b2Corp = corpName(b2);
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgSysInfo info;
        info.Show(forms::vbModeless);
        grid::GridModel* ig = info.grdPage;
        int corpRow = -1;
        for (int r = ig->FixedRows(); r < ig->Rows(); ++r)
            if (ig->TextMatrix(r, ig->ColIndex(QStringLiteral("Code"))) == QLatin1String("CorpName"))
                corpRow = r;
        QVERIFY(corpRow > 0);
        QVERIFY(ig->UserEdit(corpRow, ig->ColIndex(QStringLiteral("Cont")), QStringLiteral("甲公司")));

        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("b2")));
        dialogs->QueueMsgResult(ui::vbCancel); // keeps editing: no switch
        dlg.RunCommand(QStringLiteral("OK"));
        QVERIFY(modal.seen.isEmpty());
        QVERIFY(info.IsShown());
        QCOMPARE(gDbAdo(), open);
        QCOMPARE(dlg.ModalResult, 0L);

        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbYes); // stores the edit, on 甲
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dlg.RunCommand(QStringLiteral("OK"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(!info.IsShown());
        QCOMPARE(dlg.ModalResult, 2L);
        QCOMPARE(gDbAdo()->Source(), b2);
        QCOMPARE(corpName(a1), QStringLiteral("甲公司"));
        QCOMPARE(corpName(b2), b2Corp);
    }

    // The open set is refused for deletion; another set is deleted (after a
    // note that can cancel, the backup and an administrator's login) while the
    // open set stays open with its own user and settings.
    void deleteRefusesTheOpenSetAndKeepsItWhileAnotherGoes()
    {
        Installation inst;
        const QString a1 = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        const QString b2 = inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        OpenAs(a1, QStringLiteral("甲"), QStringLiteral("Boss"));
        db::Connection* open = gDbAdo();
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;

        g->SetRow(RowOf(g, QStringLiteral("a1")));
        dlg.tbrTop->ClickButton(QStringLiteral("Delete"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("帐套a1（甲）是当前正在使用的帐套，不能删除！\r"
                                                                 "请先打开其他帐套，再删除该帐套。")});
        QVERIFY(modal.seen.isEmpty());
        QVERIFY(QFileInfo::exists(a1));
        QCOMPARE(inst.listed(), (QStringList{QStringLiteral("a1"), QStringLiteral("b2")}));
        QVERIFY(RowOf(g, QStringLiteral("a1")) > 0);

        // 取消 on the backup note: no backup, nothing deleted.
        dialogs->clear();
        g->SetRow(RowOf(g, QStringLiteral("b2")));
        dialogs->QueueMsgResult(ui::vbCancel);
        dlg.tbrTop->ClickButton(QStringLiteral("Delete"));
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown().first().style & 7, int(ui::vbOKCancel));
        QVERIFY(modal.seen.isEmpty());
        QVERIFY(QFileInfo::exists(b2));
        QCOMPARE(inst.listed().size(), 2);

        dialogs->clear();
        modal.Expect(QStringLiteral("dlgBackRestore"), [&](forms::Form& f) {
            QCOMPARE(static_cast<dlgBackRestore&>(f).cmbDB->Text(), b2); // the set to delete is backed up
            f.Unload();
        });
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dialogs->QueueMsgResult(ui::vbOK);  // the backup note
        dialogs->QueueMsgResult(ui::vbYes); // the rights question
        dialogs->QueueMsgResult(ui::vbYes); // the confirmation
        dlg.tbrTop->ClickButton(QStringLiteral("Delete"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QCOMPARE(modal.seen, (QStringList{QStringLiteral("dlgBackRestore"), QStringLiteral("frmLogin")}));
        QCOMPARE(dialogs->messages().last(),
                 QStringLiteral("删除下列帐套：\r帐套代号：b2\r帐套名称：乙\r\r该帐套的文件将一并删除，无法恢复。确实要删除吗？"));
        QVERIFY(!QFileInfo::exists(b2));
        QCOMPARE(inst.listed(), QStringList{QStringLiteral("a1")});
        QCOMPARE(RowOf(g, QStringLiteral("b2")), -1);
        QCOMPARE(gDbAdo(), open);
        QVERIFY(open->IsOpen());
        QCOMPARE(open->Source(), a1);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Boss"));
        QCOMPARE(LoginUser().UserID, 7L);
        QCOMPARE(DBSetting().DBSource, a1);
    }

    void preselectsTheDefaultSet_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("selected");
        QTest::newRow("none marked: the first") << "" << "a1";
        QTest::newRow("the marked one") << "c3" << "c3";
    }
    // 确定 at once opens the preselected set.
    void preselectsTheDefaultSet()
    {
        QFETCH(QString, marked);
        QFETCH(QString, selected);
        Installation inst;
        QString files[3];
        int i = 0;
        for (const char* c : {"a1", "b2", "c3"})
            files[i++] = inst.addSet(QString::fromLatin1(c), QStringLiteral("名"));
        if (!marked.isEmpty())
            inst.mng()->Execute(QStringLiteral("Update DBList Set IsDft=1 Where DBName=?"), QVariantList{marked});
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        QCOMPARE(CodeOfRow(dlg.grdPage, dlg.grdPage->Row()), selected);
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dlg.tbrTop->ClickButton(QStringLiteral("OK"));
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(dlg.ModalResult, 2L);
        QCOMPARE(gDbAdo()->Source(), inst.work(selected + QStringLiteral(".sys")));
    }

    // The right button makes the row under it current; the rename box starts
    // with the row's name.
    void rightClickRenamesTheRowUnderIt()
    {
        Installation inst;
        inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        g->SetRow(RowOf(g, QStringLiteral("a1")));
        popups->QueueChoice(1);
        dialogs->QueueText(QStringLiteral("乙店"));
        g->UserMouseDown(RowOf(g, QStringLiteral("b2")), g->ColIndex(QStringLiteral("ChineseName")), 2);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().first().items, QStringList{QStringLiteral("修改名称")});
        QCOMPARE(CodeOfRow(g, g->Row()), QStringLiteral("b2"));
        QCOMPARE(dialogs->shown().size(), 1);
        QCOMPARE(dialogs->shown().first().text, QStringLiteral("请输入新的帐套名称"));
        QCOMPARE(dialogs->shown().first().detail, QStringLiteral("乙"));
        QCOMPARE(inst.field(QStringLiteral("b2"), QStringLiteral("ChineseName")), QStringLiteral("乙店"));
        QCOMPARE(inst.field(QStringLiteral("a1"), QStringLiteral("ChineseName")), QStringLiteral("甲"));
        QCOMPARE(g->TextMatrix(RowOf(g, QStringLiteral("b2")), g->ColIndex(QStringLiteral("ChineseName"))), QStringLiteral("乙店"));
        // Below the rows: no menu, nothing renamed.
        g->UserMouseDown(g->Rows(), g->ColIndex(QStringLiteral("ChineseName")), 2);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(dialogs->shown().size(), 1);
    }

    // 增加已存在帐套 lists a set file where it lies, under a code the operator
    // confirms (the file's name when free); a listed file or a foreign one is
    // refused.
    void addExistingSetFile()
    {
        Installation inst;
        inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        QDir(inst.program(QString())).mkpath(QStringLiteral("shops"));
        const QString north = inst.program(QStringLiteral("shops/north.sys"));
        const QString other = inst.program(QStringLiteral("shops/a1.sys"));
        Installation::make(QStringLiteral("tmpvq"), north);
        Installation::make(QStringLiteral("tmpvq"), other);
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();

        dialogs->QueueText(north);
        modal.Expect(QStringLiteral("dlgInputDB"), [](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            QCOMPARE(d.txtCode->Text(), QStringLiteral("north"));
            d.txtName->SetText(QStringLiteral("北店"));
            d.cmdOK->OperatorClick();
        });
        QVERIFY(dlg.tbrTop->ClickButtonMenu(QStringLiteral("Add"), QStringLiteral("AddExist")));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(inst.field(QStringLiteral("north"), QStringLiteral("DBSource")), north);
        QCOMPARE(inst.field(QStringLiteral("north"), QStringLiteral("ChineseName")), QStringLiteral("北店"));
        QVERIFY(!QFileInfo::exists(inst.work(QStringLiteral("north.sys")))); // listed where it lies, not copied
        const int r = RowOf(dlg.grdPage, QStringLiteral("north"));
        QVERIFY(r > 0);
        QCOMPARE(dlg.grdPage->Row(), r);
        QCOMPARE(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex(QStringLiteral("DBSource"))), north);

        // The same file again.
        dialogs->clear();
        dialogs->QueueText(north);
        dlg.RunCommand(QStringLiteral("AddExist"));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("帐套文件[") + north + QStringLiteral("]已经在帐套列表中,帐套代号为north！")});

        // A file whose name is a listed code: another code is proposed, and a
        // listed code typed in is refused in place.
        dialogs->clear();
        dialogs->QueueText(other);
        modal.Expect(QStringLiteral("dlgInputDB"), [&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            QCOMPARE(d.txtCode->Text(), QStringLiteral("velbo0"));
            d.txtCode->SetText(QStringLiteral("a1"));
            d.txtName->SetText(QStringLiteral("分店"));
            d.cmdOK->OperatorClick();
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("帐套a1 已经存在,请重新输入!")});
            QVERIFY(d.IsShown());
            d.txtCode->SetText(QStringLiteral("a1b"));
            d.cmdOK->OperatorClick();
        });
        dlg.RunCommand(QStringLiteral("AddExist"));
        QCOMPARE(inst.field(QStringLiteral("a1b"), QStringLiteral("DBSource")), other);
        QCOMPARE(inst.listed(), (QStringList{QStringLiteral("a1"), QStringLiteral("a1b"), QStringLiteral("north")}));

        // Not a set file.
        const QString text = inst.program(QStringLiteral("shops/notes.sys"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database");
        f.close();
        dialogs->clear();
        dialogs->QueueText(text);
        dlg.RunCommand(QStringLiteral("AddExist"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("数据库 不是一个有效的数据库！请检查后再导入！")});
        QCOMPARE(inst.listed().size(), 3);
        QCOMPARE(modal.pending(), 0);
    }

    // On the server, 增加已存在帐套 lists a database of the server that holds
    // an account set, refusing in place a code without a database and a
    // database that is no account set.
    void addExistingServerDatabase()
    {
        const dbtest::Server srv = dbtest::TestServer();
        if (!srv.ok)
            QSKIP("VELBO_TEST_PG is not set");
        Installation inst;
        const QString suffix = QString::number(QRandomGenerator::global()->bounded(1000000));
        const QString proj = QStringLiteral("velbo_mgr_r") + suffix;
        const QString set = QStringLiteral("velbo_set_r") + suffix;
        const QString plain = QStringLiteral("velbo_plain_r") + suffix;
        db::Connection admin;
        dbtest::SetServer(admin, srv);
        QCOMPARE(admin.CreateDatabase(proj, listtest::SourceDir(QStringLiteral("dbmng"))), QString());
        QCOMPARE(admin.CreateDatabase(set, listtest::SourceDir(QStringLiteral("tmpvq"))), QString());
        QCOMPARE(admin.CreateDatabase(plain, QString()), QString());
        struct Drop {
            db::Connection& admin;
            QStringList names;
            ~Drop()
            {
                gDbMng()->Close();
                for (const QString& n : names)
                    admin.DropDatabase(n);
            }
        } drop{admin, {proj, set, plain}};
        db::Connection* mng = gDbMng();
        dbtest::SetServer(*mng, srv, proj);
        QVERIFY(mng->Open());
        DBSettingValues& s = DBSetting();
        s.DBType = 1;
        s.DBSource = srv.source;
        s.DBUser = srv.user;
        s.DBPwd = srv.password;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbCancel); // the empty-list question
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(mng);
        dlg.Show();
        dialogs->clear();
        modal.Expect(QStringLiteral("dlgInputDB"), [&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            d.txtName->SetText(QStringLiteral("网络帐套"));
            d.txtCode->SetText(QStringLiteral("velbo_none_r") + suffix);
            d.cmdOK->OperatorClick();
            d.txtCode->SetText(plain);
            d.cmdOK->OperatorClick();
            QCOMPARE(dialogs->messages().size(), 2);
            QVERIFY(dialogs->messages()[0].startsWith(QStringLiteral("数据库中不存在帐套[")));
            QVERIFY(dialogs->messages()[1].startsWith(QStringLiteral("数据库[") + plain + QStringLiteral("]不是")));
            QVERIFY(d.IsShown());
            d.txtCode->SetText(set);
            d.cmdOK->OperatorClick();
        });
        dlg.RunCommand(QStringLiteral("AddExist"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(inst.field(set, QStringLiteral("ChineseName")), QStringLiteral("网络帐套"));
        QCOMPARE(inst.field(set, QStringLiteral("DBSource")), srv.source);
        QCOMPARE(inst.field(plain, QStringLiteral("DBName")), QStringLiteral("<none>"));
        QVERIFY(RowOf(dlg.grdPage, set) > 0);

        // A new set whose code names a database there already: No to listing
        // it as it is returns to the dialog for another code.
        QDir(inst.program(QStringLiteral("Data"))).mkpath(QStringLiteral("pgsql"));
        QVERIFY(QFile::link(listtest::SourceDir(QStringLiteral("tmpvq")), inst.program(QStringLiteral("Data/pgsql/tmpvq"))));
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbNo);
        modal.Expect(QStringLiteral("dlgInputDB"), [&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            d.txtCode->SetText(plain);
            d.txtName->SetText(QStringLiteral("空库"));
            d.cmdOK->OperatorClick();
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("数据库中已经存在帐套[") + plain + QStringLiteral("],是否添加到帐套列表！")});
            QVERIFY(d.IsShown());
            QCOMPARE(d.txtCode->Text(), plain);
            d.cmdCancel->OperatorClick();
        });
        dlg.RunCommand(QStringLiteral("Add"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QCOMPARE(inst.field(plain, QStringLiteral("DBName")), QStringLiteral("<none>"));
        dlg.Unload();
    }
};

QTEST_MAIN(TstSetListRoad)
#include "tst_setlist_road.moc"
