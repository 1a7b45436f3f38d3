// The layout designer driven as the operator drives it: opened on a table
// entry, on a bill type through the bill windows' 设计 and on a group's
// layout; fields placed and titled in the layout grid, rows inserted and
// deleted from the pop-up menu, variants added and deleted, 确定 with a
// repeated field, the preview of the input form.
#include "PermSupport.h"
#include "TestSupport.h"
#include "bills/order/BillWindows.h"
#include "browse/BrowseListLayout.h"
#include "core/Module.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/ui/ModuleWindows.h"
#include "designers/DesignProps.h"
#include "designers/forms/Module.h"
#include "designers/forms/dlgDBStyle.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QApplication>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

db::Connection& sys() { return *gDbSys(); }

QString scalar(const QString& sql, const QVariantList& params = {})
{
    db::RecordsetPtr rs = sys().OpenRecordset(sql, params);
    if (!rs)
        return QStringLiteral("<error: ") + sys().LastError() + QLatin1Char('>');
    if (rs->Eof())
        return QStringLiteral("<none>");
    return rs->Text(rs->FieldName(0));
}

int count(const QString& sql, const QVariantList& params = {}) { return scalar(sql, params).toInt(); }

// A customer table entry of product 2: 3 rows of two pairs, the field
// 编号 at (1, 2), its columns Code, Name, Tel and ID.
void addEntry(long id)
{
    QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType, SoftID, Name, Caption, tblName, Rows, Cols) "
                                         "Values (?, 0, ?, 2, '样例', '样例资料', 'Pub_Customer', 3, 4)"),
                          {qlonglong(id), qlonglong(id)}));
    QVERIFY(sys().Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, ChineseName) "
                                         "Values (?, 0, 1, 300, 0, 'Pub_Customer', '样例')"),
                          {qlonglong(id)}));
    const QStringList keys{QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Tel")};
    const QStringList caps{QStringLiteral("ID"), QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("电话")};
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, Width, DataType, IsHidden) "
                                             "Values (?, ?, ?, ?, 1000, 8, 0)"),
                              {qlonglong(id), i + 1, keys[i], caps[i]}));
    QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Title, Field) "
                                         "Values (?, ?, ?, 1, 2, 'Code', '编号', '@编号')"),
                          {qlonglong(id * 10), qlonglong(id), qlonglong(id)}));
}

// The cell of the layout grid with that text, as "row,col".
QString cellOf(grid::GridModel* g, const QString& text)
{
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        for (int c = 1; c < g->Cols(); ++c)
            if (g->TextMatrix(r, c) == text)
                return QStringLiteral("%1,%2").arg(r).arg(c);
    return QStringLiteral("none");
}

// Clicks the tool-bar button of the key as the operator does.
void clickTool(dlgDBStyle& dlg, cmdbars::Toolbar* bar, const QString& key)
{
    cmdbars::ToolbarView* view = nullptr;
    for (auto* v : dlg.findChildren<cmdbars::ToolbarView*>())
        if (v->model() == bar)
            view = v;
    QVERIFY(view);
    QAction* action = view->actionFor(bar->Buttons().Item(key));
    QVERIFY2(action, qPrintable(key));
    QWidget* button = view->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs f on the designer the next call shows, once it is up.
void whenShown(std::function<void(dlgDBStyle&)> f)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, f] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<dlgDBStyle*>(w); dlg && dlg->isVisible()) {
                timer->stop();
                timer->deleteLater();
                f(*dlg);
                return;
            }
    });
    timer->start();
}

// Records the input forms the preview asks for.
class RecordingOpeners : public WindowOpeners {
public:
    QList<ObjectAddEditArgs> calls;
    void ObjectAddEdit(const ObjectAddEditArgs& args) override { calls << args; }
};

} // namespace

