// Size groups read when a set opens, and the size-matrix columns of a grid
// adapted to one group after another.
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/Session.h"
#include "grids/GridSize.h"
#include "lookup/SizeGroups.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include <QTest>

using testsupport::ProgramFolder;

namespace {

// Keys of the visible columns from FixedCols on, a hidden one in brackets.
QStringList layout(const grid::GridModel& g)
{
    QStringList out;
    for (int c = g.FixedCols(); c < g.Cols(); ++c)
        out << (g.ColHidden(c) ? u'(' + g.ColKey(c) + u')' : g.ColKey(c));
    return out;
}

// A bill line grid: goods code, a design column headed "尺码合计", the
// size-block mark SizeEx and the amount; two fixed rows.
void lineGrid(grid::GridModel& g)
{
    g.SetCols(5);
    g.SetFixedCols(1);
    g.SetRows(3);
    g.SetFixedRows(2);
    const QStringList keys = {"CLCode", "SizeSum", "SizeEx", "Amount"};
    for (int i = 0; i < keys.size(); ++i)
        g.SetColKey(i + 1, keys[i]);
    g.SetTextMatrix(0, 2, QStringLiteral("尺码合计"));
}

} // namespace

class TstGridSize : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;

    bool openSet(int kind)
    {
        return gridtest::OpenSetWith(m_scratch, kind, {
            "CREATE TABLE FZ_SizeGroup (ID INTEGER, OrderNo INTEGER, Code VARCHAR(20), Name VARCHAR(50))",
            "CREATE TABLE FZ_Size (ID INTEGER, OrderNo INTEGER, Code VARCHAR(20), Name VARCHAR(50))",
            "CREATE TABLE FZ_SizeRel (ID INTEGER, ObjID INTEGER)",
            "INSERT INTO FZ_SizeGroup VALUES (3, 2, 'G3', '上衣'), (5, 1, 'G5', '加大'), (6, 3, 'G6', '空组')",
            "INSERT INTO FZ_Size VALUES (10, 3, 'L', 'L'), (11, 1, 'S', 'S'), (12, 2, 'M', 'M'), (13, 4, 'XL', '特大加长')",
            "INSERT INTO FZ_SizeRel VALUES (10, 3), (11, 3), (12, 3), (12, 5), (13, 5)",
        });
    }

