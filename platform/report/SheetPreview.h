#pragma once
// The screen preview of a report: its pages as the printer gets them, drawn
// by the report's renderer into a QPrintPreviewWidget (zoom, page by page),
// and the preview window around it with its print and page commands.
//
// The preview keeps its own copy of the pages it shows; SetPrintout again
// after a new fill. Printing from the window goes through PrintJob.h on the
// printer the caller named (never the system default switched over), and the
// window tells every print's result (Printed).
#include "platform/report/PrintJob.h"
#include "platform/report/Printout.h"
#include <QDialog>
#include <QWidget>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QLabel;
class QToolBar;

namespace report {

class SheetPreview : public QWidget {
    Q_OBJECT
public:
    explicit SheetPreview(QWidget* parent = nullptr);
    ~SheetPreview() override;

    // The pages shown: a copy of the printout, or a page source the caller
    // keeps alive while it is shown. Shows the first page.
    void SetPrintout(const Printout& printout);
    void SetPages(const PageSource& pages);
    void Clear();
    const PageSource& Pages() const { return m_pages; }

    int PageCount() const { return m_pages.count; }
    int CurrentPage() const;          // 1-based; 0 when there is no page
    void SetCurrentPage(int page);    // 1-based, clipped
    double Zoom() const;              // 1 = the paper's own size
    void SetZoom(double factor);
    void ZoomIn();
    void ZoomOut();
    void FitWidth();
    void FitPage();
    // Draws the pages again (after the source changed behind SetPages).
    void Refresh();

    QPrintPreviewWidget* view() const { return m_view; }

signals:
    void PageChanged(int page, int pages);

private:
    void paint(QPrinter* printer);
    std::unique_ptr<Printout> m_own;
    PageSource m_pages;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_view = nullptr;
};

// The preview window: the preview under a tool bar ("打印", page and zoom
// commands, "关闭"). Its title is "Velbo打印预览" unless the caller sets another.
class SheetPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit SheetPreviewWindow(QWidget* parent = nullptr);

    SheetPreview* preview() const { return m_preview; }
    void SetPrintout(const Printout& printout) { m_preview->SetPrintout(printout); }
    // The job the print command starts (printer name, document name); the
    // print set-up dialog comes first.
    void SetPrintJob(const PrintJob& job) { m_job = job; }
    PrintJob Job() const { return m_job; }
    // Prints the pages as the print command does; the result also goes out
    // through Printed.
    PrintResult Print();
    // Whether a print from this window has been sent.
    bool WasPrinted() const { return m_printed; }

signals:
    void Printed(const report::PrintResult& result);

private:
    void updatePageLabel();
    SheetPreview* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
    PrintJob m_job;
    bool m_printed = false;
};

} // namespace report
