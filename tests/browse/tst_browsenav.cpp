// The browse form's left side and search bar as the operator uses them, on
// both kinds of set: a click on a group lists the group's rows, a click on a
// navigation value the rows holding it (within the groups when the
// combination is ticked), Enter in the search box narrows the list with the
// typed text (quotes and "%" taken as they are), the advanced search and the
// duplicates list their rows, rows dropped onto a group move there within the
// operator's groups, the chosen navigation lists are kept, and the export
// commands test the export rights.
#include "../PermSupport.h"
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "browse/forms/dlgCustomer.h"
#include "browse/forms/dlgCustomerNavChoose.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/forms/dlgAdvSql.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "grids/GridAuth.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "trees/forms/TreeIndex.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using billtest::Exec;

namespace {

const long kSoft = 8050;
const QStringList kTables{QStringLiteral("Pub_Customer"), QStringLiteral("Pub_CusGroup")};

// The product row and the list columns of the test's customer list.
bool AddDefinitions(db::Connection& sys)
{
    if (!sys.Execute(QStringLiteral("Insert Into SoftParm (SoftID, Name, Caption, GridType, TableGroup, TableName, "
                                    "ViewName, ParentKey, StrNavIndex) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {qlonglong(kSoft), "客户测试", "客户测试", qlonglong(kSoft), "Pub_CusGroup", "Pub_Customer", "",
                      "GroupID", "11570,11575"}))
        return false;
    // The definition row of the grid type (the advanced search's layout).
    if (!sys.Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, SoftID, Name, Caption, tblName, "
                                    "TableGroup, TGField, MsgID, NeedAuth, RowHeight, ColWidth, lblWidth, SpaceColWidth, "
                                    "SpaceRowHeight, StrNavIndex) Values (?, 0, ?, 0, ?, ?, ?, ?, ?, 0, 0, 300, 2000, 1000, "
                                    "100, 60, ?)"),
                     {qlonglong(kSoft), qlonglong(kSoft), "客户测试", "客户测试", "Pub_Customer", "Pub_CusGroup", "GroupID",
                      "11570,11575"}))
        return false;
    const QList<QVariantList> cols{{1, "ID", "编号ID", 0, 3, 1, 0},         {2, "Code", "编码", 1200, 0, 0, 1},
                                   {3, "Name", "名称", 2400, 0, 0, 1},      {4, "HeadShip", "职务", 1200, 0, 0, 1},
                                   {5, "MemGrade", "等级", 1200, 0, 0, 1},  {6, "EmpMan", "业务员", 1200, 0, 0, 1},
                                   {7, "LinkCall", "电话", 1500, 0, 0, 1},  {8, "GroupName", "分组", 1200, 0, 0, 1}};
    for (const auto& c : cols)
        if (!sys.Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                                        "Alignment, Format, IsHidden, SqlNo, SQLFlag, DBNotExist, FlagC) "
                                        "Values (?, ?, ?, ?, ?, ?, ?, 1, '', ?, ?, ?, 0, 0)"),
                         {qlonglong(kSoft), c[0], c[1], c[2], c[2], c[3], c[4], c[5], c[1] == QStringLiteral("Code") ? 1 : 0,
                          c[6]}))
            return false;
    return true;
}

// Groups 1 批发 (3 华东 below it) and 2 零售; customers C1..C5.
bool Fill()
{
    const QList<QVariantList> groups{{1, 0, 1, "01", "批发"}, {3, 1, 1, "0101", "华东"}, {2, 0, 2, "02", "零售"}};
    for (const auto& g : groups)
        if (!Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)"), g))
            return false;
    const QVariant none;
    const QList<QVariantList> rows{{1, 1, "C1", "O'Brien 商贸", "021-1", "经理", "重点客户", "李明"},
                                   {2, 3, "C2", "100% 纯净", "021-1", "店长", "普通客户", "李明"},
                                   {3, 2, "C3", "纯净水站", "021-2", "经理", "", "赵芳"},
                                   {4, 2, "C4", "O'Brien 分店", none, "", "重点客户", "赵芳"},
                                   {5, 2, "C5", "散客", none, "", "", ""}};
    for (const auto& r : rows)
        if (!Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name, LinkCall, HeadShip, MemGrade, EmpMan) "
                                 "Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                  r))
            return false;
    return true;
}

