// A report result read page by page from the database, on each kind: the
// count and the page count, the first, a middle and the last page, a page
// size of 0 or less standing for 600, the sums of the whole result, and a
// statement that fails.
#include "TestSupport.h"
#include "bills/BillTestSupport.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/RptPaging.h"
#include <QCoreApplication>

using namespace billtest;

// Checks the page arithmetic first on bare numbers and then against 1250 real rows on each
// database kind. A PagedQuery is counted once, which also fetches the sums asked for, and is then
// read page by page and as a whole. Row IDs run from 1 without gaps, so the first ID of a page
// proves where it starts. The recording shell stands in for the user interface from the first test
// to the last.
class TstRptPaging : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;

private slots:
    void initTestCase() { m_shell = std::make_unique<ui::RecordingShellScope>(); }
    void cleanupTestCase()
    {
        // The session is reset while the recording shell is still in place; the shell goes last.
        CurrentSession().Reset();
        m_shell.reset();
    }

    void pageCounts_data()
    {
        QTest::addColumn<qint64>("records");
        QTest::addColumn<long>("size");
        QTest::addColumn<long>("pages");
        QTest::newRow("300 at 600") << qint64(300) << 600L << 1L;
        QTest::newRow("1200 at 600") << qint64(1200) << 600L << 2L;
        // The division rounds up: 1201 records fill two pages of 600 and put one record on a
        // third, while 1200 fit two exactly. No records means no pages, not one empty page.
        QTest::newRow("1201 at 600") << qint64(1201) << 600L << 3L;
        QTest::newRow("none") << qint64(0) << 600L << 0L;
        QTest::newRow("size 0 stands for 600") << qint64(1201) << 0L << 3L;
        QTest::newRow("negative size stands for 600") << qint64(601) << -5L << 2L;
    }
    void pageCounts()
    {
        QFETCH(qint64, records);
        QFETCH(long, size);
        QFETCH(long, pages);
        QCOMPARE(RptPageCount(records, size), pages);
        QCOMPARE(RptPageSize(size), size <= 0 ? 600L : size);
    }

    void pages_data() { dbtest::AddKindRows(); }
    void pages()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, (QStringList{QStringLiteral("JXC_IOCKCJB")}));
        // One transaction around all the inserts spares a commit for each of the 1250 rows.
        QVERIFY(Db().BeginTrans());
        for (int i = 1; i <= 1250; ++i)
            QVERIFY(Exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, Amount, SumP, IOType) Values (?, ?, ?, ?, ?, 1)"),
                         {qlonglong(i), QStringLiteral("B%1").arg(i % 7), QStringLiteral("C%1").arg(i % 3), i % 10, 1.5}));
        QVERIFY(Db().CommitTrans());
        const BoundSql sql{QStringLiteral("Select ID, CLCode, Amount, SumP From JXC_IOCKCJB Where IOType=? Order By ID"), {1}};
        // The second statement selects the same rows without the order. It can be left out, as the
        // failing query below does.
        PagedQuery q(Db(), sql, BoundSql{QStringLiteral("Select ID, CLCode, Amount, SumP From JXC_IOCKCJB Where IOType=?"), {1}});
        QVERIFY(q.Count({QStringLiteral("Amount"), QStringLiteral("SumP")}).ok);
        QCOMPARE(q.RecordCount(), qint64(1250));
        // Sums are found by column name in any case: "amount" matches the "Amount" asked for in
        // Count.
        QCOMPARE(q.Sum(QStringLiteral("amount")), 5625.0); // 125 rounds of 0..9
        QCOMPARE(q.Sum(QStringLiteral("SumP")), 1875.0);
        // A column not named in Count has no sum, even though the statement selects it.
        QVERIFY(!q.HasSum(QStringLiteral("ID")));
        const long pages = RptPageCount(q.RecordCount(), 600);
        QCOMPARE(pages, 3L);
        // Each case is page, size, expected rows and first ID. A page starts at (page - 1) * size
        // + 1, so page 13 of 100 starts at 1201 and holds the last 50 rows. Page 0 is read as page
        // 1, and page 4 of 600 lies past the end.
        const QList<std::tuple<long, long, int, int>> cases{{1, 600, 600, 1},    {2, 600, 600, 601}, {3, 600, 50, 1201},
                                                            {4, 600, 0, 0},      {2, 0, 600, 601},   {2, -1, 600, 601},
                                                            {0, 100, 100, 1},    {13, 100, 50, 1201}};
        for (const auto& [page, size, rows, firstId] : cases) {
            Result r;
            db::RecordsetPtr rs = q.Page(page, size, &r);
            // A page past the end is still a recordset, only with no rows; a null one means the
            // statement failed.
            QVERIFY2(rs, qPrintable(r.reason));
            QCOMPARE(rs->RecordCount(), rows);
            if (rows > 0)
                QCOMPARE(rs->Value(QStringLiteral("ID")).toInt(), firstId);
        }
        // The whole result, and a statement that fails with its reason.
        QCOMPARE(q.All()->RecordCount(), 1250);
        PagedQuery bad(Db(), BoundSql{QStringLiteral("Select Nothing From NoSuchTable"), {}});
        const Result r = bad.Count();
        QVERIFY(!r.ok);
        QVERIFY(!r.reason.isEmpty());
        Result pr;
        // Page reports a failure twice, by a null recordset and through the Result passed in.
        QVERIFY(!bad.Page(1, 600, &pr));
        QVERIFY(!pr.ok);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TstRptPaging t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rpt_paging.moc"
