#pragma once
// Shared fixtures of the goods tests: a goods grid laid out as its column
// definitions lay it out, and its cells read and written by column key.
#include "platform/grid/GridModel.h"
#include <QString>
#include <QStringList>

namespace goodstest {

// One fixed row, the fixed number column 0, then one column per key, and
// that many empty data rows. A grid laid out before loses its rows.
inline void LayOut(grid::GridModel& g, const QStringList& keys, int rows = 0)
{
    g.SetCols(int(keys.size()) + 1);
    g.SetFixedCols(1);
    g.SetRows(1);
    g.SetFixedRows(1);
    for (int i = 0; i < keys.size(); ++i)
        g.SetColKey(i + 1, keys[i]);
    g.SetRows(1 + rows);
}

inline QString Cell(const grid::GridModel& g, int row, const QString& key) { return g.TextMatrix(row, g.ColIndex(key)); }

inline void SetCell(grid::GridModel& g, int row, const QString& key, const QString& text)
{
    g.SetTextMatrix(row, g.ColIndex(key), text);
}

// The texts of a column, data rows only, top to bottom.
inline QStringList Column(const grid::GridModel& g, const QString& key)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << Cell(g, r, key);
    return out;
}

} // namespace goodstest
