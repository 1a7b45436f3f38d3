// Bills printed without the preview window, on both kinds of set: one saved
// bill straight into a PDF file on a report control, a template that does
// not open (nothing printed), the lines and parameters of a batch of bills
// on the shipped grouped template (one document per bill, quotes in bill
// numbers bound), the template choice of a bill type and the data-scope
// condition of the grouped master tables.
#include "../../bills/BillTestSupport.h"
#include "../../PdfSupport.h"
#include "TestSupport.h"
#include "controls/SettingsHome.h"
#include "core/SoftParm.h"
#include "bills/record/clsOrder.h"
#include "core/ErrorLog.h"
#include "core/SysDb.h"
#include "platform/forms/Intrinsics.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "reports/BillPrint.h"
#include "security/Permissions.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace billtest;

using pdfsupport::InkedPages;
using pdfsupport::PdfText;

namespace {

const QStringList kBillTables = {QStringLiteral("JXC_IOCK"), QStringLiteral("JXC_IOCKCJB")};

QString Shipped(const QString& name)
{
    return qEnvironmentVariable("VELBO_SOURCE_DIR") + QStringLiteral("/data/Report/") + name;
}

// A sales issue (41) with its lines, written straight into the set.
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

clsOrder Bill(const QString& code)
{
    clsOrder o;
    o.SetOrderType(41);
    o.Code = code;
    return o;
}

// The texts the first page of a document shows, joined.
QString PageText(const report::Printout& p, int page)
{
    QStringList out;
    const report::Sheet& s = p.Report().documents.value(p.Info(page).document).sheet;
    for (int r = 1; r <= s.Rows(); ++r)
        for (int c = 1; c <= s.Cols(); ++c)
            if (const QString t = p.PageCellText(page, r, c); !t.isEmpty())
                out << t;
    return out.join(QLatin1Char('|'));
}

} // namespace

class TestBillPrint : public QObject {
    Q_OBJECT
    dbtest::Scratch m_scratch;
    std::unique_ptr<ui::RecordingShellScope> m_shell;
    std::unique_ptr<testsupport::ProgramFolder> m_prog;
    std::unique_ptr<testsupport::SettingsHome> m_settings;
    QTemporaryDir m_out;

private slots:
    void initTestCase()
    {
        m_shell = std::make_unique<ui::RecordingShellScope>();
        m_prog = std::make_unique<testsupport::ProgramFolder>(true);
        m_settings = std::make_unique<testsupport::SettingsHome>();
        QVERIFY(OpenDbSys());
    }
    void cleanupTestCase()
    {
        CloseSysDbs();
        m_settings.reset();
        m_prog.reset();
        m_shell.reset();
    }

