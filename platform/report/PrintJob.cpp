/*
 * Sends a page source through QPrinter, to an installed printer or into a PDF file, and reports
 * the outcome as a PrintResult. PrintPages settles the target and the page range, lets the set-up
 * dialog change them, then hands the range to PaintPages, which takes paper and painting from the
 * source. Output for a file named by the job goes to a ".part" file that gets the final name last.
 * The two dialog hooks are process-wide slots without a lock, so set them before another thread
 * runs a job or a dialog.
 */
#include "platform/report/PrintJob.h"
#include "platform/report/PdfText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace report {

namespace {

PrintDialogHook& printDialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

PageSetupHook& pageSetupHook()
{
    static PageSetupHook hook;
    return hook;
}

bool runPrintDialog(QPrinter& printer, QWidget* owner)
{
    if (const PrintDialogHook& hook = printDialogHook())
        return hook(printer, owner);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    return dialog.exec() == QDialog::Accepted;
}

// The page set-up's paper as a name of our own, from a Qt page size.
QString paperName(const QPageSize& size)
{
    // These names are the ones pageSizeOf in Printout.cpp reads back. "Custom" matches none of
    // them there, so the width and height stored beside it decide the paper.
    switch (size.id()) {
    case QPageSize::A3: return QStringLiteral("A3");
    case QPageSize::A4: return QStringLiteral("A4");
    case QPageSize::A5: return QStringLiteral("A5");
    case QPageSize::B5: return QStringLiteral("B5");
    case QPageSize::Letter: return QStringLiteral("Letter");
    case QPageSize::Legal: return QStringLiteral("Legal");
    default: return QStringLiteral("Custom");
    }
}

PageSetup fromPageLayout(const QPageLayout& layout, PageSetup page)
{
    page.paper = paperName(layout.pageSize());
    // The page size does not turn with the orientation: A4 landscape is stored as 210 by 297 with
    // landscape set, and ToPageLayout expects it in that form.
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    page.paperWidth = mm.width();
    page.paperHeight = mm.height();
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    page.marginLeft = m.left();
    page.marginTop = m.top();
    page.marginRight = m.right();
    page.marginBottom = m.bottom();
    return page;
}

} // namespace

PageSource PagesOf(const Printout& printout)
{
    PageSource s;
    s.count = printout.PageCount();
    // Both functions hold the printout by reference, so it must outlive the PageSource.
    s.layout = [&printout](int page) { return printout.PageLayout(page); };
    s.render = [&printout](QPainter& p, int page, const QRectF& rect) { printout.RenderPage(p, page, rect); };
    return s;
}

QStringList InstalledPrinters() { return QPrinterInfo::availablePrinterNames(); }
QString SystemDefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

PrintDialogHook SetPrintDialogHook(PrintDialogHook hook)
{
    // The slot is left unspecified by the move until the next line assigns it.
    PrintDialogHook old = std::move(printDialogHook());
    printDialogHook() = std::move(hook);
    return old;
}

PageSetupHook SetPageSetupHook(PageSetupHook hook)
{
    PageSetupHook old = std::move(pageSetupHook());
    pageSetupHook() = std::move(hook);
    return old;
}

bool RunPageSetupDialog(PageSetup& page, QWidget* owner)
{
    if (const PageSetupHook& hook = pageSetupHook())
        return hook(page, owner);
    QPrinter printer(QPrinter::HighResolution);
    // The printer only carries the layout into the dialog and back; nothing is printed on it.
    printer.setPageLayout(ToPageLayout(page));
    QPageSetupDialog dialog(&printer, owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The current set-up goes in as the base, so settings a QPageLayout does not hold, such as
    // horizontal centring, survive the dialog.
    page = fromPageLayout(printer.pageLayout(), page);
    return true;
}

// A page's paper with the painter's origin at the paper's corner: the
// renderer keeps the margins itself.
static QPageLayout fullPage(QPageLayout layout)
{
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool PaintPages(const PageSource& pages, QPrinter& printer, int first, int last)
{
    // The first page's layout has to be set before the painter begins, because begin already opens
    // that page.
    if (first <= last && pages.layout)
        printer.setPageLayout(fullPage(pages.layout(first)));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            // A page of another paper: the PDF and print engines take it
            // between pages; the preview's engine keeps the first one.
            if (pages.layout && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf) {
                const QPageLayout next = fullPage(pages.layout(i));
                if (!next.isEquivalentTo(printer.pageLayout()))
                    printer.setPageLayout(next);
            }
            if (!printer.newPage())
                return false;
        }
        // The paper is read again for each page, since its size may have changed just above.
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        painter.save();
        if (pages.render)
            pages.render(painter, i, QRectF(QPointF(0, 0), paper.size()));
        painter.restore();
    }
    return painter.end();
}

