#pragma once
// Grid services over the cached column definitions: setting a grid up from its
// grid type, filling it from a statement, saving column widths, inserting,
// deleting and moving rows.
#include <QString>

namespace grid { class GridModel; }
namespace db { class Connection; class Recordset; }


// Moves the current row among its siblings: 2 up, 3 down, 4 first, 5 last.
// With save, renumbers OrderNo of the moved rows in the table by their RowData.
void ProcGridMove(grid::GridModel* g, int moveKind, bool save, db::Connection* c, const QString& table);
