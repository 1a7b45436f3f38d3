// The company information dialog on a scratch account set, with the grid
// definitions of the shipped system database.
#include "AccountSetFixture.h"
#include "TestSupport.h"
#include "accounts/forms/dlgSysInfo.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <QApplication>
#include <QTest>

using acctest::AccountSet;

namespace {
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
    return g->UserEdit(row, g->ColIndex(key), QStringLiteral("1"));
}
} // namespace

class TstDlgSysInfo : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    static void replaceRows(AccountSet& set)
    {
        QVERIFY(set.conn()->Execute(QStringLiteral("Delete From Sys_Info")));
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
    static void denyUser(long object, QSet<int> opers)
    {
        LoginUser().UserName = QStringLiteral("Clerk");
        LoginUser().UserID = 5;
        clsUserPerm perm;
        perm.UserID = 5;
        perm.ObjID = object;
        perm.Opers = opers;
        UserPerms().Set(perm);
    }

private slots:
    void initTestCase()
    {
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        SoftParm().SoftID = 0;
        InitGridDispFromDB();
        QVERIFY(gGridDisp() && gGridDisp()->ByType(529));
    }
    void cleanupTestCase()
    {
        CloseSysDbs();
        m_prog.reset();
    }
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
        QCOMPARE(g->Rows(), 6);
        QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("Code"))), QStringLiteral("编码"));
        QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("ID"))));
        const int corp = RowOfCode(g, QStringLiteral("CorpName"));
        QCOMPARE(g->TextMatrix(corp, g->ColIndex(QStringLiteral("Cont"))), QStringLiteral("测试公司"));
        QCOMPARE(g->RowData(corp).toInt(), 1);
        // Region and project rows show no content, whatever their case and blanks.
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral(" rgntype ")), g->ColIndex(QStringLiteral("Cont"))), QString());
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral("PROJTYPE")), g->ColIndex(QStringLiteral("Cont"))), QString());
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral(" ZYLB")), g->ColIndex(QStringLiteral("Cont"))), QStringLiteral("z2"));
        QVERIFY(dialogs->messages().isEmpty());
        // The tool bar in its order, with its pictures.
        QCOMPARE(dlg.tbrTop->Buttons().Count(), 14);
        QCOMPARE(dlg.tbrTop->Buttons().Item(4)->Key(), QStringLiteral("Export"));
        QCOMPARE(dlg.tbrTop->Buttons().Item(4)->ToolTipText(), QStringLiteral("导出到Excel"));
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
        QVERIFY(!CanEdit(g, RowOfCode(g, QStringLiteral("ZYLB")), QStringLiteral("Cont")));
        QVERIFY(CanEdit(g, RowOfCode(g, QStringLiteral(" ZYLB")), QStringLiteral("Cont")));
        QVERIFY(CanEdit(g, RowOfCode(g, QStringLiteral("ZYLB")), QStringLiteral("Name")));
        QVERIFY(!CanEdit(g, RowOfCode(g, QStringLiteral("CorpName")), QStringLiteral("IsOrg")));
        // Edits stay in the grid: the next opening shows the stored values.
        const int corp = RowOfCode(g, QStringLiteral("CorpName"));
        QVERIFY(g->UserEdit(corp, g->ColIndex(QStringLiteral("Cont")), QStringLiteral("改过")));
        dlg.Unload();
        dlg.Show();
        QCOMPARE(g->TextMatrix(RowOfCode(g, QStringLiteral("CorpName")), g->ColIndex(QStringLiteral("Cont"))), QStringLiteral("测试公司"));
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
        denyUser(object, {2, 3, 4});
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！")});
        QVERIFY(!dlg.IsShown());
        QCOMPARE(dlg.grdPage->Rows(), dlg.grdPage->FixedRows());
    }

    void rightsOfTheRouterCommand()
    {
        AccountSet set;
        replaceRows(set);
        denyUser(900, {1});
        ui::ScriptedDialogsScope dialogs;
        {
            // From the menu (no command identifier): editable, no rights test.
            dlgSysInfo dlg;
            dlg.Show();
            QVERIFY(dlg.GridEditable());
            dlg.RunCommand(QStringLiteral("Add"));
            dlg.PopupCommand(2);
            QVERIFY(dialogs->messages().isEmpty());
            dlg.Unload();
        }
        dlgSysInfo dlg;
        dlg.SetMsgID(900);
        dlg.Show();
        QVERIFY(!dlg.GridEditable());
        QVERIFY(!CanEdit(dlg.grdPage, 1, QStringLiteral("Name")));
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
        auto orderOf = [&](int id) { return set.scalar(QStringLiteral("Select OrderNo From Sys_Info Where ID=?"), {id}).toInt(); };
        g->Select(1, 4);
        dlg.RunCommand(QStringLiteral("Up")); // already first
        QCOMPARE(g->RowData(1).toInt(), 1);
        QCOMPARE(orderOf(1), 1);
        dlg.RunCommand(QStringLiteral("Down"));
        QCOMPARE(g->RowData(1).toInt(), 2);
        QCOMPARE(g->RowData(2).toInt(), 1);
        QCOMPARE(g->Row(), 2);
        QCOMPARE(orderOf(1), 2);
        QCOMPARE(orderOf(2), 1);
        dlg.RunCommand(QStringLiteral("Last"));
        QCOMPARE(g->RowData(5).toInt(), 1);
        QCOMPARE(orderOf(1), 5);
        QCOMPARE(orderOf(5), 4);
        dlg.RunCommand(QStringLiteral("Down")); // already last
        QCOMPARE(orderOf(1), 5);
        dlg.Unload();
    }

    void popupMenuOverTheGrid()
    {
        AccountSet set;
        replaceRows(set);
        ui::ScriptedDialogsScope dialogs;
        cmdbars::ScriptedPopupsScope popups;
        popups->QueueDismiss();
        dlgSysInfo dlg;
        dlg.Show();
        dlg.grdPage->UserMouseDown(1, 4, 2);
        QCOMPARE(popups->shown().size(), 1);
        QCOMPARE(popups->shown().first().title, QStringLiteral("Popup"));
        QCOMPARE(popups->shown().first().ids, (QList<int>{1, 2, 3}));
        QCOMPARE(popups->shown().first().items, (QStringList{"增加参数", "删除参数", "-", "导出信息"}));
        dlg.grdPage->UserMouseDown(1, 4, 1);
        QCOMPARE(popups->shown().size(), 1);
        dlg.Unload();
    }

    void emptyTableGivesAnEmptyGrid()
    {
        AccountSet set;
        QVERIFY(set.conn()->Execute(QStringLiteral("Delete From Sys_Info")));
        ui::ScriptedDialogsScope dialogs;
        dlgSysInfo dlg;
        dlg.Show();
        QCOMPARE(dlg.grdPage->Rows(), 1);
        QVERIFY(dialogs->messages().isEmpty());
        dlg.Unload();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstDlgSysInfo t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dlgsysinfo.moc"
