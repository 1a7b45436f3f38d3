#pragma once
// Small grid operations the forms share: ticking a check column, column sums,
// clearing a cell with Backspace/Delete, hiding a column by key, and copying
// rows from one grid into another.
#include <QString>

class QObject;
namespace grid { class GridModel; }

// mode "selall" ticks, "unselall" clears, "unsel" inverts the check column of
// key over all data rows (compared in lower case); another mode changes nothing.
void SelectGridByCol(grid::GridModel* g, const QString& mode, const QString& key);

// The sum of the cell numbers of the column of key over the data rows; 0 when
// the key is missing. GridGetColSum leaves out totals rows (IsTotalsRow) and
// node rows (IsSubtotal); GridGetColSumAll takes every data row.
double GridGetColSum(const grid::GridModel* g, const QString& key);
double GridGetColSumAll(const grid::GridModel* g, const QString& key);

// Backspace (8), or Delete (46) without Shift/Ctrl/Alt, opens the editor of
// the current cell empty. control is a grid model or a grid view; other
// controls and keys are left alone. The key is not consumed.
void GridKeyPressEdit(QObject* control, int keyCode, int shift);

// Shows or hides the column of key when it lies above column 0.
void GridHideColByKey(grid::GridModel* g, const QString& key, bool hidden);

// Copies the selected rows of src into dst, as goods lines looked up by code
// (goodsMode not 0) or column by column with temporary negative identifiers
// below the smallest ID of table, and reports how many rows came in and which
// codes were missing or (dupCheck) already present. insertMode above 0
// inserts after the current row of dst; else rows are appended. Each row
// keeps its line through GoodsLines().SetRowLine.
void GridCopySrcToDst(grid::GridModel* src, grid::GridModel* dst, long goodsMode, const QString& table, long ownerID,
                      long insertMode, long dupCheck);

// Moves the selected rows of the first list to the second (all rows, or only
// leaves below the top level), removing them from the first (remove) or
// hiding them; a code the second list holds already only shows that row
// again. The moved row remembers its origin by code (or ID).
void GridSelSrcToDst(grid::GridModel* src, grid::GridModel* dst, bool allRows, bool remove, long unused = 0);

// Takes the selected rows out of the second list and shows their origin rows
// in the first again (adding them back when they were removed).
void GridSelDstToSrc(grid::GridModel* dst, grid::GridModel* src, long unused = 0);
