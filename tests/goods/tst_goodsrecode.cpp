// The goods form's 重编 on both kinds of set: the selected goods takes its
// new code with its own rows (bill of materials, stock rows), the list shows
// it; a goods that bill lines name keeps its code and the operator is told.
#include "../TestSupport.h"
#include "../bills/BillTestSupport.h"
#include "core/SysDb.h"
#include "goods/forms/frmGoods.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSetup.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/tree/TreeModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgReCode.h"
#include "trees/forms/TreeIndex.h"
#include <QApplication>
#include <QTest>

using billtest::Exec;

namespace {

// Fill inserts rows with fixed IDs and codes into each of these five tables, so a table added
// there belongs in this list as well.
const QStringList kTables{QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"), QStringLiteral("JXC_CKCJB"),
                          QStringLiteral("SC_BOM"), QStringLiteral("JXC_IOCKCJB")};

// Group 1 with the goods A1 (a product of one component, a stock row) and
// A2 (on a bill line).
bool Fill()
{
    // The inserts are chained with &&, so the first one that fails stops the rest and the test
    // ends at its QVERIFY(Fill()). A1 is named as ParentCode in SC_BOM and as CLCode in the stock
    // row, which are the rows that must follow its new code. A2 is named as a component in SC_BOM
    // and on the bill line RK01.
    return Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, '01', '食品')")) &&
           Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name) Values (1, 1, 1, 'A1', '礼盒'), "
                               "(2, 1, 2, 'A2', '果汁')")) &&
           Exec(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Name, Amount) Values (1, 'A1', 'A2', '果汁', 2)")) &&
           Exec(QStringLiteral("Insert Into JXC_CKCJB (CKName, CLCode, Amount, UpAmount) Values ('总仓', 'A1', 0, 50)")) &&
           Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CKName, CLCode, CLName, Amount, IOType) Values "
                               "(9, 'RK01', '总仓', 'A2', '果汁', 3, 1)"));
}

QStringList ListCodes(const frmGoods& f)
{
    // Starts below the fixed rows, so entry i of the result is grid row i + FixedRows(). clickRow
    // relies on that offset.
    QStringList out;
    const int c = f.grdPage->ColIndex(QStringLiteral("Code"));
    for (int r = f.grdPage->FixedRows(); r < f.grdPage->Rows(); ++r)
        out << f.grdPage->TextMatrix(r, c);
    return out;
}

void clickRow(frmGoods& f, const QString& code)
{
    // On failure QVERIFY returns from this helper only; the calling test runs on with the click
    // not made.
    auto* view = grid::GridView::Find(f.grdPage);
    QVERIFY(view);
    // The code must be in the list. For a missing one indexOf gives -1, and the click would go to
    // the row just above the first data row.
    const int row = ListCodes(f).indexOf(code) + f.grdPage->FixedRows();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->CellRect(row, f.grdPage->ColIndex(QStringLiteral("Code"))).center());
    QApplication::processEvents();
}

void click(forms::Control* control)
{
    QWidget* w = control->View();
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

} // namespace

// One test function, run once per kind row, plays the toolbar command twice on the same form:
// first a recode that goes through, then one that is refused. The second half builds on the codes
// the first half left behind.
class TstGoodsReCode : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Held by pointer so that initTestCase and cleanupTestCase decide when the scope begins and
    // ends, instead of the lifetime of the test object.
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        // The system database has to be open before the grid layouts are loaded from it by the
        // next call.
        QVERIFY(OpenDbSys());
        InitGridDispFromDB();
        InstallGoodsLineServices();
    }
    void cleanupTestCase()
    {
        // Teardown runs against the order of setup: the session and the system databases are let
        // go before the program folder and the shell scope go away.
        CurrentSession().Reset();
        CloseSysDbs();
        m_prog.reset();
        m_shell.reset();
    }

    void reCodeFromTheToolBar_data() { dbtest::AddKindRows(); }
    void reCodeFromTheToolBar()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kTables);
        QVERIFY(Fill());
        ui::ScriptedDialogsScope dialogs;
        frmGoods f;
        f.Init(0, nullptr);
        f.Show(forms::vbModeless);
        // Tree keys are the group ID followed by K, so 1K is group 1, which holds both goods.
        f.treeGroup->OperatorClick(f.treeGroup->Nodes().Item(QStringLiteral("1K")));
        QCOMPARE(ListCodes(f), (QStringList{"A1", "A2"}));

        // The selected rows, prefix N, two digits.
        auto answer = [&](const QString& prefix) {
            // prefix is captured by value because the hook runs this lambda later, when the
            // temporary string passed to answer no longer exists.
            return [&, prefix](forms::Form& form) {
                // The cast is to a reference, so any other modal form opening here throws
                // std::bad_cast instead of being filled in by mistake.
                auto& d = dynamic_cast<dlgReCode&>(form);
                click(d.optRange[1]);
                // With prefix N and length 2 the first number is padded to two digits, so A1
                // becomes N01.
                d.txtPreCode->SetText(prefix);
                d.txtCodeLen->SetText(QStringLiteral("2"));
                click(d.cmdOk);
            };
        };
        clickRow(f, QStringLiteral("A1"));
        {
            // The hook must be in place before the button is clicked, since it answers the modal
            // dialog from inside that click. The block ends it before the next hook is set.
            forms::ModalHookScope hook(answer(QStringLiteral("N")));
            QVERIFY(f.tbrTop->ClickButton(QStringLiteral("ReCode")));
        }
        QCOMPARE(dialogs->messages(), QStringList{});
        QCOMPARE(ListCodes(f), (QStringList{"N01", "A2"}));
        // Ordered by ID, so the goods keep their insertion order. Ordered by code, A2 would come
        // before N01.
        QCOMPARE(billtest::Column("Pub_CJB", "Code", {}, {}, "ID"), (QStringList{"N01", "A2"}));
        QCOMPARE(billtest::Column("SC_BOM", "ParentCode"), QStringList{"N01"});
        // The component on the same line is A2, which was not selected, so only ParentCode
        // changes.
        QCOMPARE(billtest::Column("SC_BOM", "Code"), QStringList{"A2"});
        QCOMPARE(billtest::Column("JXC_CKCJB", "CLCode", "CLCode=?", {QStringLiteral("A1")}), QStringList{});
        // The limit of 50 found under N01 shows that the old stock row was carried over, not
        // replaced by a fresh one.
        QCOMPARE(billtest::Column("JXC_CKCJB", "UpAmount", "CLCode=? And CKName=?", {QStringLiteral("N01"), QStringLiteral("总仓")}),
                 QStringList{"50"});

        // A2 is on a bill line: it keeps its code.
        clickRow(f, QStringLiteral("A2"));
        {
            forms::ModalHookScope hook(answer(QStringLiteral("M")));
            QVERIFY(f.tbrTop->ClickButton(QStringLiteral("ReCode")));
        }
        // The first recode left no message, so the single one here comes from the refusal of A2.
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().at(0).contains(QStringLiteral("[A2]")), qPrintable(dialogs->messages().at(0)));
        QCOMPARE(ListCodes(f), (QStringList{"N01", "A2"}));
        QCOMPARE(billtest::Column("Pub_CJB", "Code", {}, {}, "ID"), (QStringList{"N01", "A2"}));
        // A refusal must leave the dependent rows alone too: the component code in SC_BOM is still
        // A2, not M01.
        QCOMPARE(billtest::Column("SC_BOM", "Code"), QStringList{"A2"});
        f.Unload();
    }
};

QTEST_MAIN(TstGoodsReCode)
#include "tst_goodsrecode.moc"
