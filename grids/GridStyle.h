#pragma once
// The grid style file: a database file (extension "grd") made by copying the
// template Data/style.grd, holding the definition tables GridList, GridDisp,
// OrderList, OrderField, DBTblList and DBTblField. It carries the layout of
// grids, bill types and business tables from one installation to another.
//
// A definition travels as one table pair: the list row and its detail rows
// (GridList/GridDisp by GridType, OrderList/OrderField and DBTblList/
// DBTblField by ObjID = the list row's ID), field by field by name, so every
// field the tables have travels with them.
//
// Every copy is whole or nothing: a definition is written in one transaction
// of the database it goes into, and an import or export of several in one
// more around them, so a failed one leaves that database as it was and tells
// the reason. Imported detail rows get identifiers of the system database:
// GridDisp numbers its rows itself, OrderField and DBTblField rows take the
// next free identifiers of their table, whatever they had in the file.
// Exported rows keep their identifiers, except a GridDisp row whose identifier
// the file already gives to a column of another grid type: the file numbers it.
#include "core/Result.h"
#include <QString>

namespace grid { class GridModel; }
namespace db { class Connection; }

// The template: DataRoot() + "/Data/style.grd".
QString StyleTemplatePath();

// Opens a style file (a database file, no password). false when it does not open.
bool OpenStyleFile(db::Connection& c, const QString& path);

// One definition between the system database and the other database: the
// transfer of lookup/DefTransfer.h, the other database named "样式文件" in its
// reasons. direction 1: from the other database into the system database; -1
// the other way. Nothing happens (and Ok comes back) for identifier 0 or another
// direction. A source without the list row fails with its reason and leaves
// the target as it was. Failures are written to the error log
// ("mdlGridEx", "GridDispImpExpSingle").
Result GridDispImpExpSingle(int direction, long id, const QString& listTable, const QString& detailTable,
                            const QString& keyField, db::Connection* other);

// The statement of the export of all grid types: "Select * From GridList" for
// an empty condition, the trimmed condition after "Where 1=1 " when it begins
// with "and" (in lower case), else after "Where ".
QString GridListSqlByCondition(const QString& condition);

// The file steps of the commands below, without dialogs.
// Import of the definitions whose identifiers are not 0 from the file, in one
// transaction of the system database. The grid type's cached definition is
// read again and applied to the grid (when given) after the import, with the
// imported header rows, row height and word wrap; the grid's confidential
// columns stay hidden by the permission object of its set-up.
Result ImportStyleFile(const QString& path, grid::GridModel* g, int gridType, int billType, int tableEntry);
// Export of the definitions whose identifiers are not 0 into the file; a file
// that does not exist yet is made from the template first.
Result ExportStyleFile(const QString& path, int gridType, int billType, int tableEntry);
// Every grid type the file holds, in one transaction.
Result ImportAllStyles(const QString& path);
// Every grid type that the condition selects (see GridListSqlByCondition).
Result ExportAllStyles(const QString& path, const QString& condition);

// The commands: direction 1 asks for a style file and imports, -1 saves the
// grid's widths, asks for a target and exports. The grid type, bill type and
// business-table entry name what travels (0 = nothing of that kind).
// "成功导入" (with the note to reopen the window when a bill type or table
// entry came) or "成功导出！" tells success; a failure is shown with its reason
// and nothing is changed. A cancelled dialog does nothing.
void GridDispImpExp(int direction, grid::GridModel* g, int gridType, int billType, int tableEntry);
// The same for all grid types: the export takes the grid types of the
// condition, the import every grid type of the file.
void GridDispImpExpAll(int direction, const QString& condition);
