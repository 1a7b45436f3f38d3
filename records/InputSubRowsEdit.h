#pragma once
// The editing rules of the input form's sub-record grid (ctx.SubGrid):
// which cells open an editor, the date a date cell's editor opens on, the
// checks and consequences of a confirmed cell (quantities an asset line may
// move, the disposal quantity of a disposal sheet, amounts of goods lines),
// the user-list cells that take picked names, and the pop-up menus of the
// sub-record and approval grids as data.
#include "records/InputContext.h"
#include <QDate>
#include <QList>
#include <QString>

namespace inputsub {

// Whether the column may be edited: every column of grid type 6091; on an
// asset sheet (form kind 6) only AmountEx, ISState, Memo, DelReason and
// BJMoney; elsewhere everything but ZSCode and JYCost while the inspection
// is under way (ctx.JYDone false). Keys compared without letter case.
bool MayEditSubCell(const InputContext& ctx, const QString& colKey);

// The date a date cell's editor opens on: the cell's date, else yesterday;
// the stored empty date 1901-01-01 gives today.
QDate DateEditorStart(const QString& cellText, const QDate& today);

// What the check of a confirmed cell decided.
struct CellCheck {
    bool refused = false;  // the editor stays open, the cell keeps its value
    QString warning;       // told to the operator when not empty
};

// The check of the cell (row, col) whose editor holds ctx.SubGrid's edit
// text, run as the grid's ValidateEdit: Amount, AmountEx, BJMoney and Price
// take the number the text begins with; Amount sets SumP = Price × Amount;
// AmountEx is held to what the equipment may move by the sheet's movement
// kind (the ZCIOType control) and, on a disposal sheet (grid type 5106),
// to what is left of the asset; a disposal quantity accepted goes into
// Amount, SumP and SumPrice and is written at the save. The warning is not
// shown here.
CellCheck CheckSubCell(InputContext& ctx, int row, int col);

// A cell was changed (after its edit): the asset rules recompute the line.
void SubCellChanged(InputContext& ctx, int row, int col);

// The user-list columns: a button in the cell opens the operator picker
// (userlistsee, authmanlist, userlistperm, compared in lower case).
bool IsUserListKey(const QString& colKey);
// A picked name added to a list of names joined by ",": not when the list
// holds it as a whole entry already ("李" is added to "李四").
QString AppendUserName(const QString& list, const QString& picked);
// Adds a picked name to the user-list cell of the current row in the column
// of the key; false when the grid has no such column or no current data row.
bool AppendToUserListCell(InputContext& ctx, const QString& colKey, const QString& picked);

// One entry of a pop-up menu.
struct MenuEntry {
    int id;
    QString caption;
    bool beginGroup = false;
    bool operator==(const MenuEntry& o) const { return id == o.id && caption == o.caption && beginGroup == o.beginGroup; }
};
// The commands of the menus.
enum MenuCommand : int {
    cmdInsertRow = 1124, cmdDeleteRows = 1126, cmdShowColumns = 3, cmdAutoStockTake = -4, cmdAuthColumns = 4,
};
// The sub-record grid's menu: 插入, 删除, 显示隐藏列, and 自动盘点资产 on a
// stock-take sheet (grid type 5036).
QList<MenuEntry> SubGridMenu(long gridType);
// The approval grid's menu: 显示隐藏列.
QList<MenuEntry> ApprovalGridMenu();

}  // namespace inputsub
