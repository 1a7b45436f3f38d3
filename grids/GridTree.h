#pragma once
// Tree grids: the records of a table shown as outline (node) rows of a grid,
// indented by depth, with no tree kept anywhere but in the grid.
//
// A node row has IsSubtotal true, RowOutlineLevel its depth (0 at the top),
// RowData the record's ID, column 0 its row index at insertion, and the cells
// of the columns whose key names a field of the record (letter case not
// counting; Null shows empty). LoadGridIndex loads one level at a time: each
// node it loads starts collapsed with one hidden placeholder child (2 twips
// high, empty) whose RowData is -2 when the record has children in the table
// and -1 when it has none; the forms call it again with the node when it is
// opened. A node whose first child is a real row has its children loaded.
//
// Table, link and key field names must be plain names; identifiers are
// bound. The loaders show "开始加载数据" while they run; a failing statement
// (a table without ParentID or OrderNo, say) is logged under "mdlGridEx" and
// the loader's name and ends the load, keeping the rows loaded before.
#include "platform/grid/GridModel.h"
#include <QString>

namespace db { class Connection; }

// Without a parent: the top-level records (ParentID 0), each inserted at the
// first data row, so that they end up in the reverse of the table's order.
// With a parent: its children as its last children, in the table's order,
// after taking away its placeholder; nothing when its children are loaded.
void LoadGridIndex(grid::GridModel* g, db::Connection* c, const QString& table, const grid::GridNode& parent = {});

// The records of another table whose linkField holds the parent's ID, in
// OrderNo order, as leaf rows under the parent. Only under a node with no
// child, or with a -1 placeholder (taken away); a -2 placeholder or loaded
// children leave it alone. condition, when not empty, is a condition the
// program built (never operator text) joined with " And ".
void LoadGridChild(grid::GridModel* g, db::Connection* c, const QString& table, const grid::GridNode& parent,
                   const QString& linkField, const QString& condition = {});

// A two-level grid appended to the rows there: each record of parentSql a
// top-level node, followed by the rows of childSql whose linkField equals the
// record's keyField value, as level-1 nodes. childSql is lower-cased in place
// (the caller's text holds the lower-cased statement afterwards). The key
// value goes in as a quoted literal when quote is set and whenever it is no
// plain number, else as the number.
void LoadGridIndexEx(grid::GridModel* g, db::Connection* c, const QString& parentSql, QString& childSql,
                     const QString& linkField, const QString& keyField, bool quote = false);

// Removes the top-level rows without children, then numbers column 0 with
// the row indices.
void GridDelNoChild(grid::GridModel* g);

// Extends the selection from its selected node rows to every row below them
// in the outline (collapsed ones too): GridSelNodeChildren on each.
void GridSelChildRows(grid::GridModel* g, bool value);

// Marks the node row's children, and theirs down the whole subtree, selected
// (value true) or not (false). Nothing for a plain row or a node without
// children. Errors are passed over.
void GridSelNodeChildren(grid::GridModel* g, int row, bool value);
