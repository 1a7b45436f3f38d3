#pragma once
// Totals of grid columns: a totals row at the bottom of a grid, or row 0 of a
// separate one-row sum grid set up from the same grid type.
//
// A column is summed when its data type is whole number (3) or floating
// (5). The price columns (keys "price", "agio", "cjprice", "originprice")
// are left out where told. Each cell counts with its value (ValueMatrix: a
// grouped "1,234.5" counts 1234.5, "12kg" 12, a label 0); totals are
// written as general number text.
//
// Totals rows are marked (IsTotalsRow and IsSubtotal of the model) and are
// never counted in a total. The label "合计：" goes to the label column: the
// first visible data column that is not itself summed, so that no total is
// overwritten; column 0 when every visible data column is summed.
#include <QString>

namespace grid { class GridModel; }
namespace db { class Recordset; }

// The column that carries the totals label in g (see above).
int GridSumLabelCol(const grid::GridModel* g);
// Whether column c is of a summed data type (whole number or floating).
bool IsGridNumberCol(const grid::GridModel* g, int c);
// A total as written into a cell (general number text); a total that is no
// finite number raises an overflow error.
QString GridTotalText(double v);
// Marks row r as a totals row and writes "合计：" into its label column.
void MarkGridTotalsRow(grid::GridModel* g, int r);
// Whether row r is a totals row of one of the operations here (its mark, or
// "合计：" in the label column of the last row).
bool IsGridTotalsRow(const grid::GridModel* g, int r);

// Appends a totals row summing every data row (with subtotalsOnly only the
// rows whose RowData is the number 1) in every whole-number or floating
// column. The record set the grid came from is not needed for the totals.
void GridAppendSumRowByRs(grid::GridModel* g, db::Recordset* rs = nullptr, bool subtotalsOnly = false);

// As GridAppendSumRowByRs, but whole-number price columns are left at "0";
// with addRow false the last row is the totals row, refreshed in place (its
// text cells kept), nothing when the grid has no row below the fixed ones.
void GridAppendSumRowEx(grid::GridModel* g, bool subtotalsOnly = false, bool addRow = true);

// Refreshes the totals row at the bottom of the grid, or appends one, after
// rows changed; nothing when the grid has no data rows.
void GridUpdateSumRow(grid::GridModel* g);

// Row 0 of the sum grid gets the totals of every data row of g (price columns
// left at "0"), "SumLRRate" recomputed as SumLR * 100 / SumCost when SumCost
// is not 0, and the width of g's column 0.
void GridCalcSumRow(grid::GridModel* g, grid::GridModel* sumGrid);
