// Grid services over the shipped grid definitions: set-up by grid type,
// filling from a statement, saving widths, inserting and deleting rows.
#include "TestSupport.h"
#include "GridFixture.h"
#include "core/SoftParm.h"
#include "core/SysDb.h"
#include "grids/GridDisp.h"
#include "grids/GridSetup.h"
#include "grids/GridOrder.h"
#include "grids/GridLoad.h"
#include "grids/GridRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// An outline grid of node rows: (ID, level) per row, the ID in RowData.
void fillOutline(grid::GridModel& g, const QList<QPair<int, int>>& rows)
{
    // One caption row and no fixed column: the first node lands in row 1, so with ids counted from
    // 1 the row number and the id agree until something moves.
    g.SetCols(2);
    g.SetFixedCols(0);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (const auto& [id, level] : rows) {
        const int r = g.AddItem(QStringLiteral("n%1").arg(id));
        g.SetRowData(r, id);
        // The row becomes a node and then gets its level. The levels alone describe the tree: a
        // row belongs to the nearest row above it with a smaller level, so levels 1, 2, 3, 1 give
        // a root, its child, its grandchild and a second root.
        g.SetIsSubtotal(r, true);
        g.SetRowOutlineLevel(r, level);
    }
}

// Reads the present row order back through the ids in RowData. It starts below the fixed rows, so
// a grid with nothing but its caption row gives an empty list.
QList<int> idsInRows(const grid::GridModel& g)
{
    QList<int> ids;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        ids << g.RowData(r).toInt();
    return ids;
}

} // namespace

