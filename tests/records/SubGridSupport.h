#pragma once
// Sub-record grids as the input form's tests build them: a numbering
// column, then one column per key, a header row and no data rows.
#include "platform/grid/GridModel.h"
#include <QStringList>

namespace subgridtest {

// Lays out g with the keys (column 1 onwards); with captions the header row
// shows each key and the column is wide enough to click into.
inline void KeyedColumns(grid::GridModel& g, const QStringList& keys, bool captions = false)
{
    g.SetCols(keys.size() + 1);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (int i = 0; i < keys.size(); ++i) {
        g.SetColKey(i + 1, keys[i]);
        if (captions) {
            g.SetTextMatrix(0, i + 1, keys[i]);
            g.SetColWidth(i + 1, 1500);
        }
    }
}

} // namespace subgridtest
