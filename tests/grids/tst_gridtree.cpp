// Tree grids: the lazy loader with its placeholder children, member rows
// under a node, the two-level loader, childless top rows taken away, and the
// selection spread over the rows below selected nodes.
#include "TestSupport.h"
#include "GridFixture.h"
#include "grids/GridTree.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include <QTest>

namespace {

// Groups A, B, C at the top (in that order); A1, A2 under A; A1a under A1.
// Members of the groups, stored out of their order.
const char* const kGroups[] = {
    "Create Table G (ID Integer, ParentID Integer, OrderNo Integer, Name Varchar(20), Remark Varchar(20))",
    "Insert Into G Values (1, 0, 1, 'A', 'ra')",
    "Insert Into G Values (2, 0, 2, 'B', Null)",
    "Insert Into G Values (3, 0, 3, 'C', 'rc')",
    "Insert Into G Values (4, 1, 1, 'A1', 'r1')",
    "Insert Into G Values (5, 1, 2, 'A2', 'r2')",
    "Insert Into G Values (6, 4, 1, 'A1a', 'r3')",
    "Create Table M (ID Integer, GroupID Integer, OrderNo Integer, Name Varchar(20))",
    "Insert Into M Values (12, 3, 2, 'm2')",
    "Insert Into M Values (11, 3, 1, 'm1')",
    "Insert Into M Values (13, 2, 1, 'mb')",
    "Insert Into M Values (14, 4, 1, 'ma1')",
};

// A grid set up as the group forms do: keys in other letter cases than the
// fields, and a column that no field fills.
void setUp(grid::GridModel& g)
{
    g.SetCols(5);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetColKey(1, QStringLiteral("name"));
    g.SetColKey(2, QStringLiteral("REMARK"));
    g.SetColKey(3, QStringLiteral("Extra"));
    g.SetColKey(4, QStringLiteral("id"));
}

// Each row as "name:level:rowdata", placeholders as "-:level:rowdata"; rows
// whose RowData is not set (the child rows of the two-level loader) show the
// record id of their "id" column instead.
QStringList shape(const grid::GridModel& g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const QString name = g.TextMatrix(r, 1);
        const QVariant data = g.RowData(r);
        out << QStringLiteral("%1:%2:%3")
                   .arg(name.isEmpty() ? QStringLiteral("-") : name)
                   .arg(g.RowOutlineLevel(r))
                   .arg(data.isValid() && data.toLongLong() != 0 ? data.toString() : g.TextMatrix(r, 4));
    }
    return out;
}

int rowOf(const grid::GridModel& g, const char* name) { return g.FindRow(QString::fromUtf8(name), -1, 1); }

// An outline of node rows by (name, level); a level below 0 makes a plain row.
void fillOutline(grid::GridModel& g, const QList<QPair<QString, int>>& rows)
{
    g.SetCols(2);
    g.SetRows(1);
    g.SetSelectionMode(grid::selListBox);
    for (const auto& [name, level] : rows) {
        const int r = g.AddItem(QStringLiteral("\t") + name);
        g.SetIsSubtotal(r, level >= 0);
        g.SetRowOutlineLevel(r, std::max(level, 0));
    }
}

QStringList selected(const grid::GridModel& g)
{
    QStringList out;
    for (int i = 0; i < g.SelectedRows(); ++i)
        out << g.TextMatrix(g.SelectedRow(i), 1);
    return out;
}

} // namespace

