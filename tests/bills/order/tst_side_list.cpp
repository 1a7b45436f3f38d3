// The side list beside the bill form's line grid: read-only, its groups
// loading their sub-groups and goods when first opened (on both kinds of
// set), the pop-up menu on the right button, and the transfer buttons by
// the command the form was opened for, each marking the bill changed.
#include "bills/order/SideList.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridTree.h"
#include "platform/grid/GridModel.h"
#include "../BillTestSupport.h"

#include <QCoreApplication>
#include <QTest>

using namespace billtest;

namespace {

class View : public OrderView {
public:
    int treeInserts = 0;
    QList<int> popups;
    void InsertTreeGoods() override { ++treeInserts; }
    void ShowLinePopup(int kind) override { popups << kind; }
};

void makeGrid(grid::GridModel& g, const QStringList& codes)
{
    g.SetCols(3);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetColKey(1, QStringLiteral("Code"));
    g.SetColKey(2, QStringLiteral("Name"));
    g.SetRows(1 + int(codes.size()));
    for (int i = 0; i < codes.size(); ++i) {
        g.SetTextMatrix(1 + i, 1, codes[i]);
        g.SetTextMatrix(1 + i, 2, codes[i].toLower());
    }
}

QStringList shown(const grid::GridModel& g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (!g.RowHidden(r) && !g.TextMatrix(r, 1).isEmpty())
            out << g.TextMatrix(r, 1);
    return out;
}

struct Form {
    OrderContext ctx;
    grid::GridModel left, page;
    View view;
    explicit Form(long cmd)
    {
        ctx.MsgID = cmd;
        ctx.PropType = 1;
        ctx.grdLeft = &left;
        ctx.grdPage = &page;
        makeGrid(left, {"A", "B", "C"});
        makeGrid(page, {});
    }
};

} // namespace

class TestEventsSideList : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

private slots:
    void cleanupTestCase() { CurrentSession().Reset(); }

    void transfers()
    {
        QVERIFY(!SideListCanEdit());
        // 1167: copied and hidden, then back and out of the line grid.
        {
            Form f(1167);
            f.left.Select(2, 1);
            SideListTransfer(f.ctx, f.view, 0);
            QCOMPARE(shown(f.page), QStringList{"B"});
            QCOMPARE(shown(f.left), (QStringList{"A", "C"}));
            QVERIFY(f.ctx.Changed);
            f.ctx.Changed = false;
            f.page.Select(1, 1);
            SideListTransfer(f.ctx, f.view, 1);
            QCOMPARE(shown(f.page), QStringList{});
            QCOMPARE(shown(f.left), (QStringList{"A", "B", "C"}));
            QVERIFY(f.ctx.Changed);
        }
        // 1168: the rows below the top level leave the side list.
        {
            Form f(1168);
            for (int r = 1; r < f.left.Rows(); ++r)
                f.left.SetRowOutlineLevel(r, 1);
            f.left.Select(1, 1);
            SideListTransfer(f.ctx, f.view, 0);
            QCOMPARE(shown(f.page), QStringList{"A"});
            QCOMPARE(f.left.Rows(), 3);
            QVERIFY(f.ctx.Changed);
        }
        // 1162..1164: ">>" inserts the goods of the tree; 1162 "<<" gives lines back.
        for (long cmd : {1162L, 1163L, 1164L}) {
            Form f(cmd);
            SideListTransfer(f.ctx, f.view, 0);
            QCOMPARE(f.view.treeInserts, 1);
        }
        {
            Form f(1167);
            f.left.Select(3, 1);
            SideListTransfer(f.ctx, f.view, 0);
            f.ctx.MsgID = 1162;
            f.ctx.Changed = false;
            f.page.Select(1, 1);
            SideListTransfer(f.ctx, f.view, 1);
            QCOMPARE(shown(f.page), QStringList{});
            QCOMPARE(shown(f.left), (QStringList{"A", "B", "C"}));
            QVERIFY(f.ctx.Changed);
        }
        // Any other command: nothing, both ways.
        {
            Form f(1084);
            f.left.Select(1, 1);
            SideListTransfer(f.ctx, f.view, 0);
            SideListTransfer(f.ctx, f.view, 1);
            QCOMPARE(f.page.Rows(), 1);
            QCOMPARE(shown(f.left), (QStringList{"A", "B", "C"}));
            QCOMPARE(f.view.treeInserts, 0);
            QVERIFY(!f.ctx.Changed);
        }
        // The right button opens the pop-up menu of the side list, the left one does not.
        Form f(0);
        SideListMouseDown(f.ctx, f.view, 1);
        SideListMouseDown(f.ctx, f.view, 2);
        QCOMPARE(f.view.popups, QList<int>{3});
        // Outside the check-out list a row change changes nothing.
        f.ctx.ObjID = 5;
        f.left.SetRow(2);
        SideListAfterRowColChange(f.ctx, 1, 2);
        QCOMPARE(f.ctx.ObjID, 5L);
    }

    void lazyLoading_data() { dbtest::AddKindRows(); }
    // Groups over their sub-groups, a leaf group over its goods by GroupID;
    // a node opened again or closed loads nothing.
    void lazyLoading()
    {
        QFETCH(int, kind);
        OPEN_BILL_SET(m_scratch, kind);
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJGroup")));
        QVERIFY(Exec(QStringLiteral("Delete From Pub_CJB")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (1, 0, 1, 'G1', '食品')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, OrderNo, Code, Name) Values (2, 1, 1, 'G2', '饮料')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name) Values (11, 2, 1, 'M1', '水')")));
        QVERIFY(Exec(QStringLiteral("Insert Into Pub_CJB (ID, GroupID, OrderNo, Code, Name) Values (12, 2, 2, 'M2', '茶')")));
        Form f(1167);
        f.ctx.TableGroup = QStringLiteral("Pub_CJGroup");
        f.ctx.TableGroupEx = QStringLiteral("Pub_CJB");
        makeGrid(f.left, {});
        LoadGridIndex(&f.left, gDbAdo(), f.ctx.TableGroup);
        QCOMPARE(f.left.TextMatrix(1, 1), QStringLiteral("G1"));
        const int before = f.left.Rows();
        SideListAfterCollapse(f.ctx, 1, grid::outlineCollapsed);
        QCOMPARE(f.left.Rows(), before);
        SideListAfterCollapse(f.ctx, 1, grid::outlineExpanded);
        QCOMPARE(f.left.TextMatrix(2, 1), QStringLiteral("G2"));
        SideListAfterCollapse(f.ctx, 2, grid::outlineExpanded);
        QStringList codes;
        for (int r = 1; r < f.left.Rows(); ++r)
            codes << f.left.TextMatrix(r, 1);
        codes.removeAll(QString());
        QCOMPARE(codes, (QStringList{"G1", "G2", "M1", "M2"}));
        const int loaded = f.left.Rows();
        SideListAfterCollapse(f.ctx, 2, grid::outlineExpanded);
        SideListAfterCollapse(f.ctx, 1, grid::outlineExpanded);
        QCOMPARE(f.left.Rows(), loaded);
        SideListAfterCollapse(f.ctx, 0, grid::outlineExpanded); // a fixed row
        QCOMPARE(f.left.Rows(), loaded);
    }
};

QTEST_GUILESS_MAIN(TestEventsSideList)
#include "tst_side_list.moc"
