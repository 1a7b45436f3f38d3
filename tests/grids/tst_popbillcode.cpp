// The code pick list as a window: the near matches of a typed text listed
// under the control, chosen with the keys or a double click, or cancelled.
#include "TestSupport.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridSetup.h"
#include "grids/GridPop.h"
#include "grids/PopCodeList.h"
#include "grids/forms/popBillCode.h"
#include "platform/db/DbFixture.h"
#include "platform/forms/Form.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include <QTest>
#include <functional>

namespace {

// Runs the code pick list through ShowPopCodeListByTextBoxEx and ShowPopCodeList against a small
// database set. Because the list is modal, each test installs a ModalHookScope first; its callback
// gets the form while the call is still waiting, plays the operator, and copies out whatever is
// checked later, as the window is unloaded once the call returns. The outcome comes back as a bool
// and through the texts passed by reference. The set must be in the global connection before a
// list is asked for.
bool fillEmployees(db::Connection& c)
{
    const QStringList sql = {
        "CREATE TABLE RS_Employee (ID INTEGER, GroupID INTEGER, Code VARCHAR(50), Name VARCHAR(50), SName VARCHAR(50))",
        "INSERT INTO RS_Employee VALUES (1, 3, 'E02', '张伟', 'ZW'), (2, 3, 'E01', '张三', 'ZS'),"
        " (3, 5, 'E03', '李四', 'LS'), (4, 3, 'E04', '王张氏', 'WZS')",
    };
    for (const QString& s : sql)
        if (!c.Execute(s))
            return false;
    return true;
}

// What the operator does in the shown list.
enum class Act { Enter, DownEnter, Escape, DownEscape, DoubleClickThird, DoubleClickHeaderThenEscape, Close };

// Ends the modal list in the way asked for, so the waiting call can return. Keys go to the grid's
// view inside the form, not to the form itself.
void act(popBillCode& list, Act a)
{
    auto* view = qobject_cast<grid::GridView*>(list.Controls().Find(QStringLiteral("grdPage"))->View());
    QVERIFY(view);
    auto key = [&](Qt::Key k) { QTest::keyClick(view, k); };
    switch (a) {
    // Return with no move before it takes the row that is current on opening, the first data row.
    case Act::Enter: key(Qt::Key_Return); break;
    case Act::DownEnter: key(Qt::Key_Down); key(Qt::Key_Return); break;
    case Act::Escape: key(Qt::Key_Escape); break;
    case Act::DownEscape: key(Qt::Key_Down); key(Qt::Key_Escape); break;
    // The arguments are row and column. Row 0 is the header, so row 3 is the third data row.
    case Act::DoubleClickThird: list.grdPage->UserDblClick(3, 1); break;
    // The header click must leave the list open, so an Escape has to follow to end it.
    case Act::DoubleClickHeaderThenEscape:
        list.grdPage->UserDblClick(0, 1);
        QVERIFY(list.IsShown()); // the header chooses nothing
        key(Qt::Key_Escape);
        break;
    case Act::Close: list.close(); break;
    }
}

} // namespace

// Lets Act travel in a QVariant, which the test data columns need. It has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Act)

class TstPopBillCode : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    // The connection goes into the global slot only after the employees are in; a failed fill
    // drops it and gives false.
    bool openSet()
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(db::KindFile);
        if (!c || !fillEmployees(*c))
            return false;
        gDbAdoRef() = std::move(c);
        return true;
    }

