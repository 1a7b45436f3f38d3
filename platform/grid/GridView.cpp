/*
 * Draws a GridModel on a scrolling viewport and turns mouse, keyboard, wheel and input method
 * events into calls on that model. The model holds the state (cursor, scroll position, selection,
 * edit text); the view answers its signals by repainting, moving the scroll bars and opening,
 * placing or closing one editor widget. Painting, hit testing and editor placement share
 * layoutRows and layoutCols, so what is drawn and what is clicked agree. Handlers run inside the
 * model's User... calls and may change the model or even destroy it, which is why event handlers
 * test m_model first and reset their own state before such calls.
 */
#include "platform/grid/GridView.h"

#include "platform/ui/DropEffects.h"

#include "platform/runtime/DateTime.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QDrag>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>

namespace grid {

namespace {
constexpr int ResizeMargin = 3;    // pixels either side of a header boundary
constexpr int OutlineIndent = 12;  // pixels per outline level
constexpr int OutlineBox = 9;      // the +/- button
constexpr int CellButtonWidth = 16;

// The code packs two choices into one number: a / 3 picks left, centre or right and a % 3 picks
// top, middle or bottom. For example 7 gives 7 / 3 = 2 and 7 % 3 = 1, so right and vertically
// centred; 3 gives centre and top. A quotient outside 1 and 2 falls back to left.
Qt::Alignment qtAlignment(int a)
{
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    switch (a / 3) {
    case 1:
        h = Qt::AlignHCenter;
        break;
    case 2:
        h = Qt::AlignRight;
        break;
    default:
        break;
    }
    switch (a % 3) {
    case 0:
        v = Qt::AlignTop;
        break;
    case 2:
        v = Qt::AlignBottom;
        break;
    default:
        break;
    }
    return h | v;
}

// The cell editor's list: opening it raises the grid's ComboDropDown first.
class DropDownCombo : public QComboBox {
public:
    DropDownCombo(GridModel* model, QWidget* parent) : QComboBox(parent), m_model(model) {}
    void showPopup() override
    {
        // The call comes before the popup is shown, so a handler can still act before the list
        // appears. The QPointer turns null if the model is destroyed while the combo box waits for
        // its deferred deletion.
        if (m_model)
            m_model->UserComboDropDown();
        QComboBox::showPopup();
    }

private:
    QPointer<GridModel> m_model;
};
} // namespace

GridView::GridView(GridModel* model, QWidget* parent) : QAbstractScrollArea(parent), m_model(model)
{
    // Without a model from the caller the view makes its own and remembers that, because the
    // destructor deletes only a model the view made.
    if (!m_model) {
        m_model = new GridModel(this);
        m_ownsModel = true;
    }
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Moves must arrive with no button down too: mouseMoveEvent reports the cell under the pointer
    // and shows the resize cursors.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so paintEvent has to cover the whole area
    // itself; it does so with the background fill that precedes the cells.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    // Layout changes come one per row while a form loads rows with Redraw
    // on; the bars and the editor catch up once, when the events are next
    // processed or the grid is painted.
    connect(m_model, &GridModel::layoutChanged, this, [this] {
        applyFont();
        updateVisibleRowCount(); // BottomRow is right at once
        viewport()->update();
        // One queued flushLayout serves a whole run of changes: the first signal sets the flag and
        // queues the call, the later ones stop here. If 500 rows are added in one go, the font and
        // the visible row count are checked 500 times but the scroll bars are synchronised once.
        if (m_layoutPending)
            return;
        m_layoutPending = true;
        QMetaObject::invokeMethod(this, [this] { flushLayout(); }, Qt::QueuedConnection);
    });
    connect(m_model, &GridModel::cellsChanged, viewport(), qOverload<>(&QWidget::update));
    connect(m_model, &GridModel::cursorChanged, viewport(), qOverload<>(&QWidget::update));
    // The input method's candidate window follows the current cell.
    auto followCell = [this] {
        if (hasFocus())
            QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    };
    connect(m_model, &GridModel::cursorChanged, this, followCell);
    connect(m_model, &GridModel::scrolled, this, followCell);
    connect(m_model, &GridModel::scrolled, this, [this] {
        syncScrollBars();
        placeEditor();
        viewport()->update();
    });
    connect(m_model, &GridModel::editorOpened, this, &GridView::openEditor);
    connect(m_model, &GridModel::editorClosed, this, &GridView::closeEditor);
    // Text that the code puts into the open editor (a typed first character,
    // a handler that empties it) shows in the editor widget.
    connect(m_model, &GridModel::editTextChanged, this, [this](const QString& text) {
        // The comparison breaks the circle between widget and model: typing calls SetEditText, and
        // if the same text comes back here nothing is set. Setting it anyway would throw the caret
        // to the end of the line while the user types in the middle.
        if (m_lineEdit && m_lineEdit->text() != text)
            m_lineEdit->setText(text);
        else if (m_combo && m_combo->isEditable() && m_combo->currentText() != text)
            m_combo->setEditText(text);
        else if (m_dateEdit && rt::IsDate(text) && m_dateEdit->date() != rt::CDate(text).date())
            m_dateEdit->setDate(rt::CDate(text).date());
    });
    connect(m_model, &QObject::destroyed, this, [this] { m_model = nullptr; });
    applyFont();
    syncScrollBars();
}

void GridView::flushLayout()
{
    // Both the queued call and paintEvent come here, and whichever is first does the work. The
    // flag is cleared before the work starts, so a layout change raised meanwhile queues a new
    // flush instead of being lost.
    if (!m_layoutPending || !m_model)
        return;
    m_layoutPending = false;
    applyFont();
    syncScrollBars();
    placeEditor();
    viewport()->update();
}

void GridView::applyFont()
{
    // Setting the font only when the size differs matters because this runs on each layout change,
    // and setFont makes Qt send font change events and lay the widget out again.
    if (!m_model || font().pointSizeF() == double(m_model->FontSize()))
        return;
    QFont f = font();
    f.setPointSizeF(m_model->FontSize());
    setFont(f);
}

// ---- Finding the view of a model
GridView* GridView::Find(const GridModel* model)
{
    // A model can be shown by more than one view. A visible view wins at once; otherwise the first
    // hidden one found is returned, and null when no view shows this model.
    if (!model)
        return nullptr;
    GridView* any = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* v = qobject_cast<GridView*>(w);
        if (!v || v->model() != model)
            continue;
        if (v->isVisible())
            return v;
        if (!any)
            any = v;
    }
    return any;
}

