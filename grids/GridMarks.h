#pragma once
// Row marks kept in the records (MarkF = 1 marks a record; the row-mark
// picture in column 0 shows it) and the sort clause of a grid type.
#include <QString>

namespace grid { class GridModel; }
namespace db { class Connection; }

// Flips MarkF of the record of each selected row (by its ID; rows without a
// whole-number ID are passed over) and shows or clears its picture. table
// empty takes the grid's Tag; a Tag holding the grid type (as the set-up by
// grid type leaves it) stands for the table GridList names for that type
// (TblName). A table without MarkF changes nothing.
void GridMarkSelRows(grid::GridModel* g, db::Connection* c, const QString& table);

// Clears the pictures of all data rows and MarkF of every record of the
// table (an empty one found as above). A grid without data rows does nothing.
void GridClearMark(grid::GridModel* g, db::Connection* c, const QString& table);

// Moves the cursor to the previous (1) or next (2) row showing the mark
// picture; stays when there is none in that direction.
void GridGotoMarkRow(grid::GridModel* g, int direction);

// The ORDER BY clause of a grid type, beginning with a blank: the columns of
// GridDisp with SqlNo above 0, in SqlNo order, each with its SortMode, each
// key written prefix + "." + key when prefix is not empty. Without such
// columns " Order By ID" (prefix + ".ID") when defaultOrder, else empty. The
// sort list is kept with the grid type's cached definitions, without prefix.
QString GridGetOrderBy(int gridType, bool defaultOrder = false, const QString& prefix = {});

// Forgets every kept sort list (another account set opened).
void ClearGridOrderByCache();
