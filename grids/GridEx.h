#pragma once
// Grid services over the cached column definitions: setting a grid up from its
// grid type, filling it from a statement, saving column widths, inserting,
// deleting and moving rows.
#include <QString>

namespace grid { class GridModel; }
namespace db { class Connection; class Recordset; }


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

// Moves the current row among its siblings: 2 up, 3 down, 4 first, 5 last.
// With save, renumbers OrderNo of the moved rows in the table by their RowData.
void ProcGridMove(grid::GridModel* g, int moveKind, bool save, db::Connection* c, const QString& table);
