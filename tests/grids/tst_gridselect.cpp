// Check columns, column sums, clearing a cell by key, and rows copied and
// moved between grids.
#include "TestSupport.h"
#include "core/Session.h"
#include "grids/GridRowGoods.h"
#include "grids/GridSelect.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include <QTest>

namespace {

class FakeLine : public GoodsLineRecord {
public:
    int id = 0, orderNo = 0, objID = 0;
    double amount = 0, price = 0;
    QString code, remark, xqDate;
    int ID() const override { return id; }
    void SetID(int v) override { id = v; }
    int OrderNo() const override { return orderNo; }
    void SetOrderNo(int v) override { orderNo = v; }
    double Amount() const override { return amount; }
    void SetAmount(double v) override { amount = v; }
    QString Remark() const override { return remark; }
    void SetRemark(const QString& v) override { remark = v; }
    QString XQDate() const override { return xqDate; }
    void SetXQDate(const QString& v) override { xqDate = v; }
    int ObjID() const override { return objID; }
    void SetObjID(int v) override { objID = v; }
    void UpdatePrice(double v) override { price = v; }
};

// Goods services over a fixed list of codes; lines written into a grid put
// their code and amount into the Code and Amount columns.
class FakeGoods {
public:
    explicit FakeGoods(const QStringList& codes)
    {
        GoodsLineServices s;
        s.RowLine = [](const grid::GridModel& g, int row) { return GoodsLinePtr(g.RowObject<GoodsLineRecord>(row)); };
        s.NewLine = [] { return GoodsLinePtr(std::make_shared<FakeLine>()); };
        s.IsExistMtlCode = [codes](const QString& code) { return codes.contains(code); };
        s.GetMtlFromDBByCode = [codes](const QString& value, int, const QString&, const QString&) -> GoodsLinePtr {
            if (!codes.contains(value))
                return {};
            auto line = std::make_shared<FakeLine>();
            line->code = value;
            line->id = -1;
            return line;
        };
        s.UpdateMtlToGrid = [](grid::GridModel& g, const GoodsLinePtr& line, int row, bool) {
            auto* f = static_cast<FakeLine*>(line.get());
            g.SetTextMatrix(row, g.ColIndex(QStringLiteral("Code")), f->code);
            g.SetTextMatrix(row, g.ColIndex(QStringLiteral("Amount")), QString::number(f->amount));
            g.SetRowObject<GoodsLineRecord>(row, line);
        };
        s.UpdateGridRowToMtl = [](const grid::GridModel& g, int row, GoodsLineRecord& line) {
            static_cast<FakeLine&>(line).code = g.TextMatrix(row, g.ColIndex(QStringLiteral("Code")));
        };
        m_before = SetGoodsLineServices(s);
    }
    ~FakeGoods() { SetGoodsLineServices(m_before); }

private:
    GoodsLineServices m_before;
};

// A grid with column 0 and the given keys; rows of texts in key order.
void makeGrid(grid::GridModel& g, const QStringList& keys, const QList<QStringList>& rows = {})
{
    g.SetCols(int(keys.size()) + 1);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (int c = 0; c < keys.size(); ++c)
        g.SetColKey(c + 1, keys[c]);
    for (const QStringList& texts : rows) {
        const int r = g.AddItem();
        for (int c = 0; c < texts.size(); ++c)
            g.SetTextMatrix(r, c + 1, texts[c]);
    }
}

QStringList column(const grid::GridModel& g, const QString& key, bool shownOnly = false)
{
    QStringList out;
    const int c = g.ColIndex(key);
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        if (!shownOnly || !g.RowHidden(r))
            out << g.TextMatrix(r, c);
    return out;
}

FakeLine* lineOf(const grid::GridModel& g, int row)
{
    return static_cast<FakeLine*>(g.RowObject<GoodsLineRecord>(row).get());
}

} // namespace

