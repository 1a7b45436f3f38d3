// Bills of materials: the circular-reference check against the saved bills,
// and the expansions of product lines into their components, on both kinds.
#include "TestSupport.h"
#include "core/Session.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "goods/rules/MtlBom.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QTest>
#include <optional>

namespace {

bool noServer(int kind) { return kind == db::KindServer && !dbtest::TestServer().ok; }

// "P>X" edges of the saved bills, in insertion order.
bool saveBills(db::Connection& c, const QStringList& edges)
{
    int id = 0;
    for (const QString& e : edges) {
        ++id;
        if (!c.Execute(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values (?, ?, ?, 1, ?)"),
                       QVariantList{id, e.section(u'>', 0, 0), e.section(u'>', 1), id}))
            return false;
    }
    return true;
}

// A case of the circular-reference check: the product, the component codes
// of its grid, the saved bills ("P>X" edges) and the lines the message lists
// (none when the check passes).
struct CycleCase {
    const char* name;
    QString product;
    QStringList grid, bills, lines;
};

// The cases as data rows, each on both kinds.
void addCycleRows(const QList<CycleCase>& cases)
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QStringList>("bills");
    QTest::addColumn<QStringList>("lines");
    for (int kind : {int(db::KindFile), int(db::KindServer)})
        for (const CycleCase& c : cases)
            QTest::newRow(qPrintable(dbtest::KindName(kind) + u' ' + QString::fromUtf8(c.name)))
                << kind << c.product << c.grid << c.bills << c.lines;
}

// A bill-of-materials grid with the component codes.
void bomGrid(grid::GridModel& g, const QStringList& codes)
{
    goodstest::LayOut(g, {QStringLiteral("Code"), QStringLiteral("Amount")});
    for (const QString& code : codes)
        g.SetTextMatrix(g.AddItem(), 1, code);
}

const QStringList kLineKeys{"ID", "Code", "Name", "Unit", "Amount", "BarCode", "OriginPrice", "CJPrice", "CostPrice"};

clsMtlPtr productLine(const QString& code, double amount)
{
    auto m = std::make_shared<clsMtl>();
    m->Code = code;
    m->Name = code;
    m->SetAmount(amount);
    return m;
}

void addLine(grid::GridModel& g, const QString& code, double amount)
{
    QVERIFY(UpdateMtlToGrid(g, productLine(code, amount), g.AddItem(), false));
}

// A grid of bill lines, one row a (code, quantity) line.
void lineGrid(grid::GridModel& g, const QList<QPair<QString, double>>& lines = {})
{
    goodstest::LayOut(g, kLineKeys);
    for (const auto& [code, amount] : lines)
        addLine(g, code, amount);
}

using goodstest::Cell;
using goodstest::Column;

} // namespace

// Opens a fresh set of the kind (openSet); network-mode rows skip without
// the test server.
#define OPEN_BOM_SET(kind)                         \
    do {                                           \
        if (noServer(kind))                        \
            QSKIP("VELBO_TEST_PG is not set");     \
        QVERIFY(openSet(kind));                    \
    } while (false)

class TstMtlBom : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::optional<testsupport::ProgramFolder> m_folder;

    // A fresh account set of the kind with the goods tables, made the open set.
    bool openSet(int kind)
    {
        CurrentSession().Reset();
        std::unique_ptr<db::Connection> c = m_scratch.make(kind);
        if (!c)
            return false;
        const QString why = db::LoadDataSource(*c, testsupport::ProgramFolder::builtProgramDir() + QStringLiteral("/Data/pgsql/goods"));
        if (!why.isEmpty()) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        gDbAdoRef() = std::move(c);
        return true;
    }

    // Goods L1..L3 (products) and C1..C3 (components); L1 = C1 x2 (remark
    // "r1", OrderNo 1) + C2 with an empty quantity (OrderNo 2), L3 = C3 x1.5.
    // The rows are saved out of their order.
    bool saveProducts()
    {
        db::Connection& c = *gDbAdo();
        const QList<std::tuple<int, QString, double>> goods{{11, "L1", 0}, {12, "L2", 0}, {13, "L3", 0},
                                                            {21, "C1", 4.5}, {22, "C2", 3}, {23, "C3", 7}};
        for (const auto& [id, code, cost] : goods)
            if (!c.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit, CostPrice, SalePrice) Values (?, ?, ?, '个', ?, 99)"),
                           QVariantList{id, code, code + QStringLiteral("名"), cost}))
                return false;
        return c.Execute(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo, Remark) Values "
                                        "(1, 'L1', 'C2', NULL, 2, NULL), (2, 'L3', 'C3', 1.5, 1, 'r3'), (3, 'L1', 'C1', 2, 1, 'r1')"));
    }

