/*
 * Shows report pages on screen and prints them from a window. New pages are stored in m_pages,
 * then Refresh makes Qt's preview widget ask for a painting, which paint answers by running
 * PaintPages on the printer the widget hands over. The widget's change signal goes out again as
 * PageChanged, and the window's page label follows it. Printing skips the widget: the window
 * passes the same page source to PrintPages.
 */
#include "platform/report/SheetPreview.h"
#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace report {

SheetPreview::SheetPreview(QWidget* parent)
    : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // With full page on, the painter's origin is the corner of the paper and not that of the
    // printable area.
    m_printer->setFullPage(true);
    m_printer->setOutputFormat(QPrinter::PdfFormat); // never reaches a device; the preview only paints
    m_view = new QPrintPreviewWidget(m_printer.get(), this);
    m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { paint(p); });
    connect(m_view, &QPrintPreviewWidget::previewChanged, this,
            [this] { emit PageChanged(CurrentPage(), PageCount()); });
}

// Members are destroyed before QWidget deletes its children, so a view left to the base class
// would still hold a pointer to the freed m_printer.
SheetPreview::~SheetPreview()
{
    // The view paints through this object: it goes first.
    delete m_view;
    m_view = nullptr;
}

void SheetPreview::SetPrintout(const Printout& printout)
{
    m_own = std::make_unique<Printout>(printout);
    // Built from the copy and not from the argument, so the pages may refer to m_own after the
    // caller's printout is gone.
    m_pages = PagesOf(*m_own);
    // The widget ignores numbers it has no page for, so the new pages are generated before page 1
    // is chosen.
    Refresh();
    SetCurrentPage(1);
}

void SheetPreview::SetPages(const PageSource& pages)
{
    m_own.reset();
    m_pages = pages;
    Refresh();
    SetCurrentPage(1);
}

void SheetPreview::Clear()
{
    m_own.reset();
    m_pages = {};
    Refresh();
}

int SheetPreview::CurrentPage() const
{
    // With no pages, paint still yields a blank sheet that the widget counts as a page, hence the
    // test.
    return m_pages.count > 0 ? m_view->currentPage() : 0;
}

void SheetPreview::SetCurrentPage(int page)
{
    if (m_pages.count <= 0)
        return;
    // The window's page buttons rely on this clipping: back from page 1 asks for 0 and gets 1,
    // forward from page 5 of 5 asks for 6 and gets 5.
    m_view->setCurrentPage(qBound(1, page, m_pages.count));
}

double SheetPreview::Zoom() const { return m_view->zoomFactor(); }
void SheetPreview::SetZoom(double factor) { m_view->setZoomFactor(qBound(0.1, factor, 8.0)); }
void SheetPreview::ZoomIn() { m_view->zoomIn(1.25); }
void SheetPreview::ZoomOut() { m_view->zoomOut(1.25); }
void SheetPreview::FitWidth() { m_view->fitToWidth(); }
void SheetPreview::FitPage() { m_view->fitInView(); }
void SheetPreview::Refresh() { m_view->updatePreview(); }

void SheetPreview::paint(QPrinter* printer)
{
    if (m_pages.count <= 0) {
        // One blank sheet of paper rather than an empty view.
        QPainter p(printer);
        return;
    }
    // Page indexes start at 0 here, unlike the widget's page numbers: three pages are 0 to 2.
    PaintPages(m_pages, *printer, 0, m_pages.count - 1);
}

// ---- the window ----

SheetPreviewWindow::SheetPreviewWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Velbo打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);
    m_preview = new SheetPreview(this);
    auto* bar = new QToolBar(this);
    bar->addAction(QStringLiteral("打印"), this, [this] { Print(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("首页"), this, [this] { m_preview->SetCurrentPage(1); });
    bar->addAction(QStringLiteral("上一页"), this, [this] { m_preview->SetCurrentPage(m_preview->CurrentPage() - 1); });
    bar->addAction(QStringLiteral("下一页"), this, [this] { m_preview->SetCurrentPage(m_preview->CurrentPage() + 1); });
    bar->addAction(QStringLiteral("末页"), this, [this] { m_preview->SetCurrentPage(m_preview->PageCount()); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    bar->addAction(QStringLiteral("放大"), this, [this] { m_preview->ZoomIn(); });
    bar->addAction(QStringLiteral("缩小"), this, [this] { m_preview->ZoomOut(); });
    bar->addAction(QStringLiteral("适合宽度"), this, [this] { m_preview->FitWidth(); });
    bar->addAction(QStringLiteral("整页"), this, [this] { m_preview->FitPage(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);
    connect(m_preview, &SheetPreview::PageChanged, this, [this] { updatePageLabel(); });
    updatePageLabel();
}

void SheetPreviewWindow::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral("第%1页 共%2页").arg(m_preview->CurrentPage()).arg(m_preview->PageCount()));
}

PrintResult SheetPreviewWindow::Print()
{
    PrintJob job = m_job;
    job.showDialog = true;
    job.owner = this;
    const PrintResult r = PrintPages(m_preview->Pages(), job);
    // A later print that is not sent leaves the mark set; Printed goes out in both cases.
    if (r.sent)
        m_printed = true;
    emit Printed(r);
    return r;
}

} // namespace report
