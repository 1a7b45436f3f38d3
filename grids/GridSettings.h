#pragma once
// The column settings of one grid type as the settings dialog edits them: the
// editor grid (one row per GridDisp row, 14 keyed columns), its loading from
// the system database, the saving of the edits into GridList and GridDisp,
// and the schema operations on the business table of the grid type.
//
// GridList and GridDisp are read and written through the system database
// (gDbSys); the business table is read and altered through the account set
// (gDbAdo). Every value typed in the editor goes into the statements bound,
// so captions, formats and keys holding quotes are saved as typed.
#include "core/Result.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace grid { class GridModel; }
namespace db { class Connection; class Recordset; }

// Value lists of the editor's coded columns.
namespace gridset {
inline const char* const kDataTypeList = "#0;自动型|#8;字符串|#5;数字型|#11;布尔型|#7;日期型";
inline const char* const kAlignmentList = "#1;左对齐|#4;居中|#7;右对齐";
inline const char* const kSortModeList = "Asc|Desc";
inline const char* const kEditTypeList = "tpEdit|tpButtonEdit|tpDropDown|tpRead|tpDate|tpCheck";
} // namespace gridset

// Makes the editor grid: one fixed row with the headers, one fixed column,
// the 14 columns (unkeyed 0, ID, IsShow, Key, Name, Caption, SqlNo, SortMode,
// Width, DataType, Format, EditType, Alignment, SQLFlag) with their widths.
void GridSetPrepareEditor(grid::GridModel* g);

// Shows the layout view (Width, DataType, Alignment, Format) when showSort
// is 0, else hides those four; what the sort columns do is the caller's.
void GridSetShowLayout(grid::GridModel* g, int showSort);

// The GridList row of the grid type: its business table (TblName) and display
// name. false when the grid type has none.
bool GridSetListRow(int gridType, QString* tblName, QString* chineseName);

// Loads the GridDisp rows of the grid type into the editor, in OrderNo order:
// every data row a top-level node, RowData the row's ID, column 0 its OrderNo,
// the data type and alignment cells the captions of their codes (a code the
// value list lacks as its number).
// SqlNo and SortMode are hidden while showSort is 0, the layout columns while
// it is not. A GridDisp table without SortMode gets the column (the cells of
// this load stay empty). false when the rows cannot be read (logged).
bool GridSetLoadRows(grid::GridModel* g, int gridType, int showSort);

// The business field list: an empty record set of the table on the account
// set; null when the table is empty or cannot be read.
std::shared_ptr<db::Recordset> GridSetFieldList(const QString& table);

// True when the key is a field of the business table: always when there is
// no field list, and for "groupname"; otherwise by field name, letter case
// not counting.
bool IsExistField(const QString& field, db::Recordset* fields);

// True for the keys that are never reported as missing from the business table.
bool IsNeverReportedKey(const QString& key);

// What SaveGridSet saves: the dialog's controls and state.
struct GridSetValues {
    int gridType = 0;         // the grid type shown in the editor
    QString fixRows;          // 列表头行数; becomes "1" when below 1
    QString rowHeight;        // 行高, twips
    bool wordWrap = false;
    bool changed = false;     // the editor's cells were edited
    QString businessTable;    // TblName of the grid type
    db::Recordset* fieldList = nullptr;
};

// Writes RowHeight, FixRows and WordWrap into the GridList row and, when the
// cells were edited, every editor row into its GridDisp row (key, shown,
// caption, format, place, width, alignment, data type, sort order, query flag,
// sort direction, edit mode; OrderNo is the row's place in the editor; a data
// type or alignment cell writes the code of its caption, else its number). A
// repeated key (letter case counting) is refused for its row with "编码【key】
// 已经存在！..." and the other rows are saved; a key the business table lacks
// gets DBNotExist 1 and is listed in one notice afterwards. The caller's grid,
// when given, takes the row height (300 below 270), word wrap (on or off)
// and header rows. The GridList row and all GridDisp rows are written in one transaction:
// a failure leaves both as they were and comes back as the reason.
Result SaveGridSet(GridSetValues& v, grid::GridModel* editor, grid::GridModel* target);

// Adds a column record to the table through the connection (ID the next
// identifier, OrderNo position + 1, Width 1000, Alignment 1, and the field
// set to the value when a field name is given) and its editor row: at the
// first data row when the grid has none or no data row is current, else a
// node next to the row at the position by relation (6 next sibling). Check
// columns get "False", the record's values fill the row by key, RowData the
// new identifier, column 0 the row number. Position 0 is the current row.
// Returns the new row; -1 when the record could not be added (logged).
int AddGridDispRow(grid::GridModel* g, int relation, db::Connection* c, const QString& table,
                   const QString& fieldName, const QVariant& fieldValue, int position);

// The column definition text of a field-type code: 3 " int Default(0)",
// 7/133/134 " datetime DEFAULT (date())", 14 " float Default(0)", 200
// " varchar(100)"; empty for any other code.
QString FieldTypeDefinition(int type);

// True for the bill tables whose grids never get user fields.
bool IsFixedBillTable(const QString& table);

// Adds the user field to strTable on the account set, unless the grid's
// business table is empty or a fixed bill table, the field is "groupname",
// the type has no definition, or a name is not a plain identifier. Always
// false, as its callers expect; a refused statement is logged.
bool RsFieldAdd(const QString& field, int type, const QString& table, const QString& businessTable);
// Drops the field from strTable on the account set unless the grid's business
// table is empty. Always false.
bool RsFeildDelete(const QString& field, const QString& table, const QString& businessTable);

// Saves and rebuilds: SaveGridSet, then the cached definition of the grid
// type read again and applied to the caller's grid, then the totals grid set
// up again without captions, its columns (and the totals in them) first put
// into the new order by key. The confidential columns are hidden by the
// command's permission object (msgID), or, when none was given, by the one
// each grid was set up with. The save's failure comes back; the rebuild runs
// only after a save that succeeded.
Result ApplyGridSet(GridSetValues& v, grid::GridModel* editor, grid::GridModel* target, grid::GridModel* sum,
                    int gridTypeGiven, int msgID);
