#pragma once
// Goods lines in grid rows: every goods grid is laid out from the column
// definitions of its grid type, column 0 fixed (the row's sequence number),
// every further column found by its key. A data row keeps its goods line as
// the row's object (SetRowObject<clsMtl>), shared with whoever put it there.
//
// Writing and reading are not exact inverses: each direction handles only the
// keys of its own list, and only the columns the grid has.
#include "goods/line/clsMtl.h"
#include <QString>
#include <QVariantList>

namespace db { class Connection; }
namespace grid { class GridModel; }

// The goods line a row carries, or null.
clsMtlPtr RowMtl(const grid::GridModel& g, int row);

// Writes the line into the row by column key, hangs it on the row and colours
// the row by its state; with refresh, then UpdateTailGridByRow. False for a
// null line or a logged failure; a row past the last writes nothing (true).
bool UpdateMtlToGrid(grid::GridModel& g, const clsMtlPtr& line, int row, bool refresh);
// Rewrites the quantity, unit, price and money columns of the row from its line.
void UpdateTailGridByRow(grid::GridModel& g, int row);
// Reads the cells of the row back into the line (OrderNo becomes the row index).
void UpdateGridRowToMtl(const grid::GridModel& g, int row, clsMtl& line);
// Reads the few master-data columns of a goods list row into the line.
void UpdateGridRowToMtlEx(const grid::GridModel& g, int row, clsMtl& line);
// Replaces the data rows by the goods lines of the statement (each marked
// saved); true when it gave at least one record and the load finished.
bool LoadMtlRsToGrid(grid::GridModel& g, db::Connection& c, const QString& sql, const QVariantList& params = {});

// Installs the goods line services of the grid library (grids/GoodsLine.h):
// row lines, new lines, code look-ups and the row transfers above.
void InstallGoodsLineServices();
