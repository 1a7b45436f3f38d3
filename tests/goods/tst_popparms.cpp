// The pop-up cell editor under a grid cell: free text, a choice among the
// items of the text, the list of goods codes, and the goods picker with its
// group tree, goods list and property tabs on both kinds of set.
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SysDb.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/panes/TabControl.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "../TestSupport.h"
#include "../controls/SettingsHome.h"
#include "GoodsTestSupport.h"
#include "goods/forms/popParms.h"
#include "grids/GridPop.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include <QTest>
#include "core/SoftParm.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include <QSet>
#include <QTabBar>
#include <functional>

namespace {

// The columns of the picker's grids that the system database may not ship
// yet: added for a grid type without any column rows, so shipped layouts win.
void AddPickerGrids()
{
    // One column of a grid layout: type says which grid it belongs to, key is the name the tests
    // look the column up by, and caption is its heading.
    struct Col {
        int type;
        const char* key;
        const char* caption;
    };
    // The four types here must match the list that is checked for shipped layouts below. A type
    // missing from that list would count as not shipped and get its columns a second time.
    const Col cols[] = {
        {4, "Code", "编号"},       {4, "Name", "名称"},         {4, "Unit", "单位"},
        {21, "CKName", "仓库"},    {21, "Amount", "库存"},      {21, "UpAmount", "上限"},
        {21, "DownAmount", "下限"}, {22, "Unit", "单位"},       {22, "Price", "价格"},
        {22, "Remark", "说明"},    {154, "ID", "ID"},           {154, "Code", "编码"},
        {154, "Name", "名称"},     {154, "Amount", "数量"},
    };
    db::Connection* sys = gDbSys();
    QVERIFY(sys);
    // Which types already have columns is settled before anything is inserted. Checked inside the
    // insert loop, the first column added for a type would make it look shipped, and its other
    // columns would be left out.
    QSet<int> shipped;
    for (int type : {4, 21, 22, 154}) {
        db::RecordsetPtr rs = sys->OpenRecordset(QStringLiteral("Select Count(*) As N From GridDisp Where GridType=?"),
                                                 QVariantList{type});
        QVERIFY(rs);
        // A single row is enough to count a type as shipped; its layout is then left as it is,
        // even if it lacks some of the columns above.
        if (rs->Text(QStringLiteral("N")).toInt() > 0)
            shipped.insert(type);
    }
    // The number runs on over the types instead of starting again at 1. With nothing shipped, type
    // 4 gets 1 to 3 and type 21 gets 4 to 7, which still keeps the columns of each type in the
    // order of the array.
    int order = 1;
    for (const Col& c : cols) {
        if (shipped.contains(c.type))
            continue;
        // The caption is bound twice, once for Name and once for Caption; the width is fixed at
        // 1000.
        QVERIFY(sys->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Name, Caption, Width, DataType, "
                                            "Alignment, Format, IsHidden, SqlNo, SQLFlag, SortMode, EditType, DBNotExist, "
                                            "FlagC) Values (?, ?, ?, ?, ?, 1000, 8, 1, '', 0, 0, 0, '', '', 0, 0)"),
                             QVariantList{c.type, order++, QString::fromUtf8(c.key), QString::fromUtf8(c.caption),
                                          QString::fromUtf8(c.caption)}));
    }
}

