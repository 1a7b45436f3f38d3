#pragma once
// Goods lines in grid rows: every goods grid is laid out from the column
// definitions of its grid type, column 0 fixed (the row's sequence number),
// every further column found by its key. A data row keeps its goods line as
// the row's object (SetRowObject<clsMtl>), shared with whoever put it there.
//
// The keys each direction handles, and in which order, are the rows of the
// goods line's field table (goods/line/MtlFields.h). Writing and reading are
// not exact inverses: each direction handles only the keys of its own pass,
// and only the columns the grid has.
//
// Nothing here shows anything. A failure that ends a procedure is written to
// the error log as "mdlMtl" with the procedure's name: writing passes over a
// row or column out of range and goes on; reading stops at one. Numbers are
// written in the general number text and read by their leading number.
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
// Rewrites the quantity, unit, price and money columns of the row from its
// line (the price to 4 places, tax and amount to the money decimals), splits
// the quantity into its units when the row shows UBAmount, and works out the
// expiry date from a batch number that begins with its day (yyyymmdd) plus
// the shelf life in months (clipped to the month end). With a batch number of
// 8 characters or more, an expiry date that is then no date, or is before
// 1901, shows empty; a shorter one leaves it. A row without a line is logged.
void UpdateTailGridByRow(grid::GridModel& g, int row);
// Reads the cells of the row back into the line through its properties, in
// the order of the read list (OrderNo becomes the row index, the Price cell
// goes into SalePrice, an ID cell counts only above 0).
void UpdateGridRowToMtl(const grid::GridModel& g, int row, clsMtl& line);
// Reads the few master-data columns of a goods list row into the line; the
// row must show Code, Name, Amount, XHType, Unit and ProductArea.
void UpdateGridRowToMtlEx(const grid::GridModel& g, int row, clsMtl& line);
// Replaces the data rows by the goods lines of the statement (each marked
// saved, no sums), with progress, redrawing off meanwhile; the first data row
// becomes current. True when it gave at least one record and the load
// finished; a statement the database refuses is logged and gives false.
// Where every written column shows a plain member of the line (or the goods
// code), the rows' texts come straight from the records and a row's line is
// loaded from its record when first asked for (RowMtl, RowObject), as it
// would have been loaded here; the grid keeps the record set until then.
bool LoadMtlRsToGrid(grid::GridModel& g, db::Connection& c, const QString& sql, const QVariantList& params = {});

// Installs the goods line services of the grid library (grids/GridRowGoods.h):
// row lines, new lines, code look-ups and the row transfers above.
void InstallGoodsLineServices();