// QtTest calls init() before and cleanup() after every test function, and again for each row of a
// data-driven one. Tables, triggers and saved widths made by one test are therefore gone before
// the next, and tests may reuse a table name such as T.
class TstGridEx : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init()
    {
        // The folder has to stand before the databases are opened, because the connection the
        // tests use works on the copy inside it.
        m_folder = std::make_unique<testsupport::ProgramFolder>(true);
        // A failed check in init() makes QtTest skip the test function, so no test body runs
        // without its system database.
        QVERIFY(gridtest::OpenSystemGrids());
    }
    void cleanup()
    {
        // The connections are closed while their files still exist; only then is the folder object
        // destroyed. QtTest runs this after a failed test as well, so a failure leaves nothing
        // open for the next one.
        CloseSysDbs();
        m_folder.reset();
    }

    void setsUpColumnsByKeyAndFillsFromStatement()
    {
        grid::GridModel g;
        g.setObjectName(QStringLiteral("grdPage"));
        // The set-up builds the columns from the stored definition and leaves the type number in
        // the grid's Tag.
        QVERIFY(GridInitByType(&g, 528));
        QCOMPARE(g.Tag().toInt(), 528);
        QCOMPARE(g.FixedRows(), 1);
        const int dft = g.ColIndex(QStringLiteral("IsDft"));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        // Column 0 carries the row number, so a data column has to come after it.
        QVERIFY(dft > 0);
        QVERIFY(name > dft);
        QCOMPARE(g.TextMatrix(0, name), QStringLiteral("帐套代号"));
        QCOMPARE(g.ColWidth(name), 900);
        QCOMPARE(g.ColDataType(dft), int(grid::dtBoolean));
        QVERIFY(!GridInitByType(&g, 987654)); // no such grid type

        db::Connection& c = *gDbSys(); // the folder's own copy
        // The table has DBName before IsDft, the reverse of the grid's column order checked above.
        // A fill that went by position instead of by name would put the values in the wrong
        // columns.
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, DBName varchar(20), IsDft bit, Other varchar(5))")));
        // The doubled quote is SQL's way of writing one quote inside a literal, so the stored text
        // is a'b.
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (7, 'a''b', 1, 'x')")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (9, 'cd', 0, 'y')")));
        // Four data rows are there before the fill and two records come in. Without the clearing
        // that the call does by default, the count below would be 7 instead of 3.
        g.SetRows(5); // stale rows go
        QVERIFY(LoadGridBySQL(&g, &c, QStringLiteral("Select * From T Order By ID")));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, name), QStringLiteral("a'b"));
        QVERIFY(g.CellChecked(1, dft));
        QVERIFY(!g.CellChecked(2, dft));
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2")); // the row number
        // A statement the database refuses comes back as false from the call.
        QVERIFY(!LoadGridBySQL(&g, &c, QStringLiteral("Select * From NoSuchTable")));
    }

    // What each kind of value shows in a text column and in a check column.
    void fillShowsEachKindOfValue_data()
    {
        // Every row gives one value, the text expected for it in a plain column and the text
        // expected in a boolean column. The second is always True or False, never the value's own
        // text.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("check");
        // The time parts default to zero, so a call with only a date means midnight.
        const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QVariant(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
        };
        // An unset value shows as empty text but as False in the check column, whatever type the
        // field has.
        QTest::newRow("null number") << int(db::adInteger) << QVariant() << "" << "False";
        QTest::newRow("null date") << int(db::adDate) << QVariant() << "" << "False";
        QTest::newRow("null text") << int(db::adVarWChar) << QVariant() << "" << "False";
        QTest::newRow("number") << int(db::adInteger) << QVariant(42) << "42" << "True";
        QTest::newRow("zero") << int(db::adInteger) << QVariant(0) << "0" << "False";
        QTest::newRow("negative") << int(db::adInteger) << QVariant(-7) << "-7" << "True";
        // This is 2^53 + 1, the first whole number a double cannot hold. A fill that went through
        // a double would show a last digit of 2 instead of 3.
        QTest::newRow("big number") << int(db::adBigInt) << QVariant(qlonglong(9007199254740993LL)) << "9007199254740993" << "True";
        QTest::newRow("largest number") << int(db::adBigInt) << QVariant(std::numeric_limits<qlonglong>::max())
                                        << "9223372036854775807" << "True";
        QTest::newRow("smallest number") << int(db::adBigInt) << QVariant(std::numeric_limits<qlonglong>::min())
                                         << "-9223372036854775808" << "True";
        QTest::newRow("smallest int") << int(db::adInteger) << QVariant(std::numeric_limits<int>::min()) << "-2147483648" << "True";
        QTest::newRow("fraction") << int(db::adDouble) << QVariant(1234.5) << "1234.5" << "True";
        // The sum is not exactly 0.3 in binary, and the text keeps the 17 digits needed to read
        // the same double back.
        QTest::newRow("binary fraction") << int(db::adDouble) << QVariant(0.1 + 0.2) << "0.30000000000000004" << "True";
        QTest::newRow("large") << int(db::adDouble) << QVariant(1e21) << "1e+21" << "True";
        // A whole value in a numeric field shows without a decimal point or trailing zeros.
        QTest::newRow("numeric") << int(db::adNumeric) << QVariant(12.0) << "12" << "True";
        // A date leaves the box unchecked although it is not null; being non-zero counts only for
        // numbers.
        QTest::newRow("date and time") << int(db::adDate) << at(2024, 5, 6, 7, 8, 9) << "2024-05-06 07:08:09" << "False";
        QTest::newRow("midnight") << int(db::adDate) << at(2024, 5, 6) << "2024-05-06 00:00:00" << "False";
        // The fraction is cut off, not rounded: rounding 59.999 seconds up would carry all the way
        // into 2025.
        QTest::newRow("milliseconds not shown") << int(db::adDBTimeStamp) << at(2024, 12, 31, 23, 59, 59, 999)
                                                << "2024-12-31 23:59:59" << "False";
        QTest::newRow("year 1000") << int(db::adDate) << at(1000, 1, 1) << "1000-01-01 00:00:00" << "False";
        QTest::newRow("last day") << int(db::adDate) << at(9999, 12, 31, 23, 59, 59) << "9999-12-31 23:59:59" << "False";
        QTest::newRow("true") << int(db::adBoolean) << QVariant(true) << "True" << "True";
        QTest::newRow("false") << int(db::adBoolean) << QVariant(false) << "False" << "False";
        QTest::newRow("text") << int(db::adVarWChar) << QVariant(QStringLiteral("a'b")) << "a'b" << "False";
        QTest::newRow("chinese text") << int(db::adVarWChar) << QVariant(QStringLiteral("物品")) << "物品" << "False";
        QTest::newRow("empty text") << int(db::adVarWChar) << QVariant(QString()) << "" << "False";
        // Among these texts only the word True checks the box; ordinary text, empty text and the
        // text 0 do not.
        QTest::newRow("text true") << int(db::adVarWChar) << QVariant(QStringLiteral("True")) << "True" << "True";
        QTest::newRow("text zero") << int(db::adVarWChar) << QVariant(QStringLiteral("0")) << "0" << "False";
    }

    void fillShowsEachKindOfValue()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QString, check);
        // V and C get the same type and the same value, so a single record tests the plain and the
        // boolean column together.
        db::RecordsetPtr rs = db::Recordset::CreateDetached(
            {{QStringLiteral("ID"), db::adInteger}, {QStringLiteral("V"), type}, {QStringLiteral("C"), type}});
        rs->AddNew();
        rs->SetValue(QStringLiteral("ID"), 5);
        rs->SetValue(QStringLiteral("V"), value);
        rs->SetValue(QStringLiteral("C"), value);
        rs->Update();
        rs->MoveFirst();
        grid::GridModel g;
        g.SetRows(1);
        g.SetCols(3);
        // The key is in lower case while the field is V, so this fill also relies on names being
        // matched without regard to case.
        g.SetColKey(1, QStringLiteral("v"));
        g.SetColKey(2, QStringLiteral("C"));
        g.SetColDataType(2, grid::dtBoolean);
        LoadGridByRs(&g, rs.get(), true);
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 1), text);
        QCOMPARE(g.TextMatrix(1, 2), check);
        // The checked state has to agree with the text stored in the cell, as callers may read
        // either one.
        QCOMPARE(g.CellChecked(1, 2), check == QLatin1String("True"));
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
        // The fill leaves the recordset past its last record; a caller who wants to read it again
        // must go back to the first.
        QVERIFY(rs->Eof());
    }

    // Dates as the engines leave them (their stored texts) show exactly as the
    // same values show once read as dates, whatever form the text has.
    void fillShowsStoredDateTextsAsDates()
    {
        // Besides well-formed texts the list has a fraction, a date without time, a T separator, a
        // day and an hour outside the calendar, year 0, plain words, slashes and full-width
        // digits.
        const QStringList texts = {QStringLiteral("2024-05-06 07:08:09"), QStringLiteral("2024-05-06 07:08:09.5"),
                                   QStringLiteral("2024-05-06"), QStringLiteral("2024-05-06T07:08:09"),
                                   QStringLiteral("2026-02-30 10:00:00"), QStringLiteral("2024-05-06 24:00:00"),
                                   QStringLiteral("0000-01-01 00:00:00"), QStringLiteral("not a date"),
                                   QStringLiteral("2024/5/6 7:08"), QStringLiteral("２０２４-05-06 07:08:09")};
        // The result is put together by hand so that the date column holds raw text, which is the
        // state this test is about.
        db::detail::Result r;
        r.hasRows = true;
        for (const QString& name : {QStringLiteral("ID"), QStringLiteral("Made")}) {
            db::detail::Column c;
            c.name = name;
            c.type = name == QLatin1String("ID") ? db::adInteger : db::adDate;
            r.columns << c;
        }
        for (int i = 0; i < texts.size(); ++i)
            r.rows << QVariantList{i, texts[i]};
        // One more record with a null date follows the texts; its ID is the next number, 10.
        r.rows << QVariantList{int(texts.size()), QVariant()};
        // Fills a new grid from a new recordset. The result is copied on each call, so values
        // converted while reading in one run cannot reach the other.
        auto fill = [&](bool readFirst) {
            db::RecordsetPtr rs = db::Recordset::Impl::FromResult({}, db::detail::Result(r));
            if (readFirst) {
                // Field 1 is Made. Asking for it in every record makes the recordset read the
                // texts as dates before the grid sees them; the set must then go back to its
                // start.
                for (; !rs->Eof(); rs->MoveNext())
                    rs->Value(1);
                rs->MoveFirst();
            }
            auto g = std::make_unique<grid::GridModel>();
            g->SetRows(1);
            g->SetCols(2);
            g->SetColKey(1, QStringLiteral("Made"));
            LoadGridByRs(g.get(), rs.get(), false);
            return g;
        };
        const auto fresh = fill(false), read = fill(true);
        // Ten texts, the null record and the caption row make 12 rows.
        QCOMPARE(fresh->Rows(), int(texts.size()) + 2);
        // The two paths are compared for every text, so even those with no expected form written
        // below must come out the same both ways.
        for (int row = 1; row < fresh->Rows(); ++row)
            QCOMPARE(fresh->TextMatrix(row, 1), read->TextMatrix(row, 1));
        QCOMPARE(fresh->TextMatrix(1, 1), QStringLiteral("2024-05-06 07:08:09"));
        QCOMPARE(fresh->TextMatrix(2, 1), QStringLiteral("2024-05-06 07:08:09"));
        QCOMPARE(fresh->TextMatrix(3, 1), QStringLiteral("2024-05-06 00:00:00"));
        // 30 February does not exist, and the text stays as stored: it is neither blanked nor
        // moved on to March.
        QCOMPARE(fresh->TextMatrix(5, 1), QStringLiteral("2026-02-30 10:00:00"));
        QCOMPARE(fresh->TextMatrix(int(texts.size()) + 1, 1), QString());
    }

    // Numbers show as the general formatter writes them, across magnitudes,
    // signs, exponent forms and binary fractions.
    void fillShowsNumbersAsTheGeneralFormatter()
    {
        // The hand-picked values are the edges: both zeros, the smallest subnormal and normal
        // numbers, the largest magnitude, points near a change to exponent form, the infinities
        // and NaN.
        QList<double> values = {0.0, -0.0, 1, -1, 0.1 + 0.2, 1e21, 1e-7, 123456789012345678.0, 5e-324, -1.7976931348623157e308,
                                2.2250738585072014e-308, 1e100, 1e-100, 9.999999999999999e22, 0.001, 0.0001, 1e4, 1e5,
                                qInf(), -qInf(), qQNaN()};
        // 61 powers of ten, six mantissas and two signs give 732 values. The next loop adds 4001
        // times three, which with the 21 above makes 12756 before the random ones.
        for (int e = -30; e <= 30; ++e)
            for (double m : {1.0, 1.5, 1.2345, 9.87654321, 3.0000000000000004, 7.0 / 3})
                values << m * std::pow(10.0, e) << -m * std::pow(10.0, e);
        for (int k = -2000; k <= 2000; ++k)
            values << k / 100.0 << k / 1000.0 << k * 1234.5678;
        // The seed is fixed, so every run tests the same numbers and a failure can be repeated.
        QRandomGenerator random(12);
        while (values.size() < 30000) {
            // Random bits taken as a double spread over all exponents, where a random number from
            // a range would cluster near its upper end. About one pattern in 2048 is an infinity
            // or NaN and is skipped, so the loop counts values, not draws.
            const quint64 bits = random.generate64();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            if (std::isfinite(d))
                values << d;
        }
        db::RecordsetPtr rs = db::Recordset::CreateDetached({{QStringLiteral("N"), db::adDouble}});
        for (double d : values) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("N"), d);
            rs->Update();
        }
        rs->MoveFirst();
        grid::GridModel g;
        g.SetRows(1);
        g.SetCols(2);
        g.SetColKey(1, QStringLiteral("N"));
        LoadGridByRs(&g, rs.get(), false);
        QCOMPARE(g.Rows(), int(values.size()) + 1);
        // Value i stands in row i + 1, below the caption. The expected text is what QVariant makes
        // of the same double.
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(g.TextMatrix(i + 1, 1) == QVariant(values[i]).toString(),
                     qPrintable(g.TextMatrix(i + 1, 1) + QStringLiteral(" / ") + QVariant(values[i]).toString()));
    }

    // Fields go to the columns of their names (any case, Chinese names too),
    // the first field of a name when two have it; fields without a column
    // are left out; the rows come after those already there, numbered on,
    // sized at once.
    void fillPutsFieldsInTheirColumns()
    {
        db::Connection& c = *gDbSys();
        QVERIFY(c.Execute(QStringLiteral("Create Table G (ID int, 名称 varchar(20), Code varchar(10), Extra varchar(5), "
                                         "Made datetime, IsOn bit)")));
        // Record i has the ID i * 10, a date of i January and IsOn set for odd i, so a cell tells
        // which record it came from.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(c.Execute(QStringLiteral("Insert Into G Values (?, ?, ?, ?, ?, ?)"),
                              {i * 10, QStringLiteral("商品%1").arg(i), QStringLiteral("C%1").arg(i), QStringLiteral("x"),
                               QDateTime(QDate(2024, 1, i), QTime(9, 30)), i % 2}));
        grid::GridModel g;
        g.SetRows(1);
        g.SetCols(6);
        // Index 0 stays blank for the row-number column. CODE and made differ from the field names
        // in case, and Other has no field at all.
        const QStringList keys = {"", "名称", "CODE", "made", "IsOn", "Other"};
        for (int k = 1; k < keys.size(); ++k)
            g.SetColKey(k, keys[k]);
        g.SetColDataType(4, grid::dtBoolean);
        // The leading tab skips column 0, so the text lands in column 1. This row and its RowData
        // must survive a fill that does not clear.
        g.AddItem(QStringLiteral("\tkept"));
        g.SetRowData(1, -1);
        // Two fields are called Code here: Extra under an alias comes first, the real Code after
        // it.
        const QString sql = QStringLiteral("Select id, 名称, Extra As Code, Code, Made, IsOn, Extra From G Order By ID");
        QVERIFY(LoadGridBySQL(&g, &c, sql, false));
        // The caption, the kept row and five records make 7, so record i stands in row i + 1.
        QCOMPARE(g.Rows(), 7);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("kept"));
        QCOMPARE(g.RowData(1), QVariant(-1));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("商品1"));
        QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("x")); // the first "Code"
        // Row 4 is record 3: 3 January, and checked because 3 is odd. Row 5 is record 4, which is
        // not.
        QCOMPARE(g.TextMatrix(4, 3), QStringLiteral("2024-01-03 09:30:00"));
        QVERIFY(g.CellChecked(4, 4));
        QVERIFY(!g.CellChecked(5, 4));
        QCOMPARE(g.TextMatrix(6, 5), QString());
        QCOMPARE(g.TextMatrix(6, 0), QStringLiteral("6"));
        // The statement supplies an id, yet this fill leaves the new row's RowData unset.
        QVERIFY(!g.RowData(6).isValid());

        // From a set part-read: every record from the first; the row storage
        // sized once for them.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From G Order By ID"));
        QVERIFY(rs);
        // Two steps leave the set on its third record. A fill that began at the current position
        // would start with C3 and give only three rows.
        rs->MoveNext();
        rs->MoveNext();
        grid::GridModel rest;
        rest.SetRows(1);
        rest.SetCols(3);
        rest.SetColKey(1, QStringLiteral("Code"));
        // The counter is read after the grid's own set-up, so the difference later counts only
        // what the fill did.
        const int moves = rest.RowStorageMoves();
        LoadGridByRs(&rest, rs.get(), false);
        QCOMPARE(rest.Rows(), 6);
        QCOMPARE(rest.TextMatrix(1, 1), QStringLiteral("C1"));
        QCOMPARE(rest.TextMatrix(5, 1), QStringLiteral("C5"));
        QVERIFY(rs->Eof());
        QVERIFY(rest.RowStorageMoves() - moves <= 1);

        // An empty set adds no row; clearing keeps the fixed rows only.
        QVERIFY(LoadGridBySQL(&g, &c, QStringLiteral("Select * From G Where 1=0"), false));
        QCOMPARE(g.Rows(), 7);
        QVERIFY(LoadGridBySQL(&g, &c, QStringLiteral("Select * From G Where 1=0"), true));
        QCOMPARE(g.Rows(), 1);

        // Many rows: sized once, not grown row by row.
        QVERIFY(c.Execute(QStringLiteral("Create Table M (ID int, Code varchar(10))")));
        // One transaction around the 3000 inserts saves a commit for each.
        QVERIFY(c.BeginTrans());
        for (int i = 0; i < 3000; ++i)
            QVERIFY(c.Execute(QStringLiteral("Insert Into M Values (?, ?)"), {i, QStringLiteral("M%1").arg(i)}));
        QVERIFY(c.CommitTrans());
        grid::GridModel many;
        many.SetRows(1);
        many.SetCols(2);
        many.SetColKey(1, QStringLiteral("Code"));
        const int before = many.RowStorageMoves();
        QVERIFY(LoadGridBySQL(&many, &c, QStringLiteral("Select * From M Order By ID")));
        QCOMPARE(many.Rows(), 3001);
        // The codes count from 0 and the rows from 1, so row 3000 holds M2999.
        QCOMPARE(many.TextMatrix(3000, 1), QStringLiteral("M2999"));
        QCOMPARE(many.TextMatrix(3000, 0), QStringLiteral("3000"));
        QCOMPARE(many.RowStorageMoves() - before, 1);
    }

    void savedWidthsComeBackAtTheNextSetUp()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        g.SetColWidth(name, 1234);
        GridSaveColWidth(&g, 528);
        // The second grid is set up from the stored definition alone, so the 1234 can only have
        // come through the database.
        grid::GridModel again;
        QVERIFY(GridInitByType(&again, 528));
        QCOMPARE(again.ColWidth(again.ColIndex(QStringLiteral("DBName"))), 1234);
    }

    void widthsAreSavedAllOrNone()
    {
        db::Connection& c = *gDbSys();
        // The trigger refuses an update of the DBName line only; the change to IsDft would be
        // accepted by itself.
        QVERIFY(c.Execute(QStringLiteral("Create Trigger NoDBName Before Update On GridDisp When new.[Key]='DBName' "
                                         "Begin Select Raise(Abort, 'refused'); End")));
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int dft = g.ColIndex(QStringLiteral("IsDft"));
        // The old width is kept because it is the value the table must still have after the failed
        // save.
        const int oldDft = g.ColWidth(dft);
        g.SetColWidth(dft, oldDft + 111);
        g.SetColWidth(g.ColIndex(QStringLiteral("DBName")), 1234);
        GridSaveColWidth(&g, 528);
        const QStringList lines = m_folder->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("mdlGridExGridSaveColWidth(528)")), qPrintable(lines[0]));
        // The table is read directly, as the grid in memory still has the new width. Finding the
        // old one shows that the accepted change did not stay without the refused one.
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select Width From GridDisp Where GridType=528 And [Key]='IsDft'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), oldDft);
    }

    void insertsAndDeletesRows()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        QCOMPARE(GridInsertRow(&g, false), 1); // no current row: the first data row
        g.SetTextMatrix(1, name, QStringLiteral("one"));
        QCOMPARE(GridInsertRow(&g, true), 2);
        g.SetTextMatrix(2, name, QStringLiteral("two"));
        g.SetRow(1);
        // With false the new row takes the place of the current one, which moves down: "one" goes
        // from row 1 to row 2, and "two" to row 3.
        QCOMPARE(GridInsertRow(&g, false), 1);
        QCOMPARE(g.TextMatrix(2, name), QStringLiteral("one"));

        ui::ScriptedDialogsScope dialogs;
        g.SetEditable(grid::edKbdMouse);
        g.SetRow(3);
        g.SetRowSel(3);
        // Answers have to be queued before the call that asks. After No the call returns false and
        // all four rows remain.
        dialogs->QueueMsgResult(ui::vbNo);
        QVERIFY(!GridDelSelRows(&g, QStringLiteral("t"), name));
        QCOMPARE(g.Rows(), 4);
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelSelRows(&g, QStringLiteral("t"), name));
        QCOMPARE(g.Rows(), 3);
        // The question opens with the given title, nine blanks and two carriage returns, then
        // lists the rows by their text in the column passed as the last argument.
        QVERIFY(dialogs->messages().last().startsWith(QStringLiteral("t") + QString(9, QLatin1Char(' ')) + QStringLiteral("\r\r")));
        QVERIFY(dialogs->messages().last().contains(QStringLiteral("two")));
    }

    void deletingWithoutARowWarns()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        g.SetEditable(grid::edKbdMouse);
        ui::ScriptedDialogsScope dialogs;
        QVERIFY(!GridDelSelRows(&g, QStringLiteral("t"), 1)); // the caption row only: nothing selected
        QVERIFY(dialogs->messages().isEmpty());
        // A row marked selected while the cursor stands on the caption row.
        g.AddItem(QString());
        // The current row and the selection mark now disagree: row 1 is marked but the cursor is
        // on row 0. That brings the warning instead of the question, and no row goes.
        g.SetRow(0);
        g.SetIsSelected(1, true);
        QVERIFY(!GridDelSelRows(&g, QStringLiteral("t"), 1));
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("请选定要删除的行！")});
        QCOMPARE(g.Rows(), 2);
    }

    void manySelectedRowsAreListedInPart()
    {
        grid::GridModel g;
        QVERIFY(GridInitByType(&g, 528));
        const int name = g.ColIndex(QStringLiteral("DBName"));
        for (int i = 1; i <= 10; ++i)
            g.SetTextMatrix(g.AddItem(QString()), name, QStringLiteral("r%1").arg(i));
        g.SetEditable(grid::edKbdMouse);
        // The current row and the selection's other end span rows 1 to 10, all the data rows.
        g.SetRow(1);
        g.SetRowSel(10);
        ui::ScriptedDialogsScope dialogs;
        dialogs->QueueMsgResult(ui::vbYes);
        QVERIFY(GridDelSelRows(&g, QStringLiteral("t"), name));
        // Taking the message with value(0) gives an empty string if no question was asked, so the
        // checks below fail with a message instead of reading past the list.
        const QString asked = dialogs->messages().value(0);
        // The carriage return belongs to the search text: without it, r1 would also be found in
        // r10.
        QVERIFY2(asked.contains(QStringLiteral("r1\r")) && asked.contains(QStringLiteral("r8\r")) &&
                     asked.endsWith(QStringLiteral("...\r")),
                 qPrintable(asked));
        QVERIFY(!asked.contains(QStringLiteral("r9")));
        // Only eight rows are named in the question, but all ten are deleted.
        QCOMPARE(g.Rows(), 1);
    }

    // A node moves with its whole subtree; every row whose place changed gets
    // its new number, grandchildren included.
    void movingRenumbersTheWholeSubtree_data()
    {
        // The ids run from 1 to 7 in row order, so fromRow is also the id of the node that moves.
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("moveKind");
        QTest::addColumn<QList<int>>("order");
        // 1 (2 (3)), 4 (5 (6)), 7
        QTest::newRow("down") << 1 << int(grid::nmDown) << QList<int>{4, 5, 6, 1, 2, 3, 7};
        // Moving 4 up past the block 1, 2, 3 gives the same order as moving 1 down past 4, 5, 6.
        QTest::newRow("up") << 4 << int(grid::nmUp) << QList<int>{4, 5, 6, 1, 2, 3, 7};
        QTest::newRow("last") << 1 << int(grid::nmLast) << QList<int>{4, 5, 6, 7, 1, 2, 3};
        QTest::newRow("first") << 7 << int(grid::nmFirst) << QList<int>{7, 1, 2, 3, 4, 5, 6};
    }
    void movingRenumbersTheWholeSubtree()
    {
        QFETCH(int, fromRow);
        QFETCH(int, moveKind);
        QFETCH(QList<int>, order);
        db::Connection& c = *gDbSys();
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, OrderNo int)")));
        for (int id = 1; id <= 7; ++id)
            QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (?, ?)"), {id, id}));
        // The trigger notes every update of T. N grows with each insert, so sorting by it gives
        // back the order in which the updates were made.
        QVERIFY(c.Execute(QStringLiteral("Create Table Written (N Integer Primary Key, ID int)")));
        QVERIFY(c.Execute(QStringLiteral("Create Trigger T_Written After Update On T Begin "
                                         "Insert Into Written (ID) Values (new.ID); End")));
        grid::GridModel g;
        fillOutline(g, {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 2}, {6, 3}, {7, 1}});
        g.SetRow(fromRow);
        ProcGridMove(&g, moveKind, true, &c, QStringLiteral("T"));
        QCOMPARE(idsInRows(g), order);
        // The rows are written in the order of their ids.
        db::RecordsetPtr written = c.OpenRecordset(QStringLiteral("Select ID From Written Order By N"));
        QVERIFY(written);
        QList<int> ids;
        for (; !written->Eof(); written->MoveNext())
            ids << written->Value(0).toInt();
        // An empty list counts as sorted, so the next check would mean nothing without this one.
        QVERIFY(!ids.isEmpty());
        QVERIFY2(std::is_sorted(ids.begin(), ids.end()), qPrintable(QVariant::fromValue(ids).toString()));
        // Row r must have OrderNo r in the table. After "down", id 4 has 1, id 1 has 4, the
        // grandchild 3 has 6, and id 7 keeps 7.
        for (int r = 1; r < g.Rows(); ++r) {
            db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select OrderNo From T Where ID=?"), {g.RowData(r).toInt()});
            QVERIFY(rs && !rs->Eof());
            QCOMPARE(rs->Value(0).toInt(), r);
        }
        QVERIFY(m_folder->logLines().isEmpty());
    }

    // A statement that fails takes back the whole renumbering and is logged;
    // the progress line does not stay up.
    void failedRenumberingIsLoggedAndTakenBack()
    {
        db::Connection& c = *gDbSys();
        // the second update breaks the table's rule
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, OrderNo int Check (OrderNo < 2 Or ID = 2))")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (1, 1)")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (2, 2)")));
        grid::GridModel g;
        fillOutline(g, {{1, 1}, {2, 1}});
        g.SetRow(1);
        // The recording shell has to be in place before the move, so that it catches the progress
        // line going up and coming down.
        ui::RecordingShellScope shell;
        ProcGridMove(&g, grid::nmDown, true, &c, QStringLiteral("T"));
        const QStringList lines = m_folder->logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("mdlGridExProcGridMove(MoveType = 3)")), qPrintable(lines[0]));
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select OrderNo From T Where ID=2"));
        QVERIFY(rs && !rs->Eof());
        // ID 2 would have become 1 in a finished move; it still has 2, so no part of the
        // renumbering stayed.
        QCOMPARE(rs->Value(0).toInt(), 2);
        QVERIFY(shell->calls.contains(QStringLiteral("progress on 正在更新 序号")));
        QVERIFY(!shell->progressVisible);
    }

    void tableNameFromTheFirstCell()
    {
        db::Connection& c = *gDbSys();
        QVERIFY(c.Execute(QStringLiteral("Create Table T (ID int, OrderNo int)")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (1, 1)")));
        QVERIFY(c.Execute(QStringLiteral("Insert Into T Values (2, 2)")));
        grid::GridModel g;
        fillOutline(g, {{1, 1}, {2, 1}});
        // The table name is put in the data of the cell at row 1, column 1; the empty name passed
        // to the move makes it look there.
        g.SetCell(grid::cpData, QStringLiteral("T"), 1, 1);
        g.SetRow(2);
        ProcGridMove(&g, grid::nmUp, true, &c, QString());
        db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select OrderNo From T Where ID=2"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toInt(), 1);
        // operator text is no table name
        g.SetCell(grid::cpData, QStringLiteral("T; Drop Table T"), 1, 1);
        ProcGridMove(&g, grid::nmDown, true, &c, QString());
        QVERIFY(c.TableExists(QStringLiteral("T")));
        // The bad name leaves one log line, so the call does not pass over it in silence. The
        // earlier move with the good name logged nothing.
        QCOMPARE(m_folder->logLines().size(), 1);
    }
};

// Supplies main() and runs the private slots as tests. The moc output is included below because
// the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstGridEx)
#include "tst_gridex.moc"