private slots:
    void init() { InitGridsForms(); }
    void cleanup()
    {
        // Clears the chooser after each test; init calls InitGridsForms again before the next one.
        SetPopCodeChooser({});
        CurrentSession().Reset();
    }

    void keysChooseOrCancel_data()
    {
        // The column result is the bool returned, while code and name are what the two
        // by-reference texts must hold afterwards.
        QTest::addColumn<Act>("act");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // The rows come ordered by Code: E01 张三, E02 张伟, E04 王张氏.
        QTest::newRow("enter takes the first row") << Act::Enter << true << "E01" << "张三";
        // One Down moves from E01 to E02.
        QTest::newRow("down and enter") << Act::DownEnter << true << "E02" << "张伟";
        QTest::newRow("double click") << Act::DoubleClickThird << true << "E04" << "王张氏";
        // On a cancel the typed 张 does not stay: the code text gets the old name too, so both
        // columns expect 旧名.
        QTest::newRow("escape") << Act::Escape << false << "旧名" << "旧名";
        QTest::newRow("escape after moving") << Act::DownEscape << false << "旧名" << "旧名";
        QTest::newRow("header double click, escape") << Act::DoubleClickHeaderThenEscape << false << "旧名" << "旧名";
        QTest::newRow("window closed") << Act::Close << false << "旧名" << "旧名";
    }
    void keysChooseOrCancel()
    {
        // This local hides the helper of the same name, so the hook below has to call it as ::act.
        QFETCH(Act, act);
        QFETCH(bool, result);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QVERIFY(openSet());
        forms::Form owner(QStringLiteral("frmInput"));
        auto* box = owner.Create<forms::TextBox>(QStringLiteral("txtEmpMan"));
        box->Move(600, 600, 2000, 300);
        owner.Show();
        QStringList shown;
        int shows = 0;
        // A failed check in here leaves only the callback, not the test. The count goes up before
        // the checks so that the opening is noted in any case.
        forms::ModalHookScope hook([&](forms::Form& f) {
            ++shows;
            auto* list = qobject_cast<popBillCode*>(&f);
            QVERIFY(list);
            grid::GridModel* page = list->grdPage;
            // These two column numbers hide the expected texts of the same names until the
            // callback ends. Looking them up by key keeps the test free of the column order.
            const int code = page->ColIndex(QStringLiteral("Code")), name = page->ColIndex(QStringLiteral("Name"));
            for (int r = page->FixedRows(); r < page->Rows(); ++r)
                shown << page->TextMatrix(r, code) + u' ' + page->TextMatrix(r, name);
            ::act(*list, act);
        });
        // Both texts go in and come out: the typed text is replaced by the chosen code, the old
        // name by the chosen name.
        QString typed = QStringLiteral("张");
        QString chosenName = QStringLiteral("旧名");
        const bool ok = ShowPopCodeListByTextBoxEx(box, typed, QStringLiteral("RS_Employee"), chosenName,
                                                   QStringLiteral(" GroupID=3"));
        QCOMPARE(shows, 1);
        // E02 was inserted before E01, so this also checks the sorting. 王张氏 shows that a match may
        // lie inside the name, not just at its start.
        QCOMPARE(shown, (QStringList{"E01 张三", "E02 张伟", "E04 王张氏"}));
        QCOMPARE(ok, result);
        QCOMPARE(typed, code);
        QCOMPARE(chosenName, name);
        QVERIFY(forms::FindForm(QStringLiteral("popBillCode")) == nullptr); // unloaded again
    }

    // Matches on the short code as well, and the list opens just below the control.
    void opensUnderTheControl()
    {
        QVERIFY(openSet());
        forms::Form owner(QStringLiteral("frmInput"));
        owner.Move(0, 0, 6000, 4000);
        auto* box = owner.Create<forms::TextBox>(QStringLiteral("txtEmpMan"));
        box->Move(600, 900, 2000, 300);
        owner.Show();
        // Screen positions can be relied on only once the window is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QRect at;
        int rows = 0;
        int leftCol = -1;
        forms::ModalHookScope hook([&](forms::Form& f) {
            at = f.frameGeometry();
            // Takes off the one header row.
            rows = static_cast<popBillCode&>(f).grdPage->Rows() - 1;
            leftCol = static_cast<popBillCode&>(f).grdPage->LeftCol();
            // Cancelling ends the modal wait, which is why the call is expected to give false.
            static_cast<popBillCode&>(f).Cancel();
        });
        // LS belongs to 李四 in group 5, so the condition passed is 1=1 instead of the group filter.
        QString typed = QStringLiteral("LS"); // only the short code holds it
        QString name;
        QVERIFY(!ShowPopCodeListByTextBoxEx(box, typed, QStringLiteral("RS_Employee"), name, QStringLiteral(" 1=1")));
        QCOMPARE(rows, 1);
        QCOMPARE(leftCol, 1); // the code column is in sight
        // A y equal to the view's height is the first pixel row below the box. The list is
        // compared by its frame, not by its inner area.
        const QPoint below = box->View()->mapToGlobal(QPoint(0, box->View()->height()));
        QCOMPARE(at.left(), below.x());
        QCOMPARE(at.top(), below.y());
    }

    // The goods list under a bill-line cell: it opens just under the current
    // cell (its row made current first), Enter takes the code.
    void goodsListUnderACell()
    {
        QVERIFY(openSet());
        QVERIFY(gDbAdo()->Execute(QStringLiteral(
            "CREATE TABLE Pub_CJB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), SName VARCHAR(50))")));
        QVERIFY(gDbAdo()->Execute(QStringLiteral(
            "INSERT INTO Pub_CJB VALUES (1, 'A001', '红色衬衫', 'HSCS'), (2, 'A002', '蓝色衬衫', 'LSCS')")));
        forms::Form owner(QStringLiteral("frmBill"));
        owner.Move(0, 0, 9000, 6000);
        // Four rows with one fixed leave three lines, and fixed column 0 puts CLCode at column 1,
        // the cell selected below.
        auto* lines = new grid::GridModel(&owner);
        lines->SetCols(3);
        lines->SetRows(4);
        lines->SetFixedRows(1);
        lines->SetFixedCols(1);
        lines->SetColKey(1, QStringLiteral("CLCode"));
        lines->SetColKey(2, QStringLiteral("Amount"));
        auto* view = new grid::GridView(lines);
        owner.Host(QStringLiteral("VSFlexGrid"), QStringLiteral("grdBill"), view, lines)->Move(300, 300, 8000, 4000);
        owner.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        lines->Select(2, 1);
        QRect at;
        forms::ModalHookScope hook([&](forms::Form& f) {
            at = f.frameGeometry();
            auto& list = static_cast<popBillCode&>(f);
            // Both goods match 衬衫; Down and Return take the second, A002.
            QTest::keyClick(list.Controls().Find(QStringLiteral("grdPage"))->View(), Qt::Key_Down);
            QTest::keyClick(list.Controls().Find(QStringLiteral("grdPage"))->View(), Qt::Key_Return);
        });
        QString text = QStringLiteral("衬衫");
        QVERIFY(ShowPopCodeList(lines, text, QStringLiteral("旧")));
        QCOMPARE(text, QStringLiteral("A002"));
        // The cell's rectangle is relative to the viewport, so the viewport does the mapping.
        // QRect::bottom() is the last pixel row inside the cell, hence the + 1.
        const QRect cell = view->CellRect(2, 1);
        const QPoint below = view->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1));
        QCOMPARE(at.left(), below.x());
        // At 15 twips to a pixel, 70 twips are 4.67 pixels, rounded to 5.
        QCOMPARE(at.top(), below.y() + 5); // 70 twips under the cell
    }

    // The goods list takes the layout of its grid type; a user without the
    // cost right does not see the cost column.
    void goodsListLayoutAndCostRight()
    {
        testsupport::ProgramFolder folder(true);
        SoftParm().SoftID = 0;
        QVERIFY(OpenDbSys());
        // The layouts are loaded before openSet resets the session; the key list checked below
        // shows that they outlast that reset.
        InitGridDispFromDB();
        QVERIFY(openSet());
        QVERIFY(gDbAdo()->Execute(QStringLiteral(
            "CREATE TABLE Pub_CJB (ID INTEGER, Code VARCHAR(50), Name VARCHAR(50), SName VARCHAR(50), CostPrice FLOAT)")));
        QVERIFY(gDbAdo()->Execute(QStringLiteral("INSERT INTO Pub_CJB VALUES (1, 'A001', '红色衬衫', 'HSCS', 10.5)")));
        for (bool denied : {false, true}) {
            UserPerms().Clear();
            // Rights that failed to load count as rights not given, so the second pass must hide
            // the cost.
            UserPerms().SetLoadFailed(denied);
            QStringList keys;
            bool costHidden = false;
            QString cost;
            forms::ModalHookScope hook([&](forms::Form& f) {
                grid::GridModel* page = static_cast<popBillCode&>(f).grdPage;
                for (int c = page->FixedCols(); c < page->Cols(); ++c)
                    keys << page->ColKey(c);
                // The test for at > 0 keeps a missing column from being asked for its state or
                // text.
                const int at = page->ColIndex(QStringLiteral("CostPrice"));
                costHidden = at > 0 && page->ColHidden(at);
                cost = at > 0 ? page->TextMatrix(1, at) : QString();
                static_cast<popBillCode&>(f).Cancel();
            });
            QString text = QStringLiteral("衬衫");
            // Without a grid there is no cell to open under, yet the list still comes up.
            // Cancelling hands back the old text given as the third argument.
            QVERIFY(!ShowPopCodeList(nullptr, text, QStringLiteral("旧")));
            QCOMPARE(text, QStringLiteral("旧"));
            // Pub_CJB has just five columns here; the other keys can come only from the layout.
            QCOMPARE(keys, (QStringList{"ID", "Code", "Name", "SName", "XHType", "Unit", "BarCode", "MtlType", "GroupName",
                                        "SalePrice", "BuyPrice", "CostPrice", "FZUnit", "ProductArea", "SizeGroupID",
                                        "ColorGroupID", "BillDate", "Remark", "PinPai", "Color", "SizeEx", "Cess", "UpAmount",
                                        "DownAmount", "CodeEx"}));
            // The cost is loaded in both passes; the right decides just whether its column is
            // visible.
            QCOMPARE(cost, QStringLiteral("10.5"));
            QCOMPARE(costHidden, denied);
        }
        UserPerms().Clear();
        CloseSysDbs();
    }

    // No near match: false at once, no window, nothing handed back.
    void noRowReturnsAtOnce()
    {
        QVERIFY(openSet());
        int shows = 0;
        // Should a window open after all, the callback unloads it, so the test fails on the count
        // instead of waiting.
        forms::ModalHookScope hook([&](forms::Form& f) {
            ++shows;
            f.Unload();
        });
        QString typed = QStringLiteral("赵");
        QString name = QStringLiteral("原名");
        QVERIFY(!ShowPopCodeListByTextBoxEx(nullptr, typed, QStringLiteral("RS_Employee"), name, QStringLiteral(" 1=1")));
        QCOMPARE(shows, 0);
        // Unlike a cancel, which puts the old name into both texts, finding no row leaves them as
        // they were.
        QCOMPARE(typed, QStringLiteral("赵"));
        QCOMPARE(name, QStringLiteral("原名"));
    }
};

QTEST_MAIN(TstPopBillCode)
#include "tst_popbillcode.moc"