// The picker's set: a three-level group tree under one root (ParentID 0), a
// goods outside every group, two warehouses, stock rows with and without
// limits, price rows and a bill of materials.
QStringList PickerSet()
{
    // The statements run one by one in this order, so each table stands before its rows and before
    // the view that joins it. Several tests lean on details of the data: A002 has a lower ID than
    // A001, so a list in code order differs from ID order. Z001 has GroupID 0 and belongs to no
    // group. A001 has stock in 总仓 only and A002 in neither warehouse. C001 has stock but both
    // limits are 0, while B001 has only a lower limit.
    return {
        QStringLiteral("CREATE TABLE Pub_CJGroup (ID INTEGER, ParentID INTEGER DEFAULT 0, OrderNo INTEGER DEFAULT 0, "
                       "Code VARCHAR(50), Name VARCHAR(100), RelKey VARCHAR(255), IsHide INTEGER DEFAULT 0)"),
        QStringLiteral("INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES "
                       "(1, 0, 1, '', '所有', '1'), (2, 1, 1, '01', '服装', '1,2'), (3, 2, 1, '0101', '衬衫', '1,2,3'), "
                       "(4, 1, 2, '02', '鞋', '1,4')"),
        QStringLiteral("CREATE TABLE Pub_CJB (ID INTEGER, GroupID INTEGER DEFAULT 0, OrderNo INTEGER DEFAULT 0, "
                       "Code VARCHAR(50) NOT NULL, Name VARCHAR(100), SName VARCHAR(50), Unit VARCHAR(20), "
                       "CostPrice FLOAT DEFAULT 0, UpAmount FLOAT DEFAULT 0, DownAmount FLOAT DEFAULT 0)"),
        QStringLiteral("INSERT INTO Pub_CJB (ID, GroupID, Code, Name, Unit) VALUES (1, 3, 'A002', '蓝衬衫', '件'), "
                       "(2, 3, 'A001', '白衬衫', '件'), (3, 2, 'B001', '外套', '件'), (4, 4, 'C001', '皮鞋', '双'), "
                       "(5, 0, 'Z001', '散货', '个')"),
        QStringLiteral("CREATE VIEW v_PubCJB AS SELECT M.*, G.Code AS GroupCode, G.Name AS GroupName "
                       "FROM Pub_CJB AS M LEFT JOIN Pub_CJGroup AS G ON G.ID = M.GroupID"),
        QStringLiteral("CREATE TABLE JXC_CK (ID INTEGER, ParentID INTEGER DEFAULT 0, OrderNo INTEGER DEFAULT 0, "
                       "Code VARCHAR(50), Name VARCHAR(100), RelKey VARCHAR(255), IsHide INTEGER DEFAULT 0)"),
        QStringLiteral("INSERT INTO JXC_CK (ID, OrderNo, Code, Name) VALUES (1, 1, '01', '总仓'), (2, 2, '02', '门店')"),
        QStringLiteral("CREATE TABLE JXC_CKCJB (ID COUNTER, CKName VARCHAR(100) NOT NULL, CLCode VARCHAR(50) NOT NULL, "
                       "Amount NUMERIC(18,4) DEFAULT 0, UpAmount FLOAT DEFAULT 0, DownAmount FLOAT DEFAULT 0, "
                       "GG VARCHAR(10), Remark VARCHAR(255))"),
        QStringLiteral("CREATE UNIQUE INDEX JXC_CKCJB_CKCL ON JXC_CKCJB (CKName, CLCode)"),
        QStringLiteral("INSERT INTO JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) VALUES "
                       "('总仓', 'A001', 12, 100, 5), ('门店', 'C001', 3, 0, 0), ('门店', 'B001', 1, 0, 2)"),
        QStringLiteral("CREATE TABLE Pub_CJPrice (ID INTEGER, Code VARCHAR(50), Unit VARCHAR(20), Price FLOAT DEFAULT 0, "
                       "OrderNo INTEGER DEFAULT 0, Remark VARCHAR(255))"),
        QStringLiteral("INSERT INTO Pub_CJPrice (ID, Code, Unit, Price, OrderNo, Remark) VALUES "
                       "(1, 'A001', '件', 45, 1, '批发'), (2, 'A001', '件', 60, 2, '零售'), (3, 'C001', '双', 90, 1, '')"),
        QStringLiteral("CREATE TABLE SC_BOM (ID INTEGER, ParentCode VARCHAR(50), Code VARCHAR(50), Name VARCHAR(100), "
                       "Unit VARCHAR(20), Amount FLOAT DEFAULT 0, OrderNo INTEGER DEFAULT 0, Remark VARCHAR(255))"),
        QStringLiteral("INSERT INTO SC_BOM (ID, ParentCode, Code, Name, Amount, OrderNo) VALUES "
                       "(31, 'A001', 'B001', '外套', 2, 1), (32, 'A001', 'C001', '皮鞋', 1, 2)"),
        QStringLiteral("CREATE TABLE Sys_Permission (ID INTEGER, UserID INTEGER, RoleID INTEGER, PermString VARCHAR(255))"),
    };
}

// A second top-level group with a goods of its own.
const char* const kSecondRoot = "INSERT INTO Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey) VALUES "
                                "(5, 0, 2, '09', '配件', '5');"
                                "INSERT INTO Pub_CJB (ID, GroupID, Code, Name, Unit) VALUES (6, 5, 'D001', '腰带', '条')";

// True only for the server kind when no test server is available, so file rows are not skipped by
// it.
bool NoServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

void AddKinds()
{
    QTest::addColumn<int>("kind");
}

// The node of a group in the picker's tree.
tree::Node GroupNode(popParms& p, long id)
{
    // Nodes are numbered from 1. The search compares keys, such as 3K for group 3, and gives back
    // an empty node when the group is not in the tree, which ClickGroup checks with IsNothing.
    tree::Nodes& nodes = p.treeGroup->Nodes();
    for (int i = 1; i <= nodes.Count(); ++i)
        if (nodes.Item(i).Key() == QString::number(id) + u'K')
            return nodes.Item(i);
    return {};
}

