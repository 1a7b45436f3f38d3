#pragma once
// Setting the bill form up for a bill type, the operator's options of the
// form, the rules of closing it and the entries of its line pop-up menu.
// Everything here works on the form's OrderContext and shows nothing, so the
// window (bills/forms/dlgOrder) and the tests share one set of rules.
//
// Bill type: InitOrderInfo reads the OrderList row of an identifier from the
// system database into the context, column by column in a fixed order
// (OrderType, GridType, ChildGridType, Caption, BusinessType, InOutType,
// RelGridType, PreCode, RptFileName, TableGroup, TableGroupEx, TableName,
// TableProp, OrderType again, ParentPath, Format). The whole-number columns
// OrderType, GridType, ChildGridType, BusinessType and InOutType must hold a
// number: an empty (NULL) or other text stops the reading at that column,
// with one error-log line ("InitOrderInfo"); what was read before stays, the
// rest keeps its previous values. RelGridType reads an empty text as 0. No
// row at all changes nothing (one log line as well).
//
// Options: most are kept per bill type under "dlgOrder" + name + the
// OrderList identifier (dlgOrderPrintDirect41); BarCodeSep, GCLInPutType and
// UseFZUnit are shared by every bill type.
#include "bills/order/OrderContext.h"
#include <QList>
#include <QString>

// Reads the OrderList row lngID into ctx (see above). TableName and
// TableProp of the row land in ctx.HeadTable / ctx.LineTable; the caller
// replaces them by the tables of the bill type's rule where it needs them.
// True when every column was read.
bool InitOrderInfo(OrderContext& ctx, long lngID);

// The settings key of a per-bill-type option: "dlgOrder" + name + id.
QString OrderOptionKey(const QString& name, long id);

// Reads the options of ctx.DefID into ctx (defaults: all 0 but ShowCode 1,
// BarCodeSep "Tab键", GCLInPutType 1; UseFZUnit into SysSetting().UseFZUnit).
// A stored text that is not a number reads 0.
void LoadOrderOptions(OrderContext& ctx);
// Writes the options of ctx under ctx.DefID (and the shared keys).
void SaveOrderOptions(const OrderContext& ctx);
// The multi-unit switch: stores "UseFZUnit" and shows (1) or hides (0) the
// auxiliary-unit columns of every grid type in GridDisp of the system
// database. False (nothing written) when the value is already the one in
// force or the update failed (logged).
bool SetUseFZUnit(int value);

// Closing asks whether to save: a changed, unaudited bill outside view and
// find mode, of a type that is not a hospitality bill (2105, 2109, 2110,
// 2205, 2210).
bool UnloadAsksSave(const OrderContext& ctx);
// Closing gives the number the form holds back to the bill type's counter
// only while that number is not used by a stored bill: a new bill not saved.
bool UnloadReleasesNumber(const OrderContext& ctx);
// Closes the form's work on the bill: the number of an unsaved new bill goes
// back (StepOrderNumber with -1, and its reservation released, so the next
// new bill takes it).
void ReleaseOrderNumber(const OrderContext& ctx);

// A new bill (ID 0) renumbered for a new bill date: its number is released,
// the record takes the date and the next number of that date; true when it
// was renumbered. A stored bill keeps its number.
bool RenumberNewOrder(OrderContext& ctx, const QString& billDate);

// Bills of goods lines (types below 60, and the hospitality bills above
// 2000) add and delete goods lines; the money bills 60 to 2000 fee lines.
bool IsGoodsLineBill(long orderType);

// One entry of the line pop-up menu.
struct PopupEntry {
    int id = 0;
    QString caption;
    bool group = false;   // starts a new group (a separator above it)
    bool enabled = true;
};
// The entries of menu kind `kind` for the form's state. noBOM: the product
// has no bills of materials. currentLine: the goods line of the line grid's
// current row (null when it has none), lineRow: that row is a line row (not
// a fixed row). An empty list shows no menu.
QList<PopupEntry> PopupMenuEntries(int kind, const OrderContext& ctx, bool noBOM, const clsMtl* currentLine,
                                   bool lineRow);

// The command of a key binding of the form: key code (ui::vbKeyF3 ...) with
// the shift mask; 0 when the key has no command.
struct OrderKeyBinding {
    int key;
    int shift;
    int id;
};
QList<OrderKeyBinding> OrderKeyBindings();
