// The goods form as the operator uses it, on both kinds of set: the group
// tree lists the goods of a group's whole subtree, the search bar narrows
// the list, rows dragged onto a group move there, and in picker mode the
// picked goods reach the opener through the call its mode names.
#include "../PermSupport.h"
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "core/SysDb.h"
#include "bills/order/BillWindows.h"
#include "controls/Pickers.h"
#include "core/ui/ModuleWindows.h"
#include "goods/forms/GoodsDetailTabs.h"
#include "goods/forms/GoodsMenus.h"
#include "goods/forms/Module.h"
#include "goods/forms/frmGoods.h"
#include "goods/rules/GoodsLibrary.h"
#include "platform/commandbars/CommandBars.h"
#include "platform/commandbars/Toolbar.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "security/Permissions.h"
#include "trees/forms/TreeIndex.h"
#include <QApplication>
#include <QFile>
#include <QTreeView>
#include <QMimeData>
#include <QTest>

using billtest::Exec;

namespace {

// The goods, group and stock limit tables that these tests write to, named to the macro that opens
// the reused set. Fill() inserts fixed identifiers and the tests compare whole lists, so rows left
// by an earlier test would be in the way.
const QStringList kTables{QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"), QStringLiteral("JXC_CKCJB")};

// Groups 1 食品 (2 饮料 below it, 3 碳酸 below 2) and 5 百货; goods A1..A3
// in 1..3, B5 in 5.
bool Fill()
{
    // The values are ID, ParentID, OrderNo, Code and Name; parent 0 marks a top group. Each code
    // starts with its parent's code, 01, 0101, 010101.
    const QList<QVariantList> groups{{1, 0, 1, "01", "食品"}, {2, 1, 1, "0101", "饮料"}, {3, 2, 1, "010101", "碳酸"},
                                     {5, 0, 2, "02", "百货"}};
    for (const auto& g : groups)
        if (!Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (?, ?, ?, ?, ?)"), g))
            return false;
    // The values are ID, GroupID, Code, Name and SalePrice; OrderNo is fixed at 1 in the
    // statement. Every group holds one goods, so a list of codes tells exactly which groups were
    // read.
    const QList<QVariantList> goods{{1, 1, "A1", "面包", 5.0}, {2, 2, "A2", "果汁", 7.5}, {3, 3, "A3", "汽水", 3.0},
                                    {5, 5, "B5", "毛巾", 12.0}};
    for (const auto& m : goods)
        if (!Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name, SalePrice) Values (?, ?, 1, ?, ?, ?)"), m))
            return false;
    return true;
}

// Reads the codes as the grid holds them, from the first row below the headings, in the order
// shown. A grid with headings only gives an empty list.
QStringList ListCodes(const frmGoods& f)
{
    QStringList out;
    const int c = f.grdPage->ColIndex(QStringLiteral("Code"));
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        out << f.grdPage->TextMatrix(r, c);
    return out;
}

// Nodes are keyed by the group's ID with a K after it, "3K" for group 3. A group that is not
// loaded gives an empty node, which the tests use to prove that a level is missing from the tree.
tree::Node NodeOf(frmGoods& f, long id)
{
    const QString key = QString::number(id) + QStringLiteral("K");
    return IsExistNode(key, f.treeGroup) ? f.treeGroup->Nodes().Item(key) : tree::Node();
}

// The code has to be in the list: for one that is not, indexOf gives -1 and the result is a
// heading row. With one heading row and the list A2, A3 the row of A3 is 1 + 1 = 2.
int RowOf(const frmGoods& f, const QString& code) { return ListCodes(f).indexOf(code) + f.grdPage->FixedRows(); }

// A double click where the row's code shows.
void DoubleClickRow(frmGoods& f, int row)
{
    // A failed QVERIFY leaves only this helper; the calling test goes on, with the failure
    // recorded.
    auto* view = grid::GridView::Find(f.grdPage);
    QVERIFY(view);
    const QPoint at = view->CellRect(row, f.grdPage->ColIndex(QStringLiteral("Code"))).center();
    // The events go to the viewport because that is the widget in which an item view takes its
    // mouse input, and CellRect is used as a position inside it. The plain click comes first, as
    // it does when an operator double-clicks.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    // Lets work queued by the double click run before the caller looks at what the opener
    // received.
    QApplication::processEvents();
}

// An opener that writes down what it receives.
class Opener : public forms::Form, public GoodsReceiver {
public:
    // The form name is more than a label: the picker chooses the call by it. An opener named
    // frmGoods gets InsertMtlBom where one named dlgOrder gets InsertMtl.
    explicit Opener(const QString& name) : forms::Form(name) {}
    QStringList calls;
    // The price is written down with the code, so that the test sees a filled goods object arrive:
    // "SetMtl A2 7.5" carries the sale price from Fill().
    void SetMtl(const clsMtl& m) override { calls << QStringLiteral("SetMtl %1 %2").arg(m.Code).arg(m.OriginPrice()); }
    void InsertMtl(const clsMtl& m, bool) override { calls << QStringLiteral("InsertMtl ") + m.Code; }
    bool InsertMtlBom(clsMtl& m) override
    {
        // Answers true, so the picker sees the goods as taken and goes on with the next selected
        // one.
        calls << QStringLiteral("InsertMtlBom ") + m.Code;
        return true;
    }
    void ReplaceMtl(const clsMtl& m) override { calls << QStringLiteral("ReplaceMtl ") + m.Code; }
};

} // namespace

// Drives real frmGoods windows: a test opens and fills a set, calls Init() and then Show(), works
// the controls as the operator would and ends with Unload(). Shell, program folder and system
// databases are shared by all tests of the class, while the set is opened again for each data row.
class TstFrmGoods : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

    // A QVERIFY that fails in here returns from this function only. The test then goes on without
    // its data and fails again at its first list check.
    void open(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
    }

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        // The system databases are opened before the grid setup is loaded from the database. The
        // goods line services are installed once for the whole class, before any form exists.
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        // Taken down in the opposite order of initTestCase(): session and databases first, then
        // the folder, the shell last.
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }

