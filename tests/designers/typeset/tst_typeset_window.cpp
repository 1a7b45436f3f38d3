// 类别维护 driven through its widgets on a set made from the template: a
// list clicked in the navigation tree (its definition read once however
// often it is clicked), a name typed into a cell (its initials written
// with it), a refused cell going back to its stored text with the reason
// told, an item added, moved and deleted with the tool bar, the custodian
// rule of list 86; as a picker: a grid item chosen with 选择, a leaf of a
// tree list chosen by double-click (a branch is not), a node added below
// another in tree form carrying its parent and list.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "bills/forms/FormTestSupport.h"
#include "browse/BrowseFormSupport.h"
#include "controls/Pickers.h"
#include "core/Module.h"
#include "core/Session.h"
#include "designers/forms/Module.h"
#include "designers/forms/dlgTypeSet.h"
#include <QScopeGuard>
#include "core/SysDb.h"
#include "core/SoftParm.h"
#include "grids/GridSetup.h"
#include "lookup/Lists.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "records/forms/dlgInputDB.h"
#include "GridInput.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Handed to OPEN_REUSED_BILL_SET in init; the tests write the rows they depend on themselves, with
// plain SQL.
const QStringList kTables{};

// Flattens a query result into one string per record, the cells joined by '|', so a whole result
// can be compared in a single QCOMPARE: Name and SName of one item come back as "北京|BJ". A NULL
// cell reads "<null>", which keeps it apart from an empty text.
QStringList Rows(const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    db::RecordsetPtr rs = gDbAdo()->OpenRecordset(sql, binds);
    // A query that could not be opened yields one row carrying the database's error text, so the
    // comparison fails showing the reason and is not mistaken for an empty result.
    if (!rs)
        return {QStringLiteral("<failed> ") + gDbAdo()->LastError()};
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cells << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
        out << cells.join(u'|');
    }
    return out;
}

// Reads the texts of one column as the grid holds them, below the fixed header rows. An unknown
// key gives a negative column, the loop does not run and the list is empty, so a comparison with
// expected names fails.
QStringList Column(grid::GridModel* g, const char* key)
{
    QStringList out;
    const int c = g->ColIndex(QString::fromLatin1(key));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r)
        out << g->TextMatrix(r, c);
    return out;
}

// Finds the first row whose cell has exactly this text. The index counts the fixed rows too, so it
// can go straight to ClickCell or be compared with SelectedRow. An unknown column and an absent
// text both give -1.
int RowOf(grid::GridModel* g, const char* key, const QString& text)
{
    const int c = g->ColIndex(QString::fromLatin1(key));
    for (int r = g->FixedRows(); c >= 0 && r < g->Rows(); ++r)
        if (g->TextMatrix(r, c) == text)
            return r;
    return -1;
}

// Gets the live widget behind a named control. The result is null both when the form has no such
// control and when its view is of another class, so check it before use.
template <class V>
V* ViewOf(forms::Form& f, const char* name)
{
    forms::Control* c = f.Controls().Item(QString::fromLatin1(name));
    return c ? qobject_cast<V*>(c->View()) : nullptr;
}

using gridinput::ClickCell;
using gridinput::KeyText;
using gridinput::TypeIntoCell;

// Double-clicks a node through real mouse events: a plain click first, then the double-click, the
// order in which a user's double-click arrives. The node's parent must be expanded, since a hidden
// node has no rectangle to aim at.
void DblClickNode(tree::TreeModel* model, tree::TreeView* view, const QString& key)
{
    const QModelIndex index = view->indexOfNode(model->Nodes().Item(key));
    // Scrolling comes before visualRect, because the rectangle is relative to the viewport and a
    // node scrolled out of sight would put the click outside it.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    // A failed QVERIFY leaves this helper and marks the test as failed, but the calling test goes
    // on from its next line.
    QVERIFY(rect.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
}

} // namespace