// A mouse click on the group's node in the tree view.
void ClickGroup(popParms& p, long id)
{
    tree::Node node = GroupNode(p, id);
    // Stops before the view is asked for the index of an empty node, and puts the missing group's
    // ID in the failure message.
    QVERIFY2(!node.IsNothing(), qPrintable(QString::number(id)));
    auto* view = qobject_cast<tree::TreeView*>(p.Controls().Find(QStringLiteral("treeGroup"))->View());
    QVERIFY(view);
    const QModelIndex index = view->indexOfNode(node);
    // The node may lie outside the visible part of the tree; visualRect gives a point that can be
    // clicked only after scrolling.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// The view behind the goods list. The tests send their keys straight to it, so they do not depend
// on which control has the focus.
QWidget* PageView(popParms& p) { return p.Controls().Find(QStringLiteral("grdPage"))->View(); }

// A click on a tool-bar button of the picker.
void ClickBar(popParms& p, const QString& key)
{
    auto* view = qobject_cast<cmdbars::ToolbarView*>(p.Controls().Find(QStringLiteral("tbrTop"))->View());
    QVERIFY(view);
    // The path goes from the button's key to its action and on to the widget shown for it. Each
    // step is checked, so a button that is not on the bar fails here and not at a null pointer.
    QAction* action = view->actionFor(p.tbrTop->Buttons().Item(key));
    QVERIFY(action);
    QWidget* w = view->widgetForAction(action);
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

// The tests fall into two groups. editorKinds covers the simple editors on a small table of its
// own; the others build the full set with OpenPickerSet and drive the picker through RunPicker.
// The system database is shared by the whole class, while the saved settings are new for every
// data row.
class TstPopParms : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;

private slots:
    void initTestCase()
    {
        // The order matters: the folder must exist before the system database is opened, and
        // AddPickerGrids must write its columns before InitGridDispFromDB loads the layouts, or
        // the picker's grids would not have them.
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(OpenDbSys());
        AddPickerGrids();
        InitGridDispFromDB();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        // The databases are closed before the program folder is given up.
        CloseSysDbs();
        m_prog.reset();
    }
    void init()
    {
        // Qt Test calls init before every data row. A new settings home each time keeps the
        // picker's saved tab, band height and check box of one row from showing up in the next.
        SetPopEditorService(&ShowPopParms);
        m_settings = std::make_unique<testsupport::SettingsHome>();
    }
    void cleanup()
    {
        // Undoes what a row may have left in shared state: the editor service, the open set and
        // the operator set by SetScope. Without the return to user 0, a later row would run within
        // the data scope of operator 7.
        SetPopEditorService({});
        CurrentSession().Reset();
        UserPerms().SetPermUserID(0);
        m_settings.reset();
    }

    // kind, current text, what the operator does -> result, text afterwards
    void editorKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("free text typed") << 0 << "旧" << "type" << true << "新写的";
        QTest::newRow("free text cancelled") << 0 << "旧" << "cancel" << false << "旧";
        // For kind 1 the text plays two parts: it goes in as the list of items, parted by commas,
        // and comes back as the one item chosen.
        QTest::newRow("choice of the second item") << 1 << "红,绿,蓝" << "second" << true << "绿";
        QTest::newRow("goods list, second code") << 3 << "A001" << "second" << true << "A002";
        QTest::newRow("goods list, escape") << 3 << "A001" << "escape" << false << "A001";
    }
    void editorKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, act);
        QFETCH(bool, result);
        QFETCH(QString, after);
        CurrentSession().Reset();
        // Needs only a file set with two goods; the differences between the kinds of set are
        // covered by the picker tests.
        std::unique_ptr<db::Connection> c = m_scratch.make(db::KindFile);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("CREATE TABLE Pub_CJB (ID INTEGER, Code VARCHAR(20), Name VARCHAR(50))")));
        QVERIFY(c->Execute(QStringLiteral("INSERT INTO Pub_CJB VALUES (1, 'A001', '衬衫'), (2, 'A002', '袜子')")));
        // The session takes over the connection, so c is null from here on. The editor finds its
        // goods through this open set.
        gDbAdoRef() = std::move(c);
        grid::GridModel g;
        // One fixed row and one fixed column, with the keys on the two columns left. The editor is
        // opened for Parm, the second of them.
        g.SetCols(3);
        g.SetRows(3);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        g.SetColKey(1, QStringLiteral("CLCode"));
        g.SetColKey(2, QStringLiteral("Parm"));
        QString title;
        // Runs while ShowPopEditor is waiting in its modal form. A failed check in here returns
        // from the lambda only; the code after the call still runs.
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* p = qobject_cast<popParms*>(&f);
            QVERIFY(p);
            // Copied out now because the form is gone by the time the title is compared.
            title = p->lblTitle->Caption();
            if (act == u"cancel") {
                p->cmdCancel->OperatorClick();
            } else if (act == u"type") {
                p->txtEdit->SetText(QStringLiteral("新写的"));
                p->cmdOK->OperatorClick();
            } else if (act == u"second" && kind == 1) {
                QCOMPARE(p->cmbList->ListCount(), 3);
                // Entries count from 0, so 1 is the second of 红, 绿 and 蓝.
                p->cmbList->ChooseEntry(1);
                p->cmdOK->OperatorClick();
            } else if (act == u"second") {
                // The heading row plus the two goods.
                QCOMPARE(p->grdList->Rows(), 3);
                QCOMPARE(p->grdList->Row(), 1); // the current code is current
                // Down moves from A001 in row 1 to A002 in row 2, and Return confirms it.
                QTest::keyClick(p->Controls().Find(QStringLiteral("grdList"))->View(), Qt::Key_Down);
                QTest::keyClick(p->Controls().Find(QStringLiteral("grdList"))->View(), Qt::Key_Return);
            } else {
                QTest::keyClick(p->Controls().Find(QStringLiteral("grdList"))->View(), Qt::Key_Escape);
            }
        });
        QString t = text;
        // t goes in as the current text and comes back as the result. In the cancelled and escaped
        // rows it must keep its old value, along with a result of false.
        QCOMPARE(ShowPopEditor(&g, QStringLiteral("Parm"), QStringLiteral("参数"), t, kind), result);
        QCOMPARE(t, after);
        QCOMPARE(title, QStringLiteral("参数"));
        // The editor must be unloaded when the call returns, not just hidden, so that the next
        // opening starts from a new form.
        QVERIFY(forms::FindForm(QStringLiteral("popParms")) == nullptr);
    }

