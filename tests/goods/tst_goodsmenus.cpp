// The goods form's right-click menus of its detail grids and the group
// tree's delete and rights entries, driven by clicks on the real widgets on
// both kinds of set: the stock recomputed from its lines, price rows added,
// made the default and deleted, components added, deleted by their own
// row and numbered by code, the rights and the audit lock of each entry,
// goods groups deleted under their rules, and the product without bills of
// materials.
#include "../PermSupport.h"
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "GoodsTestSupport.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "goods/forms/GoodsDetailTabs.h"
#include "goods/forms/GoodsMenus.h"
#include "goods/forms/Module.h"
#include "goods/forms/frmGoods.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/panes/TabControl.h"
#include "platform/runtime/Convert.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "security/forms/dlgPerm.h"
#include "trees/forms/TreeIndex.h"
#include <QApplication>
#include <QTabBar>
#include <QTest>

using billtest::Column;
using billtest::Count;
using billtest::Exec;
using billtest::Value;

namespace {

const QStringList kTables{"Pub_CJB", "Pub_CJGroup", "JXC_CK",      "JXC_CKCJB", "JXC_IOCK",
                          "JXC_IOCKCJB", "Pub_CJPrice", "SC_BOM", "Sys_Permission"};

// Groups 1 食品 (2 饮料 and the empty 3 below it) and 5 百货. Goods P (the
// product), A in 2; B, C in 5. P's stock row in 总仓 says 99 while its
// lines give 6 there and 3 in 门店. P's price rows 1 and 2; its components C
// (row 12) and A (row 13); row 2 of SC_BOM is B's, 2 also being A's goods ID.
bool Fill()
{
    const QList<QVariantList> groups{{1, 0, 1, "01", "食品"}, {2, 1, 1, "0101", "饮料"}, {3, 1, 2, "0102", "空组"},
                                     {5, 0, 2, "02", "百货"}};
    for (const auto& g : groups)
        if (!Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)"), g))
            return false;
    const QList<QVariantList> goods{{1, 2, 1, "P", "成品", 1.0, 2.0}, {2, 2, 2, "A", "配件", 1.0, 2.0},
                                    {3, 5, 1, "B", "毛巾", 1.0, 2.0}, {4, 5, 2, "C", "螺丝", 1.0, 2.0}};
    for (const auto& m : goods)
        if (!Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name, CostPrice, SalePrice, CheckFlag) "
                                 "Values (?, ?, ?, ?, ?, ?, ?, 0)"),
                  m))
            return false;
    billtest::Head in;
    in.id = 1;
    in.code = QStringLiteral("RK01");
    return Exec(QStringLiteral("Insert Into JXC_CK (ID, ParentID, OrderNo, Code, Name) Values "
                               "(1, 0, 1, '01', '总仓'), (2, 0, 2, '02', '门店')")) &&
           Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount) Values ('总仓', 'P', 99, 40)")) &&
           billtest::InsertHead(in) && billtest::InsertLine("JXC_IOCKCJB", 1, "RK01", "P", 10, 1) &&
           billtest::InsertLine("JXC_IOCKCJB", 2, "RK01", "P", 4, -1) &&
           billtest::InsertLine("JXC_IOCKCJB", 3, "RK01", "P", 3, 1, QStringLiteral("门店")) &&
           Exec(QStringLiteral("Insert Into Pub_CJPrice (ID, Code, Unit, CostPrice, SalePrice, OrderNo) Values "
                               "(1, 'P', '个', 4.25, 6.5, 1), (2, 'P', '箱', Null, 50, 2), (3, 'A', '个', 9, 9, 1)")) &&
           Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) Values "
                               "(12, 'P', 'C', '螺丝', 2, 1), (13, 'P', 'A', '配件', 1, 2), (2, 'B', 'C', '螺丝', 1, 1)"));
}

tree::Node NodeOf(frmGoods& f, long id)
{
    const QString key = QString::number(id) + QStringLiteral("K");
    return IsExistNode(key, f.treeGroup) ? f.treeGroup->Nodes().Item(key) : tree::Node();
}

