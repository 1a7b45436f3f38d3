// The grid model headless: shape, keys, combo lists, rows and cells, merges,
// selection order, sort, find, outline nodes and moves, the edit events and
// key codes a handler changes.
#include "RtErrorCheck.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/KeyCodes.h"
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace grid;

namespace {

// A grid of one fixed row and column, with data rows "r<i>" in column 1.
void shape(GridModel& g, int dataRows, int cols = 4)
{
    // The header row exists before the columns and the fixed counts are set, and the data rows
    // come last, because AddItem spreads its tab-separated fields over the columns that are there.
    // Callers can therefore count on row 0 being the header and data starting at row 1.
    g.SetRows(1);
    g.SetCols(cols);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    // QString::arg fills both %1 places with the same number, so i = 0 gives "1\tr1": "1" goes to
    // the fixed column 0 and "r1" to column 1. Row r thus starts out holding "r" followed by r,
    // which the tests use to tell where a row has gone.
    for (int i = 0; i < dataRows; ++i)
        g.AddItem(QStringLiteral("%1\tr%1").arg(i + 1));
}

// Texts of column c over the data rows.
QStringList column(const GridModel& g, int c)
{
    // Starts at FixedRows, so header texts stay out of the comparisons and a grid cut down to its
    // header gives an empty list.
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

// An outline: A(A1(A1a), A2), B(B1), C; node texts in column 1, levels as shown.
void tree(GridModel& g)
{
    // Starting without data rows puts the seven nodes at fixed places the tests rely on: A is row
    // 1, A1 row 2, A1a row 3, A2 row 4, B row 5, B1 row 6 and C row 7.
    shape(g, 0, 3);
    g.SetOutlineCol(1);
    const struct {
        const char* text;
        int level;
    } rows[] = {{"A", 0}, {"A1", 1}, {"A1a", 2}, {"A2", 1}, {"B", 0}, {"B1", 1}, {"C", 0}};
    for (const auto& r : rows) {
        // The leading tab leaves column 0 empty, so the node text lands in column 1, the outline
        // column. AddItem returns the new row's index, which the three settings below need.
        const int i = g.AddItem(QStringLiteral("\t") + QLatin1String(r.text));
        // A row takes part in the outline only once it is marked as a subtotal; its level then
        // places it under the rows above it.
        g.SetIsSubtotal(i, true);
        g.SetRowOutlineLevel(i, r.level);
        // The row data repeats the text of column 1. After a sort or a node move, a test compares
        // the two to see that text and data travelled together.
        g.SetRowData(i, QString::fromLatin1(r.text));
    }
}

// A plain object to hang on rows. The quantity lets a test see whether it holds the shared object
// itself or which maker number the object was built from.
struct Line {
    int qty = 0;
};

} // namespace

// QTest carries the values of a data column as meta types, so the function type has to be declared
// as one for the table of calls in badIndexes_data. The macro specializes a Qt template and for
// that reason stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::function<void(GridModel&)>)

class TestGridModel : public QObject {
    Q_OBJECT
private slots:
    // Cutting the rows back to the fixed ones must drop the data rows for good. With no data row
    // left the cursor has nowhere to stand, so Row is -1, while the header text is kept.
    void rowsToFixedRowsClearsData()
    {
        GridModel g;
        shape(g, 3);
        g.SetTextMatrix(0, 1, QStringLiteral("名称"));
        g.SetRowData(2, 7);
        g.SetRows(g.FixedRows());
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.Row(), -1);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("名称")); // the header stays
        // Growing again makes new rows 1 and 2. They must come up empty: neither the earlier "r1"
        // and "r2" nor the 7 stored as data of row 2 may reappear from storage that was kept.
        g.SetRows(3);
        QCOMPARE(g.TextMatrix(1, 1), QString());
        QCOMPARE(g.TextMatrix(2, 1), QString());
        QVERIFY(!g.RowData(2).isValid());
        // Fixed rows above Rows grow the grid.
        g.SetFixedRows(5);
        QCOMPARE(g.Rows(), 5);
    }

    // Each entry pairs a call with the error number it must raise, 0 meaning none. The calls run
    // on a grid of four rows and four columns, so 0 to 3 are the good indexes and the entries
    // built from Rows() or Cols() try the first one past the end.
    void badIndexes_data()
    {
        QTest::addColumn<std::function<void(GridModel&)>>("call");
        QTest::addColumn<int>("error");
        using F = std::function<void(GridModel&)>;
        QTest::newRow("row -1") << F([](GridModel& g) { g.TextMatrix(-1, 1); }) << 381;
        QTest::newRow("row = Rows") << F([](GridModel& g) { g.TextMatrix(g.Rows(), 1); }) << 381;
        QTest::newRow("col = Cols") << F([](GridModel& g) { g.SetTextMatrix(1, g.Cols(), QStringLiteral("x")); }) << 381;
        QTest::newRow("RowData") << F([](GridModel& g) { g.RowData(99); }) << 381;
        QTest::newRow("ColWidth") << F([](GridModel& g) { g.SetColWidth(-2, 100); }) << 381;
        QTest::newRow("Row") << F([](GridModel& g) { g.SetRow(g.Rows()); }) << 381;
        // With Rows at 4 this asks for an insert at 5, which would leave a gap after the last row,
        // so it is refused.
        QTest::newRow("AddItem beyond end") << F([](GridModel& g) { g.AddItem({}, g.Rows() + 1); }) << 381;
        QTest::newRow("RemoveItem") << F([](GridModel& g) { g.RemoveItem(g.Rows()); }) << 381;
        // The range starts at a good cell but ends in column 9. The far corner has to be checked
        // as well as the near one.
        QTest::newRow("Cell range") << F([](GridModel& g) { g.SetCell(cpBackColor, 255, 1, 1, 1, 9); }) << 381;
        QTest::newRow("ColPosition") << F([](GridModel& g) { g.SetColPosition(1, 4); }) << 381;
        // The counterpart of the entries above: the last cell, (3, 3), is still inside and must
        // raise nothing.
        QTest::newRow("valid") << F([](GridModel& g) { g.TextMatrix(g.Rows() - 1, g.Cols() - 1); }) << 0;
    }
    void badIndexes()
    {
        QFETCH(std::function<void(GridModel&)>, call);
        QFETCH(int, error);
        // A new grid for each entry keeps a call that did change something from affecting the next
        // one.
        GridModel g;
        shape(g, 3);
        QCOMPARE(ErrorOf([&] { call(g); }), error);
    }

    // A column's key, width, type, texts and cell colours form one unit that moves together. Code
    // that finds columns by key keeps working after the operator rearranges them, whereas a column
    // number kept from before the move may name another column.
    void columnKeysAndPosition()
    {
        GridModel g;
        shape(g, 2);
        g.SetColKey(1, QStringLiteral("CLCode"));
        g.SetColKey(2, QStringLiteral("Amount"));
        g.SetColDataType(2, dtDouble);
        g.SetColWidth(2, 1500);
        // Keys are compared without regard to case, and a key that is not there gives -1 instead
        // of an error, so callers have to test the result before using it as an index.
        QCOMPARE(g.ColIndex(QStringLiteral("clcode")), 1);
        QCOMPARE(g.ColIndex(QStringLiteral("AMOUNT")), 2);
        QCOMPARE(g.ColIndex(QStringLiteral("none")), -1);
        QCOMPARE(g.ColIndex(QString()), -1); // unkeyed columns are not found by an empty key
        g.SetTextMatrix(1, 2, QStringLiteral("5"));
        g.SetCell(cpBackColor, 0xFF, 1, 2);
        g.Select(1, 2);
        // Moving column 2 to 1 carries key, settings, texts and cell colours.
        g.SetColPosition(2, 1);
        // Amount went from 2 to 1, so the column that stood at 1 slid to 2 and took its key and
        // its text "r1" along. The second argument of SetColPosition is the index the column has
        // after the move.
        QCOMPARE(g.ColIndex(QStringLiteral("amount")), 1);
        QCOMPARE(g.ColIndex(QStringLiteral("clcode")), 2);
        QCOMPARE(g.ColWidth(1), 1500);
        QCOMPARE(g.ColDataType(1), int(dtDouble));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("5"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("r1"));
        QCOMPARE(g.CellBackColor(1, 1), qint64(0xFF));
        QVERIFY(!g.HasCellBackColor(1, 2));
        QCOMPARE(g.Col(), 1); // the cursor stays on its column
        // And back to the end.
        g.SetColPosition(1, 3);
        // Going from 1 to 3 lets the columns between slide one place to the left, which brings
        // "r1" back to column 1.
        QCOMPARE(g.ColIndex(QStringLiteral("amount")), 3);
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("5"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("r1"));
    }

    // The list syntax by example: "|" separates entries, "#1;现金" gives an entry the data "1" and
    // the caption after the semicolon, and an entry without "#" serves as both. A "|" in front of
    // the first entry allows free typing and adds no empty entry. A list of just "..." has no
    // entries and asks for a button in the cell.
    void comboLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("data");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("free");
        QTest::addColumn<bool>("button");
        QTest::newRow("coded") << QStringLiteral("#1;现金|#2;支票") << QStringList{"1", "2"}
                               << QStringList{QStringLiteral("现金"), QStringLiteral("支票")} << false << false;
        QTest::newRow("plain") << QStringLiteral("A|B") << QStringList{"A", "B"} << QStringList{"A", "B"} << false
                               << false;
        QTest::newRow("free typing") << QStringLiteral("|个|箱") << QStringList{QStringLiteral("个"), QStringLiteral("箱")}
                                     << QStringList{QStringLiteral("个"), QStringLiteral("箱")} << true << false;
        QTest::newRow("code without caption") << QStringLiteral("#7") << QStringList{"7"} << QStringList{"7"} << false
                                              << false;
        QTest::newRow("cell button") << QStringLiteral("...") << QStringList{} << QStringList{} << false << true;
        QTest::newRow("empty") << QString() << QStringList{} << QStringList{} << false << false;
    }
    void comboLists()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, data);
        QFETCH(QStringList, texts);
        QFETCH(bool, free);
        QFETCH(bool, button);
        // The parser is called directly, without a grid, so a failure here points at the list
        // syntax and not at the editor that uses it.
        const ComboListInfo info = ParseComboList(list);
        // Data and captions are gathered in two lists so that a swap of the two shows up, and the
        // comparison covers order and count as well.
        QStringList d, t;
        for (const ComboItem& i : info.items) {
            d << i.data;
            t << i.text;
        }
        QCOMPARE(d, data);
        QCOMPARE(t, texts);
        QCOMPARE(info.freeTyping, free);
        QCOMPARE(info.cellButton, button);
    }

    // Two places can supply the list of an editor: the column's setting and SetComboList called
    // while BeforeEdit runs. The second wins when it is not empty; an empty text falls back to the
    // column's list.
    void editorListOverridesColumnList()
    {
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbdMouse);
        g.SetColComboList(2, QStringLiteral("#1;甲|#2;乙"));
        // A BeforeEdit handler sets the list of the editor for this cell only.
        connect(&g, &GridModel::BeforeEdit, &g, [&](int r, int, bool&) {
            g.SetComboList(r == 2 ? QStringLiteral("...") : QString());
        });
        g.Select(1, 2);
        QVERIFY(g.EditCell());
        // Row 1 got an empty editor list from the handler, so the column's two entries apply.
        QCOMPARE(g.EffectiveComboList(2).items.size(), 2);
        // Picking entry 1, the second one, also closes the editor, as no ComboCloseUp handler
        // objects. The cell then stores the code "2", while DisplayText looks up the caption.
        g.UserComboPick(1);
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("2"));
        QCOMPARE(g.DisplayText(1, 2), QStringLiteral("乙"));
        g.Select(2, 2);
        QVERIFY(g.EditCell());
        // For row 2 the handler set "...", which hides the column's coded list for this edit; the
        // column setting itself is left as it was.
        QVERIFY(g.EffectiveComboList(2).cellButton);
    }

    // Row indexes shift with each insert, move and removal, so every step here depends on the one
    // before it. The cursor and the row data have to follow their row and not the number.
    void addRemoveAndMoveRows()
    {
        GridModel g;
        shape(g, 3);
        // The five fields meet four columns: "x", "new", "A" and "B" fill columns 0 to 3 and the
        // fifth is dropped without an error. The new row takes index 2 and pushes the former row 2
        // down.
        QCOMPARE(g.AddItem(QStringLiteral("x\tnew\tA\tB\tC-dropped"), 2), 2);
        QCOMPARE(column(g, 1), (QStringList{"r1", "new", "r2", "r3"}));
        QCOMPARE(g.TextMatrix(2, 3), QStringLiteral("B"));
        g.SetRowData(1, 11);
        g.SetRowPosition(1, 4); // the first data row to the end, with its data
        QCOMPARE(column(g, 1), (QStringList{"new", "r2", "r3", "r1"}));
        QCOMPARE(g.RowData(4).toInt(), 11);
        g.SetRowPosition(4, 1);
        QCOMPARE(column(g, 1), (QStringList{"r1", "new", "r2", "r3"}));
        // The cursor stands on "r2" at row 3 when row 2, "new", is removed above it, so its number
        // must drop to 2.
        g.Select(3, 1);
        g.RemoveItem(2);
        QCOMPARE(column(g, 1), (QStringList{"r1", "r2", "r3"}));
        QCOMPARE(g.Row(), 2); // the cursor stays on "r2"
        // Removing from the bottom up keeps the remaining indexes valid. When the last data row
        // goes the cursor becomes -1, as it does when SetRows cuts the data rows away.
        g.RemoveItem(3);
        g.RemoveItem(2);
        g.RemoveItem(1);
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.Row(), -1);
    }

    // Rows added one at a time (by Rows or AddItem) move the row storage a
    // logarithmic number of times, not once per row.
    void rowsGrowGeometrically()
    {
        // With storage that doubles, 100000 rows need about 17 moves, since 2 to the power of 17
        // is 131072. The limit of 20 leaves a little room, while growth by a fixed step would go
        // far beyond it.
        const int rows = 100000;
        GridModel bySetRows;
        shape(bySetRows, 0);
        // The moves made while the grid was being shaped are taken off, so that the limit measures
        // the loop.
        const int before = bySetRows.RowStorageMoves();
        for (int r = 1; r <= rows; ++r)
            bySetRows.SetRows(r + 1);
        QCOMPARE(bySetRows.Rows(), rows + 1);
        QVERIFY2(bySetRows.RowStorageMoves() - before <= 20, qPrintable(QString::number(bySetRows.RowStorageMoves())));

        GridModel byAddItem;
        shape(byAddItem, 0);
        for (int r = 1; r <= rows; ++r)
            byAddItem.AddItem(QStringLiteral("\tr%1").arg(r));
        // Here the moves made by shaping the grid are counted in, and the total must still stay
        // within 20.
        QVERIFY2(byAddItem.RowStorageMoves() <= 20, qPrintable(QString::number(byAddItem.RowStorageMoves())));
        QCOMPARE(byAddItem.TextMatrix(rows, 1), QStringLiteral("r%1").arg(rows));

        // Shrinking and growing back within the storage moves nothing.
        const int moves = bySetRows.RowStorageMoves();
        // The grid held 100001 rows, so going down to 10 and back up to 100000 fits the storage it
        // already has. This holds only if shrinking keeps the storage; the count of moves must be
        // the same afterwards.
        bySetRows.SetRows(10);
        bySetRows.SetRows(rows);
        QCOMPARE(bySetRows.RowStorageMoves(), moves);
        QCOMPARE(bySetRows.TextMatrix(rows - 1, 1), QString());
    }

    // The call replaces a whole row: a column without a text is emptied instead of left alone, and
    // texts beyond the last column are dropped. An empty list therefore clears the row, including
    // its fixed column.
    void rowTextsAtOnce_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected"); // columns 0..3 after the call
        QTest::newRow("every column") << QStringList{"a", "b", "c", "d"} << QStringList{"a", "b", "c", "d"};
        QTest::newRow("fewer: the rest empty") << QStringList{"a", "b"} << QStringList{"a", "b", "", ""};
        QTest::newRow("more: the rest dropped") << QStringList{"a", "b", "c", "d", "e"} << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty ones inside and at the end") << QStringList{"", "b", "", ""} << QStringList{"", "b", "", ""};
        QTest::newRow("none") << QStringList{} << QStringList{"", "", "", ""};
    }

    void rowTextsAtOnce()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        GridModel g;
        shape(g, 2);
        // Old texts in all four columns make a column that the call skipped visible, since it
        // would still read "old" and its number.
        for (int c = 0; c < 4; ++c)
            g.SetTextMatrix(1, c, QStringLiteral("old%1").arg(c));
        QSignalSpy cells(&g, &GridModel::cellsChanged);
        g.SetRowTexts(1, std::vector<QString>(texts.begin(), texts.end()));
        // One notification for the whole row, not one for each of its four cells, so views repaint
        // once.
        QCOMPARE(cells.count(), 1);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(g.TextMatrix(1, c), expected[c]);
        QCOMPARE(column(g, 1).last(), QStringLiteral("r2")); // the next row keeps its texts
        // Two data rows and the header make Rows 3, so row 3 is the first index past the end.
        QCOMPARE(ErrorOf([&] { g.SetRowTexts(3, {}); }), 381);
    }

    // A row carries either a plain value or a shared object. Setting one takes away the other:
    // with an object set RowData reads as invalid, and with a number set RowObject gives null.
    void rowDataNumberOrObject()
    {
        GridModel g;
        shape(g, 2);
        g.SetRowData(1, -2);
        QCOMPARE(g.RowData(1).toInt(), -2);
        auto line = std::make_shared<Line>();
        line->qty = 3;
        g.SetRowObject(2, line);
        QVERIFY(!g.RowData(2).isValid());
        // The same pointer comes back, not a copy, so a change made through the grid is seen by
        // everyone who holds the object.
        QCOMPARE(g.RowObject<Line>(2).get(), line.get());
        QVERIFY(!g.RowObject<QString>(2)); // another type gives null
        g.RowObject<Line>(2)->qty = 5;     // shared, not copied
        QCOMPARE(line->qty, 5);
        // The object moves with its row, and goes when a number replaces it.
        g.SetRowPosition(2, 1);
        QCOMPARE(g.RowObject<Line>(1).get(), line.get());
        g.SetRowData(1, 9);
        QVERIFY(!g.RowObject<Line>(1));
        // A count of 1 means the test holds the last reference: replacing the object made the grid
        // release it.
        QCOMPARE(line.use_count(), 1);
    }

    // Objects made on first use: once per row, with the row's number, as
    // the row is asked for wherever it has moved; setting an object or data
    // first means the maker is never asked for that row; a row removed or
    // cut away lets its maker go.
    void rowObjectsMadeOnFirstUse()
    {
        // Stands in for code that builds row objects from a record number. It notes the numbers in
        // the order they are asked for, which shows when the grid calls it and how often.
        struct Maker : RowObjectMaker {
            QList<quint32> asked;
            std::shared_ptr<void> Make(quint32 n, const std::type_info*& type) override
            {
                asked << n;
                // The object is returned as a pointer to void, so its real type has to be reported
                // next to it. The grid depends on this to answer null when a caller asks for
                // another type.
                type = &typeid(Line);
                auto line = std::make_shared<Line>();
                line->qty = int(n);
                return line;
            }
        };
        GridModel g;
        shape(g, 4);
        auto maker = std::make_shared<Maker>();
        // Rows 1 to 4 get the numbers 11 to 14. Nothing is made yet; each row just remembers the
        // maker and its number.
        for (int r = 1; r <= 4; ++r)
            g.SetRowObjectMaker(r, maker, quint32(10 + r));
        QVERIFY(g.RowObjectPending(1));
        g.SetRowPosition(4, 1); // rows 4, 1, 2, 3
        // The former row 4 now stands at row 1 and brought its number 14 with it. The number
        // belongs to the row and is not worked out from its present position.
        QCOMPARE(g.RowObject<Line>(1)->qty, 14);
        QVERIFY(!g.RowObjectPending(1));
        const std::shared_ptr<Line> first = g.RowObject<Line>(1);
        QCOMPARE(g.RowObject<Line>(1), first);
        // Asking for the wrong type still makes the maker run, here with 11 for the former row 1.
        // The object is kept, so the next line finds it without a second call.
        QVERIFY(!g.RowObject<QString>(2)); // made all the same, of its own type
        QCOMPARE(g.RowObject<Line>(2)->qty, 11);
        // HasRowObject makes a pending object as well. The 12 at the end of the expected list
        // comes from this call.
        QVERIFY(g.HasRowObject(3));
        // Row 4 has not been asked for yet, so setting a number replaces its pending object. Its
        // number, 13, must therefore be missing from the list of requests.
        g.SetRowData(4, 7);
        QVERIFY(!g.RowObject<Line>(4));
        QCOMPARE(maker->asked, (QList<quint32>{14, 11, 12}));
        // With the data rows gone the grid may hold no reference to the maker, neither from rows
        // whose object was made nor from the one given a number; the test's own pointer is the
        // last.
        g.SetRows(1);
        QCOMPARE(maker.use_count(), 1);
    }

    // Cell settings are written over a range of first row, first column, last row and last column.
    // Leaving out the last two means a single cell, and leaving out all four means the current
    // cell.
    void cellsOverRanges()
    {
        GridModel g;
        shape(g, 3);
        QCOMPARE(g.CellBackColor(1, 1), qint64(0x80000005)); // the grid's until set
        g.SetCell(cpBackColor, qint64(0x80000018), 1, 1, 1, 3);
        QCOMPARE(g.Cell(cpBackColor, 1, 1, 1, 3).toLongLong(), qint64(0x80000018));
        QCOMPARE(g.CellBackColor(1, 3), qint64(0x80000018));
        QCOMPARE(g.CellBackColor(2, 1), qint64(0x80000005));
        g.SetCell(cpText, QStringLiteral("z"), 2, 2, 3, 3);
        // Reading the text of a range joins columns with a tab and rows with a carriage return,
        // with no separator at the end. The "r" after the carriage return belongs to the text
        // "r3".
        QCOMPARE(g.Cell(cpText, 2, 1, 3, 3).toString(), QStringLiteral("r2\tz\tz\rr3\tz\tz"));
        QImage pic(16, 16, QImage::Format_ARGB32);
        pic.fill(Qt::red);
        g.SetCell(cpPicture, pic, 1, 0);
        g.SetCell(cpPictureAlignment, int(alCenterCenter), 1, 0);
        QCOMPARE(g.CellPicture(1, 0).size(), QSize(16, 16));
        QCOMPARE(g.CellPictureAlignment(1, 0), int(alCenterCenter));
        // An invalid QVariant takes the picture away again; the getter then returns a null image.
        g.SetCell(cpPicture, QVariant(), 1, 0);
        QVERIFY(g.CellPicture(1, 0).isNull());
        g.SetCell(cpData, QStringLiteral("Pub_Unit"), 1, 1);
        QCOMPARE(g.Cell(cpData, 1, 1).toString(), QStringLiteral("Pub_Unit"));
        // A cell's colour moves with its row.
        g.SetRowPosition(1, 3);
        QCOMPARE(g.CellBackColor(3, 2), qint64(0x80000018));
        QCOMPARE(g.Cell(cpData, 3, 1).toString(), QStringLiteral("Pub_Unit"));
        // The current cell is the default range.
        g.Select(2, 2);
        // With no coordinates given, the colour goes to the cell selected just above. That cell
        // belongs to the former row 3, which is why its text reads "z".
        g.SetCell(cpForeColor, 0xFF0000);
        QCOMPARE(g.CellForeColor(2, 2), qint64(0xFF0000));
        QCOMPARE(g.Text(), QStringLiteral("z"));
    }

    // How a text turns into a number depends on the column's type. Digit grouping is skipped, a
    // text column gives its leading number, a ticked check cell counts as -1, and a date becomes
    // its day number with the time as a fraction: half a day after day 1 is 1.5.
    void valueMatrix_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << int(dtDouble) << QStringLiteral("12.5") << 12.5;
        QTest::newRow("grouped") << int(dtDouble) << QStringLiteral("1,234.5") << 1234.5;
        QTest::newRow("leading number") << int(dtString) << QStringLiteral("12kg") << 12.0;
        QTest::newRow("empty") << int(dtDouble) << QString() << 0.0;
        QTest::newRow("checked") << int(dtBoolean) << QStringLiteral("True") << -1.0;
        QTest::newRow("checked -1") << int(dtBoolean) << QStringLiteral("-1") << -1.0;
        QTest::newRow("unchecked") << int(dtBoolean) << QStringLiteral("0") << 0.0;
        QTest::newRow("date") << int(dtDate) << QStringLiteral("2024-03-01") << 45352.0;
        QTest::newRow("date and time") << int(dtDate) << QStringLiteral("1899-12-31 12:00") << 1.5;
    }
    void valueMatrix()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(double, value);
        GridModel g;
        shape(g, 1);
        g.SetColDataType(2, type);
        g.SetTextMatrix(1, 2, text);
        QCOMPARE(g.ValueMatrix(1, 2), value);
    }

    // The column format changes what is shown and leaves the stored text alone. A text that is no
    // number, such as a totals caption, passes through as it is, so a numeric column may hold
    // captions in some of its rows.
    void displayUsesColumnFormat()
    {
        GridModel g;
        shape(g, 2);
        g.SetColDataType(2, dtDouble);
        g.SetColFormat(2, QStringLiteral("0.00"));
        g.SetTextMatrix(1, 2, QStringLiteral("3.5"));
        g.SetTextMatrix(2, 2, QStringLiteral("合计"));
        g.SetTextMatrix(0, 2, QStringLiteral("7"));
        QCOMPARE(g.DisplayText(1, 2), QStringLiteral("3.50"));
        QCOMPARE(g.DisplayText(2, 2), QStringLiteral("合计"));
        QCOMPARE(g.DisplayText(0, 2), QStringLiteral("7")); // headers as they are
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("3.5"));
    }

    // Whether a cell merges depends on three things: the mode of the grid, the merge flag of its
    // row or column, and equal texts in neighbouring cells. The test keeps the flags fixed and
    // changes the mode, then the texts.
    void merges()
    {
        GridModel g;
        g.SetCols(5);
        g.SetRows(2);
        g.SetFixedRows(2);
        g.SetFixedCols(1);
        // Header: "数量" over two columns in row 0, "名称" in both header rows of column 1.
        const QStringList h0{"", QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("数量"), "X"};
        const QStringList h1{"", QStringLiteral("名称"), QStringLiteral("入"), QStringLiteral("出"), "X"};
        for (int c = 0; c < 5; ++c) {
            g.SetTextMatrix(0, c, h0[c]);
            g.SetTextMatrix(1, c, h1[c]);
        }
        // The leading tab leaves the fixed column empty. Rows 2 to 4 then read A 1 3, A 1 2 and B
        // 1 2, which gives equal neighbours below each other in columns 1, 2 and 3.
        g.AddItem(QStringLiteral("\tA\t1\t3"));
        g.AddItem(QStringLiteral("\tA\t1\t2"));
        g.AddItem(QStringLiteral("\tB\t1\t2"));
        g.SetMergeRow(0, true);
        g.SetMergeRow(1, true);
        for (int r = 2; r < 5; ++r)
            g.SetMergeRow(r, true);
        for (int c = 1; c < 4; ++c)
            g.SetMergeCol(c, true);

        // The mode has the last word: the two equal header cells stay apart although the flag of
        // their row is set.
        g.SetMergeCells(mergeNever);
        QVERIFY(g.MergedRange(0, 2).single());

        g.SetMergeCells(mergeFixedOnly);
        // A span lists first row, first column, last row and last column. Asking for either cell
        // of a block gives the whole block, so the right-hand cell reports that it starts at
        // column 2.
        QCOMPARE(g.MergedRange(0, 3), (GridModel::Span{0, 2, 0, 3}));
        QCOMPARE(g.MergedRange(1, 1), (GridModel::Span{0, 1, 1, 1})); // one above the other
        QCOMPARE(g.MergedRange(1, 2), (GridModel::Span{1, 2, 1, 2}));
        QVERIFY(g.MergedRange(2, 1).single()); // data cells never merge in this mode
        QVERIFY(g.MergedRange(2, 2).single());

        // In this mode a cell joins the one below it only if the cells to its left join over the
        // same rows. The three equal 1s in column 2 therefore break where column 1 goes from A to
        // B.
        g.SetMergeCells(mergeRestrictColumns);
        QCOMPARE(g.MergedRange(2, 1), (GridModel::Span{2, 1, 3, 1}));  // A over A
        QCOMPARE(g.MergedRange(3, 2), (GridModel::Span{2, 2, 3, 2}));  // 1 over 1, left cells merged
        QCOMPARE(g.MergedRange(4, 2), (GridModel::Span{4, 2, 4, 2}));  // B's 1: left cell differs
        QCOMPARE(g.MergedRange(2, 2), (GridModel::Span{2, 2, 3, 2}));
        QVERIFY(g.MergedRange(2, 3).single());
        QVERIFY(g.MergedRange(3, 3).single()); // 2 over 2, but the cells to the left do not merge
        // "1\t1" side by side in row 2 merge across (the row merges): 2..3.
        g.SetTextMatrix(2, 3, QStringLiteral("1"));
        QCOMPARE(g.MergedRange(2, 3), (GridModel::Span{2, 2, 2, 3}));
        // An empty cell never merges.
        g.SetTextMatrix(2, 4, QString());
        g.SetTextMatrix(3, 4, QString());
        QVERIFY(g.MergedRange(2, 4).single());
    }

    // Long blocks and rows that merge across a hidden column: the block runs
    // over every row that holds the same cells.
    void mergesOverLongRunsAndHiddenColumns()
    {
        // A single question about a cell in the middle has to find the ends of a run of 3000 rows
        // in both directions, so this also covers merging over a long stretch.
        GridModel g;
        shape(g, 0, 5);
        // Notifications are held back while the rows are added, as code that fills a large grid
        // would do.
        g.SetRedraw(false);
        const int n = 3000;
        for (int i = 0; i < n; ++i)
            g.AddItem(QStringLiteral("%1\tA\tB\tC\tC").arg(i));
        g.SetRedraw(true);
        for (int c = 1; c < 5; ++c)
            g.SetMergeCol(c, true);
        g.SetMergeCells(mergeRestrictColumns);
        QCOMPARE(g.MergedRange(n / 2, 3), (GridModel::Span{1, 3, n, 3}));
        QCOMPARE(g.MergedRange(n, 2), (GridModel::Span{1, 2, n, 2}));
        // One different text in column 1 cuts the run of column 3 into rows 1 to 99, row 100 alone
        // and rows 101 to 3000, although column 3 itself did not change.
        g.SetTextMatrix(100, 1, QStringLiteral("Z")); // the left column splits the blocks to its right
        QCOMPARE(g.MergedRange(50, 3), (GridModel::Span{1, 3, 99, 3}));
        QCOMPARE(g.MergedRange(100, 3), (GridModel::Span{100, 3, 100, 3}));
        QCOMPARE(g.MergedRange(n, 3), (GridModel::Span{101, 3, n, 3}));
        // Rows merging across: C C side by side, with a hidden column between them.
        g.SetTextMatrix(100, 1, QStringLiteral("A"));
        g.SetTextMatrix(1, 3, QStringLiteral("C"));
        g.SetTextMatrix(2, 3, QStringLiteral("C"));
        // Only rows 1 and 2 merge across. Row 3 holds the same texts but lacks the flag, so the
        // block that covers both columns ends after row 2.
        g.SetMergeRow(1, true);
        g.SetMergeRow(2, true);
        QCOMPARE(g.MergedRange(1, 4), (GridModel::Span{1, 3, 2, 4}));
        // A hidden column cannot be the start of a visible block. The span moves its first column
        // from 3 to 4 and keeps its two rows.
        g.SetColHidden(3, true);
        QCOMPARE(g.MergedRange(1, 4), (GridModel::Span{1, 4, 2, 4}));
    }

    void selectionOrder()
    {
        GridModel g;
        shape(g, 6);
        // In list box mode rows are picked one by one, and the grid remembers the order of the
        // clicks next to the plain row order. SelectedRow gives ascending rows unless its second
        // argument asks for the order of picking: clicks on 5, 2 and 4 read as 2, 4, 5 or as 5, 2,
        // 4.
        g.SetSelectionMode(selListBox);
        g.UserMouseDown(5, 1);
        g.UserMouseDown(2, 1, ui::vbLeftButton, ui::vbCtrlMask);
        g.UserMouseDown(4, 1, ui::vbLeftButton, ui::vbCtrlMask);
        QCOMPARE(g.SelectedRows(), 3);
        QList<int> asc, order;
        for (int i = 0; i < 3; ++i) {
            asc << g.SelectedRow(i);
            order << g.SelectedRow(i, true);
        }
        QCOMPARE(asc, (QList<int>{2, 4, 5}));
        QCOMPARE(order, (QList<int>{5, 2, 4}));
        QVERIFY(g.IsSelected(4));
        QVERIFY(!g.IsSelected(3));
        // Ctrl on a selected row takes it out; a plain click starts afresh.
        g.UserMouseDown(2, 1, ui::vbLeftButton, ui::vbCtrlMask);
        QCOMPARE(g.SelectedRows(), 2);
        g.UserMouseDown(3, 1);
        QCOMPARE(g.SelectedRows(), 1);
        QCOMPARE(g.SelectedRow(0), 3);
        // Shift extends from the current row.
        g.UserMouseDown(6, 1, ui::vbLeftButton, ui::vbShiftMask);
        QCOMPARE(g.SelectedRows(), 4);
        // The index counts selected rows, not grid rows: with four selected, 0 to 3 are good and 4
        // raises the error.
        QCOMPARE(ErrorOf([&] { g.SelectedRow(4); }), 381);
    }

    // Outside list box mode the selected rows are the range between the cursor and its far end,
    // together with rows flagged one by one. Both sources feed the same count and the same
    // ascending list.
    void rangeSelectionAndFlags()
    {
        GridModel g;
        shape(g, 6);
        g.Select(2, 1, 4, 3);
        QCOMPARE(g.SelectedRows(), 3);
        QCOMPARE(g.SelectedRow(0), 2);
        QCOMPARE(g.SelectedRow(2), 4);
        // Rows flagged by code (children of a selected node) count as well.
        g.SetIsSelected(6, true);
        QCOMPARE(g.SelectedRows(), 4);
        QCOMPARE(g.SelectedRow(3), 6);
        // Reducing the selection to the current row.
        g.SetRowSel(g.Row());
        g.SetIsSelected(6, false);
        QCOMPARE(g.SelectedRows(), 1);
        // Select all: every data cell.
        g.SelectAll();
        QCOMPARE(g.SelectedRows(), 6);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.ColSel(), 3);
        // Select all on a grid without data rows must select nothing, and not fall back to the
        // header.
        GridModel empty;
        shape(empty, 0);
        empty.SelectAll();
        QCOMPARE(empty.SelectedRows(), 0);
        // With selection switched off, the cursor still moves to row 3 but SelectAll has no
        // effect, so just the current row counts.
        g.SetAllowSelection(false);
        g.Select(3, 1);
        g.SelectAll();
        QCOMPARE(g.SelectedRows(), 1);
    }

    // A start of -1 searches from the first data row, and a start of 0 still passes over the
    // header. Without full match a text is found by its beginning: "Al" gives Alpha in row 1, or
    // Alps in row 4 when the search starts at row 2. A column of -1 looks in the row data instead
    // of the texts.
    void findRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("row");
        QTest::newRow("full match") << "Beta" << -1 << 2 << true << true << 2;
        QTest::newRow("case differs") << "beta" << -1 << 2 << true << true << -1;
        QTest::newRow("case ignored") << "beta" << -1 << 2 << false << true << 2;
        QTest::newRow("partial") << "Al" << -1 << 2 << true << false << 1;
        QTest::newRow("from a later row") << "Al" << 2 << 2 << true << false << 4;
        QTest::newRow("header not searched") << "Name" << 0 << 2 << true << true << -1;
        QTest::newRow("row data") << "30" << -1 << -1 << true << true << 3;
        QTest::newRow("absent") << "Gamma" << -1 << 2 << true << true << -1;
    }
    void findRow()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, col);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, full);
        QFETCH(int, row);
        GridModel g;
        shape(g, 0);
        g.SetTextMatrix(0, 2, QStringLiteral("Name"));
        int i = 0;
        for (const char* t : {"Alpha", "Beta", "Delta", "Alps"}) {
            const int r = g.AddItem(QStringLiteral("\t\t") + QLatin1String(t));
            // The data of rows 1 to 4 are the numbers 10, 20, 30 and 40. The search for the text
            // "30" has to match the number 30 and give row 3.
            g.SetRowData(r, (++i) * 10);
        }
        QCOMPARE(g.FindRow(text, start, col, caseSensitive, full), row);
    }

    // The texts are chosen so that plain text order would give a wrong result: as texts "100"
    // comes before "9", and "2024-01-10" before "2024-1-5". Order 1 is ascending and 2 descending.
    // Ticked check cells come first when ascending because they count as -1 against 0.
    void sort_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("numbers as numbers") << int(dtDouble) << QStringList{"10", "9", "100", "-1"} << 1
                                            << QStringList{"-1", "9", "10", "100"};
        QTest::newRow("descending") << int(dtLong) << QStringList{"10", "9", "100", "-1"} << 2
                                    << QStringList{"100", "10", "9", "-1"};
        QTest::newRow("dates as dates") << int(dtDate) << QStringList{"2024-1-5", "2023-12-31", "2024-01-10"} << 1
                                        << QStringList{"2023-12-31", "2024-1-5", "2024-01-10"};
        QTest::newRow("texts") << int(dtString) << QStringList{"b", "A", "c"} << 1 << QStringList{"A", "b", "c"};
        QTest::newRow("empty first") << int(dtDouble) << QStringList{"2", "", "1"} << 1 << QStringList{"", "1", "2"};
        QTest::newRow("check cells") << int(dtBoolean) << QStringList{"False", "True", "False"} << 1
                                     << QStringList{"True", "False", "False"};
    }
    void sort()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(int, order);
        QFETCH(QStringList, sorted);
        GridModel g;
        shape(g, 0);
        g.SetTextMatrix(0, 2, QStringLiteral("head"));
        g.SetColDataType(2, type);
        for (int i = 0; i < texts.size(); ++i) {
            const int r = g.AddItem(QStringLiteral("\t\t") + texts[i]);
            // The row data repeats the text of the sorted column. If the sort moved texts without
            // their rows, the comparison after it would fail.
            g.SetRowData(r, texts[i]);
        }
        g.Sort(2, order);
        QCOMPARE(column(g, 2), sorted);
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("head"));
        for (int r = 1; r < g.Rows(); ++r)
            QCOMPARE(g.RowData(r).toString(), g.TextMatrix(r, 2)); // rows move whole
    }

    // Header clicks sort only with an explorer bar set. The first click on a column sorts it
    // ascending and the next one turns the order round, and SortCol and SortOrderOf report the
    // state that the header arrow needs.
    void headerClickSortsAndToggles()
    {
        GridModel g;
        shape(g, 0);
        g.SetColDataType(1, dtLong);
        for (const char* t : {"3", "1", "2"})
            g.AddItem(QStringLiteral("\t") + QLatin1String(t));
        g.UserHeaderClick(1);
        QCOMPARE(column(g, 1), (QStringList{"3", "1", "2"})); // no explorer bar: no sort
        g.SetExplorerBar(exSortAndMove);
        // A mouse press on the fixed row has to lead to the same sort as UserHeaderClick, which
        // the remaining clicks use directly.
        g.UserMouseDown(0, 1); // a click on the header
        QCOMPARE(column(g, 1), (QStringList{"1", "2", "3"}));
        QCOMPARE(g.SortCol(), 1);
        QCOMPARE(g.SortOrderOf(), int(sortAscending));
        g.UserHeaderClick(1);
        QCOMPARE(column(g, 1), (QStringList{"3", "2", "1"}));
        QCOMPARE(g.SortOrderOf(), int(sortDescending));
        // A handler may refuse the sort.
        connect(&g, &GridModel::BeforeSort, &g, [](int, int& order) { order = sortNone; });
        g.UserHeaderClick(1);
        // The handler changes the order through its reference argument. With sortNone the rows
        // keep the descending order of the previous click.
        QCOMPARE(column(g, 1), (QStringList{"3", "2", "1"}));
    }

    // In an outline, siblings are compared with each other and each carries the rows below it. A
    // flat descending sort would mix the levels and leave children under the wrong parent.
    void sortKeepsSubtreesTogether()
    {
        GridModel g;
        tree(g);
        g.SetExplorerBar(exSort);
        g.UserHeaderClick(1); // ascending: A, B, C as they are
        g.UserHeaderClick(1); // descending: siblings reversed at every level, each with its subtree
        QCOMPARE(column(g, 1), (QStringList{"C", "B", "B1", "A", "A2", "A1", "A1a"}));
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            QCOMPARE(g.RowData(r).toString(), g.TextMatrix(r, 1));
        // Beyond the order of the texts, the tree itself must still be right: A has its two
        // children, and A1a is still reached from A1.
        QCOMPARE(g.GetNode(g.FindRow("A", -1, 1)).Children(), 2);
        QCOMPARE(g.TextMatrix(g.GetNodeRow(g.FindRow("A1", -1, 1), ntFirstChild), 1), QStringLiteral("A1a"));
    }

    // The expected text is empty where there is no such relative. Siblings share the same parent,
    // so the next sibling of A is B, past A's whole subtree, while A2 has none because B belongs
    // to a different level.
    void outlineRelations_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("relation");
        QTest::addColumn<QString>("to");
        QTest::newRow("parent") << "A1a" << int(ntParent) << "A1";
        QTest::newRow("top has no parent") << "B" << int(ntParent) << "";
        QTest::newRow("first child") << "A" << int(ntFirstChild) << "A1";
        QTest::newRow("last child") << "A" << int(ntLastChild) << "A2";
        QTest::newRow("leaf has no child") << "C" << int(ntFirstChild) << "";
        QTest::newRow("last sibling") << "A" << int(ntLastSibling) << "C";
        QTest::newRow("next sibling skips subtree") << "A" << int(ntNextSibling) << "B";
        QTest::newRow("next of last") << "A2" << int(ntNextSibling) << "";
        QTest::newRow("previous sibling") << "C" << int(ntPreviousSibling) << "B";
        QTest::newRow("first sibling") << "A2" << int(ntFirstSibling) << "A1";
    }
    void outlineRelations()
    {
        QFETCH(QString, from);
        QFETCH(int, relation);
        QFETCH(QString, to);
        GridModel g;
        tree(g);
        const int r = g.FindRow(from, -1, 1);
        // The same question is asked through a node handle and through row numbers, and the two
        // must agree. An invalid node reports row -1, which is also what GetNodeRow gives for a
        // missing relative.
        const GridNode n = g.GetNode(r).GetNode(relation);
        QCOMPARE(n.IsValid() ? g.TextMatrix(n.Row(), 1) : QString(), to);
        QCOMPARE(g.GetNodeRow(r, relation), n.Row());
    }

    // Next and previous siblings agree with the children lists, for regular
    // levels and for levels that jump.
    void siblingWalks_data()
    {
        // The entries are outline levels from row 1 on, with -1 for a plain row that is no node.
        // No particular relatives are expected; the walks in the different directions only have to
        // agree with each other.
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("regular") << QList<int>{0, 1, 2, 1, 0, 1, 0};
        QTest::newRow("jumps down") << QList<int>{0, 3, 2, 2, 0};
        QTest::newRow("deeper first sibling") << QList<int>{0, 2, 4, 3, 2, 1, 3, 0};
        QTest::newRow("first node deep") << QList<int>{2, 1, 0, 1};
        QTest::newRow("plain rows between") << QList<int>{0, -1, 1, -1, -1, 1, 0, -1};
    }
    void siblingWalks()
    {
        QFETCH(QList<int>, levels);
        GridModel g;
        shape(g, 0, 3);
        for (int level : levels) {
            const int r = g.AddItem(QStringLiteral("\tx"));
            // A plain row is left without the subtotal mark. It lies inside the outline but must
            // be stepped over by the sibling walks.
            if (level >= 0) {
                g.SetIsSubtotal(r, true);
                g.SetRowOutlineLevel(r, level);
            }
        }
        int nodes = 0;
        for (int r = 1; r < g.Rows(); ++r) {
            if (!g.IsSubtotal(r))
                continue;
            ++nodes;
            // The chain from the first sibling reaches the last one, through r.
            const int parent = g.GetNodeRow(r, ntParent);
            // One chain runs forward from the first sibling, the other backward from the last with
            // each row put in front. Both end up in ascending order and can be compared directly.
            QList<int> chain;
            for (int s = g.GetNodeRow(r, ntFirstSibling); s >= 0; s = g.GetNodeRow(s, ntNextSibling))
                chain << s;
            QList<int> back;
            for (int s = g.GetNodeRow(r, ntLastSibling); s >= 0; s = g.GetNodeRow(s, ntPreviousSibling))
                back.prepend(s);
            QCOMPARE(back, chain);
            QVERIFY(chain.contains(r));
            QCOMPARE(chain.last(), g.GetNodeRow(r, ntLastSibling));
            // Top nodes have no parent to count their children, so the length of the chain is
            // checked only below a parent.
            if (parent >= 0)
                QCOMPARE(int(chain.size()), g.GetNode(parent).Children());
            for (int s : chain)
                QCOMPARE(g.GetNodeRow(s, ntParent), parent);
        }
        // Guards the test itself: if no row had become a node, the loop would have checked nothing
        // and still passed.
        QVERIFY(nodes > 0);
    }

    // A node handle is bound to its row and not to a row number. It has to stay right while other
    // rows are inserted above it, and turn invalid when its own row is removed.
    void nodesChildrenAndAdd()
    {
        GridModel g;
        tree(g);
        // Children counts direct children: A1a is below A1, so A has 2 and not 3.
        QCOMPARE(g.GetNode(1).Children(), 2);   // A
        QCOMPARE(g.GetNode(5).Children(), 1);   // B
        QVERIFY(!g.GetNode(0).IsValid());       // a fixed row
        g.SetIsSubtotal(7, false);              // C is a plain row now
        QVERIFY(!g.GetNode(7).IsValid());
        // Adding through an invalid node gives back an invalid node and inserts nothing. A stray
        // row would show up in the list of texts compared further down.
        QCOMPARE(g.GetNode(7).AddNode(ntNextSibling).Row(), -1);
        g.SetIsSubtotal(7, true);

        GridNode a = g.GetNode(1);
        // The last child goes behind the whole subtree of A, which ends with A2 in row 4. It takes
        // row 5 and its level from the place it is given, one below A.
        GridNode last = a.AddNode(ntLastChild, QStringLiteral("A3"));
        QCOMPARE(last.Row(), 5); // after A2, before B
        QCOMPARE(last.Level(), 1);
        QCOMPARE(a.Children(), 3);
        GridNode first = a.AddNode(ntFirstChild, QStringLiteral("A0"));
        QCOMPARE(first.Row(), 2);
        QCOMPARE(a.GetNode(ntFirstChild), first);
        QCOMPARE(last.Row(), 6); // the handle follows its row
        // The next sibling of A is put behind all of A's descendants, at row 7, and not directly
        // under A. B and what follows move down.
        GridNode next = a.AddNode(ntNextSibling, QStringLiteral("AB"));
        QCOMPARE(g.TextMatrix(next.Row(), 1), QStringLiteral("AB"));
        QCOMPARE(next.Level(), 0);
        QCOMPARE(column(g, 1), (QStringList{"A", "A0", "A1", "A1a", "A2", "A3", "AB", "B", "B1", "C"}));
        QVERIFY(g.IsSubtotal(next.Row()));
        // A removed row's handle is no longer valid.
        g.RemoveItem(next.Row());
        QVERIFY(!next.IsValid());
        QCOMPARE(next.Row(), -1);
    }

    void nodeMovesCarrySubtree_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("how");
        QTest::addColumn<QStringList>("expected");
        // The order when nothing moves. It is expected where a node has no sibling in the
        // direction asked for: a move never takes a node out of its parent.
        const QStringList same{"A", "A1", "A1a", "A2", "B", "B1", "C"};
        QTest::newRow("down over a subtree") << "A" << int(nmDown) << QStringList{"B", "B1", "A", "A1", "A1a", "A2", "C"};
        QTest::newRow("up") << "B" << int(nmUp) << QStringList{"B", "B1", "A", "A1", "A1a", "A2", "C"};
        QTest::newRow("last") << "A" << int(nmLast) << QStringList{"B", "B1", "C", "A", "A1", "A1a", "A2"};
        QTest::newRow("first") << "C" << int(nmFirst) << QStringList{"C", "A", "A1", "A1a", "A2", "B", "B1"};
        QTest::newRow("child down") << "A1" << int(nmDown) << QStringList{"A", "A2", "A1", "A1a", "B", "B1", "C"};
        QTest::newRow("first up stays") << "A" << int(nmUp) << same;
        QTest::newRow("last down stays") << "C" << int(nmDown) << same;
        QTest::newRow("only child stays") << "B1" << int(nmFirst) << same;
    }
    void nodeMovesCarrySubtree()
    {
        QFETCH(QString, node);
        QFETCH(int, how);
        QFETCH(QStringList, expected);
        GridModel g;
        tree(g);
        const int r = g.FindRow(node, -1, 1);
        // The cursor is placed on the node before the move so that the end of the test can see
        // cursor and selection arrive at the new row with it.
        g.Select(r, 1);
        GridNode n = g.GetNode(r);
        n.Move(how);
        QCOMPARE(column(g, 1), expected);
        for (int i = g.FixedRows(); i < g.Rows(); ++i)
            QCOMPARE(g.RowData(i).toString(), g.TextMatrix(i, 1));
        // The handle was taken before the move and must still lead to the same node.
        QCOMPARE(g.TextMatrix(n.Row(), 1), node);
        QCOMPARE(g.Row(), n.Row()); // the cursor goes with the moved node
        QCOMPARE(g.SelectedRow(0), n.Row());
    }

    // Collapsing by code and by the operator differ in their events: SetIsCollapsed raises none,
    // while UserSetCollapsed asks BeforeCollapse first and reports through AfterCollapse. Loading
    // children when a node opens depends on the second path.
    void collapseHidesSubtreeAndRaisesEvents()
    {
        GridModel g;
        tree(g);
        QCOMPARE(g.VisibleRows().size(), size_t(7));
        g.SetIsCollapsed(1, outlineCollapsed); // code: no events
        // Collapsing A hides rows 2 to 4, its children and the grandchild A1a. A itself stays in
        // sight, as do B, B1 and C.
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1, 5, 6, 7}));
        QVERIFY(!g.IsRowShown(3));
        QList<QPair<int, int>> after;
        // Captured by reference, so the same handler can refuse the first try and allow the later
        // ones.
        bool refuse = true;
        connect(&g, &GridModel::BeforeCollapse, &g, [&](int, int, bool& cancel) { cancel = refuse; });
        connect(&g, &GridModel::AfterCollapse, &g, [&](int row, int state) {
            after << qMakePair(row, state);
            // Lazy loading: the handler adds the children when the node opens.
            if (state == outlineExpanded && row == 5)
                g.GetNode(row).AddNode(ntLastChild, QStringLiteral("B2"));
        });
        // A refused change returns false, leaves the node collapsed and raises no AfterCollapse,
        // which is why the list of events below starts with the second try.
        QVERIFY(!g.UserSetCollapsed(1, outlineExpanded));
        QCOMPARE(g.IsCollapsed(1), int(outlineCollapsed));
        refuse = false;
        QVERIFY(g.UserSetCollapsed(1, outlineExpanded));
        g.SetIsCollapsed(5, outlineCollapsed);
        QVERIFY(g.UserSetCollapsed(5, outlineExpanded));
        // The two entries are the openings by the operator; the collapses made by code in between
        // left no trace. Opening row 5 also ran the handler that adds B2, so B now has two
        // children.
        QCOMPARE(after, (QList<QPair<int, int>>{{1, 0}, {5, 0}}));
        QCOMPARE(g.GetNode(5).Children(), 2);
        // A node collapsed inside a collapsed node stays hidden with it; the
        // inner state comes back when the outer node opens.
        g.SetIsCollapsed(2, outlineCollapsed);
        g.SetIsCollapsed(1, outlineCollapsed);
        QCOMPARE(g.VisibleIndexOf(2), -1);
        g.SetIsCollapsed(1, outlineExpanded);
        QVERIFY(g.IsRowShown(2));
        QVERIFY(!g.IsRowShown(3));
        QVERIFY(g.IsRowShown(4));
        // Hidden rows are left out as well.
        g.SetRowHidden(4, true);
        QVERIFY(!g.IsRowShown(4));
    }

    // One edit passes BeforeEdit, StartEdit, ValidateEdit and AfterEdit in that order, and a
    // handler that cancels ends the chain there with the old text kept. AfterEdit is raised only
    // for a text that was stored.
    void editSequence_data()
    {
        QTest::addColumn<QString>("cancelAt");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("result");
        QTest::newRow("plain") << "" << "" << QStringList{"BeforeEdit", "StartEdit", "ValidateEdit:new", "AfterEdit:new"}
                               << "new" << true;
        QTest::newRow("before edit cancels") << "BeforeEdit" << "" << QStringList{"BeforeEdit"} << "old" << false;
        QTest::newRow("start edit cancels") << "StartEdit" << "" << QStringList{"BeforeEdit", "StartEdit"} << "old"
                                            << false;
        QTest::newRow("validate cancels") << "ValidateEdit" << ""
                                          << QStringList{"BeforeEdit", "StartEdit", "ValidateEdit:new"} << "old" << false;
        QTest::newRow("validate changes text") << "" << "NEW"
                                               << QStringList{"BeforeEdit", "StartEdit", "ValidateEdit:new", "AfterEdit:NEW"}
                                               << "NEW" << true;
    }
    void editSequence()
    {
        QFETCH(QString, cancelAt);
        QFETCH(QString, replacement);
        QFETCH(QStringList, events);
        QFETCH(QString, stored);
        QFETCH(bool, result);
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbdMouse);
        g.SetTextMatrix(2, 2, QStringLiteral("old"));
        // Handlers write down their name as they run, so the comparison covers the order of the
        // events as well as which ones came.
        QStringList seen;
        connect(&g, &GridModel::BeforeEdit, &g, [&](int r, int c, bool& cancel) {
            QCOMPARE(r, 2);
            QCOMPARE(c, 2);
            seen << "BeforeEdit";
            cancel = cancelAt == "BeforeEdit";
        });
        connect(&g, &GridModel::StartEdit, &g, [&](int, int, bool& cancel) {
            seen << "StartEdit";
            cancel = cancelAt == "StartEdit";
        });
        connect(&g, &GridModel::ValidateEdit, &g, [&](int r, int c, bool& cancel) {
            seen << "ValidateEdit:" + g.EditText();
            QCOMPARE(g.TextMatrix(r, c), QStringLiteral("old")); // not yet stored
            cancel = cancelAt == "ValidateEdit";
            // A handler of ValidateEdit may put another text in the editor. That text is the one
            // stored, so AfterEdit already reads "NEW" from the cell.
            if (!replacement.isEmpty())
                g.SetEditText(replacement);
        });
        connect(&g, &GridModel::AfterEdit, &g, [&](int r, int c) { seen << "AfterEdit:" + g.TextMatrix(r, c); });
        // UserEdit plays a whole edit by the operator, from opening the cell to finishing, and
        // tells whether a text was stored.
        QCOMPARE(g.UserEdit(2, 2, QStringLiteral("new")), result);
        QCOMPARE(seen, events);
        QCOMPARE(g.TextMatrix(2, 2), stored);
        // UserEdit leaves no editor behind, even when validation refused the text. The cursor is
        // on the edited row in every case, including the one where BeforeEdit cancelled.
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.Row(), 2);
    }

    // FinishEdit asks ValidateEdit and returns false when refused, keeping the editor and its text
    // so that the operator can correct it. Anything that would leave the cell has to respect that
    // answer.
    void editorStaysOpenWhileValidationRefuses()
    {
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbd);
        connect(&g, &GridModel::ValidateEdit, &g, [&](int, int, bool& cancel) { cancel = g.EditText().isEmpty(); });
        g.Select(1, 2);
        QVERIFY(g.EditCell());
        g.SetEditText(QString());
        QVERIFY(!g.FinishEdit());
        QVERIFY(g.IsEditing());
        g.UserKeyDown(ui::vbKeyDown); // refused: the cursor does not leave the cell
        QCOMPARE(g.Row(), 1);
        g.SetEditText(QStringLiteral("ok"));
        QVERIFY(g.FinishEdit());
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("ok"));
        // Not editable: nothing opens.
        g.SetEditable(edNone);
        QVERIFY(!g.UserEdit(2, 2, QStringLiteral("y")));
        QCOMPARE(g.TextMatrix(2, 2), QString());
    }

    void typingOpensEditorAndCheckCellsToggle()
    {
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbdMouse);
        g.Select(1, 2);
        // A typed character opens the editor and becomes its text, so typing replaces what the
        // cell held. Return then finishes the edit.
        QCOMPARE(g.UserKeyPress('7'), int('7'));
        QVERIFY(g.IsEditing());
        QCOMPARE(g.EditText(), QStringLiteral("7"));
        g.UserKeyDown(ui::vbKeyReturn);
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("7"));
        g.SetColDataType(3, dtBoolean);
        // The spy starts after the text edit above, so the count of 2 comes from the two toggles
        // below.
        QSignalSpy after(&g, &GridModel::AfterEdit);
        // A click on a check cell toggles it at once without opening an editor, and still counts
        // as an edit. Space does the same to the cell under the cursor.
        g.UserMouseDown(2, 3);
        QVERIFY(g.CellChecked(2, 3));
        QCOMPARE(g.ValueMatrix(2, 3), -1.0);
        g.UserKeyDown(ui::vbKeySpace);
        QVERIFY(!g.CellChecked(2, 3));
        QCOMPARE(after.count(), 2);
    }

    // KeyDown handlers get the key code by reference: 0 swallows the key, and another code is
    // carried out in place of the one pressed. The cursor starts at (2, 2) in a grid whose column
    // 0 is fixed and whose last column is 3.
    void keyCodeChangedByHandler_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("replaced"); // -1: left as is
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("down moves") << int(ui::vbKeyDown) << -1 << 3 << 2;
        QTest::newRow("swallowed") << int(ui::vbKeyDown) << 0 << 2 << 2;
        QTest::newRow("down made right") << int(ui::vbKeyDown) << int(ui::vbKeyRight) << 2 << 3;
        QTest::newRow("left stops at fixed column") << int(ui::vbKeyLeft) << -1 << 2 << 1;
        QTest::newRow("end goes to the last column") << int(ui::vbKeyEnd) << -1 << 2 << 3;
    }
    void keyCodeChangedByHandler()
    {
        QFETCH(int, pressed);
        QFETCH(int, replaced);
        QFETCH(int, row);
        QFETCH(int, col);
        GridModel g;
        shape(g, 4);
        g.Select(2, 2);
        connect(&g, &GridModel::KeyDown, &g, [&](int& key, int) {
            if (replaced >= 0)
                key = replaced;
        });
        const int result = g.UserKeyDown(pressed);
        // The code left by the handler is returned, so the caller can tell a swallowed key from
        // one that was carried out.
        QCOMPARE(result, replaced >= 0 ? replaced : pressed);
        QCOMPARE(g.Row(), row);
        QCOMPARE(g.Col(), col);
    }

    void keyPressReplaced()
    {
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbd);
        g.Select(1, 2);
        // Refuses x by setting it to 0 and turns a into A. The editor must open with the changed
        // character, and a refused one must not open it at all.
        connect(&g, &GridModel::KeyPress, &g, [](int& key) { key = key == 'a' ? 'A' : (key == 'x' ? 0 : key); });
        QCOMPARE(g.UserKeyPress('x'), 0);
        QVERIFY(!g.IsEditing());
        QCOMPARE(g.UserKeyPress('a'), int('A'));
        QCOMPARE(g.EditText(), QStringLiteral("A"));
    }

    void rowColChangeEvents()
    {
        GridModel g;
        shape(g, 3);
        g.Select(1, 1);
        QList<QList<int>> seen;
        connect(&g, &GridModel::AfterRowColChange, &g,
                [&](int oR, int oC, int nR, int nC) { seen << QList<int>{oR, oC, nR, nC}; });
        QSignalSpy sel(&g, &GridModel::AfterSelChange);
        // The repeated SetRow changes nothing and raises nothing. The click changes row and column
        // together and raises one event for both, so four calls give three entries, each with the
        // old cell first.
        g.SetRow(3);
        g.SetRow(3); // unchanged: nothing
        g.SetCol(2);
        g.UserMouseDown(2, 3);
        QCOMPARE(seen, (QList<QList<int>>{{1, 1, 3, 1}, {3, 1, 3, 2}, {3, 2, 2, 3}}));
        QCOMPARE(sel.count(), 3);
        // BeforeMouseDown cancels the click.
        connect(&g, &GridModel::BeforeMouseDown, &g, [](int button, int, double, double, bool& cancel) {
            cancel = button == ui::vbRightButton;
        });
        QSignalSpy down(&g, &GridModel::MouseDown);
        // A cancelled press raises no MouseDown and leaves the cursor at row 2, but MouseRow
        // already names the row under the pointer, as a handler for a context menu may need.
        g.UserMouseDown(1, 1, ui::vbRightButton);
        QCOMPARE(down.count(), 0);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.MouseRow(), 1);
        g.UserMouseDown(1, 1);
        QCOMPARE(down.count(), 1);
        QCOMPARE(g.Row(), 1);
    }

    // A grid that was not scrolled shows its first scrolling row and column
    // after the fixed ones change; a scrolled one keeps its place.
    void fixedCountsKeepAnUnscrolledGridAtItsStart()
    {
        GridModel g;
        shape(g, 100);
        QCOMPARE(g.LeftCol(), 1);
        // Column 1 was the first scrolling column, so the grid counts as not scrolled and LeftCol
        // must follow the fixed count down to 0. If it stayed at 1, column 0 would be out of
        // sight.
        g.SetFixedCols(0);
        g.SetFixedRows(0);
        QCOMPARE(g.LeftCol(), 0);
        QCOMPARE(g.TopRow(), 0);
        g.SetFixedRows(2);
        QCOMPARE(g.TopRow(), 2);
        // The model has no window here, so the number of rows that fit has to be given. With it
        // the grid can be scrolled to row 40, and one fixed row fewer must not pull it back to the
        // start.
        g.SetVisibleRowCount(10);
        g.SetTopRow(40);
        g.SetFixedRows(1);
        QCOMPARE(g.TopRow(), 40);
    }

    // Scrolling and resizing by the operator ask a cancellable event first and return false when
    // refused, with position, size and the After events untouched.
    void scrollAndResizeCancel()
    {
        GridModel g;
        shape(g, 100);
        g.SetVisibleRowCount(10);
        QCOMPARE(g.TopRow(), 1);
        QCOMPARE(g.BottomRow(), 10);
        bool refuse = true;
        connect(&g, &GridModel::BeforeScroll, &g, [&](int, int, int, int, bool& cancel) { cancel = refuse; });
        connect(&g, &GridModel::BeforeUserResize, &g, [&](int, int, bool& cancel) { cancel = refuse; });
        QSignalSpy after(&g, &GridModel::AfterScroll);
        QSignalSpy resized(&g, &GridModel::AfterUserResize);
        QVERIFY(!g.UserScroll(50, 1));
        QCOMPARE(g.TopRow(), 1);
        // A row of -1 means that the column is resized; with -1 as the column, the row would be.
        QVERIFY(!g.UserResize(-1, 2, 3000));
        QCOMPARE(g.ColWidth(2), 960);
        refuse = false;
        QVERIFY(g.UserScroll(50, 1));
        QCOMPARE(g.TopRow(), 50);
        QCOMPARE(g.BottomRow(), 59);
        QCOMPARE(after.count(), 1);
        QVERIFY(g.UserResize(-1, 2, 3000));
        QCOMPARE(g.ColWidth(2), 3000);
        QCOMPARE(resized.count(), 1);
        // ShowCell brings a row into view.
        g.ShowCell(80, 1);
        QCOMPARE(g.BottomRow(), 80);
        g.ShowCell(5, 1);
        QCOMPARE(g.TopRow(), 5);
        // Hidden rows are skipped by BottomRow.
        g.SetRowHidden(6, true);
        // Ten shown rows from row 5 on, without the hidden row 6, are row 5 and rows 7 to 15.
        QCOMPARE(g.BottomRow(), 15);
    }

    // The position of the current cell is the sum of what is shown before it: the fixed part, then
    // the scrolling columns or rows from the first one in view.
    void cellRectangle()
    {
        GridModel g;
        shape(g, 10);
        g.SetColWidth(0, 300);
        g.SetColWidth(1, 1500);
        g.SetRowHeight(0, 450);
        g.SetRowHeightMin(300);
        g.Select(3, 2);
        QCOMPARE(g.CellLeft(), 300 + 1500);
        // Above row 3 are the header with 450 and rows 1 and 2, which the minimum raises to 300
        // each: 1050 in all.
        QCOMPARE(g.CellTop(), 450 + 2 * 300);
        QCOMPARE(g.CellWidth(), 960);
        QCOMPARE(g.CellHeight(), 300);
        g.SetColHidden(1, true);
        QCOMPARE(g.CellLeft(), 300);
        // With row 2 at the top, row 1 is scrolled away and no longer counts, so only the header
        // and row 2 are above the cell.
        g.SetTopRow(2);
        QCOMPARE(g.CellTop(), 450 + 300);
        // A row set shorter than the minimum keeps its height (placeholders).
        g.SetRowHeight(4, 30);
        QCOMPARE(g.RowHeight(4), 30);
    }

    // Filling a grid would otherwise notify the view for each row and text. While Redraw is off
    // the changes are only remembered, and switching it on reports them once, whatever their
    // number.
    void redrawOffBatchesNotifications()
    {
        GridModel g;
        shape(g, 0);
        QSignalSpy layout(&g, &GridModel::layoutChanged);
        QSignalSpy cells(&g, &GridModel::cellsChanged);
        g.SetRedraw(false);
        for (int i = 0; i < 1000; ++i) {
            const int r = g.AddItem(QStringLiteral("\tx"));
            g.SetTextMatrix(r, 2, QString::number(i));
        }
        QCOMPARE(layout.count(), 0);
        QCOMPARE(cells.count(), 0);
        g.SetRedraw(true);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(g.Rows(), 1001);
    }

    void dragDataNamesSource()
    {
        // The data of a drag names the form and table it comes from and the selected rows, so a
        // drop target can tell the source without reaching the grid.
        GridModel g;
        shape(g, 5);
        g.SetDragSource(QStringLiteral("frmMtlList"), QStringLiteral("Pub_CLB"));
        g.Select(2, 1, 3, 1);
        int allowed = 2; // the handler allows moving only
        connect(&g, &GridModel::StartDrag, &g, [&](QMimeData* data, int& effects) {
            QVERIFY(data->hasFormat(QLatin1String(RowsMimeType)));
            // The handler sees 3 on entry and narrows it. What it leaves is what UserStartDrag
            // reports back through its pointer.
            QCOMPARE(effects, 3);
            effects = allowed;
        });
        int effects = -1;
        // The caller owns the returned data, so it is taken into a unique_ptr.
        std::unique_ptr<QMimeData> data(g.UserStartDrag(&effects));
        QVERIFY(data);
        QCOMPARE(effects, 2);
        const QString text = QString::fromUtf8(data->data(QLatin1String(RowsMimeType)));
        QCOMPARE(text, QStringLiteral("form=frmMtlList\ntable=Pub_CLB\nrows=2,3"));
        // The handler reads this by reference. With no effect allowed there is nothing to drag,
        // and the result is null.
        allowed = 0;
        QVERIFY(!g.UserStartDrag());
    }

    void cellButtonAndComboCloseUp()
    {
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbdMouse);
        g.SetColComboList(2, QStringLiteral("A|B"));
        QSignalSpy button(&g, &GridModel::CellButtonClick);
        // The click is reported with its row and column without an editor being opened first.
        g.UserCellButton(1, 2);
        QCOMPARE(button.count(), 1);
        QCOMPARE(button.at(0).at(0).toInt(), 1);
        // By default a pick finishes the edit. A handler that clears the flag keeps the editor
        // open with the picked text in it, and the cell gets the text only from a later
        // FinishEdit.
        connect(&g, &GridModel::ComboCloseUp, &g, [](int, int, bool& finish) { finish = false; });
        g.Select(2, 2);
        QVERIFY(g.EditCell());
        g.UserComboPick(0);
        QVERIFY(g.IsEditing()); // the handler kept the editor open
        QCOMPARE(g.EditText(), QStringLiteral("A"));
        QVERIFY(g.FinishEdit());
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("A"));
    }

    void clearKeepsRows()
    {
        GridModel g;
        shape(g, 2);
        g.SetTextMatrix(0, 1, QStringLiteral("head"));
        g.SetCell(cpBackColor, 255, 1, 1);
        // The argument 1 limits the clearing to the data cells, texts and colours alike. The
        // header and the fixed column keep their texts, and the number of rows stays the same.
        // Without an argument the fixed cells are emptied too.
        g.Clear(1);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("head"));
        QCOMPARE(g.TextMatrix(1, 1), QString());
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1")); // fixed column kept
        QVERIFY(!g.HasCellBackColor(1, 1));
        g.Clear();
        QCOMPARE(g.TextMatrix(0, 1), QString());
    }

    // Cell(22..25) gives any cell's rectangle as CellLeft .. CellHeight give the current one's.
    void cellGeometrySettings()
    {
        GridModel g;
        shape(g, 10);
        g.SetColWidth(0, 300);
        g.SetColWidth(1, 1500);
        g.SetRowHeight(0, 450);
        g.SetRowHeightMin(300);
        // Merging and the scrolled top row are part of the setup because both change a rectangle:
        // row 4 gets a block two columns wide, and row 1 is out of view.
        g.SetMergeCells(mergeFree);
        g.SetMergeRow(4, true);
        g.SetTextMatrix(4, 2, QStringLiteral("same"));
        g.SetTextMatrix(4, 3, QStringLiteral("same"));
        g.SetTopRow(2);
        g.Select(1, 1);
        for (const auto& [r, c] : {std::pair{3, 1}, {3, 2}, {4, 2}, {6, 3}, {0, 1}}) {
            const int left = g.Cell(cpLeft, r, c).toInt(), top = g.Cell(cpTop, r, c).toInt();
            const int width = g.Cell(cpWidth, r, c).toInt(), height = g.Cell(cpHeight, r, c).toInt();
            QCOMPARE(g.Row(), 1); // reading moves nothing
            // CellLeft and its companions describe the current cell, so each cell is selected to
            // compare them. The cursor then goes back to (1, 1), so that the next reading is again
            // of a cell that is not current.
            g.Select(r, c);
            QCOMPARE(left, g.CellLeft());
            QCOMPARE(top, g.CellTop());
            QCOMPARE(width, g.CellWidth());
            QCOMPARE(height, g.CellHeight());
            g.Select(1, 1);
        }
        QCOMPARE(g.Cell(cpLeft, 3, 2).toInt(), 300 + 1500);
        QCOMPARE(g.Cell(cpWidth, 4, 2).toInt(), 2 * 960); // the merged block
        QCOMPARE(g.Cell(cpTop, 3, 1).toInt(), 450 + 300);  // row 2 is the top row
        // The rectangle follows from widths, heights and scrolling and can only be read, so
        // setting it raises an error.
        QCOMPARE(ErrorOf([&] { g.SetCell(cpLeft, 10, 3, 2); }), 5);
        // Ten data rows and the header make 10 the last index, and 11 the first bad one.
        QCOMPARE(ErrorOf([&] { g.Cell(cpWidth, 11, 1); }), 381);
    }

    // The entry the operator chose in a list editor, and its data, as the edit handlers read them.
    void comboChosenEntry_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("cell");   // the cell's text before the edit
        QTest::addColumn<int>("pick");       // entry picked, -1: none
        QTest::addColumn<QString>("typed");  // else the text typed, null: nothing
        QTest::addColumn<int>("atOpen");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("stored");
        // A coded entry chosen or typed stores its code; the cell shows its caption.
        QTest::newRow("pick coded") << "#1;现金|#2;支票" << "" << 1 << QString() << -1 << 1 << "2" << "2";
        // When the editor opens, the cell's text is matched against the codes and also the
        // captions, so "2" and a caption both find their entry. Finishing without a change then
        // stores the code, as the next entry shows: the caption is turned into "1".
        QTest::newRow("cell holds a code") << "#1;现金|#2;支票" << "2" << -1 << QString() << 1 << 1 << "2" << "2";
        QTest::newRow("cell text is a caption") << "#1;现金|#2;支票" << "现金" << -1 << QString() << 0 << 0 << "1" << "1";
        QTest::newRow("typed entry") << "|#7;月|#8;日" << "" << -1 << "日" << -1 << 1 << "8" << "8";
        // A typed text that matches no entry is stored as typed, with index -1 and empty data.
        // Handlers can tell by this that nothing from the list was chosen.
        QTest::newRow("typed other text") << "|#7;月|#8;日" << "7" << -1 << "周" << 0 << -1 << "" << "周";
        // Both captions are A, so looking the entry up by its caption would give the first. The
        // grid has to remember the picked index to store "2".
        QTest::newRow("same captions, second picked") << "#1;A|#2;A" << "" << 1 << QString() << -1 << 1 << "2" << "2";
        QTest::newRow("code equal to its caption") << "#甲;甲|#2;乙" << "" << 0 << QString() << -1 << 0 << "甲" << "甲";
        QTest::newRow("plain entries") << "甲|乙" << "" << 0 << QString() << -1 << 0 << "甲" << "甲";
    }
    void comboChosenEntry()
    {
        QFETCH(QString, list);
        QFETCH(QString, cell);
        QFETCH(int, pick);
        QFETCH(QString, typed);
        QFETCH(int, atOpen);
        QFETCH(int, index);
        QFETCH(QString, data);
        QFETCH(QString, stored);
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbdMouse);
        g.SetColComboList(2, list);
        g.SetTextMatrix(1, 2, cell);
        // A marker other than the empty text, because empty is a valid result for typed text. It
        // shows whether a handler ran at all.
        QString inValidate = QStringLiteral("unset"), inAfter = QStringLiteral("unset");
        connect(&g, &GridModel::ValidateEdit, &g, [&](int, int, bool&) { inValidate = g.ComboData(); });
        connect(&g, &GridModel::AfterEdit, &g, [&](int, int) { inAfter = g.ComboData(); });
        g.Select(1, 2);
        QVERIFY(g.EditCell());
        QCOMPARE(g.ComboCount(), int(ParseComboList(list).items.size()));
        QCOMPARE(g.ComboIndex(), atOpen);
        // The null text in the table means that nothing is typed: the editor's own text is set
        // again, as if the operator had left it alone. An empty text would not be null and would
        // count as typed.
        if (pick >= 0)
            g.UserComboPick(pick);
        else
            g.SetEditText(typed.isNull() ? g.EditText() : typed);
        QCOMPARE(g.ComboIndex(), index);
        // A pick has already closed the editor, so only the typed cases still have to finish it.
        if (g.IsEditing())
            QVERIFY(g.FinishEdit());
        QCOMPARE(g.TextMatrix(1, 2), stored);
        QCOMPARE(inValidate, data);
        QCOMPARE(inAfter, data); // kept after the editor closed
        // ComboData without an argument reads the chosen entry, with one it reads any entry by
        // index. The count itself is one past the last entry.
        QCOMPARE(ErrorOf([&] { g.ComboData(g.ComboCount()); }), 381);
    }

    // ComboDropDown is raised only while an editor with a list is open. Calls without an editor or
    // in a plain text editor are ignored without an error.
    void comboIndexSetByCodeAndDropDown()
    {
        GridModel g;
        shape(g, 2);
        g.SetEditable(edKbd);
        g.SetColComboList(2, QStringLiteral("#1;A|#2;B"));
        QSignalSpy drop(&g, &GridModel::ComboDropDown);
        g.UserComboDropDown(); // no editor: nothing
        g.Select(2, 1);
        QVERIFY(g.EditCell());
        g.UserComboDropDown(); // a plain text editor has no list
        QCOMPARE(drop.count(), 0);
        QVERIFY(g.FinishEdit());
        QCOMPARE(g.ComboCount(), 0);
        g.Select(2, 2);
        QVERIFY(g.EditCell());
        g.UserComboDropDown();
        QCOMPARE(drop.count(), 1);
        QCOMPARE(drop.at(0).at(0).toInt(), 2);
        QCOMPARE(drop.at(0).at(1).toInt(), 2);
        // Choosing by code shows the caption in the editor, while ComboData gives the code that
        // would be stored.
        g.SetComboIndex(1);
        QCOMPARE(g.EditText(), QStringLiteral("B"));
        QCOMPARE(g.ComboData(), QStringLiteral("2"));
        QCOMPARE(ErrorOf([&] { g.SetComboIndex(2); }), 381);
        // The editor list set in BeforeEdit is the one whose entries count.
        QVERIFY(g.FinishEdit());
        connect(&g, &GridModel::BeforeEdit, &g, [&](int, int, bool&) { g.SetComboList(QStringLiteral("#9;X")); });
        QVERIFY(g.EditCell());
        QCOMPARE(g.ComboCount(), 1);
        // The entry of the handler's list, not one of the column's two, is read here.
        QCOMPARE(g.ComboData(0), QStringLiteral("9"));
    }

    // Saving and loading the grid's own files keeps every text, fixed cells with flags, data cells without.
    void saveAndLoadFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("flags");
        // The flags value 3 stands for entries that save the fixed cells too, and 0 for those that
        // save the data cells alone. Saving and loading must use the same value, because the file
        // does not shift its cells to fit the other.
        QTest::newRow("comma, whole grid") << int(fileCommaText) << 3;
        QTest::newRow("comma, data cells") << int(fileCommaText) << 0;
        QTest::newRow("tab, whole grid") << int(fileTabText) << 3;
        QTest::newRow("workbook, whole grid") << int(fileExcel) << 3;
        QTest::newRow("workbook, data cells") << int(fileExcel) << 0;
    }
    void saveAndLoadFiles()
    {
        QFETCH(int, kind);
        QFETCH(int, flags);
        GridModel g;
        shape(g, 0, 4);
        g.SetTextMatrix(0, 1, QStringLiteral("名称"));
        g.SetTextMatrix(0, 2, QStringLiteral("数量"));
        g.SetColDataType(2, dtDouble);
        // The texts are chosen to break a careless writer: a comma, quotes inside the text, an
        // empty cell, leading zeros in a numeric column that would be lost by storing a number,
        // and characters with a meaning in markup.
        g.AddItem(QStringLiteral("1\t螺丝, 小号\t12.5\t说\"明\""));
        g.AddItem(QStringLiteral("2\t\t0012\t")); // an empty cell and a code with leading zeros
        // A line break inside a cell is tried only with the formats that can enclose a text; the
        // tab-separated case leaves this row out.
        if (kind != fileTabText)
            g.AddItem(QStringLiteral("3\t两行\n文字\t-3\t<&>"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("out.dat"));
        g.SaveGrid(file, kind, flags);

        // The target starts with another number of columns and a row of its own, so the load has
        // to reshape the grid and drop what was there.
        GridModel h;
        shape(h, 0, 2);
        h.AddItem(QStringLiteral("old\told")); // replaced by the load
        h.LoadGrid(file, kind, flags);
        QCOMPARE(h.Rows(), g.Rows());
        QCOMPARE(h.Cols(), g.Cols());
        QCOMPARE(h.FixedRows(), 1);
        // Without the flags, row 0 and column 0 are not in the file, so the comparison starts at
        // 1.
        for (int r = flags ? 0 : 1; r < g.Rows(); ++r)
            for (int c = flags ? 0 : 1; c < g.Cols(); ++c)
                QCOMPARE(h.TextMatrix(r, c), g.TextMatrix(r, c));
        if (!flags)
            QCOMPARE(h.TextMatrix(0, 1), QString()); // the header is not in the file
    }

    void loadCommaTextFirstLineIsRowZero()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("in.csv"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes mix both kinds of line ends and leave the last line without one. They hold a
        // comma inside quotes, an empty field and a doubled quote, which stands for a single quote
        // character: the last field reads 4 followed by a quote.
        f.write("Code,Name,Price\r\nA1,\"x, y\",3\nB2,,\"4\"\"\"");
        f.close();
        GridModel g;
        g.LoadGrid(file, fileCommaText, 3);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("Code"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("x, y"));
        QCOMPARE(g.TextMatrix(2, 1), QString());
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("4\""));
        // Three failures with numbers of their own: a file that is not there, a folder that is not
        // there when saving, and a file kind that does not exist.
        QCOMPARE(ErrorOf([&] { g.LoadGrid(dir.filePath(QStringLiteral("none.csv")), fileCommaText, 3); }), 53);
        QCOMPARE(ErrorOf([&] { g.SaveGrid(dir.filePath(QStringLiteral("no/such/dir.csv")), fileCommaText, 3); }), 75);
        QCOMPARE(ErrorOf([&] { g.SaveGrid(file, 0, 3); }), 5);
    }

    // A file that would make the grid larger than a worksheet, or names a cell
    // index outside it, is refused before the grid grows.
    void loadRefusesOversizedFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error"); // 0: loaded
        // The smallest workbook around a single cell. The cell states its own column index, so a
        // few bytes can claim a column far outside any sheet.
        const QByteArray head = "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                                "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet><Table><Row>";
        const QByteArray tail = "</Row></Table></Worksheet></Workbook>";
        auto cell = [](const QByteArray& index) {
            return "<Cell ss:Index=\"" + index + "\"><Data ss:Type=\"String\">x</Data></Cell>";
        };
        QTest::newRow("index within a sheet") << int(fileExcel) << head + cell("3") + tail << 0;
        QTest::newRow("index of two thousand million") << int(fileExcel) << head + cell("2000000000") + tail << 321;
        // A sheet has 16384 columns, so this is the first index past the end.
        QTest::newRow("index beyond the columns") << int(fileExcel) << head + cell("16385") + tail << 321;
        QTest::newRow("negative index") << int(fileExcel) << head + cell("-5") + tail << 321;
        QTest::newRow("index not a number") << int(fileExcel) << head + cell("x") + tail << 321;
        // Twenty thousand separators in one line make 20001 fields, more than a sheet is wide.
        QTest::newRow("comma text wider than a sheet") << int(fileCommaText) << QByteArray(20000, ',') << 321;
        QTest::newRow("tab text wider than a sheet") << int(fileTabText) << QByteArray(20000, '\t') << 321;
        // A thousand lines of 5000 fields each. The width and the height would both fit a sheet,
        // so it is the total number of cells that has to stop the load.
        QByteArray tall;
        for (int i = 0; i < 1000; ++i)
            tall += QByteArray(4999, ',') + "\n";
        QTest::newRow("comma text of five million cells") << int(fileCommaText) << tall << 321;
        // 16383 commas separate exactly 16384 fields, the full width, which must still load.
        QTest::newRow("comma text at the width") << int(fileCommaText) << QByteArray(16383, ',') << 0;
    }
    void loadRefusesOversizedFiles()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("in.dat"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        GridModel g;
        g.SetRows(2);
        g.SetCols(2);
        // A text to recognise the grid by. After a refused load the size and this text must be as
        // before, so the check has to come before anything is cleared.
        g.SetTextMatrix(1, 1, QStringLiteral("旧"));
        QCOMPARE(ErrorOf([&] { g.LoadGrid(file, kind, 3); }), error);
        if (error) {
            QCOMPARE(g.Rows(), 2);
            QCOMPARE(g.Cols(), 2);
            QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("旧"));
        } else {
            QVERIFY(g.Cols() >= 3);
        }
    }

    // The selected-rows list follows every change of the selection and the rows under it.
    void selectionListFollowsChanges()
    {
        // The list of selected rows holds row numbers, so it has to be corrected whenever rows are
        // inserted, removed or moved, or when the mode changes.
        GridModel g;
        shape(g, 8);
        auto rows = [&] {
            QList<int> out;
            for (int i = 0; i < g.SelectedRows(); ++i)
                out << g.SelectedRow(i);
            return out;
        };
        g.SelectAll();
        QCOMPARE(g.SelectedRows(), 8);
        g.Select(3, 1, 5, 1);
        QCOMPARE(rows(), (QList<int>{3, 4, 5}));
        // Row 4 goes out of the range 3 to 5, and the former row 5 moves up to 4, which leaves two
        // rows selected.
        g.RemoveItem(4);
        QCOMPARE(rows(), (QList<int>{3, 4}));
        // Changing the mode starts with an empty selection, since a range has no meaning as a list
        // of single rows.
        g.SetSelectionMode(selListBox);
        QCOMPARE(g.SelectedRows(), 0);
        g.SetIsSelected(6, true);
        g.SetIsSelected(2, true);
        QCOMPARE(rows(), (QList<int>{2, 6}));
        QCOMPARE(g.SelectedRow(0, true), 6);
        // The insert at row 1 pushes the chosen rows from 2 and 6 to 3 and 7. The order of
        // choosing is kept, so the first one chosen is now row 7.
        g.AddItem(QStringLiteral("x"), 1);
        QCOMPARE(rows(), (QList<int>{3, 7}));
        QCOMPARE(g.SelectedRow(0, true), 7);
        // Row 7 moves to the top and stays selected as row 1, while the other one is pushed from 3
        // to 4.
        g.SetRowPosition(7, 1);
        QCOMPARE(rows(), (QList<int>{1, 4}));
        g.SetIsSelected(4, false);
        QCOMPARE(rows(), (QList<int>{1}));
        g.SetRows(1);
        QCOMPARE(g.SelectedRows(), 0);
    }

    // Handlers that change the grid from inside the edit events: the typed
    // text never lands in another row, no error escapes, AfterEdit comes once.
    void handlersChangeGridDuringEdit_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("column2");
        QTest::addColumn<int>("afterEdits");
        // An action reads as "event:what to do". The list gives column 2 of the data rows
        // afterwards, and the number tells how often AfterEdit may come.
        QTest::newRow("validate removes the edited row") << "validate:remove" << QStringList{"a", "c"} << 0;
        QTest::newRow("validate clears the grid") << "validate:clear" << QStringList{} << 0;
        QTest::newRow("validate cancels the edit") << "validate:cancel" << QStringList{"a", "b", "c"} << 0;
        QTest::newRow("validate finishes again (focus lost to a dialog)")
            << "validate:finish" << QStringList{"a", "typed", "c"} << 1;
        QTest::newRow("before edit clears the grid") << "before:clear" << QStringList{} << 0;
        QTest::newRow("after edit clears, key moves on") << "after:clear" << QStringList{} << 1;
    }
    void handlersChangeGridDuringEdit()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, column2);
        QFETCH(int, afterEdits);
        GridModel g;
        shape(g, 3);
        g.SetEditable(edKbdMouse);
        // Rows 1 to 3 hold a, b and c in column 2, and row 2 is the one edited. If "typed"
        // replaced a or c, the text would have gone to a row it was not meant for.
        for (int r = 1; r <= 3; ++r)
            g.SetTextMatrix(r, 2, QString(QChar('a' + r - 1)));
        const QString where = action.section(':', 0, 0), what = action.section(':', 1);
        // With "remove" and "clear" the edited row disappears while its edit is being finished,
        // and with "finish" FinishEdit is entered a second time from inside itself. That inner
        // call must not lead to a second AfterEdit.
        auto act = [&] {
            if (what == "remove")
                g.RemoveItem(2);
            else if (what == "clear")
                g.SetRows(1);
            else if (what == "cancel")
                g.CancelEdit();
            else if (what == "finish")
                g.FinishEdit();
        };
        connect(&g, &GridModel::BeforeEdit, &g, [&](int, int, bool&) {
            if (where == "before")
                act();
        });
        connect(&g, &GridModel::ValidateEdit, &g, [&](int, int, bool&) {
            if (where == "validate")
                act();
        });
        int after = 0;
        connect(&g, &GridModel::AfterEdit, &g, [&](int, int) {
            ++after;
            if (where == "after")
                act();
        });
        g.Select(2, 2);
        // The whole edit runs inside ErrorOf, so an index error raised after the handler shrank
        // the grid is caught and shows as a number other than 0.
        const int err = ErrorOf([&] {
            if (g.EditCell()) {
                g.SetEditText(QStringLiteral("typed"));
                // In this case the Down key finishes the edit and would then move the cursor, but
                // by that time the handler has removed the data rows. The move has to notice that
                // its target is gone.
                if (where == "after")
                    g.UserKeyDown(ui::vbKeyDown);
                else
                    g.FinishEdit();
            }
        });
        QCOMPARE(err, 0);
        QCOMPARE(column(g, 2), column2);
        QCOMPARE(after, afterEdits);
        QVERIFY(!g.IsEditing());
    }

    // A handler may close the form, and the grid with it, from inside an
    // operator's event: the grid touches nothing of itself afterwards.
    void handlerDeletesTheGrid_data()
    {
        QTest::addColumn<QString>("event");
        for (const char* e : {"BeforeMouseDown", "MouseDown", "AfterRowColChange", "AfterSelChange", "DblClick",
                              "KeyDown", "KeyPress", "ComboCloseUp", "BeforeScroll", "BeforeUserResize", "BeforeSort",
                              "BeforeCollapse", "AfterEdit"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    void handlerDeletesTheGrid()
    {
        QFETCH(QString, event);
        // Made with new because a handler deletes it. The QPointer turns null when that happens
        // and is the only safe way left to ask about the grid.
        auto* g = new GridModel;
        QPointer<GridModel> alive(g);
        shape(*g, 5);
        // The setup makes each event reachable: editing for the keys and the list, an explorer bar
        // for the header sort, a list in column 3 and a node in row 2 that can collapse.
        g->SetEditable(edKbdMouse);
        g->SetExplorerBar(exSort);
        g->SetColComboList(3, QStringLiteral("a|b"));
        g->SetIsSubtotal(2, true);
        auto kill = [g] { delete g; };
        // Handlers for all the events are connected each time, but only the one named by the
        // current entry deletes the grid. The others run and do nothing.
        auto on = [&](const char* name) { return event == QLatin1String(name); };
        connect(g, &GridModel::BeforeMouseDown, g, [&](int, int, double, double, bool&) { if (on("BeforeMouseDown")) kill(); });
        connect(g, &GridModel::MouseDown, g, [&](int, int, double, double) { if (on("MouseDown")) kill(); });
        connect(g, &GridModel::AfterRowColChange, g, [&](int, int, int, int) { if (on("AfterRowColChange")) kill(); });
        connect(g, &GridModel::AfterSelChange, g, [&](int, int, int, int) { if (on("AfterSelChange")) kill(); });
        connect(g, &GridModel::DblClick, g, [&] { if (on("DblClick")) kill(); });
        connect(g, &GridModel::KeyDown, g, [&](int&, int) { if (on("KeyDown")) kill(); });
        connect(g, &GridModel::KeyPress, g, [&](int&) { if (on("KeyPress")) kill(); });
        connect(g, &GridModel::ComboCloseUp, g, [&](int, int, bool&) { if (on("ComboCloseUp")) kill(); });
        connect(g, &GridModel::BeforeScroll, g, [&](int, int, int, int, bool&) { if (on("BeforeScroll")) kill(); });
        connect(g, &GridModel::BeforeUserResize, g, [&](int, int, bool&) { if (on("BeforeUserResize")) kill(); });
        connect(g, &GridModel::BeforeSort, g, [&](int, int&) { if (on("BeforeSort")) kill(); });
        connect(g, &GridModel::BeforeCollapse, g, [&](int, int, bool&) { if (on("BeforeCollapse")) kill(); });
        connect(g, &GridModel::AfterEdit, g, [&](int, int) { if (on("AfterEdit")) kill(); });
        // One click on another cell raises these four events in turn, so the grid may vanish at
        // four different points of the same call. Each step after an event has to check that the
        // grid still exists.
        if (on("BeforeMouseDown") || on("MouseDown") || on("AfterRowColChange") || on("AfterSelChange"))
            g->UserMouseDown(3, 2);
        else if (on("DblClick"))
            g->UserDblClick(1, 1);
        else if (on("KeyDown"))
            g->UserKeyDown(ui::vbKeyDown);
        else if (on("KeyPress"))
            g->UserKeyPress('x');
        else if (on("ComboCloseUp")) {
            g->Select(1, 3);
            QVERIFY(g->EditCell());
            g->UserComboPick(1);
        } else if (on("BeforeScroll"))
            g->UserScroll(3, 1);
        else if (on("BeforeUserResize"))
            g->UserResize(-1, 1, 500);
        else if (on("BeforeSort"))
            g->UserHeaderClick(1);
        else if (on("BeforeCollapse"))
            g->UserSetCollapsed(2, outlineCollapsed);
        else if (on("AfterEdit")) {
            // The Down key first finishes the open edit, which raises AfterEdit. The cursor step
            // that would follow must not run on the deleted grid.
            g->Select(1, 2);
            QVERIFY(g->EditCell());
            g->UserKeyDown(ui::vbKeyDown); // the edit closes, then the cursor would move
        }
        QVERIFY(alive.isNull());
    }

    // Rows inserted or removed around an open edit: the text goes into the row it was typed for.
    void editFollowsItsRow_data()
    {
        // The edit is open on row 3, which holds "r3". An insert at or above that row moves it to
        // 4, a removal above moves it to 2, and a change below leaves it at 3.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("storedRow"); // -1: the edit is gone with its row
        QTest::newRow("insert above") << "insert:1" << 4;
        QTest::newRow("insert at the row") << "insert:3" << 4;
        QTest::newRow("insert below") << "insert:4" << 3;
        QTest::newRow("node added above") << "node" << 4;
        QTest::newRow("remove above") << "remove:1" << 2;
        QTest::newRow("remove below") << "remove:4" << 3;
        QTest::newRow("remove the row") << "remove:3" << -1;
    }
    void editFollowsItsRow()
    {
        QFETCH(QString, change);
        QFETCH(int, storedRow);
        GridModel g;
        shape(g, 5);
        g.SetEditable(edKbd);
        // Row 1 becomes a node so that the "node" entry can add a sibling in front of it, which
        // inserts a row by a way other than AddItem.
        g.SetIsSubtotal(1, true);
        g.Select(3, 2);
        QVERIFY(g.EditCell());
        g.SetEditText(QStringLiteral("typed"));
        // For "node" there is no second part; the result is then 0 and is not used.
        const int at = change.section(':', 1).toInt();
        if (change.startsWith("insert"))
            g.AddItem(QStringLiteral("\tnew"), at);
        else if (change == "node")
            g.GetNode(1).AddNode(ntPreviousSibling, QStringLiteral("n"));
        else
            g.RemoveItem(at);
        g.FinishEdit();
        const QStringList texts = column(g, 2);
        // Counting over the whole column also catches a text stored twice or in a wrong row. When
        // the edited row is gone, FinishEdit must store the text nowhere.
        QCOMPARE(texts.count(QStringLiteral("typed")), storedRow < 0 ? 0 : 1);
        if (storedRow >= 0) {
            QCOMPARE(g.TextMatrix(storedRow, 2), QStringLiteral("typed"));
            // The row number alone could be right by chance; "r3" in column 1 proves it is the row
            // where the typing began.
            QCOMPARE(g.TextMatrix(storedRow, 1), QStringLiteral("r3"));
        }
    }

    // A handler of AfterRowColChange that moves the cursor on: the last
    // selection change names where the cursor is.
    void cursorRedirectedByHandler()
    {
        GridModel g;
        shape(g, 6);
        // SetRow from inside the handler raises the event again, this time for row 5, where the
        // condition is false, so the nesting ends after one level.
        connect(&g, &GridModel::AfterRowColChange, &g, [&](int, int, int r, int) {
            if (r == 3)
                g.SetRow(5); // row 3 may not be chosen
        });
        QList<QList<int>> sel;
        connect(&g, &GridModel::AfterSelChange, &g,
                [&](int oR, int oC, int r, int c) { sel << QList<int>{oR, oC, r, c}; });
        g.SetRow(3);
        QCOMPARE(g.Row(), 5);
        QVERIFY(!sel.isEmpty());
        // The one selection event comes from the inner move, from row 3 to row 5. The outer move
        // must not report row 3 afterwards, or a listener would end up with a row the cursor has
        // left.
        QCOMPARE(sel.last(), (QList<int>{3, 1, 5, 1}));
        QCOMPARE(sel.size(), 1);
    }

    // Handlers of the cancellable operator events that reload or shrink the
    // grid: the action goes on with what is left and raises nothing.
    void handlerReloadsBeforeAction_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("reload");
        for (const char* e : {"BeforeScroll", "BeforeUserResize", "BeforeSort", "BeforeCollapse"}) {
            QTest::newRow(qPrintable(QString::fromLatin1(e) + " clears")) << e << "clear";
            QTest::newRow(qPrintable(QString::fromLatin1(e) + " inserts above")) << e << "insert";
        }
    }
    void handlerReloadsBeforeAction()
    {
        QFETCH(QString, event);
        QFETCH(QString, reload);
        GridModel g;
        // Thirty data rows and six columns leave room for targets near the end, row 25, row 20 and
        // column 4, that no longer exist after a reload to one row and two columns.
        shape(g, 30, 6);
        g.SetExplorerBar(exSort);
        g.SetIsSubtotal(20, true);
        // Marks the node by its data, so it can be recognised after its row number has changed.
        g.SetRowData(20, QStringLiteral("node"));
        auto act = [&] {
            if (reload == "clear") {
                g.SetRows(1);
                g.SetCols(2);
            } else {
                g.AddItem(QStringLiteral("\tnew"), 1);
            }
        };
        connect(&g, &GridModel::BeforeScroll, &g, [&](int, int, int, int, bool&) { if (event == "BeforeScroll") act(); });
        connect(&g, &GridModel::BeforeUserResize, &g, [&](int, int, bool&) { if (event == "BeforeUserResize") act(); });
        connect(&g, &GridModel::BeforeSort, &g, [&](int, int&) { if (event == "BeforeSort") act(); });
        connect(&g, &GridModel::BeforeCollapse, &g, [&](int, int, bool&) { if (event == "BeforeCollapse") act(); });
        // The row or column passed in was right when the operator acted, but the Before event may
        // have made it wrong. Using it unchecked would raise an index error, which ErrorOf would
        // report here.
        const int err = ErrorOf([&] {
            if (event == "BeforeScroll")
                g.UserScroll(25, 4);
            else if (event == "BeforeUserResize")
                g.UserResize(25, -1, 600);
            else if (event == "BeforeSort")
                g.UserHeaderClick(4);
            else
                g.UserSetCollapsed(20, outlineCollapsed);
        });
        QCOMPARE(err, 0);
        if (event == "BeforeCollapse" && reload == "insert") {
            // The node that was clicked collapses, wherever the load moved it.
            QCOMPARE(g.RowData(21).toString(), QStringLiteral("node"));
            QCOMPARE(g.IsCollapsed(21), int(outlineCollapsed));
            QCOMPARE(g.IsCollapsed(20), int(outlineExpanded));
        }
    }

    // A check cell toggled while another cell's edit is refused leaves both cells alone.
    void toggleWhileAnotherEditIsRefused()
    {
        GridModel g;
        shape(g, 3);
        g.SetEditable(edKbdMouse);
        g.SetColDataType(3, dtBoolean);
        // Refuses one text in column 2 and nothing else, so a refusal here can come only from the
        // open edit and not from the check cell.
        connect(&g, &GridModel::ValidateEdit, &g,
                [&](int, int c, bool& cancel) { cancel = c == 2 && g.EditText() == "bad"; });
        g.Select(1, 2);
        QVERIFY(g.EditCell());
        g.SetEditText(QStringLiteral("bad"));
        // Toggling another cell has to finish the open edit first. As that is refused, the toggle
        // returns false, and the editor keeps its cell and its text.
        QVERIFY(!g.UserToggleCheck(2, 3));
        QVERIFY(!g.CellChecked(2, 3));
        QCOMPARE(g.TextMatrix(1, 2), QString());
        QVERIFY(g.IsEditing());
        QCOMPARE(g.EditRow(), 1);
        QCOMPARE(g.EditText(), QStringLiteral("bad"));
        // Opening the editor on another cell closes this one first, through validation.
        g.SetEditText(QStringLiteral("good"));
        g.Select(3, 2); // the cursor moves and the edit is stored on the way
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("good"));
        QVERIFY(!g.IsEditing());
    }

    // Removing fixed rows takes FixedRows down with them.
    void removingFixedRows()
    {
        GridModel g;
        shape(g, 0);
        // Two fixed rows in a grid of one row make it grow to two, both of them fixed.
        g.SetFixedRows(2);
        // With both rows fixed, removing one has to lower FixedRows too; otherwise it would be
        // larger than Rows.
        g.RemoveItem(0);
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.FixedRows(), 1);
        g.RemoveItem(0);
        QCOMPARE(g.Rows(), 0);
        QCOMPARE(g.FixedRows(), 0);
        // With no fixed rows left, the first row added gets index 0 and is a data row: it is in
        // the list of shown rows, but it is not selected.
        QCOMPARE(g.AddItem(QStringLiteral("\tx")), 0);
        QCOMPARE(g.VisibleRows(), (std::vector<int>{0}));
        QCOMPARE(g.SelectedRows(), 0);
    }

    // Rows appended one by one keep the list of shown rows right (it is kept
    // up to date without a rebuild): under a collapsed node they stay out of
    // sight, after a new node they show again.
    void appendedRowsAndShownRows()
    {
        GridModel g;
        shape(g, 2);
        // Asking for the shown rows before anything is appended means that the additions below
        // extend a list that already exists.
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1, 2}));
        g.AddItem(QStringLiteral("\tx"));
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1, 2, 3}));
        QCOMPARE(g.VisibleIndexOf(3), 2);
        const int node = g.AddItem(QStringLiteral("\tnode"));
        g.SetIsSubtotal(node, true);
        g.SetIsCollapsed(node, outlineCollapsed);
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1, 2, 3, 4}));
        // Row 5 is a plain row after the collapsed node and belongs to it, so it is not in the
        // list and its index there is -1.
        const int inside = g.AddItem(QStringLiteral("\tinside"));
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1, 2, 3, 4}));
        QCOMPARE(g.VisibleIndexOf(inside), -1);
        const int next = g.AddItem(QStringLiteral("\tnext"));
        // The new row 6 also starts as a plain row under the collapsed node. Marking it as a node
        // ends that subtree, so it shows, and so does the plain row 7 added after it.
        g.SetIsSubtotal(next, true);
        const int after = g.AddItem(QStringLiteral("\tafter"));
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1, 2, 3, 4, 6, 7}));
        // Rows 5 and the header are missing from the list, so row 7 stands at position 5.
        QCOMPARE(g.VisibleIndexOf(after), 5);
        g.SetRowHidden(after, true);
        // Hiding row 7 and then appending checks that the new row 8 joins the list without
        // bringing the hidden one back.
        g.AddItem(QStringLiteral("\tlast"));
        QCOMPARE(g.VisibleRows(), (std::vector<int>{1, 2, 3, 4, 6, 8}));
    }

    // A scroll made while Redraw is off reaches the view when it is switched on.
    void scrollWithRedrawOffIsNotified()
    {
        GridModel g;
        shape(g, 100);
        QSignalSpy layout(&g, &GridModel::layoutChanged);
        QSignalSpy scrolled(&g, &GridModel::scrolled);
        g.SetRedraw(false);
        g.ShowCell(90, 1);
        // The scroll to row 90 has to be remembered while nothing is sent. If it were forgotten,
        // the view would go on showing the old rows.
        QCOMPARE(layout.count() + scrolled.count(), 0);
        g.SetRedraw(true);
        // Exactly one notification in total. Either signal will do, since the test adds the two
        // counts.
        QCOMPARE(layout.count() + scrolled.count(), 1);
        // Moved columns are told at once, Redraw or not (a totals grid follows them).
        QSignalSpy moved(&g, &GridModel::columnMoved);
        g.SetRedraw(false);
        g.SetColPosition(1, 3);
        QCOMPARE(moved.count(), 1);
        g.SetRedraw(true);
    }

    void fontSize()
    {
        GridModel g;
        QSignalSpy layout(&g, &GridModel::layoutChanged);
        g.SetFontSize(11.0f);
        // A new size changes the layout and is told once. A size of 0 is refused with an error.
        QCOMPARE(g.FontSize(), 11.0f);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(ErrorOf([&] { g.SetFontSize(0); }), 380);
    }

    // ---- totals rows
    // The totals mark stays with its row through inserts, removals and
    // moves; new rows and grown rows carry none.
    void totalsRowMarkMovesWithItsRow()
    {
        GridModel g;
        g.SetCols(2);
        g.SetRows(4);
        g.SetFixedRows(1);
        g.SetIsTotalsRow(3, true);
        QVERIFY(g.IsTotalsRow(3) && !g.IsTotalsRow(2));
        // The insert at row 1 moves the marked row from 3 to 4. Row 3 is checked as well, because
        // a mark kept by number would have stayed there.
        g.AddItem(QStringLiteral("\tnew"), 1);
        QVERIFY(g.IsTotalsRow(4) && !g.IsTotalsRow(1) && !g.IsTotalsRow(3));
        g.RemoveItem(2);
        QVERIFY(g.IsTotalsRow(3));
        g.SetRowPosition(3, 1);
        QVERIFY(g.IsTotalsRow(1) && !g.IsTotalsRow(3));
        // After one insert and one removal the grid has four rows again, so rows 4 and 5 are new
        // and must come without the mark.
        g.SetRows(6);
        QVERIFY(!g.IsTotalsRow(5));
        // Row 6 is one past the last row. Asking for the mark there is an index error and not
        // simply false.
        QVERIFY_RT_ERROR(g.IsTotalsRow(6), rt::errBadIndex);
    }
};

// Supplies main and runs the private slots above as tests, each with its matching _data table
// where there is one. The class is declared in a source file and not in a header, so its
// meta-object code has to be included below.
QTEST_MAIN(TestGridModel)
#include "tst_gridmodel.moc"