public:
    // Opens the goods picker on an open set through the grid library, runs
    // the operator's part in it and closes what is left open. stayed tells
    // whether the picker was still open when the part ended.
    bool RunPicker(QString& text, const std::function<void(popParms&)>& part, bool* stayed = nullptr)
    {
        // The picker is always opened for a cell of some grid, so a grid with just the CLCode
        // column stands in as its host.
        grid::GridModel g;
        goodstest::LayOut(g, {QStringLiteral("CLCode")}, 1);
        forms::ModalHookScope hook([&](forms::Form& f) {
            auto* p = qobject_cast<popParms*>(&f);
            QVERIFY(p);
            // The operator's part runs here, inside the modal call, so it may use local variables
            // of the caller by reference.
            part(*p);
            // Read before the form is hidden below; afterwards it would be false in every case.
            if (stayed)
                *stayed = p->IsShown();
            // A part that does not close the picker would leave ShowPopEditor waiting without end,
            // so it is hidden here.
            if (p->IsShown())
                p->Hide();
        });
        // Kind 2 is the goods picker. text carries the old value in and the chosen code, an empty
        // text or Find out; the return value tells whether the operator confirmed.
        return ShowPopEditor(&g, QStringLiteral("CLCode"), QStringLiteral("请选择商品"), text, 2);
    }

    // The data-scope rows of the operator 7: goods groups and warehouses
    // ("" = no row, every group).
    void SetScope(const QString& groups, const QString& warehouses)
    {
        db::Connection* c = gDbAdo();
        // Set even when both lists are empty. Operator 7 then has no rows in Sys_Permission, and
        // the tests expect that to mean no limit.
        UserPerms().SetPermUserID(7);
        // RoleID does not hold a role here but the permission type of the tree plus SoftID, which
        // tells the goods group row from the warehouse row. PermString lists the allowed IDs
        // parted by bars, such as 3|4.
        if (!groups.isEmpty())
            QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (1, 7, ?, ?)"),
                               {qlonglong(GetGroupPermType(QStringLiteral("Pub_CJGroup")) + SoftParm().SoftID), groups}));
        if (!warehouses.isEmpty())
            QVERIFY(c->Execute(QStringLiteral("INSERT INTO Sys_Permission (ID, UserID, RoleID, PermString) VALUES (2, 7, ?, ?)"),
                               {qlonglong(GetGroupPermType(QStringLiteral("JXC_CK")) + SoftParm().SoftID), warehouses}));
    }

    // Builds the set completely before handing it to the session, so after a failure the session
    // has no half-filled set. Returns false when no connection can be made or a statement fails,
    // which callers check with QVERIFY.
    bool OpenPickerSet(int kind)
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c)
            return false;
        for (const QString& s : PickerSet())
            if (!c->Execute(s)) {
                // Names the statement that failed, since the caller sees only false.
                qWarning() << s << c->LastError();
                return false;
            }
        // Ownership moves to the session; the tests reach the set through gDbAdo() from here on.
        gDbAdoRef() = std::move(c);
        return true;
    }