GridView::~GridView()
{
    if (!m_model)
        return;
    // The connections go first, so the delete below does not run the destroyed handler or the
    // close and repaint handlers on this view. A model handed in by the caller is only let go, not
    // deleted.
    disconnect(m_model, nullptr, this, nullptr);
    // An own model goes now, while this is still a whole view: left to the
    // child clean-up, its destroyed signal would reach a half-destroyed view.
    if (m_ownsModel)
        delete m_model;
    m_model = nullptr;
}

// ---------------------------------------------------------------- layout

std::vector<GridView::ColPos> GridView::layoutCols() const
{
    // Fixed columns are laid out from x = 0, then the scrolled ones follow from LeftCol. With one
    // fixed column 40 pixels wide and LeftCol 3, the result starts {0, 0, 40}, {3, 40, ...};
    // columns 1 and 2 are absent. Columns of zero width get no entry, so they cannot be hit or
    // drawn, and the last entry may reach past the right edge.
    std::vector<ColPos> out;
    const int width = viewport()->width();
    int x = 0;
    for (int c = 0; c < m_model->FixedCols() && c < m_model->Cols(); ++c) {
        const int w = m_model->ColWidthPixels(c);
        if (w > 0)
            out.push_back({c, x, w});
        x += w;
    }
    // The larger of the two starts keeps a LeftCol that lies inside the fixed columns from listing
    // those columns a second time.
    for (int c = std::max(m_model->LeftCol(), m_model->FixedCols()); c < m_model->Cols() && x < width; ++c) {
        const int w = m_model->ColWidthPixels(c);
        if (w > 0)
            out.push_back({c, x, w});
        x += w;
    }
    return out;
}

std::vector<GridView::RowPos> GridView::layoutRows() const
{
    // Works like layoutCols, but the rows below the header come from the model's list of visible
    // rows, so hidden and collapsed rows take no space. The last entry may be cut off by the
    // bottom edge.
    std::vector<RowPos> out;
    const int height = viewport()->height();
    int y = 0;
    for (int r = 0; r < m_model->FixedRows() && r < m_model->Rows(); ++r) {
        if (m_model->RowHidden(r))
            continue;
        const int h = m_model->RowHeightPixels(r);
        out.push_back({r, y, h});
        y += h;
    }
    const auto& vis = m_model->VisibleRows();
    int i = m_model->VisibleIndexOf(m_model->TopRow());
    // TopRow itself may be hidden. The search, which relies on the list being in ascending order,
    // then starts at the next visible row: with visible rows 1, 2, 6, 7 and TopRow 4 it gives
    // index 2, which is row 6. If no such row follows, the loop below adds nothing.
    if (i < 0)
        i = int(std::lower_bound(vis.begin(), vis.end(), m_model->TopRow()) - vis.begin());
    for (; i < int(vis.size()) && y < height; ++i) {
        const int r = vis[size_t(i)];
        const int h = m_model->RowHeightPixels(r);
        out.push_back({r, y, h});
        y += h;
    }
    return out;
}

QPair<int, int> GridView::CellAt(const QPoint& pos) const
{
    if (!m_model)
        return {-1, -1};
    // Row and column are found separately, so a point beyond the last column but beside a row
    // gives that row with column -1. Callers must test both. Inside a merged block the result is
    // the cell under the point, not the block's top-left cell.
    int row = -1, col = -1;
    for (const RowPos& r : layoutRows())
        if (pos.y() >= r.y && pos.y() < r.y + r.h) {
            row = r.row;
            break;
        }
    for (const ColPos& c : layoutCols())
        if (pos.x() >= c.x && pos.x() < c.x + c.w) {
            col = c.col;
            break;
        }
    return {row, col};
}

QRect GridView::CellRect(int row, int col) const
{
    if (!m_model)
        return {};
    const auto rows = layoutRows();
    const auto cols = layoutCols();
    auto rowIt = std::find_if(rows.begin(), rows.end(), [&](const RowPos& r) { return r.row == row; });
    auto colIt = std::find_if(cols.begin(), cols.end(), [&](const ColPos& c) { return c.col == col; });
    // A cell outside the present layout has no rectangle, even when another part of its merged
    // block is on screen. placeEditor and inputMethodQuery rely on the empty result to notice
    // this.
    if (rowIt == rows.end() || colIt == cols.end())
        return {};
    QRect rect(colIt->x, rowIt->y, colIt->w, rowIt->h);
    // The rectangle starts as the single cell and grows to its whole merged block. For columns 2
    // to 4, each 50 wide, with column 3 at x = 100, the left edge moves from 100 to 50 and the
    // right edge from 149 to 199, 150 pixels in all. The result can begin above or left of the
    // visible area, so callers that draw it must clip.
    const GridModel::Span s = m_model->MergedRange(row, col);
    for (int c = s.c1; c < col; ++c)
        rect.setLeft(rect.left() - m_model->ColWidthPixels(c));
    for (int c = col + 1; c <= s.c2; ++c)
        rect.setRight(rect.right() + m_model->ColWidthPixels(c));
    // Rows that are not shown add no height, otherwise a block across a collapsed group would be
    // taller than the rows it covers on screen.
    for (int r = s.r1; r < row; ++r)
        if (m_model->IsRowShown(r))
            rect.setTop(rect.top() - m_model->RowHeightPixels(r));
    for (int r = row + 1; r <= s.r2; ++r)
        if (m_model->IsRowShown(r))
            rect.setBottom(rect.bottom() + m_model->RowHeightPixels(r));
    return rect;
}

