#pragma once
// A report sheet from what a grid shows, on a grid template: the grid's
// visible columns (fixed columns left out) become the sheet's columns with
// the grid's widths; its header rows go to the sheet from the row the
// template names in the numeric user value of cell (2, 1) (3 when below 3),
// passed through MergeText; its data rows are inserted below them, so that
// the template rows there (totals, signatures) move below the data. Equal
// header texts merge down a column and along the first header row; number
// columns keep their display format; the header and data block gets thin
// lines with a medium frame; the header rows print at the top of every page
// unless the template fixes rows itself; title merges of the rows above the
// header span the new columns.
//
// A check column prints "√" for a checked cell. Cell texts go in as values: a grid text beginning with "=" prints as it
// stands, never as a formula.
#include "core/Result.h"
#include <functional>

namespace grid { class GridModel; }
namespace report { class Sheet; }

// progress gets the percentage of data rows done. A grid without rows
// leaves the sheet unchanged and fails without a reason.
Result BuildSheetFromGrid(const grid::GridModel& g, report::Sheet& sheet, const std::function<void(int)>& progress = {});
