// The company information dialog on a scratch account set, with the grid
// definitions of the shipped system database.
#include "AccountSetFixture.h"
#include "TestSupport.h"
#include "PermSupport.h"
#include "GridFit.h"
#include "core/ui/CtrlFont.h"
#include "core/ui/WinPos.h"
#include "platform/grid/GridView.h"
#include "accounts/forms/dlgSysInfo.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include "accounts/OpenSet.h"
#include "accounts/SysInfo.h"
#include "core/Settings.h"
#include "platform/report/Formula.h"
#include "reports/forms/frmPreview.h"
#include <QScopeGuard>
#include <QAction>
#include <QApplication>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>

using acctest::AccountSet;

namespace {
// The comparison is exact, so case and blanks count: "ZYLB" finds row ID 2 and " ZYLB" finds row
// ID 5. The result is a grid row number that already includes the header rows. With equal codes
// the first row wins, and an absent code gives -1.
int RowOfCode(grid::GridModel* g, const QString& code)
{
    const int c = g->ColIndex(QStringLiteral("Code"));
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, c) == code)
            return r;
    return -1;
}
// Whether the operator's edit of the cell is taken.
bool CanEdit(grid::GridModel* g, int row, const QString& key)
{
    // The probe is a real edit. Where it is accepted, the cell holds "1" afterwards and the dialog
    // has something unsaved, so a test that uses it must expect the question on closing.
    return g->UserEdit(row, g->ColIndex(key), QStringLiteral("1"));
}
// The operator types into a cell as he sees it.
bool Type(grid::GridModel* g, int row, const QString& key, const QString& text)
{
    return g->UserEdit(row, g->ColIndex(key), text);
}
QString Cell(grid::GridModel* g, const QString& code, const QString& key)
{
    // The marker text keeps a missing row apart from a cell that is present but empty, so a failed
    // comparison shows which of the two happened.
    const int r = RowOfCode(g, code);
    return r < 0 ? QStringLiteral("<no row>") : g->TextMatrix(r, g->ColIndex(key));
}
// A click on the tool-bar button the dialog shows; false when it is greyed or hidden.
bool Click(dlgSysInfo& d, const QString& key)
{
    auto* view = d.findChild<cmdbars::ToolbarView*>();
    if (!view)
        return false;
    // The refresh comes before the action is looked up, so that the enabled state tested below
    // belongs to the button as it is now and not as it was when last drawn.
    view->Refresh();
    QAction* a = view->actionFor(d.tbrTop->Buttons().Item(key));
    if (!a || !a->isEnabled())
        return false;
    // Triggering runs the connected handler before this function returns. Answers to message boxes
    // must therefore be queued, and modal hooks installed, before Click is called.
    a->trigger();
    return true;
}
// The closing test compares the whole message with this text, the two carriage returns included,
// so a change of the wording in the dialog has to be repeated here.
const QString kCloseQuestion = QStringLiteral("单位资料已经修改，是否保存？\r\r单击是保存修改，单击否放弃修改，单击取消返回继续编辑。");
} // namespace

// The program folder and the system database are set up once for the whole run, while tests that
// need the table create their own AccountSet. Login, settings and permissions are reached through
// global functions, so a test that changes the font size or report path puts it back with a scope
// guard.
class TstDlgSysInfo : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    // The helper has to return void because QVERIFY leaves the function with a plain return. A
    // failure here marks the test as failed but returns only to the caller, which then goes on
    // with its next statement.
    static void replaceRows(AccountSet& set)
    {
        // A new account set brings rows of its own; the font size test relies on its CorpAddress
        // row. They are removed here so that row counts and numbers in the tests depend only on
        // the list below.
        QVERIFY(set.conn()->Execute(QStringLiteral("Delete From Sys_Info")));
        // ID and OrderNo start out equal, which makes moved rows easy to follow. Only CorpName has
        // IsOrg set and counts as a system row. The blanks and the case in " rgntype ", "PROJTYPE"
        // and " ZYLB" are deliberate test values and must not be tidied.
        const QList<QVariantList> rows = {
            {1, 1, QStringLiteral("CorpName"), QStringLiteral("单位名称"), QStringLiteral("测试公司"), 1},
            {2, 2, QStringLiteral("ZYLB"), QStringLiteral("专业类别"), QStringLiteral("z"), 0},
            {3, 3, QStringLiteral(" rgntype "), QStringLiteral("区域"), QStringLiteral("r"), 0},
            {4, 4, QStringLiteral("PROJTYPE"), QStringLiteral("项目"), QStringLiteral("p"), 0},
            {5, 5, QStringLiteral(" ZYLB"), QStringLiteral("另一"), QStringLiteral("z2"), 0},
        };
        for (const QVariantList& r : rows)
            QVERIFY(set.conn()->Execute(QStringLiteral("Insert Into Sys_Info (ID, OrderNo, Code, Name, Cont, IsOrg) Values (?, ?, ?, ?, ?, ?)"), r));
    }
    // Denial works by omission: user 5 gets exactly the listed operation numbers on the object,
    // and whatever is left out is refused. The browse test leaves out 1, and the router test
    // grants nothing but 1.
    static void denyUser(long object, QSet<int> opers)
    {
        LoginUser().UserName = QStringLiteral("Clerk");
        LoginUser().UserID = 5;
        testsupport::GrantOpers(5, object, opers.values());
    }

