/*
 * Draws all pages of a printout on one canvas inside a scroll area. Each change of printout or
 * zoom sizes the canvas anew through wanted() and repaints it. wanted() and paintEvent both take
 * page sizes from paperPixels and step down by the same gap, so they have to change together or
 * the last page is cut off.
 */
#include "reports/forms/PagesView.h"
#include <QPainter>
#include <QPaintEvent>

namespace {
constexpr int kGap = 16; // pixels between pages and round them
}

class PagesView::Canvas : public QWidget {
public:
    explicit Canvas(PagesView* view) : m_view(view) {}
    report::Printout printout;

    QSizeF paperPixels(int page) const
    {
        const QSizeF mm = printout.PageLayout(page).fullRect(QPageLayout::Millimeter).size();
        // A layout without a paper size is shown as A4, 210 by 297 mm, so the page does not
        // vanish.
        const QSizeF size = mm.isEmpty() ? QSizeF(210, 297) : mm;
        return size * m_view->Zoom();
    }
    QSize wanted() const
    {
        // Two A4 pages at zoom 2.6 are 546 by 772.2 pixels each, which gives a canvas of 578 by
        // 1592 with the gaps.
        double w = 0, h = kGap;
        for (int i = 0; i < printout.PageCount(); ++i) {
            const QSizeF s = paperPixels(i);
            w = qMax(w, s.width());
            h += s.height() + kGap;
        }
        return QSize(int(w) + 2 * kGap, int(h));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(128, 128, 128));
        double y = kGap;
        for (int i = 0; i < printout.PageCount(); ++i) {
            const QSizeF s = paperPixels(i);
            const QRectF paper((width() - s.width()) / 2, y, s.width(), s.height());
            // Moved on before the visibility test, so a skipped page still takes its place.
            y += s.height() + kGap;
            if (!paper.intersects(event->rect()))
                continue;
            p.fillRect(paper.translated(3, 3), QColor(80, 80, 80));
            p.fillRect(paper, Qt::white);
            p.save();
            // Keeps anything the renderer draws past the paper's edge off the ground and the next
            // page.
            p.setClipRect(paper);
            printout.RenderPage(p, i, paper);
            p.restore();
        }
    }

private:
    PagesView* m_view;
};

PagesView::PagesView(QWidget* parent) : QScrollArea(parent), m_canvas(new Canvas(this))
{
    setWidget(m_canvas);
    // The canvas keeps the size set by resize(), which is what makes the scroll bars follow the
    // pages.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    m_canvas->resize(m_canvas->wanted());
}

void PagesView::SetPrintout(const report::Printout& printout)
{
    m_canvas->printout = printout;
    m_canvas->resize(m_canvas->wanted());
    m_canvas->update();
}

const report::Printout& PagesView::Printout() const
{
    return m_canvas->printout;
}

int PagesView::PageCount() const
{
    return m_canvas->printout.PageCount();
}

void PagesView::SetZoom(double pixelsPerMm)
{
    m_zoom = qBound(0.5, pixelsPerMm, 12.0);
    m_canvas->resize(m_canvas->wanted());
    m_canvas->update();
}