private slots:
    void init() { m_folder.emplace(); }
    void cleanup()
    {
        CurrentSession().Reset();
        m_folder.reset();
    }

    // The check, one case a row: product, grid components, saved bills ->
    // the verdict and the lines under the message (none when it passes).
    void cycles_data()
    {
        addCycleRows({
            {"empty grid", "P", {}, {"X>P"}, {}},
            {"components without bills", "P", {"X", "Y"}, {"Q>P"}, {}},
            {"two-step: B names A", "A", {"B"}, {"B>A"}, {"A->A"}},
            {"three-step back to the product", "P", {"X"}, {"X>Y", "Y>P"}, {"P->X->P"}},
            {"component lists itself", "P", {"X"}, {"X>X"}, {"P->X->X"}},
            {"the product in its own grid", "P", {"P"}, {}, {"P->P"}},
            {"the product in the grid with a bill of its own", "P", {"X", "P"}, {"P>X"}, {"P->P"}},
            {"whole codes only: A100 and 100", "A100", {"100"}, {"100>A10", "A10>00", "00>10"}, {}},
            {"two independent cycles", "P", {"X", "Y"}, {"X>X", "Y>Z", "Z>P"}, {"P->X->X", "P->Y->P"}},
            {"diamond passes", "P", {"X", "Y"}, {"X>Z", "Y>Z", "Z>W"}, {}},
            {"diamond whose shared part leads back", "P", {"X", "Y"}, {"X>Z", "Y>Z", "Z>P"}, {"P->X->P", "P->Y->P"}},
            {"a component twice, once per way", "P", {"X", "X"}, {"X>P"}, {"P->P", "P->P"}},
            {"deep cycle below the product", "P", {"X"}, {"X>Y", "Y>Z", "Z>X"}, {"P->X->Y->X"}},
        });
    }
    void cycles()
    {
        QFETCH(int, kind);
        QFETCH(QString, product);
        QFETCH(QStringList, grid);
        QFETCH(QStringList, bills);
        QFETCH(QStringList, lines);
        OPEN_BOM_SET(kind);
        QVERIFY(saveBills(*gDbAdo(), bills));
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        bomGrid(g, grid);
        QCOMPARE(IsValidBOM(g, product), lines.isEmpty());
        if (lines.isEmpty()) {
            QVERIFY(dialogs->messages().isEmpty());
        } else {
            QCOMPARE(dialogs->messages(),
                     QStringList{QStringLiteral("该物料清单存在循环引用问题！") + QChar(13) + lines.join(QChar(13))});
            QCOMPARE(dialogs->shown().first().style, int(ui::vbExclamation));
        }
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // Codes are compared as the database compares them, without regard to
    // letter case ("a" names the goods A), and the walk remembers the parts
    // it found clean without hiding a cycle met later on another path: one
    // case a row as in cycles().
    void cyclesAcrossCaseAndSharedParts_data()
    {
        addCycleRows({
            {"saved bill names the product in other case", "A", {"B"}, {"B>a"}, {"A->a"}},
            {"the product in its own grid in other case", "P", {"p"}, {}, {"P->p"}},
            {"deep cycle through other case", "P", {"X"}, {"X>Y", "Y>x"}, {"P->X->x"}},
            {"case alone is no whole-code match", "AB", {"b"}, {"b>A"}, {}},
            {"shared part clean first, then below a code it reaches", "P", {"B", "A"},
             {"B>C", "C>D", "A>C"}, {}},
            {"shared part reached first where it is clean of the path", "P", {"A", "C"},
             {"A>C", "C>D", "D>A"}, {"P->A->C->A", "P->C->D->C"}},
            {"diamond below a cycle", "P", {"A", "B"}, {"A>C", "B>C", "C>D", "D>B"},
             {"P->A->C->D->C", "P->B->C->B"}},
        });
    }
    void cyclesAcrossCaseAndSharedParts() { cycles(); }

    // A shared sub-assembly is read once per check: X and Y both hold Z,
    // Z holds W, W holds V; walked again under every way down it would take
    // 12 queries.
    void diamondIsWalkedOnce()
    {
        QVERIFY(openSet(db::KindFile));
        QVERIFY(saveBills(*gDbAdo(), {"X>Z", "Y>Z", "Z>W", "W>V"}));
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        bomGrid(g, {"X", "Y", "X"});
        BomWalk walk;
        QVERIFY(IsValidBOM(g, QStringLiteral("P"), &walk));
        QCOMPARE(walk.queries, 5); // X, Z, W, V, Y
        QCOMPARE(walk.failures, 0);
        QCOMPARE(walk.clean, (QSet<QString>{"X", "Y", "Z", "W", "V"}));

        // The walk on its own, with the path as text and cycles appended to.
        QString cycles = QStringLiteral("earlier");
        QVERIFY(!IsValidBOMCode(QStringLiteral("X"), QStringLiteral("P"), cycles));
        QCOMPARE(cycles, QStringLiteral("earlier"));
        cycles.clear();
        QVERIFY(IsValidBOMCode(QStringLiteral("X"), QStringLiteral("P"), cycles));
        QVERIFY(!IsValidBOMCode(QStringLiteral("Z"), QStringLiteral("P,X,W"), cycles));
        QCOMPARE(cycles, QStringLiteral("\rP,X,W,W"));
    }

    // A walk whose query fails refuses the save, logged and told.
    void failedWalkRefuses_data() { dbtest::AddKindRows(); }
    void failedWalkRefuses()
    {
        QFETCH(int, kind);
        OPEN_BOM_SET(kind);
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Drop Table SC_BOM")));
        ui::RecordingShellScope shell;
        ui::ScriptedDialogsScope dialogs;
        grid::GridModel g;
        bomGrid(g, {"X"});
        BomWalk walk;
        QVERIFY(!IsValidBOM(g, QStringLiteral("P"), &walk));
        QCOMPARE(walk.failures, 1);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().startsWith(QStringLiteral("无法检查该物料清单的循环引用，没有保存！")));
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[0].contains(QStringLiteral("mdlMtlIsValidBOMCode(X)")), qPrintable(log[0]));
        QVERIFY2(log[1].contains(QStringLiteral("mdlMtlIsValidBOM(P)")), qPrintable(log[1]));
        // Without an open set the check cannot be made either.
        CurrentSession().Reset();
        dialogs->clear();
        QVERIFY(!IsValidBOM(g, QStringLiteral("P")));
        QCOMPARE(dialogs->messages().size(), 1);
    }

    // One level of every line: L1 (C1, C2), L2 (no bill), L3 (C3) leave L2,
    // then C1, C2, C3; quantities multiply, an empty quantity is 0; the
    // components are new lines (ID -1); a row selected before stays.
    void expandGrid_data() { dbtest::AddKindRows(); }
    void expandGrid()
    {
        QFETCH(int, kind);
        OPEN_BOM_SET(kind);
        QVERIFY(saveProducts());
        ui::RecordingShellScope shell;
        grid::GridModel g;
        lineGrid(g, {{"L1", 3}, {"L2", 1}, {"L3", 2}});
        const clsMtlPtr l2 = RowMtl(g, 2);
        g.SetIsSelected(2, true); // the operator's selection is no order to remove
        const Result r = ExpandGridBOM(g);
        QVERIFY2(r.ok, qPrintable(r.reason));
        QCOMPARE(Column(g, QStringLiteral("Code")), (QStringList{"L2", "C1", "C2", "C3"}));
        QCOMPARE(RowMtl(g, 1), l2);
        QCOMPARE(Column(g, QStringLiteral("Amount")), (QStringList{"1", "6", "0", "3"}));
        QCOMPARE(Column(g, QStringLiteral("ID")), (QStringList{"0", "-1", "-1", "-1"}));
        QCOMPARE(Column(g, QStringLiteral("BarCode")), (QStringList{"", "r1", "", "r3"}));
        QCOMPARE(Column(g, QStringLiteral("OriginPrice")).mid(1), (QStringList{"4.5", "3", "7"}));
        QCOMPARE(RowMtl(g, 2)->Name, QStringLiteral("C1名"));
        QCOMPARE(RowMtl(g, 2)->SalePrice, 99.0);
        QCOMPARE(shell->busyDepth, 0);

        // Once more: nothing has a bill now, nothing moves.
        QList<clsMtlPtr> before;
        for (int row = 1; row < g.Rows(); ++row)
            before << RowMtl(g, row);
        QVERIFY(ExpandGridBOM(g).ok);
        QCOMPARE(g.Rows(), 5);
        for (int row = 1; row < g.Rows(); ++row)
            QCOMPARE(RowMtl(g, row), before[row - 1]);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // The components an expansion adds are lines of the bill not stored yet:
    // they carry no identifier of a stored row (the goods row's ID is no line
    // row's), so that the bill's save gives each a line identifier of its
    // own instead of writing two bills' lines under one ID.
    void expandedLinesAreNotStoredYet_data() { dbtest::AddKindRows(); }
    void expandedLinesAreNotStoredYet()
    {
        QFETCH(int, kind);
        OPEN_BOM_SET(kind);
        QVERIFY(saveProducts());
        ui::RecordingShellScope shell;
        grid::GridModel g;
        lineGrid(g, {{"L1", 1}, {"L3", 1}});
        QVERIFY(ExpandGridBOM(g).ok);
        QCOMPARE(Column(g, QStringLiteral("Code")), (QStringList{"C1", "C2", "C3"}));
        for (int row = g.FixedRows(); row < g.Rows(); ++row) {
            QVERIFY2(RowMtl(g, row)->ID < 0, qPrintable(Cell(g, row, QStringLiteral("Code"))));
            QVERIFY(rt::Val(Cell(g, row, QStringLiteral("ID"))) < 0);
        }
    }

    // A row without a goods line (the row the next goods is typed into) is
    // passed over and keeps its place; a bill that cannot be read leaves
    // the grid as it was.
    void expandGridEdges()
    {
        QVERIFY(openSet(db::KindFile));
        QVERIFY(saveProducts());
        ui::RecordingShellScope shell;
        grid::GridModel g;
        lineGrid(g, {{"L3", 2}});
        g.AddItem();
        QVERIFY(ExpandGridBOM(g).ok);
        QCOMPARE(Column(g, QStringLiteral("Code")), (QStringList{"", "C3"}));
        QVERIFY(!RowMtl(g, 1));

        QVERIFY(gDbAdo()->Execute(QStringLiteral("Drop Table SC_BOM")));
        const clsMtlPtr c3 = RowMtl(g, 2);
        const Result r = ExpandGridBOM(g);
        QVERIFY(!r.ok);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(RowMtl(g, 2), c3);
        QCOMPARE(m_folder->logLines().size(), 1);
        QVERIFY(m_folder->logLines().first().contains(QStringLiteral("mdlMtlExpandGridBOM(")));
        QCOMPARE(shell->busyDepth, 0);
    }

    // One level only: a component that has a bill of its own stays one line
    // and the next run expands it; a selected product line goes with its
    // expansion, an empty grid is left as it is.
    void expandGridOneLevel()
    {
        QVERIFY(openSet(db::KindFile));
        QVERIFY(saveProducts());
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into SC_BOM (ID, ParentCode, Code, Amount, OrderNo) Values "
                                                 "(4, 'L2', 'L3', 2, 1), (5, 'L2', 'C1', 1, 2)")));
        ui::RecordingShellScope shell;
        grid::GridModel g;
        lineGrid(g);
        QVERIFY(ExpandGridBOM(g).ok);
        QCOMPARE(g.Rows(), 1);

        addLine(g, QStringLiteral("C2"), 1);
        addLine(g, QStringLiteral("L2"), 3);
        g.SetIsSelected(2, true);
        QVERIFY(ExpandGridBOM(g).ok);
        QCOMPARE(Column(g, QStringLiteral("Code")), (QStringList{"C2", "L3", "C1"}));
        QCOMPARE(Column(g, QStringLiteral("Amount")), (QStringList{"1", "6", "3"}));
        QVERIFY(ExpandGridBOM(g).ok);
        QCOMPARE(Column(g, QStringLiteral("Code")), (QStringList{"C2", "C1", "C3"}));
        QCOMPARE(Column(g, QStringLiteral("Amount")), (QStringList{"1", "3", "9"}));
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // One product into the grid: every line goes, the components take the
    // IDs -1, -2 in OrderNo order; a product without a bill changes nothing.
    void expandProduct_data() { dbtest::AddKindRows(); }
    void expandProduct()
    {
        QFETCH(int, kind);
        OPEN_BOM_SET(kind);
        QVERIFY(saveProducts());
        ui::RecordingShellScope shell;
        grid::GridModel g;
        lineGrid(g, {{"L2", 1}, {"L3", 1}});

        QVERIFY(ExpandMtlBOM(g, *productLine(QStringLiteral("L2"), 5)).ok);
        QCOMPARE(Column(g, QStringLiteral("Code")), (QStringList{"L2", "L3"}));

        QVERIFY(ExpandMtlBOM(g, *productLine(QStringLiteral("L1"), 4)).ok);
        QCOMPARE(Column(g, QStringLiteral("Code")), (QStringList{"C1", "C2"}));
        QCOMPARE(Column(g, QStringLiteral("ID")), (QStringList{"-1", "-2"}));
        QCOMPARE(Column(g, QStringLiteral("Amount")), (QStringList{"8", "0"}));
        QCOMPARE(Column(g, QStringLiteral("BarCode")), (QStringList{"r1", ""}));
        QCOMPARE(RowMtl(g, 1)->OriginPrice(), 4.5);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    void noOpHook()
    {
        grid::GridModel g;
        lineGrid(g, {{"L1", 1}});
        const QString before = Cell(g, 1, QStringLiteral("Amount"));
        UpdateMtlRowNoOp(g, 1);
        UpdateMtlRowNoOp(g, 99);
        QCOMPARE(Cell(g, 1, QStringLiteral("Amount")), before);
    }
};

QTEST_GUILESS_MAIN(TstMtlBom)
#include "tst_mtlbom.moc"
