#pragma once
// Printing a report: its pages through QPrinter on a printer named by the
// job, or into a PDF file, and the answer whether the job was really sent.
//
// A job never changes the system's default printer: it names its printer on
// its own QPrinter ("" = the system's default printer). The caller chooses
// the name (the program's default printer, a bill type's printer); a name
// that is not installed fails the job instead of printing elsewhere.
//
// Sent means every page went to the printer's queue or the whole file was
// written. Not sent: the operator cancelled the print set-up dialog, there is
// no printer, the named printer is not installed, the report has no page, or
// the device refused (a file that cannot be written, a queue that failed);
// the reason says which. A file that could not be written is not left half
// written under its name.
#include "platform/report/Printout.h"
#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace report {

// What a job prints: a number of pages, each with its paper, painted on
// request. Printout and ReportControl give one (PagesOf).
struct PageSource {
    int count = 0;
    std::function<QPageLayout(int page)> layout;
    std::function<void(QPainter& painter, int page, const QRectF& paperRect)> render;
};
PageSource PagesOf(const Printout& printout);

struct PrintJob {
    QString printerName;  // "" = the system's default printer
    QString outputFile;   // not empty: a PDF file instead of a printer
    QString documentName; // the job's name in the printer queue
    int copies = 1;
    int fromPage = 0;     // 1-based; 0 = from the first page
    int toPage = 0;       // 1-based; 0 = to the last page
    bool showDialog = false; // the print set-up dialog first (printer, pages, copies)
    QWidget* owner = nullptr; // owner window of the dialog
};

struct PrintResult {
    bool sent = false;
    bool cancelled = false; // the operator cancelled the dialog
    QString reason;         // why not sent
    QString target;         // the printer's name or the file's path
    int pages = 0;          // pages sent
    explicit operator bool() const { return sent; }
};

PrintResult PrintPages(const PageSource& pages, const PrintJob& job);
inline PrintResult PrintReport(const Printout& printout, const PrintJob& job)
{
    return PrintPages(PagesOf(printout), job);
}

// Paints pages on a printer device whose page set-up the caller has made
// (QPrinter, the preview's printer): each page with its own paper. The range
// is 0-based, both ends included. False when the painter cannot start.
bool PaintPages(const PageSource& pages, QPrinter& printer, int first, int last);

// The print set-up dialog: true = print with the printer as the operator
// set it up, false = cancelled. Tests install their own; nullptr puts the
// Qt dialog back. Returns the one installed before.
using PrintDialogHook = std::function<bool(QPrinter& printer, QWidget* owner)>;
PrintDialogHook SetPrintDialogHook(PrintDialogHook hook);
// The page set-up dialog over a page set-up: true and the changed set-up
// when the operator accepted it.
using PageSetupHook = std::function<bool(PageSetup& page, QWidget* owner)>;
PageSetupHook SetPageSetupHook(PageSetupHook hook);
bool RunPageSetupDialog(PageSetup& page, QWidget* owner);

// The installed printers' names, and the system's default printer.
QStringList InstalledPrinters();
QString SystemDefaultPrinterName();

} // namespace report
