// Grid definitions: the column records of a grid type, applying them to a
// grid, a list box and a list view, the definition cache, the set-up by grid
// type with the hidden cost and confidential columns, and saved widths.
#include "PermSupport.h"
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/Session.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "core/SysParm.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/listview/ListViewModel.h"
#include "platform/runtime/Error.h"
#include <QTest>

namespace {

// One GridDisp row of a test grid type.
struct ColRow {
    // The tests fill this struct by position, so the order of the fields is part of its use: a new
    // field belongs at the end, with a default.
    QString key;
    QString caption;
    QVariant width = 1000;
    int dataType = 8;
    int alignment = 1;
    QString format;
    // A variant and not an int, so that a test can store NULL here by passing an empty QVariant.
    QVariant hidden = 0;
    int sqlNo = 0;
    int sqlFlag = 0;
};

// The product number comes last as a parameter but second in the statement, so keep the bound list
// in the statement's order. A failed QVERIFY leaves only this helper: the test is marked as
// failed, but its code runs on.
void addGridList(int gridType, int fixRows, int rowHeight, int wordWrap, int softID = 0)
{
    QVERIFY(gDbSys()->Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows, RowHeight, WordWrap, TblName, "
                                             "ChineseName) Values (?, ?, ?, ?, ?, 'T', 'test')"),
                              QVariantList{gridType, softID, fixRows, rowHeight, wordWrap}));
}

// Inserts the columns with OrderNo 1, 2, 3 in the order of the list. Name gets the caption as
// well, so a test can tell that the load leaves Name empty although the table has a value. [Key]
// is in brackets because KEY is an SQL keyword.
void addCols(int gridType, const QList<ColRow>& cols)
{
    int order = 0;
    for (const ColRow& c : cols)
        QVERIFY2(gDbSys()->Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Name, Caption, Width, DataType, "
                                                  "Alignment, Format, IsHidden, SqlNo, SQLFlag) "
                                                  "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   QVariantList{gridType, ++order, c.key, c.caption, c.caption, c.width, c.dataType,
                                                c.alignment, c.format, c.hidden, c.sqlNo, c.sqlFlag}),
                 qPrintable(gDbSys()->LastError()));
}

// Reads the width from the table and not from the definition cache, so it shows what was really
// saved. Gives -1 when there is no such row.
int storedWidth(int gridType, const QString& key)
{
    db::RecordsetPtr rs = gDbSys()->OpenRecordset(QStringLiteral("Select Width From GridDisp Where GridType=? And [Key]=?"),
                                                  QVariantList{gridType, key});
    return rs && !rs->Eof() ? rs->Value(0).toInt() : -1;
}

// Anything with AddItem, as a list box has.
struct FakeListBox {
    // Begins with one item, so that a load which empties the box first would be noticed.
    QStringList items{QStringLiteral("kept")};
    void AddItem(const QString& text) { items << text; }
};

// Three columns that differ in width, type, alignment, format and flags, so a value applied to the
// wrong column shows. Only Price has a format, and only Memo is hidden.
QList<ColRow> threeCols()
{
    return {{QStringLiteral("Code"), QStringLiteral("编码"), 1200, 8, 1, {}, 0, 2, 1},
            {QStringLiteral("Price"), QStringLiteral("单价"), 900, 5, 7, QStringLiteral("#,##0.00"), 0, 0, 0},
            {QStringLiteral("Memo"), QStringLiteral("备注"), 2000, 8, 1, {}, 1, 0, 1}};
}

} // namespace

