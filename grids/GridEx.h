#pragma once
// Grid services over the cached column definitions: setting a grid up from its
// grid type, filling it from a statement, saving column widths, inserting,
// deleting and moving rows.
#include <QString>

namespace grid { class GridModel; }
namespace db { class Connection; class Recordset; }

// The column definitions of a grid type are read from GridDisp of the system
// database on first use and kept in the cache.
void LoadGridDispCols(int gridType);

// Sets the grid up from the definitions of the grid type: one fixed row with
// the captions, one fixed column, one column per definition with its key,
// width, format, alignment, data type and hidden state, a minimum row height
// of 300 twips; the grid type goes into the grid's tag. Registers the grid for
// the second-language captions. false when the grid type has no definition.
bool GridInitByType(grid::GridModel* g, int gridType, bool caption = true, int flags = 0);

// Fills the data rows from the statement on the database, each field into the
// column of the same key (others are left empty). clear empties the data rows
// first; rowData puts the row's ID into RowData. false when the statement failed
// (the reason is in the error log).
bool LoadGridBySQL(grid::GridModel* g, db::Connection* c, const QString& sql, bool clear = true, int flags = 0,
                   bool rowData = true);
// The same from an open record set, from its current row on.
void LoadGridByRs(grid::GridModel* g, db::Recordset* rs, bool rowData = true);

// Writes the current column widths back to GridDisp of the system database.
void GridSaveColWidth(grid::GridModel* g, int gridType);

// Inserts an empty row at the current row, or after it; at the first data row
// when no data row is current. Returns the new row, which becomes current.
int GridInsertRow(grid::GridModel* g, bool after);

// Asks to delete the selected data rows ("删除下列行：" and the first few); Yes
// removes them from the grid. false when none is selected or the operator said No.
bool GridDelSelRows(grid::GridModel* g, const QString& title, int textCol);

// Deletes the selected data rows (the current range when none is marked) from
// the table by their ID column, and from the grid. Without a selected row
// shows "没有选中行，无法删除!"; otherwise asks "是否删除下列行？删除后数据将不可恢复："
// with the visible text of the rows. After Yes, unless noSysCheck, a row whose
// "IsSys" cell is true stops it with "不能删除系统初始化数据！" before anything
// is deleted. The rows go in one transaction ("Delete From table Where ID =?"
// for each, last row first): when one fails nothing is deleted, the grid is
// left as it was and the error is shown. Afterwards the first column is
// renumbered. totals and cmdID are taken for the callers that keep a totals
// row or a command of their own; this grid library keeps neither yet.
// true when rows were deleted.
bool GridDelFromDB(grid::GridModel* g, db::Connection* c, const QString& table, bool noSysCheck = false,
                   bool totals = false, int cmdID = 0);