PrintResult PrintPages(const PageSource& pages, const PrintJob& job)
{
    PrintResult result;
    const bool toFile = !job.outputFile.trimmed().isEmpty();
    if (pages.count <= 0) {
        result.reason = QStringLiteral("报表没有可以打印的页");
        return result;
    }

    QPrinter printer(QPrinter::HighResolution);
    QString partFile;
    if (toFile) {
        const QFileInfo fi(job.outputFile);
        result.target = fi.absoluteFilePath();
        if (!fi.absoluteDir().exists()) {
            result.reason = QStringLiteral("文件夹不存在：") + fi.absolutePath();
            return result;
        }
        // The part file lies beside the target, so the final rename stays within one folder. A
        // leftover of the same name is removed first.
        partFile = result.target + QStringLiteral(".part");
        QFile::remove(partFile);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(partFile);
    } else {
        const QStringList installed = InstalledPrinters();
        QString name = job.printerName.trimmed();
        if (name.isEmpty())
            name = SystemDefaultPrinterName();
        if (name.isEmpty()) {
            result.reason = QStringLiteral("没有安装打印机");
            return result;
        }
        // The comparison is exact, including upper and lower case.
        if (!installed.contains(name)) {
            result.reason = QStringLiteral("打印机【") + name + QStringLiteral("】没有安装");
            return result;
        }
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
        result.target = name;
    }
    printer.setDocName(job.documentName.isEmpty() ? QStringLiteral("报表") : job.documentName);
    printer.setCopyCount(qMax(1, job.copies));
    // The job counts from 1 with 0 as an open end, the code from 0: of five pages, fromPage 2 and
    // toPage 0 give first 1 and last 4.
    int first = job.fromPage > 0 ? job.fromPage - 1 : 0;
    int last = job.toPage > 0 ? job.toPage - 1 : pages.count - 1;
    if (job.showDialog) {
        printer.setFromTo(first + 1, last + 1);
        if (pages.layout)
            printer.setPageLayout(fullPage(pages.layout(first)));
        if (!runPrintDialog(printer, job.owner)) {
            result.cancelled = true;
            result.reason = QStringLiteral("打印已取消");
            if (!partFile.isEmpty())
                QFile::remove(partFile);
            return result;
        }
        // A page range chosen in the dialog replaces the job's; with any other choice the job's
        // range stands.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            first = printer.fromPage() - 1;
            last = printer.toPage() > 0 ? printer.toPage() - 1 : last;
        }
        if (!toFile && printer.outputFormat() == QPrinter::NativeFormat)
            result.target = printer.printerName();
    }
    // A toPage of 9 in a five-page report ends at index 4. Pages 4 to 2 give first 3 and last 1,
    // which is refused before anything is painted.
    first = qBound(0, first, pages.count - 1);
    last = qBound(0, last, pages.count - 1);
    if (last < first) {
        result.reason = QStringLiteral("打印的页码范围不对");
        return result;
    }

    // A PDF file (the job's, or one the operator chose in the dialog) copies as the text printed.
    std::optional<PdfTextScope> pdfText;
    // Read after the dialog, which may have changed the format or the file name.
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (pdf)
        pdfText.emplace();
    // The scope must already be open here, because the cell drawing notes its characters in the
    // active scope. Mending waits until PaintPages has ended the painter, which completes the
    // file.
    bool painted = PaintPages(pages, printer, first, last);
    if (painted && pdf)
        painted = pdfText->MendFile(printer.outputFileName()).ok;
    if (!painted || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        result.reason = toFile ? QStringLiteral("不能写入文件：") + result.target
                               : QStringLiteral("打印机【") + result.target + QStringLiteral("】不能打印");
        if (!partFile.isEmpty())
            QFile::remove(partFile);
        return result;
    }
    if (toFile) {
        // QFile::rename does not replace an existing file, so the old one goes first. When it
        // cannot be removed, it stays and the new output is dropped.
        if (QFile::exists(result.target) && !QFile::remove(result.target)) {
            QFile::remove(partFile);
            result.reason = QStringLiteral("文件正在使用，不能覆盖：") + result.target;
            return result;
        }
        if (!QFile::rename(partFile, result.target)) {
            QFile::remove(partFile);
            result.reason = QStringLiteral("不能写入文件：") + result.target;
            return result;
        }
    }
    result.sent = true;
    // Copies are not counted: first 1 and last 4 give 4 pages for one copy or three.
    result.pages = last - first + 1;
    return result;
}

} // namespace report
