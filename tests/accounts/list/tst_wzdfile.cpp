// The management database start, the account-set list and the creation,
// deletion and import of single-user sets; the fallback from an unreachable
// server and the server sets on the test server.
#include "ListFixture.h"
#include "GridFit.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/WinPos.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QScopeGuard>
#include "accounts/Accounts.h"
#include "accounts/forms/ShowWzdFile.h"
#include "accounts/SetMaint.h"
#include "accounts/forms/dlgWzdFile.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include "accounts/SysInfo.h"
#include "security/forms/frmLoginDB.h"
#include "../../platform/db/DbFixture.h"
#include "platform/db/TempFiles.h"
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

using listtest::Installation;
using listtest::ModalScript;
using listtest::RowOf;

namespace {

// The whole text is kept here because the tests compare message lists for equality, so a change of
// wording in the list's question must be made here too.
const QString EmptyListQuestion = QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！");

// Answers the new-set dialog: checks the proposal and enters code and name.
ModalScript::Handler EnterSet(const QString& expectProposal, const QString& code, const QString& name)
{
    // Captured by copy, since the handler runs later, when the form opens, and the references
    // passed to this function may be gone by then. A failed QCOMPARE returns from the handler
    // alone: nothing is entered, OK is not pressed, and the calling test goes on with its own
    // checks.
    return [=](forms::Form& f) {
        auto& d = static_cast<dlgInputDB&>(f);
        // An empty proposal means that the caller does not care what the dialog suggests. The
        // server tests use that, because their names carry a random suffix that has nothing to do
        // with the suggestion.
        if (!expectProposal.isEmpty())
            QCOMPARE(d.txtCode->Text(), expectProposal);
        // Both entries must be in place before OK is pressed, because the press validates them at
        // once and may refuse the code.
        d.txtCode->SetText(code);
        d.txtName->SetText(name);
        d.cmdOK->OperatorClick();
    };
}

// A project database on the test server, dropped at the end of the test.
struct ServerProject {
    // The server comes from the test environment; the tests that use this struct ask its ok flag
    // first and skip without it. The random number from 0 to 999999 in the name keeps runs that
    // share one server from meeting on the same database.
    dbtest::Server srv = dbtest::TestServer();
    QString name = QStringLiteral("velbo_mgr_t") + QString::number(QRandomGenerator::global()->bounded(1000000));
    // Creates the database from the dbmng sources and tells whether that worked. The reason for a
    // failure goes to the test log as a warning, since the callers only see false in their
    // QVERIFY. It must have returned true before a test connects to the name.
    bool make()
    {
        db::Connection admin;
        dbtest::SetServer(admin, srv);
        // CreateDatabase answers with the error text, so an empty string is the success case.
        const QString why = admin.CreateDatabase(name, listtest::SourceDir(QStringLiteral("dbmng")));
        if (!why.isEmpty())
            qWarning("%s", qPrintable(why));
        return why.isEmpty();
    }
    // Runs on each way out of a test, also after a failed check, so no database stays on the
    // server. The tests declare the project after the Installation, so C++ destroys it first,
    // while the installation it was used with still exists.
    ~ServerProject()
    {
        // The management connection may still be open on this very database, and PostgreSQL
        // refuses to drop a database that has sessions. The drop therefore goes through a separate
        // connection, after this one is closed.
        if (gDbMng())
            gDbMng()->Close();
        db::Connection admin;
        dbtest::SetServer(admin, srv);
        admin.DropDatabase(name);
    }
};

} // namespace

// Each test builds its own Installation, queues the answers to the message boxes and registers a
// handler for each form it expects, and then runs one command. The order matters: a modal form or
// message box holds the command until it is answered, so answers queued after the call would come
// too late. Results are then checked in several places: the messages, the forms seen, the DBList
// rows, the files and the grid.
class TstWzdFile : public QObject {
    Q_OBJECT

private slots:
    // --- the start of the management database ---

    void startCopiesTheShippedListAndEndsWhenTheListCloses()
    {
        // The order of these objects is the order of their need: the installation supplies the
        // folders and settings, CatchEnd and the scripted dialogs stand in before ShowWzdFile can
        // end the program or ask something. They are undone in reverse at the end of the test.
        Installation inst;
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        // The shipped file is made read-only before the start because a file copy usually takes
        // over the permissions of its source. Without this line the later check for a writable
        // copy would prove nothing.
        QFile::setPermissions(inst.program(QStringLiteral("Data/dbmng.sys")), QFileDevice::ReadOwner);
        dialogs->QueueMsgResult(ui::vbCancel); // no set is created
        ModalScript modal;
        modal.Expect(QStringLiteral("dlgWzdFile"), [](forms::Form& f) {
            auto& d = static_cast<dlgWzdFile&>(f);
            // Only the header rows are there, so the list is empty. The checks stand before the
            // Cancel command, as the form is gone after it.
            QCOMPARE(d.grdPage->Rows(), d.grdPage->FixedRows());
            // This installation works with set files, and there the Set button is hidden; the
            // server test below expects the same button to be visible.
            QVERIFY(!d.tbrTop->Buttons().Item(QStringLiteral("Set"))->Visible());
            d.RunCommand(QStringLiteral("Cancel"));
        });
        // With true as its argument ShowWzdFile treats a list closed without an opened set as the
        // end of the program. EndsProgram turns that end into a result the test can check, instead
        // of ending the test run.
        const bool ended = testsupport::EndsProgram([&] { ShowWzdFile(true); });
        QVERIFY(ended);
        QCOMPARE(modal.seen, QStringList{QStringLiteral("dlgWzdFile")});
        QCOMPARE(dialogs->messages(), QStringList{EmptyListQuestion});
        const QString copy = inst.work(QStringLiteral("Data/dbmng.sys"));
        QVERIFY(QFileInfo::exists(copy));
        QVERIFY(QFileInfo(copy).isWritable()); // a read-only copy is made writable
        // The connection must be on the copy in the work folder. Opening the shipped file in the
        // program folder would also give an open connection, so IsOpen alone would not show the
        // mistake.
        QCOMPARE(gDbMng()->Source(), copy);
        QVERIFY(gDbMng()->IsOpen());
    }

