#pragma once
// The detail lines of the record input form's sub-record grid (ctx.SubGrid)
// that come from other records: assets (or employees) picked for the sheet,
// asset bar codes typed or scanned into the bar-code box, and the lines the
// related-document picker hands over from its list. Goods lines are the
// form's own (they need the goods line record); their look-ups of a line by
// column use FindLine too.
//
// Columns are found by key (letter case not counting); a column the grid
// lacks is left out. A line copied from a record never takes the record's
// ID into its own ID cell: a new line has no ID until the save gives it one,
// so that a stored line of the same number is not overwritten. After every
// line added here the line's quantities are recomputed by the asset rules
// and the header totals follow the grid (inputrules::UpdateTotalFromGrid).
// Statements bind every value.
#include "core/Result.h"
#include "records/InputContext.h"
#include <QList>
#include <QString>

namespace db { class Recordset; }

namespace inputdetail {

// The first data row whose cell in the column of the key equals text
// (compared as typed); -1 when none or the grid has no such column.
int FindLine(const grid::GridModel& g, const QString& key, const QString& text);

// The quantities of an asset record that decide a new line's quantity.
struct AssetFigures {
    double amount = 0;     // Amount: registered
    double amountIn = 0;   // AmountIn: already in
    double amountOut = 0;  // AmountOut: already out
    double amountKC = 0;   // AmountKC: in stock
    double amountDJ = 0;   // AmountDJ
    double amountCZ = 0;   // AmountCZ: disposed
    QString ioType;        // the record's own ZCIOType (the disposal sheet reads it)
};
// The quantity a new line of the sheet moves (its AmountEx): on a stock-take
// sheet (5036) the quantity given; on a disposal sheet (5106) by the
// record's own in/out kind what is left after the quantities handed out
// (handed) and disposed ("入库" AmountOut, "直接领用" AmountDJ, else the
// quantity given); on the other sheets by the header's in/out kind what is
// left to move: "入库" Amount - AmountIn, "直接领用" Amount - AmountOut,
// "出库" the stock, any other kind the registered quantity.
double NewLineQuantity(long gridType, const QString& headerIOType, const AssetFigures& f, double given, double handed);

// The current record of rs becomes a new line after the grid's current row:
// its fields into the columns of the same key (not ObjID, AmountEx, Memo,
// IOState, SumPrice, nor the line's own ID and relation cells), ObjID the
// record's ID, AmountEx and AmountDiff the quantity (NewLineQuantity; amount
// is the quantity given and is set to the line's), IOState "完好",
// OutDepartMent the record's NewDepartMent; the row's data the record's ID.
// Nothing when rs has no record or a line holds its Code already; on the
// asset-need sheet (4051) a scrapped asset is refused with a warning.
// Returns the new row, or -1.
int InsertRelObjRow(InputContext& ctx, db::Recordset* rs, double& amount);

// A detail pick (a picker's SetControlText while no field is chosen): the
// record id of relTable (the form's related table) as a new line, unless a
// line holds code already. Returns the new row, or -1.
int InsertRelObjByID(InputContext& ctx, const QString& relTable, const QString& code, long id);

// One asset bar code with its quantity: a line that holds the bar code gets
// the quantity as its AmountEx (it replaces the one before) and the
// difference to its Amount; else the asset of that bar code (EquipMent)
// becomes a new line with the quantity. A bar code no asset has adds
// nothing. Returns the line's row, or -1.
int InsertSBBarCodeEx(InputContext& ctx, const QString& barCode, double& amount);

// One line of the bar-code box: a bar code, or a bar code, a comma and a quantity.
struct BarCodeLine {
    QString barCode;
    double amount = 1;
};
// The box's text split at its line ends (CR LF, or LF alone); an empty text
// is one empty bar code. Fails naming the line whose quantity is no number;
// the lines before it are in lines.
Result ParseBarCodeLines(const QString& text, QList<BarCodeLine>& lines);
// The asset bar codes of the box, in order (InsertSBBarCodeEx each). A
// failure (a quantity that is no number) is logged under "InsertSBByBarCode"
// and returned; the lines before it stay in the grid. The header totals
// follow in either case.
Result InsertSBByBarCode(InputContext& ctx, const QString& text);

// The lines the related-document picker hands over: its selected rows (the
// selection list from the last entry to the first) appended at the end of
// the grid, every cell whose column key the grid has at an index above 0,
// ID "0" and RelID the source row's ID; then the header totals. Returns the
// count copied, 0 when the source has no selected row. A source ID that is
// no whole number ends the copy with a failure (logged under
// "InsertRelOrderInfo"); the rows appended before stay.
Result InsertRelOrderInfo(InputContext& ctx, const grid::GridModel& src, int& copied);

// The line (row) recomputed by the asset rules, then the header totals.
void LineAdded(InputContext& ctx, int row);

}  // namespace inputdetail