QStringList Codes(const grid::GridModel& g)
{
    QStringList out;
    const int c = g.ColIndex(QStringLiteral("Code"));
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

QString CellOf(const grid::GridModel& g, int row, const char* key) { return g.TextMatrix(row, g.ColIndex(QLatin1String(key))); }

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A click on the row of the code in the goods list.
void ClickGoods(frmGoods& f, const QString& code)
{
    auto* view = grid::GridView::Find(f.grdPage);
    QVERIFY(view);
    const int row = Codes(*f.grdPage).indexOf(code) + f.grdPage->FixedRows();
    QVERIFY(row >= f.grdPage->FixedRows());
    const QPoint at = view->CellRect(row, f.grdPage->ColIndex(QStringLiteral("Code"))).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    Settle();
    QCOMPARE(f.grdPage->Row(), row);
}

void ClickTab(frmGoods& f, int tab)
{
    auto* view = f.tabsDetail->findChild<panes::TabControl*>(QStringLiteral("TabProp"));
    QVERIFY(view);
    QTest::mouseClick(view->tabBar(), Qt::LeftButton, {}, view->tabBar()->tabRect(tab).center());
    Settle();
    QCOMPARE(f.tabsDetail->CurrentTab(), tab);
}

// A right click on a data row of a detail grid, the menu answered with
// choice (0 dismisses it); the entries the menu showed.
QList<int> RightClick(frmGoods& f, cmdbars::ScriptedPopups& popups, int tab, int row, int choice)
{
    grid::GridView* view = f.tabsDetail->View(tab);
    grid::GridModel* g = f.tabsDetail->Grid(tab);
    popups.clear();
    if (choice)
        popups.QueueChoice(choice);
    else
        popups.QueueDismiss();
    const int col = g->ColIndex(tab == 0 ? QStringLiteral("CKName") : QStringLiteral("Unit"));
    g->ShowCell(row, col);
    Settle();
    const QPoint at = view->CellRect(row, col).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
    Settle();
    return popups.shown().isEmpty() ? QList<int>{} : popups.shown().last().ids;
}

QList<int> Ids(int menu)
{
    QList<int> out;
    for (const GoodsMenuEntry& e : GoodsMenuEntries(menu))
        out << e.id;
    return out;
}

} // namespace

