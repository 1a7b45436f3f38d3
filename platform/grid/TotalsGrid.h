#pragma once
// A totals grid kept under a grid: the same columns, whose widths, layout
// scale, hidden columns, positions and horizontal scroll follow the upper grid. It has no
// scroll bars of its own; the forms write the totals into its cells.
#include "platform/grid/GridView.h"

namespace grid {

class TotalsGrid : public GridView {
    Q_OBJECT
public:
    explicit TotalsGrid(QWidget* parent = nullptr);

    // Follows the upper grid from now on (null: stops following). The totals
    // grid takes the upper grid's columns and fixed columns at once.
    void Follow(GridView* upper);
    GridView* Upper() const { return m_upper; }

private:
    void syncColumns();
    void syncScroll();
    QPointer<GridView> m_upper;
    QMetaObject::Connection m_layout, m_scroll, m_moved;
};

} // namespace grid