void GridView::syncScrollBars()
{
    if (!m_model)
        return;
    // Setting range or value makes Qt call scrollContentsBy. The flag makes that call return
    // early; without it the view's own update would come back to the model as a scroll by the
    // user.
    m_syncing = true;
    updateVisibleRowCount();
    const auto& vis = m_model->VisibleRows();
    const int rowsInView = std::max(1, m_model->VisibleRowCount());
    // The vertical bar counts positions in the visible row list, not row numbers, so hidden rows
    // leave no dead stretch. With 100 visible rows and 20 in view the range is 0 to 80, and at 80
    // the last row stands at the bottom.
    verticalScrollBar()->setRange(0, std::max(0, int(vis.size()) - rowsInView));
    verticalScrollBar()->setPageStep(rowsInView);
    int vi = m_model->VisibleIndexOf(m_model->TopRow());
    if (vi < 0)
        vi = int(std::lower_bound(vis.begin(), vis.end(), m_model->TopRow()) - vis.begin());
    verticalScrollBar()->setValue(vi);
    const int scrollCols = std::max(0, m_model->Cols() - m_model->FixedCols());
    // The horizontal bar counts columns after the fixed ones, and its end lets the last column
    // become LeftCol. With 10 columns, 2 of them fixed, the range is 0 to 7, and LeftCol 5 stands
    // at 3.
    horizontalScrollBar()->setRange(0, std::max(0, scrollCols - 1));
    horizontalScrollBar()->setPageStep(std::max(1, scrollCols / 4));
    horizontalScrollBar()->setValue(std::max(0, m_model->LeftCol() - m_model->FixedCols()));
    m_syncing = false;
}

void GridView::updateVisibleRowCount()
{
    // The count is an estimate that takes the last row's height as typical, or a default height
    // when there are no data rows. A viewport of 300 pixels with a 20 pixel header and 20 pixel
    // rows gives 280 / 20 = 14. Both lower limits of 1 matter: they prevent a division by zero and
    // a page of no rows. The caller must make sure there is a model.
    int fixed = 0;
    for (int r = 0; r < m_model->FixedRows() && r < m_model->Rows(); ++r)
        if (!m_model->RowHidden(r))
            fixed += m_model->RowHeightPixels(r);
    const int rowHeight = std::max(1, m_model->Rows() > m_model->FixedRows()
                                          ? m_model->RowHeightPixels(m_model->Rows() - 1)
                                          : ui::ToPixels(285 * m_model->LayoutScale()));
    m_model->SetVisibleRowCount(std::max(1, (viewport()->height() - fixed) / rowHeight));
}

void GridView::scrollContentsBy(int, int)
{
    // The pixel distances from Qt are ignored, as the bars count rows and columns; the new
    // position is read from the bars themselves.
    if (m_syncing || !m_model)
        return;
    const auto& vis = m_model->VisibleRows();
    const int vi = verticalScrollBar()->value();
    // The bar's value is turned back into a row number through the visible row list, the reverse
    // of what syncScrollBars does. The clamp keeps the index inside the list if rows went away
    // since the range was set.
    const int top = vis.empty() ? m_model->TopRow() : vis[size_t(std::clamp(vi, 0, int(vis.size()) - 1))];
    const int left = m_model->FixedCols() + horizontalScrollBar()->value();
    if (!m_model->UserScroll(top, std::min(left, std::max(m_model->FixedCols(), m_model->Cols() - 1))))
        syncScrollBars(); // refused: the bars go back
    viewport()->update();
}

void GridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    syncScrollBars();
    placeEditor();
}

// ---------------------------------------------------------------- painting

bool GridView::hasChildRows(int row) const
{
    // Plain rows right under a node belong to it, as do deeper nodes.
    return row + 1 < m_model->Rows() &&
           (!m_model->IsSubtotal(row + 1) || m_model->RowOutlineLevel(row + 1) > m_model->RowOutlineLevel(row));
}

QRect GridView::outlineButtonRect(const QRect& cell, int row) const
{
    // Painting and the click test in mousePressEvent both use this rectangle, so they must keep
    // calling it with the same cell rectangle. At level 2 the box starts 2 + 2 * 12 = 26 pixels
    // from the cell's left edge.
    const int x = cell.left() + 2 + m_model->RowOutlineLevel(row) * OutlineIndent;
    return QRect(x, cell.center().y() - OutlineBox / 2, OutlineBox, OutlineBox);
}

QRect GridView::cellButtonRect(const QRect& cell) const
{
    // QRect::right() is the last pixel inside the rectangle, so the + 1 makes the button exactly
    // 16 pixels wide and flush with the cell's right edge.
    return QRect(cell.right() - CellButtonWidth + 1, cell.top(), CellButtonWidth, cell.height());
}