    // Temporary copies that a killed run left in the work folder go at the
    // next start; the operator's files there stay.
    void startClearsLeftoverTemporaries()
    {
        Installation inst;
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbCancel); // no set is created
        // The file name x is a mere placeholder: taking the absolute path of a file in the work
        // folder yields the folder itself. It is created here because the start has not run yet
        // and the two files need it.
        const QString folder = QFileInfo(inst.work(QStringLiteral("x"))).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        // The name is put together from the program's own prefix, a process number and a suffix.
        // The number comes from DeadPid, so the file counts as left behind and not as one that a
        // running process still writes.
        const QString leftover = folder + u'/' + db::OwnTempPrefix() + QString::number(dbtest::DeadPid()) + QStringLiteral("-a1b2c3d4");
        // A name that also looks temporary, but is not built from OwnTempPrefix. It is the
        // counter-check: a clean-up that went by "tmp" in the name would take this file as well.
        const QString operatorFile = folder + QStringLiteral("/.velbo1.sys.tmp123");
        for (const QString& f : {leftover, operatorFile}) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Both files get the same 4096 bytes, so nothing but the name can decide which one
            // goes.
            file.write(QByteArray(4096, 'x'));
        }
        ModalScript modal;
        modal.Expect(QStringLiteral("dlgWzdFile"), [](forms::Form& f) { static_cast<dlgWzdFile&>(f).RunCommand(QStringLiteral("Cancel")); });
        QVERIFY(testsupport::EndsProgram([&] { ShowWzdFile(true); }));
        QVERIFY(!QFileInfo::exists(leftover));
        QVERIFY(QFileInfo::exists(operatorFile));
    }

    void startWithoutAnyManagementFileShowsThePathAndNoList()
    {
        // With false the installation has no management file to copy from, while the other tests
        // take the default and find one.
        Installation inst(false);
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        // Here ShowWzdFile comes back with false instead of ending the program, which is why it is
        // called without EndsProgram. No form is expected, so a list or login that opened would
        // show up in seen or unexpected.
        QVERIFY(!ShowWzdFile(true));
        QVERIFY(modal.seen.isEmpty() && modal.unexpected.isEmpty());
        // The message names the copy in the work folder with its absolute path, not the file in
        // the program folder from which it would have been made.
        QCOMPARE(dialogs->messages(),
                 QStringList{QFileInfo(inst.work(QStringLiteral("Data/dbmng.sys"))).absoluteFilePath() +
                             QStringLiteral(" 文件丢失，请修复或重新安装！")});
    }

    void unreachableServerOffersSingleUserForThisRun_data()
    {
        // Qt Test runs the test once for each row. Both answers end the program in the end, but by
        // different ways: "yes" goes through the single-user list, which is closed without a set,
        // and "no" ends before a list is shown.
        QTest::addColumn<int>("answer");
        QTest::newRow("yes: single-user") << int(ui::vbYes);
        QTest::newRow("no: the program ends") << int(ui::vbNo);
    }
    void unreachableServerOffersSingleUserForThisRun()
    {
        QFETCH(int, answer);
        Installation inst;
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        // The server is set in the loaded settings alone; the ini file is left as the installation
        // made it. So the check at the end, that the ini still reads "0", shows that the fallback
        // did not write there.
        DBSetting().DBType = 1;
        DBSetting().DBSource = QStringLiteral("127.0.0.1:1"); // nobody listens there
        DBSetting().DBUser = QStringLiteral("postgres");
        DBSetting().DBProj = QStringLiteral("velbo_mgr");
        ModalScript modal;
        modal.Expect(QStringLiteral("frmLoginDB"), [](forms::Form& f) {
            auto& d = static_cast<frmLoginDB&>(f);
            QCOMPARE(d.txtServer->Text(), QStringLiteral("127.0.0.1:1"));
            QCOMPARE(d.txtDBName->Text(), QStringLiteral("velbo_mgr"));
            d.cmdCancel->OperatorClick();
        });
        modal.Expect(QStringLiteral("dlgWzdFile"), [](forms::Form& f) { f.Unload(); });
        // Answers are used in the order in which the questions come. For "no" the program ends
        // after the second one, and the third answer is left over; the same holds for the
        // dlgWzdFile handler above.
        dialogs->QueueMsgResult(ui::vbOK);   // the connection error
        dialogs->QueueMsgResult(answer);     // the fallback question
        dialogs->QueueMsgResult(ui::vbCancel); // the empty-list question
        const bool ended = testsupport::EndsProgram([&] { ShowWzdFile(true); });
        QVERIFY(ended); // declined, or the list closed without a set
        const QStringList msgs = dialogs->messages();
        // The count is checked before the messages are read by index, because an index beyond the
        // end of a QStringList is not allowed. It is "at least", since the "yes" run adds the
        // empty-list question.
        QVERIFY(msgs.size() >= 2);
        QVERIFY(msgs[0].startsWith(QStringLiteral("连接服务器错误，请确定数据库服务器是否开启以及网络连接是否正确!\r\r错误信息：")));
        QVERIFY(msgs[1].startsWith(QStringLiteral("系统可以自动切换到单机版模式下运行")));
        // The forms seen tell the two ways apart: the login and the list for "yes", the login
        // alone for "no". In the "no" run exactly two messages also prove that the empty-list
        // question was never reached.
        if (answer == ui::vbYes) {
            QCOMPARE(modal.seen, (QStringList{QStringLiteral("frmLoginDB"), QStringLiteral("dlgWzdFile")}));
            QCOMPARE(DBSetting().DBType, 0);
            QCOMPARE(gDbMng()->Kind(), int(db::KindFile));
            // Nothing written: the next start tries the server again.
            QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBType")), QStringLiteral("0"));
        } else {
            QCOMPARE(modal.seen, QStringList{QStringLiteral("frmLoginDB")});
            QCOMPARE(msgs.size(), 2);
        }
    }

    // --- the list ---

    void emptyListOffersAndCreatesASet()
    {
        Installation inst;
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbOK);
        ModalScript modal;
        // velbo0 is free in the list, so the file search starts at velbo1.
        modal.Expect(QStringLiteral("dlgInputDB"), EnterSet(QStringLiteral("velbo1"), QStringLiteral("velbo1"), QStringLiteral("总店")));
        // The question about the empty list comes out of Show itself, so the OK answer and the
        // handler for the new-set dialog have to be ready before this point.
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        // The new set is told, as in network mode.
        QCOMPARE(dialogs->messages(), (QStringList{EmptyListQuestion, QStringLiteral("帐套velbo1增加成功")}));
        QCOMPARE(modal.seen, QStringList{QStringLiteral("dlgInputDB")});
        const QString file = inst.work(QStringLiteral("velbo1.sys"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(inst.listed(), QStringList{QStringLiteral("velbo1")});
        QCOMPARE(inst.field(QStringLiteral("velbo1"), QStringLiteral("ChineseName")), QStringLiteral("总店"));
        // For a single-user set DBSource holds the full path of its file; the server test finds
        // the server's address in the same column.
        QCOMPARE(inst.field(QStringLiteral("velbo1"), QStringLiteral("DBSource")), file);
        // Row 0 is the header, so a set that was found has a row above 0.
        const int r = RowOf(dlg.grdPage, QStringLiteral("velbo1"));
        QVERIFY(r > 0);
        QCOMPARE(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex(QStringLiteral("DBSource"))), file);
        // The new set opens: the template's administrator logs in.
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dlg.grdPage->SetRow(r);
        dlg.RunCommand(QStringLiteral("OK"));
        // 2 stands for an opened set, and the list closes itself. After a cancelled login the
        // result stays 0 and the list remains, as a later test checks.
        QCOMPARE(dlg.ModalResult, 2L);
        QVERIFY(!dlg.IsShown());
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        QCOMPARE(gDbAdo()->Source(), file);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        // The name typed in the dialog must end up in two databases: as ChineseName in the
        // management list and as CorpName in the new set. A set that kept the template's company
        // name would fail here.
        QCOMPARE(SysInfoValue(gDbAdo(), QStringLiteral("CorpName")), QStringLiteral("总店")); // the set's own company
    }

    void createRefusals_data()
    {
        // Each row is a code that must be refused and the exact message for it. The rows cover
        // different checks: an empty code, a file that is there, a row that is there, and two
        // codes with characters that are not allowed.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message"); // %1 = the set's path
        QTest::newRow("empty code") << "" << "帐套代号不能为空,请输入帐套代号！";
        // The only message with a place for the path. For the code "old" the %1 becomes the path
        // of old.sys in the work folder.
        QTest::newRow("file exists") << "old" << "帐套old 的文件已经存在,请重新输入!\r文件：%1";
        QTest::newRow("listed without file") << "gone" << "帐套gone 已经存在,请重新输入!";
        QTest::newRow("quote") << "a'b" << "帐套代号[a'b]不合法,只能由字母、数字、下划线或汉字组成！";
        QTest::newRow("path") << "../x" << "帐套代号[../x]不合法,只能由字母、数字、下划线或汉字组成！";
    }
    // A code that cannot be taken is refused with the dialog still open and
    // the entries kept; the operator corrects the code in place.
    void createRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        Installation inst;
        // The two obstacles are kept apart on purpose. "gone" has a row but no file, and the next
        // line gives "old" a file but no row, so each refusal can come from one cause only.
        inst.addSet(QStringLiteral("gone"), QStringLiteral("丢失"), false);
        QFile::copy(inst.program(QStringLiteral("Data/tmpvq.sys")), inst.work(QStringLiteral("old.sys")));
        ui::ScriptedDialogsScope dialogs;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        ModalScript modal;
        modal.Expect(QStringLiteral("dlgInputDB"), [&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            d.txtCode->SetText(code);
            d.txtName->SetText(QStringLiteral("名称"));
            d.cmdOK->OperatorClick();
            // Compared while the dialog is still open, so the list holds exactly this one refusal.
            // For the messages without %1 arg leaves the text as it is, and Qt merely logs a
            // warning about the missing place.
            QCOMPARE(dialogs->messages(), QStringList{message.arg(inst.work(code + QStringLiteral(".sys")))});
            QVERIFY(d.IsShown());
            QCOMPARE(d.txtCode->Text(), code);
            QCOMPARE(d.txtName->Text(), QStringLiteral("名称"));
            // The cursor must be back in the code field, so the operator can type the correction
            // right away.
            QCOMPARE(d.ActiveControl(), static_cast<forms::Control*>(d.txtCode));
            QCOMPARE(inst.listed(), QStringList{QStringLiteral("gone")});
            // Only the code is changed. The set is later expected to carry the name 名称, which
            // shows that the name entered before the refusal was still used.
            d.txtCode->SetText(QStringLiteral("fresh"));
            d.cmdOK->OperatorClick();
        });
        dlg.RunCommand(QStringLiteral("Add"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        // One refusal and one success. A second message box during the refusal, or none after the
        // creation, would change this count.
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(dialogs->messages().at(1), QStringLiteral("帐套fresh增加成功"));
        QCOMPARE(inst.listed(), (QStringList{QStringLiteral("fresh"), QStringLiteral("gone")}));
        QCOMPARE(inst.field(QStringLiteral("fresh"), QStringLiteral("ChineseName")), QStringLiteral("名称"));
        QVERIFY(QFileInfo::exists(inst.work(QStringLiteral("fresh.sys"))));
        // The header, the row "gone" from the start and the new row "fresh" make 3; the grid was
        // updated without being opened again.
        QCOMPARE(dlg.grdPage->Rows(), 3);
    }

    void createWithoutTemplateNamesIt()
    {
        Installation inst;
        // With one set in the list Show does not ask about an empty list, so the message about the
        // template is the only one expected.
        inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        QFile::remove(inst.program(QStringLiteral("Data/tmpvq.sys")));
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        // Written in lower case here and as "Add" in other tests: the command names are taken in
        // either form.
        dlg.RunCommand(QStringLiteral("add"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("模板文件[") + inst.program(QStringLiteral("Data/tmpvq.sys")) +
                                                  QStringLiteral("]不存在!请修复之后再运行！")});
        QVERIFY(modal.seen.isEmpty());
        QCOMPARE(inst.listed(), QStringList{QStringLiteral("a1")});
    }

    void defaultMarkIsOneRowOnly()
    {
        Installation inst;
        for (const char* c : {"a1", "b2", "c3"})
            inst.addSet(QString::fromLatin1(c), QStringLiteral("名"));
        ui::ScriptedDialogsScope dialogs;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        const int col = g->ColIndex(QStringLiteral("IsDft"));
        // Reads the marks from the management database, one digit per set in the order a1, b2, c3:
        // "010" means that b2 is the default. The next function builds the same string from the
        // grid, so both sides can be compared with the same text.
        auto marks = [&] {
            QString s;
            for (const char* c : {"a1", "b2", "c3"})
                s += rt::StrToBool(inst.field(QString::fromLatin1(c), QStringLiteral("IsDft"))) ? u'1' : u'0';
            return s;
        };
        auto gridMarks = [&] {
            QString s;
            for (const char* c : {"a1", "b2", "c3"})
                s += g->CellChecked(RowOf(g, QString::fromLatin1(c)), col) ? u'1' : u'0';
            return s;
        };
        // Marking b2 gives "010". Marking c3 next must give "001" and not "011": setting one row
        // has to clear the former one, in the database as well as in the grid.
        QVERIFY(g->UserToggleCheck(RowOf(g, QStringLiteral("b2")), col));
        QCOMPARE(marks(), QStringLiteral("010"));
        QVERIFY(g->UserToggleCheck(RowOf(g, QStringLiteral("c3")), col));
        QCOMPARE(marks(), QStringLiteral("001"));
        QCOMPARE(gridMarks(), QStringLiteral("001"));
        // A second click on the marked row takes the mark away and sets no other, so having no
        // default at all is a permitted state.
        QVERIFY(g->UserToggleCheck(RowOf(g, QStringLiteral("c3")), col));
        QCOMPARE(marks(), QStringLiteral("000"));
        // Other columns are not editable.
        const int r = RowOf(g, QStringLiteral("a1"));
        // The edit of the DBName cell of row a1 must leave "a1" there. The code names the database
        // or the file of the set, so a changed cell would no longer match it.
        g->UserEdit(r, g->ColIndex(QStringLiteral("DBName")), QStringLiteral("zz"));
        QCOMPARE(g->TextMatrix(r, g->ColIndex(QStringLiteral("DBName"))), QStringLiteral("a1"));
        QVERIFY(dialogs->messages().isEmpty());
    }

    void rename_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The last column is the name expected afterwards. In the "cancelled" row the text is
        // never used, because the answer false queues a cancel instead.
        QTest::newRow("new name") << true << "门店 B" << "门店 B";
        QTest::newRow("with a quote") << true << "O'Neil's 店" << "O'Neil's 店";
        // An empty answer with OK is treated like a cancel: the old name 甲 stays, and the list
        // never gets a set without a name.
        QTest::newRow("empty answer") << true << "" << "甲";
        QTest::newRow("cancelled") << false << "" << "甲";
    }
    void rename()
    {
        QFETCH(bool, answer);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Installation inst;
        inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        ui::ScriptedDialogsScope dialogs;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        const int r = RowOf(dlg.grdPage, QStringLiteral("a1"));
        dlg.grdPage->SetRow(r);
        // A cancelled input and an empty text are queued by different calls, so the two cases
        // reach the form separately although the outcome expected is the same.
        if (answer)
            dialogs->QueueText(text);
        else
            dialogs->QueueCancel();
        dlg.PopupCommand(1);
        QCOMPARE(dialogs->shown().first().text, QStringLiteral("请输入新的帐套名称"));
        QCOMPARE(inst.field(QStringLiteral("a1"), QStringLiteral("ChineseName")), expected);
        // The neighbour must keep its name. An update that lacked its condition on the code would
        // rename both rows, and with a single set in the list nobody would notice.
        QCOMPARE(inst.field(QStringLiteral("b2"), QStringLiteral("ChineseName")), QStringLiteral("乙"));
        QCOMPARE(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex(QStringLiteral("ChineseName"))), expected);
    }

    // At 大字体 the list shows its headers and the texts that fit at 标准
    // whole; a column the operator widens there is kept in the widths of the
    // standard size and comes back as wide at 标准.
    void largeFontShowsTextsWholeAndSavesDesignWidths()
    {
        Installation inst;
        // The settings database is taken from the built program, since OpenDbSys below opens it
        // and the grid widths are read from it and saved to it. The test writes to the copy in its
        // own program folder.
        QVERIFY(QFile::copy(testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Data/vqcfg.sys"),
                            inst.program(QStringLiteral("Data/vqcfg.sys"))));
        QVERIFY(OpenDbSys());
        // The places of the forms are kept in a database, where the fonts are applied.
        QVERIFY(gDbSys()->Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS RegPostion (Name VARCHAR(255), State INTEGER, Left FLOAT, Top FLOAT, Width FLOAT, Height FLOAT)")));
        SetPosStoreDb(gDbSys());
        // Also runs when a check fails and the test returns early, so the font size and the
        // databases do not leak into the next test. The position store is reset first because it
        // was given gDbSys, which CloseSysDbs then closes. Objects declared after the guard, such
        // as the dialogs and the recordset, are destroyed before it runs.
        const auto closeSys = qScopeGuard([] {
            ResetPosStore();
            CloseSysDbs();
            SysSetting().SysFontSize = QStringLiteral("NormalSize");
        });
        SoftParm().SoftID = 0;
        InitGridDispFromDB();
        inst.addSet(QStringLiteral("velbo12"), QStringLiteral("东城区总店"));
        ui::ScriptedDialogsScope dialogs;
        int nameWidth = 0;
        {
            // The size is set before the dialog is built and the dialog lives in its own block, so
            // the second dialog further down starts afresh with the other size.
            SysSetting().SysFontSize = QStringLiteral("LargeSize");
            dlgWzdFile dlg;
            dlg.SetConnection(inst.mng());
            dlg.Show();
            // Pending layout and resize events are handled first, because the checks below measure
            // pixels of the shown view.
            QApplication::processEvents();
            auto* view = dlg.findChild<grid::GridView*>();
            QVERIFY(view);
            grid::GridModel* g = dlg.grdPage;
            QCOMPARE(g->FontSize(), 13.0f);
            // CutGridTexts also reports how many texts it looked at. Without the check for at
            // least 8 an empty result could mean that nothing was cut or that nothing was
            // examined.
            int checked = 0;
            const QStringList cut = testsupport::CutGridTexts(*view, &checked);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
            QVERIFY(checked >= 8);
            QVERIFY(g->LayoutScale() > 1);
            QCOMPARE(g->LayoutScale(), dlg.LayoutScale());
            const int r = RowOf(g, QStringLiteral("velbo12"));
            // Row 0 is the header, r the row of the set. These three cells must fit both at the
            // design size and as shown, which is stricter than the general check above.
            const std::pair<int, const char*> cells[] = {{0, "DBName"}, {r, "DBName"}, {r, "ChineseName"}};
            for (const auto& [row, key] : cells) {
                const testsupport::GridTextFit fit = testsupport::FitOfGridText(*view, row, g->ColIndex(QLatin1String(key)));
                QVERIFY2(fit.fitsDesign && fit.fits(), key);
            }
            // The operator drags the right edge of 帐套名称 40 pixels on, where he sees it.
            const int c = g->ColIndex(QStringLiteral("ChineseName"));
            // QRect::right() is the last pixel inside the cell, so the border lies at right() + 1.
            // Pressing there and releasing at right() + 41 moves the edge by 40 pixels: with a
            // right() of 198 the mouse goes from 199 to 239.
            const QRect head = view->CellRect(0, c);
            const int shown = head.width();
            QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 1, head.center().y()));
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(head.right() + 41, head.center().y()));
            // One pixel of difference is allowed, because the width is converted to the stored
            // unit and back and may be rounded on the way.
            QVERIFY(std::abs(view->CellRect(0, c).width() - (shown + 40)) <= 1);
            // ColWidth gives the design width without the enlargement of the font size. It is
            // remembered outside the block to be compared with the saved value and with the second
            // dialog.
            nameWidth = g->ColWidth(c);
            // Closing the form is what saves the widths; the query below reads them from GridDisp
            // after this.
            dlg.Unload();
        }
        // The drag must have widened the column beyond 1485. The upper limit below is 1485 + 600 =
        // 2085, as 40 pixels are 600 units at scale 1. With a scale of 1.25, for example, the gain
        // is 600 / 1.25 = 480 and the width 1965; saving the enlarged width by mistake would reach
        // or pass the limit.
        QVERIFY(nameWidth > 1485);
        // Kept in the widths of the standard size: 40 pixels of 大字体 are fewer at 标准.
        QVERIFY(nameWidth < 1485 + 40 * 15);
        db::RecordsetPtr rs = gDbSys()->OpenRecordset(
            QStringLiteral("Select Width From GridDisp Where GridType=528 And [Key]='ChineseName'"));
        // The value may be read only if the query worked and found a row; a width that was never
        // saved fails here and not at the comparison.
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), nameWidth);
        SysSetting().SysFontSize = QStringLiteral("NormalSize");
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        QCOMPARE(dlg.grdPage->LayoutScale(), 1.0);
        QCOMPARE(dlg.grdPage->ColWidth(dlg.grdPage->ColIndex(QStringLiteral("ChineseName"))), nameWidth);
        auto* view = dlg.findChild<grid::GridView*>();
        QVERIFY(view);
        // At scale 1 the shown width is the plain conversion of the stored width to pixels. The
        // grid could report the right ColWidth and still draw another one, so the view is measured
        // too.
        QCOMPARE(view->CellRect(0, dlg.grdPage->ColIndex(QStringLiteral("ChineseName"))).width(), ui::ToPixels(nameWidth));
        QVERIFY(dialogs->messages().isEmpty());
        dlg.Unload();
    }

    void openRefusesAMissingFileAndKeepsTheListOnACancelledLogin()
    {
        Installation inst;
        // The row is listed but its file is not created; addSet still returns the path, which the
        // message has to name.
        const QString lost = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"), false);
        inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("a1")));
        dlg.RunCommand(QStringLiteral("ok"));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("文件") + lost + QStringLiteral("不存在！请删掉该帐套后新建一个帐套！")});
        // The missing file is noticed before anybody is asked to log in.
        QVERIFY(modal.seen.isEmpty());
        modal.Expect(QStringLiteral("frmLogin"), [](forms::Form& f) { static_cast<frmLogin&>(f).cmdCancel->OperatorClick(); });
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("b2")));
        dlg.RunCommand(QStringLiteral("ok"));
        QCOMPARE(modal.seen, QStringList{QStringLiteral("frmLogin")});
        // A cancelled login is no failure: there is no result, and the list stays open so that
        // another set can be chosen.
        QCOMPARE(dlg.ModalResult, 0L);
        QVERIFY(dlg.IsShown());
        // No row chosen.
        dialogs->clear();
        // Selecting the header row is the way to have no set chosen. The messages were cleared
        // just before, so the list compared below holds this command's message alone.
        dlg.grdPage->SetRow(0);
        dlg.RunCommand(QStringLiteral("ok"));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选定要打开的帐套！")});
    }

    void dataRootOpensTheSharedTemplate()
    {
        Installation inst;
        // The path of the set's own file is kept to show later that it was not the one opened.
        const QString listed = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        // The program folder inside a folder whose Data/ all computers share.
        testsupport::DataRootFolder layout;
        // The switch is set both in the loaded settings and in the ini file, so code that reads
        // either of them sees the same mode.
        SysIni().RunInfo = 1;
        gIniSys().WriteString(QStringLiteral("SysInfo"), QStringLiteral("RunInfo"), QStringLiteral("1"));
        const QString shared = layout.root() + QStringLiteral("/Data/tmpvq.sys");
        QVERIFY(QFileInfo::exists(shared));
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("a1")));
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dlg.RunCommand(QStringLiteral("OK"));
        QCOMPARE(dialogs->messages(), QStringList());
        QCOMPARE(modal.seen, QStringList{QStringLiteral("frmLogin")});
        QCOMPARE(dlg.ModalResult, 2L);
        QVERIFY(!dlg.IsShown());
        QVERIFY(gDbAdo() && gDbAdo()->IsOpen());
        // Although the row of a1 points to its own file, the shared template in the common Data
        // folder is opened. The next check compares with the listed path, so the test cannot pass
        // merely because both paths are equal.
        QCOMPARE(gDbAdo()->Source(), shared);
        QVERIFY(gDbAdo()->Source() != listed);
        QVERIFY(LoginUser().LoggedIn);
        QCOMPARE(LoginUser().UserName, QStringLiteral("Admin"));
        // The session still takes its name from the chosen row, not from the template that was
        // opened.
        QCOMPARE(CurrentSession().SetName(), QStringLiteral("甲"));
    }

    void deleteAfterBackupAndAdministratorLogin_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("login");
        // The set goes only if the question is confirmed and the login succeeds. The other two
        // rows break one condition each and must leave everything as it was.
        QTest::newRow("deleted") << true << true;
        QTest::newRow("question declined") << false << true;
        QTest::newRow("login cancelled") << true << false;
    }
    void deleteAfterBackupAndAdministratorLogin()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, login);
        Installation inst;
        const QString file = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        inst.addSet(QStringLiteral("b2"), QStringLiteral("乙"));
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("a1")));
        // The backup form is simply closed here and no backup is made; the deletion goes on to the
        // question about rights all the same.
        modal.Expect(QStringLiteral("dlgBackRestore"), [](forms::Form& f) { f.Unload(); });
        dialogs->QueueMsgResult(ui::vbOK);                        // the backup note
        // The order of the queue follows the order of the questions: backup note, rights, row.
        // When the process stops early the later answers remain unused, which does no harm.
        dialogs->QueueMsgResult(confirm ? ui::vbYes : ui::vbNo); // rights question
        // The login is announced only when the question is answered with yes. In the declined case
        // a login form would therefore count as unexpected, and the check after the command would
        // report it.
        if (confirm)
            modal.Expect(QStringLiteral("frmLogin"), [&](forms::Form& f) {
                if (login)
                    listtest::LoginAsAdmin(f);
                else
                    static_cast<frmLogin&>(f).cmdCancel->OperatorClick();
            });
        dialogs->QueueMsgResult(ui::vbYes); // the row confirmation
        dlg.RunCommand(QStringLiteral("Delete"));
        const bool deleted = confirm && login;
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QCOMPARE(dialogs->messages().first(), QStringLiteral("在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套\r\r单击取消则不删除该帐套。"));
        // The last question must name the code and the name of the chosen row, as it is the final
        // chance to notice a wrong selection.
        if (deleted)
            QCOMPARE(dialogs->messages().last(),
                     QStringLiteral("删除下列帐套：\r帐套代号：a1\r帐套名称：甲\r\r该帐套的文件将一并删除，无法恢复。确实要删除吗？"));
        // File, database row and grid row must agree: all three are gone or all three are still
        // there. A row without its file, or a file without its row, would be a half-done deletion.
        QCOMPARE(QFileInfo::exists(file), !deleted);
        QCOMPARE(inst.listed().contains(QStringLiteral("a1")), !deleted);
        QCOMPARE(RowOf(dlg.grdPage, QStringLiteral("a1")) > 0, !deleted);
        QVERIFY(inst.listed().contains(QStringLiteral("b2")));
        // The administrator logs in to the very set that is then removed, so no connection may be
        // left open on a file that no longer exists.
        if (deleted)
            QVERIFY(!gDbAdo() || !gDbAdo()->IsOpen());
    }

    void deleteRemovesARowWhoseFileIsGone()
    {
        Installation inst;
        const QString lost = inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"), false);
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("a1")));
        // Three answers for a set that cannot be opened: two failure messages are acknowledged,
        // and the last question removes the bare row. The backup and the login of the normal way
        // are not possible without a file, and the check on the forms seen confirms that they were
        // not offered.
        dialogs->QueueMsgResult(ui::vbOK);  // the connection failure of the set
        dialogs->QueueMsgResult(ui::vbOK);  // cannot delete
        dialogs->QueueMsgResult(ui::vbYes); // remove the row
        dlg.RunCommand(QStringLiteral("del"));
        QVERIFY(dialogs->messages().contains(QStringLiteral("连接数据库服务器 ") + lost + QStringLiteral(" 失败,无法删除！")));
        QVERIFY(modal.seen.isEmpty());
        QVERIFY(inst.listed().isEmpty());
        // What remains is the header.
        QCOMPARE(dlg.grdPage->Rows(), 1);
    }

    void importASetFile()
    {
        Installation inst;
        const QString outside = inst.program(QStringLiteral("outside.sys"));
        // Builds a complete set file outside the work folder, so the import has to copy it and
        // cannot list it where it is.
        Installation::make(QStringLiteral("tmpvq"), outside);
        // The clock is stopped so that the creation time can be compared to the second, both as a
        // value and as the text in the grid.
        testsupport::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(15, 16, 17)));
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbCancel); // the empty-list question
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        // The empty-list question from Show is dropped here, since a successful import must leave
        // the message list empty. The file name is queued after the clearing; it answers the file
        // selection.
        dialogs->clear();
        dialogs->QueueText(outside);
        // The first free list name is velbo0; the file search goes on from velbo1.
        modal.Expect(QStringLiteral("dlgInputDB"), [&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            QVERIFY(d.Caption().endsWith(QStringLiteral("导入")));
            QCOMPARE(d.txtName->Text(), QString());
            // EnterSet returns a handler, which is called at once on the same form. This allows
            // checks of the caption and of the blank name before the entries are made.
            EnterSet(QStringLiteral("velbo1"), QStringLiteral("velbo1"), QStringLiteral("分店"))(f);
        });
        dlg.RunCommand(QStringLiteral("Import"));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join(u'|')));
        QCOMPARE(modal.seen, QStringList{QStringLiteral("dlgInputDB")});
        const QString target = inst.work(QStringLiteral("velbo1.sys"));
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(inst.listed(), QStringList{QStringLiteral("velbo1")});
        QCOMPARE(inst.field(QStringLiteral("velbo1"), QStringLiteral("DBSource")), target);
        QCOMPARE(inst.field(QStringLiteral("velbo1"), QStringLiteral("ChineseName")), QStringLiteral("分店"));
        // The stored text is converted back to a date, so this check does not depend on how the
        // database writes it; the format shown to the operator is checked separately on the grid.
        QCOMPARE(rt::CDate(inst.field(QStringLiteral("velbo1"), QStringLiteral("CreateTime"))),
                 QDateTime(QDate(2026, 3, 4), QTime(15, 16, 17)));
        const int r = RowOf(dlg.grdPage, QStringLiteral("velbo1"));
        QVERIFY(r > 0);
        QCOMPARE(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex(QStringLiteral("ChineseName"))), QStringLiteral("分店"));
        QCOMPARE(dlg.grdPage->TextMatrix(r, dlg.grdPage->ColIndex(QStringLiteral("CreateTime"))),
                 QStringLiteral("2026-03-04 15:16:17"));
        // A file already in the work folder under the proposed name is listed in
        // place: velbo0 is free in the list, velbo1.sys is taken, velbo2.sys is the file.
        QVERIFY(QFile::copy(outside, inst.work(QStringLiteral("velbo2.sys"))));
        dialogs->QueueText(inst.work(QStringLiteral("velbo2.sys")));
        modal.Expect(QStringLiteral("dlgInputDB"), EnterSet(QStringLiteral("velbo2"), QStringLiteral("velbo2"), QStringLiteral("仓库")));
        dlg.RunCommand(QStringLiteral("Import"));
        QCOMPARE(inst.listed(), (QStringList{QStringLiteral("velbo1"), QStringLiteral("velbo2")}));
        QCOMPARE(inst.field(QStringLiteral("velbo2"), QStringLiteral("DBSource")), inst.work(QStringLiteral("velbo2.sys")));
        // A second copy would have gone under the next free name, which is velbo3 now.
        QVERIFY(!QFileInfo::exists(inst.work(QStringLiteral("velbo3.sys"))));
    }

    // The operator may give the imported set another code; a listed one is
    // refused in place, and a cancelled dialog copies nothing.
    void importAsksForTheCodeAndRefusesAListedOne()
    {
        Installation inst;
        inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        const QString outside = inst.program(QStringLiteral("outside.sys"));
        Installation::make(QStringLiteral("tmpvq"), outside);
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dialogs->QueueText(outside);
        modal.Expect(QStringLiteral("dlgInputDB"), [&](forms::Form& f) {
            auto& d = static_cast<dlgInputDB&>(f);
            // The code of the listed set is tried first. The refusal comes inside the dialog, and
            // the same open dialog then accepts shop2.
            d.txtCode->SetText(QStringLiteral("a1"));
            d.txtName->SetText(QStringLiteral("分店"));
            d.cmdOK->OperatorClick();
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("帐套a1 已经存在,请重新输入!")});
            QVERIFY(d.IsShown());
            d.txtCode->SetText(QStringLiteral("shop2"));
            d.cmdOK->OperatorClick();
        });
        dlg.RunCommand(QStringLiteral("Import"));
        QCOMPARE(inst.listed(), (QStringList{QStringLiteral("a1"), QStringLiteral("shop2")}));
        QCOMPARE(inst.field(QStringLiteral("shop2"), QStringLiteral("DBSource")), inst.work(QStringLiteral("shop2.sys")));
        QVERIFY(QFileInfo::exists(inst.work(QStringLiteral("shop2.sys"))));
        // Cancelled: nothing copied, nothing listed.
        dialogs->QueueText(outside);
        modal.Expect(QStringLiteral("dlgInputDB"), [](forms::Form& f) { static_cast<dlgInputDB&>(f).cmdCancel->OperatorClick(); });
        dlg.RunCommand(QStringLiteral("Import"));
        // Still the two sets from before. The next check looks for velbo1.sys because that is the
        // name the dialog would have proposed.
        QCOMPARE(inst.listed().size(), 2);
        QVERIFY(!QFileInfo::exists(inst.work(QStringLiteral("velbo1.sys"))));
    }

    // Another program lists the code (a creation about to give its build the
    // set's name) while the file is copied: the import is refused, and its
    // copy does not stay under the set's name, where it would stand for the
    // other program's set; a file listed in place stays where it is.
    void importOfACodeListedMeanwhileLeavesNoCopy()
    {
        Installation inst;
        const QString outside = inst.program(QStringLiteral("outside.sys"));
        Installation::make(QStringLiteral("tmpvq"), outside);
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dialogs->clear();
        // Makes a handler that confirms the dialog and then plays the other program. The code is
        // captured by copy because the parameter is gone when the handler runs; the rest is
        // captured by reference and lives as long as the test.
        const auto listedMeanwhile = [&](const QString& code) {
            return [&, code](forms::Form& f) {
                // The order is the point of the test. OK is pressed while the code is still free,
                // so the dialog accepts it, and the foreign row is added before the import command
                // continues. The clash can then be found only when the import writes its own row.
                EnterSet(QString(), code, QStringLiteral("分店"))(f);
                inst.addSet(code, QStringLiteral("别处"), false);
            };
        };
        dialogs->QueueText(outside);
        modal.Expect(QStringLiteral("dlgInputDB"), listedMeanwhile(QStringLiteral("shop2")));
        dlg.RunCommand(QStringLiteral("Import"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(QStringLiteral("已经存在")), qPrintable(dialogs->messages().first()));
        // The row belongs to the other program and must keep that program's name; the import may
        // neither overwrite nor delete it.
        QCOMPARE(inst.field(QStringLiteral("shop2"), QStringLiteral("ChineseName")), QStringLiteral("别处"));
        QVERIFY(!QFileInfo::exists(inst.work(QStringLiteral("shop2.sys"))));
        // Hidden files are listed too, so a temporary copy whose name begins with a dot would also
        // be found, not just one under the set's name.
        QCOMPARE(QDir(inst.work(QString())).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(QFileInfo::exists(outside));

        // A set file already in the work folder is imported in place: it is never removed.
        const QString inPlace = inst.work(QStringLiteral("shop3.sys"));
        // Source and target are one file in this second round. Removing "the copy" after the
        // refusal would destroy the operator's only file in this place.
        QVERIFY(QFile::copy(outside, inPlace));
        dialogs->clear();
        dialogs->QueueText(inPlace);
        modal.Expect(QStringLiteral("dlgInputDB"), listedMeanwhile(QStringLiteral("shop3")));
        dlg.RunCommand(QStringLiteral("Import"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(QFileInfo::exists(inPlace));
    }

    void importRefusesForeignFiles_data()
    {
        // The content also chooses how the file is made: ordinary bytes are written as they are,
        // an empty value stands for a valid database without a set's tables, and the mark
        // <damaged> for a real set file that is then broken. An empty message stands for the text
        // that the file is not a proper database.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a database") << QByteArray("just text, not a database at all") << "";
        QTest::newRow("another program's database") << QByteArray() << "";
        QTest::newRow("damaged set file") << QByteArray("<damaged>") << "数据库 已经损坏！请检查后再导入！";
    }
    void importRefusesForeignFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Installation inst;
        inst.addSet(QStringLiteral("a1"), QStringLiteral("甲"));
        const QString file = inst.program(QStringLiteral("foreign.sys"));
        if (content.isEmpty()) {
            db::Connection c;
            c.SetKind(db::KindFile);
            // No source folder is given, so the file is a database that opens but has no tables of
            // a set. It must be refused for its content, not for its format.
            QVERIFY(c.CreateDatabase(file, QString()).isEmpty());
        } else if (content == "<damaged>") {
            db::Connection c;
            c.SetKind(db::KindFile);
            // The file is first a proper set, and only then damaged. That is what separates this
            // row from the plain text file and leads to a message of its own.
            QVERIFY(c.CreateDatabase(file, listtest::SourceDir(QStringLiteral("tmpvq"))).isEmpty());
            QVERIFY(dbtest::Damage(file));
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ui::ScriptedDialogsScope dialogs;
        dlgWzdFile dlg;
        dlg.SetConnection(inst.mng());
        dlg.Show();
        dialogs->QueueText(file);
        dlg.RunCommand(QStringLiteral("Import"));
        QCOMPARE(dialogs->messages().size(), 1);
        // Only the beginning is compared, because the general refusal goes on with text that is
        // not fixed here.
        QVERIFY(dialogs->messages().first().startsWith(message.isEmpty() ? QStringLiteral("数据库 不是") : message));
        QCOMPARE(inst.listed(), QStringList{QStringLiteral("a1")});
        QVERIFY(!QFileInfo::exists(inst.work(QStringLiteral("velbo1.sys"))));
    }

    // --- server sets on the test server ---

    void serverSetCreatedListedAndDropped()
    {
        const dbtest::Server srv = dbtest::TestServer();
        // Without a test server the test is reported as skipped and not as failed. This comes
        // before anything is created.
        if (!srv.ok)
            QSKIP("VELBO_TEST_PG is not set");
        Installation inst;
        // The links below need their parent folder. They point to the source folders, so the sets
        // are built from the current sources without copying them.
        QDir(inst.program(QStringLiteral("Data"))).mkpath(QStringLiteral("pgsql"));
        // The template folder of the server sets: the data sources as the build copies them.
        QVERIFY(QFile::link(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/tmpvq"),
                            inst.program(QStringLiteral("Data/pgsql/tmpvq"))) ||
                QFileInfo::exists(inst.program(QStringLiteral("Data/pgsql/tmpvq"))));
        QVERIFY(QFile::link(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/dbmng"),
                            inst.program(QStringLiteral("Data/pgsql/dbmng"))));
        QVERIFY(QFile::link(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/goods"),
                            inst.program(QStringLiteral("Data/pgsql/goods")))); // the goods tables tmpvq uses
        QVERIFY(QFile::link(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/stock"),
                            inst.program(QStringLiteral("Data/pgsql/stock")))); // the stock tables tmpvq uses
        QVERIFY(QFile::link(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/bills"),
                            inst.program(QStringLiteral("Data/pgsql/bills")))); // the bill tables tmpvq uses
        QVERIFY(QFile::link(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/equipment"),
                            inst.program(QStringLiteral("Data/pgsql/equipment")))); // the equipment sheets tmpvq uses
        QVERIFY(QFile::link(qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/hotel"),
                            inst.program(QStringLiteral("Data/pgsql/hotel")))); // the hospitality tables tmpvq uses
        // A reference to the program's settings, not a copy: each assignment takes effect at once
        // for the code under test.
        DBSettingValues& s = DBSetting();
        s.DBType = 1;
        s.DBSource = srv.source;
        s.DBUser = srv.user;
        s.DBPwd = srv.password;
        // One suffix serves both names, so the two databases of a run can be recognised as a pair.
        const QString suffix = QString::number(QRandomGenerator::global()->bounded(1000000));
        const QString proj = QStringLiteral("velbo_mgr_t") + suffix;
        const QString setName = QStringLiteral("velbo_set_t") + suffix;
        s.DBProj = proj;
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        // The project database does not exist yet, so the start goes through its creation first:
        // question, name dialog, success message. Only then does the list open, empty, with its
        // own question.
        dialogs->QueueMsgResult(ui::vbOK);   // create the project database
        modal.Expect(QStringLiteral("dlgInputDB"), EnterSet(proj, proj, QStringLiteral("项目")));
        dialogs->QueueMsgResult(ui::vbOK);   // created
        dialogs->QueueMsgResult(ui::vbCancel); // the empty-list question
        // Stays -1 if the handler of the list is never run, which the comparison with 2 then
        // reveals.
        long result = -1;
        QString created;
        modal.Expect(QStringLiteral("dlgWzdFile"), [&](forms::Form& f) {
            auto& d = static_cast<dlgWzdFile&>(f);
            QVERIFY(d.tbrTop->Buttons().Item(QStringLiteral("Set"))->Visible());
            // Registered inside the handler because this second dlgInputDB and the login belong to
            // commands given from within the list, after the project dialog was dealt with.
            modal.Expect(QStringLiteral("dlgInputDB"), EnterSet(QString(), setName, QStringLiteral("网络帐套")));
            dialogs->QueueMsgResult(ui::vbOK); // created
            d.RunCommand(QStringLiteral("Add"));
            created = d.Connection()->DatabaseExists(setName) ? setName : QString();
            modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
            d.grdPage->SetRow(RowOf(d.grdPage, setName));
            d.RunCommand(QStringLiteral("OK"));
            result = d.ModalResult;
        });
        // Called directly, since a set is opened and the program is not meant to end.
        ShowWzdFile(true);
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QCOMPARE(created, setName);
        QCOMPARE(result, 2L);
        // After the creation the name of the project must be in the ini file, or the next start
        // would not find the database again.
        QCOMPARE(gIniSys().ReadString(QStringLiteral("DBSet"), QStringLiteral("DBProj")), proj);
        QCOMPARE(gDbAdo()->DBName(), setName);
        QCOMPARE(SysInfoValue(gDbAdo(), QStringLiteral("CorpName")), QStringLiteral("网络帐套"));
        QCOMPARE(inst.field(setName, QStringLiteral("DBSource")), srv.source);

        // Deleting it drops the database (sessions ended first) and its row;
        // while it is the open set it is refused.
        dlgWzdFile dlg;
        dlg.SetConnection(gDbMng());
        dialogs->clear();
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, setName));
        // The set opened above is still the current one. The refusal is the single message, so not
        // even the note about the backup is shown.
        dlg.RunCommand(QStringLiteral("Delete"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("是当前正在使用的帐套，不能删除！")));
        QVERIFY(gDbMng()->DatabaseExists(setName));
        // Once the set is closed the same command takes the full way, with the same steps as for a
        // single-user set: backup note, backup form, rights, login and final question.
        CloseDbAdo();
        dialogs->clear();
        modal.Expect(QStringLiteral("dlgBackRestore"), [](forms::Form& f) { f.Unload(); });
        modal.Expect(QStringLiteral("frmLogin"), listtest::LoginAsAdmin);
        dialogs->QueueMsgResult(ui::vbOK);
        dialogs->QueueMsgResult(ui::vbYes);
        dialogs->QueueMsgResult(ui::vbYes);
        dlg.RunCommand(QStringLiteral("Delete"));
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        QVERIFY(!gDbMng()->DatabaseExists(setName));
        QCOMPARE(inst.field(setName, QStringLiteral("DBName")), QStringLiteral("<none>"));
        dlg.Unload();
        // Clean up the project database.
        db::Connection admin;
        dbtest::SetServer(admin, srv);
        // The project database cannot be dropped while the management connection is still on it.
        gDbMng()->Close();
        admin.DropDatabase(proj);
    }


    void dataRootServerTakesTheConfirmedProjectName()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        Installation inst;
        ServerProject proj;
        QVERIFY(proj.make());
        SysIni().RunInfo = 1;
        gIniSys().WriteString(QStringLiteral("DBSet"), QStringLiteral("DBType"), QStringLiteral("1"));
        DBSettingValues& s = DBSetting();
        s.DBType = 1;
        // An address where nothing answers forces the login form to open, and that form is where
        // the project name is confirmed.
        s.DBSource = QStringLiteral("127.0.0.1:1"); // the stored server is not reachable
        s.DBUser = proj.srv.user;
        s.DBProj = QStringLiteral("stored_proj");
        testsupport::CatchEnd end;
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        modal.Expect(QStringLiteral("frmLoginDB"), [&](forms::Form& f) {
            auto& d = static_cast<frmLoginDB&>(f);
            // In this mode the form proposes vq_dbmng although stored_proj is in the settings. The
            // handler replaces it with a third name, so the database opened later shows which of
            // the three was used.
            QCOMPARE(d.txtDBName->Text(), QStringLiteral("vq_dbmng"));
            d.txtServer->SetText(proj.srv.source);
            d.txtUserName->SetText(proj.srv.user);
            d.txtPwd->SetText(proj.srv.password);
            d.txtDBName->SetText(proj.name);
            d.cmdOK->OperatorClick();
        });
        // Filled while the list is open and compared after the start has ended.
        QString opened;
        modal.Expect(QStringLiteral("dlgWzdFile"), [&](forms::Form& f) {
            opened = static_cast<dlgWzdFile&>(f).Connection()->DBName();
            f.Unload();
        });
        // One answer is enough: unlike in the test with the fallback, the login form appears here
        // without an error message before it, as the comparison of the messages confirms.
        dialogs->QueueMsgResult(ui::vbCancel); // the empty-list question
        const bool ended = testsupport::EndsProgram([&] { ShowWzdFile(true); });
        QVERIFY(ended);
        QVERIFY2(modal.unexpected.isEmpty(), qPrintable(modal.unexpected.join(u',')));
        // Neither "vq_dbmng" nor the stored name: the one the operator confirmed.
        QCOMPARE(opened, proj.name);
        QCOMPARE(dialogs->messages(), QStringList{EmptyListQuestion});
    }

    void deleteKeepsTheRowWhenTheServerCannotBeAsked()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        Installation inst;
        ServerProject proj;
        QVERIFY(proj.make());
        db::Connection* mng = gDbMng();
        // The management connection itself is moved to the server project, because the list dialog
        // and the deletion work through it.
        dbtest::SetServer(*mng, proj.srv, proj.name);
        QVERIFY(mng->Open());
        QVERIFY(mng->Execute(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) "
                                            "Values ('velbo_set_x', '网络帐套', '', ?, 0)"),
                             QVariantList{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}));
        DBSettingValues& s = DBSetting();
        s.DBType = 1;
        s.DBUser = proj.srv.user;
        ui::ScriptedDialogsScope dialogs;
        dlgWzdFile dlg;
        dlg.SetConnection(mng);
        dlg.Show();
        dlg.grdPage->SetRow(RowOf(dlg.grdPage, QStringLiteral("velbo_set_x")));
        // The server goes away after the list was loaded.
        s.DBSource = QStringLiteral("127.0.0.1:1");
        // Both the settings and the connection get the dead address, so whichever the deletion
        // uses for its attempt, it cannot reach the server.
        mng->SetSource(s.DBSource);
        dialogs->QueueMsgResult(ui::vbOK);
        dialogs->QueueMsgResult(ui::vbYes); // a removal would be confirmed
        dlg.RunCommand(QStringLiteral("Delete"));
        // A single message means that the removal of the row was not even offered. That differs
        // from a set file that is gone: a server without an answer does not prove that the
        // database is missing.
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("连接数据库服务器 127.0.0.1:1 失败,无法删除！")});
        // The real address is put back before the row is counted, so the count asks the project
        // database and not the dead address.
        mng->SetSource(proj.srv.source);
        QCOMPARE(RowOf(dlg.grdPage, QStringLiteral("velbo_set_x")) > 0, true);
        db::RecordsetPtr rs = mng->OpenRecordset(QStringLiteral("Select Count(*) As N From DBList Where DBName='velbo_set_x'"));
        QVERIFY(rs);
        QCOMPARE(rs->Text(QStringLiteral("N")), QStringLiteral("1"));
        dlg.Unload();
    }

    // A server backup imported under a code that another program lists
    // meanwhile: the database the import restored does not stay under the
    // code, where it would stand for the other program's set.
    void serverImportOfACodeListedMeanwhileLeavesNoDatabase()
    {
        if (!dbtest::TestServer().ok)
            QSKIP("VELBO_TEST_PG is not set");
        Installation inst;
        ServerProject proj;
        QVERIFY(proj.make());
        const QString suffix = QString::number(QRandomGenerator::global()->bounded(1000000));
        const QString source = QStringLiteral("velbo_src_t") + suffix, code = QStringLiteral("velbo_imp_t") + suffix;
        db::Connection admin;
        dbtest::SetServer(admin, proj.srv);
        // Covers both names, also the one that should not exist at the end, since a failed check
        // would otherwise leave it on the server. The guard is declared after admin, so the
        // connection it uses is still alive when it runs.
        auto dropBoth = qScopeGuard([&] {
            admin.DropDatabase(source);
            admin.DropDatabase(code);
        });
        QCOMPARE(admin.CreateDatabase(source, QString()), QString());
        QTemporaryDir dir;
        const QString dump = dir.filePath(QStringLiteral("set.bak"));
        {
            // A connection of its own in a block of its own: it is gone before the import begins,
            // and the import has nothing but the backup file to work from.
            db::Connection c;
            dbtest::SetServer(c, proj.srv, source);
            QVERIFY(c.Open());
            QVERIFY(c.Execute(QStringLiteral("Create Table Mark (Cont VARCHAR(20))")));
            QCOMPARE(c.BackupTo(dump), QString());
        }
        db::Connection* mng = gDbMng();
        dbtest::SetServer(*mng, proj.srv, proj.name);
        QVERIFY(mng->Open());
        DBSettingValues& s = DBSetting();
        s.DBType = 1;
        s.DBSource = proj.srv.source;
        s.DBUser = proj.srv.user;
        s.DBPwd = proj.srv.password;
        ui::ScriptedDialogsScope dialogs;
        ModalScript modal;
        dlgWzdFile dlg;
        dlg.SetConnection(mng);
        dlg.Show();
        dialogs->clear();
        dialogs->QueueText(dump);
        // The same order as in the test with files: the dialog accepts the free code first, and
        // then the foreign row is inserted, before the import goes on to restore the backup.
        modal.Expect(QStringLiteral("dlgInputDB"), [&](forms::Form& f) {
            EnterSet(QString(), code, QStringLiteral("分店"))(f);
            QVERIFY(mng->Execute(QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, CreateTime, IsDft) Values (?, '别处', ?, ?, 0)"),
                                 QVariantList{code, proj.srv.source, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}));
        });
        dlg.RunCommand(QStringLiteral("Import"));
        QCOMPARE(modal.seen, QStringList{QStringLiteral("dlgInputDB")});
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(QStringLiteral("已经存在")), qPrintable(dialogs->messages().first()));
        // The restored database must be removed again, while the next check makes sure that the
        // database the backup came from was not touched.
        QVERIFY(!admin.DatabaseExists(code));
        QVERIFY(admin.DatabaseExists(source));
        dlg.Unload();
        // The reference makes this a reset of the program's own settings to their defaults, so the
        // server's address and login do not carry over.
        s = DBSettingValues();
    }
};

// Supplies main with the application object and runs the private slots as tests. The moc output is
// included after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TstWzdFile)
#include "tst_wzdfile.moc"
