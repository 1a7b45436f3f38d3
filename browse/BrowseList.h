#pragma once
// The statement of the browse form's main list and its load into a grid.
//
// The list reads the view of the definition row, or the main table joined
// with its group table (the group's code and name in front of the record's
// columns) when the row names a group table and no view. Its condition is,
// in this order: the caller's condition, or when there is none the selected
// group and its sub-groups on the parent key (every row when no group is
// selected); the form's own condition (SetSqlCont); the operator's data
// scope (the user's own rows on grid type 6082, the visible groups on the
// customer, member, employee, goods and equipment views outside approval
// lists). Tree lists take the top-level rows (ParentID 0). A row limit lists
// the newest rows first (joined lists too); otherwise the grid type's stored
// order applies.
// Every value arrives bound; table, view and field names come from the
// definition rows and must be plain names.
#include "browse/BrowseCondition.h"
#include "core/Result.h"
#include <QList>
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

struct BrowseListQuery {
    QString tableName;  // main table
    QString viewName;   // view the list reads (empty: the table, joined with its group table)
    QString tableGroup; // group table
    QString tgField;    // field of the main table holding the group (join)
    QString parentKey;  // field the group condition tests
    // The selected group and its sub-groups, comma-separated identifiers
    // (the form's mstrNodeIndexs); empty: no group selected.
    QString nodeIndexs;
    BrowseCondition condition; // the caller's (search, navigation, commands)
    BrowseCondition sqlCont;   // the form's own (SetSqlCont)
    long gridType = 0;
    long msgID = 0;
    int authState = 0;
    int showTree = 0;
    int top = 0; // > 0: at most that many rows, newest first
    // Whether the data scope of the logged-in operator applies.
    bool dataScope = true;
};

// True for a plain name (letters, digits, "_", not beginning with a digit).
bool IsBrowseName(const QString& name);
// The identifiers of a comma-separated list; fails on a part that is not a
// whole number (spaces around parts are allowed, empty parts are skipped).
Result ParseIdList(const QString& list, QList<long>* ids);

// The statement of the query; a failure names a bad table, field or node list.
Result BrowseListStatement(const BrowseListQuery& q, BrowseCondition* out);
// The statement a tree list reads the rows below its top rows with: every
// row of the same source whose ParentID is not 0, in the grid type's order
// (the caller's and the form's conditions hold for the top rows only).
Result BrowseTreeChildStatement(const BrowseListQuery& q, BrowseCondition* out);

// Runs the statement and loads its rows into the grid (the data rows replaced);
// the first data row becomes current. A tree list (showTree) shows its top
// rows and under each, to any depth, the rows whose ParentID is its ID, as
// outline rows (level = depth, row data = ID); both statements are read
// once, whatever the number of rows. A statement the database refuses is
// written to the error log and fails; the grid then keeps no data rows.
Result LoadBrowseList(db::Connection& c, const BrowseListQuery& q, grid::GridModel* g);