private slots:
    void cleanup()
    {
        gdicSizeGroup().Clear();
        CurrentSession().Reset();
    }

    void groupsReadInOrder_data() { dbtest::AddKindRows(); }
    void groupsReadInOrder()
    {
        QFETCH(int, kind);
        QVERIFY(openSet(kind));
        InitSizeGroups();
        QCOMPARE(gdicSizeGroup().Keys(), (QStringList{"5K", "3K", "6K"}));
        QCOMPARE(gdicSizeGroup().Item(QStringLiteral("3K"))->Keys(), (QStringList{"11K", "12K", "10K"}));
        QCOMPARE(gdicSizeGroup().Item(QStringLiteral("3K"))->Item(QStringLiteral("11K"))->Code, QStringLiteral("S"));
        QCOMPARE(gdicSizeGroup().Item(QStringLiteral("6K"))->Count(), 0);
        QCOMPARE(gstrSizeGroupList(), QStringLiteral("#0;无尺寸组设置|#5;加大|#3;上衣|#6;空组"));
    }

    // A set without the size tables: no groups, one log line.
    void setWithoutSizeTables()
    {
        ProgramFolder folder;
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(db::KindFile);
        QVERIFY(c);
        gDbAdoRef() = std::move(c);
        gdicSizeGroup().Add(QStringLiteral("9K"), std::make_shared<CalcParmDict>()); // of the set before
        InitSizeGroups();
        QCOMPARE(gdicSizeGroup().Count(), 0);
        QCOMPARE(gstrSizeGroupList(), QString());
        QCOMPARE(folder.logLines().size(), 1);
        QVERIFY(folder.logLines()[0].contains(QStringLiteral("InitFZGroupDic")));
    }

    void matrixFollowsTheGroup()
    {
        QVERIFY(openSet(db::KindFile));
        InitSizeGroups();
        grid::GridModel g;
        lineGrid(g);
        GridUpdateSizeColList(3, &g, false);
        QCOMPARE(layout(g), (QStringList{"CLCode", "(SizeSum)", "11K", "12K", "10K", "SizeEx", "Amount"}));
        const int s = g.ColIndex(QStringLiteral("11K"));
        QCOMPARE(g.TextMatrix(0, s), QStringLiteral("尺码\rS"));
        QCOMPARE(g.TextMatrix(1, s), QStringLiteral("尺码\rS"));
        QCOMPARE(g.Cell(grid::cpData, 0, s).toInt(), 11);
        QCOMPARE(g.ColWidth(s), 200);
        QCOMPARE(g.ColAlignment(s), int(grid::alCenterCenter));
        // Goods of another group: S and L hide, M comes back in its place, the new size goes before SizeEx.
        GridUpdateSizeColList(5, &g, false);
        QCOMPARE(layout(g), (QStringList{"CLCode", "(SizeSum)", "(11K)", "12K", "(10K)", "13K", "SizeEx", "Amount"}));
        QCOMPARE(g.ColWidth(g.ColIndex(QStringLiteral("13K"))), 800); // four characters
        // Back to the first group: nothing is added twice.
        GridUpdateSizeColList(3, &g, false);
        QCOMPARE(layout(g), (QStringList{"CLCode", "(SizeSum)", "11K", "12K", "10K", "(13K)", "SizeEx", "Amount"}));
        // Goods without a group leave the columns as they are.
        GridUpdateSizeColList(42, &g, false);
        QCOMPARE(layout(g), (QStringList{"CLCode", "(SizeSum)", "11K", "12K", "10K", "(13K)", "SizeEx", "Amount"}));
    }

    // Without header texts the added columns are not known as size columns
    // by a later call, which leaves them shown.
    void totalsGridWithoutHeaders()
    {
        QVERIFY(openSet(db::KindFile));
        InitSizeGroups();
        grid::GridModel g;
        g.SetCols(3);
        g.SetFixedCols(1);
        g.SetRows(1);
        g.SetFixedRows(0);
        g.SetColKey(1, QStringLiteral("SizeEx"));
        g.SetColKey(2, QStringLiteral("Amount"));
        GridUpdateSizeColList(3, &g, true);
        QCOMPARE(layout(g), (QStringList{"11K", "12K", "10K", "SizeEx", "Amount"}));
        QCOMPARE(g.TextMatrix(0, 1), QString());
        QCOMPARE(g.Cell(grid::cpData, 0, 1).toInt(), 11);
        GridUpdateSizeColList(5, &g, true);
        QCOMPARE(layout(g), (QStringList{"11K", "12K", "10K", "13K", "SizeEx", "Amount"}));
    }

    // No SizeEx: the first added column stays at the right end, the error is logged.
    void gridWithoutSizeMark()
    {
        QVERIFY(openSet(db::KindFile));
        InitSizeGroups();
        ProgramFolder folder;
        grid::GridModel g;
        g.SetCols(2);
        g.SetFixedCols(1);
        g.SetRows(1);
        g.SetFixedRows(1);
        g.SetColKey(1, QStringLiteral("CLCode"));
        GridUpdateSizeColList(3, &g, false);
        QCOMPARE(layout(g), (QStringList{"CLCode", "10K"}));
        QCOMPARE(folder.logLines().size(), 1);
        QVERIFY(folder.logLines()[0].contains(QStringLiteral("GridUpdateSizeColList")));
    }
};

QTEST_MAIN(TstGridSize)
#include "tst_gridsize.moc"
