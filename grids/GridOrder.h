#pragma once
// The display order of the records shown in a grid: the table field OrderNo
// kept in step with the grid's rows, moves of outline nodes among their
// siblings, moves of plain rows to a named place, the row numbers of column 0
// and the Enter key's walk through a goods line grid.
//
// Order numbers are the grid's row indices (with one fixed row the first data
// row holds 1), except UpdateOrderByField, which counts from 1. A row's record
// identifier is its goods line's ID (grids/GridRowGoods.h), else its RowData,
// else the cell of the column keyed "ID"; a negative identifier marks a row
// that is not stored (a copied row, the placeholder of a tree node) and is
// not written. Renumbering writes run in one transaction with bound values:
// they all land or none does. A table name must be a plain name (letters,
// digits, "_"); operator text never reaches the statements.
//
// Failures are written to the error log under "mdlGridEx" and the operation's
// name; the operations that move rows against a table also hand the reason
// back, so that the window can tell the operator.
#include "core/Result.h"
#include <QString>

namespace grid { class GridModel; }
namespace db { class Connection; }

// Renumbers the records shown in the grid (by their "ID" column) 1, 2, 3 ...
// in the order of field, on the open account set; a totals row is no record.
// The grid is not reordered.
// false without a grid, without a data row, or after a logged error (the
// renumbering is then taken back whole).
bool UpdateOrderByField(grid::GridModel* g, const QString& table, const QString& field);

// Moves the current outline node with its subtree among its siblings:
// grid::nmUp, nmDown, nmFirst, nmLast (2 to 5); the cursor follows the node.
// With save, every sibling of the node (and the rows of their subtrees) gets
// its row index as OrderNo in the table, so that the table's order of all
// siblings is the grid's new order; column 0 is renumbered over the same
// rows. An empty table name is read from the data of cell (1, 1). Before
// anything moves, a save without a usable table name or over a row without
// a record identifier fails with the reason; when the database refuses, the
// node goes back to its place and nothing is written. A move that has
// nowhere to go (the first node up, the last down) is no failure.
Result ProcGridMove(grid::GridModel* g, int moveKind, bool save, db::Connection* c, const QString& table);

// Writes the row index into column 0 of the rows fromRow to toRow and, with
// save, into OrderNo of their records in table. A fromRow of 0 stands for
// FixedRows, a toRow of 0 for the last row, an empty table for the data of
// cell (1, 1); the defaults are written back into the caller's variables.
// Shows "正在更新 序号" with the share done. Fails (logged, nothing written)
// on a bad table name, a row without a record identifier or a statement the
// database refuses.
Result RefreshOrderNo(grid::GridModel* g, int& fromRow, int& toRow, bool save, db::Connection* c, QString& table);

// Position words of GridGotoPos and GridReOrderNo (any letter case): "first"
// or "top", "pre" or "up", "next" or "down", "last" or "bottom"; any other
// word leaves the row where it is.

// Moves the current row to the place named by the word, then writes every
// row's index into the "OrderNo" column and into OrderNo of its record
// ("ID" column) in table. A grid without those columns, a row whose ID is no
// number or a bad table name fails before anything moves; a refused statement
// takes the renumbering back (the row move stays). false after a logged error.
bool GridReOrderNo(grid::GridModel* g, const QString& word, db::Connection* c, const QString& table);

// The same move without the table; column 0 is renumbered from 1. true, false
// after a logged error.
bool GridGotoPos(grid::GridModel* g, const QString& word);

// Column 0 of every data row gets its number from 1.
void GridSetRowNo(grid::GridModel* g);

// The Enter key in a grid by the operator's Enter-key mode: 2 moves one column
// right; 0 and 1 walk a goods line grid (code → quantity → next line, mode 1
// with the price between), opening the editor of the cell they reach and
// appending a row with a new goods line (GoodsLines().NewLine(), kept as the
// row's object through GoodsLines().SetRowLine) when they leave the last row; in the
// last visible column they go to the first column of the next row. Any other
// mode does nothing, and so does Enter without a current data cell. The keys
// act as if the operator typed them.
void GridKeyEnter(grid::GridModel* g, int mode = 3);
