#pragma once
// The layout engine: turns the field layout rows of a record table
// (DBTblField under DBTblList) or of a bill header (OrderListField under
// OrderList) into live controls of a control collection, on a grid of rows
// and columns whose sizes are the layout values of the rows' parent
// (lblWidth, ColWidth, RowHeight, SpaceColWidth, SpaceRowHeight; twips,
// from a left and top margin of 120).
//
// Per field, in row and column order: a caption label (none for a check
// box), the input control of its Style (0 and 7 text box, multi-line when
// RowCount > 1; 1 drop-down; 2 date picker; 3 check box; 8 a blue remark
// label across the field), then a "..." button (HasButton 1; a "查看" button
// too for the key filepath) or an up-down (HasButton 2). Required fields
// (NotNull 1) get "*" after their caption.
//
// Errors: a column the rows lack counts as empty; any other error (an empty
// or non-numeric required number, an overflow) is written to the error log
// ("mdlControl", "InitControls") and ends the layout, leaving the controls
// made before it. A field whose input control could not be made (no remark
// box left for a fourth multi-line field) keeps its label and buttons, and
// the fields after it are laid out as usual.
#include <QString>

class ControlItems;
namespace db {
class Recordset;
}
namespace forms {
class ComboBox;
}

// Builds the controls of the rows from the current one to the end (the set
// is left past its last row). Sets the collection's RowHeight and Rows.
void InitControls(ControlItems& items, db::Recordset& rs);

// Prepares a drop-down's list for its field key (after the key alias map,
// lower case): "zzcxtype" is filled with its value list now (result 0);
// "department" gives 1 and, when the system parameter UseDftDept is 1,
// shows the operator's group name; other keys are filled when they get the
// focus (result 0).
int InitCmbListByKey(forms::ComboBox* cmb, const QString& key);

// The statements that read layout rows, ordered by Row, Col.
QString FieldLayoutSql(int objId);         // a record table's DBTblList ID
QString OrderLayoutSql(int objId);         // a bill type's OrderListField rows by its OrderList ID