void GridView::paintCell(QPainter& p, const QRect& rect, int row, int col, bool fixed)
{
    const QPalette& pal = palette();
    const bool current = row == m_model->Row() && col == m_model->Col();
    bool selected = false;
    // IsSelected answers for the row only. In list and by-row modes that settles it for each cell
    // of the row; in the other modes the column must also lie between Col and ColSel, which are
    // sorted first because a selection can be extended to the left.
    if (!fixed && m_model->IsSelected(row)) {
        const int mode = m_model->SelectionMode();
        const int c1 = std::min(m_model->Col(), m_model->ColSel()), c2 = std::max(m_model->Col(), m_model->ColSel());
        selected = mode == selListBox || mode == selByRow || (col >= c1 && col <= c2);
        // A single current cell shows its own colours inside the focus frame.
        if (current && mode == selFree && m_model->Row() == m_model->RowSel() && c1 == c2)
            selected = false;
    }
    // A fixed cell takes the palette's button colour unless a back colour was set for it; its text
    // uses the palette colour in either case.
    QColor back = fixed && !m_model->HasCellBackColor(row, col) ? pal.color(QPalette::Button)
                                                                : ui::ToQColor(m_model->CellBackColor(row, col));
    QColor fore = ui::ToQColor(m_model->CellForeColor(row, col));
    if (fixed)
        fore = pal.color(QPalette::ButtonText);
    if (selected) {
        back = pal.color(QPalette::Highlight);
        fore = pal.color(QPalette::HighlightedText);
    }
    p.fillRect(rect, back);
    // Each cell draws only its right and bottom edges, so neighbours share one line between them.
    // Fixed cells add light top and left edges, which makes them look raised.
    p.setPen(fixed ? pal.color(QPalette::Mid) : QColor(0xD8, 0xD8, 0xD8));
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (fixed) {
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(rect.topLeft(), rect.topRight());
        p.drawLine(rect.topLeft(), rect.bottomLeft());
    }
    // Text and pictures go into this inner area, clear of the grid lines. The outline box and a
    // left-aligned picture then move its left edge further in, so the order outline, picture, text
    // has to stay.
    QRect inner = rect.adjusted(2, 1, -3, -1);

    // Outline button and indent.
    if (!fixed && col == m_model->OutlineCol() && m_model->OutlineBar() != 0 && m_model->IsSubtotal(row)) {
        const QRect box = outlineButtonRect(rect, row);
        // Tree lines: a guide for every level above the node's own.
        p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DotLine));
        // For a node at level 2 the guides stand 6 and 18 pixels from the cell's left edge and the
        // box at 26. The guide at 6 runs the full height of the cell; the one at 18 stops at the
        // middle of the box and turns right to meet it.
        for (int level = 1; level <= m_model->RowOutlineLevel(row); ++level) {
            const int x = rect.left() + 2 + (level - 1) * OutlineIndent + OutlineBox / 2;
            p.drawLine(x, rect.top(), x, level == m_model->RowOutlineLevel(row) ? box.center().y() : rect.bottom());
            if (level == m_model->RowOutlineLevel(row))
                p.drawLine(x, box.center().y(), box.left() - 1, box.center().y());
        }
        if (hasChildRows(row)) {
            p.setPen(pal.color(QPalette::Dark));
            p.fillRect(box, pal.color(QPalette::Base));
            p.drawRect(box.adjusted(0, 0, -1, -1));
            const int cy = box.center().y();
            p.drawLine(box.left() + 2, cy, box.right() - 2, cy);
            // The horizontal stroke alone is the minus of an open node; a collapsed one gets the
            // vertical stroke as well, which makes a plus.
            if (m_model->IsCollapsed(row) == outlineCollapsed)
                p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        } else {
            p.setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DotLine));
            p.drawLine(box.left(), box.center().y(), box.right(), box.center().y());
        }
        inner.setLeft(box.right() + 4);
    }

    // Picture.
    const QImage pic = m_model->CellPicture(row, col);
    if (!pic.isNull()) {
        const int pa = m_model->CellPictureAlignment(row, col);
        if (pa == alStretch) {
            p.drawImage(inner, pic);
        } else {
            // A picture smaller than the area keeps its size. A larger one is cut back in each
            // direction separately and scaled to that, so a 40 x 16 picture in a 30 x 20 area is
            // drawn 30 x 16.
            QSize s = pic.size().boundedTo(inner.size());
            QRect target = QStyle::alignedRect(Qt::LeftToRight, qtAlignment(pa), s, inner);
            p.drawImage(target, pic);
            if ((qtAlignment(pa) & Qt::AlignLeft) && m_model->TextMatrix(row, col).size())
                inner.setLeft(target.right() + 3);
        }
    }

    // A Boolean column shows a check box in place of its text, centred in the full cell and not in
    // the reduced inner area.
    if (!fixed && m_model->ColDataType(col) == dtBoolean) {
        QStyleOptionButton opt;
        opt.state = QStyle::State_Enabled | (m_model->CellChecked(row, col) ? QStyle::State_On : QStyle::State_Off);
        const int s = style()->pixelMetric(QStyle::PM_IndicatorWidth);
        opt.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(s, s), rect);
        opt.palette = pal;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
    } else {
        const QString text = m_model->DisplayText(row, col);
        if (!text.isEmpty()) {
            p.setPen(fore);
            const Qt::Alignment al = qtAlignment(m_model->CellAlignment(row, col));
            if (m_model->WordWrap())
                p.drawText(inner, int(al) | Qt::TextWordWrap, text);
            else
                p.drawText(inner, int(al), p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
        }
    }

    // The sort indicator in the last header row.
    if (fixed && row == m_model->FixedRows() - 1 && col == m_model->SortCol() && m_model->SortOrderOf() != sortNone) {
        // The triangle's centre line lies 8 pixels in from the right edge; it points up for
        // ascending order and down for descending.
        const int cx = rect.right() - 8, cy = rect.center().y();
        QPolygon tri;
        if (m_model->SortOrderOf() == sortAscending)
            tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
        else
            tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
        p.setBrush(pal.color(QPalette::Dark));
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri);
        p.setBrush(Qt::NoBrush);
    }

    // The "..." button of the current cell.
    if (current && !fixed && m_model->EffectiveComboList(col).cellButton && !m_editor) {
        QStyleOptionButton opt;
        opt.rect = cellButtonRect(rect);
        opt.text = QStringLiteral("...");
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        opt.palette = pal;
        style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
    }
    if (current && !fixed && hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void GridView::paintEvent(QPaintEvent*)
{
    if (!m_model)
        return;
    // A pending layout change is settled before anything is measured, so the rows and columns
    // below are laid out with the current font and scroll position.
    flushLayout();
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), ui::ToQColor(m_model->BackColorBkg())); // beyond the cells
    const auto rows = layoutRows();
    const auto cols = layoutCols();
    QSet<quint64> painted; // merged blocks already drawn, by their top-left cell
    std::vector<GridModel::Span> blocks;
    int headerBottom = 0;
    // The lowest edge of the fixed rows is needed for clipping: a merged block of data rows may
    // reach up behind the header.
    for (const RowPos& r : rows)
        if (r.row < m_model->FixedRows())
            headerBottom = r.y + r.h;
    for (const RowPos& r : rows) {
        const bool fixedRow = r.row < m_model->FixedRows();
        for (const ColPos& c : cols) {
            const bool fixed = fixedRow || c.col < m_model->FixedCols();
            QRect rect(c.x, r.y, c.w, r.h);
            // The other cells of a block already drawn need no look-up (a
            // long block costs a walk along its rows).
            if (std::any_of(blocks.begin(), blocks.end(), [&](const GridModel::Span& b) {
                    return r.row >= b.r1 && r.row <= b.r2 && c.col >= b.c1 && c.col <= b.c2;
                }))
                continue;
            const GridModel::Span s = m_model->MergedRange(r.row, c.col);
            if (!s.single()) {
                const quint64 key = (quint64(quint32(s.r1)) << 32) | quint32(s.c1);
                if (painted.contains(key))
                    continue;
                painted.insert(key);
                blocks.push_back(s);
                // The rectangle is asked for the cell at hand, not for the block's top-left cell,
                // which may be scrolled away and would then give an empty rectangle. The contents
                // still come from the top-left cell s.r1, s.c1.
                rect = CellRect(r.row, c.col);
                // The block is drawn as its top-left cell; a block of data rows
                // that starts above the top row stays below the header rows.
                p.save();
                if (!fixedRow)
                    p.setClipRect(QRect(0, headerBottom, viewport()->width(), viewport()->height() - headerBottom));
                paintCell(p, rect, s.r1, s.c1, fixed);
                p.restore();
                continue;
            }
            paintCell(p, rect, r.row, c.col, fixed);
        }
    }
}

