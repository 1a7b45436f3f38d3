// Row order against the table: renumbering by a field, node moves among their
// siblings, ranges renumbered, moves by position words, row numbers and the
// Enter key's walk through a goods line grid. The database paths run on each
// kind of database.
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/Session.h"
#include "grids/GridRowGoods.h"
#include "grids/GridOrder.h"
#include "grids/GridSum.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include <QTest>

namespace {

// Goods line for rows under test. Only the ID and the order number are stored; the other getters
// return zero or empty text and their setters drop the value, so a test can read back nothing but
// the numbering.
class FakeLine : public GoodsLineRecord {
public:
    explicit FakeLine(int id = 0) : m_id(id) {}
    int ID() const override { return m_id; }
    void SetID(int id) override { m_id = id; }
    int OrderNo() const override { return m_orderNo; }
    void SetOrderNo(int n) override { m_orderNo = n; }
    double Amount() const override { return 0; }
    void SetAmount(double) override {}
    QString Remark() const override { return {}; }
    void SetRemark(const QString&) override {}
    QString XQDate() const override { return {}; }
    void SetXQDate(const QString&) override {}
    int ObjID() const override { return 0; }
    void SetObjID(int) override {}
    void UpdatePrice(double) override {}

private:
    int m_id = 0;
    int m_orderNo = 0;
};

// New goods lines for the rows the Enter key appends; the rows keep them through the default services.
class FakeGoodsLines {
public:
    // Only NewLine is filled in. The services handed back by the setter are kept so the destructor
    // can put them in place again; an instance must therefore outlive the calls that may append a
    // row.
    FakeGoodsLines()
    {
        GoodsLineServices s;
        // The new line has ID 0, the mark of a record not stored yet; keyEnter checks for it on
        // the appended row.
        s.NewLine = [] { return std::make_shared<FakeLine>(); };
        m_before = SetGoodsLineServices(s);
    }
    // Runs also when a failed check returns early from the test function, so the replaced services
    // do not reach the next test.
    ~FakeGoodsLines() { SetGoodsLineServices(m_before); }

private:
    GoodsLineServices m_before;
};

// A tree grid of node rows (ID in RowData, name in column 1).
struct NodeRow {
    // Goes into the row's RowData, where the order functions find the record to number.
    int id;
    // Outline depth, 0 for a root. A row belongs to the nearest row above with a smaller level: B1
    // at level 2 is a child of B at level 1.
    int level;
    const char* name;
};
// Fills the grid from an empty data area under one caption row, so entry i of the list becomes
// grid row i + 1. Tests use this when they look up kTree[fromRow - 1].
void fillTree(grid::GridModel& g, const QList<NodeRow>& rows)
{
    g.SetCols(2);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (const NodeRow& n : rows) {
        const int r = g.AddItem();
        g.SetTextMatrix(r, 1, QString::fromUtf8(n.name));
        g.SetRowData(r, n.id);
        // The subtotal flag together with the outline level makes the row a tree node, which the
        // moves among siblings work on.
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, n.level);
    }
}

// Text of one column for the data rows, top to bottom, without the caption rows. Column 1 gives
// the row order by default; column 0 gives the written row numbers.
QStringList names(const grid::GridModel& g, int col = 1)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, col);
    return out;
}

// First field of every record as a number, in the order of the query. A query that fails gives the
// single value -999, so it cannot be mistaken for an empty result; a Null reads as 0.
QList<int> column(db::Connection& c, const QString& sql)
{
    QList<int> out;
    db::RecordsetPtr rs = c.OpenRecordset(sql);
    if (!rs)
        return {-999};
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Value(0).toInt();
    return out;
}

// Stored order number of one record, or -999 when the query fails or the record does not exist.
// The tests write no such number, so a lost record shows up in the comparison.
int orderNo(db::Connection& c, int id)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select OrderNo From T Where ID=?"), {id});
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -999;
}

// P (A, B (B1), C), Q with their order numbers as a loaded tree has them:
// counted per level, not by grid rows.
const QList<NodeRow> kTree = {{10, 0, "P"}, {1, 1, "A"}, {2, 1, "B"}, {4, 2, "B1"}, {3, 1, "C"}, {20, 0, "Q"}};

