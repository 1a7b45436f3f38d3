#pragma once
// Filling grids from record sets by column key, and inserting single empty
// rows.
//
// Column keys: a data column (FixedCols .. Cols-1) is filled from the field
// whose name equals its ColKey, letter case not counting; fields without a
// column are ignored and a column whose key names no field is not touched.
// Field names are matched once per load. Values are written as text: Null
// empty, numbers as the general number text, dates "yyyy-MM-dd HH:mm:ss",
// truth values True/False (a truth-value column shows any value it reads as
// a check box). Column 0 holds the row number.
//
// Errors: a missing field or an invalid row or column skips the step; any
// other error is written to the error log ("mdlGridEx" and the operation's
// name) and ends the operation, leaving the rows written before it.
#include <QString>
#include <QVariant>

namespace grid { class GridModel; }
namespace db { class Connection; class Recordset; }

// Runs the statement on the connection and loads its record set with
// LoadGridByRs (no insert, no paging), then closes it. When the statement
// cannot be opened, logs "[数据库应该升级]" + statement with the connection's
// error and leaves the grid as it was. true when the statement ran and was
// loaded to its end.
bool LoadGridBySQL(grid::GridModel* g, db::Connection* c, const QString& sql, bool clear = true, int outlineLevel = 0,
                   bool nodeRows = false);

// Loads a record set, one row per record from its first record (or from the
// first record of page pageNo when pageSize is not 0) to its end; the set is
// left after its last record. clear removes the data rows first. Every row
// gets the row number in column 0 (its index - FixedRows + 1), IsSubtotal =
// nodeRows and the outline level. insertFlag > 0 inserts each record after
// the current row (GridInsertRow), else rows are appended. Unless nodeRows,
// the main window's progress display runs ("开始加载数据"). The grid is filled
// with drawing off and the rows made in bulk; the row-number column is sized
// at the end. true when the load ran to its end.
bool LoadGridByRs(grid::GridModel* g, db::Recordset* rs, bool clear = true, int outlineLevel = 0, bool nodeRows = false,
                  int insertFlag = 0, int pageNo = 0, int pageSize = 0);

// Loads one row per distinct value of the field named by the key of the first
// data column (Null counts as one value; every record when no field has that
// name); column 0 gets the row index itself. The set is moved back to its
// first record afterwards.
void LoadGridByRsEx(grid::GridModel* g, db::Recordset* rs, bool clear = true);

// Writes the current record into the row: every column with a field; a
// truth-value column gets the leading number of the field's text ("0" for
// Null). The set is not moved. Nothing when the set has no record.
void RefreshGridRowByRs(grid::GridModel* g, db::Recordset* rs, int row);

// Inserts an empty row at the current data row, or after it; with no current
// data row at FixedRows (FixedRows + 1 when the first data row is an
// information row painted in the info background 0x80000018). The new row
// copies the current row's height and becomes current. 0 without a grid.
int GridInsertRow(grid::GridModel* g, bool after = false);

// Inserts an empty outline row relative to the node of row position (0: the
// current row) with the relation (2 first child, 3 last child, 6 next
// sibling); on a grid without data rows (or no current data row) a top-level
// node at FixedRows. The current row is not changed. Returns the new row,
// -1 when the row has no node to add to.
int GridInsertNodeRow(grid::GridModel* g, int relation, int position = 0);

// The text a loader writes into a cell for a field value (see above); a
// truth-value column gets True or False.
QString GridCellText(const QVariant& value, bool checkColumn = false);
