#pragma once
// The statement a plain report runs: its stored statement with the
// condition of the condition panel, the data-scope condition of its main
// table and the grid type's own order put in.
//
// A stored statement marks where they go:
//   {where}   the condition as " Where …" (nothing when there is none)
//   {and}     the condition as " And …", after a WHERE of the statement's own
//   {order}   the grid type's sort clause; {order:Order By X} gives the
//             clause to use when the grid type defines none
// Placeholders are matched without letter case. A statement without them is
// split at its own top-level WHERE, GROUP BY and ORDER BY (words inside
// brackets, literals and sub-queries are not keywords): the condition joins
// the WHERE or opens one before GROUP BY, and the sort clause replaces the
// ORDER BY when the grid type defines one. The statement's text is kept as
// written (literals keep their case); the date functions now() and date()
// are left to the connection, which gives each engine its own (a date stays
// a date).
#include "reports/RptDefs.h"

struct RptSqlInput {
    QString sqlQuery;
    // The panel's condition (date piece and field pieces) with its values;
    // may begin with "And".
    BoundSql condition;
    // The data-scope condition of the main table (may be empty).
    QString scope;
    // The grid type's sort clause, " Order By …", or empty.
    QString gridOrder;
    // false: no ORDER BY at all (the statement that counts the rows).
    bool withOrder = true;
};

BoundSql GetRptSql(const RptSqlInput& in);

// The main table of a statement: the first name after its top-level FROM,
// without brackets; empty when there is none.
QString RptMainTable(const QString& sql);

// The condition without a leading "And" and blanks ("" stays "").
QString RptBareCondition(const QString& cond);