class TstDlgDBStyle : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<ui::ScriptedDialogsScope> m_dialogs;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<cmdbars::ScriptedPopupsScope> m_popups;

    std::unique_ptr<dlgDBStyle> openTable(long id)
    {
        auto dlg = std::make_unique<dlgDBStyle>();
        dlg->InitEx(id, 2, QStringLiteral("DBTblDftRpt"));
        dlg->Load();
        return dlg;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        m_dialogs = std::make_unique<ui::ScriptedDialogsScope>();
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_popups = std::make_unique<cmdbars::ScriptedPopupsScope>();
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        addEntry(8850);
        InitGridDispFromDB();
        SetRegBase(QStringLiteral("SOFTWARE\\Pelvarin\\velbo"),
                   {QStringLiteral("Postion"), QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile")});
    }
    void cleanup()
    {
        ResetSettingsStore();
        CloseSysDbs();
        m_popups.reset();
        m_shell.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    void opensOnTheTableEntry()
    {
        auto dlg = openTable(8850);
        QCOMPARE(dlg->Caption(), QStringLiteral("数据字段设置"));
        QVERIFY(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(dlg->cmbType->Text(), QStringLiteral("客户资料"));
        QCOMPARE(dlg->grdPage->RowData(dlg->grdPage->Row()).toLongLong(), 8850LL);
        QCOMPARE(dlg->mstrTblName, QStringLiteral("Pub_Customer"));
        QCOMPARE(dlg->mlngCurGridType, 8850L);
        grid::GridModel* g = dlg->grdField;
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->Cols(), 5);
        const QStringList heads{g->TextMatrix(0, 1), g->TextMatrix(0, 2), g->TextMatrix(0, 3), g->TextMatrix(0, 4)};
        QCOMPARE(heads, (QStringList{QStringLiteral("标题1"), QStringLiteral("内容1"), QStringLiteral("标题2"), QStringLiteral("内容2")}));
        QCOMPARE(g->ColKey(4), QStringLiteral("Field2"));
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("编号"));
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("@编号"));
        QCOMPARE(g->Cell(grid::cpData, 1, 2).toLongLong(), 88500LL);
        QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(g->TextMatrix(2, 0), QString());
        // Every column of the grid type is offered, then the remark line.
        QCOMPARE(dlg->mstrFieldList.count(QStringLiteral("|#")), 5);
        QVERIFY(dlg->mstrFieldList.endsWith(QStringLiteral("|#-1;@备注说明行")));
        QVERIFY(dlg->tbrToolBar->Buttons().Item(QStringLiteral("PrintPreview"))->Visible());
    }

    // The shipped customers' entry: listed under its product, its layout
    // in the grid.
    void opensOnTheShippedCustomerLayout()
    {
        auto dlg = std::make_unique<dlgDBStyle>();
        dlg->InitEx(5202, 2, QStringLiteral("DBTblDftRpt"));
        dlg->Load();
        QCOMPARE(dlg->cmbType->Text(), QStringLiteral("客户资料"));
        QCOMPARE(dlg->grdPage->RowData(dlg->grdPage->Row()).toLongLong(), 5202LL);
        QCOMPARE(dlg->grdField->TextMatrix(3, 3), QStringLiteral("电话"));
        QCOMPARE(dlg->grdField->TextMatrix(7, 1), QStringLiteral("备注"));
    }

    // What the layout grid shows of rows outside the layout's size.
    void layoutGridBounds()
    {
        QVERIFY(sys().Execute(QStringLiteral("Update DBTblList Set Rows=2, Cols=5 Where ID=8850")));
        const QList<std::tuple<int, int, QString>> rows{{2, 6, QStringLiteral("@宽外")},   // beyond Cols
                                                        {3, 2, QStringLiteral("@下一行")}, // Rows + 1: a row is added
                                                        {5, 2, QStringLiteral("@远行")}};  // Rows + 3: not shown
        long id = 90000;
        for (const auto& [r, c, f] : rows)
            QVERIFY(sys().Execute(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Code, Title, Field) "
                                                 "Values (?, 8850, 8850, ?, ?, 'x', 't', ?)"),
                                  {qlonglong(id++), r, c, f}));
        auto dlg = openTable(8850);
        grid::GridModel* g = dlg->grdField;
        QCOMPARE(g->Cols(), 6);
        QCOMPARE(g->TextMatrix(0, 4), QStringLiteral("内容2"));
        QCOMPARE(g->TextMatrix(0, 5), QString());
        QCOMPARE(g->ColKey(5), QString());
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(cellOf(g, QStringLiteral("@下一行")), QStringLiteral("3,2"));
        QCOMPARE(cellOf(g, QStringLiteral("@宽外")), QStringLiteral("none"));
        QCOMPARE(cellOf(g, QStringLiteral("@远行")), QStringLiteral("none"));
    }

    // Opened from a bill, the designer lists the bill types of that bill's
    // business area (also a bill type of one product only), and each area
    // of the type list its own bill types.
    void billAreas()
    {
        auto bill = std::make_unique<dlgDBStyle>();
        bill->Init(4841, 2, QStringLiteral("OrderDftRpt"));
        bill->Load();
        const int idCol = bill->grdPage->ColIndex(QStringLiteral("ID"));
        const auto listed = [&](const char* id) {
            return bill->grdPage->FindRow(QString::fromLatin1(id), bill->grdPage->FixedRows(), idCol) >= 0;
        };
        QVERIFY(bill->cmbType->ListIndex() >= 0);
        QCOMPARE(bill->cmbType->Text(), QStringLiteral("销售管理"));
        QVERIFY(listed("4841"));
        QVERIFY(listed("41"));
        QVERIFY(!listed("1"));
        QCOMPARE(bill->grdPage->TextMatrix(bill->grdPage->Row(), idCol), QStringLiteral("4841"));

        for (int i = 0; i < bill->cmbType->ListCount(); ++i)
            if (bill->cmbType->List(i) == QStringLiteral("现金银行"))
                bill->cmbType->SetListIndex(i);
        QCOMPARE(bill->cmbType->Text(), QStringLiteral("现金银行"));
        QVERIFY(listed("61"));
        QVERIFY(listed("62"));
        QVERIFY(!listed("41"));
        QVERIFY(!listed("6"));
    }

    // The type list: the entry of the current layout chosen, or none.
    void typeListEntries()
    {
        // A bill type of business area 4 has no entry: nothing listed.
        QVERIFY(sys().Execute(QStringLiteral("Update OrderList Set BusinessType=4 Where ID=1")));
        auto bill = std::make_unique<dlgDBStyle>();
        bill->Init(1, 0, QStringLiteral("OrderDftRpt"));
        bill->Load();
        QCOMPARE(bill->cmbType->ListCount(), 5);
        QCOMPARE(bill->cmbType->ListIndex(), -1);
        // The areas and the code formats are the engine's.
        const QList<dsg::TypeEntry> areas = dsg::BusinessAreas();
        QCOMPARE(bill->cmbType->ListCount(), int(areas.size()));
        for (int i = 0; i < int(areas.size()); ++i) {
            QCOMPARE(bill->cmbType->List(i), areas[i].text);
            QCOMPARE(bill->cmbType->ItemData(i), areas[i].number);
        }
        const int format = bill->grdPage->ColIndex(QStringLiteral("Format"));
        QVERIFY(format >= 0);
        QCOMPARE(bill->grdPage->ColComboList(format), dsg::CodeFormatListText());
        QCOMPARE(bill->grdPage->Rows(), bill->grdPage->FixedRows());
        // Choosing an entry lists its bill types: 所有单据 those of area 0.
        bill->cmbType->SetListIndex(0);
        QCOMPARE(bill->mlngSoftID, 0L);
        QVERIFY(bill->grdPage->Rows() > bill->grdPage->FixedRows());
        QCOMPARE(bill->grdPage->FindRow(QStringLiteral("1"), bill->grdPage->FixedRows(), bill->grdPage->ColIndex(QStringLiteral("ID"))), -1);

        // Product 117 lists the product 7 only.
        SoftParm().SoftID = 117;
        auto only = openTable(8850);
        QCOMPARE(only->cmbType->ListCount(), 1);
        QCOMPARE(only->cmbType->ItemData(0), 7);
        SoftParm().SoftID = 0;

        // No products at all: an empty list and no layout types.
        QVERIFY(sys().Execute(QStringLiteral("Delete From SoftParm")));
        auto none = openTable(8850);
        QCOMPARE(none->cmbType->ListCount(), 0);
        QCOMPARE(none->grdPage->Rows(), none->grdPage->FixedRows());
    }

    void toolBarCommands()
    {
        auto dlg = openTable(8850);
        dlg->Show();
        clickTool(*dlg, dlg->tbrToolBar, QStringLiteral("Help"));
        QCOMPARE((*m_dialogs)->messages().value(0), QStringLiteral("注意 对于分组ID( GroupID )在设计字段时注意，注意不要随便删除！"));
        // A report row of the entry, appended to the default report list.
        dlg->TabPropEx->setCurrentIndex(1);
        clickTool(*dlg, dlg->tbrTop, QStringLiteral("Add"));
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblDftRpt Where ObjID=8850")), 1);
        QCOMPARE(scalar(QStringLiteral("Select IsSys From DBTblDftRpt Where ObjID=8850")), QStringLiteral("False"));
        // 网格设置 without a chosen list row asks for one.
        dlg->grdPage->SetRows(dlg->grdPage->FixedRows());
        clickTool(*dlg, dlg->tbrTop2, QStringLiteral("GridSet"));
        QCOMPARE((*m_dialogs)->messages().value(1), QStringLiteral("请选定要设置的表格！"));
        clickTool(*dlg, dlg->tbrToolBar, QStringLiteral("Close"));
        QCOMPARE(dlg->mRet, 2L);
        QVERIFY(!dlg->IsLoaded());
    }

    // The tab shown last comes back at the next start.
    void tabIsKept()
    {
        {
            auto dlg = openTable(8850);
            dlg->TabPropEx->setCurrentIndex(1);
            QVERIFY(dlg->Unload());
        }
        auto again = openTable(8850);
        QCOMPARE(again->TabPropEx->currentIndex(), 1);
        QCOMPARE(GetRegSetting(QStringLiteral("dlgDBStyleTabPropEx")).toString(), QStringLiteral("1"));
    }

    // Only administrators design: the browse right of either user-management command refused.
    void nonAdministratorGetsNoDesigner()
    {
        testsupport::GrantOpers(77, 1073, {2, 3});
        auto dlg = openTable(8850);
        QCoreApplication::processEvents();
        QCOMPARE((*m_dialogs)->messages().value(0),
                 QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"));
        QCOMPARE(dlg->grdPage->Rows(), dlg->grdPage->FixedRows());
        QVERIFY(!dlg->IsLoaded());
        QCOMPARE(dlg->mRet, 0L);
        UserPerms().Clear();
    }

    // The operator places a field, titles it (with a quote), empties a cell.
    void placingFieldsInTheGrid()
    {
        auto dlg = openTable(8850);
        grid::GridModel* g = dlg->grdField;
        QVERIFY(g->UserEdit(2, 4, QStringLiteral("@名称")));
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("名称"));
        const long id = long(g->Cell(grid::cpData, 2, 4).toLongLong());
        QVERIFY(id > 88500);
        QCOMPARE(scalar(QStringLiteral("Select Row || ',' || Col || ',' || Code || ',' || Field || ',' || GridType From DBTblField Where ID=?"),
                        {qlonglong(id)}),
                 QStringLiteral("2,4,Name,@名称,8850"));
        QVERIFY(g->UserEdit(2, 3, QStringLiteral("客户's 名称")));
        QCOMPARE(scalar(QStringLiteral("Select Title From DBTblField Where ID=?"), {qlonglong(id)}), QStringLiteral("客户's 名称"));
        // Replacing keeps the row; the remark line gets a row of its own.
        QVERIFY(g->UserEdit(2, 4, QStringLiteral("@电话")));
        QCOMPARE(g->Cell(grid::cpData, 2, 4).toLongLong(), qlonglong(id));
        QCOMPARE(scalar(QStringLiteral("Select Code From DBTblField Where ID=?"), {qlonglong(id)}), QStringLiteral("Tel"));
        QVERIFY(g->UserEdit(3, 2, QStringLiteral("@备注说明行")));
        QCOMPARE(scalar(QStringLiteral("Select Code || ',' || Style From DBTblField Where ObjID=8850 And Row=3")), QStringLiteral("rem_ark32,8"));
        // Emptying the cell removes its row.
        QVERIFY(g->UserEdit(2, 4, QString()));
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ID=?"), {qlonglong(id)}), 0);
        // Moving onto a field cell loads its properties.
        g->Select(1, 2);
        QCOMPARE(dlg->mlngPropID, 88500L);
    }

    // Pop-up commands of the layout grid: insert a row, delete rows, delete a field.
    void rowsFromThePopupMenu()
    {
        auto dlg = openTable(8850);
        grid::GridModel* g = dlg->grdField;
        QVERIFY(g->UserEdit(2, 2, QStringLiteral("@名称")));
        g->Select(1, 1);
        (*m_popups)->QueueChoice(5);
        g->UserMouseDown(1, 1, 2);
        QCOMPARE((*m_popups)->shown().value(0).items,
                 (QStringList{QStringLiteral("增加一行"), QStringLiteral("删除选定行"), QStringLiteral("删除选定字段"), QStringLiteral("自动填充")}));
        QCOMPARE(scalar(QStringLiteral("Select Row From DBTblField Where ID=88500")), QStringLiteral("2"));
        QCOMPARE(scalar(QStringLiteral("Select Row From DBTblField Where ObjID=8850 And Code='Name'")), QStringLiteral("3"));
        QCOMPARE(g->Rows(), 5);
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("@编号"));
        // Delete the row of 编号 (now row 2) after the confirmation.
        g->Select(2, 1);
        (*m_dialogs)->QueueMsgResult(ui::vbYes);
        (*m_popups)->QueueChoice(4);
        g->UserMouseDown(2, 1, 2);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ID=88500")), 0);
        QCOMPARE(scalar(QStringLiteral("Select Row From DBTblField Where ObjID=8850 And Code='Name'")), QStringLiteral("2"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("@名称"));
        // The field of a pair by its label cell.
        g->Select(2, 1);
        (*m_popups)->QueueChoice(3);
        g->UserMouseDown(2, 1, 2);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=8850")), 0);
        QCOMPARE(g->TextMatrix(2, 2), QString());
    }

    void confirmRemovesRepeatedFields()
    {
        auto dlg = openTable(8850);
        dlg->Show();
        grid::GridModel* g = dlg->grdField;
        QVERIFY(g->UserEdit(3, 2, QStringLiteral("@编号")));
        QVERIFY(g->UserEdit(2, 4, QStringLiteral("@ID")));
        const long repeated = long(g->Cell(grid::cpData, 3, 2).toLongLong());
        clickTool(*dlg, dlg->tbrToolBar, QStringLiteral("OK"));
        QCOMPARE(dlg->mRet, 1L);
        QCOMPARE((*m_dialogs)->messages(),
                 (QStringList{QStringLiteral("ID不能放在设计录入界面！"),
                              QStringLiteral("@编号 在第[1行，第2列]和第[3行，第2列]已经有该字段 重复选择使用了！")}));
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ID=?"), {qlonglong(repeated)}), 0);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=8850")), 1);
        QVERIFY(!dlg->IsLoaded());
    }

    void confirmWithoutRepeatsStaysLoadedAndHidden()
    {
        auto dlg = openTable(8850);
        dlg->Show();
        clickTool(*dlg, dlg->tbrToolBar, QStringLiteral("OK"));
        QCOMPARE(dlg->mRet, 1L);
        QVERIFY(dlg->IsLoaded());
        QVERIFY(!dlg->isVisible());
        QVERIFY((*m_dialogs)->messages().isEmpty());
    }

    // Group mode: a variant is added with its copies and shown below the
    // group's layout; only variants are deleted.
    void groupVariants()
    {
        auto dlg = std::make_unique<dlgDBStyle>();
        dlg->InitEx(8850, 2, QStringLiteral("DBTblDftRpt"));
        dlg->SetGroupType(8850, 0, QStringLiteral("华东"));
        dlg->Load();
        QVERIFY(!dlg->cmbType->Visible());
        QCOMPARE(dlg->grdPage->Rows() - dlg->grdPage->FixedRows(), 1);
        const int first = dlg->grdPage->FixedRows();
        dlg->grdPage->Select(first, 1);
        (*m_popups)->QueueChoice(6);
        dlg->grdPage->UserMouseDown(first, 1, 2);
        QCOMPARE((*m_popups)->shown().value(0).items, (QStringList{QStringLiteral("显示隐藏列"), QStringLiteral("增加录入界面样式")}));
        QCOMPARE(dlg->grdPage->Rows() - first, 2);
        QCOMPARE(dlg->grdPage->RowData(first + 1).toLongLong(), 885001LL);
        QCOMPARE(dlg->grdPage->RowOutlineLevel(first + 1), 1);
        QCOMPARE(dlg->mlngObjID, 885001L);
        QCOMPARE(scalar(QStringLiteral("Select ParentID || ',' || GridType From DBTblList Where ID=885001")), QStringLiteral("8850,885001"));
        QCOMPARE(count(QStringLiteral("Select Count(*) From GridDisp Where GridType=885001")), 4);
        // The variant's layout is empty and takes fields of the copied columns.
        QCOMPARE(cellOf(dlg->grdField, QStringLiteral("@编号")), QStringLiteral("none"));
        QVERIFY(dlg->grdField->UserEdit(1, 2, QStringLiteral("@电话")));
        QCOMPARE(scalar(QStringLiteral("Select Count(*) From DBTblField Where ObjID=885001 And Code='Tel'")), QStringLiteral("1"));

        // Both rows selected: the group's own layout stays.
        dlg->grdPage->Select(first + 1, 1);
        dlg->grdPage->SetIsSelected(first, true);
        dlg->grdPage->SetIsSelected(first + 1, true);
        (*m_dialogs)->QueueMsgResult(ui::vbYes);
        (*m_popups)->QueueChoice(7);
        dlg->grdPage->UserMouseDown(first + 1, 1, 2);
        QCOMPARE((*m_popups)->shown().value(1).items.value(2), QStringLiteral("删除界面录入样式"));
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblList Where ID=885001")), 0);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=885001")), 0);
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblList Where ID=8850")), 1);
        QCOMPARE(count(QStringLiteral("Select Count(*) From GridDisp Where GridType=8850")), 4);
        QCOMPARE(dlg->grdPage->Rows() - first, 1);
        // The delete entry is never offered on the group's own row.
        dlg->grdPage->Select(first, 1);
        (*m_popups)->QueueDismiss();
        dlg->grdPage->UserMouseDown(first, 1, 2);
        QVERIFY(!(*m_popups)->shown().last().items.contains(QStringLiteral("删除界面录入样式")));
    }

    // A variant that cannot be made adds no row to the list.
    void failedVariantAddsNoRow()
    {
        QVERIFY(sys().Execute(QStringLiteral("Delete From GridList Where GridType=8850")));
        auto dlg = std::make_unique<dlgDBStyle>();
        dlg->InitEx(8850, 2, QStringLiteral("DBTblDftRpt"));
        dlg->SetGroupType(8850, 0, QStringLiteral("华东"));
        dlg->Load();
        const int rows = dlg->grdPage->Rows();
        dlg->ProcAddDelGridType(0);
        QCOMPARE(dlg->grdPage->Rows(), rows);
        QVERIFY((*m_dialogs)->messages().value(0).startsWith(QStringLiteral("增加录入界面样式失败：")));
        QCOMPARE(count(QStringLiteral("Select Count(*) From DBTblList Where ParentID=8850")), 0);
    }

    void previewOpensTheInputForm()
    {
        RecordingOpeners openers;
        WindowOpeners* before = InstallOpeners(&openers);
        auto dlg = openTable(8850);
        dlg->Show();
        clickTool(*dlg, dlg->tbrToolBar, QStringLiteral("PrintPreview"));
        InstallOpeners(before);
        QCOMPARE(openers.calls.size(), 1);
        QCOMPARE(openers.calls[0].Oper, 2);
        QCOMPARE(openers.calls[0].GridType, 8850L);
        QCOMPARE(openers.calls[0].TableName, QStringLiteral("Pub_Customer"));
        QCOMPARE(openers.calls[0].Owner, static_cast<QWidget*>(dlg.get()));
    }

    // The bill form's 设计 through the bill windows the module installs:
    // bill-type mode on the bill type, true after 确定.
    void billDesignOpensTheBillLayout()
    {
        DesignersModule module;
        Services services;
        module.Install(services);
        bool seen = false;
        whenShown([&seen](dlgDBStyle& dlg) {
            seen = true;
            QVERIFY(dlg.BillMode());
            QCOMPARE(dlg.mstrRptTable, QStringLiteral("OrderDftRpt"));
            // It opens on the bill type's own business area (采购订单: 进货管理).
            const QString area = dlg.cmbType->Text();
            if (area != QStringLiteral("进货管理"))
                clickTool(dlg, dlg.tbrToolBar, QStringLiteral("Close"));
            QCOMPARE(area, QStringLiteral("进货管理"));
            QCOMPARE(dlg.grdPage->RowData(dlg.grdPage->Row()).toLongLong(), 1LL);
            QCOMPARE(dlg.grdField->TextMatrix(1, 3), QStringLiteral("供应商"));
            QCOMPARE(dlg.grdField->TextMatrix(1, 4), QStringLiteral("Vender"));
            clickTool(dlg, dlg.tbrToolBar, QStringLiteral("OK"));
        });
        QVERIFY(BillWins().ShowDBStyle(nullptr, 1, 1, QStringLiteral("OrderDftRpt")));
        QVERIFY(seen);
        whenShown([](dlgDBStyle& dlg) { clickTool(dlg, dlg.tbrToolBar, QStringLiteral("Close")); });
        QVERIFY(!BillWins().ShowDBStyle(nullptr, 1, 1, QStringLiteral("OrderDftRpt")));
    }

    // The browse list's group layout: the designer in group mode, the
    // variant chosen with 确定 comes back.
    void groupLayoutChoiceReturnsTheVariant()
    {
        DesignersModule module;
        Services services;
        module.Install(services);
        long made = 0;
        whenShown([&made](dlgDBStyle& dlg) {
            QCOMPARE(dlg.lblMsg->Caption(), QStringLiteral("请为分组【华南】选择录入界面格式【8850】"));
            dlg.ProcAddDelGridType(0);
            made = dlg.mlngObjID;
            clickTool(dlg, dlg.tbrToolBar, QStringLiteral("OK"));
        });
        GroupLayoutAsk ask;
        ask.gridType = 8850;
        ask.softID = 2;
        ask.gridTypeOrg = 8850;
        ask.groupName = QStringLiteral("华南");
        long chosen = 0;
        QVERIFY(ChooseGroupLayout(nullptr, ask, &chosen));
        QCOMPARE(made, 885001L);
        QCOMPARE(chosen, 885001L);
    }
};

QTEST_MAIN(TstDlgDBStyle)
#include "tst_dlgdbstyle.moc"