// Creates T and its six records and returns false at the first statement that fails. A condition
// passed in becomes a Check constraint of the table, which lets a test have the database refuse a
// certain renumbering; the loaded numbers must satisfy it themselves.
bool makeTree(db::Connection& c, const QString& check = {})
{
    if (!c.Execute(QStringLiteral("Create Table T (ID Integer, ParentID Integer, OrderNo Integer, Code Varchar(20)") +
                   (check.isEmpty() ? QString() : QStringLiteral(", Check (") + check + QLatin1Char(')')) +
                   QLatin1Char(')')))
        return false;
    // ID, ParentID, OrderNo. The numbers restart under each parent: A, B and C have 1, 2, 3 under
    // P, while their grid rows are 2, 3 and 5. Number and grid row thus differ before the first
    // renumbering.
    const QList<QList<int>> rows = {{10, 0, 1}, {1, 10, 1}, {2, 10, 2}, {4, 2, 1}, {3, 10, 3}, {20, 0, 2}};
    for (const auto& r : rows)
        if (!c.Execute(QStringLiteral("Insert Into T (ID, ParentID, OrderNo) Values (?, ?, ?)"), {r[0], r[1], r[2]}))
            return false;
    return true;
}

} // namespace

// Tests of the order functions against table T and a grid showing it. Each run has its own program
// folder, whose log tells whether a call failed: refused calls are expected to leave a known
// number of lines, successful ones none.
class TstGridOrder : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    // Made anew before each test run and each data row, since the tests compare exact counts of
    // log lines.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // Gives null when the kind of database is not available; the callers turn that into a skip,
    // not a failure.
    db::Connection* openKind(int kind) { return gridtest::OpenKind(m_scratch, kind); }

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    // Runs after a failed test too, so the global connection set by some tests is released here
    // and not at the end of their own bodies.
    void cleanup()
    {
        gDbAdoRef().reset();
        m_folder.reset();
    }

    void updateOrderByField_data() { dbtest::AddKindRows(); }
    void updateOrderByField()
    {
        QFETCH(int, kind);
        SKIP_WITHOUT_PG(kind);
        // UpdateOrderByField takes no connection, so the test database has to be the global one.
        gDbAdoRef() = m_scratch.make(kind);
        QVERIFY(gDbAdo());
        db::Connection& c = *gDbAdo();
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID Integer, OrderNo Integer, Code Varchar(20))")));
        // Sorted by Code the shown records are 9 (A), 7 (B), 3 (C). Record 10 has the lowest code
        // but gets no grid row; if it were counted, it would take number 1 and shift the others.
        for (const auto& [id, code] : QList<QPair<int, QString>>{{7, "B"}, {3, "C"}, {9, "A"}, {10, "0"}})
            QVERIFY(c.Execute(QStringLiteral("Insert Into T (ID, OrderNo, Code) Values (?, 0, ?)"), {QVariant(id), QVariant(code)}));
        grid::GridModel g;
        g.SetCols(3);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("Code"));
        g.SetRows(1);
        // The grid has only its caption row here. This refusal and the one for a null grid are
        // quiet: the log is still empty further down.
        QVERIFY(!UpdateOrderByField(&g, QStringLiteral("T"), QStringLiteral("Code"))); // no data row
        QVERIFY(!UpdateOrderByField(nullptr, QStringLiteral("T"), QStringLiteral("Code")));
        for (const char* id : {"7", "3", "9"})
            g.SetTextMatrix(g.AddItem(), 1, QString::fromLatin1(id));
        QVERIFY(UpdateOrderByField(&g, QStringLiteral("T"), QStringLiteral("Code")));
        QCOMPARE(orderNo(c, 9), 1);
        QCOMPARE(orderNo(c, 7), 2);
        QCOMPARE(orderNo(c, 3), 3);
        QCOMPARE(orderNo(c, 10), 0); // not shown, not touched
        QCOMPARE(names(g), (QStringList{"7", "3", "9"})); // the grid is not reordered
        QVERIFY(m_folder->logLines().isEmpty());

        // An identifier that is no number: logged, nothing renumbered.
        g.SetTextMatrix(2, 1, QStringLiteral("3x"));
        // All numbers go back to 0, so a maximum of 0 afterwards proves that no record was
        // written, not even 7, whose row stands above the bad one.
        QVERIFY(c.Execute(QStringLiteral("Update T Set OrderNo=0")));
        QVERIFY(!UpdateOrderByField(&g, QStringLiteral("T"), QStringLiteral("Code")));
        QCOMPARE(column(c, QStringLiteral("Select Max(OrderNo) From T")), QList<int>{0});
        QCOMPARE(m_folder->logLines().size(), 1);
        QVERIFY(m_folder->logLines()[0].contains(QStringLiteral("mdlGridExUpdateOrderByField")));
    }

    // The totals row under the lines stands for no record: the lines are
    // renumbered as if it were not there.
    void updateOrderByFieldPassesOverTheTotalsRow()
    {
        gDbAdoRef() = m_scratch.make(db::KindFile);
        QVERIFY(gDbAdo());
        db::Connection& c = *gDbAdo();
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID Integer, OrderNo Integer, Code Varchar(20))")));
        for (const auto& [id, code] : QList<QPair<int, QString>>{{7, "B"}, {3, "C"}, {9, "A"}})
            QVERIFY(c.Execute(QStringLiteral("Insert Into T (ID, OrderNo, Code) Values (?, 0, ?)"), {QVariant(id), QVariant(code)}));
        grid::GridModel g;
        g.SetCols(4);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("Code"));
        g.SetColKey(3, QStringLiteral("Amount"));
        g.SetColDataType(3, grid::dtDouble);
        g.SetRows(1);
        // The tabs put the identifier into column 1, leave Code empty and put 1 into Amount. The
        // codes therefore have to come from the table, not from the grid.
        for (const char* id : {"7", "3", "9"})
            g.AddItem(QStringLiteral("\t") + QString::fromLatin1(id) + QStringLiteral("\t\t1"));
        GridAppendSumRowByRs(&g);
        // Lines are on rows 1 to 3, so the appended row is 4. Without this check the test could
        // pass with no totals row in the grid at all.
        QVERIFY(g.IsTotalsRow(4));
        QVERIFY(UpdateOrderByField(&g, QStringLiteral("T"), QStringLiteral("Code")));
        QCOMPARE(column(c, QStringLiteral("Select ID From T Order By OrderNo")), (QList<int>{9, 7, 3}));
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A node moved among siblings whose order numbers count per level: every
    // sibling gets its new number, so the table's order is the grid's.
    void moveRenumbersAllSiblings_data()
    {
        QTest::addColumn<int>("kind");
        // Grid row of the node to move: 2 is A, 5 is C.
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("moveKind");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("siblings"); // ids under P by OrderNo
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            // A passes B together with its child B1, so it goes from row 2 to row 4 and the
            // siblings read B, A, C.
            QTest::newRow(qPrintable(k + " down")) << kind << 2 << int(grid::nmDown)
                                                  << QStringList{"P", "B", "B1", "A", "C", "Q"} << QList<int>{2, 1, 3};
            // C passes over the whole branch of B and lands on row 4, not between B and B1.
            QTest::newRow(qPrintable(k + " up")) << kind << 5 << int(grid::nmUp)
                                                << QStringList{"P", "A", "C", "B", "B1", "Q"} << QList<int>{1, 3, 2};
            QTest::newRow(qPrintable(k + " first")) << kind << 5 << int(grid::nmFirst)
                                                   << QStringList{"P", "C", "A", "B", "B1", "Q"} << QList<int>{3, 1, 2};
            QTest::newRow(qPrintable(k + " last")) << kind << 2 << int(grid::nmLast)
                                                  << QStringList{"P", "B", "B1", "C", "A", "Q"} << QList<int>{2, 3, 1};
        }
    }
    void moveRenumbersAllSiblings()
    {
        QFETCH(int, kind);
        QFETCH(int, fromRow);
        QFETCH(int, moveKind);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, siblings);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        // A table T still there from an earlier run would make the creation fail.
        QVERIFY(c->Execute(QStringLiteral("Drop Table If Exists T")));
        QVERIFY(makeTree(*c));
        grid::GridModel g;
        fillTree(g, kTree);
        g.SetRow(fromRow);
        ui::RecordingShellScope shell;
        // The third argument asks for the new order to be saved through the given connection into
        // the given table.
        const Result r = ProcGridMove(&g, moveKind, true, c, QStringLiteral("T"));
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(names(g), rows);
        QCOMPARE(g.TextMatrix(g.Row(), 1), QString::fromUtf8(kTree[fromRow - 1].name)); // the cursor followed
        QCOMPARE(column(*c, QStringLiteral("Select ID From T Where ParentID=10 Order By OrderNo")), siblings);
        // P and Q keep 1 and 2. The grid rows of the moved branch are not allowed to spill into
        // the numbering of another level.
        QCOMPARE(orderNo(*c, 10), 1); // the rows outside the siblings keep theirs
        QCOMPARE(orderNo(*c, 20), 2);
        // Rows 2 to 5 hold the branch under P in every data row. fillTree leaves column 0 blank,
        // so these numbers were written by the move.
        for (int i = 2; i <= 5; ++i)
            QCOMPARE(g.TextMatrix(i, 0), QString::number(i));
        // Redrawing, the busy state and the progress display must all be back as they were before
        // the call.
        QVERIFY(g.Redraw());
        QCOMPARE(shell->busyDepth, 0);
        QVERIFY(!shell->progressVisible);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // The cursor follows the moved node; a move that has nowhere to go
    // changes nothing and is no failure.
    void cursorFollowsAndEndsStay()
    {
        grid::GridModel g;
        fillTree(g, kTree);
        g.SetRow(2);
        // Without saving, neither a connection nor a table name is needed.
        QVERIFY(ProcGridMove(&g, grid::nmDown, false, nullptr, QString()).ok);
        QCOMPARE(g.TextMatrix(g.Row(), 1), QStringLiteral("A"));
        // Row 4 and not 3, because the jump takes in B and its child B1.
        QCOMPARE(g.Row(), 4);
        g.SetRow(1); // P: the first data row, up
        QVERIFY(ProcGridMove(&g, grid::nmUp, false, nullptr, QString()).ok);
        g.SetRow(5); // C: the last of its siblings, down
        QVERIFY(ProcGridMove(&g, grid::nmDown, false, nullptr, QString()).ok);
        QCOMPARE(g.Row(), 5);
        QCOMPARE(names(g), (QStringList{"P", "B", "B1", "A", "C", "Q"}));
        QVERIFY(g.Redraw());
        // Saving without a connection: refused before the node moves.
        g.SetRow(2);
        // The saving flag is set but there is no connection. The unchanged names below show that
        // this is checked ahead of the move, so grid and table cannot drift apart.
        const Result r = ProcGridMove(&g, grid::nmDown, true, nullptr, QStringLiteral("T"));
        QVERIFY(!r.ok && !r.reason.isEmpty());
        QCOMPARE(names(g), (QStringList{"P", "B", "B1", "A", "C", "Q"}));
    }

    // Moves the table cannot follow fail with the reason before anything
    // moves; a refused statement puts the node back and writes nothing.
    void movesThatCannotBeSaved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("unsavedId"); // a row whose RowData becomes 0
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("reason");
        for (int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = dbtest::KindName(kind);
            QTest::newRow(qPrintable(k + " no table")) << kind << "" << 0 << "" << "没有指定要更新序号的表";
            QTest::newRow(qPrintable(k + " bad table")) << kind << "T; Drop Table T" << 0 << "" << "表名无效";
            QTest::newRow(qPrintable(k + " row without id")) << kind << "T" << 3 << "" << "第5行没有记录编号";
            // C stays on grid row 5 when A moves down and would be saved with number 5, which the
            // constraint forbids for ID 3. The loaded number 3 satisfies it, so the table can be
            // filled first.
            QTest::newRow(qPrintable(k + " refused")) << kind << "T" << 0 << "OrderNo < 5 Or ID <> 3" << "";
        }
    }
    void movesThatCannotBeSaved()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(int, unsavedId);
        QFETCH(QString, check);
        QFETCH(QString, reason);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(c->Execute(QStringLiteral("Drop Table If Exists T")));
        QVERIFY(makeTree(*c, check));
        grid::GridModel g;
        fillTree(g, kTree);
        // No node has ID 0, so an unsavedId of 0 leaves the grid as it is. With 3 the row of C
        // loses its identifier, which is row 5 of the expected message.
        for (int r = 1; r < g.Rows(); ++r)
            if (g.RowData(r).toInt() == unsavedId)
                g.SetRowData(r, 0);
        const QStringList before = names(g);
        g.SetRow(2);
        const Result r = ProcGridMove(&g, grid::nmDown, true, c, table);
        QVERIFY(!r.ok);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        // A search for empty text succeeds in any string, so the comparison above cannot tell
        // whether a reason was given; this line does.
        QVERIFY(!r.reason.isEmpty());
        QCOMPARE(names(g), before);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.TextMatrix(g.Row(), 1), QStringLiteral("A"));
        // One of the table names carries a second statement that drops T. The table still being
        // there shows that the name was refused and not run.
        QVERIFY(c->TableExists(QStringLiteral("T")));
        QCOMPARE(column(*c, QStringLiteral("Select ID From T Where ParentID=10 Order By OrderNo")), (QList<int>{1, 2, 3}));
        QCOMPARE(orderNo(*c, 4), 1);
        QVERIFY(g.Redraw());
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 1);
        // The number in the log text is the move kind passed in, here that of nmDown. Exactly one
        // line is expected, so a failure must not be logged at several levels.
        QVERIFY2(log[0].contains(QStringLiteral("mdlGridExProcGridMove(MoveType = 3)")), qPrintable(log[0]));
    }

    // A range of rows: the defaults come back in the caller's variables,
    // without save only column 0 is written, goods lines take their numbers.
    void refreshOrderNo_data() { dbtest::AddKindRows(); }
    void refreshOrderNo()
    {
        QFETCH(int, kind);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(makeTree(*c));
        FakeGoodsLines lines;
        grid::GridModel g;
        fillTree(g, kTree);
        // Stores the table name in the data of the first data cell. The first block below passes
        // no name and expects T back from here.
        g.SetCell(grid::cpData, QStringLiteral("T"), 1, 1);
        {
            // Zero for both ends stands for all data rows; the call writes the range it used, 1 to
            // 6, into these variables. Each block declares its own, so one call's results do not
            // become the next one's input.
            int from = 0, to = 0;
            QString table;
            ui::RecordingShellScope shell;
            QVERIFY(RefreshOrderNo(&g, from, to, false, nullptr, table).ok);
            QCOMPARE(from, 1);
            QCOMPARE(to, 6);
            QCOMPARE(table, QStringLiteral("T"));
            QCOMPARE(names(g, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
            // Row 5 shows 5 in column 0 while the record of C still has its loaded 3.
            QCOMPARE(orderNo(*c, 3), 3); // nothing written
            QVERIFY(shell->calls.contains(QStringLiteral("progress on 正在更新 序号")));
            QVERIFY(!shell->progressVisible);
        }
        {
            // One row: the progress reaches 100 after it.
            int from = 5, to = 5;
            QString table = QStringLiteral("T");
            ui::RecordingShellScope shell;
            QVERIFY(RefreshOrderNo(&g, from, to, true, c, table).ok);
            QCOMPARE(orderNo(*c, 3), 5);
            QVERIFY(shell->calls.contains(QStringLiteral("progress 100")));
        }
        {
            // A goods line row by its line's ID; a negative line is not stored.
            auto line = std::make_shared<FakeLine>(4);
            // Row 2 was A with ID 1 in RowData. With a line attached, the line's ID 4 decides
            // which record is written, so record 4 goes from 1 to 2.
            g.SetRowObject<GoodsLineRecord>(2, line);
            auto copied = std::make_shared<FakeLine>(-1);
            g.SetRowObject<GoodsLineRecord>(3, copied);
            int from = 2, to = 3;
            QString table = QStringLiteral("T");
            QVERIFY(RefreshOrderNo(&g, from, to, true, c, table).ok);
            QCOMPARE(line->OrderNo(), 2);
            QCOMPARE(orderNo(*c, 4), 2);
            // Row 3 would have given 3. The loaded 2 shows that the negative line kept the row
            // from being written, without the call failing.
            QCOMPARE(orderNo(*c, 2), 2); // the row's old RowData is no longer its record
        }
        {
            // A row without an identifier: nothing written at all.
            g.SetRowData(4, QVariant());
            QVERIFY(c->Execute(QStringLiteral("Update T Set OrderNo=0")));
            int from = 0, to = 0;
            QString table = QStringLiteral("T");
            const Result r = RefreshOrderNo(&g, from, to, true, c, table);
            QVERIFY(!r.ok);
            QVERIFY2(r.reason.contains(QStringLiteral("第4行")), qPrintable(r.reason));
            QCOMPARE(column(*c, QStringLiteral("Select Max(OrderNo) From T")), QList<int>{0});
            QVERIFY(m_folder->logLines().last().contains(QStringLiteral("mdlGridExRefreshOrderNo(T)")));
        }
    }

    // Numbers written into a shown row-number column fit it; a hidden one
    // stays hidden and a wide one keeps its width.
    void rowNumberColumnFitsTheNumbers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("after");
        // Eleven rows less the caption make 10 the widest number, and the column grows from 270 to
        // 375 to show its two digits.
        QTest::newRow("narrow") << 270 << 375;
        QTest::newRow("hidden") << 0 << 0;
        QTest::newRow("wide") << 900 << 900;
    }
    void rowNumberColumnFitsTheNumbers()
    {
        QFETCH(int, width);
        QFETCH(int, after);
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(11);
        g.SetColWidth(0, width);
        int from = 0, to = 0;
        QString table;
        QVERIFY(RefreshOrderNo(&g, from, to, false, nullptr, table).ok);
        QCOMPARE(g.TextMatrix(10, 0), QStringLiteral("10"));
        QCOMPARE(g.ColWidth(0), after);
    }

    // Position words move the current row; GridGotoPos renumbers column 0.
    void gotoPos_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("current");
        QTest::newRow("first") << 3 << "first" << QStringList{"c", "a", "b", "d"} << 1;
        // The words are taken in any case, as Top, UP and BOTTOM show.
        QTest::newRow("top") << 3 << "Top" << QStringList{"c", "a", "b", "d"} << 1;
        QTest::newRow("UP on the first row") << 1 << "UP" << QStringList{"a", "b", "c", "d"} << 1;
        QTest::newRow("pre") << 3 << "pre" << QStringList{"a", "c", "b", "d"} << 2;
        QTest::newRow("down") << 2 << "down" << QStringList{"a", "c", "b", "d"} << 3;
        QTest::newRow("next on the last row") << 4 << "next" << QStringList{"a", "b", "c", "d"} << 4;
        QTest::newRow("last") << 1 << "last" << QStringList{"b", "c", "d", "a"} << 4;
        QTest::newRow("bottom") << 2 << "BOTTOM" << QStringList{"a", "c", "d", "b"} << 4;
        // An unknown word moves nothing but still counts as success, and column 0 is numbered all
        // the same.
        QTest::newRow("other word") << 2 << "middle" << QStringList{"a", "b", "c", "d"} << 2;
    }
    void gotoPos()
    {
        QFETCH(int, row);
        QFETCH(QString, word);
        QFETCH(QStringList, order);
        QFETCH(int, current);
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(1);
        // Column 0 starts with x, so the numbers 1 to 4 checked later must come from the call,
        // also in the cases where no row moves.
        for (const char* t : {"a", "b", "c", "d"})
            g.AddItem(QStringLiteral("x\t") + QString::fromLatin1(t));
        g.SetRow(row);
        g.SetCol(1);
        QVERIFY(GridGotoPos(&g, word));
        QCOMPARE(names(g), order);
        QCOMPARE(g.Row(), current);
        QCOMPARE(names(g, 0), (QStringList{"1", "2", "3", "4"}));
        QVERIFY(!GridGotoPos(nullptr, word));
    }

    // The caption row is not a row to move.
    void gotoPosNeedsADataRow()
    {
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(1);
        for (const char* t : {"a", "b"})
            g.AddItem(QStringLiteral("x\t") + QString::fromLatin1(t));
        // Moving from row 0 would swap the captions with the first line. The call has to refuse,
        // leave both in place and log it.
        g.SetRow(0);
        QVERIFY(!GridGotoPos(&g, QStringLiteral("next")));
        QCOMPARE(g.TextMatrix(0, 1), QString());
        QCOMPARE(names(g), (QStringList{"a", "b"}));
        QCOMPARE(m_folder->logLines().size(), 1);
        QVERIFY(m_folder->logLines()[0].contains(QStringLiteral("mdlGridExGridGotoPos")));
    }

    void gridSetRowNoCountsFromOne()
    {
        grid::GridModel g;
        g.SetCols(2);
        g.SetRows(5);
        // Two fixed rows leave grid rows 2, 3 and 4 for data. They are numbered 1, 2, 3: counting
        // starts at the first data row and the second caption row stays blank.
        g.SetFixedRows(2);
        GridSetRowNo(&g);
        QCOMPARE(names(g, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(g.TextMatrix(1, 0), QString());
    }

    // The row moves, the OrderNo column and the table follow for every row;
    // a grid the table cannot follow fails before anything moves.
    void reOrderNo_data() { dbtest::AddKindRows(); }
    void reOrderNo()
    {
        QFETCH(int, kind);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(makeTree(*c));
        grid::GridModel g;
        g.SetCols(3);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("OrderNo"));
        g.SetRows(1);
        // The OrderNo column is left blank, so its numbers 1 to 4 are known to come from the call.
        for (const char* id : {"1", "2", "3", "4"})
            g.AddItem(QStringLiteral("\t") + QString::fromLatin1(id));
        g.SetRow(3);
        ui::RecordingShellScope shell;
        QVERIFY(GridReOrderNo(&g, QStringLiteral("first"), c, QStringLiteral("T")));
        QCOMPARE(names(g), (QStringList{"3", "1", "2", "4"}));
        QCOMPARE(names(g, 2), (QStringList{"1", "2", "3", "4"}));
        // The condition leaves out P and Q (10 and 20), which have no row in this grid and so take
        // no part in the renumbering.
        QCOMPARE(column(*c, QStringLiteral("Select ID From T Where ID < 5 Order By OrderNo")), (QList<int>{3, 1, 2, 4}));
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 正在进行新的排序，请稍后！")));
        QVERIFY(!shell->progressVisible);

        // An ID that is no number, a missing column, a bad table: no move.
        g.SetTextMatrix(4, 1, QStringLiteral("abc"));
        g.SetRow(4);
        QVERIFY(!GridReOrderNo(&g, QStringLiteral("first"), c, QStringLiteral("T")));
        // Each case undoes the defect of the one before, so every refusal has a single cause:
        // first the identifier, then the table name, then the OrderNo column, whose key is
        // changed.
        g.SetTextMatrix(4, 1, QStringLiteral("4"));
        QVERIFY(!GridReOrderNo(&g, QStringLiteral("first"), c, QString()));
        g.SetColKey(2, QStringLiteral("Code"));
        QVERIFY(!GridReOrderNo(&g, QStringLiteral("first"), c, QStringLiteral("T")));
        QCOMPARE(names(g), (QStringList{"3", "1", "2", "4"}));
        // One line for each of the three refusals; the successful call at the start added none.
        QCOMPARE(m_folder->logLines().size(), 3);
        QVERIFY(m_folder->logLines()[0].contains(QStringLiteral("mdlGridExGridReOrderNo")));
    }

    // A renumbering the database refuses is taken back whole: the OrderNo
    // column still shows the numbers the table holds (the row move stays).
    void reOrderNoRefusedKeepsTheShownNumbers_data() { dbtest::AddKindRows(); }
    void reOrderNoRefusedKeepsTheShownNumbers()
    {
        QFETCH(int, kind);
        db::Connection* c = openKind(kind);
        if (!c)
            QSKIP("VELBO_TEST_PG is not set");
        QVERIFY(c->Execute(QStringLiteral("Drop Table If Exists T")));
        // Record 3 is loaded with 3, which is allowed. Moving record 4 to the top pushes 3 down to
        // row 4, and the number 4 is what the constraint refuses.
        QVERIFY(makeTree(*c, QStringLiteral("ID <> 3 Or OrderNo < 4")));
        grid::GridModel g;
        g.SetCols(3);
        g.SetColKey(1, QStringLiteral("ID"));
        g.SetColKey(2, QStringLiteral("OrderNo"));
        g.SetRows(1);
        // The grid starts with the stored numbers 1, 2, 3, 1, so that a number changed by the
        // refused call would be noticed.
        for (int id : {1, 2, 3, 4})
            g.AddItem(QStringLiteral("\t%1\t%2").arg(id).arg(orderNo(*c, id)));
        g.SetRow(4);
        QVERIFY(!GridReOrderNo(&g, QStringLiteral("first"), c, QStringLiteral("T")));
        QCOMPARE(names(g), (QStringList{"4", "1", "2", "3"}));
        // The rows now read 4, 1, 2, 3, and each has carried its old number along. Had the new
        // ones been written, the column would read 1, 2, 3, 4.
        QCOMPARE(names(g, 2), (QStringList{"1", "1", "2", "3"}));
        // By ID the table still has 1, 2, 3, 1. Records 1 and 2 would have become 2 and 3, which
        // the constraint allows, so their old values show that the whole renumbering was undone.
        QCOMPARE(column(*c, QStringLiteral("Select OrderNo From T Where ID < 5 Order By ID")), (QList<int>{1, 2, 3, 1}));
        QCOMPARE(m_folder->logLines().size(), 1);
    }

    // The Enter key by mode in a goods line grid: column 0 fixed, then
    // CLCode, Amount, CJPrice (unless left out), Remark, a hidden column.
    void keyEnter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withPrice");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("key"); // the current column
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<QString>("keyAfter");
        QTest::addColumn<bool>("editing");
        // Counts the caption row: 4 means no row was added, 5 means one was appended.
        QTest::addColumn<int>("rowsAfter");
        // three data rows: 1, 2, 3
        QTest::newRow("0 code to amount") << 0 << true << 1 << "CLCode" << 1 << "Amount" << true << 4;
        QTest::newRow("0 amount, next line") << 0 << true << 1 << "Amount" << 2 << "CLCode" << true << 4;
        // Row 3 is the last one, so a new line is appended as row 4 and editing starts in its code
        // column.
        QTest::newRow("0 amount on the last row appends") << 0 << true << 3 << "Amount" << 4 << "CLCode" << true << 5;
        QTest::newRow("1 amount to price") << 1 << true << 2 << "Amount" << 2 << "CJPrice" << true << 4;
        // With no price column to go to, the cursor stays on Amount and no editor opens; it does
        // not go on to the next line.
        QTest::newRow("1 amount without a price column") << 1 << false << 2 << "Amount" << 2 << "Amount" << false << 4;
        QTest::newRow("1 price, next line") << 1 << true << 2 << "CJPrice" << 3 << "CLCode" << true << 4;
        QTest::newRow("0 other column moves right") << 0 << true << 1 << "CJPrice2" << 1 << "Remark" << false << 4;
        // Column keys are matched with regard to case. The cursor still ends on Amount, but
        // through the plain step to the right, which opens no editor.
        QTest::newRow("0 clcode in another case moves right") << 0 << true << 1 << "clcode" << 1 << "Amount" << false << 4;
        // Remark is followed only by the hidden column. On the last row the cursor returns to the
        // start of the same row, and no line is appended.
        QTest::newRow("0 last visible column, last row") << 0 << true << 3 << "Remark" << 3 << "CLCode" << false << 4;
        QTest::newRow("0 last visible column goes down") << 0 << true << 1 << "Remark" << 2 << "CLCode" << false << 4;
        QTest::newRow("2 moves right") << 2 << true << 1 << "CLCode" << 1 << "Amount" << false << 4;
        QTest::newRow("3 stays") << 3 << true << 1 << "CLCode" << 1 << "CLCode" << false << 4;
        QTest::newRow("unknown mode stays") << 9 << true << 1 << "Amount" << 1 << "Amount" << false << 4;
    }
    void keyEnter()
    {
        QFETCH(int, mode);
        QFETCH(bool, withPrice);
        QFETCH(int, row);
        QFETCH(QString, key);
        QFETCH(int, rowAfter);
        QFETCH(QString, keyAfter);
        QFETCH(bool, editing);
        QFETCH(int, rowsAfter);
        FakeGoodsLines lines;
        QStringList keys{"CLCode", "Amount"};
        if (withPrice)
            keys << (key == QLatin1String("CJPrice2") ? "CJPrice2" : "CJPrice");
        keys << "Remark" << "Hidden";
        grid::GridModel g;
        g.SetCols(int(keys.size()) + 1);
        // Column 0 has no key, so key i belongs to column i + 1. For the clcode case the key is
        // put in as the data row spells it, or ColIndex might not find the column.
        for (int i = 0; i < keys.size(); ++i)
            g.SetColKey(i + 1, keys[i] == QLatin1String("CLCode") && key == QLatin1String("clcode") ? key : keys[i]);
        g.SetColHidden(int(keys.size()), true);
        g.SetRows(4);
        // Without this no editor could open and the editing flag would say nothing.
        g.SetEditable(grid::edKbdMouse);
        g.Select(row, g.ColIndex(key));
        GridKeyEnter(&g, mode);
        QCOMPARE(g.Rows(), rowsAfter);
        QCOMPARE(g.Row(), rowAfter);
        QCOMPARE(g.ColKey(g.Col()).toLower(), keyAfter.toLower());
        QCOMPARE(g.IsEditing(), editing);
        // The appended row must carry a goods line of its own, with ID 0 as made by the
        // substituted NewLine.
        if (rowsAfter == 5) {
            QVERIFY(g.RowObject<GoodsLineRecord>(4));
            QCOMPARE(g.RowObject<GoodsLineRecord>(4)->ID(), 0);
        }
    }

    void keyEnterWithoutModeDoesNothing()
    {
        grid::GridModel g;
        g.SetCols(3);
        g.SetColKey(1, QStringLiteral("CLCode"));
        g.SetColKey(2, QStringLiteral("Amount"));
        g.SetRows(3);
        g.Select(1, 1);
        // In mode 0 the cursor would go from CLCode to Amount. Without a mode it stays in column
        // 1, and a null grid is passed over with no log line.
        GridKeyEnter(&g);
        QCOMPARE(g.Col(), 1);
        GridKeyEnter(nullptr, 0);
        QVERIFY(m_folder->logLines().isEmpty());
    }
};

QTEST_MAIN(TstGridOrder)
#include "tst_gridorder.moc"
