// The bill document and the line grid that shows it: the grid's rows read
// into the document, a save's copy taken back whole or not at all, dropped
// lines leaving the grid after the commit only, line records keeping their
// identity in the grid, and the header record after a rolled-back write;
// the goods totals worked out over the document's lines, the grid's amount
// cells and totals row following by signal.
#include "bills/order/LineGridSync.h"
#include "bills/order/OrderCalc.h"
#include "bills/record/BillDocument.h"
#include "core/SysParm.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Convert.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// A line grid with a number column and Code, Name, Amount; one row per code
// ("" an empty row without a line record).
void layOut(grid::GridModel& g, const QStringList& codes)
{
    g.SetCols(4);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    g.SetColKey(1, QStringLiteral("CLCode"));
    g.SetColKey(2, QStringLiteral("CLName"));
    g.SetColKey(3, QStringLiteral("Amount"));
    for (const QString& code : codes) {
        const int r = g.Rows();
        g.SetRows(r + 1);
        g.SetTextMatrix(r, 1, code);
        if (code.isEmpty())
            continue;
        auto m = std::make_shared<clsMtl>();
        m->Code = code;
        m->Name = code + QStringLiteral("名");
        m->SetAmount(1);
        g.SetTextMatrix(r, 3, QStringLiteral("1"));
        g.SetRowObject<clsMtl>(r, m);
    }
}

QStringList codesOf(const grid::GridModel& g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, 1);
    return out;
}

// What a save does to its copy: empty lines go, the others get identifiers.
void saveCopy(BillContent& work)
{
    for (int i = int(work.Lines.size()) - 1; i >= 0; --i)
        if (!work.Lines[size_t(i)].mtl)
            work.Lines.erase(work.Lines.begin() + i);
    long id = 100;
    for (BillLine& l : work.Lines)
        l.mtl->ID = int(++id);
    if (work.Order)
        work.Order->Code = QStringLiteral("XS-saved");
    work.Changed = false;
}

// A document line from "code amount originPrice agio [points]": "-" a
// subtotal row, "" a row without a goods record, "~ ..." a goods record
// whose code was emptied.
BillLine lineOf(const QString& text)
{
    BillLine l;
    if (text == u"-") {
        l.subtotal = true;
        l.mtl = std::make_shared<clsMtl>();
        l.mtl->Code = QStringLiteral("S");
        l.mtl->SetAmount(100);
        l.mtl->SetOriginPrice(100);
        return l;
    }
    if (text.isEmpty())
        return l;
    const QStringList f = text.split(u' ');
    l.mtl = std::make_shared<clsMtl>();
    l.mtl->Code = f[0] == u"~" ? QString() : f[0];
    l.mtl->SetAmount(f.value(1).toDouble());
    l.mtl->SetAgio(f.value(3, QStringLiteral("1")).toDouble());
    l.mtl->SetOriginPrice(f.value(2).toDouble());
    l.mtl->JF = f.value(4).toDouble();
    return l;
}

} // namespace

