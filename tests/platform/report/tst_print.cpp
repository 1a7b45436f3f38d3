// Binding, pagination and PDF output of the report sheet.
#include "ReportFixture.h"
#include "platform/report/ReportControl.h"
#include "platform/report/Formula.h"
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace report;
using namespace reportfixture;

namespace {

// Rows of a page by their role in the document.
QList<int> rowsOf(const Printout& p, int page, int role)
{
    // Pages are counted from 0, but info.rows holds sheet rows counted from 1, hence the r - 1
    // when looking up the role.
    const Printout::PageInfo info = p.Info(page);
    const Document& doc = p.Report().documents[info.document];
    QList<int> out;
    for (int r : info.rows)
        if (doc.roles[r - 1] == role)
            out << r;
    return out;
}

// Formats expected amounts with FormatValue as the report does, so 137.5 is compared as "137.50".
QString money(double v) { return FormatValue(v, CellStyle{.numberStyle = nsThousands, .decimals = 2}); }

// Renders the PDF with pdftoppm; the number of pages found and the share of
// inked pixels of the emptiest page.
void renderPdf(const QString& pdf, const QString& dir, int& pages, double& leastInk)
{
    // A failing QVERIFY here leaves only this helper; the caller goes on with whatever pages and
    // leastInk held before the call.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QVERIFY2(!tool.isEmpty(), "pdftoppm is missing (poppler-utils, scripts/install-deps.sh)");
    QProcess p;
    // 40 dots per inch is enough to count pages and ink, and keeps a hundred-line bill quick. The
    // images land in dir with names starting with "page".
    p.start(tool, {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, dir + QStringLiteral("/page")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // Counts every page image in the folder, so each call needs a folder without images from an
    // earlier one.
    const QStringList files = QDir(dir).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    pages = int(files.size());
    // Starts at a fully inked page, so the minimum can only go down.
    leastInk = 1;
    for (const QString& f : files) {
        const QImage img(dir + QLatin1Char('/') + f);
        QVERIFY(!img.isNull());
        qint64 dark = 0;
        // A pixel darker than grey 160 counts as ink, which leaves out the palest edges of
        // smoothed glyphs.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160)
                    ++dark;
        leastInk = std::min(leastInk, double(dark) / (img.width() * img.height()));
    }
}

// Renders the first page at four times the sheet's pixels.
QImage renderFirstPage(const Printout& p)
{
    // The sheet counts 96 pixels to an inch of 25.4 mm; four times that is about 15.1 image pixels
    // per millimetre.
    const double k = 4 * 96.0 / 25.4; // image pixels per millimetre
    // Only the top 120 mm of the page are kept. The target rectangle below still has the full 297
    // mm, so the scale stays true and the rest is clipped.
    QImage img(int(210 * k), int(120 * k), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which would be taken for ink.
    img.fill(Qt::white);
    QPainter painter(&img);
    p.RenderPage(painter, 0, QRectF(0, 0, 210 * k, 297 * k));
    painter.end();
    return img;
}

} // namespace

// Fills sheets with records, splits them into pages and checks the result in three forms: the cell
// texts of a page, the exported PDF rendered back to pixels, and the flat export sheet. Most tests
// use the bill template: rows 1 to 4 fixed, row 5 the detail, row 6 the totals, row 7 the page
// subtotal, row 8 the footer, ten details a page. Pages are addressed from 0 and rows from 1. Row
// numbers on a page are those of the filled document, where the one detail row has been replaced
// by all details.
class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void billPagination_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("1 line") << 1 << 1;
        QTest::newRow("15 lines") << 15 << 2;
        QTest::newRow("100 lines") << 100 << 10;
    }
    void billPagination()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        ctl.ApplyParameters(CompanyParams());
        // The record set is kept in a variable because its position and count are checked again
        // after the fill.
        auto rs = BillLines(lines);
        ctl.SetRecordset(rs);
        const Outcome o = ctl.Fill();
        QVERIFY2(o.ok, qPrintable(o.reason));
        const Printout& p = ctl.Pages();
        QCOMPARE(p.PageCount(), pages);

        // Counts details across pages, so a line lost, repeated or out of order at a page break
        // fails the comparisons below.
        int line = 0;
        double total = 0;
        for (int pg = 0; pg < pages; ++pg) {
            const Printout::PageInfo info = p.Info(pg);
            QCOMPARE(info.page, pg + 1);
            QCOMPARE(info.pages, pages);
            // The fixed header rows open every page, with header fields and parameters.
            QCOMPARE(info.rows.mid(0, 4), (QList<int>{1, 2, 3, 4}));
            QCOMPARE(p.PageCellText(pg, 1, 1), QStringLiteral("销售出库单"));
            QCOMPARE(p.PageCellText(pg, 2, 2), QStringLiteral("华东客户"));
            QCOMPARE(p.PageCellText(pg, 2, 6), QStringLiteral("XS-001"));
            QCOMPARE(p.PageCellText(pg, 3, 2), QStringLiteral("010-1234/5678"));
            QCOMPARE(p.PageCellText(pg, 3, 6), QStringLiteral("2026-12-01"));
            const QList<int> details = rowsOf(p, pg, rrDetail);
            // Every page but the last is full: 15 lines give 10 and then 5.
            QCOMPARE(details.size(), std::min(10, lines - line));
            double pageSum = 0;
            for (int r : details) {
                ++line;
                QCOMPARE(p.PageCellText(pg, r, 1), QString::number(line));
                // Line n has quantity n and amount 2.5 * n, so each row can be recognised by its
                // numbers.
                QCOMPARE(p.PageCellText(pg, r, 4), QString::number(line));
                QCOMPARE(p.PageCellText(pg, r, 6), money(2.5 * line));
                // Every seventh name looks like a formula. It comes from the data and must be
                // printed as it is, not evaluated.
                const QString name = line % 7 == 0 ? QStringLiteral("=Sum(A1:A9)") : QStringLiteral("螺丝%1").arg(line);
                QCOMPARE(p.PageCellText(pg, r, 3), name);
                pageSum += 2.5 * line;
            }
            total += pageSum;
            const QList<int> pre = rowsOf(p, pg, rrPreFooter);
            QCOMPARE(pre.size(), 1);
            QCOMPARE(p.PageCellText(pg, pre[0], 1), QStringLiteral("本页小计"));
            QCOMPARE(p.PageCellText(pg, pre[0], 6), money(pageSum));
            const QList<int> foot = rowsOf(p, pg, rrFooter);
            QCOMPARE(foot.size(), 1);
            // The footer closes the page, whatever other rows stand above it.
            QCOMPARE(info.rows.last(), foot[0]);
            QCOMPARE(p.PageCellText(pg, foot[0], 1), QStringLiteral("第%1页  共%2页").arg(pg + 1).arg(pages));
            QCOMPARE(p.PageCellText(pg, foot[0], 4), QStringLiteral("=维博商贸有限公司"));
            // The totals once, on the last page, above the page subtotal as in the template.
            const QList<int> sum = rowsOf(p, pg, rrSummary);
            QCOMPARE(sum.size(), pg == pages - 1 ? 1 : 0);
            if (!sum.isEmpty()) {
                QVERIFY(info.rows.indexOf(sum[0]) < info.rows.indexOf(pre[0]));
                QCOMPARE(p.PageCellText(pg, sum[0], 6), money(total));
                // Quantities 1 to n add up to n(n + 1)/2, so 15 lines give 120 and an amount of
                // 300.00.
                QCOMPARE(p.PageCellText(pg, sum[0], 4), QString::number(lines * (lines + 1) / 2));
            }
        }
        QCOMPARE(line, lines);
        // The caller's record set is read, not moved or changed.
        QCOMPARE(rs->RecordCount(), lines);
        QCOMPARE(rs->AbsolutePosition(), 1);

        // The PDF has the pages, none of them blank.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
        // The temporary folder disappears with the test. When the variable is set, its value is
        // the folder where a copy of the PDF is kept.
        if (qEnvironmentVariableIsSet("VELBO_REPORT_KEEP"))
            ctl.ExportPdf(qEnvironmentVariable("VELBO_REPORT_KEEP") + QStringLiteral("/bill%1.pdf").arg(lines));
        const Outcome e = ctl.ExportPdf(pdf);
        QVERIFY2(e.ok, qPrintable(e.reason));
        // Zeros make the checks below fail too when renderPdf returns early.
        int found = 0;
        double ink = 0;
        renderPdf(pdf, dir.path(), found, ink);
        QCOMPARE(found, pages);
        // Even the emptiest page carries more than one percent of ink, because header and footer
        // are drawn on each.
        QVERIFY2(ink > 0.01, qPrintable(QStringLiteral("a page is nearly blank: %1").arg(ink)));
    }