QStringList Listed(const dlgCustomer& f)
{
    QStringList out;
    const int c = f.grdPage->ColIndex(QStringLiteral("Code"));
    for (int r = f.grdPage->FixedRows(); c >= 0 && r < f.grdPage->Rows(); ++r)
        out << f.grdPage->TextMatrix(r, c);
    out.sort();
    return out;
}

int RowOf(const dlgCustomer& f, const QString& code)
{
    const int c = f.grdPage->ColIndex(QStringLiteral("Code"));
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        if (f.grdPage->TextMatrix(r, c) == code)
            return r;
    return -1;
}

// A mouse click on the node where the tree view shows it.
bool ClickNode(tree::TreeModel* model, tree::TreeView* view, const QString& key)
{
    if (!IsExistNode(key, model))
        return false;
    const QModelIndex index = view->indexOfNode(model->Nodes().Item(key));
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    if (!rect.isValid())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
    return true;
}

// Types the text into the search value box and presses Enter there.
void SearchFor(dlgCustomer& f, const QString& text)
{
    auto* combo = qobject_cast<QComboBox*>(f.cmbValue->View());
    QVERIFY(combo && combo->isVisible());
    QLineEdit* edit = combo->lineEdit();
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
}

int FieldIndex(const dlgCustomer& f, const QString& caption)
{
    for (int i = 0; i < f.cmbField->ListCount(); ++i)
        if (f.cmbField->List(i) == caption)
            return i;
    return -1;
}

} // namespace