class TstGridTree : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    db::Connection* openKind(int kind)
    {
        db::Connection* c = gridtest::OpenKind(m_scratch, kind);
        if (!c)
            return nullptr;
        if (!c->TableExists(QStringLiteral("G")))
            for (const char* sql : kGroups)
                if (!c->Execute(QString::fromLatin1(sql))) {
                    qWarning() << c->LastError() << sql;
                    return nullptr;
                }
        return c;
    }

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // Loading level by level: the top in reverse order, each node collapsed
    // with its placeholder; opening a node puts its children in their place.
    void lazyLoading_data() { dbtest::AddKindRows(); }
    void lazyLoading()
    {
        QFETCH(int, kind);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        grid::GridModel g;
        setUp(g);
        ui::RecordingShellScope shell;
        LoadGridIndex(&g, c, QStringLiteral("G"));
        QCOMPARE(shape(g), (QStringList{"C:0:3", "-:1:-1", "B:0:2", "-:1:-1", "A:0:1", "-:1:-2"}));
        QCOMPARE(g.OutlineCol(), 1);
        QCOMPARE(g.OutlineBar(), 4);
        QCOMPARE(g.Row(), 1);
        for (const char* name : {"A", "B", "C"}) {
            const int r = rowOf(g, name);
            QCOMPARE(g.TextMatrix(r, 0), QStringLiteral("1")); // the row it was inserted at
            QVERIFY(g.IsSubtotal(r));
            QCOMPARE(g.IsCollapsed(r), int(grid::outlineCollapsed));
            QCOMPARE(g.TextMatrix(r, 4), QString::number(g.RowData(r).toInt()));
            QCOMPARE(g.TextMatrix(r, 3), QString());
            const int ph = r + 1;
            QCOMPARE(g.RowHeight(ph), 2);
            for (int col = 0; col < g.Cols(); ++col)
                QCOMPARE(g.TextMatrix(ph, col), QString());
        }
        QCOMPARE(g.TextMatrix(rowOf(g, "A"), 2), QStringLiteral("ra"));
        QCOMPARE(g.TextMatrix(rowOf(g, "B"), 2), QString()); // Null
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 开始加载数据")));
        QVERIFY(!shell->progressVisible);

        // Opening A: its children in the table's order, each with its own placeholder.
        LoadGridIndex(&g, c, QStringLiteral("G"), g.GetNode(rowOf(g, "A")));
        QCOMPARE(shape(g), (QStringList{"C:0:3", "-:1:-1", "B:0:2", "-:1:-1", "A:0:1", "A1:1:4", "-:2:-2", "A2:1:5",
                                        "-:2:-1"}));
        QCOMPARE(g.TextMatrix(rowOf(g, "A1"), 0), QString::number(rowOf(g, "A1")));
        QCOMPARE(g.Row(), rowOf(g, "A2"));
        // Again: loaded already, nothing changes.
        const QStringList loaded = shape(g);
        LoadGridIndex(&g, c, QStringLiteral("G"), g.GetNode(rowOf(g, "A")));
        QCOMPARE(shape(g), loaded);
        QVERIFY(!shell->progressVisible);
        // A leaf: its placeholder goes, nothing comes.
        LoadGridIndex(&g, c, QStringLiteral("G"), g.GetNode(rowOf(g, "B")));
        QCOMPARE(g.GetNode(rowOf(g, "B")).Children(), 0);
        QCOMPARE(shape(g).mid(0, 4), (QStringList{"C:0:3", "-:1:-1", "B:0:2", "A:0:1"}));
        // Deeper: A1a under A1.
        LoadGridIndex(&g, c, QStringLiteral("G"), g.GetNode(rowOf(g, "A1")));
        QCOMPARE(shape(g).mid(3), (QStringList{"A:0:1", "A1:1:4", "A1a:2:6", "-:3:-1", "A2:1:5", "-:2:-1"}));
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // Members under a group: only in place of a -1 placeholder or under a
    // node without children, in OrderNo order, as leaves.
    void memberRows_data() { dbtest::AddKindRows(); }
    void memberRows()
    {
        QFETCH(int, kind);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        grid::GridModel g;
        setUp(g);
        LoadGridIndex(&g, c, QStringLiteral("G"));
        LoadGridIndex(&g, c, QStringLiteral("G"), g.GetNode(rowOf(g, "A")));
        // C: a -1 placeholder, taken away.
        LoadGridChild(&g, c, QStringLiteral("M"), g.GetNode(rowOf(g, "C")), QStringLiteral("GroupID"));
        QCOMPARE(shape(g).mid(0, 3), (QStringList{"C:0:3", "m1:1:11", "m2:1:12"}));
        const int m1 = rowOf(g, "m1");
        QVERIFY(g.IsSubtotal(m1));
        QCOMPARE(g.IsCollapsed(m1), int(grid::outlineExpanded));
        QCOMPARE(g.GetNode(m1).Children(), 0);
        QCOMPARE(g.Row(), rowOf(g, "C"));
        // A1: a -2 placeholder, its groups are still to come: nothing.
        const QStringList before = shape(g);
        LoadGridChild(&g, c, QStringLiteral("M"), g.GetNode(rowOf(g, "A1")), QStringLiteral("GroupID"));
        QCOMPARE(shape(g), before);
        // A: loaded children: nothing.
        LoadGridChild(&g, c, QStringLiteral("M"), g.GetNode(rowOf(g, "A")), QStringLiteral("GroupID"));
        QCOMPARE(shape(g), before);
        // B after its groups were opened (none): no child at all, members come.
        LoadGridIndex(&g, c, QStringLiteral("G"), g.GetNode(rowOf(g, "B")));
        LoadGridChild(&g, c, QStringLiteral("M"), g.GetNode(rowOf(g, "B")), QStringLiteral("GroupID"));
        QCOMPARE(g.TextMatrix(rowOf(g, "B") + 1, 1), QStringLiteral("mb"));
        // No node: nothing, and the progress goes off.
        ui::RecordingShellScope shell;
        LoadGridChild(&g, c, QStringLiteral("M"), grid::GridNode(), QStringLiteral("GroupID"));
        QVERIFY(!shell->progressVisible);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A table without OrderNo fails at the first child probe: logged, the
    // progress goes off, the row loaded before stays.
    void failingStatementIsLogged()
    {
        db::Connection* c = openKind(db::KindFile);
        QVERIFY(c);
        QVERIFY(c->Execute(QStringLiteral("Create Table N (ID Integer, ParentID Integer, Name Varchar(20))")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into N Values (1, 0, 'x')")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into N Values (2, 0, 'y')")));
        grid::GridModel g;
        setUp(g);
        ui::RecordingShellScope shell;
        LoadGridIndex(&g, c, QStringLiteral("N"));
        QCOMPARE(shape(g), QStringList{"x:0:1"});
        QVERIFY(!shell->progressVisible);
        QVERIFY(g.Redraw());
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].contains(QStringLiteral("mdlGridExLoadGridIndex")), qPrintable(log[0]));
        // A name that is no table name never reaches the database.
        LoadGridIndex(&g, c, QStringLiteral("N Where 1=1; Drop Table N"));
        QVERIFY(c->TableExists(QStringLiteral("N")));
        QCOMPARE(m_folder->logLines().size(), 2);
    }

    // Two levels from two statements: the child statement is lower-cased in
    // the caller's variable and linked with " And " or " Where "; a quoted
    // key goes in as a literal. Childless top rows then go.
    void twoLevels_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("childSql");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("kept"); // after GridDelNoChild
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + " where"))
                << kind << "SELECT * FROM K WHERE Kind=1" << "ParentID" << "ID" << false
                << QStringList{"P:0:1", "c1:1:11", "Q:0:2", "O'K:0:3"} << QStringList{"P:0:1", "c1:1:11"};
            QTest::newRow(qPrintable(k + " no where"))
                << kind << "Select * From K" << "ParentID" << "ID" << false
                << QStringList{"P:0:1", "c1:1:11", "c2:1:12", "Q:0:2", "O'K:0:3"}
                << QStringList{"P:0:1", "c1:1:11", "c2:1:12"};
            QTest::newRow(qPrintable(k + " quoted"))
                << kind << "Select * From K" << "ParentName" << "Name" << true
                << QStringList{"P:0:1", "Q:0:2", "O'K:0:3", "c3:1:13"} << QStringList{"O'K:0:3", "c3:1:13"};
        }
    }
    void twoLevels()
    {
        QFETCH(int, kind);
        QFETCH(QString, childSql);
        QFETCH(QString, link);
        QFETCH(QString, key);
        QFETCH(bool, quote);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, kept);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(c->Execute(QStringLiteral("Drop Table If Exists K")));
        QVERIFY(c->Execute(QStringLiteral(
            "Create Table K (ID Integer, ParentID Integer, Kind Integer, Name Varchar(20), ParentName Varchar(20))")));
        const QList<QVariantList> data = {{1, 0, 0, "P", ""},    {2, 0, 0, "Q", ""},   {3, 0, 0, "O'K", ""},
                                          {11, 1, 1, "c1", ""},  {12, 1, 2, "c2", ""}, {13, -1, 2, "c3", "O'K"}};
        for (const QVariantList& r : data)
            QVERIFY(c->Execute(QStringLiteral("Insert Into K Values (?, ?, ?, ?, ?)"), r));
        grid::GridModel g;
        setUp(g);
        QString child = childSql;
        ui::RecordingShellScope shell;
        LoadGridIndexEx(&g, c, QStringLiteral("Select * From K Where ParentID=0 Order By ID"), child, link, key, quote);
        QCOMPARE(child, childSql.toLower());
        QCOMPARE(shape(g), rows);
        QVERIFY(g.IsSubtotal(1));
        QCOMPARE(g.IsCollapsed(1), int(grid::outlineExpanded));
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
        QVERIFY(shell->calls.contains(QStringLiteral("progress 100")));
        QVERIFY(!shell->progressVisible);
        QVERIFY2(m_folder->logLines().isEmpty(), qPrintable(m_folder->logLines().join(u'\n')));

        GridDelNoChild(&g);
        QCOMPARE(shape(g), kept);
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            QCOMPARE(g.TextMatrix(r, 0), QString::number(r));
    }

    void delNoChildOnAnEmptyGrid()
    {
        grid::GridModel g;
        setUp(g);
        GridDelNoChild(&g);
        QCOMPARE(g.Rows(), 1);
        GridDelNoChild(nullptr);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // The selection spreads from selected nodes to everything below them,
    // collapsed or not; taking it back takes back the whole subtree.
    void childSelection_data()
    {
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QStringList>("after");
        // A (A1 (A1a), A2), B (B1), a plain row C; A collapsed.
        QTest::newRow("node") << QStringList{"A"} << true << QStringList{"A", "A1", "A1a", "A2"};
        QTest::newRow("middle node") << QStringList{"A1"} << true << QStringList{"A1", "A1a"};
        QTest::newRow("two nodes") << QStringList{"A1", "B"} << true << QStringList{"A1", "A1a", "B", "B1"};
        QTest::newRow("plain row") << QStringList{"C"} << true << QStringList{"C"};
        QTest::newRow("leaf") << QStringList{"A2"} << true << QStringList{"A2"};
        QTest::newRow("deselect under a node")
            << QStringList{"A", "A1", "A1a", "A2", "B1"} << false << QStringList{"A", "B1"};
    }
    void childSelection()
    {
        QFETCH(QStringList, marked);
        QFETCH(bool, value);
        QFETCH(QStringList, after);
        grid::GridModel g;
        fillOutline(g, {{"A", 0}, {"A1", 1}, {"A1a", 2}, {"A2", 1}, {"B", 0}, {"B1", 1}, {"C", -1}});
        g.SetIsCollapsed(1, grid::outlineCollapsed);
        for (const QString& m : marked)
            g.SetIsSelected(g.FindRow(m, -1, 1), true);
        if (value)
            GridSelChildRows(&g, value);
        else
            GridSelNodeChildren(&g, rowOf(g, "A"), false); // A1a goes with A1 and A2
        QCOMPARE(selected(g), after);
    }

    void childSelectionPassesOverBadRows()
    {
        grid::GridModel g;
        fillOutline(g, {{"A", 0}, {"A1", 1}});
        GridSelNodeChildren(&g, 99, true);
        GridSelNodeChildren(nullptr, 1, true);
        GridSelChildRows(nullptr, true);
        GridSelChildRows(&g, true); // nothing selected
        QCOMPARE(selected(g), QStringList());
    }
};

QTEST_MAIN(TstGridTree)
#include "tst_gridtree.moc"