// ---------------------------------------------------------------- mouse

int GridView::rowBoundaryAt(const QPoint& pos) const
{
    // Row heights can be dragged only over the fixed columns. With no fixed column the limit stays
    // 0 and the answer is -1 for each point in the viewport.
    int fixedRight = 0;
    for (const ColPos& c : layoutCols())
        if (c.col < m_model->FixedCols())
            fixedRight = c.x + c.w;
    if (pos.x() >= fixedRight)
        return -1;
    for (const RowPos& r : layoutRows())
        if (std::abs(pos.y() - (r.y + r.h)) <= ResizeMargin)
            return r.row;
    return -1;
}

int GridView::columnBoundaryAt(const QPoint& pos) const
{
    const auto rows = layoutRows();
    // Column widths can be dragged only inside the header rows, so a grid without fixed rows has
    // no column boundaries to grab.
    if (rows.empty() || m_model->FixedRows() == 0)
        return -1;
    int headerBottom = 0;
    for (const RowPos& r : rows)
        if (r.row < m_model->FixedRows())
            headerBottom = r.y + r.h;
    if (pos.y() >= headerBottom)
        return -1;
    for (const ColPos& c : layoutCols())
        if (std::abs(pos.x() - (c.x + c.w)) <= ResizeMargin)
            return c.col;
    return -1;
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    if (!m_model)
        return; // the model went before the view
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const int button = ui::ButtonFromQt(event->button());
    const int shift = ui::ShiftFromQt(event->modifiers());
    const double x = ui::ToTwips(pos.x()), y = ui::ToTwips(pos.y());
    // The tests run from the most specific target to the plain cell, and each one that takes the
    // press returns, so UserMouseDown does not see it. The boundaries come first because their
    // margin overlaps the header cells on both sides.
    const int boundary = event->button() == Qt::LeftButton ? columnBoundaryAt(pos) : -1;
    if (boundary >= 0) {
        m_resizeCol = boundary;
        m_resizeStartX = pos.x();
        m_resizeStartWidth = m_model->ColWidthPixels(boundary);
        return;
    }
    const int rowBoundary = event->button() == Qt::LeftButton ? rowBoundaryAt(pos) : -1;
    if (rowBoundary >= 0) {
        // Row resizing shares the start fields with column resizing: here they hold the y position
        // and the height instead of x and width.
        m_resizeRow = rowBoundary;
        m_resizeStartX = pos.y();
        m_resizeStartWidth = m_model->RowHeightPixels(rowBoundary);
        return;
    }
    const auto [row, col] = CellAt(pos);
    m_pressPos = pos;
    m_dragArmed = false;
    // A header press with column moving on waits for the release (a drag moves the column).
    if (row >= 0 && row < m_model->FixedRows() && col >= 0 && (m_model->ExplorerBar() & exMove) &&
        event->button() == Qt::LeftButton) {
        m_headerPressCol = col;
        return;
    }
    // Outline button.
    if (row >= m_model->FixedRows() && col == m_model->OutlineCol() && m_model->OutlineBar() != 0 && row >= 0 &&
        m_model->IsSubtotal(row) && hasChildRows(row)) {
        const QRect cell = CellRect(row, col);
        if (outlineButtonRect(cell, row).adjusted(-2, -2, 2, 2).contains(pos)) {
            m_model->SetMousePosition(row, col);
            m_model->UserSetCollapsed(row, m_model->IsCollapsed(row) == outlineCollapsed ? outlineExpanded
                                                                                            : outlineCollapsed);
            return;
        }
    }
    // The "..." button of the current cell.
    if (row >= 0 && col >= 0 && row == m_model->Row() && col == m_model->Col() && row >= m_model->FixedRows() &&
        m_model->EffectiveComboList(col).cellButton && cellButtonRect(CellRect(row, col)).contains(pos)) {
        m_model->UserCellButton(row, col);
        return;
    }
    m_model->UserMouseDown(row, col, button, shift, x, y);
    // A press only arms a drag; mouseMoveEvent starts it once the pointer has travelled far
    // enough. Presses on header rows or outside the rows do not arm it.
    m_dragArmed = event->button() == Qt::LeftButton && row >= m_model->FixedRows() && m_model->DragEnabled();
}

void GridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_model)
        return; // the model went before the view
    const QPoint pos = event->position().toPoint();
    const auto [row, col] = CellAt(pos);
    m_model->SetMousePosition(row, col);
    if (m_resizeCol >= 0 || m_resizeRow >= 0)
        return; // the release asks the form (BeforeUserResize) and applies the size
    viewport()->setCursor(columnBoundaryAt(pos) >= 0 ? Qt::SplitHCursor
                          : rowBoundaryAt(pos) >= 0  ? Qt::SplitVCursor
                                                     : Qt::ArrowCursor);
    if (m_dragArmed && (event->buttons() & Qt::LeftButton) &&
        (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the drag begins, because exec() runs its own event loop and further
        // moves must not start a second drag.
        m_dragArmed = false;
        int effects = 0;
        // A null result means there is nothing to drag. Otherwise the QDrag takes over the mime
        // data, so it is not deleted here. Move is the proposed action when the allowed effects
        // include it, else copy.
        if (QMimeData* data = m_model->UserStartDrag(&effects)) {
            auto* drag = new QDrag(this);
            drag->setMimeData(data);
            drag->exec(ui::ActionsFromEffects(effects),
                       (effects & ui::vbDropEffectMove) ? Qt::MoveAction : Qt::CopyAction);
        }
    }
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_model)
        return; // the model went before the view
    const QPoint pos = event->position().toPoint();
    m_dragArmed = false;
    if (m_resizeCol >= 0) {
        const int col = m_resizeCol;
        // The resize state is cleared before the model is told, so events that arrive while a
        // handler runs are not taken as part of this drag.
        m_resizeCol = -1;
        // With a width of 80 and a press at x = 200, a release at 230 gives 110, and one at 100
        // gives -20, which becomes 0.
        const int w = std::max(0, m_resizeStartWidth + pos.x() - m_resizeStartX);
        // Widths are kept in design twips; a release where the press was keeps the width as it is.
        m_model->UserResize(-1, col, w == m_resizeStartWidth ? m_model->ColWidth(col) : m_model->DesignTwips(w));
        return;
    }
    if (m_resizeRow >= 0) {
        const int row = m_resizeRow;
        m_resizeRow = -1;
        const int h = std::max(0, m_resizeStartWidth + pos.y() - m_resizeStartX);
        m_model->UserResize(row, -1, h == m_resizeStartWidth ? m_model->RowHeight(row) : m_model->DesignTwips(h));
        return;
    }
    if (m_headerPressCol >= 0) {
        const int from = m_headerPressCol;
        m_headerPressCol = -1;
        const auto [row, col] = CellAt(pos);
        // Released over another column, the press was a move. Released over the same column or
        // outside the columns, it was a click, and the mouse-down held back by mousePressEvent is
        // sent now for the column where the press took place.
        if (col >= 0 && col != from)
            m_model->UserMoveColumn(from, col);
        else
            m_model->UserMouseDown(std::max(row, 0), from, ui::ButtonFromQt(event->button()),
                                   ui::ShiftFromQt(event->modifiers()), ui::ToTwips(pos.x()), ui::ToTwips(pos.y()));
    }
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_model)
        return; // the model went before the view
    const auto [row, col] = CellAt(event->position().toPoint());
    m_model->UserDblClick(row, col);
}

void GridView::wheelEvent(QWheelEvent* event)
{
    if (!m_model)
        return; // the model went before the view
    // The usual notch is 120 units, so 120 / 40 = 3. A positive value means the wheel turned away
    // from the user and scrolls up: from index 10 one notch leads to 7, the opposite one to 13.
    const int steps = event->angleDelta().y() / 40; // three rows a notch
    if (steps == 0)
        return;
    const auto& vis = m_model->VisibleRows();
    if (vis.empty())
        return;
    int vi = m_model->VisibleIndexOf(m_model->TopRow());
    if (vi < 0)
        vi = 0;
    const int maxTop = std::max(0, int(vis.size()) - m_model->VisibleRowCount());
    vi = std::clamp(vi - steps, 0, maxTop);
    m_model->UserScroll(vis[size_t(vi)], m_model->LeftCol());
    event->accept();
}

// ---------------------------------------------------------------- keys

