// The bill document and the line grid that shows it: the grid's rows read
// into the document, a save's copy taken back whole or not at all, dropped
// lines leaving the grid after the commit only, line records keeping their
// identity in the grid, and the header record after a rolled-back write.
#include "bills/order/LineGridSync.h"
#include "bills/record/BillDocument.h"
#include "platform/grid/GridModel.h"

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
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestBillDocument t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bill_document.moc"