private slots:
    void initTestCase()
    {
        // The program folder is set up before OpenDbSys, and the grid definitions are read only
        // after the database is open. If definition 529 is missing, this function fails and Qt
        // Test runs none of the tests, instead of letting them fail one by one on a grid without
        // columns.
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        SoftParm().SoftID = 0;
        InitGridDispFromDB();
        QVERIFY(gGridDisps() && gGridDisps()->ByType(529));
    }
    void cleanupTestCase()
    {
        // This is the reverse of the setup order: the databases are closed while the folder object
        // still exists, and only then is it released.
        CloseSysDbs();
        m_prog.reset();
    }
    // Qt Test calls init before every test function and again for every data row, so rights held
    // from one case do not decide the next.
    void init() { UserPerms().Clear(); }

    void loadsTheRows()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        QCOMPARE(dlg.Caption(), QStringLiteral("单位资料"));
        // One header row and the five rows of replaceRows make 6.
        QCOMPARE(g->Rows(), 6);
        QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("Code"))), QStringLiteral("编码"));
        QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("ID"))));
        const int corp = RowOfCode(g, QStringLiteral("CorpName"));
        QCOMPARE(g->TextMatrix(corp, g->ColIndex(QStringLiteral("Cont"))), QStringLiteral("测试公司"));
        // The row data carries the record ID, which lets the tests recognise a row after it has
        // moved. A row that has not been saved yet carries 0.
        QCOMPARE(g->RowData(corp).toInt(), 1);
        // Region and project rows show no content, whatever their case and blanks.
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral(" rgntype ")), g->ColIndex(QStringLiteral("Cont"))), QString());
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral("PROJTYPE")), g->ColIndex(QStringLiteral("Cont"))), QString());
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral(" ZYLB")), g->ColIndex(QStringLiteral("Cont"))), QStringLiteral("z2"));
        QVERIFY(dialogs->messages().isEmpty());
        // The tool bar in its order, with its pictures.
        QCOMPARE(dlg.tbrTop->Buttons().Count(), 14);
        // Buttons are fetched by position here, while Click fetches them by key. Reordering the
        // tool bar therefore breaks these lines and leaves the clicks working.
        QCOMPARE(dlg.tbrTop->Buttons().Item(4)->Key(), QStringLiteral("Export"));
        QCOMPARE(dlg.tbrTop->Buttons().Item(4)->ToolTipText(), QStringLiteral("导出到电子表格"));
        QCOMPARE(dlg.tbrTop->Buttons().Item(1)->Image().toString(), QStringLiteral("Add"));
        dlg.Unload();
    }

    void whichCellsTakeEdits()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        // The content lock on ZYLB goes by the exact code. The row with a leading blank stays
        // editable, unlike the region and project rows, which are recognised in spite of blanks
        // and case.
        QVERIFY(!CanEdit(g, RowOfCode(g, QStringLiteral("ZYLB")), QStringLiteral("Cont")));
        QVERIFY(CanEdit(g, RowOfCode(g, QStringLiteral(" ZYLB")), QStringLiteral("Cont")));
        QVERIFY(CanEdit(g, RowOfCode(g, QStringLiteral("ZYLB")), QStringLiteral("Name")));
        QVERIFY(!CanEdit(g, RowOfCode(g, QStringLiteral("CorpName")), QStringLiteral("IsOrg")));
        // The codes of system rows, and the hidden contents of the region
        // and project rows, stay as they are; the codes of other rows take edits.
        QVERIFY(!CanEdit(g, RowOfCode(g, QStringLiteral("CorpName")), QStringLiteral("Code")));
        QVERIFY(!CanEdit(g, RowOfCode(g, QStringLiteral(" rgntype ")), QStringLiteral("Cont")));
        QVERIFY(!CanEdit(g, RowOfCode(g, QStringLiteral("PROJTYPE")), QStringLiteral("Cont")));
        // PROJTYPE is not a system row, so its code can be changed even though its content is
        // locked. The new code serves again below: after the discard no row may carry PROJ2.
        QVERIFY(Type(g, RowOfCode(g, QStringLiteral("PROJTYPE")), QStringLiteral("Code"), QStringLiteral("PROJ2")));
        // An edit discarded on closing: the next opening shows the stored values.
        const int corp = RowOfCode(g, QStringLiteral("CorpName"));
        QVERIFY(g->UserEdit(corp, g->ColIndex(QStringLiteral("Cont")), QStringLiteral("改过")));
        // The answer is queued before Unload, because the question is asked and answered inside
        // that call. The accepted probes above have left unsaved edits too, and this one answer
        // discards them all.
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(dlg.Unload());
        // The same dialog object is shown again, so the stored values appear only if Show reloads
        // the grid. The grid pointer taken before the unload is still used afterwards.
        dlg.Show();
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral("CorpName")), g->ColIndex(QStringLiteral("Cont"))), QStringLiteral("测试公司"));
        QCOMPARE(RowOfCode(g, QStringLiteral("PROJ2")), -1);
        dlg.Unload();
    }

    void aUserWithoutTheBrowseRightsIsRefused_data()
    {
        QTest::addColumn<int>("object");
        QTest::newRow("1073") << 1073;
        QTest::newRow("1249") << 1249;
    }
    void aUserWithoutTheBrowseRightsIsRefused()
    {
        QFETCH(int, object);
        AccountSet set;
        // Operations 2, 3 and 4 are granted and 1 is left out, so the refusal on opening comes
        // from that one missing right and not from a user without any rights.
        denyUser(object, {2, 3, 4});
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！")});
        QVERIFY(!dlg.IsShown());
        // A refused opening must not read the table either: the grid has nothing beyond its fixed
        // rows.
        QCOMPARE(dlg.grdPage->Rows(), dlg.grdPage->FixedRows());
    }

    void rightsOfTheRouterCommand()
    {
        AccountSet set;
        replaceRows(set);
        // The restricted user is signed in for both halves of the test. The first dialog ignores
        // the missing rights because no command identifier is set; the second is bound by them.
        denyUser(900, {1});
        ui::ScriptedDialogsScope dialogs;
        {
            // From the menu (no command identifier): editable, no rights test
            // (the new row is added, and its deletion only asks to confirm).
            dlgSysInfo dlg;
            dlg.Show();
            QVERIFY(dlg.GridEditable());
            dlg.RunCommand(QStringLiteral("Add"));
            // The header, five stored rows and the new one make 7.
            QCOMPARE(dlg.grdPage->Rows(), 7);
            dialogs->QueueMsgResult(ui::vbYes);
            // No row is selected between adding and deleting, so the deletion acts on the row just
            // added. It is asked about like a stored row, and the one queued answer covers it.
            dlg.PopupCommand(2);
            QCOMPARE(dlg.grdPage->Rows(), 6);
            QCOMPARE(dialogs->messages().size(), 1);
            QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("删除下列行：")));
            // Adding a row and deleting it before saving cancel out: nothing is left to store, so
            // the dialog is clean and Unload asks nothing.
            QVERIFY(!dlg.IsDirty());
            dlg.Unload();
            dialogs->clear();
        }
        dlgSysInfo dlg;
        // The identifier has to be set before Show, since whether the grid can be edited is
        // already settled when Show returns.
        dlg.SetMsgID(900);
        dlg.Show();
        QVERIFY(!dlg.GridEditable());
        QVERIFY(!CanEdit(dlg.grdPage, 1, QStringLiteral("Name")));
        // The commands are written in other letter case than "Add" above. Each must still be
        // recognised and refused with its own message, which gives the count of 2.
        dlg.RunCommand(QStringLiteral("ADD"));
        dlg.RunCommand(QStringLiteral("delete"));
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("用户Clerk没有对该操作的权限")));
        dlg.Unload();
    }

    void movingRowsRenumbersThem()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        // The order is read from the database and not from the grid. No Save is run in this test,
        // so the checks also prove that a move is stored at once.
        auto orderOf = [&](int id) { return set.scalar(QStringLiteral("Select OrderNo From Sys_Info Where ID=?"), {id}).toInt(); };
        g->Select(1, 4);
        dlg.RunCommand(QStringLiteral("Up")); // already first
        QCOMPARE(g->RowData(1).toInt(), 1);
        QCOMPARE(orderOf(1), 1);
        dlg.RunCommand(QStringLiteral("Down"));
        QCOMPARE(g->RowData(1).toInt(), 2);
        QCOMPARE(g->RowData(2).toInt(), 1);
        // The selection follows the moved row, so repeated commands keep moving the same record.
        QCOMPARE(g->Row(), 2);
        QCOMPARE(orderOf(1), 2);
        QCOMPARE(orderOf(2), 1);
        // Before this the IDs stand as 2, 1, 3, 4, 5. Moving ID 1 to the end gives 2, 3, 4, 5, 1,
        // so ID 1 gets number 5 and ID 5 slips from 5 to 4.
        dlg.RunCommand(QStringLiteral("Last"));
        QCOMPARE(g->RowData(5).toInt(), 1);
        QCOMPARE(orderOf(1), 5);
        QCOMPARE(orderOf(5), 4);
        dlg.RunCommand(QStringLiteral("Down")); // already last
        QCOMPARE(orderOf(1), 5);
        dlg.Unload();
    }

    // A row added but not saved has no record to number: the move is
    // refused with the reason and nothing moves.
    void movingAnUnsavedRowIsRefused()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        auto orderOf = [&](int id) { return set.scalar(QStringLiteral("Select OrderNo From Sys_Info Where ID=?"), {id}).toInt(); };
        dlg.RunCommand(QStringLiteral("Add"));
        // Adding opens an editor in the new row. It is closed without text so that the move meets
        // a plain unsaved row and not an open edit.
        if (g->IsEditing())
            g->CancelEdit();
        const int added = g->Rows() - 1;
        g->Select(added, 4);
        dlg.RunCommand(QStringLiteral("First"));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().startsWith(QStringLiteral("移动失败：")) &&
                     dialogs->messages().first().contains(QStringLiteral("没有记录编号")),
                 qPrintable(dialogs->messages().first()));
        // The refusal has to leave everything alone: the new row is still last with row data 0, ID
        // 1 is still first in grid and table, and the selection has not moved.
        QCOMPARE(g->Rows() - 1, added);
        QCOMPARE(g->RowData(added).toInt(), 0);
        QCOMPARE(g->RowData(1).toInt(), 1);
        QCOMPARE(orderOf(1), 1);
        QCOMPARE(g->Row(), added);
        dlg.Unload();
    }

    void popupMenuOverTheGrid()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        // The menu is to be closed without a choice, so that the click tests only what is offered
        // and runs no command.
        popups->QueueDismiss();
        dlgSysInfo dlg;
        dlg.Show();
        // The last argument is the mouse button. Button 2 opens the menu; the later click with
        // button 1 must not, so the count of shown menus stays at 1.
        dlg.grdPage->UserMouseDown(1, 4, 2);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().first().title, QStringLiteral("Popup"));
        // These identifiers are what PopupCommand takes elsewhere in the tests: 2 deletes and 3
        // exports. The separator has none, hence three identifiers for four items.
        QCOMPARE(popups->shown().first().ids, (QList<int>{1, 2, 3}));
        QCOMPARE(popups->shown().first().items, (QStringList{"增加参数", "删除参数", "-", "导出信息"}));
        dlg.grdPage->UserMouseDown(1, 4, 1);
        QCOMPARE(popups->shown().size(), 1);
        dlg.Unload();
    }

    // The road of an operator: edit a name and a content, 保存, close, open
    // again from scratch: the dialog and the database show the stored values.
    void savedValuesComeBackOnReopening()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        {
            dlgSysInfo dlg;
            dlg.Show();
            grid::GridModel* g = dlg.grdPage;
            // The apostrophe checks that typed text reaches the database as data. Pasted unescaped
            // into an SQL string it would end the literal and the save would fail.
            QVERIFY(Type(g, RowOfCode(g, QStringLiteral("CorpName")), QStringLiteral("Cont"), QStringLiteral("新公司 O'Brien")));
            QVERIFY(Type(g, RowOfCode(g, QStringLiteral(" ZYLB")), QStringLiteral("Name"), QStringLiteral("改名")));
            QVERIFY(dlg.IsDirty());
            QVERIFY(Click(dlg, QStringLiteral("Save")));
            QVERIFY(!dlg.IsDirty());
            QVERIFY(dialogs->messages().isEmpty());
            // No answer is queued because a saved dialog must close without a question.
            QVERIFY(dlg.Unload()); // nothing left to ask
        }
        QCOMPARE(set.scalar(QStringLiteral("Select Cont From Sys_Info Where ID=1")), QStringLiteral("新公司 O'Brien"));
        QCOMPARE(set.scalar(QStringLiteral("Select Name From Sys_Info Where ID=5")), QStringLiteral("改名"));
        // The region row's stored content is not touched by saving what the grid shows empty.
        QCOMPARE(set.scalar(QStringLiteral("Select Cont From Sys_Info Where ID=3")), QStringLiteral("r"));
        dlgSysInfo again;
        again.Show();
        QCOMPARE(Cell(again.grdPage, QStringLiteral("CorpName"), QStringLiteral("Cont")), QStringLiteral("新公司 O'Brien"));
        QCOMPARE(Cell(again.grdPage, QStringLiteral(" ZYLB"), QStringLiteral("Name")), QStringLiteral("改名"));
        again.Unload();
    }

    // Closing the window with unsaved edits asks: yes stores, no discards,
    // cancel keeps the dialog open with the edit.
    void closingWithUnsavedEditsAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        // The last column is the content of CorpName in the table after the answer. Only yes may
        // change it; cancel leaves the old value stored while the grid keeps the new one.
        QTest::newRow("yes") << int(ui::vbYes) << true << "改过";
        QTest::newRow("no") << int(ui::vbNo) << true << "测试公司";
        QTest::newRow("cancel") << int(ui::vbCancel) << false << "测试公司";
    }
    void closingWithUnsavedEditsAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        QVERIFY(Type(dlg.grdPage, RowOfCode(dlg.grdPage, QStringLiteral("CorpName")), QStringLiteral("Cont"), QStringLiteral("改过")));
        // The queue must hold the answer before close is called, since the question appears during
        // the closing.
        dialogs->QueueMsgResult(answer);
        dlg.close(); // the window's close box
        QCOMPARE(dialogs->messages(), QStringList{kCloseQuestion});
        QCOMPARE(dialogs->shown().first().style, int(ui::vbYesNoCancel | ui::vbQuestion));
        QCOMPARE(dlg.IsShown(), !closed);
        QCOMPARE(set.scalar(QStringLiteral("Select Cont From Sys_Info Where ID=1")), stored);
        // After cancel the dialog is still open and unsaved, so leaving through the Exit button
        // asks a second time and needs an answer of its own.
        if (!closed) {
            QCOMPARE(Cell(dlg.grdPage, QStringLiteral("CorpName"), QStringLiteral("Cont")), QStringLiteral("改过"));
            dialogs->QueueMsgResult(ui::vbNo);
            QVERIFY(Click(dlg, QStringLiteral("Exit")));
            QVERIFY(!dlg.IsShown());
        }
    }

    // 增加 opens the code of a new row; 删除 takes the operator's own rows
    // and refuses the system rows; 保存 stores both.
    void addingAndDeletingRows()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        QVERIFY(Click(dlg, QStringLiteral("Add")));
        QCOMPARE(g->Rows(), 7);
        QVERIFY(g->IsEditing());
        // Row 6 follows the header and the five stored rows. The editor stands in the Code column,
        // so the text set next becomes the code of the new row.
        QCOMPARE(g->EditRow(), 6);
        QCOMPARE(g->ColKey(g->EditCol()), QStringLiteral("Code"));
        g->SetEditText(QStringLiteral("TaxNo"));
        QVERIFY(g->FinishEdit());
        QVERIFY(Type(g, 6, QStringLiteral("Name"), QStringLiteral("税号")));
        QVERIFY(Type(g, 6, QStringLiteral("Cont"), QStringLiteral("91110000")));
        // A system row stays, with the reason.
        g->Select(RowOfCode(g, QStringLiteral("CorpName")), g->ColIndex(QStringLiteral("Name")));
        // The click itself succeeds, as the button is enabled for a system row too. The refusal
        // comes as a message from the command, and no confirmation is asked.
        QVERIFY(Click(dlg, QStringLiteral("Delete")));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("[单位名称]是系统数据，不能删除！只能删除自己增加的参数。")});
        QCOMPARE(g->Rows(), 7);
        // An own row goes after the confirmation.
        dialogs->clear();
        g->Select(RowOfCode(g, QStringLiteral("PROJTYPE")), g->ColIndex(QStringLiteral("Name")));
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(Click(dlg, QStringLiteral("Delete")));
        // The expected text includes the padding of 25 blanks after the heading and a carriage
        // return after each listed name, so the comparison fails on a change of layout as well as
        // of wording.
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("删除下列行：") + QString(25, QLatin1Char(' ')) + QStringLiteral("\r\r项目\r")});
        QCOMPARE(RowOfCode(g, QStringLiteral("PROJTYPE")), -1);
        QCOMPARE(set.scalar(QStringLiteral("Select Count(*) From Sys_Info Where ID=4")), QStringLiteral("1")); // not before 保存
        QVERIFY(Click(dlg, QStringLiteral("Save")));
        QCOMPARE(set.scalar(QStringLiteral("Select Count(*) From Sys_Info Where ID=4")), QStringLiteral("0"));
        QStringList stored;
        for (const char* f : {"ID", "OrderNo", "Name", "Cont", "IsOrg"})
            stored << set.scalar(QStringLiteral("Select %1 From Sys_Info Where Code='TaxNo'").arg(QLatin1String(f)));
        // The new record gets 6 as ID and as OrderNo although only five rows are left after the
        // deletion. The numbers continue after the highest stored one, 5, and are not the row's
        // position in the grid.
        QCOMPARE(stored, (QStringList{"6", "6", "税号", "91110000", "False"}));
        // Saved, the new row is an ordinary stored row.
        const int tax = RowOfCode(g, QStringLiteral("TaxNo"));
        QCOMPARE(g->RowData(tax).toInt(), 6);
        QVERIFY(!dlg.IsDirty());
        dlg.Unload();
    }

    // A change that cannot be stored is refused with the reason; the edits
    // stay in the grid to be corrected.
    void unstorableChangesStayInTheGrid_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << "" << "单位资料未能保存：新增参数[备注]的编码不能为空！";
        // The stored code is CorpName. The clash with "corpname" shows that codes are compared
        // without regard to case when they are checked for duplicates.
        QTest::newRow("code taken") << "corpname" << "单位资料未能保存：编码[corpname]已经存在，请输入其他编码！";
    }
    void unstorableChangesStayInTheGrid()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        // This valid edit is made next to the faulty row on purpose. It shows below that one bad
        // row holds back the whole save: the old company name is still in the table after the
        // refusal.
        QVERIFY(Type(g, RowOfCode(g, QStringLiteral("CorpName")), QStringLiteral("Cont"), QStringLiteral("改过")));
        dlg.RunCommand(QStringLiteral("Add"));
        g->SetEditText(code);
        QVERIFY(g->FinishEdit());
        QVERIFY(Type(g, 6, QStringLiteral("Name"), QStringLiteral("备注")));
        QVERIFY(Click(dlg, QStringLiteral("Save")));
        QCOMPARE(dialogs->messages(), QStringList{message});
        QCOMPARE(g->Rows(), 7);
        QCOMPARE(Cell(g, QStringLiteral("CorpName"), QStringLiteral("Cont")), QStringLiteral("改过"));
        QCOMPARE(set.scalar(QStringLiteral("Select Cont From Sys_Info Where ID=1")), QStringLiteral("测试公司"));
        // Corrected, it is stored.
        QVERIFY(Type(g, 6, QStringLiteral("Code"), QStringLiteral("Memo")));
        QVERIFY(Click(dlg, QStringLiteral("Save")));
        QCOMPARE(set.scalar(QStringLiteral("Select Name From Sys_Info Where Code='Memo'")), QStringLiteral("备注"));
        QCOMPARE(set.scalar(QStringLiteral("Select Cont From Sys_Info Where ID=1")), QStringLiteral("改过"));
        dlg.Unload();
    }

    // 修改 edits the current cell, 取消 discards after asking, 设置 is greyed.
    void theOtherToolBarButtons()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        const int corp = RowOfCode(g, QStringLiteral("CorpName"));
        g->Select(corp, g->ColIndex(QStringLiteral("IsOrg"))); // outside the typed columns: the content is meant
        QVERIFY(Click(dlg, QStringLiteral("Edit")));
        QVERIFY(g->IsEditing());
        QCOMPARE(g->EditRow(), corp);
        QCOMPARE(g->ColKey(g->EditCol()), QStringLiteral("Cont"));
        g->SetEditText(QStringLiteral("改过"));
        QVERIFY(g->FinishEdit());
        // A cell that takes no edit says so.
        g->Select(RowOfCode(g, QStringLiteral("ZYLB")), g->ColIndex(QStringLiteral("Cont")));
        // The button is enabled for a locked cell as well, so the click returns true. The only
        // signs of the refusal are the message and that no editor opens.
        QVERIFY(Click(dlg, QStringLiteral("Edit")));
        QVERIFY(!g->IsEditing());
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("[内容]这一项不能修改！")});
        dialogs->clear();
        // 取消, kept.
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(Click(dlg, QStringLiteral("Cancel")));
        QCOMPARE(Cell(g, QStringLiteral("CorpName"), QStringLiteral("Cont")), QStringLiteral("改过"));
        // 取消, discarded.
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(Click(dlg, QStringLiteral("Cancel")));
        QCOMPARE(dialogs->messages().size(), 2);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("确实要放弃未保存的修改吗？")));
        QCOMPARE(Cell(g, QStringLiteral("CorpName"), QStringLiteral("Cont")), QStringLiteral("测试公司"));
        QVERIFY(!dlg.IsDirty());
        dialogs->clear();
        QVERIFY(!Click(dlg, QStringLiteral("Set")));
        dlg.Unload();
    }

    // 打印 previews what the grid shows, an unsaved edit included (also one
    // still being typed), on the grid template of the program's report folder.
    void printPreviewsTheGrid_data()
    {
        QTest::addColumn<bool>("editFinished");
        QTest::newRow("edit finished") << true;
        QTest::newRow("edit still open") << false;
    }
    void printPreviewsTheGrid()
    {
        QFETCH(bool, editFinished);
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        const QString before = SysSetting().DftPathRpt;
        SysSetting().DftPathRpt = qEnvironmentVariable("VELBO_PROGRAM_DIR") + QStringLiteral("/Report");
        // A failed QVERIFY returns from the test early. The guard puts the global report path back
        // on that way out too, so later tests do not inherit it.
        const auto restore = qScopeGuard([&] { SysSetting().DftPathRpt = before; });
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        g->Select(RowOfCode(g, QStringLiteral("CorpName")), g->ColIndex(QStringLiteral("Cont")));
        QVERIFY(Click(dlg, QStringLiteral("Edit")));
        g->SetEditText(QStringLiteral("未存的名称"));
        // In the second case the editor is left open, and the preview must take over its text by
        // itself. Without that the search in the printed sheet would find only the stored name.
        if (editFinished)
            QVERIFY(g->FinishEdit());
        QStringList seen;
        bool found = false;
        int pages = 0;
        // The preview is shown during the click below, so the hook has to be installed first. It
        // plays the operator: it reads the pages and then unloads the form, which lets the modal
        // call return.
        forms::ModalHookScope hook([&](forms::Form& f) {
            seen << f.Name();
            if (auto* p = qobject_cast<frmPreview*>(&f)) {
                pages = p->PageCount();
                const report::Sheet printed = p->Pages().ExportSheet();
                // Rows and columns of the printed sheet count from 1 up to and including the
                // totals, unlike the grid, whose header is row 0.
                for (int r = 1; r <= printed.Rows(); ++r)
                    for (int c = 1; c <= printed.Cols(); ++c)
                        found = found || report::DisplayText(printed, r, c) == QStringLiteral("未存的名称");
            }
            f.Unload();
        });
        QVERIFY(Click(dlg, QStringLiteral("PrintPreview")));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        QCOMPARE(seen, QStringList{QStringLiteral("frmPreview")});
        QCOMPARE(pages, 1);
        QVERIFY(found);
        // Printing does not save, so the edit is still pending and closing asks about it.
        dialogs->QueueMsgResult(ui::vbNo); // leave without saving
        dlg.Unload();
    }

    // 导出 writes what the grid shows, a cell still being typed included,
    // from the tool bar and from the grid's menu alike.
    void exportTakesTheOpenEdit_data()
    {
        QTest::addColumn<bool>("fromPopup");
        QTest::newRow("tool bar") << false;
        QTest::newRow("grid menu") << true;
    }
    void exportTakesTheOpenEdit()
    {
        QFETCH(bool, fromPopup);
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        QTemporaryDir dir;
        dlgSysInfo dlg;
        dlg.Show();
        grid::GridModel* g = dlg.grdPage;
        g->Select(RowOfCode(g, QStringLiteral("CorpName")), g->ColIndex(QStringLiteral("Cont")));
        QVERIFY(Click(dlg, QStringLiteral("Edit")));
        g->SetEditText(QStringLiteral("未存的名称"));
        QVERIFY(g->IsEditing());
        // This answer is for the question that follows the export. The one queued at the end of
        // the test is for the unsaved edit on closing, so the two must stay in this order.
        dialogs->QueueMsgResult(ui::vbNo); // do not open the folder
        // The hook fills in the export form while the command waits for it. The temporary folder
        // is inserted at the top of the path list and then selected by index 0, so the file lands
        // where the test looks for it.
        forms::ModalHookScope hook([&](forms::Form& f) {
            static_cast<forms::ComboBox*>(f.Controls().Item(QStringLiteral("lstType")))->ChooseEntry(2); // CSV
            auto* folder = static_cast<forms::ComboBox*>(f.Controls().Item(QStringLiteral("cmbFilePath")));
            folder->AddItem(dir.path(), 0);
            folder->SetListIndex(0);
            f.Controls().Item(QStringLiteral("txtFileName"))->SetText(QStringLiteral("info"));
            static_cast<forms::CommandButton*>(f.Controls().Item(QStringLiteral("cmdOk")))->OperatorClick();
        });
        if (fromPopup)
            dlg.PopupCommand(3);
        else
            QVERIFY(Click(dlg, QStringLiteral("Export")));
        // The export has closed the editor and taken its text into the grid. The cell check below
        // shows that the text was kept and not thrown away.
        QVERIFY(!g->IsEditing());
        QFile f(dir.filePath(QStringLiteral("info.csv")));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(dialogs->messages().join('|')));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("未存的名称")));
        QCOMPARE(Cell(g, QStringLiteral("CorpName"), QStringLiteral("Cont")), QStringLiteral("未存的名称"));
        dialogs->QueueMsgResult(ui::vbNo); // leave without saving
        dlg.Unload();
    }

    void withoutAnOpenSetItSaysSo()
    {
        // This test creates no AccountSet, and the reset drops whatever session is current, so the
        // result does not depend on which test ran before.
        CurrentSession().Reset();
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        QVERIFY(!dlg.IsShown());
        QCOMPARE(dialogs->messages(), QStringList{NoOpenSetText()});
    }

    // At every font size the headers and the texts that fit their columns at
    // the standard size show whole: the columns grow with the form.
    void textsStayWholeAtEveryFontSize_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("标准") << "NormalSize";
        QTest::newRow("中等") << "MiddleSize";
        QTest::newRow("大字体") << "LargeSize";
    }
    void textsStayWholeAtEveryFontSize()
    {
        QFETCH(QString, setting);
        AccountSet set;
        const QString address = QStringLiteral("上海市浦东新区世纪大道100号");
        // replaceRows is not called here, because the test needs the CorpAddress row that comes
        // with a new set.
        QVERIFY(set.conn()->Execute(QStringLiteral("Update Sys_Info Set Cont=? Where Code='CorpAddress'"), {address}));
        // The places of the forms are kept in the set, where the fonts are applied.
        QVERIFY(set.conn()->Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS RegPostion (Name VARCHAR(255), State INTEGER, Left FLOAT, Top FLOAT, Width FLOAT, Height FLOAT)")));
        // The store has to be in place, and the font size chosen, before Show, because the form
        // takes its fonts and scale while it opens.
        SetPosStoreDb(set.conn());
        SysSetting().SysFontSize = setting;
        // The guard is declared after the set and so runs before the set is destroyed. The
        // position store therefore lets go of the set's connection while that still exists.
        const auto restore = qScopeGuard([] {
            SysSetting().SysFontSize = QStringLiteral("NormalSize");
            ResetPosStore();
        });
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        QApplication::processEvents();
        auto* view = dlg.findChild<grid::GridView*>();
        QVERIFY(view);
        grid::GridModel* g = dlg.grdPage;
        QCOMPARE(g->FontSize(), float(setting == QLatin1String("NormalSize") ? 9 : CtrlFontSize(setting)));
        // The count guards against an empty success: a check that looked at no texts would also
        // report none cut. The test asks for more than 10 at the end.
        int checked = 0;
        const QStringList cut = testsupport::CutGridTexts(*view, &checked);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        QCOMPARE(g->LayoutScale(), dlg.LayoutScale());
        // Among them the header of the check column, a code and a long content.
        const int row = RowOfCode(g, QStringLiteral("CorpAddress"));
        // Only a row inside the visible part of the grid can be measured, so the address row must
        // lie below the header and before the last visible row.
        QVERIFY(row > 0 && row < g->FixedRows() + g->VisibleRowCount());
        const std::pair<int, const char*> cells[] = {{0, "IsOrg"}, {row, "Code"}, {row, "Cont"}};
        for (const auto& [r, key] : cells) {
            // Both conditions are needed. A text too wide even at the standard size is outside the
            // promise, so fitsDesign proves that these three cells are covered by the check above,
            // and fits() proves that they show whole now.
            const testsupport::GridTextFit fit = testsupport::FitOfGridText(*view, r, g->ColIndex(QLatin1String(key)));
            QVERIFY2(fit.fitsDesign && fit.fits(), key);
        }
        QCOMPARE(g->TextMatrix(row, g->ColIndex(QStringLiteral("Cont"))), address);
        QVERIFY(checked > 10);
        dlg.Unload();
    }

    // The window is kept between openings: opened at 大字体 and again after
    // the switch back to 标准 it has its design size, fonts and columns back.
    void keptWindowFollowsTheSwitchBackToTheStandardSize()
    {
        AccountSet set;
        QVERIFY(set.conn()->Execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS RegPostion (Name VARCHAR(255), State INTEGER, Left FLOAT, Top FLOAT, Width FLOAT, Height FLOAT)")));
        SetPosStoreDb(set.conn());
        const auto restore = qScopeGuard([] {
            SysSetting().SysFontSize = QStringLiteral("NormalSize");
            ResetPosStore();
        });
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        grid::GridModel* g = dlg.grdPage;
        SysSetting().SysFontSize = QStringLiteral("LargeSize");
        dlg.Show();
        QApplication::processEvents();
        QVERIFY(dlg.LayoutScale() > 1);
        QCOMPARE(g->FontSize(), 13.0f);
        // The large measures are taken while the window is open at that size. Later they prove
        // that width and column really shrank, beyond the scale reading 1 again.
        const int largeWidth = dlg.Width();
        const int largeColumn = g->ColWidthPixels(g->ColIndex(QStringLiteral("Cont")));
        dlg.Unload();

        // The setting changes while the window is unloaded, so the second Show of the same object
        // has to undo the earlier scaling. If it scaled from the current size instead of the
        // design size, the checks against DesignBounds would fail.
        SysSetting().SysFontSize = QStringLiteral("NormalSize");
        dlg.Show();
        QApplication::processEvents();
        QVERIFY(dlg.IsShown());
        QCOMPARE(dlg.LayoutScale(), 1.0);
        QCOMPARE(g->LayoutScale(), 1.0);
        QCOMPARE(g->FontSize(), float(kDesignFontSize));
        QCOMPARE(dlg.Width(), dlg.DesignBounds().width());
        QCOMPARE(dlg.Height(), dlg.DesignBounds().height());
        QVERIFY(dlg.Width() < largeWidth);
        QVERIFY(g->ColWidthPixels(g->ColIndex(QStringLiteral("Cont"))) < largeColumn);
        auto* view = dlg.findChild<grid::GridView*>();
        QVERIFY(view);
        const QStringList cut = testsupport::CutGridTexts(*view);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        dlg.Unload();
    }

    void emptyTableGivesAnEmptyGrid()
    {
        AccountSet set;
        QVERIFY(set.conn()->Execute(QStringLiteral("Delete From Sys_Info")));
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        // Only the header row is left. An empty table is a normal state and must not bring up a
        // message.
        QCOMPARE(dlg.grdPage->Rows(), 1);
        QVERIFY(dialogs->messages().isEmpty());
        dlg.Unload();
    }
};

// The application object has to exist before any dialog is created, since Qt widgets cannot be
// built without it. The result of qExec becomes the exit code, so a failed test makes the program
// end with a value other than 0.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstDlgSysInfo t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dlgsysinfo.moc"
