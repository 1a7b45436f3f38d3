#pragma once
// Search panes built at run time from the searchable columns of a grid type
// (GridDisp rows with SQLFlag 1, joined with the DBTblList row of the same
// grid type for the layout values), and the condition their filled-in
// controls give.
//
// Per column, in GridDisp.OrderNo order:
// - numbers (DataType 3 or 5): a from text box (Key + "start") and a to text
//   box (Key + "end"), both tagged Key, with a "至" label between;
// - dates (DataType 7): a period drop-down keyed Key (tag Key, text "所有"),
//   a from date picker (Key + "start", 1900-01-01) and a to date picker
//   (Key + "end", tomorrow), both tagged Key;
// - anything else: a drop-down keyed Key whose list starts with "所有".
// Every column has a caption label keyed Key. Positions are in twips from a
// margin of 120; see InitControlsEx and InitControlsEx1.
//
// The condition: one " and " term per control that restricts something, so
// the caller appends it directly after a condition of its own. A bound left
// as built restricts nothing: an empty number box, a from date at
// 1900-01-01 or earlier, a to date still at the default it was built with.
// The period drop-down of a date range only sets the two pickers (its
// hosting dialog does that) and adds no term. Texts are quoted as literals;
// like matches escape their wildcards. Dates are written as #yyyy-MM-dd# (or
// #yyyy-MM-dd HH:mm:ss# when not at midnight), which the connection turns
// into its own date literal on both database kinds.
//
// Errors: InitDynamicControlSql and the two builders log what fails
// ("mdlControl", their own name, empty context) and stop; items made before
// the failure stay. GetCtrlsSqlWhere never fails: a step that fails is
// skipped.
#include <QString>

class ControlItems;
class ControlItem;
namespace db { class Recordset; }
namespace forms { class Control; class Form; }

// The statement of the searchable columns of a grid type (system database).
QString SearchColumnsSql(int gridType);

// Builds the search controls of a grid type into items on frm (inside
// container when given). Nothing happens without items or when the grid type
// has no searchable column (SetForm is not called then). mode 1: one column
// per line (InitControlsEx1); any other mode: two slots per line
// (InitControlsEx).
void InitDynamicControlSql(ControlItems* items, forms::Form* frm, forms::Control* container, int gridType, int mode);

// The two layouts over the column rows, rs positioned on its first row.
void InitControlsEx(ControlItems& items, db::Recordset& rs);
void InitControlsEx1(ControlItems& items, db::Recordset& rs);

// Puts the two pickers of a date range back as they were built (from
// 1900-01-01, to tomorrow): the range restricts nothing again until the
// operator or a period choice moves a picker.
void ClearSearchDateBounds(ControlItem& from, ControlItem& to);

// The condition of the filled-in search items. rs supplies the field types of
// the searched columns (a text drop-down over a numeric field compares its
// chosen entry's item data); like 1 makes text drop-downs match by
// containment.
QString GetCtrlsSqlWhere(ControlItems& items, const db::Recordset* rs, int like);