    // The tree loads expanded; a top group lists every goods, a lower one
    // its whole subtree, also when its sub-groups were never loaded; the
    // search bar's text narrows all goods, Enter searching at once.
    void treeAndSearch_data() { dbtest::AddKindRows(); }
    void treeAndSearch()
    {
        QFETCH(int, kind);
        open(kind);
        // Answers dialogs from a script and records them, so that a message box cannot block the
        // run. The empty messages() at the end shows that the form raised none.
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        // Showing the form selects no group, and without a group nothing is listed.
        QVERIFY(ListCodes(f).isEmpty());
        QVERIFY(!NodeOf(f, 3).IsNothing()); // 4 nodes: expanded at load
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        QCOMPARE(ListCodes(f), (QStringList{"A2", "A3"}));
        // Group 5 holds only B5, yet all four goods appear: a top group stands for the whole list,
        // not for its own subtree.
        f.treeGroup->OperatorClick(NodeOf(f, 5));
        QCOMPARE(ListCodes(f), (QStringList{"A1", "A2", "A3", "B5"}));

        // A group whose level below was never loaded.
        ClearTreeNodes(f.treeGroup);
        // Loads the top level only. The next steps add the children of group 1 but not those of
        // group 2, so group 3 has no node when group 2 is clicked.
        LoadIndex(f.treeGroup, gDbAdo(), tree::Node(), 0, 1);
        tree::Node top = NodeOf(f, 1);
        QVERIFY(NodeOf(f, 2).IsNothing());
        f.treeGroup->OperatorClick(top);
        f.treeGroup->OperatorClick(NodeOf(f, 5));
        LoadIndex(f.treeGroup, gDbAdo(), top, 0, 1);
        QVERIFY(NodeOf(f, 3).IsNothing());
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        // A3 sits in group 3, which the tree does not show. The list must therefore take the
        // subtree from the stored groups and not from the loaded nodes.
        QCOMPARE(ListCodes(f), (QStringList{"A2", "A3"}));

        // The search field 名称 and a typed text with Enter.
        const int name = [&] {
            // Finds the entry by its caption, so the test does not depend on where it stands in
            // the list; -1 means it is not there.
            for (int i = 0; i < f.cmbField->ListCount(); ++i)
                if (f.cmbField->List(i) == QStringLiteral("名称"))
                    return i;
            return -1;
        }();
        QVERIFY(name >= 0);
        f.cmbField->ChooseEntry(name);
        // The box shows the caption 名称, while the search works with the column behind it, Name.
        QCOMPARE(f.SearchField(), QStringLiteral("Name"));
        QVERIFY(f.txtValue->Visible());
        f.txtValue->SetText(QStringLiteral("巾"));
        // An ordinary key must not search yet, so the list still holds the goods of group 2.
        f.txtValue->RaiseKeyPress('x');
        QCOMPARE(ListCodes(f), (QStringList{"A2", "A3"}));
        // Enter (13) searches at once. 毛巾 is the only name with 巾, and it lies outside the
        // selected group 2: the search runs over all goods.
        f.txtValue->RaiseKeyPress(13);
        QCOMPARE(ListCodes(f), QStringList{"B5"});
        f.txtValue->SetText(QString());
        f.txtValue->RaiseKeyPress(13);
        // An empty text drops the search, and the list goes back to the group still selected in
        // the tree.
        QCOMPARE(ListCodes(f), (QStringList{"A2", "A3"}));
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // Opened for maintenance the form shows its tree and an empty list,
    // also when the window is active and the keyboard reaches the tree; a
    // group clicked (or reached by the keyboard) lists its goods, the goods
    // kind as its caption. While a goods file is browsed the detail tabs
    // read the file.
    void opensWithEmptyList_data() { dbtest::AddKindRows(); }
    void opensWithEmptyList()
    {
        QFETCH(int, kind);
        open(kind);
        // Gives one goods a kind other than the default, so that two different captions can be
        // checked below.
        QVERIFY(Exec(QStringLiteral("Update Pub_CJB Set MtlType = 1 Where Code = 'B5'")));
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        f.activateWindow();
        // A widget has keyboard focus only while its window is active, so the test waits for that
        // before it gives the tree the focus.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* treeView = f.findChild<QTreeView*>();
        QVERIFY(treeView);
        // A Qt item view that gets the focus by keyboard without a current item makes its first
        // item current. The form must not take that for a choice of group, hence the checks for an
        // empty list, no selected node and no goods in the tabs.
        treeView->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QVERIFY(treeView->hasFocus());
        QVERIFY(ListCodes(f).isEmpty());
        QVERIFY(f.treeGroup->SelectedItem().IsNothing());
        QVERIFY(f.tabsDetail->Goods() == nullptr);

        // The first Down key must select group 1 itself and not move past it. As a top group it
        // lists all four goods.
        QTest::keyClick(treeView, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(f.treeGroup->SelectedItem().Key(), QStringLiteral("1K"));
        QCOMPARE(ListCodes(f).size(), 4);
        const int type = f.grdPage->ColIndex(QStringLiteral("MtlType"));
        QVERIFY(type >= 0);
        // The grid shows the caption of the kind and not the stored number: 1 reads 人工服务类, a goods
        // whose kind was never set reads 一般商品类.
        QCOMPARE(f.grdPage->DisplayText(RowOf(f, "A1"), type), QStringLiteral("一般商品类"));
        QCOMPARE(f.grdPage->DisplayText(RowOf(f, "B5"), type), QStringLiteral("人工服务类"));

        // The name carries the kind, so the two data rows write different files. One left from an
        // earlier run is removed first.
        const QString path = m_scratch.file(QStringLiteral("form-%1.mtl").arg(kind));
        QFile::remove(path);
        QVERIFY(SaveGoodsLibrary(*gDbAdo(), path).ok);
        std::unique_ptr<db::Connection> file;
        QVERIFY(OpenGoodsLibrary(path, file).ok);
        // BrowseLibrary() takes the connection over and leaves the unique_ptr empty. The raw
        // pointer is kept to check that the tabs work on that very connection.
        db::Connection* browsed = file.get();
        f.BrowseLibrary(std::move(file));
        QCOMPARE(f.tabsDetail->Database(), browsed);
        QVERIFY(f.tabsDetail->BrowsingFile());
        // The goods listed before came from the set, so changing to the file has to empty the list
        // until a group is chosen again.
        QVERIFY(ListCodes(f).isEmpty());
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // Rows dragged from the form's own list onto a group move there; a drag
    // that names another list, and one without the modify right, move nothing.
    void dropOnGroup_data() { dbtest::AddKindRows(); }
    void dropOnGroup()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        // The top group lists everything, which puts A1 and A2, goods of two different groups,
        // into one list to be dragged together.
        f.treeGroup->OperatorClick(NodeOf(f, 5));
        f.grdPage->Select(RowOf(f, "A1"), 1);
        f.grdPage->SetIsSelected(RowOf(f, "A1"), true);
        f.grdPage->SetIsSelected(RowOf(f, "A2"), true);
        int effects = 0;
        // The drag data is held by the unique_ptr and used for two drops further down, first
        // without and then with the modify right.
        std::unique_ptr<QMimeData> data(f.grdPage->UserStartDrag(&effects));
        QVERIFY(data);
        QCOMPARE(effects, 2);

        // Another list's rows: the token differs.
        QMimeData foreign;
        // The drag data is text in lines: the second names the list it came from, the fourth the
        // IDs of the goods, "1,2" here. Changing only the list's token makes otherwise valid data
        // look like it came from another grid.
        QStringList parts = QString::fromUtf8(data->data(frmGoods::DragMimeType())).split(u'\n');
        QCOMPARE(parts.value(3), QStringLiteral("1,2"));
        parts[1] = QStringLiteral("0");
        foreign.setData(frmGoods::DragMimeType(), parts.join(u'\n').toUtf8());
        // The coordinates given to the drop are 0, 0, so the highlighted node tells it the target.
        // It is set again before each drop.
        f.treeGroup->SetDropHighlight(NodeOf(f, 5));
        int effect = 2;
        f.treeGroup_OLEDragDrop(&foreign, effect, 0, 0);
        // A refused drop sets the effect to 0, which tells the source of the drag that nothing was
        // moved.
        QCOMPARE(effect, 0);
        QCOMPARE(billtest::Value("Pub_CJB", "GroupID", "Code='A1'"), QStringLiteral("1"));

        // Without the modify right of the command.
        f.SetMsgID(1245);
        LoginUser().UserID = 77;
        testsupport::GrantOpers(77, 1245, {1});
        f.treeGroup->SetDropHighlight(NodeOf(f, 5));
        f.treeGroup_OLEDragDrop(data.get(), effect, 0, 0);
        QCOMPARE(billtest::Value("Pub_CJB", "GroupID", "Code='A1'"), QStringLiteral("1"));
        QCOMPARE(dialogs->messages().size(), 1);

        // Same data, same target, now with right 3: both dragged goods join B5 in group 5, and the
        // tree and the current group follow to where they went.
        testsupport::GrantOpers(77, 1245, {1, 3});
        f.treeGroup->SetDropHighlight(NodeOf(f, 5));
        f.treeGroup_OLEDragDrop(data.get(), effect, 0, 0);
        QCOMPARE(billtest::Column("Pub_CJB", "Code", "GroupID=5"), (QStringList{"A1", "A2", "B5"}));
        QCOMPARE(f.treeGroup->SelectedItem().Key(), QStringLiteral("5K"));
        QCOMPARE(f.CurGroupIndex(), 5L);
        f.Unload();
    }

    // What each mode of the picker hands to its opener.
    void handOver_data()
    {
        // Each row names the opener's form name, whether the picker serves an edit text box, what
        // the operator does, and the calls that must arrive, in order.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("editTextBox");
        QTest::addColumn<QString>("act");
        QTest::addColumn<QStringList>("calls");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QByteArray k = kind == db::KindFile ? " (file)" : " (server)";
            // Starts a row and streams its kind, then returns it so that the remaining columns can
            // follow. The suffix keeps the tags of the two kinds apart.
            auto row = [&](const char* name) -> QTestData& { return QTest::newRow((QByteArray(name) + k).constData()) << kind; };
            // In text box mode the goods goes through SetMtl. Without it the opener's name
            // decides, as the next two rows show.
            row("double click, edit text box") << "dlgX" << true << "dblclick" << QStringList{"SetMtl A2 7.5"};
            row("double click, a bill") << "dlgOrder" << false << "dblclick" << QStringList{"InsertMtl A2"};
            row("double click, a goods form") << "frmGoods" << false << "dblclick" << QStringList{"InsertMtlBom A2"};
            row("enter, a bill") << "dlgOrder" << false << "enter" << QStringList{"InsertMtl A2"};
            row("insert two") << "dlgOrder" << false << "insert" << QStringList{"InsertMtl A2", "InsertMtl A3"};
            row("insert two into a goods form") << "frmGoods" << false << "insert" << QStringList{"InsertMtlBom A2", "InsertMtlBom A3"};
            // Two rows are selected here as well, but one line can be replaced by one goods only,
            // so the first selected row is taken.
            row("replace takes the first") << "dlgOrder" << false << "replace" << QStringList{"ReplaceMtl A2"};
        }
    }
    void handOver()
    {
        QFETCH(int, kind);
        QFETCH(QString, opener);
        QFETCH(bool, editTextBox);
        QFETCH(QString, act);
        QFETCH(QStringList, calls);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        // Declared before the form, so it outlives the picker that keeps a pointer to it.
        Opener o(opener);
        frmGoods f;
        // The line the picker is opened for. Only its code is set, and that is enough to find
        // group 3 and the row of A3.
        auto line = std::make_shared<clsMtl>();
        line->Code = QStringLiteral("A3");
        f.Init(1, &o, line);
        // Set between Init() and Show(), so the mode is settled before the window appears.
        if (editTextBox)
            f.SetEditTextBox();
        f.Show(forms::vbModeless);
        // Positioned on the goods given: its group listed, its row current.
        QCOMPARE(f.treeGroup->SelectedItem().Key(), QStringLiteral("3K"));
        QCOMPARE(ListCodes(f), QStringList{"A3"});
        // Group 3 lists A3 alone; group 2 with its subtree lists A2 and A3, which the cases with
        // two selected rows need.
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        const int a2 = RowOf(f, "A2"), a3 = RowOf(f, "A3");
        if (act == u"dblclick") {
            DoubleClickRow(f, a2);
        } else if (act == u"enter") {
            // Enter works on the current row, so selecting the cell is enough and no row has to be
            // marked.
            f.grdPage->Select(a2, 1);
            int key = Qt::Key_Return;
            f.grdPage->KeyDown(key, 0);
        } else {
            // Insert and replace work on the marked rows. The cell selection only sets the current
            // row, so both rows are marked separately.
            f.grdPage->Select(a2, 1);
            f.grdPage->SetIsSelected(a2, true);
            f.grdPage->SetIsSelected(a3, true);
            (act == u"insert" ? f.ProcInsertMtl() : f.ProcReplaceMtl());
        }
        QCOMPARE(o.calls, calls);
        QVERIFY(f.IsShown()); // the picker stays open
        f.Unload();
    }

    // A right click on the list shows the maintenance menu, or the picker's
    // three entries; on the tree the group menu.
    void rightClickMenus()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(Fill());
        cmdbars::ScriptedPopupsScope popups;
        // Right-clicks the list or the tree and returns the entries of the menu that came up, or
        // an empty list if none did. Earlier menus are cleared first, so last() can only belong to
        // this click.
        auto shownIds = [&](frmGoods& f, bool tree) {
            popups->clear();
            // Queued before the click, so that the menu is closed by the script and does not wait
            // for an operator.
            popups->QueueDismiss();
            if (tree) {
                f.treeGroup->OperatorMouseDown(2, 0, 0, 0);
            } else {
                auto* view = f.findChild<grid::GridView*>();
                // Aims at the first row below the headings, since a right click on a heading would
                // not be one on a goods.
                const QPoint at = view->CellRect(f.grdPage->FixedRows(), 2).center();
                QTest::mousePress(view->viewport(), Qt::RightButton, {}, at);
                QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, at);
            }
            QApplication::processEvents();
            return popups->shown().isEmpty() ? QList<int>{} : popups->shown().last().ids;
        };
        // The expected entries come from the same table that describes the menus, so the test
        // checks which menu is shown. The count of 12 below guards the table itself.
        auto ids = [](int menu) {
            QList<int> out;
            for (const GoodsMenuEntry& e : GoodsMenuEntries(menu))
                out << e.id;
            return out;
        };
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        f.treeGroup->OperatorClick(NodeOf(f, 5));
        QCOMPARE(shownIds(f, false), ids(0));
        QCOMPARE(ids(0).size(), 12);
        QCOMPARE(shownIds(f, true), ids(1));
        f.Unload();
        Opener o(QStringLiteral("dlgOrder"));
        frmGoods p;
        p.Init(1, &o);
        p.Show(forms::vbModeless);
        p.treeGroup->OperatorClick(NodeOf(p, 5));
        // A picker must not offer the maintenance entries, so these three are written out and not
        // read from the table.
        QCOMPARE(shownIds(p, false), (QList<int>{1, 2, 8}));
        // 插入商品 from the menu hands the selected goods over.
        popups->clear();
        // The scripted choice is the entry with identifier 1, which the popup returns as if the
        // operator had clicked it.
        popups->QueueChoice(1);
        p.grdPage->Select(RowOf(p, "B5"), 1);
        // Marks B5 and unmarks every other row, because inserting hands over all marked rows and a
        // single call is expected.
        for (int r = p.grdPage->FixedRows(); r < p.grdPage->Rows(); ++r)
            p.grdPage->SetIsSelected(r, r == RowOf(p, "B5"));
        p.ShowPopupMenu(2);
        QCOMPARE(o.calls, QStringList{"InsertMtl B5"});
        p.Unload();
    }

    // Each entry that changes goods tests its right on the form's command
    // identifier before it runs; refused, nothing is asked of the commands.
    void menuRights_data()
    {
        // Each row gives an entry's identifier, the right it needs and the request it sends. An
        // empty request marks an entry for which only the refusal is checked.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("command");
        QTest::newRow("增加货品 add") << 1060 << 2 << "Add";
        QTest::newRow("修改货品 modify") << 1061 << 3 << "Edit";
        QTest::newRow("删除货品 delete") << 1062 << 4 << "Delete";
        QTest::newRow("同步名称 execute") << 12 << 6 << "SyncName";
        QTest::newRow("同步单位 execute") << 13 << 6 << "SyncUnit";
        QTest::newRow("批量修改 modify") << -2 << 3 << "";
        QTest::newRow("生成拼音码 modify") << 1092 << 3 << "";
        QTest::newRow("新序号 modify") << 18 << 3 << "";
    }
    void menuRights()
    {
        QFETCH(int, id);
        QFETCH(int, right);
        QFETCH(QString, command);
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(Fill());
        ui::ScriptedDialogsScope dialogs;
        // The table of rights is checked first, then that the form really applies it.
        QCOMPARE(GoodsMenuRight(id), right);
        frmGoods f;
        f.Init(0, nullptr);
        f.SetMsgID(1245);
        f.Show(forms::vbModeless);
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        f.grdPage->Select(RowOf(f, "A2"), 1);
        f.grdPage->SetIsSelected(RowOf(f, "A2"), true);
        QStringList asked;
        // Writes each request down as the command and the codes joined with commas, "Edit A2" for
        // one selected goods. The list is a local, captured by reference, and is declared after
        // the form, so no request may come once the test has ended.
        connect(&f, &frmGoods::EditCommandRequested, this, [&](const QString& key, const QStringList& codes) {
            asked << key + QLatin1Char(' ') + codes.join(u',');
        });
        LoginUser().UserID = 77;
        // Grants every right from 1 to 7 except the one needed, so the refusal can only come from
        // that one.
        QList<int> others{1, 2, 3, 4, 5, 6, 7};
        others.removeAll(right);
        testsupport::GrantOpers(77, 1245, others);
        const QStringList before = billtest::Column("Pub_CJB", "SName");
        f.ProcMenuCommand(id);
        QCOMPARE(asked, QStringList{});
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("没有对该操作的权限")));
        // The stored SName values are compared as well, since an entry that sends no request could
        // still change the goods directly.
        QCOMPARE(billtest::Column("Pub_CJB", "SName"), before);
        if (!command.isEmpty()) {
            // Now the needed right alone is granted, which shows that the entry asks for no other.
            testsupport::GrantOpers(77, 1245, {right});
            f.ProcMenuCommand(id);
            QCOMPARE(asked, QStringList{command + QStringLiteral(" A2")});
        }
        f.Unload();
    }

    // 显示编码 twice comes back to where it was; the duplicate finder lists
    // the goods sharing a name within the operator's groups.
    void toolsOfTheMenus_data() { dbtest::AddKindRows(); }
    void toolsOfTheMenus()
    {
        QFETCH(int, kind);
        open(kind);
        // Three more goods, each sharing a name with one from Fill() but in another group: B6 with
        // A2, A7 with A1, B8 with A3. 毛巾 stays unique, so B5 must not be found.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name) Values (6, 5, 2, 'B6', '果汁'), "
                                    "(7, 3, 2, 'A7', '面包'), (8, 5, 3, 'B8', '汽水')")));
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        // The starting value is read and not assumed, since the test only needs the entry to
        // switch between 0 and 1 and back.
        const int code = f.ShowCode();
        f.ProcMenuCommand(14);
        QCOMPARE(f.ShowCode(), code == 1 ? 0 : 1);
        f.ProcMenuCommand(14);
        QCOMPARE(f.ShowCode(), code);
        f.ProcMenuCommand(10);
        QStringList same = ListCodes(f);
        // Sorted before comparing, because only the set of goods found matters here and not their
        // order.
        same.sort();
        QCOMPARE(same, (QStringList{"A1", "A2", "A3", "A7", "B6", "B8"}));
        QCOMPARE(dialogs->messages(), QStringList{});
        f.Unload();
    }

    // 修改 on the tree proposes the group's name (not "code|name"), writes
    // the answer as it was typed, quote included, and keeps the code shown;
    // a cancel or an empty answer changes nothing.
    void renameGroup_data() { dbtest::AddKindRows(); }
    void renameGroup()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        tree::Node node = NodeOf(f, 2);
        // The node shows code and name together, while the rename has to work on the name alone.
        QCOMPARE(node.Text(), QStringLiteral("0101|饮料"));
        f.treeGroup->OperatorClick(node);
        // One answer is queued before each call, as the question is asked and answered inside
        // GroupRename(). The first is cancelled, the second is empty.
        dialogs->QueueCancel();
        f.GroupRename();
        dialogs->QueueText(QString());
        f.GroupRename();
        QCOMPARE(billtest::Value("Pub_CJGroup", "Name", "ID=2"), QStringLiteral("饮料"));
        dialogs->QueueText(QStringLiteral("果汁'茶饮"));
        f.GroupRename();
        QCOMPARE(dialogs->shown().size(), 3);
        // All three questions must propose 饮料. The second and third would show something else if
        // the cancelled or the empty answer had been stored.
        for (const auto& shown : dialogs->shown()) {
            QCOMPARE(shown.text, QStringLiteral("请输入目录 [饮料] 的新名称："));
            QCOMPARE(shown.detail, QStringLiteral("饮料"));
        }
        QCOMPARE(billtest::Value("Pub_CJGroup", "Name", "ID=2"), QStringLiteral("果汁'茶饮"));
        QCOMPARE(billtest::Value("Pub_CJGroup", "Code", "ID=2"), QStringLiteral("0101"));
        // The node taken before the rename shows the new text, so the tree is updated in place and
        // handles to its nodes stay usable.
        QCOMPARE(node.Text(), QStringLiteral("0101|果汁'茶饮"));
        f.Unload();
    }

    // The goods module's windows: the goods form behind the openers, the
    // goods picker of the generated forms (modal, SetMtl) and the bill form's
    // goods finder (positioned on the line's goods, InsertMtl).
    void moduleWindows()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(Fill());
        ui::ScriptedDialogsScope dialogs;
        // The module is a local, and InstallModules() is given its address. UninstallModules() at
        // the end therefore has to run before it goes out of scope.
        GoodsModule goods;
        QVERIFY(InstallModules({&goods}));
        GoodsWindow& w = Openers().Goods();
        QVERIFY(w.Init(0, nullptr));
        w.SetMsgID(1245);
        w.Show(forms::vbModeless, nullptr);
        frmGoods* shared = nullptr;
        // The opener returns an interface and not the form, so the test looks for the shown
        // frmGoods among the application's top-level windows.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<frmGoods*>(top); g && g->IsShown())
                shared = g;
        QVERIFY(shared);
        QCOMPARE(shared->MsgID(), 1245L);
        QCOMPARE(shared->FormType(), 0L);
        shared->Unload();

        Opener o(QStringLiteral("dlgOrder"));
        QString positioned;
        {
            // A modal window would wait for an operator. The hook plays that part: it receives the
            // form, works it and unloads it, after which the opening call returns.
            forms::ModalHookScope hook([&](forms::Form& f) {
                auto& g = static_cast<frmGoods&>(f);
                g.treeGroup->OperatorClick(NodeOf(g, 2));
                DoubleClickRow(g, RowOf(g, "A2"));
                g.Unload();
            });
            // The opener is named dlgOrder, which would get InsertMtl from a plain double click.
            // SetMtl arriving shows that this picker opens in text box mode.
            Pickers().SelectGoods(&o);
        }
        {
            auto line = std::make_shared<clsMtl>();
            line->Code = QStringLiteral("A3");
            forms::ModalHookScope hook([&](forms::Form& f) {
                auto& g = static_cast<frmGoods&>(f);
                // Read before the double click, so it shows where the picker stood when it opened:
                // group 3 with A3 listed.
                positioned = g.treeGroup->SelectedItem().Key() + QLatin1Char(' ') + ListCodes(g).join(u',');
                DoubleClickRow(g, RowOf(g, "A3"));
                g.Unload();
            });
            BillWins().ShowGoodsFinder(&o, line, true);
        }
        QCOMPARE(positioned, QStringLiteral("3K A3"));
        // One list serves both pickers, so it also shows that each double click reached the opener
        // exactly once.
        QCOMPARE(o.calls, (QStringList{"SetMtl A2 7.5", "InsertMtl A3"}));
        QCOMPARE(dialogs->messages(), QStringList{});
        UninstallModules();
    }

    // An opener that takes no goods gets nothing, and nothing breaks.
    // The detail tabs below the list follow the selected row, and the tool
    // bar's 删除 removes the selected goods after the question, the list
    // loaded again without it.
    void detailsAndDelete_data() { dbtest::AddKindRows(); }
    void detailsAndDelete()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        QVERIFY(f.tabsDetail);
        QCOMPARE(f.tabsDetail->parentWidget(), f.detailArea);
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        QCOMPARE(ListCodes(f), (QStringList{"A2", "A3"}));
        auto* view = grid::GridView::Find(f.grdPage);
        QVERIFY(view);
        const int code = f.grdPage->ColIndex(QStringLiteral("Code"));
        // A real mouse click, so that the details follow by the same path as for an operator.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(RowOf(f, "A3"), code).center());
        QVERIFY(f.tabsDetail->Goods());
        QCOMPARE(f.tabsDetail->Goods()->Code, QStringLiteral("A3"));

        // The question comes up while the click is being handled, so its answer has to be waiting
        // beforehand.
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(f.tbrTop->ClickButton(QStringLiteral("Delete")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains(QStringLiteral("A3")));
        // The group stays selected and its list is loaded again, so A2 remains on view and only A3
        // is gone.
        QCOMPARE(ListCodes(f), QStringList{"A2"});
        QCOMPARE(billtest::Column("Pub_CJB", "Code").contains(QStringLiteral("A3")), false);
        f.Unload();
    }

    // "仅显示仓库商品" lists goods with a stock limit in the warehouses of the
    // operator's scope: a scope of some warehouses, of every one, of none.
    void stockLimitsInScope_data()
    {
        // The scope is given as a word and turned into permissions in the test; "all" is what
        // cleared permissions mean.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("scope"); // all, one, none
        QTest::addColumn<QStringList>("listed");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const char* k = kind == db::KindFile ? "file" : "server";
            QTest::addRow("%s all", k) << kind << "all" << QStringList{"A2", "A3"};
            QTest::addRow("%s one", k) << kind << "one" << QStringList{"A2"};
            QTest::addRow("%s none", k) << kind << "none" << QStringList{};
        }
    }
    void stockLimitsInScope()
    {
        QFETCH(int, kind);
        QFETCH(QString, scope);
        open(kind);
        // A2 has only an upper limit, in 甲库, and A3 only a lower one, in 乙库. With full scope both
        // are listed, so either limit is enough.
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                    "Values ('甲库', 'A2', 0, 50, 0)")));
        QVERIFY(Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount, DownAmount) "
                                    "Values ('乙库', 'A3', 0, 0, 5)")));
        // The permissions are global and a failed row leaves before the Clear() at its end, so
        // each row clears them first as well.
        UserPerms().Clear();
        // The list is given with each name in SQL quotes. A scope without any warehouse has its
        // own flag, since no list at all means no restriction.
        if (scope == u"one")
            UserPerms().SetPermCKList(QStringLiteral("'甲库'"));
        UserPerms().SetPermCKNone(scope == u"none");
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        // The test sets the value and then raises Click itself, to run the form's handler for the
        // check box. The group is clicked afterwards, so the list is loaded with the filter on.
        f.chkShowCK->SetValue(1);
        emit f.chkShowCK->Click();
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        // QTEST compares with the column named "listed" of the current data row.
        QTEST(ListCodes(f), "listed");
        f.Unload();
        UserPerms().Clear();
    }

    // With a goods file browsed, the tool bar's 删除 works on the file: the
    // goods of that code in the set stays, the file's row goes.
    void deleteInBrowsedFile_data() { dbtest::AddKindRows(); }
    void deleteInBrowsedFile()
    {
        QFETCH(int, kind);
        open(kind);
        ui::ScriptedDialogsScope dialogs;
        const QString path = m_scratch.file(QStringLiteral("browse-%1.mtl").arg(kind));
        QFile::remove(path);
        // The file is a copy of the set, so A3 exists in both. That is what lets the checks below
        // tell which of the two lost its row.
        QVERIFY(SaveGoodsLibrary(*gDbAdo(), path).ok);
        std::unique_ptr<db::Connection> file;
        QVERIFY(OpenGoodsLibrary(path, file).ok);
        db::Connection* browsed = file.get();
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        // From here the form owns the file's connection. The raw pointer is used while the form is
        // still loaded, and the last query runs before Unload().
        f.BrowseLibrary(std::move(file));
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        QCOMPARE(ListCodes(f), (QStringList{"A2", "A3"}));
        auto* view = grid::GridView::Find(f.grdPage);
        QVERIFY(view);
        const int code = f.grdPage->ColIndex(QStringLiteral("Code"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(RowOf(f, "A3"), code).center());
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(f.tbrTop->ClickButton(QStringLiteral("Delete")));
        QCOMPARE(ListCodes(f), QStringList{"A2"});
        // The two checks belong together: A3 must still be in the set and must be gone from the
        // file.
        QVERIFY(billtest::Column("Pub_CJB", "Code").contains(QStringLiteral("A3")));
        QCOMPARE(dbtest::Rows(*browsed, QStringLiteral("Select Code From Pub_CJB Where Code = 'A3'")), QStringList{});
        f.Unload();
    }

    void openerWithoutReceiver()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        QVERIFY(Fill());
        // A plain form without the GoodsReceiver interface. A double click, insert and replace
        // each have to notice that and do nothing, leaving the picker open.
        forms::Form plain(QStringLiteral("dlgPlain"));
        frmGoods f;
        f.Init(1, &plain);
        f.Show(forms::vbModeless);
        f.treeGroup->OperatorClick(NodeOf(f, 2));
        DoubleClickRow(f, RowOf(f, "A2"));
        f.ProcInsertMtl();
        f.ProcReplaceMtl();
        QVERIFY(f.IsShown());
        f.Unload();
    }
};

// Real widgets are shown and clicked here, so the test needs a full QApplication.
QTEST_MAIN(TstFrmGoods)
#include "tst_frmgoods.moc"
