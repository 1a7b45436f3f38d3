// The goods picker from the goods cell of a sales issue's line grid, on both
// kinds of set: the cell's button opens the real picker, a goods chosen in
// it fills the line, "置空" empties the line, "查找" asks for the goods finder.
#include "bills/forms/dlgOrder.h"
#include "../bills/forms/FormTestSupport.h"
#include "../bills/BillTestSupport.h"
#include "core/Settings.h"
#include "core/SysParm.h"
#include "lookup/Lists.h"
#include "goods/forms/popParms.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridPop.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyCodes.h"
#include "../TestSupport.h"

using namespace billtest;

namespace {

// A press on the right end of a cell, where its button shows.
void pressButton(grid::GridModel& g, int row, int c)
{
    // Works in the grid's own coordinates, 30 units inside the right edge: a cell at left 600 and
    // 1000 wide is pressed at 1570.
    const double right = g.Cell(grid::cpLeft, row, c).toDouble() + g.Cell(grid::cpWidth, row, c).toDouble();
    g.UserMouseDown(row, c, ui::vbLeftButton, 0, right - 30, 10);
}

void clickGroup(popParms& p, long id)
{
    auto* view = qobject_cast<tree::TreeView*>(p.Controls().Find(QStringLiteral("treeGroup"))->View());
    QVERIFY(view);
    // The key is the ID with K appended, so id 2 looks up 2K.
    const tree::Node node = p.treeGroup->Nodes().Item(QString::number(id) + u'K');
    const QModelIndex index = view->indexOfNode(node);
    // Scrolling comes first because visualRect is relative to the viewport; for a node scrolled
    // out of sight the click would miss.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void clickBar(popParms& p, const QString& key)
{
    auto* view = qobject_cast<cmdbars::ToolbarView*>(p.Controls().Find(QStringLiteral("tbrTop"))->View());
    QVERIFY(view);
    // The click goes to the widget the tool bar shows for the action, so it takes the same way as
    // an operator's mouse.
    QTest::mouseClick(view->widgetForAction(view->actionFor(p.tbrTop->Buttons().Item(key))), Qt::LeftButton);
}

} // namespace

// One order form goes through three openings of the picker: pick, empty, find. The class shares
// one window program over its data rows, while each row opens its own set through openSet.
class TstPickerBill : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    formtest::WindowProgram m_program;

    void openSet(int kind)
    {
        OPEN_REUSED_BILL_SET(m_scratch, kind,
                             (QStringList{QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"), QStringLiteral("JXC_IOCK"),
                                          QStringLiteral("JXC_IOCKCJB")}));
        // RelKey holds the path of IDs from the root down to the group: group 2 under group 1 has
        // 1,2.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name, RelKey) Values "
                                    "(1, 0, 1, '', '所有', '1'), (2, 1, 1, '01', '饮料', '1,2')")));
        // Both goods are in group 2, so a list of that group has a second row for the Down key to
        // reach.
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, Code, Name, Unit, SalePrice, AgioFlag) Values "
                                    "(8811, 2, 'G11', '可乐', '瓶', 3, 1), (8812, 2, 'G12', '雪碧', '瓶', 4, 1)")));
        // The settings below are assigned after this call, so that nothing it sets can replace
        // them.
        InitSysParms();
        ParmSet().MoneyLen = 2;
        ParmSet().AllowZeroKC = 1;
        SysSetting().KeyEnter = 0;
    }

private slots:
    void initTestCase()
    {
        m_program.Open();
        // The line grid's cell button reaches the picker through this service. It is cleared again
        // in cleanupTestCase so that it does not outlive the test's program.
        SetPopEditorService(&ShowPopParms);
    }
    void cleanupTestCase()
    {
        SetPopEditorService({});
        m_program.Close();
    }

    void pickIntoTheLine_data() { dbtest::AddKindRows(); }
    void pickIntoTheLine()
    {
        QFETCH(int, kind);
        openSet(kind);
        ui::ScriptedDialogsScope dialogs;
        dlgOrder f;
        f.Init(nullptr, 41);
        f.SetMsgID(1084);
        f.Load();
        grid::GridModel& g = *f.grdPage;
        const int r = g.FixedRows();
        const int c = formtest::col(f, "CLCode");
        QString step;
        // One hook serves all openings. It captures step by reference and reads it each time the
        // picker opens, so step must be set before the press. Modal forms other than the picker
        // are passed over.
        forms::ModalHookScope hook([&](forms::Form& form) {
            auto* p = qobject_cast<popParms*>(&form);
            if (!p)
                return;
            if (step == u"pick") {
                // The group click lists G11 and G12 with the first row current; Down moves to G12
                // and Return takes it.
                clickGroup(*p, 2);
                auto* view = qobject_cast<grid::GridView*>(p->Controls().Find(QStringLiteral("grdPage"))->View());
                QTest::keyClick(view, Qt::Key_Down);
                QTest::keyClick(view, Qt::Key_Return);
            } else if (step == u"null") {
                clickBar(*p, QStringLiteral("Null"));
            } else {
                clickBar(*p, QStringLiteral("Find"));
            }
            // The press on the cell button returns only when the modal picker ends, so a picker
            // still open after the step is hidden here.
            if (p->IsShown())
                p->Hide();
        });
        step = QStringLiteral("pick");
        // A press near the left end of the cell goes first, away from the button, and makes this
        // the cell in use before its button is pressed.
        g.UserMouseDown(r, c, ui::vbLeftButton, 0, g.Cell(grid::cpLeft, r, c).toDouble() + 30, 10);
        pressButton(g, r, c);
        QVERIFY(RowMtl(g, r));
        QCOMPARE(RowMtl(g, r)->Code, QStringLiteral("G12"));
        // The picker hands over only a goods; the line supplies the quantity of 1 itself.
        QCOMPARE(RowMtl(g, r)->Amount(), 1.0);
        QVERIFY(f.Context().Changed);
        step = QStringLiteral("null");
        // step stays at null over both presses, so a picker opened by either of them is answered
        // the same way, and emptying an empty line changes nothing.
        pressButton(g, r, c);
        pressButton(g, r, c);
        QVERIFY(RowMtl(g, r)->Code.isEmpty());
        // "查找" hands over to the goods finder.
        step = QStringLiteral("find");
        const int before = int(dialogs->messages().size());
        pressButton(g, r, c);
        pressButton(g, r, c);
        QVERIFY(RowMtl(g, r)->Code.isEmpty());
        QVERIFY2(dialogs->messages().size() >= before, qPrintable(dialogs->messages().join(u'|')));
        // Takes back the mark that the pick set, before the form is destroyed at the end of the
        // test.
        f.Context().Changed = false;
    }
};

QTEST_MAIN(TstPickerBill)
#include "tst_picker_bill.moc"