    // Record counts at the edges: none, exactly one page, one more than a page.
    // The totals sum the details only, also when there are none.
    void edgeRecordCounts_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        // Without records the bill still prints one page, with its header and totals of 0.
        QTest::newRow("no lines") << 0 << 1;
        QTest::newRow("exactly a page") << 10 << 1;
        QTest::newRow("a page and one") << 11 << 2;
        // A page filled to the last line must not be followed by an empty one just for the totals.
        QTest::newRow("exactly two pages") << 20 << 2;
    }
    void edgeRecordCounts()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        // Numbers around the band that no total may take in.
        ctl.sheet().SetCellText(4, 4, QStringLiteral("5"));
        // Rows 4 and 7 touch the band and the totals row, so a sum whose range is stretched too
        // far would be off by 5 or 7.
        ctl.sheet().SetCellText(7, 4, QStringLiteral("7"));
        // Rows 12 and 20 do not exist in the eight-row template. With 20 lines the filled sheet
        // has details there, and the formula must not pick them up.
        ctl.sheet().SetCellText(6, 2, QStringLiteral("=A12&B20"));
        ctl.SetRecordset(BillLines(lines));
        QVERIFY(ctl.Fill().ok);
        const Printout& p = ctl.Pages();
        QCOMPARE(p.PageCount(), pages);
        const int last = pages - 1;
        const QList<int> sum = rowsOf(p, last, rrSummary);
        QCOMPARE(sum.size(), 1);
        QCOMPARE(p.PageCellText(last, sum[0], 4), QString::number(lines * (lines + 1) / 2));
        QCOMPARE(p.PageCellText(last, sum[0], 6), money(2.5 * lines * (lines + 1) / 2));
        // Full pages before the last take ten lines each, so 11 lines leave 1 and 20 leave 10.
        QCOMPARE(rowsOf(p, last, rrDetail).size(), lines - 10 * last);
        // A cell below the template is empty, however many rows the details fill.
        QCOMPARE(p.PageCellText(last, sum[0], 2), QString());
    }

    void mainSubPadding_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("units");
        // Lines are filled up to the next multiple of the minimum: 7 becomes 10 with a minimum of
        // 5, and 10 is already a multiple.
        QTest::newRow("7 to 10") << 7 << 5 << 10;
        QTest::newRow("10 stays") << 10 << 5 << 10;
        // Zero is a multiple as well, so a bill without lines gets no blank ones.
        QTest::newRow("none stays none") << 0 << 5 << 0;
        QTest::newRow("no minimum") << 7 << 0 << 7;
    }
    void mainSubPadding()
    {
        QFETCH(int, lines);
        QFETCH(int, minimum);
        QFETCH(int, units);
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        ctl.sheet().SetCellUserValue(1, 1, 1);
        // The template itself carries the padding setting as a user value of cell B1; 0 there
        // means no padding.
        ctl.sheet().SetCellUserValue(1, 2, minimum);
        ctl.sheet().SetCellText(2, 6, QStringLiteral("@main.Code"));
        auto main = db::Recordset::CreateDetached({{QStringLiteral("Code"), db::adVarWChar}});
        main->AddNew();
        main->SetValue(QStringLiteral("Code"), QStringLiteral("XS-777"));
        main->Update();
        auto sub = BillLines(lines);
        ctl.SetMainSubRecordset(main, sub);
        QVERIFY(ctl.Fill().ok);
        const Document& doc = ctl.Pages().Report().documents.at(0);
        QCOMPARE(doc.unitRecords.size(), units);
        // A blank line has the record index -1: for 7 lines padded to 10 there are three of them.
        QCOMPARE(int(doc.unitRecords.count(-1)), units - lines);
        QCOMPARE(ctl.Pages().PageCellText(0, 2, 6), QStringLiteral("XS-777"));
        // Blank records print empty cells; the caller's set keeps its rows.
        if (units > lines) {
            // Four fixed rows come before the details, so 10 units end in row 14.
            const int lastRow = 4 + units;
            QCOMPARE(ctl.Pages().PageCellText(ctl.PageCount() - 1, lastRow, 1), QString());
            QCOMPARE(ctl.Pages().PageCellText(ctl.PageCount() - 1, lastRow, 6), QString());
        }
        // The padding lives in the filled document only and adds no records to the caller's set.
        QCOMPARE(sub->RecordCount(), lines);

        // Without a main record set the sub set is bound alone and not padded.
        ctl.SetMainSubRecordset(nullptr, sub);
        QVERIFY(ctl.Fill().ok);
        // The template still asks for padding here, but only a main and sub pair gets it.
        QCOMPARE(ctl.Pages().Report().documents.at(0).unitRecords.size(), lines);
    }

    // A date field of the data prints as its date, whatever time the stored
    // value carries; a formula on the field (the template asking for the
    // time) still gets it.
    void dateFieldsPrintTheirDate()
    {
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        ctl.sheet().SetCellText(2, 6, QStringLiteral("@main.BillDate"));
        // The same field twice: as a plain field above and as a formula here, which is what
        // decides whether the time is shown.
        ctl.sheet().SetCellText(3, 6, QStringLiteral("=@main.BillDate"));
        auto main = db::Recordset::CreateDetached({{QStringLiteral("BillDate"), db::adDate}});
        main->AddNew();
        // The time is kept in the value although the field is declared as a date.
        main->SetValue(QStringLiteral("BillDate"), QDateTime(QDate(2026, 12, 28), QTime(5, 46, 39)));
        main->Update();
        ctl.SetMainSubRecordset(main, BillLines(1));
        QVERIFY(ctl.Fill().ok);
        QCOMPARE(ctl.Pages().PageCellText(0, 2, 6), QStringLiteral("2026-12-28"));
        QCOMPARE(ctl.Pages().PageCellText(0, 3, 6), QStringLiteral("2026-12-28 05:46:39"));
    }

    void linkedMainSubAndGroups()
    {
        // Two bills as main records linked to their lines: one document each.
        Sheet t = BillTemplate();
        // The main record's Code selects the lines whose BillCode is equal.
        t.SetLinkFields(QStringLiteral("Code"), QStringLiteral("BillCode"));
        t.SetCellText(2, 6, QStringLiteral("@main.Code"));
        auto main = db::Recordset::CreateDetached({{QStringLiteral("Code"), db::adVarWChar}});
        for (const char* code : {"A-1", "B-2"}) {
            main->AddNew();
            main->SetValue(QStringLiteral("Code"), QString::fromLatin1(code));
            main->Update();
        }
        auto lines = BillLines(3, QStringLiteral("A-1"));
        {
            auto more = BillLines(12, QStringLiteral("B-2"), 4);
            for (more->MoveFirst(); !more->Eof(); more->MoveNext()) {
                lines->AddNew();
                // Copying by position works because both sets come from BillLines and share the
                // same field order.
                for (int i = 0; i < more->FieldCount(); ++i)
                    lines->SetValue(i, more->Value(i));
                lines->Update();
            }
        }
        ReportControl ctl;
        ctl.sheet() = t;
        ctl.SetMainSubRecordset(main, lines);
        QVERIFY(ctl.Fill().ok);
        const Printout& p = ctl.Pages();
        QCOMPARE(p.Report().documents.size(), 2);
        // Three lines take one page and twelve take two; a new bill starts on a new page.
        QCOMPARE(p.PageCount(), 3);
        QCOMPARE(p.PageCellText(0, 2, 6), QStringLiteral("A-1"));
        QCOMPARE(p.PageCellText(1, 2, 6), QStringLiteral("B-2"));
        // Page numbers and page counts start again with each document: the third page of the
        // printout is page 2 of 2.
        QCOMPARE(p.PageCellText(0, rowsOf(p, 0, rrFooter)[0], 1), QStringLiteral("第1页  共1页"));
        QCOMPARE(p.PageCellText(2, rowsOf(p, 2, rrFooter)[0], 1), QStringLiteral("第2页  共2页"));
        // Totals stay within their document: 2.5 * (1 + 2 + 3) = 15.00 here, and 2.5 * 114 =
        // 285.00 for the second bill.
        QCOMPARE(p.PageCellText(0, rowsOf(p, 0, rrSummary)[0], 6), money(2.5 * 6));
        double b = 0;
        for (int i = 4; i <= 15; ++i)
            b += 2.5 * i;
        QCOMPARE(p.PageCellText(2, rowsOf(p, 2, rrSummary)[0], 6), money(b));

        // The same lines as one record set, grouped by bill number: the batch print.
        Sheet g = BillTemplate();
        // The field is written BillCode in the link above and in lower case here; both spellings
        // must find it.
        g.SetGroupField(QStringLiteral("billcode"));
        ReportControl batch;
        batch.sheet() = g;
        batch.SetRecordset(lines);
        QVERIFY(batch.Fill().ok);
        const Printout& q = batch.Pages();
        QCOMPARE(q.Report().documents.size(), 2);
        QCOMPARE(q.PageCount(), 3);
        QCOMPARE(q.PageCellText(0, 2, 6), QStringLiteral("A-1"));
        // With no main record, the header cell takes its value from the lines of the group and
        // repeats it on the group's second page.
        QCOMPARE(q.PageCellText(1, 2, 6), QStringLiteral("B-2"));
        QCOMPARE(q.PageCellText(2, 2, 6), QStringLiteral("B-2"));
        QCOMPARE(q.PageCellText(2, rowsOf(q, 2, rrSummary)[0], 6), money(b));
    }

    void failuresCarryReasons()
    {
        // One output object serves all the failing fills, and the first check makes sure that a
        // failure leaves no documents in it.
        FilledReport out;
        BoundData data;
        data.kind = BoundData::Single;
        data.sub = DataTable::FromRecordset(*BillLines(3));

        Sheet g = BillTemplate();
        g.SetGroupField(QStringLiteral("NoSuchField"));
        Outcome o = Fill(g, data, out);
        QVERIFY(!o.ok);
        // The reason names the missing field, so the user can find the wrong setting in the
        // template.
        QVERIFY(o.reason.contains(QStringLiteral("NoSuchField")));
        QVERIFY(out.documents.isEmpty());

        Sheet band = BillTemplate();
        band.SetDetailBand(2, 1); // inside the fixed rows
        QVERIFY(!Fill(band, data, out).ok);

        // A sheet without cells is refused rather than filled to an empty printout.
        QVERIFY(!Fill(Sheet(), data, out).ok);

        Sheet linked = BillTemplate();
        // Code exists in the main table built below, but the lines have no field Nope, so the link
        // cannot be made.
        linked.SetLinkFields(QStringLiteral("Code"), QStringLiteral("Nope"));
        BoundData ms;
        ms.kind = BoundData::MainSub;
        ms.main.fields = {QStringLiteral("Code")};
        ms.main.rows = {{QStringLiteral("A")}};
        ms.sub = data.sub;
        QVERIFY(!Fill(linked, ms, out).ok);

        // A PDF that cannot be written is reported, and leaves no file.
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        ctl.SetRecordset(BillLines(2));
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("missing/folder/x.pdf"));
        // No Fill came before: the export fills the report itself, and the missing folder is what
        // makes it fail.
        o = ctl.ExportPdf(bad);
        QVERIFY(!o.ok);
        QVERIFY(!o.reason.isEmpty());
        QVERIFY(!QFile::exists(bad));
        // A printout without pages is no success either.
        QVERIFY(!Printout().ExportPdf(dir.filePath(QStringLiteral("empty.pdf"))).ok);
    }

    void unboundSheetFlowsByHeight()
    {
        // A sheet the size of a grid report: one caption row fixed, 1000 rows.
        Sheet s(1001, 5);
        for (int c = 1; c <= 5; ++c)
            s.SetCellText(1, c, QStringLiteral("列%1").arg(c));
        for (int r = 2; r <= 1001; ++r)
            for (int c = 1; c <= 5; ++c)
                s.SetCellText(r, c, QString::number(r * 10 + c));
        // The caption row is fixed so that it opens every page. With no records bound, the other
        // rows flow on by their height alone.
        s.SetFixedRows(1);
        s.DrawCellBorder(s.Whole(), lsThin, bkAll);
        ReportControl ctl;
        ctl.sheet() = s;
        QVERIFY(ctl.Fill().ok);
        const Printout& p = ctl.Pages();
        // A4 with 15 mm margins holds (297-30) mm / 24 px rows: 41 rows a page.
        const int perPage = int((297 - 30) * 96 / 25.4 / 24) - 1;
        QCOMPARE(p.PageCount(), (1000 + perPage - 1) / perPage);
        QList<int> seen;
        for (int pg = 0; pg < p.PageCount(); ++pg) {
            const QList<int> rows = p.Info(pg).rows;
            QCOMPARE(rows.first(), 1);
            // Drops the repeated caption, so that the list must end up holding the 1000 body rows.
            seen += rows.mid(1);
        }
        QCOMPARE(seen.size(), 1000);
        QCOMPARE(seen.last(), 1001);
        QTemporaryDir dir;
        QVERIFY(ctl.ExportPdf(dir.filePath(QStringLiteral("grid.pdf"))).ok);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("grid.pdf"))).size() > 1000);

        // With detail rows per page the rows go by that number.
        ctl.sheet().SetDetailRowsPerPage(100);
        QVERIFY(ctl.Fill().ok);
        QCOMPARE(ctl.PageCount(), 10);
        QCOMPARE(ctl.Pages().Info(9).rows.size(), 101);
    }

    void parameters_data()
    {
        QTest::addColumn<QString>("userString");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The user string of a cell names the parameter that replaces its text.
        QTest::newRow("trimmed, any case") << QStringLiteral(" C_Name ") << QStringLiteral("x") << QStringLiteral("华东客户");
        QTest::newRow("joined") << QStringLiteral("c_name|c_tel") << QStringLiteral("x") << QStringLiteral("华东客户0571-1");
        // Only the string as a whole is trimmed. The parts around | keep their blanks, match no
        // key and give an empty text.
        QTest::newRow("blanks around |") << QStringLiteral("c_name | c_tel") << QStringLiteral("x") << QString();
        QTest::newRow("missing key stays") << QStringLiteral("c_none") << QStringLiteral("模板") << QStringLiteral("模板");
        // A single missing key leaves the template's text, but a joined string replaces it even
        // when none of its parts is found.
        QTest::newRow("missing keys with |") << QStringLiteral("a|b") << QStringLiteral("模板") << QString();
        // The value is set as text, so a parameter that starts with = is not worked out; the row
        // below shows a template formula that is.
        QTest::newRow("formula-like value is text") << QStringLiteral("c_formula") << QStringLiteral("x") << QStringLiteral("=1+2");
        QTest::newRow("no user string") << QString() << QStringLiteral("=1+2") << QStringLiteral("3");
    }
    void parameters()
    {
        QFETCH(QString, userString);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Sheet s(1, 1);
        s.SetCellText(1, 1, before);
        s.SetCellUserString(1, 1, userString);
        ApplyParameters(s, {{QStringLiteral("c_name"), QStringLiteral("华东客户")},
                            {QStringLiteral("c_tel"), QStringLiteral("0571-1")},
                            {QStringLiteral("c_formula"), QStringLiteral("=1+2")},
                            {QStringLiteral("C_Upper"), QStringLiteral("never")}});
        QCOMPARE(DisplayText(s, 1, 1), after);
        FilledReport out;
        // Filled without data, the printout must show the same text as the sheet itself.
        QVERIFY(Fill(s, {}, out).ok);
        QCOMPARE(Printout(out).PageCellText(0, 1, 1), after);
    }

    void rendersFormatsPicturesAndFinanceCells()
    {
        Sheet s(8, 4);
        s.SetPage(PageSetup{.paper = QStringLiteral("A5"), .landscape = true});
        s.SetCellText(1, 1, QStringLiteral("换行的长文字，放在一个窄单元格里面"));
        s.SetWordWrap(Range(1, 1, 1, 1), true);
        // Wrapped text needs the extra height to show more than its first line.
        s.SetRowHeight(1, 60);
        s.SetCellText(1, 2, QStringLiteral("红字"));
        s.SetTextColor(Range(1, 2, 1, 2), QColor(255, 0, 0));
        s.SetBackColor(Range(1, 3, 1, 3), QColor(0, 255, 0));
        s.SetCellFinanceHeadType(Range(2, 1, 2, 4));
        // The heading and the amount below are merged over the same four columns, so both are
        // drawn across the same width.
        s.MergeCells(Range(2, 1, 2, 4));
        s.SetCellValue(3, 1, 1234567.89);
        s.SetCellFinanceType(Range(3, 1, 3, 4));
        s.MergeCells(Range(3, 1, 3, 4));
        s.SetColWidth(1, 4, 120);
        // Puts two line styles in a row, even ones over columns 1 and 2, odd ones over 3 and 4:
        // style 3 frames C5:D5.
        for (int ls = lsThin; ls <= lsDashDotDot; ++ls)
            s.DrawCellBorder(Range(4 + ls / 2, 1 + ls % 2 * 2, 4 + ls / 2, 2 + ls % 2 * 2), ls, bkOuter);
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 255));
        QByteArray png;
        QBuffer buf(&png);
        // Picture takes the bytes of an encoded image file, so the blue square is written as PNG
        // into memory first.
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        Picture pic;
        pic.cells = Range::Cell(7, 3);
        pic.data = png;
        // The square image is stretched to 80 by 40 sheet pixels, about 33 by 17 at 40 dots per
        // inch, well above the 50 pixels asked for below.
        pic.width = 80;
        pic.height = 40;
        s.AddPicture(pic);
        FilledReport out;
        QVERIFY(Fill(s, {}, out).ok);
        const Printout p(out);
        QCOMPARE(p.PageCount(), 1);
        QCOMPARE(p.PageLayout(0).orientation(), QPageLayout::Landscape);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("formats.pdf"));
        QVERIFY(p.ExportPdf(pdf, QStringLiteral("格式")).ok);
        if (qEnvironmentVariableIsSet("VELBO_REPORT_KEEP"))
            p.ExportPdf(qEnvironmentVariable("VELBO_REPORT_KEEP") + QStringLiteral("/formats.pdf"));
        int pages = 0;
        double ink = 0;
        renderPdf(pdf, dir.path(), pages, ink);
        QCOMPARE(pages, 1);
        // renderPdf left its page image in the folder, so the colours can be read from it.
        const QImage page(dir.filePath(QDir(dir.path()).entryList({QStringLiteral("page*.png")}).first()));
        QCOMPARE(page.width() > page.height(), true);
        // Counts nearly pure colours only. Red has the looser bound and needs just one pixel,
        // since thin strokes at this resolution mostly blend with the white.
        int blue = 0, green = 0, red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60) ++blue;
                if (c.green() > 200 && c.red() < 60 && c.blue() < 60) ++green;
                if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++red;
            }
        QVERIFY2(blue > 50, "the picture is missing");
        QVERIFY2(green > 50, "the background colour is missing");
        QVERIFY2(red > 0, "the red text is missing");
    }

    void recordValuesStayText()
    {
        Sheet t(2, 3);
        t.SetCellText(1, 1, QStringLiteral("@Name"));
        // Data values must reach the formula as values. Pasted into its text, a"b would end the
        // quoted string early and =1+1 could be worked out.
        t.SetCellText(1, 2, QStringLiteral("=\"<\"&@Name&\">\""));
        t.SetCellText(1, 3, QStringLiteral("=@Qty*2"));
        // The range names the single detail row of the template and has to grow with it to C1:C3
        // once three records are filled in.
        t.SetCellText(2, 3, QStringLiteral("=Sum(C1:C1)"));
        BoundData data;
        data.kind = BoundData::Single;
        // The names are in lower case while the cells write @Name and @Qty; fields are found
        // regardless of case.
        data.sub.fields = {QStringLiteral("name"), QStringLiteral("qty")};
        data.sub.rows = {{QStringLiteral("=1+1"), 1}, {QStringLiteral("=A1"), -2.5}, {QStringLiteral("a\"b"), QVariant()}};
        FilledReport out;
        QVERIFY(Fill(t, data, out).ok);
        const Printout p(out);
        const QStringList shown{QStringLiteral("=1+1"), QStringLiteral("=A1"), QStringLiteral("a\"b")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(p.PageCellText(0, i + 1, 1), shown[i]);
            QCOMPARE(p.PageCellText(0, i + 1, 2), QStringLiteral("<") + shown[i] + QStringLiteral(">"));
        }
        QCOMPARE(p.PageCellText(0, 1, 3), QStringLiteral("2"));
        QCOMPARE(p.PageCellText(0, 2, 3), QStringLiteral("-5"));
        // A null quantity counts as 0 in the formula, so the sum below is 2 - 5 + 0 = -3.
        QCOMPARE(p.PageCellText(0, 3, 3), QStringLiteral("0"));
        QCOMPARE(p.PageCellText(0, 4, 3), QStringLiteral("-3"));
    }

    void controlRefillsAfterChanges()
    {
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        ctl.SetRecordset(BillLines(3));
        QVERIFY(ctl.Fill().ok);
        QVERIFY(ctl.IsFilled());
        ctl.sheet().SetCellText(1, 1, QStringLiteral("销售退货单"));
        // Any change to the sheet makes the filled pages stale; printing them as they are would
        // show the old title.
        QVERIFY(!ctl.IsFilled());
        QTemporaryDir dir;
        // The export fills again when the pages are stale, so no Fill is needed in between.
        QVERIFY(ctl.ExportPdf(dir.filePath(QStringLiteral("a.pdf"))).ok);
        QVERIFY(ctl.IsFilled());
        QCOMPARE(ctl.Pages().PageCellText(0, 1, 1), QStringLiteral("销售退货单"));
        ctl.SetRecordset(BillLines(30));
        // New data makes the pages stale just as an edit of the sheet does.
        QVERIFY(!ctl.IsFilled());
        QVERIFY(ctl.Fill().ok);
        QCOMPARE(ctl.PageCount(), 3);
    }

    void parametersGoIntoTheFilledCopyOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bill.tab"));
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        // The parameters are held by the control and applied at each fill, not written into the
        // template here.
        ctl.ApplyParameters(CompanyParams());
        ctl.SetRecordset(BillLines(3));
        QVERIFY(ctl.Fill().ok);
        QCOMPARE(ctl.Pages().PageCellText(0, 3, 2), QStringLiteral("010-1234/5678"));
        QCOMPARE(ctl.Pages().PageCellText(0, 2, 2), QStringLiteral("华东客户"));
        // The template holds none of them, neither in memory nor saved.
        QVERIFY(!ctl.sheet().At(2, 2).value.isValid());
        QVERIFY(!ctl.sheet().At(3, 2).value.isValid());
        // Applying parameters and filling must not count as an edit, or the user would be asked to
        // save a template that has not changed.
        QVERIFY(!ctl.IsModified());
        QVERIFY(ctl.SaveFile(path).ok);
        // Reads the saved file with a fresh control, so that nothing held in memory can hide a
        // value written to the file.
        ReportControl reopened;
        QVERIFY(reopened.OpenFile(path).ok);
        QVERIFY(!reopened.sheet().At(2, 2).value.isValid());
        QVERIFY(!reopened.sheet().At(8, 4).value.isValid());
        // A later print with other parameters shows only its own.
        ctl.ApplyParameters({{QStringLiteral("l_tel"), QStringLiteral("021-9")}});
        QVERIFY(!ctl.IsFilled());
        QVERIFY(ctl.Fill().ok);
        QCOMPARE(ctl.Pages().PageCellText(0, 3, 2), QStringLiteral("021-9"));
        // The new parameters replace the whole earlier set. The customer name is not among them,
        // so its cell is now empty instead of showing the last customer.
        QCOMPARE(ctl.Pages().PageCellText(0, 2, 2), QString());
    }

    void fillLeavesTheRecordsetAlone_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("at EOF") << QStringLiteral("eof");
        QTest::newRow("at BOF") << QStringLiteral("bof");
        QTest::newRow("on the second record") << QStringLiteral("2");
        QTest::newRow("edit pending") << QStringLiteral("edit");
        QTest::newRow("new record pending") << QStringLiteral("add");
        QTest::newRow("on a deleted record") << QStringLiteral("deleted");
    }
    void fillLeavesTheRecordsetAlone()
    {
        QFETCH(QString, where);
        auto rs = BillLines(3);
        // The number of details expected; deleting a record or adding one below changes it.
        int lines = 3;
        if (where == QLatin1String("eof")) {
            rs->MoveLast();
            rs->MoveNext();
        } else if (where == QLatin1String("bof")) {
            rs->MoveFirst();
            rs->MovePrevious();
        } else if (where == QLatin1String("2")) {
            rs->SetAbsolutePosition(2);
        } else if (where == QLatin1String("edit")) {
            rs->SetAbsolutePosition(2);
            rs->SetValue(QStringLiteral("CLName"), QStringLiteral("改过"));
        } else if (where == QLatin1String("deleted")) {
            rs->SetAbsolutePosition(2);
            // After the delete the set still stands on the deleted record, a position that a fill
            // could easily lose by moving through the records.
            rs->Delete();
            lines = 2;
        } else {
            rs->AddNew();
            rs->SetValue(QStringLiteral("CLName"), QStringLiteral("新行"));
            // The record not yet saved counts as a line: three stored and one pending.
            lines = 4;
        }
        // The state is read before the fill and compared afterwards, since reading all records
        // means moving through the set.
        const bool eof = rs->Eof(), bof = rs->Bof();
        const int pos = rs->AbsolutePosition();
        const bool pending = rs->EditPending();
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        ctl.SetRecordset(rs);
        const Outcome o = ctl.Fill();
        QVERIFY2(o.ok, qPrintable(o.reason));
        QCOMPARE(rowsOf(ctl.Pages(), 0, rrDetail).size(), lines);
        QCOMPARE(rs->Eof(), eof);
        QCOMPARE(rs->Bof(), bof);
        QCOMPARE(rs->AbsolutePosition(), pos);
        // A pending edit is neither written nor dropped: it prints as the set shows it.
        QCOMPARE(rs->EditPending(), pending);
        if (where == QLatin1String("edit")) {
            QCOMPARE(ctl.Pages().PageCellText(0, rowsOf(ctl.Pages(), 0, rrDetail)[1], 3), QStringLiteral("改过"));
            // Cancelling brings back the stored name, which proves that the fill did not save the
            // edit.
            rs->CancelUpdate();
            QCOMPARE(rs->Text(QStringLiteral("CLName")), QStringLiteral("螺丝2"));
        }
        if (where == QLatin1String("deleted")) {
            // Moving on from the deleted second record has to reach the third, so the place in the
            // set was really restored.
            rs->MoveNext();
            QCOMPARE(rs->Text(QStringLiteral("CLName")), QStringLiteral("螺丝3"));
        }
        if (where == QLatin1String("add"))
            QCOMPARE(ctl.Pages().PageCellText(0, rowsOf(ctl.Pages(), 0, rrDetail)[3], 3), QStringLiteral("新行"));
    }

    void latinAndChineseShareTheBaseline()
    {
        // Latin capitals alone in one cell, and after Chinese in another
        // cell of the row: the capitals sit on the same ink rows.
        Sheet s(1, 3);
        s.SetRowHeight(1, 30);
        for (int c = 1; c <= 3; ++c)
            s.SetColWidth(c, 200);
        s.SetCellText(1, 1, QStringLiteral("HEIGHT"));
        s.SetCellText(1, 3, QStringLiteral("单位名称HEIGHT"));
        // Right alignment puts HEIGHT at the right end of both cells. Column 2 stays empty and
        // keeps the two patches of ink apart.
        s.SetHorzAlign(Range(1, 1, 1, 3), alFar);
        ReportControl ctl;
        ctl.sheet() = s;
        QVERIFY(ctl.Fill().ok);
        const QImage img = renderFirstPage(ctl.Pages());
        const QList<QRect> blobs = inkBlobs(img, 200);
        QCOMPARE(blobs.size(), 2);
        const QRect latin = blobs[0], mixed = blobs[1];
        const auto [latinTop, latinBottom] = inkRows(img, latin.left(), latin.right());
        // Only the last part of the mixed text, as wide as the Latin text alone, is measured; the
        // Chinese before it reaches higher and lower.
        const auto [mixedTop, mixedBottom] = inkRows(img, mixed.right() - latin.width() + 1, mixed.right());
        // One image pixel of tolerance is a quarter of a sheet pixel.
        QVERIFY2(std::abs(latinBottom - mixedBottom) <= 1,
                 qPrintable(QStringLiteral("baselines %1 and %2").arg(latinBottom).arg(mixedBottom)));
        // Equal tops as well as bottoms mean that the capitals have the same size in both cells.
        QVERIFY(std::abs(latinTop - mixedTop) <= 1);
    }

    void mergeAcrossTotalsAndPageSubtotalIsCut()
    {
        // The totals caption merged down into the page subtotal row: the
        // totals print once, the page subtotal row on every page keeps its own.
        Sheet t = BillTemplate();
        t.MergeCells(Range(6, 1, 7, 3));
        ReportControl ctl;
        ctl.sheet() = t;
        ctl.SetRecordset(BillLines(15));
        QVERIFY(ctl.Fill().ok);
        const Printout& p = ctl.Pages();
        QCOMPARE(p.PageCount(), 2);
        const Document& doc = p.Report().documents[0];
        // Compares roles by their order in the enumeration: those from rrTop to rrSummary flow
        // together, so a merge may cross between them.
        auto body = [](int role) { return role >= rrTop && role <= rrSummary; };
        for (const Range& m : doc.sheet.Merges())
            for (int r = m.row1; r < m.row2; ++r)
                QVERIFY2(doc.roles[r - 1] == doc.roles[r] || (body(doc.roles[r - 1]) && body(doc.roles[r])),
                         qPrintable(QStringLiteral("merge %1-%2 across roles").arg(m.row1).arg(m.row2)));
        const QList<int> pre = rowsOf(p, 0, rrPreFooter);
        QCOMPARE(pre.size(), 1);
        // The totals caption would appear here on the first page if the merge had been kept across
        // the two rows.
        QVERIFY(p.PageCellText(0, pre[0], 1) != QStringLiteral("合计"));
        QVERIFY(rowsOf(p, 0, rrSummary).isEmpty());
    }

    void exportSheet()
    {
        ReportControl ctl;
        ctl.sheet() = BillTemplate();
        ctl.ApplyParameters(CompanyParams());
        ctl.SetRecordset(BillLines(15));
        QVERIFY(ctl.Fill().ok);
        const Sheet flat = ctl.Pages().ExportSheet();
        // The template's eight rows without its one detail row, plus 15 details: 22 rows, with
        // header and footer once instead of once per page.
        QCOMPARE(flat.Rows(), 8 - 1 + 15);
        QCOMPARE(flat.Cols(), 6);
        // Row 11 is the seventh line, after four header rows; its name looks like a formula and
        // must stay text in the exported sheet too.
        QCOMPARE(DisplayText(flat, 11, 3), QStringLiteral("=Sum(A1:A9)"));
        // The footer appears once, with the page number of the first page and the page count of
        // the printout.
        QCOMPARE(DisplayText(flat, 22, 1), QStringLiteral("第1页  共2页"));
        // The totals follow the details in row 4 + 15 + 1 = 20, and the amount is 300.00.
        QCOMPARE(DisplayText(flat, 20, 6), money(2.5 * 120));
        QVERIFY(flat.Merges().contains(Range(1, 1, 1, 6)));
        QCOMPARE(flat.ColWidth(3), 160);
    }
};

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