class TestBillDocument : public QObject {
    Q_OBJECT

private slots:
    void saveTakenAfterCommitOnly_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("no empty row") << QStringList{"A", "B"} << QStringList{"A", "B"};
        QTest::newRow("empty rows between and after")
            << QStringList{"A", "", "B", ""} << QStringList{"A", "B"};
        QTest::newRow("empty first row") << QStringList{"", "A"} << QStringList{"A"};
        QTest::newRow("only empty rows") << QStringList{"", ""} << QStringList{};
    }
    void saveTakenAfterCommitOnly()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, kept);
        grid::GridModel g;
        layOut(g, rows);
        QList<clsMtlPtr> records;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (clsMtlPtr m = g.RowObject<clsMtl>(r))
                records << m;

        BillDocument doc;
        new LineGridSync(doc, [&] { return &g; }, [] { return nullptr; });
        doc.Order = std::make_shared<clsOrder>();
        doc.Order->Code = QStringLiteral("XS-1");
        doc.Changed = true;
        const clsOrder* header = doc.Order.get();
        doc.Flush();
        QCOMPARE(int(doc.Lines.size()), int(rows.size()));

        // A write that was rolled back: the grid never saw it, the document is as it was.
        const BillContent before = doc.CopyContent();
        BillContent failed = doc.CopyContent();
        saveCopy(failed);
        doc.Restore(before);
        QCOMPARE(codesOf(g), rows);
        for (const clsMtlPtr& m : records)
            QCOMPARE(m->ID, 0);
        QCOMPARE(doc.Order->Code, QStringLiteral("XS-1"));
        QVERIFY(doc.Changed);

        // The committed write: dropped rows leave the grid, the records the
        // rows kept hold what was written and are the same objects.
        QSignalSpy dropped(&doc, &BillDocument::linesDropped);
        BillContent work = doc.CopyContent();
        saveCopy(work);
        doc.Adopt(std::move(work));
        QCOMPARE(codesOf(g), kept);
        QCOMPARE(dropped.count(), kept.size() == rows.size() ? 0 : 1);
        QCOMPARE(doc.Order.get(), header);
        QCOMPARE(doc.Order->Code, QStringLiteral("XS-saved"));
        QVERIFY(!doc.Changed);
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            const clsMtlPtr m = g.RowObject<clsMtl>(r);
            QVERIFY(m);
            QVERIFY(records.contains(m));
            QCOMPARE(m->ID, 100 + r);
            QCOMPARE(doc.Lines[size_t(r - 1)].row, r);
        }
    }

    // A row without a line record saved as goods gets the record read from
    // its cells, hung on its row after the commit.
    void rowWithoutRecordTakesItsCells()
    {
        grid::GridModel g;
        layOut(g, {});
        g.SetRows(2);
        g.SetTextMatrix(1, 1, QStringLiteral("C9"));
        g.SetTextMatrix(1, 3, QStringLiteral("4"));
        BillDocument doc;
        new LineGridSync(doc, [&] { return &g; }, [] { return nullptr; });
        doc.Flush();
        QCOMPARE(int(doc.Lines.size()), 1);
        QVERIFY(!doc.Lines[0].mtl);
        QVERIFY(doc.Lines[0].cellsMtl);
        QCOMPARE(doc.Lines[0].cellsMtl->Code, QStringLiteral("C9"));
        QCOMPARE(doc.Lines[0].Cell(doc.ColumnIndex(QStringLiteral("amount"))), QStringLiteral("4"));
        BillContent work = doc.CopyContent();
        work.Lines[0].mtl = work.Lines[0].cellsMtl;
        work.Lines[0].mtl->ID = 7;
        QVERIFY(!g.RowObject<clsMtl>(1));
        doc.Adopt(std::move(work));
        QVERIFY(g.RowObject<clsMtl>(1));
        QCOMPARE(g.RowObject<clsMtl>(1)->ID, 7);
    }

    // Lines the engine drops before a save (the stock check's empty lines)
    // leave the grid at once; the rows below move up in the document too.
    void removedLinesLeaveTheGrid()
    {
        grid::GridModel g;
        layOut(g, {"A", "", "B", "", "C"});
        BillDocument doc;
        new LineGridSync(doc, [&] { return &g; }, [] { return nullptr; });
        doc.Flush();
        doc.RemoveLines({3, 1, 3});
        QCOMPARE(codesOf(g), (QStringList{"A", "B", "C"}));
        QCOMPARE(int(doc.Lines.size()), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(doc.Lines[size_t(i)].row, i + 1);
        doc.SelectLine(2);
        QCOMPARE(g.Row(), 3);
    }

    // The goods totals come from the document's line records alone (no grid
    // at all): what counts, the money decimals, the points of bill type 47,
    // a zero HK total taking the goods total, and what the views are told.
    void goodsTotalsFromLines_data()
    {
        QTest::addColumn<long>("billType");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("sumHK");
        QTest::addColumn<double>("points"); // TotalJF after (preset to 9)
        QTest::addColumn<QList<int>>("counted");
        QTest::newRow("no lines") << 41L << QStringList{} << 0.0 << 0.0 << 9.0 << QList<int>{};
        QTest::newRow("two lines, one discounted")
            << 41L << QStringList{"A 2 10 1", "B 3 4.5 0.8"} << 30.8 << 33.5 << 9.0 << QList<int>{0, 1};
        QTest::newRow("goods sums at the money decimals")
            << 41L << QStringList{"A 1 0.3333", "B 2 0.3333"} << 1.0 << 1.0 << 9.0 << QList<int>{0, 1};
        QTest::newRow("subtotal, emptied code and no record left out")
            << 41L << QStringList{"-", "A 1 5", "~ 4 5", ""} << 5.0 << 5.0 << 9.0 << QList<int>{1};
        QTest::newRow("points for bill type 47")
            << 47L << QStringList{"A 2 5 1 1.5", "B 1 1 1 0.25"} << 11.0 << 11.0 << 3.25 << QList<int>{0, 1};
        QTest::newRow("points of other bill types left alone")
            << 41L << QStringList{"A 2 5 1 1.5"} << 10.0 << 10.0 << 9.0 << QList<int>{0};
        QTest::newRow("HK total 0 takes the goods total")
            << 41L << QStringList{"A 1 10", "B -1 10 0.5"} << 5.0 << 5.0 << 9.0 << QList<int>{0, 1};
    }
    void goodsTotalsFromLines()
    {
        QFETCH(long, billType);
        QFETCH(QStringList, lines);
        ParmSet().MoneyLen = 2;
        BillType type;
        type.OrderType = billType;
        BillDocument doc;
        doc.Order = std::make_shared<clsOrder>();
        doc.Order->TotalJF = 9;
        for (const QString& text : lines)
            doc.Lines.push_back(lineOf(text));
        QSignalSpy changed(&doc, &BillDocument::lineChanged);
        QSignalSpy totals(&doc, &BillDocument::totalsChanged);
        QSignalSpy totalled(&doc, &BillDocument::linesTotalled);
        TotalGoodsLines(type, doc);
        QTEST(doc.Order->TotalPrice, "price");
        QTEST(doc.Order->TotalSumHK, "sumHK");
        QTEST(doc.Order->TotalJF, "points");
        QTEST(doc.Totals.price, "price");
        QTEST(doc.Totals.sumHK, "sumHK");
        QList<int> told;
        for (const QList<QVariant>& args : changed)
            told << args.at(0).toInt();
        QTEST(told, "counted");
        QCOMPARE(totals.count(), 1);
        QCOMPARE(totalled.count(), 1);
    }

    // The bill form's totals: stale amount cells of the grid are neither read
    // nor kept (each goods row is rewritten from its record, which stays the
    // same object), the totals row counts the rewritten cells, a text column
    // shows nothing under it, and the header record gets the lines' totals.
    void gridFollowsTheTotals()
    {
        ParmSet().MoneyLen = 2;
        grid::GridModel g, sum;
        for (grid::GridModel* m : {&g, &sum}) {
            m->SetCols(6);
            m->SetFixedCols(1);
            const QStringList keys{"", "CLCode", "CLName", "Amount", "SumP", "SumHK"};
            for (int c = 0; c < keys.size(); ++c) {
                m->SetColKey(c, keys[c]);
                if (c >= 3)
                    m->SetColDataType(c, 5);
            }
        }
        g.SetRows(1);
        g.SetFixedRows(1);
        sum.SetRows(1);
        QList<clsMtlPtr> records;
        for (const char* text : {"A 2 1.005", "B 3 2 0.5"}) {
            const BillLine l = lineOf(QString::fromLatin1(text));
            const int r = g.Rows();
            g.SetRows(r + 1);
            g.SetTextMatrix(r, 1, l.mtl->Code);
            g.SetTextMatrix(r, 2, QStringLiteral("名称"));
            g.SetTextMatrix(r, 3, QStringLiteral("7"));
            g.SetTextMatrix(r, 4, QStringLiteral("999")); // stale
            g.SetTextMatrix(r, 5, QStringLiteral("999"));
            g.SetRowObject<clsMtl>(r, l.mtl);
            records << l.mtl;
        }
        OrderContext ctx;
        ctx.OrderType = 41;
        ctx.Order = std::make_shared<clsOrder>();
        ctx.grdPage = &g;
        ctx.grdSum = &sum;
        CalcOrderMtlPrice(ctx);
        QCOMPARE(ctx.Order->TotalPrice, 2.01 + 3.0);
        QCOMPARE(ctx.Order->TotalSumHK, 2.01 + 6.0);
        for (int r = 1; r <= 2; ++r)
            QCOMPARE(g.RowObject<clsMtl>(r), records[r - 1]);
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("2"));
        QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("2.01"));
        QCOMPARE(g.TextMatrix(2, 4), QStringLiteral("3"));
        QCOMPARE(g.TextMatrix(2, 5), QStringLiteral("6"));
        QCOMPARE(sum.TextMatrix(0, 4), QStringLiteral("5.01"));
        QCOMPARE(sum.TextMatrix(0, 5), QStringLiteral("8.01"));
        QCOMPARE(sum.TextMatrix(0, 2), QString());

        // A line changed in the document: its row takes the values, keeping its record object.
        ctx.Lines[1].mtl->SetAmount(4);
        ctx.NotifyLine(1);
        QCOMPARE(g.RowObject<clsMtl>(2), records[1]);
        QCOMPARE(records[1]->Amount(), 4.0);
        QCOMPARE(g.TextMatrix(2, 4), QStringLiteral("4"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestBillDocument t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_document.moc"
