/*
 * Keeps a one-row grid in line under another grid by copying that grid's column settings and
 * horizontal scroll. Follow connects to the upper grid's model and copies the columns at once;
 * after that, layout changes run syncColumns, scrolling runs syncScroll, and a column move is
 * repeated here.
 */
#include "platform/grid/TotalsGrid.h"

#include <QScrollBar>

namespace grid {

TotalsGrid::TotalsGrid(QWidget* parent) : GridView(nullptr, parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    model()->SetFixedRows(0);
    model()->SetRows(1);
}

void TotalsGrid::Follow(GridView* upper)
{
    // The old connections go first, so that a second call does not leave this grid following two
    // grids.
    disconnect(m_layout);
    disconnect(m_scroll);
    disconnect(m_moved);
    m_upper = upper;
    if (!upper)
        return;
    GridModel* up = upper->model();
    m_layout = connect(up, &GridModel::layoutChanged, this, &TotalsGrid::syncColumns);
    m_scroll = connect(up, &GridModel::scrolled, this, &TotalsGrid::syncScroll);
    // A moved column takes its totals with it.
    m_moved = connect(up, &GridModel::columnMoved, this, [this](int from, int to) {
        // Both positions must exist here, as the column counts can differ until syncColumns has
        // run.
        if (from < model()->Cols() && to < model()->Cols())
            model()->SetColPosition(from, to);
    });
    syncColumns();
}

void TotalsGrid::syncColumns()
{
    if (!m_upper)
        return;
    GridModel* up = m_upper->model();
    GridModel* m = model();
    // The old redraw state is put back at the end, so that a caller who has painting switched off
    // keeps it off.
    const bool redraw = m->Redraw();
    m->SetRedraw(false);
    if (m->Cols() != up->Cols())
        m->SetCols(up->Cols());
    if (m->FixedCols() != up->FixedCols())
        m->SetFixedCols(up->FixedCols());
    m->SetLayoutScale(up->LayoutScale());
    for (int c = 0; c < up->Cols(); ++c) {
        if (m->ColWidth(c) != up->ColWidth(c))
            m->SetColWidth(c, up->ColWidth(c));
        if (m->ColHidden(c) != up->ColHidden(c))
            m->SetColHidden(c, up->ColHidden(c));
        if (m->ColKey(c) != up->ColKey(c))
            m->SetColKey(c, up->ColKey(c));
        // Totals of a check column are no check boxes.
        const int type = up->ColDataType(c) == dtBoolean ? int(dtEmpty) : up->ColDataType(c);
        if (m->ColDataType(c) != type)
            m->SetColDataType(c, type);
        if (m->ColFormat(c) != up->ColFormat(c))
            m->SetColFormat(c, up->ColFormat(c));
        if (m->ColAlignment(c) != up->ColAlignment(c))
            m->SetColAlignment(c, up->ColAlignment(c));
    }
    m->SetRedraw(redraw);
    syncScroll();
}

void TotalsGrid::syncScroll()
{
    if (!m_upper)
        return;
    GridModel* up = m_upper->model();
    // A left column that this grid does not have yet is skipped.
    if (up->LeftCol() < model()->Cols() && up->LeftCol() != model()->LeftCol())
        model()->SetLeftCol(up->LeftCol());
}

} // namespace grid