// Each test adds rows for a grid type of its own to the system database, then builds definitions
// from them or sets up a grid, and checks the grid, the stored rows and the log. The definition
// cache, the permissions and the product settings are reached through global functions, and the
// helpers above work on the database that init opens.
class TstGridDisp : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    // Runs before every test function and every data row. The program folder comes first, as the
    // databases are opened within its lifetime and the log is read through it.
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        QVERIFY(gridtest::OpenSystemGrids());
        UserPerms().Clear();
    }
    void cleanup()
    {
        UserPerms().Clear();
        // The databases are closed while the program folder object still exists, the reverse of
        // the order in init.
        CloseSysDbs();
        m_folder.reset();
    }

    void readsTheColumnsOfAGridType()
    {
        addCols(9001, threeCols());
        clsGridDisp d;
        QVERIFY(d.CreatePage(9001));
        QCOMPARE(d.Count(), 3);
        // By number the columns count from 1, as the grid columns beside the fixed column 0 do. By
        // key the lookup ignores case, so PRICE and price find the same column.
        const clsGridCol& code = d.Item(1);
        QCOMPARE(code.Key, QStringLiteral("Code"));
        QCOMPARE(code.Caption, QStringLiteral("编码"));
        QCOMPARE(code.Width, 1200);
        QCOMPARE(code.SqlNo, 2);
        QCOMPARE(code.SQLFlag, 1);
        QVERIFY(code.Name.isEmpty()); // neither is filled by the load
        QCOMPARE(code.OrderNo, 0);
        QCOMPARE(d.Item(QStringLiteral("PRICE")).Format, QStringLiteral("#,##0.00"));
        QCOMPARE(d.Item(QStringLiteral("price")).Alignment, 7);
        QVERIFY(d.Item(3).Hidden);
        QStringList keys;
        // Iterating gives the columns in OrderNo order, the order in which they are placed in a
        // grid.
        for (const clsGridCol& c : d)
            keys << c.Key;
        QCOMPARE(keys, (QStringList{QStringLiteral("Code"), QStringLiteral("Price"), QStringLiteral("Memo")}));

        // A second load appends; here every key repeats, so all are skipped.
        QVERIFY(d.CreatePageEx(gDbSys(), 9001));
        QCOMPARE(d.Count(), 3);
        d.Clear();
        QCOMPARE(d.Count(), 0);

        // After Clear neither kind of lookup finds anything, and both throw instead of returning
        // an empty column.
        QVERIFY_THROWS_EXCEPTION(rt::Error, d.Item(1));
        QVERIFY_THROWS_EXCEPTION(rt::Error, d.Item(QStringLiteral("Code")));
    }

    void aKeyRepeatedInAnotherCaseIsLoggedAndSkipped()
    {
        addCols(9002, {{QStringLiteral("Code"), QStringLiteral("a")},
                       {QStringLiteral("CODE"), QStringLiteral("b")},
                       {QStringLiteral("Name"), QStringLiteral("c")}});
        clsGridDisp d;
        // The repeated key does not make the load fail. The first "Code" stays, and "Name" moves
        // up to position 2.
        QVERIFY(d.CreatePage(9002));
        QCOMPARE(d.Count(), 2);
        QCOMPARE(d.Item(QStringLiteral("code")).Caption, QStringLiteral("a"));
        QCOMPARE(d.Item(2).Key, QStringLiteral("Name"));
        const QStringList lines = m_folder->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("clsGridDisp.CreatePage")), qPrintable(lines[0]));
    }

    void aFailedLoadKeepsWhatCameBeforeIt()
    {
        // An empty hidden flag is no truth value: the load ends there.
        addCols(9003, {{QStringLiteral("A"), QStringLiteral("a")},
                       {QStringLiteral("B"), QStringLiteral("b"), 1000, 8, 1, {}, QVariant()},
                       {QStringLiteral("C"), QStringLiteral("c")}});
        clsGridDisp d;
        QVERIFY(!d.CreatePageEx(gDbSys(), 9003));
        // Only A is there: B stopped the load and C was never reached. The caller learns of it
        // through the false result and the log, but the object is not emptied.
        QCOMPARE(d.Count(), 1);
        QVERIFY(m_folder->logLines().value(0).contains(QStringLiteral("clsGridDisp.CreatePageEx")));

        clsGridDisp none;
        QVERIFY(!none.CreatePage(9099)); // no rows
        QVERIFY(!none.CreatePageEx(nullptr, 9001));
        grid::GridModel g;
        none.SetFixRows(1);
        // An empty definition still shapes the grid: no columns plus the fixed one gives 1, and
        // one header row gives 1.
        none.LoadToGrid(&g, true);
        QCOMPARE(g.Cols(), 1);
        QCOMPARE(g.Rows(), 1);
    }

    void rowHeightAndFixedColumnSettings()
    {
        clsGridDisp d;
        d.SetRowHeightMin(0);
        // Reading the height is not free of effects: a value it raises to 300 is also stored. The
        // order of reads and loads in this test therefore matters.
        QCOMPARE(d.GetRowHeightMin(), 300);
        d.SetRowHeightMin(250);
        grid::GridModel g;
        d.LoadToGrid(&g, false);
        // No read has happened since 250 was set, so the grid receives 250. The read in the next
        // line turns it into 300 for the second load.
        QCOMPARE(g.RowHeightMin(), 250); // applied as stored
        QCOMPARE(d.GetRowHeightMin(), 300);
        d.LoadToGrid(&g, false);
        QCOMPARE(g.RowHeightMin(), 300); // the read replaced it
        d.SetRowHeightMin(400);
        QCOMPARE(d.GetRowHeightMin(), 400);

        // Pairs of the width set and the width shown in column 0. Anything below 250 is raised to
        // 250, while 251 passes unchanged, so 250 is a lower limit and not a step.
        const QList<QPair<int, int>> widths{{0, 250}, {100, 250}, {250, 250}, {251, 251}, {400, 400}};
        for (const auto& [set, shown] : widths) {
            d.SetFixColWidth(set);
            d.LoadToGrid(&g, true);
            QCOMPARE(g.ColWidth(0), shown);
        }
    }

    void headerRowsByTheirCount_data()
    {
        QTest::addColumn<int>("fixRows");
        QTest::addColumn<int>("height");
        // A single header row is 350 high; with two or more each is 250.
        QTest::newRow("one") << 1 << 350;
        QTest::newRow("two") << 2 << 250;
        QTest::newRow("three") << 3 << 250;
    }
    void headerRowsByTheirCount()
    {
        QFETCH(int, fixRows);
        QFETCH(int, height);
        addCols(9004, threeCols());
        clsGridDisp d;
        QVERIFY(d.CreatePage(9004));
        d.SetFixRows(fixRows);
        d.SetWordWrap(1);
        d.SetRowHeightMin(220);
        grid::GridModel g;
        // Starts larger than the definition, so the load has to shrink it: 9 columns become 3 + 1
        // = 4, and 12 rows become just the header rows. Loading with captions thus drops the data
        // rows.
        g.SetCols(9);
        g.SetRows(12);
        // Column 2 becomes Price, and the value list it had before must not survive the load.
        g.SetColComboList(2, QStringLiteral("a|b"));
        d.LoadToGrid(&g, true);
        QCOMPARE(g.Rows(), fixRows);
        QCOMPARE(g.FixedRows(), fixRows);
        QCOMPARE(g.Cols(), 4);
        QCOMPARE(g.FixedCols(), 1);
        QVERIFY(g.WordWrap());
        QCOMPARE(g.RowHeightMin(), 220);
        QCOMPARE(g.MergeCells(), int(grid::mergeFixedOnly));
        // Redraw has to be on again after the load, or the grid would stay frozen on screen.
        QVERIFY(g.Redraw());
        const int price = g.ColIndex(QStringLiteral("price"));
        QCOMPARE(price, 2);
        QCOMPARE(g.ColWidth(price), 900);
        QCOMPARE(g.ColDataType(price), 5);
        QCOMPARE(g.ColFormat(price), QStringLiteral("#,##0.00"));
        QCOMPARE(g.ColAlignment(price), 7);
        QVERIFY(g.ColComboList(price).isEmpty());
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Memo"))));
        QVERIFY(!g.ColHidden(price));
        for (int r = 0; r < fixRows; ++r) {
            QCOMPARE(g.TextMatrix(r, price), QStringLiteral("单价"));
            // The header cells are centred whatever the alignment of the column, which is 7 here
            // for Price.
            QCOMPARE(g.CellAlignment(r, price), int(grid::alCenterCenter));
            QCOMPARE(g.RowHeight(r), height);
            QVERIFY(g.MergeRow(r));
        }
        QVERIFY(g.MergeCol(price));
        // The captions of one column stand in every header row as one block.
        const grid::GridModel::Span span = g.MergedRange(0, price);
        // With three header rows the block runs from row 0 to row 2 and stays one column wide,
        // though merging is on for the rows too, because the neighbouring captions differ.
        QCOMPARE(span.r1, 0);
        QCOMPARE(span.r2, fixRows - 1);
        QCOMPARE(span.c1, price);
        QCOMPARE(span.c2, price);
    }

    void withoutCaptionsRowsAndTextsStay()
    {
        addCols(9005, threeCols());
        clsGridDisp d;
        QVERIFY(d.CreatePage(9005));
        // Deliberately not the 2 of the grid: without captions the header count of the definition
        // is not applied, whereas keys, widths, types, alignments, formats and hidden flags are.
        d.SetFixRows(1);
        grid::GridModel g;
        g.SetCols(4);
        g.SetRows(5);
        g.SetFixedRows(2);
        g.SetTextMatrix(0, 1, QStringLiteral("old caption"));
        g.SetTextMatrix(3, 2, QStringLiteral("12.5"));
        d.LoadToGrid(&g, false);
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.FixedRows(), 2);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("old caption"));
        QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("12.5"));
        QCOMPARE(g.ColKey(1), QStringLiteral("Code"));
        QCOMPARE(g.ColWidth(3), 2000);
        QCOMPARE(g.ColDataType(2), 5);
        QCOMPARE(g.ColAlignment(2), 7);
        QVERIFY(g.ColHidden(3));
        QCOMPARE(g.ColFormat(2), QStringLiteral("#,##0.00"));
    }

    void updateByKeyPutsColumnsInDefinitionOrder()
    {
        addCols(9006, threeCols());
        clsGridDisp d;
        QVERIFY(d.CreatePage(9006));
        grid::GridModel g;
        g.SetCols(4);
        g.SetRows(4);
        g.SetFixedRows(2);
        // The definition order is Code, Price, Memo, so every column stands in a wrong place at
        // first. Each cell in row 3 names its column, which shows whether the contents move along.
        const QStringList order{QStringLiteral("Memo"), QStringLiteral("Code"), QStringLiteral("Price")};
        for (int c = 1; c <= 3; ++c) {
            g.SetColKey(c, order[c - 1]);
            g.SetTextMatrix(3, c, order[c - 1] + QStringLiteral("-cell"));
        }
        d.UpdateGridDispEx(&g);
        QCOMPARE(d.GetFixRows(), 2); // taken from the grid
        for (int c = 1; c <= 3; ++c) {
            QCOMPARE(g.ColKey(c), d.Item(c).Key);
            QCOMPARE(g.TextMatrix(3, c), d.Item(c).Key + QStringLiteral("-cell")); // cells move with their column
            QCOMPARE(g.TextMatrix(0, c), d.Item(c).Caption);
            QCOMPARE(g.TextMatrix(1, c), d.Item(c).Caption);
        }
        // Follows from the two header rows taken over from the grid; a single one would be 350
        // high.
        QCOMPARE(g.RowHeight(0), 250);
        QCOMPARE(g.ColWidth(1), 1200);
        QCOMPARE(g.MergeCells(), int(grid::mergeFixedOnly));

        // A key the grid lacks stops it: only the first definition is applied.
        grid::GridModel h;
        h.SetCols(3);
        h.SetColKey(1, QStringLiteral("Other"));
        h.SetColKey(2, QStringLiteral("Code"));
        // Code is moved to column 1, which pushes Other to column 2. Price is then not found and
        // the update ends, so the merge mode set at the end of a full update is still mergeNever.
        // Redraw is switched on again all the same.
        d.UpdateGridDispEx(&h); // Price is missing
        QCOMPARE(h.ColKey(1), QStringLiteral("Code"));
        QCOMPARE(h.ColWidth(1), 1200);
        QCOMPARE(h.TextMatrix(0, 1), QStringLiteral("编码"));
        QCOMPARE(h.ColKey(2), QStringLiteral("Other"));
        QCOMPARE(h.MergeCells(), int(grid::mergeNever));
        QVERIFY(h.Redraw());
        // Checks only that a call without a grid returns.
        d.UpdateGridDispEx(nullptr);
    }

    void updateByPositionKeepsTheShape()
    {
        addCols(9007, threeCols());
        clsGridDisp d;
        QVERIFY(d.CreatePage(9007));
        d.SetFixRows(1);
        grid::GridModel g;
        // Two columns more than the fixed one and three definitions would need at least: the
        // surplus column must stay. The grid has no keys yet, so the definitions go in by position
        // from column 1.
        g.SetCols(5);
        g.SetRows(6);
        // LoadToGrid would set the width of column 0; this update must leave it.
        g.SetColWidth(0, 777);
        g.SetTextMatrix(4, 1, QStringLiteral("x"));
        d.UpdateGridDisp(&g);
        QCOMPARE(g.Cols(), 5);
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(g.ColWidth(0), 777);
        QCOMPARE(g.ColKey(2), QStringLiteral("Price"));
        QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("备注"));
        QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("x"));
        QCOMPARE(g.RowHeight(0), 350);
    }

    void listsTheColumnsInAListBoxAndAListView()
    {
        addCols(9008, threeCols());
        clsGridDisp d;
        QVERIFY(d.CreatePage(9008));
        FakeListBox box;
        d.LoadToListBox(&box);
        // The hidden Memo is listed as well: the box shows every column of the definition as key,
        // bar and caption.
        QCOMPARE(box.items, (QStringList{QStringLiteral("kept"), QStringLiteral("Code|编码"), QStringLiteral("Price|单价"),
                                         QStringLiteral("Memo|备注")}));
        listview::ListViewModel lv;
        lv.ColumnHeaders().Add(0, QStringLiteral("old"), QStringLiteral("old"));
        d.LoadToListView(&lv);
        // Loaded twice over an old heading. A count of 3 shows that the headings are replaced each
        // time and not added to.
        d.LoadToListView(&lv);
        QCOMPARE(lv.ColumnHeaders().Count(), 3);
        QCOMPARE(lv.ColumnHeaders().Item(2).Text(), QStringLiteral("单价"));
        // Memo is hidden in a grid, but in the list view it gets its heading with the full width.
        QCOMPARE(int(lv.ColumnHeaders().Item(QStringLiteral("Memo")).Width()), 2000);
    }

    void theCacheIsKeyedByGridTypeWithoutRegardToCase()
    {
        clsGridDisps cache;
        auto a = std::make_shared<clsGridDisp>();
        // The cache key is the grid type followed by K, so 82 is kept under "82K".
        cache.Add(a, clsGridDisps::KeyOf(82));
        QCOMPARE(clsGridDisps::KeyOf(82), QStringLiteral("82K"));
        QCOMPARE(cache.Item(QStringLiteral("82k")), a);
        QCOMPARE(cache.ByType(82), a);
        // A key already there is refused with an exception, also when it differs only in case; the
        // first definition stays.
        QVERIFY_THROWS_EXCEPTION(rt::Error, cache.Add(std::make_shared<clsGridDisp>(), QStringLiteral("82k")));
        // A missing key gives a null pointer here, unlike clsGridDisp::Item, which throws. Callers
        // can test the result before they load the type.
        QVERIFY(!cache.Item(QStringLiteral("83K")));
        cache.Remove(QStringLiteral("82k"));
        QCOMPARE(cache.Count(), 0);
    }

    void theStartLoadTakesTheProductsGridTypes()
    {
        // The two rows differ in their product number, 7 and 8. The list below is "7, 9", so 9009
        // is taken and 9010 is not, and the blank after the comma does no harm.
        addGridList(9009, 2, 0, 1, 7);
        addGridList(9010, 1, 400, 0, 8);
        SoftParm().SoftID = 3;
        SoftParm().StrGridListIndex = QStringLiteral("7, 9");
        InitGridDispFromDB();
        QCOMPARE(gGridDisps()->Count(), 1);
        auto d = gGridDisps()->ByType(9009);
        QVERIFY(d);
        QCOMPARE(d->GetFixRows(), 2);
        QCOMPARE(d->GetWordWrap(), 1);
        QCOMPARE(d->GetRowHeightMin(), 300); // 0 read as 300
        // The start load fills in only the settings of a grid type. The columns follow at the
        // first set-up of a grid with that type.
        QCOMPARE(d->Count(), 0);              // no columns yet

        // A grid type listed twice ends the load at the second row.
        SoftParm().SoftID = 0;
        addGridList(9009, 1, 300, 0, 7);
        addGridList(9011, 1, 300, 0, 7);
        // The second 9009 row is refused as a repeated key, as in the cache test above, so 9011
        // behind it is not reached.
        InitGridDispFromDB();
        QVERIFY(gGridDisps()->ByType(9009));
        QVERIFY(!gGridDisps()->ByType(9011));
        QVERIFY(gGridDisps()->ByType(528)); // those before it stay
        QVERIFY(m_folder->logLines().value(0).contains(QStringLiteral("mdlGridExInitGridDispFromDB")));
    }

    void aGridListWithoutASettingLeavesItAtZero()
    {
        // Takes two settings away from the table, which must then read as 0. For the row height
        // the getter turns that 0 into 300.
        QVERIFY2(gDbSys()->Execute(QStringLiteral("Alter Table GridList Drop Column WordWrap")), qPrintable(gDbSys()->LastError()));
        QVERIFY(gDbSys()->Execute(QStringLiteral("Alter Table GridList Drop Column RowHeight")));
        // Written out here because addGridList names the two columns that were just dropped.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Insert Into GridList (GridType, SoftID, FixRows) Values (9019, 0, 2)")));
        InitGridDispFromDB();
        // A column the table does not have is no error, so nothing may be logged.
        QVERIFY(m_folder->logLines().isEmpty());
        auto d = gGridDisps()->ByType(9019);
        QVERIFY(d);
        QCOMPARE(d->GetFixRows(), 2);
        QCOMPARE(d->GetWordWrap(), 0);
        QCOMPARE(d->GetRowHeightMin(), 300);
        QVERIFY(gGridDisps()->ByType(528));
    }

    void setUpByGridType()
    {
        addCols(9012, threeCols());
        grid::GridModel g;
        g.setObjectName(QStringLiteral("grdList"));
        g.SetCols(2);
        // Type 0 is turned away before anything is set, so the grid keeps its two columns.
        QVERIFY(!GridInitByType(&g, 0));
        QCOMPARE(g.Cols(), 2); // untouched
        QVERIFY(GridInitByType(&g, 9012)); // no GridList row
        auto d = gGridDisps()->ByType(9012);
        QVERIFY(d);
        // Without a GridList row the set-up makes a definition with one header row and the minimum
        // height of 300, and puts it in the cache.
        QCOMPARE(d->GetFixRows(), 1);
        QCOMPARE(d->GetRowHeightMin(), 300);
        // The tag is stored as text, not as a number, so a comparison with the int 9012 would be a
        // different check.
        QCOMPARE(g.Tag(), QVariant(QStringLiteral("9012")));
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.Cols(), 4);
        QCOMPARE(g.ColWidth(0), 250);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("编码"));

        // The columns are read once: a later set-up uses the cache.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Delete From GridDisp Where GridType=9012")));
        grid::GridModel again;
        QVERIFY(GridInitByType(&again, 9012, false));
        QCOMPARE(again.ColKey(3), QStringLiteral("Memo"));
        QCOMPARE(again.TextMatrix(0, 3), QString()); // no captions asked for

        // A grid type without columns leaves the grid's own columns, and is
        // read again at every set-up.
        grid::GridModel later;
        later.SetCols(3);
        later.SetColKey(2, QStringLiteral("Own"));
        QVERIFY(!GridInitByType(&later, 9013));
        QCOMPARE(later.Cols(), 3);
        QCOMPARE(later.ColIndex(QStringLiteral("own")), 2);
        // The tag is set even though the set-up returned false; only the columns are left as they
        // were.
        QCOMPARE(later.Tag(), QVariant(QStringLiteral("9013")));
        // An empty definition does not count as loaded, so rows added later are found without a
        // restart or a refresh.
        addCols(9013, threeCols());
        QVERIFY(GridInitByType(&later, 9013));
        QCOMPARE(later.Cols(), 4);
    }

    void rowNumberColumnFitsTheRows_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::newRow("5") << 5 << 250;
        QTest::newRow("9") << 9 << 250;
        // The width goes by the digits of the row count, 125 for each and 125 more: 9 gives 2 x
        // 125 = 250, 10 gives 3 x 125 = 375 and 1000 gives 5 x 125 = 625.
        QTest::newRow("10") << 10 << 375;
        QTest::newRow("120") << 120 << 500;
        QTest::newRow("1000") << 1000 << 625;
    }
    void rowNumberColumnFitsTheRows()
    {
        QFETCH(int, rows);
        QFETCH(int, width);
        grid::GridModel g;
        g.SetRows(rows);
        GridFitRowNoCol(&g);
        QCOMPARE(g.ColWidth(0), width);
    }

    // Which columns a user sees after the set-up, by the rights held and the
    // confidential setting of the grid type.
    void costAndConfidentialColumns_data()
    {
        QTest::addColumn<bool>("costRight");
        QTest::addColumn<bool>("cryptRight");
        QTest::addColumn<QString>("crypt");
        // The keys expected to be hidden, from left to right. Memo is in every list because its
        // own definition hides it, whatever the rights.
        QTest::addColumn<QStringList>("hidden");
        const QString both = QStringLiteral("Price|Secret|");
        QTest::newRow("all rights") << true << true << both << QStringList{QStringLiteral("Memo")};
        QTest::newRow("no cost right") << false << true << both
                                       << QStringList{QStringLiteral("CostPrice"), QStringLiteral("SumCost"), QStringLiteral("Memo")};
        QTest::newRow("no confidential right") << true << false << both
                                               << QStringList{QStringLiteral("Price"), QStringLiteral("Secret"), QStringLiteral("Memo")};
        // A key counts only with its closing bar, so "Secret" at the end is not read as a key and
        // stays visible.
        QTest::newRow("no final bar") << true << false << QStringLiteral("Price|Secret")
                                      << QStringList{QStringLiteral("Price"), QStringLiteral("Memo")};
        // A key the grid lacks and an empty one between two bars are passed over, and Secret after
        // them is still hidden.
        QTest::newRow("unknown and empty keys") << true << false << QStringLiteral("Nope||Secret|")
                                                << QStringList{QStringLiteral("Secret"), QStringLiteral("Memo")};
        QTest::newRow("neither") << false << false << both
                                 << QStringList{QStringLiteral("CostPrice"), QStringLiteral("SumCost"), QStringLiteral("Price"),
                                                QStringLiteral("Secret"), QStringLiteral("Memo")};
    }
    void costAndConfidentialColumns()
    {
        QFETCH(bool, costRight);
        QFETCH(bool, cryptRight);
        QFETCH(QString, crypt);
        QFETCH(QStringList, hidden);
        addCols(9014, {{QStringLiteral("Code"), QStringLiteral("编码")},
                       {QStringLiteral("CostPrice"), QStringLiteral("成本价")},
                       {QStringLiteral("SumCost"), QStringLiteral("成本")},
                       {QStringLiteral("Price"), QStringLiteral("单价")},
                       {QStringLiteral("Secret"), QStringLiteral("机密")},
                       {QStringLiteral("Memo"), QStringLiteral("备注"), 900, 8, 1, {}, 1}});
        // The name of the setting is "fieldcrypt" followed by the grid type, and its value lists
        // the confidential keys.
        SetParmValue(QStringLiteral("fieldcrypt9014"), crypt);
        // Operation 6 is the one that decides in both grants. The cases without the right still
        // grant another operation, so the user has a record and the hiding applies; a user with
        // none at all is the next test.
        testsupport::GrantOpers(5, kCostPermObject, costRight ? QList<int>{1, 6} : QList<int>{1});
        testsupport::GrantOpers(5, 777, cryptRight ? QList<int>{6} : QList<int>{2});
        grid::GridModel g;
        // 777 is the permission object whose operation 6 uncovers the confidential columns; the
        // cost columns go by kCostPermObject instead.
        QVERIFY(GridInitByType(&g, 9014, true, 777));
        QStringList shut;
        for (int c = 1; c < g.Cols(); ++c)
            if (g.ColHidden(c))
                shut << g.ColKey(c);
        QCOMPARE(shut, hidden);
    }

    void aUserWithoutAnyRecordSeesEverything()
    {
        addCols(9015, {{QStringLiteral("Code"), QStringLiteral("a")}, {QStringLiteral("Code2"), QStringLiteral("b")}});
        SetParmValue(QStringLiteral("fieldcrypt9015"), QStringLiteral("Code|Code2|"));
        // Init cleared the permissions and nothing is granted here, so the user is set but has no
        // record. In that state the confidential columns are not hidden.
        UserPerms().SetPermUserID(9);
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9015, true, 777));
        QVERIFY(!g.ColHidden(1));
        QVERIFY(!g.ColHidden(2));
        // Column 0 is never hidden, also when a key names it.
        grid::GridModel h;
        h.SetCols(2);
        h.SetColKey(0, QStringLiteral("CostPrice"));
        // Now there is a record without operation 6, which would hide a cost column. That column 0
        // stays visible is thus due to its position and not to the rights.
        testsupport::GrantOpers(5, kCostPermObject, {1});
        GridHideCostCols(&h, QStringLiteral("CostPrice"));
        QVERIFY(!h.ColHidden(0));
    }

    void savedWidthsKeepConfidentialColumnsHidden()
    {
        addCols(9016, {{QStringLiteral("Code"), QStringLiteral("编码")},
                       {QStringLiteral("It's"), QStringLiteral("引号")},
                       {QStringLiteral("Secret"), QStringLiteral("机密")}});
        SetParmValue(QStringLiteral("fieldcrypt9016"), QStringLiteral("Secret|"));
        // Operation 6 is missing for object 777, so Secret is hidden from the first set-up on.
        testsupport::GrantOpers(5, 777, {1});
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9016, true, 777));
        const int secret = g.ColIndex(QStringLiteral("Secret"));
        QVERIFY(g.ColHidden(secret));
        g.SetColWidth(1, 1500);
        g.SetColWidth(2, 1700); // a key with a quote is stored too
        g.SetRowHeightMin(333);
        // The permission object is not passed here. Saving rebuilds the grid from the stored rows,
        // and the object remembered from the set-up has to hide Secret again.
        GridSaveColWidth(&g, 9016);
        QVERIFY(m_folder->logLines().isEmpty());
        QVERIFY(g.ColHidden(secret));
        // The rebuild read the widths back from the table, so the width the user set is still
        // shown.
        QCOMPARE(g.ColWidth(1), 1500);
        QCOMPARE(storedWidth(9016, QStringLiteral("Code")), 1500);
        QCOMPARE(storedWidth(9016, QStringLiteral("It's")), 1700);
        QCOMPARE(gGridDisps()->ByType(9016)->GetRowHeightMin(), 333); // the rebuild took the grid's

        // A second grid of the type sees the widths at its set-up.
        grid::GridModel other;
        // Uses the cached definition, which the save has rebuilt with the new widths.
        QVERIFY(GridInitByType(&other, 9016, true, 777));
        QCOMPARE(other.ColWidth(other.ColIndex(QStringLiteral("It's"))), 1700);
        QVERIFY(other.ColHidden(other.ColIndex(QStringLiteral("Secret"))));

        // A rebuild for another permission object leaves the one of the set-up
        // for the next save.
        GridRefreshDisp(&g, 9016, 0);
        QVERIFY(!g.ColHidden(secret));
        GridSaveColWidth(&g, 9016);
        QVERIFY(g.ColHidden(secret));

        // Grid type 0 or no grid: nothing is stored.
        g.SetColWidth(1, 99);
        GridSaveColWidth(&g, 0);
        GridSaveColWidth(nullptr, 9016);
        QCOMPARE(storedWidth(9016, QStringLiteral("Code")), 1500);
    }

    void aRefusedWidthLeavesEveryStoredWidthAndTheGrid()
    {
        addCols(9017, threeCols());
        // Refuses the update of the third column only. Code comes before it, so its old width of
        // 1200 can remain only if the widths are saved as a whole.
        QVERIFY(gDbSys()->Execute(QStringLiteral("Create Trigger NoMemo Before Update On GridDisp When new.[Key]='Memo' "
                                                 "Begin Select Raise(Abort, 'refused'); End")));
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9017));
        g.SetColWidth(1, 4321);
        GridSaveColWidth(&g, 9017);
        QCOMPARE(storedWidth(9017, QStringLiteral("Code")), 1200);
        // After a refused save the grid is not rebuilt from the table, which would have brought
        // back 1200.
        QCOMPARE(g.ColWidth(1), 4321); // what the operator sees stays
        QCOMPARE(m_folder->logLines().size(), 1);
    }

    void rebuildTakesTheGridsLayoutAndClearsTheSortClause()
    {
        addCols(9018, threeCols());
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 9018));
        gGridDisps()->ByType(9018)->SetSearchSqlString(QStringLiteral(" Order By Code"));
        // Changes the stored row behind the cache: a new caption, and an OrderNo of 9 that puts
        // Code behind Price and Memo. Only a fresh read of the columns can show this.
        QVERIFY(gDbSys()->Execute(
            QStringLiteral("Update GridDisp Set Caption='新编码', OrderNo=9 Where GridType=9018 And [Key]='Code'")));
        // Wrap and height are set on the grid alone; the rebuilt definition must take them from
        // there, or the rebuild would undo the user's layout.
        g.SetWordWrap(true);
        g.SetRowHeightMin(280);
        GridRefreshDisp(&g, 9018, 0);
        // Fetched again after the refresh instead of using a pointer from before it, so the checks
        // look at what the cache holds now.
        auto d = gGridDisps()->ByType(9018);
        QVERIFY(d->SearchSqlString().isEmpty());
        QCOMPARE(d->GetWordWrap(), 1);
        QCOMPARE(d->GetRowHeightMin(), 280);
        QCOMPARE(d->GetFixRows(), 1);
        QCOMPARE(g.ColKey(3), QStringLiteral("Code")); // moved to its new place
        QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("新编码"));
        GridRefreshDisp(&g, 0, 0); // nothing
        // Compares pointers: for type 0 the cached definition is still the same object.
        QCOMPARE(gGridDisps()->ByType(9018), d);
    }
};

// The grids and lists under test are models without windows, so an application object without a
// GUI is enough.
QTEST_GUILESS_MAIN(TstGridDisp)
#include "tst_griddisp.moc"
