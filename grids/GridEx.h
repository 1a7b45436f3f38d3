#pragma once
// Grid services over the cached column definitions: setting a grid up from its
// grid type, filling it from a statement, saving column widths, inserting,
// deleting and moving rows.
#include <QString>

namespace grid { class GridModel; }
namespace db { class Connection; class Recordset; }

// Fills the data rows from the statement on the database, each field into the
// column of the same key (others are left empty). clear empties the data rows
// first; rowData puts the row's ID into RowData. false when the statement failed
// (the reason is in the error log).
bool LoadGridBySQL(grid::GridModel* g, db::Connection* c, const QString& sql, bool clear = true, int flags = 0,
                   bool rowData = true);
// The same from an open record set, from its current row on.
void LoadGridByRs(grid::GridModel* g, db::Recordset* rs, bool rowData = true);

// Inserts an empty row at the current row, or after it; at the first data row
// when no data row is current. Returns the new row, which becomes current.
int GridInsertRow(grid::GridModel* g, bool after);

// Moves the current row among its siblings: 2 up, 3 down, 4 first, 5 last.
// With save, renumbers OrderNo of the moved rows in the table by their RowData.
void ProcGridMove(grid::GridModel* g, int moveKind, bool save, db::Connection* c, const QString& table);