bool GridView::event(QEvent* event)
{
    // A key released in another window sends no release here. Left in the set, it would let a
    // later release that belongs to no press in the grid count as one.
    if (event->type() == QEvent::WindowDeactivate)
        m_keysDown.clear();
    else if (event->type() == QEvent::FocusOut)
        forgetKeysUnlessInside();
    // Tab goes through KeyDown like any key; the grid passes the focus on
    // only when the handler leaves it a Tab.
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void GridView::forgetKeysUnlessInside()
{
    // The grid and its open editor count as one place: focus moving between them keeps the keys,
    // so the release of the Enter that closed an editor still gives a KeyUp. When no widget has
    // the focus, the keys are forgotten.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != this && !isAncestorOf(focus)))
        m_keysDown.clear();
}

void GridView::keyPressEvent(QKeyEvent* event)
{
    if (!m_model)
        return; // the model went before the view
    m_keysDown.insert(event->key());
    const int code = ui::KeyCodeFromQt(event->key());
    const int shift = ui::ShiftFromQt(event->modifiers());
    // The handler can let the key pass, change it or cancel it with 0. A key without a code skips
    // KeyDown but can still reach KeyPress below, since result and code are then both 0.
    int result = code;
    if (code != 0)
        result = m_model->UserKeyDown(code, shift);
    if (code != 0 && result == 0) {
        event->accept();
        return;
    }
    // The test is on the handler's result, not on the key pressed, so a handler that turns another
    // key into Tab moves the focus as well. Shift or Backtab makes it go backwards.
    if (result == ui::vbKeyTab) {
        focusNextPrevChild(!(shift & ui::vbShiftMask) && event->key() != Qt::Key_Backtab);
        return;
    }
    const int ascii = ui::KeyAsciiFromEvent(*event);
    // Only characters from 32 up count as typing, and only if KeyDown left the key unchanged; a
    // replaced key must not type its old character.
    if (ascii >= 32 && result == code)
        m_model->UserKeyPress(ascii);
    event->accept();
}

bool GridView::canTypeIntoCurrent() const
{
    // A Boolean column is ruled out because it shows a check box and has no text to compose.
    if (!m_model || m_model->Editable() == edNone || m_model->IsEditing())
        return false;
    const int r = m_model->Row(), c = m_model->Col();
    return r >= m_model->FixedRows() && c >= m_model->FixedCols() && r < m_model->Rows() && c < m_model->Cols() &&
           m_model->ColDataType(c) != dtBoolean;
}

QWidget* GridView::editorTextWidget() const
{
    // Null for the date editor and for a list without free typing: neither takes composed text, so
    // callers must test the result.
    if (m_lineEdit)
        return m_lineEdit;
    if (m_combo && m_combo->isEditable())
        return m_combo->lineEdit();
    return nullptr;
}

void GridView::inputMethodEvent(QInputMethodEvent* event)
{
    // The flag alone is not enough, since the edit may have ended in the meantime; a stale flag is
    // dropped here. An event with neither text is then ignored, except during a composition, where
    // it is the sign that the composition was cancelled.
    const bool composing = m_composing && m_model && m_model->IsEditing();
    if (!composing)
        m_composing = false;
    if (!m_model || (!composing && event->commitString().isEmpty() && event->preeditString().isEmpty())) {
        event->ignore();
        return;
    }
    // An editor already open takes the text in its own line.
    if (m_model->IsEditing()) {
        QWidget* line = editorTextWidget();
        if (line)
            QCoreApplication::sendEvent(line, event);
        // A composition that opened the editor ended (committed or
        // cancelled): from here on the editor has the keyboard.
        if (composing && event->preeditString().isEmpty()) {
            m_composing = false;
            if (line)
                line->setFocus();
        }
        event->accept();
        return;
    }
    // The handlers called below may destroy the model, so this guard is tested again before the
    // model is used.
    QPointer<GridModel> alive(m_model);
    const QString commit = event->commitString();
    if (!commit.isEmpty()) {
        // As a typed key: KeyPress (which may change or swallow the
        // character), the editor opens with it, then the rest follows.
        const int code = commit.at(0).unicode();
        const int result = m_model->UserKeyPress(code);
        if (!alive || !m_model->IsEditing()) {
            event->accept();
            return;
        }
        // If KeyPress left the first character alone, the whole committed text goes in. If it was
        // changed, the editor's text is kept and only the rest is added: for "abc" with "A" now in
        // the editor the result is "Abc".
        m_model->SetEditText(result == code ? commit : m_model->EditText() + commit.mid(1));
        if (!event->preeditString().isEmpty()) {
            if (QWidget* line = editorTextWidget()) {
                QInputMethodEvent rest(event->preeditString(), event->attributes());
                QCoreApplication::sendEvent(line, &rest);
            }
        }
        event->accept();
        return;
    }
    // A composition begins: the editor opens empty and shows it.
    m_composing = true;
    if (!canTypeIntoCurrent() || !m_model->EditCell() || !alive || !m_model->IsEditing()) {
        if (alive)
            m_composing = false;
        event->ignore();
        return;
    }
    m_model->SetEditText(QString());
    if (QWidget* line = editorTextWidget())
        QCoreApplication::sendEvent(line, event);
    event->accept();
}

QVariant GridView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return m_model && m_model->Editable() != edNone;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle:
    case Qt::ImInputItemClipRectangle: {
        // The text cursor of an editor opened on the current cell: at its left edge.
        QRect cell = m_model ? CellRect(m_model->Row(), m_model->Col()) : QRect();
        // When the current cell is not on screen, the first text line of the viewport stands in
        // for it, so the candidate window still has a place.
        if (cell.isEmpty())
            cell = QRect(0, 0, viewport()->width(), fontMetrics().height());
        // CellRect counts from the viewport's corner, while input method queries expect
        // coordinates of this widget; the two differ by the viewport's offset.
        cell.translate(viewport()->geometry().topLeft());
        if (query == Qt::ImInputItemClipRectangle)
            return cell;
        return QRect(cell.left() + 2, cell.top(), 1, cell.height());
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
    // The grid has no text of its own outside an editor, so it reports position 0 and empty
    // surrounding text.
    case Qt::ImAnchorPosition:
        return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor:
        return QString();
    case Qt::ImHints:
        return int(Qt::ImhNone);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void GridView::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_model)
        return; // the model went before the view
    // A key pressed outside the grid is none of its strokes.
    if (event->isAutoRepeat() ? !m_keysDown.contains(event->key()) : !m_keysDown.remove(event->key()))
        return;
    const int code = ui::KeyCodeFromQt(event->key());
    if (code != 0)
        m_model->UserKeyUp(code, ui::ShiftFromQt(event->modifiers()));
}

// ---------------------------------------------------------------- editors