    // A saved bill on the shipped main/sub template: header fields, every
    // line, the company value, into a PDF file whose page shows ink.
    void aBillPrintsStraightToAPdf_data() { dbtest::AddKindRows(); }
    void aBillPrintsStraightToAPdf()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kBillTables);
        QVERIFY(SaleBill(1, QStringLiteral("XS'001"), QStringLiteral("华东商贸"), 3));
        QVERIFY(SaleBill(2, QStringLiteral("XS-002"), QStringLiteral("别的客户"), 1));
        report::ReportControl rpt;
        const QString pdf = m_out.filePath(QStringLiteral("bill%1.pdf").arg(kind));
        const Result r = PrintOrder(Db(), Bill(QStringLiteral("XS'001")), rpt, Shipped(QStringLiteral("销售/销售开单.tab")), pdf);
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(rpt.PageCount(), 1);
        const QString text = PageText(rpt.Pages(), 0);
        for (const QString& want : {QStringLiteral("XS'001"), QStringLiteral("华东商贸"), QStringLiteral("G1"),
                                    QStringLiteral("G3"), QStringLiteral("Admin")})
            QVERIFY2(text.contains(want), qPrintable(want + QStringLiteral(" not in ") + text));
        QVERIFY(!text.contains(QStringLiteral("别的客户")));
        QCOMPARE(InkedPages(pdf), 1);
    }

    // A template that does not open stops the print: the reason, nothing
    // printed, no file, the pages of an earlier print dropped.
    void aTemplateThatDoesNotOpenPrintsNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("reason");
        for (const int kind : {int(db::KindFile), int(db::KindServer)}) {
            const QString k = kind == db::KindFile ? QStringLiteral("file") : QStringLiteral("server");
            QTest::newRow(qPrintable(k + QStringLiteral(" missing"))) << kind << QByteArray() << QStringLiteral("不存在");
            QTest::newRow(qPrintable(k + QStringLiteral(" damaged"))) << kind << QByteArray("{\"format\": 1")
                                                                     << QStringLiteral("打开报表文件出错!");
        }
    }
    void aTemplateThatDoesNotOpenPrintsNothing()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kBillTables);
        QVERIFY(SaleBill(1, QStringLiteral("XS-001"), QStringLiteral("华东商贸"), 2));
        report::ReportControl rpt;
        // A print before on the same control.
        QVERIFY(PrintOrder(Db(), Bill(QStringLiteral("XS-001")), rpt, Shipped(QStringLiteral("销售/销售开单.tab")),
                           m_out.filePath(QStringLiteral("before.pdf"))));
        const QString tab = m_out.filePath(QStringLiteral("bad.tab"));
        QFile::remove(tab);
        if (!content.isEmpty()) {
            QFile f(tab);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const QString pdf = m_out.filePath(QStringLiteral("bad.pdf"));
        const Result r = PrintOrder(Db(), Bill(QStringLiteral("XS-001")), rpt, tab, pdf);
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(rpt.PageCount(), 1); // the pages before stay as they were, unsent
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("PrintOrder")));
    }

    // Without a printer a direct print says so; an installed printer gets the pages.
    void aDirectPrintGoesToThePrinterInstalled()
    {
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), kBillTables);
        QVERIFY(SaleBill(1, QStringLiteral("XS-001"), QStringLiteral("华东商贸"), 12));
        report::ReportControl rpt;
        const report::DirectPrinter before = report::SetDirectPrinter({});
        Result r = PrintOrder(Db(), Bill(QStringLiteral("XS-001")), rpt, Shipped(QStringLiteral("销售/销售开单.tab")));
        QVERIFY(!r);
        QVERIFY2(r.reason.contains(QStringLiteral("没有可用的打印机")), qPrintable(r.reason));
        int pages = 0;
        QString job;
        report::SetDirectPrinter([&](const report::Printout& p, const QString& name) {
            pages = p.PageCount();
            job = name;
            return report::Outcome::Ok();
        });
        r = PrintOrder(Db(), Bill(QStringLiteral("XS-001")), rpt, Shipped(QStringLiteral("销售/销售开单.tab")));
        report::SetDirectPrinter(before);
        QVERIFY2(r, qPrintable(r.reason));
        QCOMPARE(pages, 2); // 12 lines at 10 a page, padded to 20
        QCOMPARE(job, QStringLiteral("XS-001"));
    }

    // A batch: the lines of the chosen bills only, bill after bill, on the
    // shipped grouped template: one document, with pages of its own, per bill.
    void aBatchPrintsEachBillOnItsOwnPages_data() { dbtest::AddKindRows(); }
    void aBatchPrintsEachBillOnItsOwnPages()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, kBillTables);
        QVERIFY(SaleBill(1, QStringLiteral("XS-002"), QStringLiteral("乙客户"), 2));
        QVERIFY(SaleBill(2, QStringLiteral("XS'001"), QStringLiteral("甲客户"), 12));
        QVERIFY(SaleBill(3, QStringLiteral("XS-003"), QStringLiteral("不打印"), 1));
        db::RecordsetPtr lines;
        RptParms parms;
        const Result r = OpenBillBatch(Db(), {QStringLiteral("XS-002"), QStringLiteral("XS'001")}, lines, parms);
        QVERIFY2(r, qPrintable(r.reason));
        QStringList order;
        for (lines->MoveFirst(); !lines->Eof(); lines->MoveNext())
            if (order.isEmpty() || order.last() != lines->Text(QStringLiteral("BillCode")))
                order << lines->Text(QStringLiteral("BillCode"));
        QCOMPARE(order, (QStringList{QStringLiteral("XS'001"), QStringLiteral("XS-002")}));
        QCOMPARE(lines->RecordCount(), 14);
        QVERIFY(!parms.Text(QStringLiteral("l_corpname")).isEmpty());
        QCOMPARE(parms.Text(QStringLiteral("billman")), QStringLiteral("Admin"));

        const QString tab = Shipped(QStringLiteral("销售/销售开单(套打).tab"));
        QVERIFY2(CheckBatchTemplate(tab), qPrintable(CheckBatchTemplate(tab).reason));
        report::ReportControl rpt;
        QVERIFY(rpt.OpenFile(tab));
        rpt.SetRecordset(lines);
        QVERIFY(rpt.Fill());
        const auto& docs = rpt.Pages().Report().documents;
        QCOMPARE(docs.size(), 2);
        QCOMPARE(rpt.PageCount(), 3); // 12 lines on two pages, then 2 on one
        QVERIFY(PageText(rpt.Pages(), 0).contains(QStringLiteral("甲客户")));
        QVERIFY(PageText(rpt.Pages(), 1).contains(QStringLiteral("第2页  共2页")));
        QVERIFY(PageText(rpt.Pages(), 2).contains(QStringLiteral("乙客户")));
        QVERIFY(PageText(rpt.Pages(), 2).contains(QStringLiteral("第1页  共1页")));
        QVERIFY(!PageText(rpt.Pages(), 2).contains(QStringLiteral("甲客户")));
    }

    // What a batch refuses, with the message the operator reads.
    void aBatchRefuses()
    {
        OPEN_REUSED_BILL_SET(m_scratch, int(db::KindFile), kBillTables);
        db::RecordsetPtr lines;
        RptParms parms;
        Result r = OpenBillBatch(Db(), {}, lines, parms);
        QCOMPARE(r.reason, BatchNoBillMessage());
        QVERIFY(!lines);
        r = CheckBatchTemplate(Shipped(QStringLiteral("销售/销售开单.tab")));
        QCOMPARE(r.reason, BatchMainSubMessage());
        r = CheckBatchTemplate(m_out.filePath(QStringLiteral("none.tab")));
        QVERIFY(!r);
        QVERIFY(r.reason.startsWith(QStringLiteral("打开报表文件出错!")));
    }

    // The template choice of a bill type.
    void templateChoice_data()
    {
        QTest::addColumn<long>("type");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("rows, the current one chosen")
            << 41L << QStringLiteral("销售开单(套打).tab")
            << QStringList{QStringLiteral("销售开单.tab"), QStringLiteral("销售开单(套打).tab"), QStringLiteral("销售开单列表.tab")}
            << QStringLiteral("销售开单(套打).tab");
        QTest::newRow("rows, current not among them: the remembered one")
            << 41L << QStringLiteral("别的.tab")
            << QStringList{QStringLiteral("销售开单.tab"), QStringLiteral("销售开单(套打).tab"), QStringLiteral("销售开单列表.tab")}
            << QStringLiteral("销售开单.tab");
        QTest::newRow("no rows: the current one alone") << 9999L << QStringLiteral("自定.tab")
                                                         << QStringList{QStringLiteral("自定.tab")}
                                                         << QStringLiteral("自定.tab");
        QTest::newRow("no rows, no current: an empty entry") << 9999L << QString() << QStringList{QString()} << QString();
    }
    void templateChoice()
    {
        QFETCH(long, type);
        QFETCH(QString, current);
        QFETCH(QStringList, entries);
        QFETCH(QString, chosen);
        forms::ComboBox combo(QStringLiteral("cmbFile"));
        LoadCmbOrderDftRpt(type, current, &combo, QStringLiteral("dlgFindOrder"));
        QStringList got;
        for (int i = 0; i < combo.ListCount(); ++i)
            got << combo.List(i);
        QCOMPARE(got, entries);
        QCOMPARE(combo.Text(), chosen);
    }

    // The data scope of the grouped master tables, in any letter case.
    void groupScopeOfReports_data() { dbtest::AddKindRows(); }
    void groupScopeOfReports()
    {
        QFETCH(int, kind);
        OPEN_REUSED_BILL_SET(m_scratch, kind, {QStringLiteral("Sys_Permission")});
        UserPerms().Clear();
        UserPerms().SetPermUserID(8);
        QVERIFY(Exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (8, ?, '|3|5|')"),
                     {qlonglong(GetGroupPermType(QStringLiteral("pub_customer")) + SoftParm().SoftID)}));
        QCOMPARE(GetRptGroupPermSql(QStringLiteral("Pub_Customer")), QStringLiteral("GroupID In (3,5,0)"));
        QCOMPARE(GetRptGroupPermSql(QStringLiteral("PUB_CUSTOMER")), QStringLiteral("GroupID In (3,5,0)"));
        QCOMPARE(GetRptGroupPermSql(QStringLiteral("Member")), QString()); // nothing stored: every group
        QCOMPARE(GetRptGroupPermSql(QStringLiteral("JXC_Order")), QString());
        QCOMPARE(GetRptGroupPermSql(QStringLiteral("Pub_CusGroup")), QString()); // not a report's master table
        UserPerms().Clear();
    }
};

QTEST_MAIN(TestBillPrint)
#include "tst_bill_print.moc"