private slots:
    // The operator's way through the picker -> confirmed, text afterwards.
    void pickerOutcome_data()
    {
        // OLD is the text before the picker opens in each row, so OLD afterwards means that the
        // cancelled picker did not touch it.
        QTest::addColumn<QString>("act");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("Enter before any group keeps it open, Esc cancels") << "enter-esc" << false << "OLD";
        QTest::newRow("置空 confirms an empty text") << "null" << true << "";
        QTest::newRow("查找 confirms Find") << "find" << true << "Find";
        QTest::newRow("取消 cancels") << "close" << false << "OLD";
        QTest::newRow("a group, Enter takes the first goods") << "group-enter" << true << "A001";
        QTest::newRow("a group, Down, Enter") << "group-down-enter" << true << "A002";
        QTest::newRow("a group, double click on the second goods") << "group-dblclick" << true << "A002";
        QTest::newRow("a group, 确定") << "group-ok" << true << "A001";
    }
    void pickerOutcome()
    {
        QFETCH(QString, act);
        QFETCH(bool, result);
        QFETCH(QString, after);
        QVERIFY(OpenPickerSet(db::KindFile));
        QString text = QStringLiteral("OLD");
        bool keptOpen = false;
        const bool ok = RunPicker(text, [&](popParms& p) {
            QCOMPARE(p.lblTitle->Caption(), QStringLiteral("请选择商品"));
            if (act == u"enter-esc") {
                // No group has been clicked, so the list has no goods to take. Return must then
                // neither close the picker nor set a result, and only Escape ends it.
                QTest::keyClick(PageView(p), Qt::Key_Return);
                // Kept in a variable and checked after the call, because the Escape below closes
                // the form.
                keptOpen = p.IsShown() && p.ModalResult == 0;
                QTest::keyClick(PageView(p), Qt::Key_Escape);
                return;
            }
            if (act == u"null" || act == u"find" || act == u"close") {
                ClickBar(p, act == u"null" ? QStringLiteral("Null") : act == u"find" ? QStringLiteral("Find")
                                                                                   : QStringLiteral("Close"));
                return;
            }
            ClickGroup(p, 3);
            // Group 3 lists its goods in code order, although A002 was inserted first and has the
            // lower ID. The outcomes below depend on A001 being the first row.
            QCOMPARE(goodstest::Column(*p.grdPage, QStringLiteral("Code")), (QStringList{"A001", "A002"}));
            if (act == u"group-enter") {
                QTest::keyClick(PageView(p), Qt::Key_Return);
            } else if (act == u"group-down-enter") {
                QTest::keyClick(PageView(p), Qt::Key_Down);
                QTest::keyClick(PageView(p), Qt::Key_Return);
            } else if (act == u"group-dblclick") {
                auto* view = qobject_cast<grid::GridView*>(PageView(p));
                // Row 0 is the heading, so row 2 is the second goods, A002.
                const QPoint at = view->CellRect(2, p.grdPage->ColIndex(QStringLiteral("Code"))).center();
                // A real double click begins with a single one, so both are sent to the same
                // point.
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            } else {
                ClickBar(p, QStringLiteral("OK"));
            }
        });
        // The two are checked together because an empty text alone would not tell 置空, which
        // confirms, from a cancelled picker.
        QCOMPARE(ok, result);
        QCOMPARE(text, after);
        if (act == u"enter-esc")
            QVERIFY(keptOpen);
        QVERIFY(forms::FindForm(QStringLiteral("popParms")) == nullptr);
    }

    // The goods a group lists, per kind: a group its own goods and those of
    // the groups below it, the only top-level group (ParentID 0) the whole
    // library; within the operator's group and warehouse scope;
    // "仅显示仓库商品" keeps goods with a limit.
    void groupLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("showCK");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("warehouses");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("codes");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file: " : "server: ";
            // Adds the row with its kind already filled in, so the rows below give the other six
            // columns in order: group, showCK, groups, warehouses, extra, codes. The prefix keeps
            // the row names of the two kinds apart.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow(qPrintable(QString::fromLatin1(k) + QString::fromUtf8(name))) << kind; };
            // Z001 has no group but is listed here, because group 1 is the only root and stands
            // for the whole library.
            row("the only root lists the library") << 1 << 0 << QString() << QString() << QString()
                                                   << QStringList{"A001", "A002", "B001", "C001", "Z001"};
            row("a group lists its sub-groups' goods too") << 2 << 0 << QString() << QString() << QString()
                                                           << QStringList{"A001", "A002", "B001"};
            row("a leaf group") << 3 << 0 << QString() << QString() << QString() << QStringList{"A001", "A002"};
            // With group 5 as a second root, group 1 no longer stands for the library: Z001, which
            // has no group, drops out along with D001 from the other root.
            row("one of two roots lists its own part") << 1 << 0 << QString() << QString() << QString(kSecondRoot)
                                                       << QStringList{"A001", "A002", "B001", "C001"};
            row("the other root") << 5 << 0 << QString() << QString() << QString(kSecondRoot) << QStringList{"D001"};
            // B001 is in group 2, which is not in 3|4, so it is left out even though its sub-group
            // 3 is allowed. Z001 has no group to check and stays.
            row("root within the group scope, goods without a group kept")
                << 1 << 0 << QStringLiteral("3|4") << QString() << QString() << QStringList{"A001", "A002", "C001", "Z001"};
            row("a group within the scope through its sub-group") << 2 << 0 << QStringLiteral("3|4") << QString() << QString()
                                                                  << QStringList{"A001", "A002"};
            // Group 2 is not allowed itself and is in the tree only as the way to group 3. A click
            // on it lists the goods of group 3 without its own B001.
            row("an ancestor shown for its allowed sub-group") << 2 << 0 << QStringLiteral("3") << QString() << QString()
                                                               << QStringList{"A001", "A002"};
            // A001 has the limits 100 and 5, and B001 a lower limit of 2. C001 has a stock row,
            // but both of its limits are 0, so having stock alone does not count.
            row("root, goods with limits") << 1 << 1 << QString() << QString() << QString() << QStringList{"A001", "B001"};
            // Warehouse 1 is 总仓. The limit of B001 is in 门店, which this operator may not see, so
            // only A001 is left.
            row("root, limits in the visible warehouse") << 1 << 1 << QString() << QStringLiteral("1") << QString()
                                                         << QStringList{"A001"};
            row("a group, goods with limits") << 3 << 1 << QString() << QString() << QString() << QStringList{"A001"};
            row("a group with a sub-group, goods with limits") << 2 << 1 << QString() << QString() << QString()
                                                               << QStringList{"A001", "B001"};
            // Permission for group 2 does not reach down to group 3: A001 has limits and is below
            // the clicked root, but it is left out.
            row("root, limits within the group scope") << 1 << 1 << QStringLiteral("2") << QString() << QString()
                                                       << QStringList{"B001"};
        }
    }
    void groupLists()
    {
        QFETCH(int, kind);
        QFETCH(int, group);
        QFETCH(int, showCK);
        QFETCH(QString, groups);
        QFETCH(QString, warehouses);
        QFETCH(QString, extra);
        QFETCH(QStringList, codes);
        if (NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(OpenPickerSet(kind));
        // Splits at semicolons so that each statement is executed on its own; none of the values
        // in the extra statements contains one. Rows without extra SQL skip the loop.
        for (const QString& sql : extra.split(u';', Qt::SkipEmptyParts))
            QVERIFY2(gDbAdo()->Execute(sql), qPrintable(gDbAdo()->LastError()));
        // Both the scope and the saved check box must be written before RunPicker, since the
        // picker takes them up as it opens.
        SetScope(groups, warehouses);
        SaveRegSetting(QStringLiteral("popParmsShowCK"), showCK);
        QString text;
        RunPicker(text, [&](popParms& p) {
            // Shows that the picker read the saved setting; otherwise the codes below would be
            // compared for the wrong mode.
            QCOMPARE(p.chkShowCK->Value(), showCK);
            // a group outside the scope shows as the path to an allowed one
            ClickGroup(p, group);
            // Checked before the list, so a click that missed the node is not taken for a wrong
            // list.
            QCOMPARE(p.CurrentGroup(), long(group));
            QCOMPARE(goodstest::Column(*p.grdPage, QStringLiteral("Code")), codes);
            QTest::keyClick(PageView(p), Qt::Key_Escape);
        });
    }

    // The tree shows the allowed groups and the path to them only.
    void treeWithinScope()
    {
        QVERIFY(OpenPickerSet(db::KindFile));
        SetScope(QStringLiteral("3"), {});
        QString text;
        RunPicker(text, [&](popParms& p) {
            QStringList keys;
            // Temporary nodes are in the same collection as the groups and are passed over, so
            // only real group keys are compared.
            for (int i = 1; i <= p.treeGroup->Nodes().Count(); ++i)
                if (!IsTempNodeKey(p.treeGroup->Nodes().Item(i).Key()))
                    keys << p.treeGroup->Nodes().Item(i).Key();
            // Group 3 is allowed, and 1 and 2 lead to it. Group 4, beside group 2, must not show.
            QCOMPARE(keys, (QStringList{"1K", "2K", "3K"}));
            QTest::keyClick(PageView(p), Qt::Key_Escape);
        });
    }

    // Ticking "仅显示仓库商品" keeps the list until another group is clicked.
    void warehouseOptionWaitsForAClick()
    {
        QVERIFY(OpenPickerSet(db::KindFile));
        QString text;
        RunPicker(text, [&](popParms& p) {
            ClickGroup(p, 1);
            // The five goods of the library, not counting the heading row.
            QCOMPARE(p.grdPage->Rows() - 1, 5);
            // Five pixels from the left at half height, which lands on the box itself however wide
            // the control is.
            QTest::mouseClick(p.chkShowCK->View(), Qt::LeftButton, {}, QPoint(5, p.chkShowCK->View()->height() / 2));
            QCOMPARE(p.chkShowCK->Value(), 1);
            // The box is ticked but the list still has all five goods. With the filter applied at
            // once there would be two, A001 and B001.
            QCOMPARE(p.grdPage->Rows() - 1, 5);
            ClickGroup(p, 3);
            // The next group click applies the filter: of the two goods in group 3, only A001 has
            // limits.
            QCOMPARE(goodstest::Column(*p.grdPage, QStringLiteral("Code")), (QStringList{"A001"}));
            QTest::keyClick(PageView(p), Qt::Key_Escape);
        });
        // The default asked for is 0, so a 1 shows that the tick was really saved.
        QCOMPARE(GetRegSetting(QStringLiteral("popParmsShowCK"), 0).toString(), QStringLiteral("1"));
    }

    // The stock tab per kind: every visible warehouse in order, a missing
    // stock row added with a database-made ID and shown as 0; the price and
    // BOM tabs load on their switch; the tab shown is kept.
    void propertyTabs_data()
    {
        AddKinds();
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void propertyTabs()
    {
        QFETCH(int, kind);
        if (NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(OpenPickerSet(kind));
        QString text;
        RunPicker(text, [&](popParms& p) {
            // The click makes the first goods current, and the stock grid fills for it without a
            // further key.
            ClickGroup(p, 3); // A001 current
            grid::GridModel& stock = *p.grdProp[0];
            // A001 had a row for 总仓 only. The 门店 row was added by the picker, which is why its
            // quantity and limits below are 0.
            QCOMPARE(goodstest::Column(stock, QStringLiteral("CKName")), (QStringList{"总仓", "门店"}));
            QCOMPARE(goodstest::Column(stock, QStringLiteral("Amount")), (QStringList{"12", "0"}));
            QCOMPARE(goodstest::Column(stock, QStringLiteral("UpAmount")), (QStringList{"100", "0"}));
            QCOMPARE(goodstest::Column(stock, QStringLiteral("DownAmount")), (QStringList{"5", "0"}));
            QTest::keyClick(PageView(p), Qt::Key_Down); // A002 has no row at all
            QCOMPARE(goodstest::Column(stock, QStringLiteral("Amount")), (QStringList{"0", "0"}));
            // Back to A001, because the prices and the bill of materials checked next belong to
            // it.
            QTest::keyClick(PageView(p), Qt::Key_Up);
            auto* tabs = qobject_cast<panes::TabControl*>(p.Controls().Find(QStringLiteral("TabProp"))->View());
            QVERIFY(tabs);
            // Tabs count from 0, so 1 is the price page; the stock page with index 0 was open
            // until now.
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
            QCOMPARE(p.TabProp->CurrTab(), 1);
            QCOMPARE(goodstest::Column(*p.grdProp[1], QStringLiteral("Price")), (QStringList{"45", "60"}));
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
            QCOMPARE(goodstest::Column(*p.grdProp[2], QStringLiteral("ID")), (QStringList{"31", "32"}));
            QCOMPARE(goodstest::Column(*p.grdProp[2], QStringLiteral("Code")), (QStringList{"B001", "C001"}));
            // Down on the tab strip moves through the list, Enter there takes the goods.
            QTest::keyClick(tabs->tabBar(), Qt::Key_Down);
            // Row 2 is A002: the key on the tab strip moved the goods list, not the tab.
            QCOMPARE(p.grdPage->Row(), 2);
            // A002 has no bill of materials, so the page in view is emptied down to its fixed rows
            // instead of keeping the two lines of A001.
            QCOMPARE(p.grdProp[2]->Rows(), p.grdProp[2]->FixedRows());
            QTest::keyClick(tabs->tabBar(), Qt::Key_Return);
        });
        QCOMPARE(text, QStringLiteral("A002"));
        // Reads the table itself to see that the rows shown as 0 were stored and not just
        // displayed. At the start there was one row for these two goods, A001 in 总仓.
        db::RecordsetPtr rs = gDbAdo()->OpenRecordset(
            QStringLiteral("Select CKName, CLCode, ID From JXC_CKCJB Where CLCode In ('A001', 'A002') Order By CLCode, CKName"));
        QVERIFY(rs);
        QStringList rows;
        // Collects the IDs as a set, so a size of 4 after four rows proves that no two rows share
        // one.
        QSet<QString> ids;
        for (; !rs->Eof(); rs->MoveNext()) {
            rows << rs->Text(QStringLiteral("CLCode")) + u'/' + rs->Text(QStringLiteral("CKName"));
            QVERIFY(!rs->Text(QStringLiteral("ID")).isEmpty());
            ids.insert(rs->Text(QStringLiteral("ID")));
        }
        // Each goods now has exactly one row per warehouse, although A001 was current twice. 总仓
        // comes first because its first character has the lower code point.
        QCOMPARE(rows, (QStringList{"A001/总仓", "A001/门店", "A002/总仓", "A002/门店"}));
        QCOMPARE(ids.size(), 4);
        // The bill of materials page was in view when the goods was taken, and its index is what
        // was saved.
        QCOMPARE(GetRegSetting(QStringLiteral("popParmsTabPropCurTab"), 0).toString(), QStringLiteral("2"));
    }

    // A collapsed band leaves the saved height alone; a shown one keeps its own.
    void bandHeightSetting_data()
    {
        QTest::addColumn<int>("showProp");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("saved");
        QTest::newRow("shown") << 1 << 2000 << "2000";
        // When collapsed the band has a height of 1. Saving that would lose the operator's height
        // of 2000 for the next time the band is shown.
        QTest::newRow("collapsed") << 0 << 1 << "2000";
    }
    void bandHeightSetting()
    {
        QFETCH(int, showProp);
        QFETCH(int, band);
        QFETCH(QString, saved);
        QVERIFY(OpenPickerSet(db::KindFile));
        // Both settings are written first because the picker lays out its band from them on
        // opening.
        SaveRegSetting(QStringLiteral("popParmsGridHeight"), 2000);
        SaveRegSetting(QStringLiteral("popParmsShowProp"), showProp);
        QString text;
        RunPicker(text, [&](popParms& p) {
            QCOMPARE(p.PropBandHeight(), band);
            // A height of 1 is not enough for the collapsed case; the tabs themselves must be
            // hidden as well.
            QCOMPARE(p.Controls().Find(QStringLiteral("TabProp"))->View()->isVisible(), showProp == 1);
            QTest::keyClick(PageView(p), Qt::Key_Escape);
        });
        QCOMPARE(GetRegSetting(QStringLiteral("popParmsGridHeight"), 0).toString(), saved);
        // The default of 9 is neither 0 nor 1, so a setting that was not kept would fail in both
        // rows.
        QCOMPARE(GetRegSetting(QStringLiteral("popParmsShowProp"), 9).toString(), QString::number(showProp));
    }

    // The product without bills of materials: the page "BOM信息" is not
    // offered, a saved choice of it opens the stock page, and the bill of
    // materials is never read.
    void noBillOfMaterialsPage_data()
    {
        AddKinds();
        QTest::newRow("file") << int(db::KindFile);
        QTest::newRow("server") << int(db::KindServer);
    }
    void noBillOfMaterialsPage()
    {
        QFETCH(int, kind);
        if (NoServer(kind))
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(OpenPickerSet(kind));
        // Page 2 is the bill of materials page, saved here as if it had been in view when the
        // picker was last used.
        SaveRegSetting(QStringLiteral("popParmsTabPropCurTab"), 2);
        // BomSwitch is shared by all tests in the program, so its value is kept and put back at
        // the end. The checks in between are inside the lambda, where a failure returns from the
        // lambda only, so the restore is still reached.
        const int before = SoftParm().BomSwitch;
        SoftParm().BomSwitch = 1;
        QString text;
        RunPicker(text, [&](popParms& p) {
            QVERIFY(!p.TabProp->TabVisible(2));
            // The saved page is not offered, so the picker opens on the stock page instead.
            QCOMPARE(p.TabProp->CurrTab(), 0);
            ClickGroup(p, 3); // A001, whose bill has two rows
            // The stock page must be filled as usual, not just selected, after the fall back from
            // the saved page.
            QCOMPARE(goodstest::Column(*p.grdProp[0], QStringLiteral("CKName")), (QStringList{"总仓", "门店"}));
            auto* tabs = qobject_cast<panes::TabControl*>(p.Controls().Find(QStringLiteral("TabProp"))->View());
            QVERIFY(tabs);
            // The price page keeps its index of 1, since the page that is hidden comes after it.
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
            QCOMPARE(p.TabProp->CurrTab(), 1);
            // Goes round the hidden tab by setting the page in code. A001 has two lines in SC_BOM,
            // so a grid with nothing but fixed rows shows that they were not loaded.
            p.TabProp->SetCurrTab(2); // asked for all the same
            QCOMPARE(p.grdProp[2]->Rows(), p.grdProp[2]->FixedRows());
            QTest::keyClick(PageView(p), Qt::Key_Escape);
        });
        SoftParm().BomSwitch = before;
    }
};

QTEST_MAIN(TstPopParms)
#include "tst_popparms.moc"