class TstGridSelect : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup()
    {
        CurrentSession().Reset();
        m_folder.reset();
    }

    void checkColumnModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("SELALL") << "SELALL" << QStringList{"True", "True", "True"};
        QTest::newRow("unselall") << "unselall" << QStringList{"False", "False", "False"};
        QTest::newRow("unsel") << "UnSel" << QStringList{"False", "True", "False"};
        QTest::newRow("sel") << "sel" << QStringList{"True", "False", "-1"};
    }
    void checkColumnModes()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, after);
        grid::GridModel g;
        makeGrid(g, {"Name", "Sel"}, {{"a", "True"}, {"b", "False"}, {"c", "-1"}});
        g.SetColDataType(2, grid::dtBoolean);
        SelectGridByCol(&g, mode, QStringLiteral("Sel"));
        QCOMPARE(column(g, QStringLiteral("Sel")), after);
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // Inverting a cell that is no truth value stops there and is logged; a
    // missing column is logged too.
    void checkColumnErrorsAreLogged()
    {
        grid::GridModel g;
        makeGrid(g, {"Sel"}, {{"True"}, {""}, {"False"}});
        SelectGridByCol(&g, QStringLiteral("unsel"), QStringLiteral("Sel"));
        QCOMPARE(column(g, QStringLiteral("Sel")), (QStringList{"False", "", "False"}));
        SelectGridByCol(&g, QStringLiteral("selall"), QStringLiteral("Nope"));
        const QStringList log = m_folder->logLines();
        QCOMPARE(log.size(), 2);
        QVERIFY(log[0].contains(QStringLiteral("mdlGridEx")) && log[1].contains(QStringLiteral("SelectGridByCol")));
    }

    void columnSums()
    {
        grid::GridModel g;
        makeGrid(g, {"Name", "Amount"}, {{"a", "1.5"}, {"b", "12kg"}, {"c", ""}, {"合计：", "13.5"}});
        g.SetIsSubtotal(4, true);
        g.SetTextMatrix(1, 0, QStringLiteral("7"));
        g.SetColKey(0, QStringLiteral("No"));
        QCOMPARE(GridGetColSum(&g, QStringLiteral("Amount")), 13.5);
        QCOMPARE(GridGetColSumAll(&g, QStringLiteral("Amount")), 27.0);
        QCOMPARE(GridGetColSum(&g, QStringLiteral("Missing")), 0.0);
        QCOMPARE(GridGetColSumAll(&g, QStringLiteral("Missing")), 0.0);
        QCOMPARE(GridGetColSum(&g, QStringLiteral("No")), 7.0); // a key at column 0 counts too
    }

    void backspaceAndDeleteClearTheCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("viaView");
        QTest::addColumn<bool>("clears");
        QTest::newRow("backspace") << 8 << 0 << false << true;
        QTest::newRow("backspace with shift") << 8 << 1 << false << true;
        QTest::newRow("delete") << 46 << 0 << false << true;
        QTest::newRow("delete with shift") << 46 << 1 << false << false;
        QTest::newRow("delete with ctrl") << 46 << 2 << false << false;
        QTest::newRow("a letter") << 65 << 0 << false << false;
        QTest::newRow("delete on the view") << 46 << 0 << true << true;
    }
    void backspaceAndDeleteClearTheCell()
    {
        QFETCH(int, key);
        QFETCH(int, shift);
        QFETCH(bool, viaView);
        QFETCH(bool, clears);
        grid::GridModel g;
        makeGrid(g, {"Name"}, {{"abc"}});
        g.SetEditable(grid::edKbdMouse);
        g.Select(1, 1);
        std::unique_ptr<grid::GridView> view;
        QObject* control = &g;
        if (viaView) {
            view = std::make_unique<grid::GridView>(&g);
            control = view.get();
        }
        GridKeyPressEdit(control, key, shift);
        QCOMPARE(g.IsEditing(), clears);
        if (clears)
            QCOMPARE(g.EditText(), QString());
        QObject other;
        GridKeyPressEdit(&other, 8, 0); // not a grid: nothing
    }

    void hidingByKey()
    {
        grid::GridModel g;
        makeGrid(g, {"Name"});
        g.SetColKey(0, QStringLiteral("No"));
        GridHideColByKey(&g, QStringLiteral("Name"), true);
        QVERIFY(g.ColHidden(1));
        GridHideColByKey(&g, QStringLiteral("name"), false);
        QVERIFY(!g.ColHidden(1));
        GridHideColByKey(&g, QStringLiteral("No"), true);
        QVERIFY(!g.ColHidden(0));
        GridHideColByKey(&g, QStringLiteral("Missing"), true);
    }

    // Goods mode: missing codes lose their selection and turn red; present
    // codes are refused with the duplicate check; the box tells both.
    void importedGoodsLines()
    {
        FakeGoods goods({"A01", "A02", "A03"});
        grid::GridModel src, dst;
        makeGrid(src, {"CLCode", "Amount", "Remark"},
                 {{"A01", "2", "r1"}, {"X99", "1", ""}, {"A02\r\n", "5kg", "r3"}, {" A03 ", "1", ""}});
        makeGrid(dst, {"Code", "Amount", "ID"}, {{"a03", "9", "7"}});
        // The import list selects row by row (a range row cannot lose its
        // selection on its own).
        src.SetSelectionMode(grid::selListBox);
        for (int r = 1; r <= 4; ++r)
            src.SetIsSelected(r, true);
        ui::ScriptedDialogsScope dialogs;
        GridCopySrcToDst(&src, &dst, 1, QString(), 0, 0, 1);
        QCOMPARE(column(dst, QStringLiteral("Code")), (QStringList{"a03", "A01", "A02"}));
        QCOMPARE(column(dst, QStringLiteral("Amount")), (QStringList{"9", "2", "5"}));
        QCOMPARE(lineOf(dst, 3)->remark, QStringLiteral("r3"));
        QVERIFY(!src.IsSelected(2));
        QCOMPARE(src.CellBackColor(2, 1), qint64(255));
        QVERIFY(src.IsSelected(1));
        QCOMPARE(dialogs->messages(),
                 QStringList{QStringLiteral("成功导入2条记录!\r以下编码 X99 在系统中的基本商品资料不存在，无法导入!"
                                            "\r以下编码 A03 已经存在，不能重复导入!")});
        QCOMPARE(dialogs->shown().value(0).style, int(ui::vbInformation));

        // Inserted after the current target row, one after the other.
        dialogs->clear();
        dst.SetRow(1);
        src.SetIsSelected(3, false);
        GridCopySrcToDst(&src, &dst, 1, QString(), 0, 1, 0);
        QCOMPARE(column(dst, QStringLiteral("Code")), (QStringList{"a03", "A01", "A03", "A01", "A02"}));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("成功导入2条记录!")});
    }

    // Plain mode: columns by key, negative identifiers below the table's
    // smallest, the owner on every line.
    void importedRowsGetTemporaryIdentifiers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("smallest");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("sqlite below -4") << int(db::KindFile) << -4 << QStringList{"-5", "-6"};
        QTest::newRow("sqlite positive") << int(db::KindFile) << 3 << QStringList{"-1", "-2"};
        QTest::newRow("pg below -4") << int(db::KindServer) << -4 << QStringList{"-5", "-6"};
        QTest::newRow("pg empty table") << int(db::KindServer) << 0 << QStringList{"-1", "-2"};
    }
    void importedRowsGetTemporaryIdentifiers()
    {
        QFETCH(int, kind);
        QFETCH(int, smallest);
        QFETCH(QStringList, ids);
        FakeGoods goods({"A01", "A02"});
        gDbAdoRef() = m_scratch.make(kind);
        QVERIFY(gDbAdo());
        QVERIFY(gDbAdo()->Execute(QStringLiteral("Create Table L (ID int, ObjID int)")));
        if (smallest != 0)
            QVERIFY(gDbAdo()->Execute(QStringLiteral("Insert Into L (ID, ObjID) Values (?, 1), (?, 1)"), {smallest, smallest + 10}));
        grid::GridModel src, dst;
        makeGrid(src, {"Code", "Name", "Extra"}, {{"A01", "one", "x"}, {"A02", "two", "y"}});
        makeGrid(dst, {"ID", "Name", "Code"});
        src.Select(1, 1, 2);
        ui::ScriptedDialogsScope dialogs;
        GridCopySrcToDst(&src, &dst, 0, QStringLiteral("L"), 42, 0, 0);
        QCOMPARE(column(dst, QStringLiteral("ID")), ids);
        QCOMPARE(column(dst, QStringLiteral("Name")), (QStringList{"one", "two"}));
        QCOMPARE(lineOf(dst, 2)->objID, 42);
        QCOMPARE(QString::number(lineOf(dst, 2)->id), ids[1]);
        QCOMPARE(lineOf(dst, 2)->code, QStringLiteral("A02")); // read back from the row

        // Without a table every row is -1.
        src.Select(1, 1, 2);
        GridCopySrcToDst(&src, &dst, 0, QString(), 42, 0, 0);
        QCOMPARE(column(dst, QStringLiteral("ID")).mid(2), (QStringList{"-1", "-1"}));
        QCOMPARE(lineOf(dst, 4)->objID, 0);
    }

    // Rows move to the second list and come back to the row they came from,
    // found by code even after other rows of the first list were removed.
    void rowsMoveAndComeBack()
    {
        grid::GridModel src, dst;
        makeGrid(src, {"Code", "Name"}, {{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}});
        makeGrid(dst, {"Name", "Code"});
        src.Select(2, 1); // B, hidden in the first list
        GridSelSrcToDst(&src, &dst, true, false);
        QVERIFY(src.RowHidden(2));
        src.Select(1, 1); // A, removed from the first list: B moves up
        GridSelSrcToDst(&src, &dst, true, true);
        QCOMPARE(column(src, QStringLiteral("Code")), (QStringList{"B", "C", "D"}));
        QCOMPARE(column(dst, QStringLiteral("Code")), (QStringList{"B", "A"}));
        QCOMPARE(column(dst, QStringLiteral("Name")), (QStringList{"b", "a"}));

        // B back: its own row shows again, C stays as it was.
        dst.Select(1, 1);
        GridSelDstToSrc(&dst, &src);
        QCOMPARE(column(src, QStringLiteral("Code"), true), (QStringList{"B", "C", "D"}));
        QCOMPARE(column(dst, QStringLiteral("Code")), (QStringList{"A"}));
        // A back: it was removed, so it returns at the end.
        dst.Select(1, 1);
        GridSelDstToSrc(&dst, &src);
        QCOMPARE(column(src, QStringLiteral("Code"), true), (QStringList{"B", "C", "D", "A"}));
        QCOMPARE(column(src, QStringLiteral("Name")), (QStringList{"b", "c", "d", "a"}));
        QCOMPARE(dst.Rows(), 1);

        // A code the second list holds already only shows that row again.
        makeGrid(dst, {"Code"}, {{"c"}});
        dst.SetRowHidden(1, true);
        src.Select(2, 1);
        GridSelSrcToDst(&src, &dst, true, false);
        QCOMPARE(dst.Rows(), 2);
        QVERIFY(!dst.RowHidden(1));
        QVERIFY(!src.RowHidden(2));

        // Nothing selected in the second list: nothing changes (logged).
        dst.Select(0, 0);
        GridSelDstToSrc(&dst, &src);
        QCOMPARE(dst.Rows(), 2);
        QVERIFY(m_folder->logLines().last().contains(QStringLiteral("GridSelDstToSrc")));
    }

    // The totals row the totals operations append is flagged, not an outline
    // row: the line sum leaves it out all the same.
    void lineSumLeavesTheTotalsRowOut()
    {
        grid::GridModel g;
        makeGrid(g, {"Name", "Amount"}, {{"a", "1.5"}, {"b", "2"}});
        g.SetColDataType(2, grid::dtDouble);
        GridAppendSumRowByRs(&g);
        QCOMPARE(g.Rows(), 4);
        QVERIFY(g.IsTotalsRow(3));
        QCOMPARE(g.ValueMatrix(3, 2), 3.5);
        QCOMPARE(GridGetColSum(&g, QStringLiteral("Amount")), 3.5);
    }

    // A goods module keeps its lines in the rows its own way: the copied rows
    // hold their lines where the module looks for them.
    void copiedLinesAreKeptThroughTheGoodsServices()
    {
        FakeGoods goods({"A01", "A02"});
        struct Held {
            GoodsLinePtr line;
        };
        GoodsLineServices own = GoodsLines();
        own.RowLine = [](const grid::GridModel& g, int row) {
            const std::shared_ptr<Held> h = g.RowObject<Held>(row);
            return h ? h->line : GoodsLinePtr();
        };
        own.SetRowLine = [](grid::GridModel& g, int row, const GoodsLinePtr& line) {
            g.SetRowObject(row, std::make_shared<Held>(Held{line}));
        };
        const GoodsLineServices writer = own;
        own.UpdateMtlToGrid = [writer](grid::GridModel& g, const GoodsLinePtr& line, int row, bool) {
            g.SetTextMatrix(row, g.ColIndex(QStringLiteral("Code")), static_cast<FakeLine*>(line.get())->code);
            writer.SetRowLine(g, row, line);
        };
        const GoodsLineServices before = SetGoodsLineServices(own);
        for (long goodsMode : {1L, 0L}) {
            grid::GridModel src, dst;
            makeGrid(src, {"Code", "Remark"}, {{"A01", "r1"}, {"A02", "r2"}});
            makeGrid(dst, {"Code", "ID", "Remark"});
            src.Select(1, 1, 2);
            ui::ScriptedDialogsScope dialogs;
            GridCopySrcToDst(&src, &dst, goodsMode, QString(), 0, 0, 0);
            QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("成功导入2条记录!")});
            for (int r = 1; r <= 2; ++r) {
                const GoodsLinePtr line = GoodsLines().RowLine(dst, r);
                QVERIFY2(line, qPrintable(QStringLiteral("mode %1 row %2").arg(goodsMode).arg(r)));
                QCOMPARE(static_cast<FakeLine*>(line.get())->code, dst.TextMatrix(r, 1));
            }
        }
        SetGoodsLineServices(before);
    }

    // A copy that cannot go on leaves no half-made row in the target: a goods
    // line that does not load, a target without its ID column.
    void aFailedCopyLeavesNoEmptyRow_data()
    {
        QTest::addColumn<long>("goodsMode");
        QTest::addColumn<QStringList>("dstKeys");
        QTest::newRow("line not loaded") << 1L << QStringList{"Code", "ID"};
        QTest::newRow("no ID column") << 0L << QStringList{"Code", "Name"};
    }
    void aFailedCopyLeavesNoEmptyRow()
    {
        QFETCH(long, goodsMode);
        QFETCH(QStringList, dstKeys);
        FakeGoods goods({"A01"});
        GoodsLineServices lost = GoodsLines();
        lost.IsExistMtlCode = [](const QString&) { return true; }; // known, but its line is gone
        const GoodsLineServices before = SetGoodsLineServices(lost);
        grid::GridModel src, dst;
        makeGrid(src, {"Code", "Name"}, {{"B02", "b"}});
        makeGrid(dst, dstKeys, {{"A00", "1"}});
        src.Select(1, 1);
        ui::ScriptedDialogsScope dialogs;
        GridCopySrcToDst(&src, &dst, goodsMode, QString(), 0, 0, 0);
        SetGoodsLineServices(before);
        QCOMPARE(dst.Rows(), 2);
        QCOMPARE(column(dst, QStringLiteral("Code")), QStringList{"A00"});
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(m_folder->logLines().last().contains(QStringLiteral("GridCopySrcToDst")));
    }

    // Without the all-rows flag a selected group row stays while its leaves move.
    void onlyLeavesMoveWithoutTheAllRowsFlag()
    {
        grid::GridModel src, dst;
        makeGrid(src, {"Code"}, {{"G"}, {"L1"}, {"L2"}, {"H"}});
        src.SetIsSubtotal(1, true);
        src.SetRowOutlineLevel(1, 0);
        src.SetRowOutlineLevel(2, 1);
        src.SetRowOutlineLevel(3, 1);
        src.SetIsSubtotal(4, true);
        src.SetRowOutlineLevel(4, 0);
        makeGrid(dst, {"Code"});
        src.Select(1, 1, 4);
        GridSelSrcToDst(&src, &dst, false, true);
        QCOMPARE(column(src, QStringLiteral("Code")), (QStringList{"G", "H"}));
        QCOMPARE(column(dst, QStringLiteral("Code")), (QStringList{"L2", "L1"}));
    }
};

QTEST_MAIN(TstGridSelect)
#include "tst_gridselect.moc"
