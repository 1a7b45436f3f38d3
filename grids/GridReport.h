#pragma once
// Loading a report grid with subtotal rows per group and a totals row whose
// ratio cells are recomputed from the totals.
#include <QString>

namespace grid { class GridModel; }
namespace db { class Recordset; }

// Fills the report grid (set up from its grid type) from the record set, one
// row per record by column key (RowData 0, column 0 its row index). With
// subtotals, a "小计：" row (RowData 1) closes every group of records of equal
// text in the grouping field (the key of column 1; Null and "" are one group,
// letter case counts); the last group's subtotal row has no row index. With
// totals, a "合计：" row (marked as totals row) sums the subtotal rows (or, without
// subtotals, every data row), and "PerSumLR" = 100 * SumLR / SumRealPrice,
// "PerAmount" = 100 * IncAmount / PreAmount, "PerSumPrice" = 100 *
// IncSumPrice / PreSumPrice of the totals ("100" for a base of 0; PerSumLR
// keeps its plain sum). Only whole-number and floating columns with a field
// are summed, from the cells' values; the labels go to the first visible
// column that is not summed (see grids/GridSum.h). mergeMode 1 merges equal
// neighbouring cells (MergeCells 3, else 5). pageSize 0 loads every record;
// otherwise page pageNo (from 1) of that size (a size of 1 sets no limit).
// false when no record was loaded, or after an error (logged, "mdlGridEx"
// "LoadGridByRsSum"); the rows written stay. The set is left where the load
// stopped.
bool LoadGridByRsSum(grid::GridModel* g, db::Recordset* rs, bool subtotals, bool totals, bool clear = true,
                     int mergeMode = 0, int pageNo = 0, int pageSize = 0);
