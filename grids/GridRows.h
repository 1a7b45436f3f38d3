#pragma once
// The row life cycle of a grid: deleting the selected rows with their records
// (and the records of a child table), removing rows from the grid only, adding
// one new record as a new row, and the row-mark picture of column 0.
//
// Conventions: the column of key "ID" holds the record's identifier as text;
// a column of key "IsSys", when present above column 0, holds a truth value
// that marks rows the system created (they may not be deleted); OrderNo of the
// table holds a row's position; column 0 holds the row number.
#include "core/Result.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QImage;
namespace grid { class GridModel; }
namespace db { class Connection; }

// The delete confirmation. Nothing selected: false without a message. A grid
// without data rows: "没有选中行，无法删除!" and false. Otherwise lists the
// first 8 selected rows (each the visible cells of FixedCols .. column 10,
// each preceded by a blank, ended by a CR), under "是否删除下列行？删除后数据将
// 不可恢复：" (or the caller's heading in text), and asks Yes/No. text gets the
// row list as shown. On Yes rows gets the selected rows in ascending order and
// the result is true. col is not used.
bool ShowDelMsg(grid::GridModel* g, QString& text, int col, std::vector<int>& rows);

// Deletes the records of the selected rows from table by their ID, after
// ShowDelMsg; a selected totals row is no record and stays. Unless noSysCheck, a selected row whose IsSys cell is true (or
// does not read as a truth value) refuses the whole delete before anything is
// deleted ("不能删除系统初始化数据！"). The deletes and the renumbering of
// OrderNo of the remaining rows run in one transaction; the grid loses its rows
// and is renumbered only after the commit (a table without OrderNo is only
// renumbered in column 0; a totals row is left out). On a failure nothing is
// deleted, the grid is unchanged, the error is logged (mdlGridEx,
// "strTablName:=" + table) and shown as "删除失败：" + the reason. updateSum
// refreshes the totals row afterwards; typeID 5106 (the equipment sheets) has
// the equipment's quantities recomputed for each row's ObjID after the commit.
// Every failure comes back without a reason: the operator cancelled or has
// been told.
Result GridDelFromDB(grid::GridModel* g, db::Connection* c, const QString& table, bool noSysCheck = false,
                     bool updateSum = false, int typeID = 0);

// The same for records with children: each row's record and the rows of
// childTable whose ObjID is its ID. The ID cell must be a whole number; a row
// without one fails the delete before anything is deleted.
Result GridDelFromDBEx(grid::GridModel* g, db::Connection* c, const QString& table, const QString& childTable,
                       bool noSysCheck = false);

// Removes the selected rows (with the child rows of selected outline rows,
// but never the totals row) from the grid only, after a Yes/No confirmation listing the first 8 rows
// ("..." for more): the text of textCol, or of the whole row when 0. false when
// the grid is not editable, nothing is selected, no data row is current
// ("请选定要删除的行！") or the operator said No.
bool GridDelSelRows(grid::GridModel* g, const QString& title, int textCol);

// Adds one record to table (ID the largest ID + 1, OrderNo position + 1, and
// field = value when field is not empty) and shows it as a new row: the first
// data row on an empty grid, else a node in relation to the node of the row at
// position (the current row when 0), else a row at the end. The row is filled
// from the record by column key; RowData and the ID column get the identifier,
// column 0 the row number. Returns the new row, or -1 when the record could not
// be saved (no row is inserted then; the error is logged).
int GridSaveNewRows(grid::GridModel* g, int relation, db::Connection* c, const QString& table,
                    const QString& field, const QVariant& value, int position = 0);

// The row-mark picture ("BA" of the grid pictures).
const QImage& RowMarkPicture();

// mark 1 puts the row-mark picture into column 0 of the row; any other value
// clears it.
void GridSetRowMark(grid::GridModel* g, int row, int mark);

// Recomputes an equipment record's quantities after one of its sheets was
// deleted (equipment id, grid type, sheet to leave out). Does nothing until the
// equipment module installs its own. Returns the one before.
using CalcEquipSBAmountFn = std::function<void(long equipID, int gridType, long skipSheetID)>;
CalcEquipSBAmountFn SetCalcEquipSBAmount(CalcEquipSBAmountFn fn);
void CalcEquipSBAmount(long equipID, int gridType, long skipSheetID);