void GridView::openEditor(int row, int col)
{
    // closeEditor resets the flag, but a composition that is opening this editor still needs it,
    // so it is saved and put back.
    const bool composing = m_composing;
    closeEditor();
    m_composing = composing;
    m_model->ShowCell(row, col);
    const ComboListInfo list = m_model->EffectiveComboList(col);
    QWidget* editor = nullptr;
    m_lineEdit = nullptr;
    m_combo = nullptr;
    m_dateEdit = nullptr;
    if (m_model->ColDataType(col) == dtDate && !list.isCombo() && !list.cellButton) {
        m_dateEdit = new QDateEdit(viewport());
        m_dateEdit->setCalendarPopup(true);
        m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        const QString t = m_model->EditText();
        // Text that is no date starts the editor at today. The change signal is connected only
        // afterwards, so opening the editor does not by itself write a date into the edit text.
        m_dateEdit->setDate(rt::IsDate(t) ? rt::CDate(t).date() : QDate::currentDate());
        connect(m_dateEdit, &QDateEdit::dateChanged, this,
                [this](const QDate& d) { m_model->SetEditText(d.toString(QStringLiteral("yyyy-MM-dd"))); });
        editor = m_dateEdit;
    } else if (list.isCombo()) {
        m_combo = new DropDownCombo(m_model, viewport());
        m_combo->setEditable(list.freeTyping);
        for (const ComboItem& item : list.items)
            m_combo->addItem(item.text, item.data);
        // findText gives -1 when the text is not in the list, which leaves no entry chosen. A
        // free-typing box then gets the text itself, so a value outside the list is not lost.
        const int at = m_combo->findText(m_model->EditText());
        m_combo->setCurrentIndex(at);
        if (list.freeTyping)
            m_combo->setEditText(m_model->EditText());
        // activated comes only from a choice by the user, not from setCurrentIndex above, so
        // filling the box reports no pick.
        connect(m_combo, &QComboBox::activated, this, [this](int index) { m_model->UserComboPick(index); });
        if (list.freeTyping)
            connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString& t) { m_model->SetEditText(t); });
        editor = m_combo;
    } else {
        auto* box = new QWidget(viewport());
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_lineEdit = new QLineEdit(box);
        m_lineEdit->setFrame(false);
        m_lineEdit->setText(m_model->EditText());
        layout->addWidget(m_lineEdit);
        // textEdited is sent for typing but not for setText, so text that the model puts into the
        // line is not sent back to it.
        connect(m_lineEdit, &QLineEdit::textEdited, this, [this](const QString& t) { m_model->SetEditText(t); });
        if (list.cellButton) {
            auto* button = new QToolButton(box);
            button->setText(QStringLiteral("..."));
            // The button must not take the focus: the line would lose it, and eventFilter would
            // end the edit before the click is handled.
            button->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(button);
            connect(button, &QToolButton::clicked, this,
                    [this, row, col] { m_model->UserCellButton(row, col); });
        }
        m_lineEdit->installEventFilter(this);
        editor = box;
    }
    if (m_combo) {
        m_combo->installEventFilter(this);
        // The typing box of a free-typing list sees Enter first (its
        // completion takes it when the text names an entry).
        if (m_combo->lineEdit())
            m_combo->lineEdit()->installEventFilter(this);
    }
    if (m_dateEdit)
        m_dateEdit->installEventFilter(this);
    m_editor = editor;
    if (m_lineEdit)
        m_model->SetEditWindow(m_lineEdit);
    else if (m_combo)
        m_model->SetEditWindow(m_combo->isEditable() ? static_cast<QObject*>(m_combo->lineEdit()) : m_combo);
    else
        m_model->SetEditWindow(m_dateEdit);
    placeEditor();
    editor->show();
    if (m_lineEdit) {
        // During a composition the grid keeps the focus and passes the input method events on to
        // the line; inputMethodEvent moves the focus here when the composition ends.
        if (!m_composing)
            m_lineEdit->setFocus();
        // With nothing selected and the caret at the end, the next key adds to a character already
        // typed instead of replacing it.
        m_lineEdit->deselect();
        m_lineEdit->end(false);
    } else if (!m_composing) {
        editor->setFocus();
    }
}

void GridView::closeEditor()
{
    m_composing = false;
    if (!m_editor)
        return;
    // The members are cleared before the focus moves and the widget hides. The loss of focus that
    // follows finds no m_lineEdit to match in eventFilter, so it does not finish the edit a second
    // time, and a repeated closeEditor returns early.
    QWidget* e = m_editor;
    m_editor = nullptr;
    if (m_model)
        m_model->SetEditWindow(nullptr);
    m_lineEdit = nullptr;
    m_combo = nullptr;
    m_dateEdit = nullptr;
    // The grid takes the keyboard back only from its own editor: an editor
    // closed because the operator clicked into another control leaves the
    // focus there.
    QWidget* focus = QApplication::focusWidget();
    const bool editorHadFocus = !focus || focus == e || e->isAncestorOf(focus);
    // The keyboard comes back before the editor hides: hiding the control
    // with the focus would pass it on to the next control of the window first.
    if (editorHadFocus)
        setFocus();
    e->hide();
    // Deletion is deferred because this can run from within the editor's own key or focus event,
    // by way of eventFilter and FinishEdit; Qt still needs the widget when that call returns.
    e->deleteLater();
    viewport()->update();
}

void GridView::placeEditor()
{
    if (!m_editor || !m_model || !m_model->IsEditing())
        return;
    const QRect rect = CellRect(m_model->EditRow(), m_model->EditCol());
    // An editor whose cell is scrolled out of the layout is only hidden here. If the edit is still
    // open when the cell comes back, the next call places it and shows it again.
    if (rect.isEmpty()) {
        m_editor->hide();
        return;
    }
    // One pixel less on the right and at the bottom leaves the cell's grid lines visible.
    m_editor->setGeometry(rect.adjusted(0, 0, -1, -1));
    m_editor->show();
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    // Keys pressed in the editor are recorded as the grid's own, since the editor may close on the
    // press and the release then arrives at the grid.
    if (event->type() == QEvent::KeyPress)
        m_keysDown.insert(static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::FocusOut)
        forgetKeysUnlessInside();
    if (event->type() == QEvent::KeyPress && m_model && m_model->IsEditing()) {
        auto* ke = static_cast<QKeyEvent*>(event);
        int code = ui::KeyCodeFromQt(ke->key());
        const int shift = ui::ShiftFromQt(ke->modifiers());
        switch (code) {
        case ui::vbKeyReturn:
        case ui::vbKeyTab:
            m_model->FinishEdit();
            // Tab goes on to the grid only if the edit really ended. If FinishEdit leaves the
            // editor open, the key is used up and the focus stays where it is.
            if (code == ui::vbKeyTab && !m_model->IsEditing())
                keyPressEvent(ke);
            return true;
        case ui::vbKeyEscape:
            m_model->CancelEdit();
            return true;
        case ui::vbKeyUp:
        case ui::vbKeyDown:
            // An open list and the date editor use the arrows themselves. Elsewhere an arrow
            // finishes the edit and then acts in the grid as a KeyDown, but only if FinishEdit
            // succeeded.
            if (m_combo && m_combo->view()->isVisible())
                return false;
            if (m_dateEdit)
                return false;
            if (m_model->FinishEdit())
                m_model->UserKeyDown(code, shift);
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::FocusOut && m_model && m_model->IsEditing() && watched == m_lineEdit) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Losing the focus finishes the edit, except when a popup such as the line's context menu
        // opens or the user switches to another window; in those cases the edit stays open.
        if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
            m_model->FinishEdit();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace grid