class TstGoodsMenus : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
    }

    // The form over the set, P listed and shown in the detail tabs.
    void showP(frmGoods& f, long msgID = 0)
    {
        f.Init(0, nullptr);
        if (msgID)
            f.SetMsgID(msgID);
        f.Show(forms::vbModeless);
        f.activateWindow();
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        Settle();
        QStringList listed = Codes(*f.grdPage);
        listed.sort();
        QCOMPARE(listed, (QStringList{"A", "P"}));
        ClickGoods(f, QStringLiteral("A"));
        ClickGoods(f, QStringLiteral("P"));
        QVERIFY(f.tabsDetail->Goods());
        QCOMPARE(f.tabsDetail->Goods()->Code, QStringLiteral("P"));
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }
    void init()
    {
        UserPerms().Clear();
        LoginUser().UserID = 1;
        SoftParm().BomSwitch = 0;
    }

    // The stock grid's menu: its stock rebuilt from the lines in every
    // warehouse, the limits kept, the tab shown again.
    void stockMenu_data() { dbtest::AddKindRows(); }
    void stockMenu()
    {
        QFETCH(int, kind);
        open(kind);
        cmdbars::ScriptedPopupsScope popups;
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        showP(f);
        grid::GridModel& stock = *f.tabsDetail->Grid(GoodsDetailTabs::tabStock);
        QCOMPARE(CellOf(stock, 1, "Amount"), QStringLiteral("99"));
        QCOMPARE(RightClick(f, *popups, 0, 1, 11), Ids(5));
        QCOMPARE(Ids(5), (QList<int>{11, 1127}));
        QCOMPARE(goodstest::Column(stock, QStringLiteral("CKName")), (QStringList{"总仓", "门店"}));
        QCOMPARE(goodstest::Column(stock, QStringLiteral("Amount")), (QStringList{"6", "3"}));
        QCOMPARE(rt::Val(Value("JXC_CKCJB", "Amount", "CKName = '总仓' And CLCode = 'P'")), 6.0);
        QCOMPARE(rt::Val(Value("JXC_CKCJB", "Amount", "CKName = '门店' And CLCode = 'P'")), 3.0);
        QCOMPARE(rt::Val(Value("JXC_CKCJB", "UpAmount", "CKName = '总仓' And CLCode = 'P'")), 40.0);
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(popups->problems(), QStringList{});
        f.Unload();
    }

    // The price grid's menu: a row added for the goods, a row made its
    // default prices (the stored ones, an empty cost as 0) in the table and
    // the list, rows deleted by their own ID after the question.
    void priceMenu_data() { dbtest::AddKindRows(); }
    void priceMenu()
    {
        QFETCH(int, kind);
        open(kind);
        cmdbars::ScriptedPopupsScope popups;
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        showP(f);
        ClickTab(f, GoodsDetailTabs::tabPrice);
        grid::GridModel& prices = *f.tabsDetail->Grid(GoodsDetailTabs::tabPrice);
        QCOMPARE(goodstest::Column(prices, QStringLiteral("ID")), (QStringList{"1", "2"}));

        QCOMPARE(RightClick(f, *popups, 1, 1, 1125), Ids(3));
        QCOMPARE(Ids(3), (QList<int>{1124, 1126, 1127, 1125}));
        QCOMPARE(rt::Val(Value("Pub_CJB", "CostPrice", "Code = 'P'")), 4.25);
        QCOMPARE(rt::Val(Value("Pub_CJB", "SalePrice", "Code = 'P'")), 6.5);
        const int listRow = Codes(*f.grdPage).indexOf(QStringLiteral("P")) + f.grdPage->FixedRows();
        QCOMPARE(rt::Val(CellOf(*f.grdPage, listRow, "SalePrice")), 6.5);
        // The row under the pointer is the one taken.
        RightClick(f, *popups, 1, 2, 1125);
        QCOMPARE(rt::Val(Value("Pub_CJB", "CostPrice", "Code = 'P'")), 0.0);
        QCOMPARE(rt::Val(Value("Pub_CJB", "SalePrice", "Code = 'P'")), 50.0);
        QCOMPARE(rt::Val(Value("Pub_CJB", "SalePrice", "Code = 'A'")), 2.0);

        RightClick(f, *popups, 1, 1, 1124);
        QCOMPARE(prices.Rows(), 4);
        QCOMPARE(Count("Pub_CJPrice", "Code = 'P'"), 3);
        const QString added = Value("Pub_CJPrice", "ID", "Code = 'P' And ID > 3");
        QVERIFY(goodstest::Column(prices, QStringLiteral("ID")).contains(added));

        // 删除 of row 1: answered No, then Yes.
        dialogs->QueueMsgResult(ui::vbNo);
        RightClick(f, *popups, 1, 1, 1126);
        QCOMPARE(Count("Pub_CJPrice"), 4);
        dialogs->QueueMsgResult(ui::vbYes);
        RightClick(f, *popups, 1, 1, 1126);
        QCOMPARE(Column("Pub_CJPrice", "ID"), (QStringList{"2", "3", added}));
        QStringList shown = goodstest::Column(prices, QStringLiteral("ID"));
        shown.sort();
        QCOMPARE(shown, (QStringList{"2", added}));
        QCOMPARE(popups->problems(), QStringList{});
        f.Unload();
    }

    // The bill-of-materials menu: a component row added as the tab's own
    // 增加 adds it, a component deleted by its own SC_BOM row (never by the
    // goods' ID), the stored components numbered by code.
    void bomMenu_data() { dbtest::AddKindRows(); }
    void bomMenu()
    {
        QFETCH(int, kind);
        open(kind);
        cmdbars::ScriptedPopupsScope popups;
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        showP(f);
        ClickTab(f, GoodsDetailTabs::tabBom);
        grid::GridModel& bom = *f.tabsDetail->Grid(GoodsDetailTabs::tabBom);
        QCOMPARE(Codes(bom), (QStringList{"C", "A"}));

        QCOMPARE(RightClick(f, *popups, 2, 1, 17), Ids(4));
        QCOMPARE(Ids(4), (QList<int>{1124, 1126, 1127, 17}));
        QCOMPARE(Column("SC_BOM", "Code", "ParentCode = 'P'", {}, "OrderNo"), (QStringList{"A", "C"}));
        QCOMPARE(Codes(bom), (QStringList{"A", "C"}));

        RightClick(f, *popups, 2, 2, 1124);
        QCOMPARE(Codes(bom), (QStringList{"A", "C", ""}));
        QCOMPARE(Count("SC_BOM"), 3);

        // The new row and A: A's stored row goes, the new one leaves the grid.
        bom.Select(1, 1);
        bom.SetIsSelected(3, true);
        dialogs->QueueMsgResult(ui::vbYes);
        RightClick(f, *popups, 2, 1, 1126);
        QCOMPARE(Codes(bom), (QStringList{"C"}));
        QCOMPARE(Column("SC_BOM", "ID"), (QStringList{"2", "12"}));
        QCOMPARE(popups->problems(), QStringList{});
        f.Unload();
    }

    // Each entry tests its right on the form's command identifier, and the
    // audited bill of materials refuses its changes; nothing is written.
    void entryRights_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("right"); // 0: the audit lock of the bill
        QTest::addColumn<QString>("refusal");
        const QString denied = QStringLiteral("没有对该操作的权限");
        QTest::newRow("增加价格 add") << 1 << 1124 << 2 << denied;
        QTest::newRow("缺省价格 modify") << 1 << 1125 << 3 << denied;
        QTest::newRow("删除价格 delete") << 1 << 1126 << 4 << denied;
        QTest::newRow("增加组件 add") << 2 << 1124 << 2 << denied;
        QTest::newRow("删除组件 delete") << 2 << 1126 << 4 << denied;
        QTest::newRow("按编码排序 modify") << 2 << 17 << 3 << denied;
        QTest::newRow("audited: 增加") << 2 << 1124 << 0 << "已经审核不能再增加";
        QTest::newRow("audited: 删除") << 2 << 1126 << 0 << "已经审核不能再删除";
        QTest::newRow("audited: 排序") << 2 << 17 << 0 << "已经审核不能再修改";
    }
    void entryRights()
    {
        QFETCH(int, tab);
        QFETCH(int, id);
        QFETCH(int, right);
        QFETCH(QString, refusal);
        open(db::KindFile);
        if (right == 0)
            QVERIFY(Exec(QStringLiteral("Update Pub_CJB Set CheckFlag = 1 Where Code = 'P'")));
        if (right != 0)
            QCOMPARE(GoodsMenuRight(id), right);
        ui::ScriptedDialogsScope dialogs;
        LoginUser().UserID = 77;
        QList<int> held{1, 2, 3, 4, 5, 6, 7};
        held.removeAll(right);
        testsupport::GrantOpers(77, 1245, held);
        frmGoods f;
        showP(f, 1245);
        ClickTab(f, tab);
        grid::GridModel& g = *f.tabsDetail->Grid(tab);
        const int rows = g.Rows();
        g.Select(1, 1);
        const QStringList before = billtest::Snapshot({"Pub_CJB", "Pub_CJPrice", "SC_BOM"});
        dialogs->clear();
        f.ProcMenuCommand(id);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(refusal), qPrintable(dialogs->messages().first()));
        QCOMPARE(billtest::Snapshot({"Pub_CJB", "Pub_CJPrice", "SC_BOM"}), before);
        QCOMPARE(g.Rows(), rows);
        f.Unload();
    }

    // 删除分组 from the tree's menu and tool bar: refused with groups below or
    // goods in it and without the delete right of the groups; an empty group
    // goes after the question, from the table and the tree.
    void deleteGroup_data() { dbtest::AddKindRows(); }
    void deleteGroup()
    {
        QFETCH(int, kind);
        open(kind);
        cmdbars::ScriptedPopupsScope popups;
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        QCOMPARE(Ids(1).value(3), 1037);
        auto fromMenu = [&](long group) {
            f.treeGroup->OperatorClick(NodeOf(f, group));
            popups->clear();
            popups->QueueChoice(1037);
            f.treeGroup->OperatorMouseDown(2, 0, 0, 0);
            Settle();
        };
        const struct { long group; const char* message; } refused[] = {
            {1, "不能删除此目录,请先删除该目录的子目录!"},
            {2, "不能删除此目录,该目录下还有2个商品,请先删除或移走该目录下的商品!"},
        };
        for (const auto& r : refused) {
            dialogs->clear();
            fromMenu(r.group);
            QCOMPARE(dialogs->messages(), QStringList{QString::fromUtf8(r.message)});
        }
        QCOMPARE(Count("Pub_CJGroup"), 4);

        // Without the right to delete groups.
        LoginUser().UserID = 77;
        testsupport::GrantOpers(77, 1034, {1, 2, 3});
        dialogs->clear();
        fromMenu(3);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("没有对该操作的权限")));
        testsupport::GrantOpers(77, 1034, {1, 2, 3, 4});

        // The question answered Cancel, then OK through the tool bar.
        dialogs->clear();
        dialogs->QueueMsgResult(ui::vbCancel);
        fromMenu(3);
        QCOMPARE(dialogs->messages().value(0), QStringLiteral("确实要删除分组：\r\r0102|空组吗？"));
        QCOMPARE(Count("Pub_CJGroup", "ID = 3"), 1);
        dialogs->QueueMsgResult(ui::vbOK);
        QVERIFY(f.tbrGroup->ClickButton(QStringLiteral("GroupDel")));
        QCOMPARE(Count("Pub_CJGroup", "ID = 3"), 0);
        QVERIFY(NodeOf(f, 3).IsNothing());
        QCOMPARE(Count("Pub_CJGroup"), 3);
        QCOMPARE(popups->problems(), QStringList{});
        f.Unload();
    }

    // 查看权限设置: refused to an operator who is no administrator; otherwise
    // the permission editor on the goods groups.
    void groupRights()
    {
        open(db::KindFile);
        cmdbars::ScriptedPopupsScope popups;
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        LoginUser().UserID = 77;
        LoginUser().UserName = QStringLiteral("李四");
        testsupport::GrantOpers(77, 1073, {2});
        QStringList opened;
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* perm = qobject_cast<dlgPerm*>(&form);
            QVERIFY(perm);
            opened << QStringLiteral("%1 %2 %3").arg(form.Name()).arg(perm->GroupMode()).arg(perm->treeRpt->Tag().toString());
            form.Unload();
        });
        popups->QueueChoice(1034);
        f.treeGroup->OperatorMouseDown(2, 0, 0, 0);
        QCOMPARE(opened, QStringList{});
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("用户李四没有对该操作的权限，请联系管理员为您开通权限！\r\r"
                                            "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！")});
        testsupport::GrantOpers(77, 1073, {1, 2});
        popups->QueueChoice(1034);
        f.treeGroup->OperatorMouseDown(2, 0, 0, 0);
        QCOMPARE(opened, QStringList{QStringLiteral("dlgPerm 1 Pub_CJGroup")});
        QVERIFY(!NodeOf(f, 1).IsNothing()); // the tree again
        f.Unload();
    }

    // The product without bills of materials: the tab is not offered, not
    // opened by the saved setting or a call, and the bill is never read.
    void noBillsOfMaterials_data() { dbtest::AddKindRows(); }
    void noBillsOfMaterials()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        SaveRegSetting(QStringLiteral("frmGoodsTabPropCurTab"), 2);
        SoftParm().BomSwitch = 1;
        {
            frmGoods f;
            showP(f);
            QVERIFY(!f.tabsDetail->Tabs()->TabVisible(GoodsDetailTabs::tabBom));
            QCOMPARE(f.tabsDetail->CurrentTab(), int(GoodsDetailTabs::tabStock));
            f.tabsDetail->SetCurrentTab(GoodsDetailTabs::tabBom);
            QCOMPARE(f.tabsDetail->CurrentTab(), int(GoodsDetailTabs::tabStock));
            ClickTab(f, GoodsDetailTabs::tabPrice);
            ClickGoods(f, QStringLiteral("A"));
            ClickGoods(f, QStringLiteral("P"));
            grid::GridModel& bom = *f.tabsDetail->Grid(GoodsDetailTabs::tabBom);
            QCOMPARE(bom.Rows(), bom.FixedRows());
            f.Unload();
        }
        SoftParm().BomSwitch = 0;
        frmGoods f;
        showP(f);
        QVERIFY(f.tabsDetail->Tabs()->TabVisible(GoodsDetailTabs::tabBom));
        f.Unload();
    }
};

QTEST_MAIN(TstGoodsMenus)
#include "tst_goodsmenus.moc"