// Drives dlgTypeSet through its widgets and checks every edit twice over, in the control and in
// the table. The program and module are set up once, while init opens the scratch set and logs in
// again before each test. Tests that alter shared settings or definitions put them back before
// they end.
class TstTypeSetWindow : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;
    Services m_services;
    DesignersModule m_module;

    // Shows the form modeless so that the call returns and the test can go on clicking. Init comes
    // before Show, and SetParm, where a test needs it, before this helper. The fixed size gives
    // the tool bar, tree and grid room for mouse clicks, and waiting for exposure matters because
    // the clicks are aimed at laid-out widgets.
    void openEditor(dlgTypeSet& f, const QString& key, bool nav)
    {
        f.Init(key, gDbAdo(), QStringLiteral("Pub_TypeDetail"), nav);
        f.resize(1100, 700);
        f.Show(forms::vbModeless);
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        m_module.Install(m_services);
    }
    void cleanupTestCase() { m_program.Close(); }
    // Qt Test runs this before each test slot. The set is opened first, since the parameters are
    // initialised and the tests query against the connection it leaves in place.
    void init()
    {
        OPEN_REUSED_BILL_SET(m_scratch, db::KindFile, kTables);
        InitSysParms();
        LoginUser().LoggedIn = true;
    }

    // The maintenance road on list 86.
    void maintainList()
    {
        ui::ScriptedDialogsScope dialogs;
        // Leaves 44001 and 44002 as the two items of list 86. The row count of 3 after the add and
        // the check that the new ID is above 44002 both rest on this.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Delete From Pub_TypeDetail Where ObjID=86 And ID > 44002")));
        // Name, initials and order are all written back, so the first comparison holds whatever an
        // earlier run left in these two rows.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_TypeDetail Set Name='张伟', SName='ZW', OrderNo=1 Where ID=44001")));
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_TypeDetail Set Name='李娜', SName='LN', OrderNo=2 Where ID=44002")));
        dlgTypeSet f;
        openEditor(f, QString(), true);
        auto* nav = ViewOf<tree::TreeView>(f, "treeNavigate");
        auto* view = ViewOf<grid::GridView>(f, "grdPage");
        QVERIFY(nav && view);
        // Node keys are the list's ID followed by K, so list 86 is "86K".
        QVERIFY(browsetest::ClickNode(f.treeNavigate, nav, QStringLiteral("86K")));
        QCOMPARE(f.Caption(), QStringLiteral("保管员"));
        QCOMPARE(Column(f.grdPage, "Name"), (QStringList{"张伟", "李娜"}));
        // Clicking lists back and forth reads each definition once.
        const int reads = f.DefinitionReads();
        QVERIFY(browsetest::ClickNode(f.treeNavigate, nav, QStringLiteral("1K")));
        QCOMPARE(Column(f.grdPage, "Name"), (QStringList{"个", "箱", "千克"}));
        QVERIFY(browsetest::ClickNode(f.treeNavigate, nav, QStringLiteral("86K")));
        QVERIFY(browsetest::ClickNode(f.treeNavigate, nav, QStringLiteral("1K")));
        QVERIFY(browsetest::ClickNode(f.treeNavigate, nav, QStringLiteral("86K")));
        QCOMPARE(f.DefinitionReads(), reads + 1);
        QCOMPARE(f.ItemTable(), QStringLiteral("Pub_TypeDetail"));

        // A name typed into its cell: written at once with its initials.
        const int nameCol = f.grdPage->ColIndex(QStringLiteral("Name"));
        ClickCell(view, f.grdPage, RowOf(f.grdPage, "Name", QStringLiteral("张伟")), nameCol);
        // The new name has other initials than the stored ZW, so finding BJ proves that SName was
        // worked out again from the typed text.
        TypeIntoCell(view, QStringLiteral("北京"));
        // Asked of the table directly, with no save step between: leaving the cell is what writes
        // it.
        QCOMPARE(Rows(QStringLiteral("Select Name, SName From Pub_TypeDetail Where ID=44001")), QStringList{"北京|BJ"});
        QCOMPARE(Column(f.grdPage, "SName").first(), QStringLiteral("BJ"));
        // A quote is a character like any other.
        const int remarkCol = f.grdPage->ColIndex(QStringLiteral("Remark"));
        ClickCell(view, f.grdPage, f.grdPage->FixedRows(), remarkCol);
        // Two quotes in one value would end an SQL literal early if the text were pasted into the
        // statement, so this passes when the value arrives intact.
        TypeIntoCell(view, QStringLiteral("O'Neil's"));
        QCOMPARE(Rows(QStringLiteral("Select Remark From Pub_TypeDetail Where ID=44001")), QStringList{"O'Neil's"});

        // A refused write: the cell shows the stored text again and the reason is told.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Create Trigger NoBad Before Update On Pub_TypeDetail When NEW.Name='坏' "
                                                 "Begin Select Raise(Abort, 'no bad names'); End")));
        ClickCell(view, f.grdPage, f.grdPage->FixedRows(), nameCol);
        TypeIntoCell(view, QStringLiteral("坏"));
        QCOMPARE(f.grdPage->TextMatrix(f.grdPage->FixedRows(), nameCol), QStringLiteral("北京"));
        QCOMPARE(Rows(QStringLiteral("Select Name From Pub_TypeDetail Where ID=44001")), QStringList{"北京"});
        QVERIFY(!dialogs->messages().isEmpty());
        QVERIFY2(dialogs->messages().last().startsWith(QStringLiteral("没有保存")), qPrintable(dialogs->messages().last()));
        // Dropped as soon as it has served, because the trigger belongs to the database and would
        // outlive this form.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Drop Trigger NoBad")));

        // 增加: a row of this list, then typed into.
        ClickCell(view, f.grdPage, f.grdPage->Rows() - 1, nameCol);
        QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("Add")));
        QCOMPARE(f.grdPage->Rows() - f.grdPage->FixedRows(), 3);
        // The ID is taken from the grid's current row, which Add has moved to the new item. Later
        // queries use it, so they do not depend on the name being unique.
        const long newID = long(f.grdPage->ValueMatrix(f.grdPage->Row(), f.grdPage->ColIndex(QStringLiteral("ID"))));
        QVERIFY(newID > 44002);
        ClickCell(view, f.grdPage, f.grdPage->Row(), nameCol);
        TypeIntoCell(view, QStringLiteral("赵敏"));
        QCOMPARE(Rows(QStringLiteral("Select ObjID, Name, SName From Pub_TypeDetail Where ID=?"), {qlonglong(newID)}),
                 QStringList{"86|赵敏|ZM"});

        // 向上: the new row above 李娜, the order stored.
        QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("Up")));
        // Grid and table are compared separately: a move that just swapped rows on screen would
        // pass here and fail on the stored OrderNo below.
        QCOMPARE(Column(f.grdPage, "Name"), (QStringList{"北京", "赵敏", "李娜"}));
        QCOMPARE(Rows(QStringLiteral("Select Name From Pub_TypeDetail Where ObjID=86 Order By OrderNo")),
                 (QStringList{"北京", "赵敏", "李娜"}));

        // The selection follows the moved row: 删除 now would ask about 赵敏 only.
        QCOMPARE(f.grdPage->SelectedRows(), 1);
        QCOMPARE(f.grdPage->SelectedRow(0), RowOf(f.grdPage, "Name", QStringLiteral("赵敏")));

        // The custodian rule: 李娜 keeps an asset, the delete is refused before the question.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Delete From EquipMent Where BGMan In ('李娜', '赵敏')")));
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into EquipMent (ID, Code, Name, BGMan) Values (900, 'E1', '车床', '李娜')")));
        // Drops the messages gathered so far, among them the refused write, so the count of 1
        // below covers this delete alone.
        dialogs->clear();
        ClickCell(view, f.grdPage, RowOf(f.grdPage, "Name", QStringLiteral("李娜")), nameCol);
        QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("Delete")));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("保管员【李娜】还有在保管的资产")));
        QCOMPARE(Rows(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=86")), QStringList{"3"});
        // 赵敏 keeps none: asked, then deleted.
        dialogs->clear();
        // Queued before the click, because the question is put and answered while the Delete
        // button is still being handled.
        dialogs->QueueMsgResult(ui::vbYes);
        ClickCell(view, f.grdPage, RowOf(f.grdPage, "Name", QStringLiteral("赵敏")), nameCol);
        QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("Delete")));
        QCOMPARE(Column(f.grdPage, "Name"), (QStringList{"北京", "李娜"}));
        QCOMPARE(Rows(QStringLiteral("Select Name From Pub_TypeDetail Where ObjID=86 Order By OrderNo")),
                 (QStringList{"北京", "李娜"}));
        f.Unload();
    }

    // Choosing navigation lists: the lists given come checked, OK reads the
    // checked ones back and hides the window.
    void chooseLists()
    {
        ui::ScriptedDialogsScope dialogs;
        dlgTypeSet f;
        // Given before Init, so the checked lists are known when the navigation tree is filled.
        f.SetParm(true, QStringLiteral("1,86"));
        openEditor(f, QStringLiteral("1K"), true);
        QVERIFY(f.treeNavigate->Checkboxes());
        QVERIFY(f.treeNavigate->Nodes().Item(QStringLiteral("86K")).Checked());
        QVERIFY(!f.treeNavigate->Nodes().Item(QStringLiteral("3K")).Checked());
        QVERIFY(f.tbrTop->Buttons().Item(QStringLiteral("OK"))->Visible());
        // One list is unchecked and another checked, so both directions are covered: "1,86" loses
        // 86 and gains 3, giving "1,3".
        f.treeNavigate->OperatorCheck(f.treeNavigate->Nodes().Item(QStringLiteral("86K")));
        f.treeNavigate->OperatorCheck(f.treeNavigate->Nodes().Item(QStringLiteral("3K")));
        QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("OK")));
        QCOMPARE(f.ModalResult, 1);
        QCOMPARE(f.mstrNavIndex, QStringLiteral("1,3"));
        // The window is hidden but the form still exists, which is why the result could be read
        // after OK and why Unload is still called.
        QVERIFY(!f.IsShown());
        f.Unload();
    }

    // The report templates (list 28): the tree lists the report folders (in
    // their own order),
    // every one when the product's report index is "0", else those it
    // names; a report key opens the editor at that report.
    void reportTemplates()
    {
        ui::ScriptedDialogsScope dialogs;
        db::RecordsetPtr tops =
            gDbSys()->OpenRecordset(QStringLiteral("Select ID From AnlyList Where ParentID = 0 Order By ID"));
        // At least two top folders are needed: the test opens at the second one, so a form that
        // simply selected the first would be caught.
        QVERIFY(tops && tops->RecordCount() > 1);
        QStringList keys;
        for (tops->MoveFirst(); !tops->Eof(); tops->MoveNext())
            keys << tops->Text(QStringLiteral("ID")) + QLatin1Char('K');
        const QString kept = SoftParm().RptStrIndex;
        // SoftParm is shared by the whole program. The guard restores the index even when a failed
        // check returns from the test early.
        const auto restore = qScopeGuard([kept] { SoftParm().RptStrIndex = kept; });
        const QString second = keys[1];
        // Two rounds: "0", which should list all the folders, then the bare ID of the second
        // folder, got by chopping the K from its key, which should list that folder alone.
        for (const QString& index : {QStringLiteral("0"), QString(second).chopped(1)}) {
            SoftParm().RptStrIndex = index;
            dlgTypeSet f;
            QVERIFY(f.InitEx(28, second).ok);
            f.Show(forms::vbModeless);
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QStringList top;
            // Nodes are counted from 1. Nodes with a parent are skipped, so reports inside the
            // folders do not enter the comparison.
            for (int i = 1; i <= f.treeNavigate->Nodes().Count(); ++i) {
                const tree::Node n = f.treeNavigate->Nodes().Item(i);
                if (n.Parent().IsNothing() && !n.Key().isEmpty())
                    top << n.Key();
            }
            // Both lists are sorted as text because the tree keeps its own folder order while the
            // keys were read by ID; the test compares which folders are there, not their sequence.
            top.sort();
            QStringList want = index == QLatin1String("0") ? keys : QStringList{second};
            want.sort();
            QCOMPARE(top, want);
            QCOMPARE(f.treeNavigate->SelectedItem().Key(), second);
            f.Unload();
        }
        QVERIFY(dialogs->messages().isEmpty());
    }

    // A colour cell: a cancelled picker changes nothing, black is stored as 0.
    void colourCell()
    {
        ui::ScriptedDialogsScope dialogs;
        db::Connection& sys = *gDbSys();
        // Removes any definition 44050 left from an earlier run, so the inserts below do not leave
        // its columns in the table twice.
        QVERIFY(sys.Execute(QStringLiteral("Delete From GridList Where GridType=44050")));
        QVERIFY(sys.Execute(QStringLiteral("Delete From GridDisp Where GridType=44050")));
        QVERIFY(sys.Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, "
                                           "ChineseName) Values (44050, 0, 1, 300, 0, 'Pub_TypeDetail', '颜色列表')")));
        // The six bound values are OrderNo, Key, Name, Caption, DataType and IsHidden; the rest is
        // the same for all three columns.
        const QString disp = QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Name, Caption, Width, DataType, "
                                            "Alignment, Format, IsHidden, SqlNo, SQLFlag, SortMode, EditType, DBNotExist, FlagC) "
                                            "Values (44050, ?, ?, ?, ?, 1200, ?, 1, '', ?, 0, 0, '', '', 0, 0)");
        QVERIFY(sys.Execute(disp, {1, QStringLiteral("Name"), QStringLiteral("名称"), QStringLiteral("名称"), 8, 0}));
        QVERIFY(sys.Execute(disp, {2, QStringLiteral("BackColor"), QStringLiteral("颜色"), QStringLiteral("颜色"), 3, 0}));
        // Hidden from the user but still part of the grid, so the test can read the row's ID from
        // it.
        QVERIFY(sys.Execute(disp, {3, QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("ID"), 3, 1}));
        // Must follow the inserts and come before the form opens, so that definition 44050 is
        // loaded when list 2 asks for its grid.
        InitGridDispFromDB();
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_TypeList Set GridType=44050 Where ID=2")));
        // The starting colour is not zero, so a cancel that wrote 0 would show up in the checks
        // below.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_TypeDetail Set BackColor=255 Where ObjID=2")));
        dlgTypeSet f;
        openEditor(f, QStringLiteral("2K"), false);
        const int col = f.grdPage->ColIndex(QStringLiteral("BackColor"));
        QVERIFY(col > 0);
        const int row = f.grdPage->FixedRows();
        const long id = long(f.grdPage->ValueMatrix(row, f.grdPage->ColIndex(QStringLiteral("ID"))));
        const QString stored = QStringLiteral("Select BackColor From Pub_TypeDetail Where ID=?");
        // Each press of the cell's button uses up one queued reply. This one is a cancel, after
        // which both the table and the cell must still say 255.
        dialogs->QueueCancel();
        f.grdPage->UserCellButton(row, col);
        QCOMPARE(Rows(stored, {qlonglong(id)}), QStringList{"255"});
        QCOMPARE(f.grdPage->TextMatrix(row, col), QStringLiteral("255"));
        // Black has the value 0, so this fails if a chosen black is treated like no choice at all.
        dialogs->QueueColor(0);
        f.grdPage->UserCellButton(row, col);
        QCOMPARE(Rows(stored, {qlonglong(id)}), QStringList{"0"});
        QCOMPARE(f.grdPage->TextMatrix(row, col), QStringLiteral("0"));
        dialogs->QueueColor(0x00FF00);
        f.grdPage->UserCellButton(row, col);
        // 0x00FF00 is stored as the decimal number 65280.
        QCOMPARE(Rows(stored, {qlonglong(id)}), QStringList{QString::number(0x00FF00)});
        // All three replies were used, so the colour picker really opened on each of the three
        // presses.
        QCOMPARE(dialogs->pending(), 0);
        f.Unload();
        // Gives list 2 its grid definition 12 again, since the list's row is shared with whatever
        // opens it next.
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Update Pub_TypeList Set GridType=12 Where ID=2")));
    }

    // As a picker on a grid list: a row clicked, 选择 confirms.
    void pickFromGrid()
    {
        ui::ScriptedDialogsScope dialogs;
        // The picker is made and used through the TypeSetPicker interface, as a calling window
        // would do it; the concrete form is reached just inside the hook.
        std::unique_ptr<TypeSetPicker> dlg = Pickers().NewTypeSet();
        dlg->Init(QStringLiteral("1K"), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false);
        dlg->SetParentInfo(nullptr, nullptr);
        // The checks inside the hook return from the lambda and not from the test. This flag
        // proves that the hook ran on the right form, as it is set after the cast is checked.
        bool shown = false;
        {
            // ShowModal blocks until the form closes, so the clicks have to come from a hook set
            // up before it. The inner block ends the hook's life once the form is done.
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* f = qobject_cast<dlgTypeSet*>(&form);
                QVERIFY(f);
                shown = true;
                QVERIFY(QTest::qWaitForWindowExposed(f));
                QCOMPARE(Column(f->grdPage, "Name"), (QStringList{"个", "箱", "千克"}));
                QVERIFY(f->tbrTop->Buttons().Item(QStringLiteral("Select"))->Visible());
                auto* view = ViewOf<grid::GridView>(*f, "grdPage");
                // The click lands in the Code column while the Name is read afterwards, which
                // shows that the whole row is chosen and not a single cell.
                ClickCell(view, f->grdPage, RowOf(f->grdPage, "Name", QStringLiteral("箱")), f->grdPage->ColIndex(QStringLiteral("Code")));
                QVERIFY(browsetest::ClickToolButton(*f, f->tbrTop, QStringLiteral("Select")));
            });
            dlg->ShowModal();
        }
        QVERIFY(shown);
        QCOMPARE(dlg->ModalResult(), 1);
        // The chosen row can still be read after the modal loop has ended, so Close comes after
        // the last question to the picker.
        QCOMPARE(dlg->GridCell(QStringLiteral("Name")), QStringLiteral("箱"));
        dlg->Close();
    }

    // A tree list: the branch's double-click does nothing, a leaf's confirms.
    void pickFromTree()
    {
        ui::ScriptedDialogsScope dialogs;
        std::unique_ptr<TypeSetPicker> dlg = Pickers().NewTypeSet();
        dlg->Init(QStringLiteral("44001K"), gDbAdo(), QStringLiteral("Pub_TypeDetail"), false);
        dlg->SetGridShowTree(1);
        forms::Form parent(QStringLiteral("frmHost"));
        dlg->SetParentInfo(&parent, nullptr);
        {
            forms::ModalHookScope hook([&](forms::Form& form) {
                auto* f = qobject_cast<dlgTypeSet*>(&form);
                QVERIFY(f);
                QVERIFY(QTest::qWaitForWindowExposed(f));
                QCOMPARE(f->GetGridShowTree(), 1);
                QVERIFY(f->tbrTop->Buttons().Item(QStringLiteral("Left"))->Visible());
                QVERIFY(!f->tbrTop->Buttons().Item(QStringLiteral("Import"))->Visible());
                auto* tv = ViewOf<tree::TreeView>(*f, "treeRight");
                QVERIFY(tv && tv->isVisible());
                DblClickNode(f->treeRight, tv, QStringLiteral("44010K"));
                QVERIFY(f->IsShown());
                // 2 is the result while nothing has been confirmed. Still finding it here, with
                // the form shown, means the double-click on the branch chose nothing.
                QCOMPARE(f->ModalResult, 2);
                // Expanded explicitly so that the leaf is visible and has a rectangle to click,
                // whatever the double-click did to the branch's state.
                f->treeRight->OperatorExpand(f->treeRight->Nodes().Item(QStringLiteral("44010K")), true);
                QApplication::processEvents();
                QVERIFY(IsExistNode(QStringLiteral("44011K"), f->treeRight));
                DblClickNode(f->treeRight, tv, QStringLiteral("44011K"));
            });
            dlg->ShowModal();
        }
        QCOMPARE(dlg->ModalResult(), 1);
        QCOMPARE(dlg->GetGridShowTree(), 1);
        QString text;
        QVERIFY(dlg->SelectedNodeText(&text));
        // Node texts hold code and name joined by '|', as in "0202|南京市"; TreeNodeChoice takes the
        // name out of such a text.
        QCOMPARE(TreeNodeChoice(text), QStringLiteral("广州市"));
        dlg->Close();
    }

    // In tree form 增加下级 adds a child carrying its parent and its list.
    void addTreeNode()
    {
        ui::ScriptedDialogsScope dialogs;
        dlgTypeSet f;
        openEditor(f, QStringLiteral("44001K"), false);
        QCOMPARE(f.GetGridShowTree(), 1);
        auto* tv = ViewOf<tree::TreeView>(f, "treeRight");
        // The node selected here becomes the parent of the one added below.
        QVERIFY(browsetest::ClickNode(f.treeRight, tv, QStringLiteral("44013K")));
        {
            // The menu entry opens dlgInputDB modally, so the hook fills it in and presses OK
            // while ClickButtonMenu is still running.
            forms::ModalHookScope hook([](forms::Form& form) {
                auto* d = qobject_cast<dlgInputDB*>(&form);
                QVERIFY(d);
                d->txtCode->SetText(QStringLiteral("0202"));
                d->txtName->SetText(QStringLiteral("南京市"));
                d->cmdOK->OperatorClick();
            });
            QVERIFY(f.tbrTop->ClickButtonMenu(QStringLiteral("Add"), QStringLiteral("AddChild")));
        }
        const QStringList row = Rows(QStringLiteral("Select ID, ObjID, ParentID, Code, Name From Pub_TypeDetail Where Name='南京市'"));
        QCOMPARE(row.size(), 1);
        // The new ID is not known beforehand, so it is left out by comparing the end of the row:
        // list 44001, parent 44013, then code and name.
        QVERIFY(row.first().endsWith(QStringLiteral("|44001|44013|0202|南京市")));
        // The first '|' field is the new ID, and with K added it is the key of the node in the
        // tree.
        const QString key = row.first().section(u'|', 0, 0) + QStringLiteral("K");
        tree::Node added = f.treeRight->Nodes().Item(key);
        QCOMPARE(added.Text(), QStringLiteral("0202|南京市"));
        QCOMPARE(added.Parent().Key(), QStringLiteral("44013K"));
        // 向右: 江苏省 under 广东省, its previous sibling; 向左: back to the top.
        QVERIFY(browsetest::ClickNode(f.treeRight, tv, QStringLiteral("44013K")));
        QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("Right")));
        QCOMPARE(Rows(QStringLiteral("Select ParentID From Pub_TypeDetail Where ID=44013")), QStringList{"44010"});
        QCOMPARE(f.treeRight->Nodes().Item(QStringLiteral("44013K")).Parent().Key(), QStringLiteral("44010K"));
        QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("Left")));
        // ParentID 0 marks a node at the top level, so Left has undone the move that made 44010
        // its parent.
        QCOMPARE(Rows(QStringLiteral("Select ParentID From Pub_TypeDetail Where ID=44013")), QStringList{"0"});
        // Cancelled: nothing added.
        const QStringList before = Rows(QStringLiteral("Select Count(*) From Pub_TypeDetail"));
        {
            forms::ModalHookScope hook([](forms::Form& form) { static_cast<dlgInputDB&>(form).cmdCancel->OperatorClick(); });
            QVERIFY(browsetest::ClickToolButton(f, f.tbrTop, QStringLiteral("Add")));
        }
        QCOMPARE(Rows(QStringLiteral("Select Count(*) From Pub_TypeDetail")), before);
        f.Unload();
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets need. The moc file is included
// at the end because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TstTypeSetWindow)
#include "tst_typeset_window.moc"
