#pragma once
// The automatic layout: the input layout of a table or bill type made anew
// from the columns of its own browse grid. Every column that is shown and has
// a caption (and the group column "GroupID" whatever its state) becomes one
// field, in the grid's column order, placed left to right and top to bottom
// in the pairs of the layout; "ID" and "ObjID" never become fields. The
// control style follows the column: a key containing "Date" or a date column
// (data type 7) gets the date style, a column with a classification list the
// drop-down style and a button, "GroupID" the drop-down style.
//
// The old layout of the table or bill type is replaced in one transaction:
// when any row cannot be written the old layout is left as it was. The list
// row itself (Rows, Cols, the measures) is not changed.
#include "core/Result.h"
#include <QString>
#include <QVector>
#include <functional>

namespace db { class Connection; }

namespace dsg {

// The question asked before the old layout is thrown away.
QString AutoLayoutQuestion();

// A column of the browse grid as the automatic layout reads it.
struct AutoSourceColumn {
    QString key;      // GridDisp.Key (the field name)
    QString caption;  // GridDisp.Caption
    int dataType = 0; // GridDisp.DataType (7 = date)
};

// A field row the automatic layout writes. style and hasButton are -1 when
// the row keeps the table's default.
struct AutoField {
    int row = 1;
    int col = 2;
    QString code;  // the column's key, blanks trimmed
    QString title; // the caption
    QString field; // "@" + the caption
    int style = -1;
    int hasButton = -1;
};

// The number of layout-grid columns the fields are spread over: the list
// row's Cols taken as an even number (an odd one rounded down, as the layout
// grid shows only whole pairs) and at least 2, one pair a row.
int AutoLayoutWidth(int cols);

// Whether a lower-case field name has a classification list.
using HasTypeList = std::function<bool(const QString& lowerKey)>;
// The classification lists of the open set (the lookup cache).
HasTypeList SetTypeLists();

// The fields made from the columns, in order, for a layout of Cols columns.
QVector<AutoField> PlanAutoLayout(const QVector<AutoSourceColumn>& columns, int cols, const HasTypeList& hasList);

// The columns of the grid type that become fields: not hidden and with a
// caption, or keyed "GroupID", in column order.
Result ReadAutoSourceColumns(db::Connection* c, int gridType, QVector<AutoSourceColumn>* columns);

struct AutoLayoutRequest {
    QString listTable;  // DBTblList or OrderList
    QString fieldTable; // DBTblField or OrderField
    int objId = 0;      // the list row's ID: the ObjID of the layout's rows
    int gridType = 0;   // the list row's GridType: the columns' grid type
    HasTypeList hasList; // empty: SetTypeLists()
};

struct AutoLayoutOutcome {
    Result result;
    int fields = 0; // field rows written
    int width = 0;  // the width used
};

// Replaces the layout of request.objId on c (the system database) as above.
// Refused, with nothing changed: a list row that is not there, tables that
// are not the designer's, a failure to read the columns or to write any row.
AutoLayoutOutcome ApplyAutoLayout(db::Connection* c, const AutoLayoutRequest& request);

} // namespace dsg
