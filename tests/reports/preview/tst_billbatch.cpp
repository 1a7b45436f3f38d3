// A batch of saved bills through the one preview, on both kinds of set: the
// chosen bills in one print job on the shipped grouped template, each bill on
// pages of its own, straight into a PDF file or shown and printed from the
// preview's tool bar; what the batch refuses, and the design of its template.
#include "../../bills/BillTestSupport.h"
#include "../../PdfSupport.h"
#include "TestSupport.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/BillPrint.h"
#include "reports/forms/frmPreview.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace billtest;

using pdfsupport::InkedPages;
using pdfsupport::PdfText;

namespace {

// Each test hands these names to OPEN_REUSED_BILL_SET before it writes a bill; SaleBill puts its
// line rows into the second one.
const QStringList kBillTables = {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")};

QString Shipped(const QString& name)
{
    // The template comes from the source tree, so VELBO_SOURCE_DIR has to be set. Without it the
    // path would begin at /data/Report, and the tests would end in the message about a missing
    // file.
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report/") + name;
}

// Stops at the first insert that fails and returns false, which the callers turn into a test
// failure. Line ids are id * 100 + i: bill 1 with 12 lines takes 101 to 112 and bill 2 starts at
// 201. Past 100 lines a bill would run into the ids of the next one.
bool SaleBill(long id, const QString& code, const QString& customer, int lines)
{
    Head h;
    h.id = id;
    h.type = 41;
    h.code = code;
    h.customer = customer;
    if (!InsertHead(h))
        return false;
    for (int i = 1; i <= lines; ++i)
        if (!InsertLine(QStringLiteral("JXC_IOCKCJB"), id * 100 + i, code, QStringLiteral("G%1").arg(i), i, -1))
            return false;
    return true;
}

} // namespace

// The tests work on the one shared preview window, so a test that leaves it open unloads it at its
// end. PrintBillBatch fills that window, and the tests then read pages, tab and print state from
// frmPreview::instance().
class TestBillBatch : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    QTemporaryDir m_out;

private slots:
    // The shared window is a widget and has to go while the application object still exists, which
    // is the case here but not during static destruction.
    void cleanupTestCase() { delete frmPreview::instance(); }

