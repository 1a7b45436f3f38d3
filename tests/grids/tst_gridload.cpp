// Loading grids from statements and record sets by column key, single row
// inserts, totals rows and sum grids, and the report loader.
#include "TestSupport.h"
#include "GridFixture.h"
#include "grids/GridLoad.h"
#include "grids/GridReport.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Shell.h"
#include <QElapsedTimer>
#include <QTest>
#include <cstring>

namespace {

using gridtest::Shape;

// A detached record set of the named fields (all of the type) and rows.
db::RecordsetPtr records(const QStringList& names, const QList<QVariantList>& rows, int type = db::adVarWChar)
{
    QList<db::Recordset::FieldDef> defs;
    for (const QString& n : names)
        defs.push_back({n, type});
    db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
    for (const QVariantList& row : rows) {
        rs->AddNew();
        for (int i = 0; i < row.size(); ++i)
            rs->SetValue(i, row[i]);
        rs->Update();
    }
    if (!rows.isEmpty())
        rs->MoveFirst();
    return rs;
}

QStringList column(const grid::GridModel& g, int c)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

} // namespace

class TstGridLoad : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // By key without letter case, numbered on across loads, NULL empty, a
    // keyed column without a field untouched, progress on and off; a failing
    // statement is logged and leaves the grid alone. On both kinds.
    void loadsByKeyOnBothKinds_data() { dbtest::AddKindRows(); }
    void loadsByKeyOnBothKinds()
    {
        QFETCH(int, kind);
        db::Connection* c = m_scratch.open(kind);
        if (!c)
            return;
        QVERIFY(c->Execute(QStringLiteral("Create Table T (ID int, Code varchar(10), Qty float, Note varchar(10))")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into T Values (1, 'A', 1.5, Null)")));
        QVERIFY(c->Execute(QStringLiteral("Insert Into T Values (2, 'B', 2, 'n')")));
        grid::GridModel g;
        Shape(g, {{"code", grid::dtString}, {"QTY", grid::dtDouble}, {"Missing", grid::dtString}, {"note", grid::dtString}});
        ui::RecordingShellScope shell;
        QVERIFY(LoadGridBySQL(&g, c, QStringLiteral("Select * From T Order By ID")));
        QCOMPARE(column(g, 1), (QStringList{"A", "B"}));
        QCOMPARE(column(g, 2), (QStringList{"1.5", "2"}));
        QCOMPARE(column(g, 4), (QStringList{"", "n"}));
        QCOMPARE(shell->calls.first(), QStringLiteral("progress on 开始加载数据"));
        QCOMPARE(shell->calls.last(), QStringLiteral("progress off"));
        QVERIFY(shell->calls.contains(QStringLiteral("progress 100")));
        g.SetTextMatrix(2, 3, QStringLiteral("kept"));
        QVERIFY(LoadGridBySQL(&g, c, QStringLiteral("Select * From T Order By ID"), false));
        QCOMPARE(column(g, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(g, 3), (QStringList{"", "kept", "", ""}));

        QVERIFY(!LoadGridBySQL(&g, c, QStringLiteral("Select * From NoSuchTable")));
        QCOMPARE(g.Rows(), 5);
        QVERIFY(m_folder->logLines().last().contains(QStringLiteral("[数据库应该升级]Select * From NoSuchTable")));

        // An empty set: cleared, or left as it was; progress both times.
        shell->calls.clear();
        QVERIFY(LoadGridBySQL(&g, c, QStringLiteral("Select * From T Where 1=0"), false));
        QCOMPARE(g.Rows(), 5);
        QVERIFY(LoadGridBySQL(&g, c, QStringLiteral("Select * From T Where 1=0")));
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(shell->calls.count(QStringLiteral("progress off")), 2);
    }

    // Node rows get the outline level and no progress; inserting puts the
    // records after the current row, the rows below moving down; paging
    // starts at the page's first record.
    // Numbers are shown as QVariant writes them, whole ones too: plain
    // digits, or the exponent form where that is shorter ("1e+06").
    void numberTextsAsVariantWritesThem()
    {
        QList<double> values{1, -1, 7, 10, 100, 12345, 100000, 1000000, -1000000, 1500000, 10000000, 120000000,
                             123456789, 999999999999999.0, 1e15, 9007199254740991.0, 9007199254740992.0, 1e16,
                             1e17, 1e21, 1e22, 1e300, 0.5, -0.25, 1e-5, 123.45, 0.1 + 0.2, 1.0 / 3, 5e-324};
        for (double p = 1; p < 1e18; p *= 10)
            for (double m : {1.0, 2.0, 25.0, 99.0, 101.0, 12340.0})
                values << p * m << -p * m << p * m + 1;
        for (const double d : std::as_const(values))
            QCOMPARE(GridCellText(QVariant(d)), QVariant(d).toString());
    }

    void nodeRowsInsertAndPaging()
    {
        grid::GridModel g;
        Shape(g, {{"Code", grid::dtString}});
        auto rs = records({"Code"}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
        ui::RecordingShellScope shell;
        QVERIFY(LoadGridByRs(&g, rs.get(), true, 2, true));
        QVERIFY(shell->calls.isEmpty());
        QVERIFY(rs->Eof());
        for (int r = 1; r <= 5; ++r) {
            QVERIFY(g.IsSubtotal(r));
            QCOMPARE(g.RowOutlineLevel(r), 2);
        }

        QVERIFY(LoadGridByRs(&g, rs.get(), true));
        QVERIFY(!g.IsSubtotal(1));
        g.SetRow(3);
        auto more = records({"Code"}, {{"x"}, {"y"}});
        QVERIFY(LoadGridByRs(&g, more.get(), false, 0, false, 1));
        QCOMPARE(column(g, 1), (QStringList{"a", "b", "c", "x", "y", "d", "e"}));
        QCOMPARE(g.TextMatrix(4, 0), QStringLiteral("4"));
        QCOMPARE(g.TextMatrix(6, 0), QStringLiteral("4")); // rows below keep their numbers

        QVERIFY(LoadGridByRs(&g, rs.get(), true, 0, false, 0, 2, 2));
        QCOMPARE(column(g, 1), (QStringList{"c", "d", "e"}));
    }

    // One row per distinct first-column value (NULL one value), row index in
    // column 0; the set is back on its first record.
    void distinctRowsByFirstColumn()
    {
        grid::GridModel g;
        Shape(g, {{"Grp", grid::dtString}, {"V", grid::dtString}}, 2);
        auto rs = records({"GRP", "V"}, {{"A", "1"}, {"B", "2"}, {"A", "3"}, {QVariant(), "4"}, {"C", "5"}, {QVariant(), "6"}});
        LoadGridByRsEx(&g, rs.get());
        QCOMPARE(column(g, 1), (QStringList{"A", "B", "", "C"}));
        QCOMPARE(column(g, 2), (QStringList{"1", "2", "4", "5"}));
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(rs->AbsolutePosition(), 1);
        // No field of the key: every record is a row.
        g.SetColKey(1, QStringLiteral("Other"));
        LoadGridByRsEx(&g, rs.get());
        QCOMPARE(g.Rows(), 8);
    }

    // The current record into one row; truth-value columns as numbers, NULL 0.
    void refreshesOneRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("check");
        QTest::newRow("null") << int(db::adBoolean) << QVariant() << "0";
        QTest::newRow("one") << int(db::adInteger) << QVariant(1) << "1";
        QTest::newRow("true") << int(db::adBoolean) << QVariant(true) << "-1";
        QTest::newRow("false") << int(db::adBoolean) << QVariant(false) << "0";
        QTest::newRow("text") << int(db::adVarWChar) << QVariant(QStringLiteral("yes")) << "0";
        QTest::newRow("number text") << int(db::adVarWChar) << QVariant(QStringLiteral("12kg")) << "12";
    }
    void refreshesOneRow()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, check);
        grid::GridModel g;
        Shape(g, {{"Name", grid::dtString}, {"On", grid::dtBoolean}, {"Other", grid::dtString}});
        g.SetRows(3);
        g.SetTextMatrix(2, 3, QStringLiteral("kept"));
        db::RecordsetPtr rs = db::Recordset::CreateDetached({{QStringLiteral("name"), db::adVarWChar}, {QStringLiteral("on"), type}});
        for (const char* name : {"first", "second"}) {
            rs->AddNew();
            rs->SetValue(0, QString::fromLatin1(name));
            rs->SetValue(1, value);
            rs->Update();
        }
        rs->MoveFirst();
        rs->MoveNext();
        RefreshGridRowByRs(&g, rs.get(), 2);
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("second"));
        QCOMPARE(g.TextMatrix(2, 2), check);
        QCOMPARE(g.CellChecked(2, 2), check != QLatin1String("0"));
        QCOMPARE(g.TextMatrix(2, 3), QStringLiteral("kept"));
        QCOMPARE(rs->AbsolutePosition(), 2);
    }

    // Insert positions: at or after the current row, at FixedRows without one
    // (below an information row), the row height copied.
    void insertsRows()
    {
        grid::GridModel g;
        Shape(g, {{"C", grid::dtString}});
        QCOMPARE(GridInsertRow(nullptr, true), 0);
        g.SetRow(-1);
        QCOMPARE(GridInsertRow(&g, true), 1);
        for (int i = 0; i < 5; ++i)
            g.AddItem(QStringLiteral("\tr%1").arg(i + 2));
        g.SetRow(5);
        g.SetRowHeight(5, 900);
        QCOMPARE(GridInsertRow(&g, true), 6);
        QCOMPARE(g.Row(), 6);
        QCOMPARE(g.RowHeight(6), 900);
        g.SetRow(5);
        const QString old5 = g.TextMatrix(5, 1);
        QCOMPARE(GridInsertRow(&g, false), 5);
        QCOMPARE(g.TextMatrix(6, 1), old5);

        grid::GridModel info;
        Shape(info, {{"C", grid::dtString}, {"D", grid::dtString}});
        info.AddItem(QStringLiteral("\tinfo"));
        info.SetCell(grid::cpBackColor, qint64(0x80000018LL), 1, 1, 1, 2);
        info.SetRow(0);
        QCOMPARE(GridInsertRow(&info, false), 2);
        QCOMPARE(info.TextMatrix(1, 1), QStringLiteral("info"));
    }

    void insertsNodeRows()
    {
        grid::GridModel g;
        Shape(g, {{"C", grid::dtString}});
        g.SetRow(-1);
        QCOMPARE(GridInsertNodeRow(&g, 3), 1);
        QVERIFY(g.IsSubtotal(1));
        QCOMPARE(g.RowOutlineLevel(1), 0);
        g.SetTextMatrix(1, 1, QStringLiteral("root"));
        g.SetRow(1);
        const int a = GridInsertNodeRow(&g, 3);
        const int b = GridInsertNodeRow(&g, 3);
        g.SetTextMatrix(a, 1, QStringLiteral("a"));
        g.SetTextMatrix(b, 1, QStringLiteral("b"));
        const int c = GridInsertNodeRow(&g, 3);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(c, 4);
        QCOMPARE(g.GetNode(1).Children(), 3);
        QCOMPARE(g.RowOutlineLevel(c), 1);
        QCOMPARE(GridInsertNodeRow(&g, 2, 1), 2); // first child
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("a"));
    }

    // 100,000 rows: made in bulk with drawing off, progress shown, in well
    // under a few seconds.
    void loadsManyRowsInBulk()
    {
        QList<QVariantList> rows;
        rows.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            rows << QVariantList{i, QStringLiteral("C%1").arg(i)};
        QList<db::Recordset::FieldDef> defs{{QStringLiteral("ID"), db::adInteger}, {QStringLiteral("Code"), db::adVarWChar}};
        db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
        for (const QVariantList& row : rows) {
            rs->AddNew();
            rs->SetValue(0, row[0]);
            rs->SetValue(1, row[1]);
            rs->Update();
        }
        grid::GridModel g;
        Shape(g, {{"ID", grid::dtLong}, {"Code", grid::dtString}});
        int redraws = 0;
        connect(&g, &grid::GridModel::layoutChanged, this, [&] { ++redraws; });
        ui::RecordingShellScope shell;
        const int moves = g.RowStorageMoves();
        QElapsedTimer t;
        t.start();
        QVERIFY(LoadGridByRs(&g, rs.get()));
        QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(g.Rows(), 100001);
        QCOMPARE(g.TextMatrix(100000, 2), QStringLiteral("C99999"));
        QCOMPARE(g.TextMatrix(100000, 0), QStringLiteral("100000"));
        QVERIFY(g.RowStorageMoves() - moves <= 2);
        QVERIFY(redraws <= 3);
        QVERIFY(g.Redraw());
        QCOMPARE(shell->calls.count(QStringLiteral("progress 50")), 1);
        QVERIFY(shell->calls.size() <= 104);
    }

    // Totals rows: the price columns of whole numbers left at 0, floating ones
    // summed; values, not display texts; a totals row never counted again; a
    // summed first column keeps its total, the label going to the next one.
    void totalsRows()
    {
        grid::GridModel g;
        Shape(g, {{"Qty", grid::dtLong}, {"Name", grid::dtString}, {"Price", grid::dtLong}, {"Agio", grid::dtDouble},
                  {"Amount", grid::dtDouble}});
        g.AddItem(QStringLiteral("\t2\ta\t5\t0.1\t1,234.5"));
        g.AddItem(QStringLiteral("\t3\tb\t7\t0.2\t12kg"));
        g.AddItem(QStringLiteral("\t4\tc\t9\t0.3\tabc"));
        g.SetColFormat(5, QStringLiteral("#,##0.0"));
        GridUpdateSumRow(&g);
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("9"));
        QCOMPARE(g.TextMatrix(4, 2), QStringLiteral("合计："));
        QCOMPARE(g.TextMatrix(4, 3), QStringLiteral("0"));
        QCOMPARE(g.TextMatrix(4, 4), QStringLiteral("0.6"));
        QCOMPARE(g.TextMatrix(4, 5), QStringLiteral("1246.5"));
        QVERIFY(g.IsSubtotal(4) && g.IsTotalsRow(4));
        GridUpdateSumRow(&g);
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("9"));
        g.RemoveItem(1);
        GridUpdateSumRow(&g);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("7"));

        // Appended totals rows: a second one leaves the first out.
        GridAppendSumRowByRs(&g, nullptr, false);
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("7"));
        QCOMPARE(g.TextMatrix(4, 3), QStringLiteral("16")); // no keys looked at
        GridAppendSumRowEx(&g, false, false);
        QCOMPARE(g.TextMatrix(4, 3), QStringLiteral("0"));
        QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("7"));

        // Every data column hidden: the label in column 0.
        grid::GridModel h;
        Shape(h, {{"S", grid::dtString}});
        h.AddItem(QStringLiteral("\tx"));
        h.SetColHidden(1, true);
        GridUpdateSumRow(&h);
        QCOMPARE(h.TextMatrix(2, 0), QStringLiteral("合计："));
    }

    // Only the report loader's subtotal rows (RowData 1) when asked.
    void subtotalRowsOnly()
    {
        grid::GridModel g;
        Shape(g, {{"Name", grid::dtString}, {"Qty", grid::dtDouble}, {"N", grid::dtLong}});
        for (const auto& [qty, mark] : QList<QPair<QString, int>>{{"1", 0}, {"1", 1}, {"5", 0}, {"5", 1}}) {
            const int r = g.AddItem(QStringLiteral("\tn\t") + qty + QStringLiteral("\t1"));
            g.SetRowData(r, mark);
        }
        GridAppendSumRowByRs(&g, nullptr, true);
        QCOMPARE(g.TextMatrix(5, 2), QStringLiteral("6"));
        QCOMPARE(g.TextMatrix(5, 3), QStringLiteral("2"));
        grid::GridModel none;
        Shape(none, {{"Name", grid::dtString}, {"Qty", grid::dtDouble}});
        none.AddItem(QStringLiteral("\tn\t4"));
        GridAppendSumRowEx(&none, true, true);
        QCOMPARE(none.TextMatrix(2, 1), QStringLiteral("合计："));
        QCOMPARE(none.TextMatrix(2, 2), QStringLiteral("0"));
        // Refreshing in place on a grid of its caption row alone leaves the
        // captions.
        grid::GridModel captions;
        Shape(captions, {{"Name", grid::dtString}, {"Qty", grid::dtDouble}});
        captions.SetTextMatrix(0, 2, QStringLiteral("数量"));
        GridAppendSumRowEx(&captions, false, false);
        QCOMPARE(captions.Rows(), 1);
        QCOMPARE(captions.TextMatrix(0, 2), QStringLiteral("数量"));
    }

    // The sum grid: every column 0 first, price columns never summed, the
    // profit rate from the totals, the row-number width followed.
    void sumGrid()
    {
        const QList<QPair<QString, int>> cols{{"Name", grid::dtString}, {"Price", grid::dtDouble}, {"SumLR", grid::dtDouble},
                                              {"SumCost", grid::dtDouble}, {"SumLRRate", grid::dtDouble}};
        grid::GridModel g, s;
        Shape(g, cols);
        s.SetCols(g.Cols());
        s.SetRows(1);
        for (int c = 1; c < g.Cols(); ++c)
            s.SetColKey(c, g.ColKey(c));
        GridCalcSumRow(&g, &s);
        QCOMPARE(s.TextMatrix(0, 1), QStringLiteral("0"));
        QCOMPARE(s.TextMatrix(0, 5), QStringLiteral("0"));
        g.AddItem(QStringLiteral("\ta\t10\t100\t400\t25"));
        g.AddItem(QStringLiteral("\tb\t20\t150\t600\t25"));
        g.SetColWidth(0, 777);
        for (int i = 0; i < 2; ++i) {
            GridCalcSumRow(&g, &s);
            QCOMPARE(s.TextMatrix(0, 1), QStringLiteral("合计："));
            QCOMPARE(s.TextMatrix(0, 2), QStringLiteral("0"));
            QCOMPARE(s.TextMatrix(0, 3), QStringLiteral("250"));
            QCOMPARE(s.TextMatrix(0, 4), QStringLiteral("1000"));
            QCOMPARE(s.TextMatrix(0, 5), QStringLiteral("25"));
        }
        QCOMPARE(s.ColWidth(0), 777);
        // No cost: the rate keeps its plain sum. A narrower sum grid gets
        // what it has columns for.
        g.SetTextMatrix(1, 4, QStringLiteral("0"));
        g.SetTextMatrix(2, 4, QStringLiteral("0"));
        GridCalcSumRow(&g, &s);
        QCOMPARE(s.TextMatrix(0, 5), QStringLiteral("50"));
        s.SetCols(3);
        GridCalcSumRow(&g, &s);
        QCOMPARE(s.TextMatrix(0, 1), QStringLiteral("合计："));
    }

    // The report loader: groups, subtotal and totals rows, ratio cells,
    // merge mode and pages.
    void reportLoader()
    {
        grid::GridModel g;
        Shape(g, {{"Grp", grid::dtString}, {"Qty", grid::dtDouble}, {"SumLR", grid::dtDouble}, {"SumRealPrice", grid::dtDouble},
                  {"PerSumLR", grid::dtDouble}, {"IncAmount", grid::dtDouble}, {"PreAmount", grid::dtDouble},
                  {"PerAmount", grid::dtDouble}, {"Extra", grid::dtDouble}});
        QList<db::Recordset::FieldDef> defs;
        for (const char* n : {"Grp", "Qty", "SumLR", "SumRealPrice", "PerSumLR", "IncAmount", "PreAmount", "PerAmount"})
            defs.push_back({QString::fromLatin1(n), std::strcmp(n, "Grp") == 0 ? int(db::adVarWChar) : int(db::adDouble)});
        db::RecordsetPtr rs = db::Recordset::CreateDetached(defs);
        const QList<QVariantList> rows{{"X", 1, 100, 400, 25, 20, 100, 20}, {"X", 2, 50, 100, 50, 30, 100, 30},
                                       {"Y", 4, 100, 500, 20, 0, 0, 100}};
        for (const QVariantList& row : rows) {
            rs->AddNew();
            for (int i = 0; i < row.size(); ++i)
                rs->SetValue(i, row[i]);
            rs->Update();
        }
        QVERIFY(LoadGridByRsSum(&g, rs.get(), true, true, true, 1));
        QCOMPARE(g.MergeCells(), 3);
        QCOMPARE(column(g, 0), (QStringList{"1", "2", "3", "4", "", ""}));
        QCOMPARE(column(g, 1), (QStringList{"X", "X", "小计：", "Y", "小计：", "合计："}));
        QCOMPARE(column(g, 2), (QStringList{"1", "2", "3", "4", "4", "7"}));
        QCOMPARE(g.RowData(3), QVariant(1));
        QCOMPARE(g.RowData(1), QVariant(0));
        QCOMPARE(g.TextMatrix(6, 5), QStringLiteral("25"));  // 250 / 1000
        QCOMPARE(g.TextMatrix(6, 8), QStringLiteral("25"));  // 50 / 200
        QCOMPARE(column(g, 9), (QStringList{"", "", "", "", "", ""})); // no field
        QVERIFY(g.IsTotalsRow(6));

        // Totals without groups: a summed first column keeps its total.
        grid::GridModel n;
        Shape(n, {{"Qty", grid::dtDouble}, {"Grp", grid::dtString}, {"PreAmount", grid::dtDouble}, {"PerAmount", grid::dtDouble},
                  {"IncAmount", grid::dtDouble}});
        QVERIFY(LoadGridByRsSum(&n, rs.get(), false, true));
        QCOMPARE(n.MergeCells(), 5);
        QCOMPARE(column(n, 1), (QStringList{"1", "2", "4", "7"}));
        QCOMPARE(n.TextMatrix(4, 2), QStringLiteral("合计："));
        QCOMPARE(n.TextMatrix(4, 4), QStringLiteral("25")); // 50 / 200
        // With groups (by the first column, Qty, here) the subtotal rows keep
        // their totals too; their labels go beside them.
        QVERIFY(LoadGridByRsSum(&n, rs.get(), true, true));
        QCOMPARE(column(n, 1), (QStringList{"1", "1", "2", "2", "4", "4", "7"}));
        QCOMPARE(column(n, 2), (QStringList{"X", "小计：", "X", "小计：", "Y", "小计：", "合计："}));
        rs->MoveFirst();
        rs->SetValue(QStringLiteral("PreAmount"), 0);
        rs->Update();
        rs->MoveNext();
        rs->SetValue(QStringLiteral("PreAmount"), 0);
        rs->Update();
        QVERIFY(LoadGridByRsSum(&n, rs.get(), false, true));
        QCOMPARE(n.TextMatrix(4, 4), QStringLiteral("100"));

        // Pages.
        QVERIFY(LoadGridByRsSum(&n, rs.get(), false, false, true, 0, 2, 2));
        QCOMPARE(column(n, 1), (QStringList{"4"}));
        QVERIFY(LoadGridByRsSum(&n, rs.get(), false, false, true, 0, 2, 1)); // size 1: no limit
        QCOMPARE(column(n, 1), (QStringList{"2", "4"}));
        QVERIFY(!LoadGridByRsSum(&n, rs.get(), false, true, true, 0, 3, 2)); // past the end
        QCOMPARE(n.Rows(), 1);
    }
};

QTEST_MAIN(TstGridLoad)
#include "tst_gridload.moc"
