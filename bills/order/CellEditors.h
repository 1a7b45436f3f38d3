#pragma once
// What sits over or beside single cells of the bill form's line grid: the
// value a date cell's editor opens on ("1901-01-01" is the empty date), the
// pickers behind the cell buttons of the voucher columns SubCode, SubName and
// CertMemo and how their choice fills the row, the width coupling of a grid
// with its totals row, and the tip shown for a goods-name or remark cell.
// Nothing here shows a window or touches the database, except the stock text
// of a goods-name tip.
#include "bills/order/OrderContext.h"
#include <QDate>
#include <QString>

namespace grid { class GridModel; }

// For a date column (ColDataType 7): true with the text the editor opens on
// (yyyy-MM-dd): the cell's date, today for the empty date "1901-01-01", the
// day before today for a cell without a date. False for any other column.
bool DateEditorValue(const grid::GridModel& g, int row, int col, const QDate& today, QString& value);

// True while the editor of a date column of the grid is open.
bool IsDateEditorOpen(const grid::GridModel& g);

// Column col of sum takes the width of column col of g (never column 0; nothing without sum).
void CopyColWidth(const grid::GridModel& g, grid::GridModel* sum, int col);

// The picker behind a cell button: the type list to show (its key, table,
// tree shown) and the column the choice fills. An empty listKey: no picker
// (another column, or no bill type loaded).
struct CellPicker {
    QString listKey;   // "191K" accounting subjects, "193K" summary texts
    QString table;     // CW_SubjectNew, Pub_TypeDetail
    bool showTree = false;
    bool subject = false; // the choice is "code|name" for SubCode and SubName
};
CellPicker CellButtonPicker(const OrderContext& ctx, const grid::GridModel& g, int col);

// Writes the picked text into the row: a subject "code|name" fills SubCode
// with the code and SubName with everything after the first "|" (a text
// without "|" raises rt::Error 5, the cells stay); a summary fills CertMemo.
void ApplyCellPick(grid::GridModel& g, int row, const CellPicker& picker, const QString& picked);

// The tip of the cell the selection moved to.
enum class CellTip { Keep, Hide, Show };
// The goods name (CLName, or Name in the line grids that key it so) of a
// goods line with a name: its stock text (outside the
// hospitality mode); Remark with text: the whole text; an empty Remark or an
// empty goods row keeps the tip as it is; any other column hides it.
CellTip CellTipFor(const OrderContext& ctx, const grid::GridModel& g, int row, int col, QString& caption);