    void twoBillsIntoOnePdf_data() { dbtest::AddKindRows(); }
    void twoBillsIntoOnePdf()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kBillTables);
        QVERIFY(SaleBill(1, QStringLiteral("XS-001"), QStringLiteral("甲客户"), 12));
        // The apostrophe is deliberate data: a code pasted unescaped into a quoted SQL literal
        // would end the literal early, and this bill would be missing from the batch.
        QVERIFY(SaleBill(2, QStringLiteral("XS'002"), QStringLiteral("乙客户"), 3));
        // This bill is saved but left out of the codes below. The count of two documents shows
        // that the batch takes the chosen bills and not the whole table.
        QVERIFY(SaleBill(3, QStringLiteral("XS-003"), QStringLiteral("丙客户"), 3));
        ui::ScriptedDialogsScope dialogs;
        BillBatchJob job;
        job.templatePath = Shipped(QStringLiteral("销售/销售开单(套打).tab"));
        // The codes stand in another order than the bills were inserted. The checks below count
        // documents and pages and do not pin down which bill comes first.
        job.codes = {QStringLiteral("XS'002"), QStringLiteral("XS-001")};
        job.direct = true;
        job.pdfFile = m_out.filePath(QStringLiteral("batch%1.pdf").arg(kind));
        const Result r = PrintBillBatch(job);
        QVERIFY2(r, qPrintable(r.reason));
        QVERIFY2(dialogs->messages().isEmpty(), qPrintable(dialogs->messages().join('|')));
        frmPreview* w = frmPreview::instance();
        QVERIFY(w->PrintSent());
        QVERIFY(!w->IsLoaded());
        // The report can still be read after the direct print has closed the window, so the
        // documents are counted here, one for each chosen bill.
        QCOMPARE(w->Pages().Report().documents.size(), 2);
        int pages = 0;
        QCOMPARE(InkedPages(job.pdfFile, &pages), 3); // 12 lines on two pages, 3 on one
        // The total equals the inked count, so no blank page was put between the two bills.
        QCOMPARE(pages, 3);
    }

    // Shown modeless, printed from the preview's tool bar.
    void thePreviewOfABatch()
    {
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), kBillTables);
        QVERIFY(SaleBill(1, QStringLiteral("XS-001"), QStringLiteral("甲客户"), 2));
        QVERIFY(SaleBill(2, QStringLiteral("XS-002"), QStringLiteral("乙客户"), 2));
        ui::ScriptedDialogsScope dialogs;
        BillBatchJob job;
        job.templatePath = Shipped(QStringLiteral("销售/销售开单(套打).tab"));
        job.codes = {QStringLiteral("XS-001"), QStringLiteral("XS-002")};
        QVERIFY(PrintBillBatch(job));
        frmPreview* w = frmPreview::instance();
        QVERIFY(w->IsShown());
        // Two lines would fit on one page with room to spare; two pages show that each bill starts
        // a page of its own.
        QCOMPARE(w->PageCount(), 2);
        const QString pdf = m_out.filePath(QStringLiteral("shown.pdf"));
        // The file name has to be queued before the click, because the click runs the whole print,
        // file dialog included, before it returns.
        dialogs->QueueText(pdf);
        QWidget* button = w->findChild<QWidget*>(QStringLiteral("PrintPdf"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(w->PrintSent());
        int pages = 0;
        QCOMPARE(InkedPages(pdf, &pages), 2);
        w->Unload();
    }

    void whatABatchRefuses_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("message");
        QTest::newRow("main/sub template") << QStringLiteral("销售/销售开单.tab") << QStringList{QStringLiteral("XS-001")}
                                           << BatchMainSubMessage();
        QTest::newRow("no bill") << QStringLiteral("销售/销售开单(套打).tab") << QStringList{} << BatchNoBillMessage();
        // The message quotes the full path, so the expected text is put together with the same
        // Shipped() call that the test uses for the job.
        QTest::newRow("no template") << QStringLiteral("销售/无此样式.tab") << QStringList{QStringLiteral("XS-001")}
                                     << QStringLiteral("报表文件[") + Shipped(QStringLiteral("销售/无此样式.tab"))
                                            + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！");
    }
    void whatABatchRefuses()
    {
        QFETCH(QString, templ);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        // No bill is inserted here: each row has to be refused for its template or its empty list
        // of codes, whatever the set holds.
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), kBillTables);
        ui::ScriptedDialogsScope dialogs;
        BillBatchJob job;
        job.templatePath = Shipped(templ);
        job.codes = codes;
        job.direct = true;
        job.pdfFile = m_out.filePath(QStringLiteral("refused.pdf"));
        QVERIFY(!PrintBillBatch(job));
        QCOMPARE(dialogs->messages(), QStringList{message});
        // The rows share one file name, so a PDF written by any of them would also fail the rows
        // after it.
        QVERIFY(!QFile::exists(job.pdfFile));
        QVERIFY(!frmPreview::instance()->IsLoaded());
    }

    // The design of the template opens without data, also after the
    // warning of a missing file.
    void designTheBatchTemplate()
    {
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), kBillTables);
        ui::ScriptedDialogsScope dialogs;
        BillBatchJob job;
        job.templatePath = Shipped(QStringLiteral("销售/销售开单(套打).tab"));
        // Kind 1 asks for the design. The job has no codes, which a print would refuse with
        // BatchNoBillMessage(), yet here it has to succeed without a message.
        job.kind = 1;
        QVERIFY(PrintBillBatch(job));
        frmPreview* w = frmPreview::instance();
        QVERIFY(w->IsShown());
        QCOMPARE(w->CurrentTab(), 1);
        QCOMPARE(w->ExcelRpt().sheet().GroupField(), QStringLiteral("BillCode"));
        QVERIFY(dialogs->messages().isEmpty());
        w->Unload();
    }
};

QTEST_MAIN(TestBillBatch)
#include "tst_billbatch.moc"
