#pragma once
// The rows of the input layouts in the system database, as the layout
// designer reads and writes them: one list row per layout type (OrderList for
// bill types, DBTblList for tables) with the size and spacing of the layout,
// and one field row per label-and-control (OrderField, DBTblField) placed at
// (Row, Col) of a row-and-column grid: the label in column Col - 1, the
// control in the even column Col.
//
// Every statement binds its values; the table names are those of the mode
// (checked, never the operator's text). A change of several rows runs in one
// transaction: whole or nothing. Failures come back as a Result with the
// database's reason.
#include "core/Result.h"
#include <QList>
#include <QString>
#include <QVariant>

namespace db { class Connection; }

namespace layout {

// The tables of one mode of the designer.
struct LayoutTables {
    QString list;    // "OrderList" or "DBTblList"
    QString field;   // "OrderField" or "DBTblField"
    QString report;  // "OrderDftRpt" or "DBTblDftRpt"
    bool BillMode() const { return list == QLatin1String("OrderList"); }
    static LayoutTables Bills();  // OrderList, OrderField, OrderDftRpt
    static LayoutTables Tables(); // DBTblList, DBTblField, DBTblDftRpt
    // The tables of a report-list name ("OrderDftRpt" gives Bills(), anything else Tables()).
    static LayoutTables OfReportTable(const QString& reportTable);
    // True when the names are those of one of the two modes.
    bool Valid() const;
};

// The text shown for the remark line, the pseudo-field placed any number of times.
QString RemarkText();          // "备注说明行"
QString RemarkField();         // "@备注说明行"
// The code of a remark line at (row, col): "rem_ark" + row + col.
QString RemarkCode(int row, int col);

// The layout columns the designer and the control engine rely on; an older
// system database gets the ones it lacks (one transaction). Run once when
// the designer opens.
Result EnsureLayoutColumns(db::Connection& sys);

// ---- list rows ----------------------------------------------------------------

// One list row as the designer shows it; the values as stored (null: empty).
struct ListRow {
    long ID = 0;
    long ParentID = 0;
    long GridType = 0;
    long SoftID = 0;
    long BusinessType = 0; // of a bill type: its business area
    QString tblName;
    QString Caption;
    int Rows = 0;
    int Cols = 0;
    QVariantMap values; // every column of the row by name
};

// The layout types the list grid shows: group mode (groupGridType > 0) the
// group's own type and its variants, whatever the filter; otherwise the rows
// of the filter softID: for tables a product (product 117: only the entry
// 7001), for bill types a business area, the bill type's BusinessType (a
// bill type of one product only stands in its area too). Ordered by ID.
Result ReadListRows(db::Connection& sys, const LayoutTables& t, long softID, long groupGridType, long productID,
                    QList<ListRow>* rows);
// One list row; found false when there is none.
Result ReadListRow(db::Connection& sys, const LayoutTables& t, long id, ListRow* row, bool* found);

// ---- field rows ---------------------------------------------------------------

struct FieldRow {
    long ID = 0;
    long ObjID = 0;
    int Row = 0;
    int Col = 0;
    QString Code;
    QString Title;
    QString Field;
    int Style = 0;
};

// The field rows of a layout, ordered by Row, Col.
Result ReadFieldRows(db::Connection& sys, const LayoutTables& t, long objID, QList<FieldRow>* rows);

// ---- field choices of a grid type ---------------------------------------------

// One entry a field cell offers: a column definition (GridDisp) or the remark line.
struct FieldChoice {
    long id = 0;     // GridDisp ID, -1 for the remark line
    QString code;    // GridDisp Key (empty for the remark line)
    QString name;    // GridDisp Caption, "备注说明行"
};

// The entries of a grid type in OrderNo order (every column, hidden ones
// too), then the remark line.
Result ReadFieldChoices(db::Connection& sys, long gridType, QList<FieldChoice>* choices);
// The grid's list texts of the entries: "|#id;@caption…" and "|caption…".
QString FieldListText(const QList<FieldChoice>& choices);
QString TitleListText(const QList<FieldChoice>& choices);

// ---- placing fields -----------------------------------------------------------

// Places choice at (row, col) of layout objID. cellID is the identifier the
// cell carries (0: none): a row with it is changed in place (its other
// properties kept), otherwise a new row is added. The remark line first
// removes every row at that place and always gets a new row. *id is the
// row's identifier afterwards. One transaction.
Result PlaceField(db::Connection& sys, const LayoutTables& t, long objID, long cellID, int row, int col,
                  const FieldChoice& choice, long* id);
// The field row with that identifier goes (0: nothing).
Result RemoveField(db::Connection& sys, const LayoutTables& t, long id);
// The title of the field row id (0: nothing).
Result SetFieldTitle(db::Connection& sys, const LayoutTables& t, long id, const QString& title);

// ---- layout rows --------------------------------------------------------------

// An empty layout row at row: the field rows at and below it move down by one.
Result InsertLayoutRow(db::Connection& sys, const LayoutTables& t, long objID, int row);
// Deletes the layout rows (any order): their field rows go and the rows
// below move up; one transaction.
Result DeleteLayoutRows(db::Connection& sys, const LayoutTables& t, long objID, QList<int> rows);
// Deletes the field(s) of the pair whose control column is col (an odd
// column names the pair's label).
Result DeleteFieldAt(db::Connection& sys, const LayoutTables& t, long objID, int row, int col);
// Deletes the field row id of layout objID (the confirm check).
Result DeleteFieldOf(db::Connection& sys, const LayoutTables& t, long objID, long id);

// ---- confirm check ------------------------------------------------------------

// One control cell of the layout grid as the confirm check reads it.
struct PlacedCell {
    int row = 0;
    int col = 0;
    QString text; // the cell's text ("@caption")
    long id = 0;  // the identifier the cell carries
};
// What the check found, in grid order.
struct SameFinding {
    enum Kind { IdField, Repeated } kind = Repeated;
    PlacedCell cell;
    int firstRow = 0; // Repeated: the first placement
    int firstCol = 0;
    QString Message() const; // the operator's message for it
};
// The field "@ID" and every placement of a field after its first (remark
// lines may repeat); cells in row order, control columns left to right.
QList<SameFinding> FindSame(const QList<PlacedCell>& cells);

// ---- group variants -----------------------------------------------------------

// The identifier of the next variant of parent: parent's digits padded with
// "0" to four characters, then a serial of at least two digits, starting at
// the number of its variants + 1 and skipping identifiers taken. Fails for a
// parent of more than four digits.
Result NextVariantID(db::Connection& sys, const LayoutTables& t, long parent, long* id);
// Makes a variant of parent: its GridList row, list row (ID = GridType = the
// new identifier, ParentID = parent) and GridDisp rows copied, no field
// rows; all in one transaction, so either the variant exists with its
// copies or nothing was written. *id the new identifier.
Result MakeVariant(db::Connection& sys, const LayoutTables& t, long parent, long* id);
// Deletes the variants ids: field rows, list row, GridDisp and GridList rows
// of each, in one transaction. The group's own layout (baseID) and any row
// that is not a variant of it are refused: nothing is deleted then.
Result DeleteVariants(db::Connection& sys, const LayoutTables& t, long baseID, const QList<long>& ids);

} // namespace layout
