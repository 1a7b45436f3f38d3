#pragma once
// Goods entered by code and by scanner in the bill form: the quick-entry
// boxes, the bar-code box (separators, repeats, scale codes, batch
// numbers, anti-counterfeit codes into the detail grid), the batch input of
// a list of codes, and the detail grid's quantities summed into their lines.
//
// The scanner's text is one code or several lines separated by CR LF; each
// line is a code, or a code, the separator and a quantity (a tab for "Tab键",
// "," for "逗号", OrderContext::BarCodeSep). A code already on a line adds
// its quantity to that line (a stock count, type 56, takes the scanned
// count instead and works out the difference to the book stock); a goods
// bar code not yet on the bill adds a line through InsertMtl; a code no
// goods carries is read as an electronic scale's code (ParseScaleBarCode:
// goods code, weight, money). With SysIni().AnitCodeMode 2 the box takes
// batch numbers (8 characters) and position codes (10 or 11); with the
// anti-counterfeit option (BarCodeMode) it takes package codes
// (bills/order/AntiCode.h).
//
// Every change of lines marks the bill changed and ends with the totals.
// An Enter on an empty box does nothing. Failures are written to the error
// log under the procedure ("InsertMtlByCode", "InsertMtlByCodeOne",
// "GridImpMtlByBarCode"); lines handled before stay, with their totals.
#include "bills/order/OrderContext.h"
#include <QDateTime>
#include <QString>

namespace grid { class GridModel; }

// What the operator typed into the manual quick-entry boxes.
struct QuickEntry {
    QString code;     // txtCLCode
    QString amount;   // txtAmount
    QString price;    // txtPrice
    QString barCode;  // txtBarCode
};

// What the code look-up writes back into the manual boxes.
struct QuickGoods {
    bool found = false; // a goods of the code exists (the focus moves on)
    QString code;       // the code looked up (a pick may have changed it)
    QString name;
    QString unit;
    QString price;      // cost price on a stock-in bill, else the selling price
};

// Enter in the manual code box: the goods of the code; an unknown code opens
// the pick list (OrderView::PickInputCode) and looks the chosen code up.
QuickGoods LookUpInputCode(OrderContext& ctx, OrderView& view, const QString& code);

// Adds one line from the manual boxes (an unknown code opens the pick list
// first; in.code takes the chosen one). False when no goods was found:
// nothing is added and nothing is shown. A quantity or price box holding a
// number no line can take (not finite, beyond the stored column) is told,
// naming the box, before anything else; nothing is added.
bool InsertMtlByInput(OrderContext& ctx, OrderView& view, QuickEntry& in);

// Enter in the bar-code box with its text: true when the box is to be
// emptied (the scan was handled); false leaves the text (an empty box, a
// batch number already on the bill, a failure).
// On a refused line, rest (when given) receives the lines from that one on:
// the lines before it are taken already, so the box keeps only what is left.
bool InsertMtlByCode(OrderContext& ctx, OrderView& view, const QString& text, QString* rest = nullptr);

// One scanned code with its quantity (a scale code's weight comes back in
// qty): true when a line was changed or added.
bool InsertMtlByCodeOne(OrderContext& ctx, OrderView& view, const QString& code, double& qty);
// The same noting what changed into delta (the totals of one Enter).
class ScanDelta;
bool InsertMtlByCodeOne(OrderContext& ctx, OrderView& view, const QString& code, double& qty, ScanDelta* delta);

// The batch-number mode of the box: true when the box is to be emptied.
bool InsertMtlByPiHao(OrderContext& ctx, OrderView& view, const QString& text);

// The codes of the selected rows of grdSrc (column "BarCode", in selection
// order), each a line of the chosen goods (stock in and neutral bills) or of
// the stored line of its code (stock out); refusals go to the scan log,
// which is opened when it is not empty. Returns the number of lines added,
// -1 when nothing was imported (no goods chosen, a failure).
int GridImpMtlByBarCode(OrderContext& ctx, OrderView& view, grid::GridModel& grdSrc, const QuickEntry& in);
// The scan log path for a moment: the log folder + "yy-mm-dd_hhmmss.txt".
QString ScanLogPath(const QDateTime& when);

// Sums the detail-grid quantities of goods sCode into its first line.
void UpdateMtlAmountByDetail(OrderContext& ctx, OrderView& view, const QString& sCode);
// A quantity typed into the detail grid's Amount cell (row, col): the cell
// takes its number and the goods' line the sum. False for another column,
// and for a number no line can take (not finite, beyond the stored
// quantity): that is told naming the cell, and refused is set (the editor
// stays open on the typed text).
bool DetailAmountEdited(OrderContext& ctx, OrderView& view, int row, int col, const QString& editText,
                        bool* refused = nullptr);
// The line pop-up command "修改数量" (no effect of its own).
void ProcEditMtlAmount(OrderContext& ctx, OrderView& view);

// The pop-up menu kind of a right click on the line grid and on the detail grid.
int LinePopupKind(long msgID, long gridTypeC);
int DetailPopupKind(long gridTypeD);