class TstBrowseNav : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
    }

    // The form on the test's list, shown, with the group saved as current.
    void show(dlgCustomer& f, long savedGroup)
    {
        SaveRegSetting(QStringLiteral("dlgCustomerCurGroupIndex%1").arg(kSoft), int(savedGroup));
        SaveRegSetting(QStringLiteral("dlgCustomerchkSqlUnion"), 0);
        SaveRegSetting(QStringLiteral("dlgCustomer%1chkShowSelGroup").arg(kSoft), 0);
        f.Init(kSoft, nullptr);
        f.Show(forms::vbModeless);
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        SettingsStore().SettingKey = QStringLiteral("SOFTWARE\\Pelvarin\\velbo\\Setting");
        QVERIFY(OpenDbSys());
        QVERIFY(AddDefinitions(*gDbSys()));
        InitGridDispFromDB();
    }
    void cleanupTestCase()
    {
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }

    // The saved group is listed at load; clicks on the group tree list a
    // group's whole subtree, clicks on navigation values the rows holding
    // them, all groups or, with the combination ticked, the chosen groups.
    void treesFilterTheList_data() { dbtest::AddKindRows(); }
    void treesFilterTheList()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f, 2);
        QCOMPARE(f.treeGroup->SelectedItem().Key(), QStringLiteral("2K"));
        QCOMPARE(Listed(f), (QStringList{"C3", "C4", "C5"}));
        QVERIFY(IsExistNode(QStringLiteral("3K"), f.treeGroup));

        QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("1K")));
        QCOMPARE(f.mCurGroupIndex, 1L);
        QCOMPARE(Listed(f), (QStringList{"C1", "C2"}));

        // The navigation tree: the grades and the employees' names.
        QCOMPARE(f.treeNavigate->Nodes().Item(QStringLiteral("11570K")).Text(), QStringLiteral("客户等级"));
        QCOMPARE(f.treeNavigate->Nodes().Item(QStringLiteral("11575K3C")).Text(), QStringLiteral("赵芳"));
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("11570K11571C")));
        QCOMPARE(Listed(f), (QStringList{"C1", "C4"}));
        QCOMPARE(f.mstrNavText, QStringLiteral("重点客户"));
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("11575K3C")));
        QCOMPARE(Listed(f), (QStringList{"C3", "C4"}));
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("11570K")));
        QCOMPARE(Listed(f), (QStringList{"C1", "C2", "C3", "C4", "C5"}));

        // Combined with the chosen groups (1 and 3 below it).
        auto* box = qobject_cast<QCheckBox*>(f.chkSqlUnion->View());
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QCOMPARE(f.mlngSqlUnion, 1L);
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("11570K11571C")));
        QCOMPARE(Listed(f), QStringList{"C1"});
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("11570K")));
        QCOMPARE(Listed(f), (QStringList{"C1", "C2"}));

        // The group clicked again: the list is not loaded again.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_Customer (ID, GroupID, Code, Name) Values (6, 3, 'C6', '新客户')")));
        QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("1K")));
        QCOMPARE(Listed(f), (QStringList{"C1", "C2"}));
        QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("3K")));
        QCOMPARE(Listed(f), (QStringList{"C2", "C6"}));
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(f.mCurGroupIndex, 3L);
        QVERIFY(f.Unload());
        QCOMPARE(GetRegSetting(QStringLiteral("dlgCustomerCurGroupIndex%1").arg(kSoft)).toInt(), 3);
    }

    // A group tree under one root: the root lists the whole table, and the
    // root saved as current lists nothing at load unless asked to.
    void soleRoot_data() { dbtest::AddKindRows(); }
    void soleRoot()
    {
        QFETCH(int, kind);
        open(kind);
        QVERIFY(Exec(QStringLiteral("Update Pub_CusGroup Set ParentID=10 Where ParentID=0")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, OrderNo, Code, Name) Values (10, 0, 1, '', '所有')")));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f, 10);
        QCOMPARE(f.treeGroup->SelectedItem().Key(), QStringLiteral("10K"));
        QVERIFY(Listed(f).isEmpty());
        QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("2K")));
        QCOMPARE(Listed(f), (QStringList{"C3", "C4", "C5"}));
        QVERIFY(ClickNode(f.treeGroup, f.treeGroupView, QStringLiteral("10K")));
        QVERIFY(f.mstrNodeIndexs.isEmpty());
        QCOMPARE(Listed(f), (QStringList{"C1", "C2", "C3", "C4", "C5"}));
        f.Unload();

        dlgCustomer all;
        all.SetLoadAll(1);
        show(all, 10);
        QCOMPARE(Listed(all), (QStringList{"C1", "C2", "C3", "C4", "C5"}));
        QCOMPARE(dialogs->messages(), QStringList{});
        all.Unload();
    }

    // In a list under approval the navigation node chosen decides whether
    // the batch submission and its column show: "未提交/未通过" shows both,
    // "等待办理" hides both, any other node hides the column only.
    void approvalStateNodes_data() { dbtest::AddKindRows(); }
    void approvalStateNodes()
    {
        QFETCH(int, kind);
        open(kind);
        QVERIFY(Exec(QStringLiteral("Delete From Pub_TypeDetail Where ObjID=9100")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_TypeList Where ID=9100")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, tblName) "
                                    "Values (9100, 0, 1, 'HeadShip', '审批状态', '')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_TypeDetail (ID, ObjID, OrderNo, Code, Name) Values "
                                    "(9101, 9100, 1, '1', '未提交/未通过'), (9102, 9100, 2, '2', '等待办理')")));
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update DBTblList Set StrNavIndex='9100,11570' Where GridType=?"),
                                  {qlonglong(kSoft)}));
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        f.SetNeedAuth(1);
        show(f, 2);
        GridAddAuthCols(f.grdPage, 0);
        const int submit = f.grdPage->ColIndex(QStringLiteral("@AuthSubmit"));
        QVERIFY(submit > 0);
        cmdbars::ToolbarButton* batch = f.tbrTop->Buttons().Item(QStringLiteral("BatchSubmit"));
        QVERIFY(!batch->Visible());
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("9100K9101C")));
        QVERIFY(batch->Visible());
        QVERIFY(!f.grdPage->ColHidden(submit));
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("9100K9102C")));
        QVERIFY(!batch->Visible());
        QVERIFY(f.grdPage->ColHidden(submit));
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("9100K9101C")));
        QVERIFY(ClickNode(f.treeNavigate, f.treeNavigateView, QStringLiteral("11570K11571C")));
        QVERIFY(batch->Visible());
        QVERIFY(f.grdPage->ColHidden(submit));
        f.Unload();
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update DBTblList Set StrNavIndex='11570,11575' Where GridType=?"),
                                  {qlonglong(kSoft)}));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_TypeDetail Where ObjID=9100")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_TypeList Where ID=9100")));
        QCOMPARE(dialogs->messages(), QStringList{});
    }

    // Enter in the search box lists the rows whose field holds the typed
    // text, quotes and "%" included; 所有 and an empty text the chosen
    // group; the group option narrows to the chosen groups; 查询 with an
    // empty box lists every row; the duplicates and the advanced search.
    void searchBar_data() { dbtest::AddKindRows(); }
    void searchBar()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f, 2);
        const int name = FieldIndex(f, QStringLiteral("名称"));
        QVERIFY(name >= 0);
        f.cmbField->ChooseEntry(name);
        QCOMPARE(f.mstrSearchKey, QStringLiteral("Name"));
        QVERIFY(f.cmbValue->Visible());
        QCOMPARE(f.cmbValue->List(0), QStringLiteral("所有"));

        SearchFor(f, QStringLiteral("O'Brien"));
        QCOMPARE(Listed(f), (QStringList{"C1", "C4"}));
        SearchFor(f, QStringLiteral("100%"));
        QCOMPARE(Listed(f), QStringList{"C2"});
        SearchFor(f, QString());
        QCOMPARE(Listed(f), (QStringList{"C3", "C4", "C5"}));
        f.chkShowSelGroup->SetValue(1);
        SearchFor(f, QStringLiteral("O'Brien"));
        QCOMPARE(Listed(f), QStringList{"C4"});
        f.chkShowSelGroup->SetValue(0);

        // 查询 with nothing typed: every row.
        SearchFor(f, QString());
        QVERIFY(f.tbrFind->ClickButton(QStringLiteral("Find")));
        QCOMPARE(Listed(f), (QStringList{"C1", "C2", "C3", "C4", "C5"}));

        // The same telephone number twice; rows without one are no duplicates.
        f.ProcFindDup(QStringLiteral("LinkCall"));
        QCOMPARE(Listed(f), (QStringList{"C1", "C2"}));

        // The advanced search: OK lists its rows, 取消 keeps the list.
        auto run = [&](const QString& text, bool ok) {
            bool found = false;
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* dlg = qobject_cast<dlgAdvSql*>(&form);
                if (dlg && dlg->mCtrlItems) {
                    dlg->chkSelType->SetValue(1);
                    for (ControlItem* item : dlg->mCtrlItems->Items())
                        if (item->FieldName == QStringLiteral("Name") && item->ControlType == ctlComboBox) {
                            dlg->SetFocusTo(item->mCtrl);
                            item->SetText(text);
                            found = item->Text() == text;
                        }
                    dlg->RunCommand(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
                }
                if (form.IsShown())
                    form.Unload();
            });
            f.tbrFind->ClickButton(QStringLiteral("AdvSql"));
            QVERIFY(found);
        };
        run(QStringLiteral("纯净"), true);
        QCOMPARE(Listed(f), (QStringList{"C2", "C3"}));
        run(QStringLiteral("O'Brien"), false);
        QCOMPARE(Listed(f), (QStringList{"C2", "C3"}));
        run(QStringLiteral("O'Brien"), true);
        QCOMPARE(Listed(f), (QStringList{"C1", "C4"}));
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // Rows dragged from the form's list onto a group move there when the
    // operator's groups hold the group as a whole identifier; a drag of
    // another list moves nothing. The group is listed afterwards.
    void dropOnGroup_data() { dbtest::AddKindRows(); }
    void dropOnGroup()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f, 2);
        QCOMPARE(Listed(f), (QStringList{"C3", "C4", "C5"}));
        f.grdPage->Select(RowOf(f, "C3"), 1);
        f.grdPage->SetIsSelected(RowOf(f, "C3"), true);
        f.grdPage->SetIsSelected(RowOf(f, "C4"), true);
        int effects = 0;
        std::unique_ptr<QMimeData> data(f.grdPage->UserStartDrag(&effects));
        QVERIFY(data);
        QVERIFY(effects & 2);

        // Another browse form's rows.
        dlgCustomer other;
        QMimeData foreign;
        QStringList parts = QString::fromUtf8(data->data(dlgCustomer::DragMimeType())).split(u'\n');
        QCOMPARE(parts.value(3), QStringLiteral("3,4"));
        parts[1] = QString::number(quintptr(&other));
        foreign.setData(dlgCustomer::DragMimeType(), parts.join(u'\n').toUtf8());
        int effect = 2;
        f.treeGroup->SetDropHighlight(f.treeGroup->Nodes().Item(QStringLiteral("1K")));
        f.treeGroup_OLEDragDrop(&foreign, effect, 0, 0);
        QCOMPARE(effect, 0);
        QCOMPARE(billtest::Column("Pub_Customer", "Code", "GroupID=2"), (QStringList{"C3", "C4", "C5"}));

        // The operator's groups 12 and 3: group 1 is not among them.
        f.mstrGroupPermList = QStringLiteral("12,3");
        f.treeGroup->SetDropHighlight(f.treeGroup->Nodes().Item(QStringLiteral("1K")));
        f.treeGroup_OLEDragDrop(data.get(), effect, 0, 0);
        QCOMPARE(billtest::Column("Pub_Customer", "Code", "GroupID=1"), QStringList{"C1"});

        f.treeGroup->SetDropHighlight(f.treeGroup->Nodes().Item(QStringLiteral("3K")));
        f.treeGroup_OLEDragDrop(data.get(), effect, 0, 0);
        QCOMPARE(billtest::Column("Pub_Customer", "Code", "GroupID=3"), (QStringList{"C2", "C3", "C4"}));
        QCOMPARE(f.treeGroup->SelectedItem().Key(), QStringLiteral("3K"));
        QCOMPARE(Listed(f), (QStringList{"C2", "C3", "C4"}));
        QVERIFY(f.treeGroup->DropHighlight().IsNothing());
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // The navigation lists chosen in 导航设置 are kept and shown; 取消 keeps them.
    void chooseNavLists_data() { dbtest::AddKindRows(); }
    void chooseNavLists()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f, 2);
        auto choose = [&](const QStringList& ticked, bool ok) {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* dlg = qobject_cast<dlgNavChoose*>(&form);
                QVERIFY(dlg);
                for (int i = 1; i <= dlg->treeList->Nodes().Count(); ++i) {
                    tree::Node n = dlg->treeList->Nodes().Item(i);
                    n.SetChecked(ticked.contains(n.Key()));
                }
                (ok ? dlg->cmdOK : dlg->cmdCancel)->OperatorClick();
            });
            f.ChooseNavLists();
        };
        choose({QStringLiteral("11501K")}, false);
        QCOMPARE(f.mstrNavIndex, QStringLiteral("11570,11575"));
        QVERIFY(IsExistNode(QStringLiteral("11570K"), f.treeNavigate));
        choose({QStringLiteral("11501K"), QStringLiteral("11570K")}, true);
        QCOMPARE(f.mstrNavIndex, QStringLiteral("11501,11570"));
        QVERIFY(IsExistNode(QStringLiteral("11501K"), f.treeNavigate));
        QVERIFY(!IsExistNode(QStringLiteral("11575K"), f.treeNavigate));
        db::RecordsetPtr rs = gDbSys()->OpenRecordset(QStringLiteral("Select StrNavIndex From DBTblList Where GridType=?"),
                                                      {qlonglong(kSoft)});
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Text(QStringLiteral("StrNavIndex")), QStringLiteral("11501,11570"));
        QVERIFY(gDbSys()->Execute(QStringLiteral("Update DBTblList Set StrNavIndex='11570,11575' Where GridType=?"),
                                  {qlonglong(kSoft)}));
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // Tool-bar keys in any letter case; the commands of windows not built
    // yet say so; 审核, 取消 and 反审 change nothing.
    void toolBarKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("messages");
        // 导入 opens the import wizard (modeless, nothing to tell).
        QTest::newRow("import") << "Import" << "" << QStringList{};
        QTest::newRow("design") << "Design" << "" << QStringList{"「单据设计」功能模块尚未构建。"};
        QTest::newRow("import rows") << "AdvSql" << "ImpTable" << QStringList{"「导入数据」功能模块尚未构建。"};
        QTest::newRow("export of chosen fields") << "Export" << "ExportField" << QStringList{"「导出选定字段」功能模块尚未构建。"};
        QTest::newRow("audit") << "Audit" << "" << QStringList{};
        QTest::newRow("cancel") << "Cancel" << "" << QStringList{};
        QTest::newRow("unaudit") << "UnAudit" << "" << QStringList{};
    }
    void toolBarKeys()
    {
        QFETCH(QString, button);
        QFETCH(QString, menu);
        QFETCH(QStringList, messages);
        open(db::KindFile);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f, 2);
        const QStringList before = Listed(f);
        cmdbars::Toolbar* bar = f.tbrTop->Buttons().Exists(button) ? f.tbrTop : f.tbrFind;
        bar->Buttons().Item(button)->SetVisible(true);
        if (menu.isEmpty())
            QVERIFY(bar->ClickButton(button));
        else
            QVERIFY(bar->ClickButtonMenu(button, menu));
        QCOMPARE(dialogs->messages(), messages);
        QCOMPARE(Listed(f), before);
        f.Unload();
    }

    // The export button and 导出所有 both need the form's export right and
    // the operator-management rights; the refusal is told and nothing runs.
    void exportRights_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("menu");
        QTest::newRow("button") << int(db::KindFile) << false;
        QTest::newRow("导出所有") << int(db::KindFile) << true;
    }
    void exportRights()
    {
        QFETCH(int, kind);
        QFETCH(bool, menu);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgCustomer f;
        show(f, 2);
        LoginUser().UserID = 77;
        LoginUser().UserName = QStringLiteral("小王");
        testsupport::GrantOpers(77, 1133, {1, 7});
        testsupport::GrantOpers(77, 1073, {1});
        testsupport::GrantOpers(77, 1249, {1});
        if (menu)
            QVERIFY(f.tbrTop->ClickButtonMenu(QStringLiteral("Export"), QStringLiteral("Export")));
        else
            QVERIFY(f.tbrTop->ClickButton(QStringLiteral("Export")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().value(0).contains(QStringLiteral("需要有操作员管理权限,才能导出数据！")),
                 qPrintable(dialogs->messages().value(0)));
        LoginUser().UserID = 1;
        LoginUser().UserName = QStringLiteral("Admin");
        f.Unload();
    }
};

QTEST_MAIN(TstBrowseNav)
#include "tst_browsenav.moc"
