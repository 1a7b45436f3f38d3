// A list loaded into a goods grid (LoadMtlRsToGrid) shows what its lines
// show when each record is loaded into a line and written into its row, and
// its rows give those lines, made when first asked for: the same cells and
// colours, the same lines, the same log, whatever the grid's columns and the
// set's (aliases, repeats, values a line refuses, computed columns), in any
// order the rows are asked for, after a sort, on both kinds.
#include "TestSupport.h"
#include "goods/GoodsTestSupport.h"
#include "goods/line/MtlFields.h"
#include "goods/line/MtlGrid.h"
#include "goods/line/clsMtl.h"
#include "platform/db/Connection.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Shell.h"
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <numeric>

namespace {

// Every field a get reads, compared between two lines (read on copies: PerJS
// turns a JS of 0 into 1).
QString firstDifference(const clsMtl& a, const clsMtl& b)
{
    for (const MtlField& f : MtlFields()) {
        if (!f.get || !f.key)
            continue;
        clsMtl x = a, y = b;
        QVariant va, vb;
        try {
            va = f.get(x);
        } catch (const rt::Error& e) {
            va = QStringLiteral("raised %1").arg(e.number());
        }
        try {
            vb = f.get(y);
        } catch (const rt::Error& e) {
            vb = QStringLiteral("raised %1").arg(e.number());
        }
        if (va != vb || va.typeId() != vb.typeId())
            return QStringLiteral("%1: %2 / %3").arg(f.name, va.toString(), vb.toString());
    }
    if (a.mdUXS1 != b.mdUXS1 || a.mdUXS2 != b.mdUXS2 || a.IsSaved != b.IsSaved)
        return QStringLiteral("unit factors or saved mark");
    return {};
}

// Goods rows with the values a load treats apart: texts, whole numbers,
// prices, unit texts (empty, with one and two factors), dates with and
// without a time, Nulls, a quantity below 0, repeated numbers, and a whole
// number that no line holds (row 3's UseDate).
void fillGoods(db::Connection& c)
{
    QVERIFY(c.Execute(QStringLiteral("Drop Table If Exists G")));
    QVERIFY(c.Execute(QStringLiteral(
        "Create Table G (ID int, Code varchar(20), Name varchar(40), SName varchar(20), FZUnit varchar(20), "
        "SalePrice float, BuyPrice float, CostPrice float, CJPrice float, OrderNo int, UseDate float, MtlType int, "
        "BillDate timestamp, Remark varchar(40), Amount float, TDFlag int, EditFlag int, CLCode varchar(20), "
        "Other varchar(10))")));
    const QVariant null;
    const QList<QVariantList> rows{
        {1, "G1", "螺钉", "LD", "箱=12=2", 10.5, 7.25, 0.1 + 0.2, 9.45, 3, 6, 0,
         QDateTime(QDate(2024, 2, 29), QTime(13, 5)), "备注", 26, 0, 0, "C1", "x"},
        {2, "G2", null, null, null, null, null, null, null, null, null, null, null, null, null, null, 1, null, null},
        {3, "G3", "名", "", "", 10.5, 7.25, 123456789.123456789, 0, -7, 1e12, 7,
         QDateTime(QDate(2025, 1, 2), QTime()), "", -1.5, 0, 0, "", ""},
        {4, "G4", "n", "s", "a=.5=5.", 2.5e-7, 1e300, 7, 5, 2147483647, 1, 1,
         QDateTime(QDate(2024, 2, 29), QTime(13, 5)), "r", 4, 1, 0, "C4", "y"},
        {5, "G5", "n", "s", "箱=12=2", 10.5, 7.25, 7, 5, 5, 2, 0, QDateTime(QDate(2024, 2, 29), QTime(13, 5)), "r", 1, 0,
         0, null, "z"},
    };
    for (const QVariantList& r : rows)
        QVERIFY(c.Execute(QStringLiteral("Insert Into G Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          r));
}

// The log lines from the first on, from where they name what failed (the
// time left out).
QStringList logFrom(const QStringList& lines, qsizetype first)
{
    QStringList out;
    for (qsizetype i = first; i < lines.size(); ++i)
        out << lines[i].mid(std::max<qsizetype>(0, lines[i].indexOf(QStringLiteral("clsMtl."))));
    return out;
}

// The grid and its lines as a load of one line per record would leave them:
// each record loaded into a new line of the load's moment, marked saved,
// written into a row of its own.
struct Reference {
    grid::GridModel grid;
    std::vector<clsMtlPtr> lines;
};

void referenceLoad(db::Connection& c, const QString& sql, const QStringList& keys, Reference& ref)
{
    goodstest::LayOut(ref.grid, keys);
    const db::RecordsetPtr rs = c.OpenRecordset(sql);
    QVERIFY2(rs, qPrintable(c.LastError()));
    const clsMtl::Created created = clsMtl::CreatedNow();
    for (; !rs->Eof(); rs->MoveNext()) {
        auto line = std::make_shared<clsMtl>(created);
        line->Serial(true, *rs);
        line->IsSaved = true;
        const int row = ref.grid.AddItem();
        QVERIFY(UpdateMtlToGrid(ref.grid, line, row, false));
        ref.lines.push_back(line);
    }
}

// The cells and back colours of every row alike; the first difference, or empty.
QString gridDifference(const grid::GridModel& want, const grid::GridModel& got)
{
    if (want.Rows() != got.Rows())
        return QStringLiteral("rows %1 / %2").arg(want.Rows()).arg(got.Rows());
    for (int r = want.FixedRows(); r < want.Rows(); ++r)
        for (int c = 0; c < want.Cols(); ++c) {
            if (want.TextMatrix(r, c) != got.TextMatrix(r, c))
                return QStringLiteral("row %1 %2: %3 / %4").arg(r).arg(want.ColKey(c), want.TextMatrix(r, c), got.TextMatrix(r, c));
            if (want.HasCellBackColor(r, c) != got.HasCellBackColor(r, c) ||
                want.CellBackColor(r, c) != got.CellBackColor(r, c))
                return QStringLiteral("row %1 col %2: colour").arg(r).arg(c);
        }
    return {};
}

const QStringList kListKeys{"ID", "Code", "Name", "SName", "XHType", "Unit", "BarCode", "MtlType", "GroupName",
                            "SalePrice", "BuyPrice", "CostPrice", "FZUnit", "ProductArea", "SizeGroupID",
                            "ColorGroupID", "BillDate", "Remark"};

} // namespace

class TstMtlList : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        rt::SetClock([] { return QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)); });
    }
    void cleanup()
    {
        rt::SetClock({});
        m_folder.reset();
    }

    // Statement and grid columns: the list load against one line per record.
    void listShowsWhatItsLinesShow_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("keys");
        const QStringList withDates = kListKeys + QStringList{"XFDate", "XQDate", "UseDate", "OrderNo", "CLName"};
        const struct {
            const char* tag;
            const char* sql;
            QStringList keys;
        } rows[] = {
            // The goods code from CLCode when the set has it, else from Code.
            {"list columns, CLCode", "Select ID, Code, Name, SName, FZUnit, SalePrice, BuyPrice, CostPrice, MtlType, "
                                     "BillDate, Remark, CLCode, Other From G Order By ID", kListKeys},
            {"list columns, Code", "Select ID, Code, Name, SName, FZUnit, SalePrice, BuyPrice, CostPrice, MtlType, "
                                   "BillDate, Remark From G Order By ID", kListKeys},
            // A later column of the same member wins; new lines' dates where the set has none.
            {"aliases and repeats", "Select Remark As CLName, Name, ID, Code As Name, OrderNo, OrderNo As orderno, "
                                    "Code From G Order By ID", withDates},
            // Quantities below 0, return and edit marks colour the rows.
            {"colours", "Select ID, Code, Name, Amount, TDFlag, EditFlag From G Order By ID", kListKeys},
            // A whole number no line holds: that row's line is loaded at once, logged as ever.
            {"value the line refuses, hidden", "Select ID, Code, UseDate From G Order By ID", kListKeys},
            {"value the line refuses, shown", "Select ID, Code, UseDate From G Order By ID", withDates},
            // A deal price moves other fields, a computed column reads several: lines for every row.
            {"deal price in the set", "Select ID, Code, CJPrice, SalePrice From G Order By ID", kListKeys},
            {"computed column", "Select ID, Code, CJPrice From G Order By ID", QStringList{"Code", "Price", "PerJS"}},
            {"every column", "Select * From G Order By ID", withDates},
        };
        for (const int kind : {int(db::KindFile), int(db::KindServer)})
            for (const auto& r : rows)
                QTest::newRow(qPrintable(dbtest::KindName(kind) + u'/' + QString::fromLatin1(r.tag)))
                    << kind << QString::fromLatin1(r.sql) << r.keys;
    }
    void listShowsWhatItsLinesShow()
    {
        QFETCH(int, kind);
        QFETCH(QString, sql);
        QFETCH(QStringList, keys);
        DB_OPEN(c, m_scratch, kind);
        fillGoods(*c);
        ui::RecordingShellScope shell;

        Reference ref;
        referenceLoad(*c, sql, keys, ref);
        const QStringList refLog = logFrom(m_folder->logLines(), 0);

        grid::GridModel g;
        goodstest::LayOut(g, keys);
        const qsizetype before = m_folder->logLines().size();
        QVERIFY(LoadMtlRsToGrid(g, *c, sql));
        QCOMPARE(logFrom(m_folder->logLines(), before), refLog);
        const QString cells = gridDifference(ref.grid, g);
        QVERIFY2(cells.isEmpty(), qPrintable(cells));

        // The lines, asked for from the last row up, twice: the same line each time.
        const qsizetype loaded = m_folder->logLines().size();
        for (int r = g.Rows() - 1; r >= g.FixedRows(); --r) {
            QVERIFY(g.HasRowObject(r));
            const clsMtlPtr line = RowMtl(g, r);
            QVERIFY(line);
            QCOMPARE(RowMtl(g, r), line);
            const QString diff = firstDifference(*ref.lines[size_t(r - g.FixedRows())], *line);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("row %1: %2").arg(r).arg(diff)));
        }
        QCOMPARE(m_folder->logLines().size(), loaded);
        // Made once, the rows show what they showed.
        const QString after = gridDifference(ref.grid, g);
        QVERIFY2(after.isEmpty(), qPrintable(after));
    }

    // Many rows asked for out of order (a sorted list, a walk by the
    // operator, every row at last), rows set anew or taken out meanwhile:
    // each row gives its own record's line, and a row set anew keeps what
    // was set.
    void rowsGiveTheirOwnLines_data() { dbtest::AddKindRows(); }
    void rowsGiveTheirOwnLines()
    {
        QFETCH(int, kind);
        DB_OPEN(c, m_scratch, kind);
        QVERIFY(c->Execute(QStringLiteral("Drop Table If Exists L")));
        QVERIFY(c->Execute(QStringLiteral("Create Table L (ID int, Code varchar(20), Name varchar(20), SalePrice float)")));
        constexpr int n = 600;
        {
            db::Transaction t(*c);
            for (int i = 1; i <= n; ++i)
                QVERIFY(c->Execute(QStringLiteral("Insert Into L Values (?, ?, ?, ?)"),
                                   QVariantList{i, QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')),
                                                QStringLiteral("名%1").arg(n - i), i % 7 * 1.5}));
            QVERIFY(t.Commit());
        }
        ui::RecordingShellScope shell;
        grid::GridModel g;
        goodstest::LayOut(g, {"ID", "Code", "Name", "SalePrice"});
        QVERIFY(LoadMtlRsToGrid(g, *c, QStringLiteral("Select * From L Order By ID")));
        QCOMPARE(g.Rows(), n + 1);

        // One row set anew, one taken out, the rest sorted by name.
        auto mine = std::make_shared<clsMtl>();
        mine->Code = QStringLiteral("MINE");
        g.SetRowObject<clsMtl>(10, mine);
        g.RemoveItem(20);
        g.Sort(g.ColIndex(QStringLiteral("Name")), grid::sortAscending);

        std::vector<int> order(size_t(g.Rows() - 1));
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
        for (const int r : order) {
            const clsMtlPtr line = RowMtl(g, r);
            QVERIFY(line);
            if (line == mine)
                continue;
            QCOMPARE(line->Code, goodstest::Cell(g, r, QStringLiteral("Code")));
            QCOMPARE(line->ID, goodstest::Cell(g, r, QStringLiteral("ID")).toInt());
            QCOMPARE(line->SalePrice, (line->ID % 7) * 1.5);
            QVERIFY(line->IsSaved);
            QCOMPARE(RowMtl(g, r), line);
        }
        int found = 0;
        for (int r = 1; r < g.Rows(); ++r)
            found += RowMtl(g, r) == mine;
        QCOMPARE(found, 1);
        QCOMPARE(m_folder->logLines(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstMtlList)
#include "tst_mtllist.moc"
