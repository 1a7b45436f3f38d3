#pragma once
// Editing the lines of the bill in the form's line grid (ctx.grdPage), in
// place: what may be edited, what a typed cell means for its line, and the
// grid's keys and in-cell buttons.
//
// Goods lines (ctx.PropType 1): every data row keeps its goods line
// (RowMtl); a row without one gets a new line read from its cells, with the
// bill's discount (1 when the bill has none). Before an editor opens,
// LineBeforeEdit says whether the cell stays read-only (computed columns; a
// line loaded as saved only opens RateType, Remark, Agio and, off room
// lines, Amount). When the editor closes, LineValidateEdit takes the grid's
// edit text into the line by column key (exact case): a goods code is
// looked up (an unknown one opens the goods pick list; no choice empties
// the cell), quantities, units (converted through Sys_UnitTran), prices,
// discount, tax and the other members are taken over, and then the row's
// computed cells, the bill totals and the totals row are refreshed and the
// bill is marked changed. A text equal to the cell's changes nothing. The
// questions (a quantity above a source order's open quantity in bill types
// 41 and 48, a unit without a conversion) refuse the edit unless answered
// Yes. The value-list entry "编辑..." opens the type-list dialog of the
// column's classification list and takes the name chosen there.
//
// Fee and voucher lines are handled by FeeEdit.h. Hospitality lines open
// only agio, hourjf, price, originprice and ratetype (any case); what their
// edits do belongs to the hospitality mode, which this system does not have.
//
// Nothing is written to the database here (the save rewrites the lines).
// A failure inside a handler is written to the error log under the
// handler's name ("grdPage_BeforeEdit", "grdPage_ValidateEdit"): the grid
// keeps the typed text and nothing is recomputed.
#include "bills/order/OrderContext.h"
#include <QString>

// The goods line of a data row of the line grid, made from the row's cells
// (and kept as the row's line) when the row has none yet; null outside the
// data rows.
clsMtlPtr LineOfRow(OrderContext& ctx, int row);

// True when the cell (row, col) is to stay read-only.
bool LineBeforeEdit(OrderContext& ctx, int row, int col);

// Takes the edit text of the open editor on (row, col) into the line; true
// refuses it (the editor stays open on the typed text). The edit text may
// be changed (normalised numbers, the code chosen in the pick list); the
// grid stores it into the cell when the edit is not refused.
bool LineValidateEdit(OrderContext& ctx, OrderView& view, int row, int col);

// The common end of a goods-line edit: the line is stored as the row's line
// and no longer counts as saved (edited, when a stored bill is edited), the
// row's computed cells, the bill totals and the totals row are refreshed,
// and the bill is marked changed.
void LineEditTail(OrderContext& ctx, int row, const clsMtlPtr& line);

// ---- the open cell editors ----
// A command of the form takes what the operator typed into an open cell
// editor of the line grid or the detail grid as if Enter closed it (the
// tool-bar buttons take no keyboard, so the editor would stay open with its
// text); false when an edit is refused and its editor stays open: the
// command then does not run.
bool LineCommitEdits(OrderContext& ctx);
// Closes the open cell editors without taking their text (取消, Esc): the
// cells keep what they held. True when an editor was open.
bool LineCancelEdits(OrderContext& ctx);

// ---- the grid's keys ----
enum class LineKeyAction { None, AddGoods, AddFee };
// Key down in the line grid: Backspace, or Delete without Shift, opens the
// current cell's editor empty; Insert adds a line, and so does Down on the
// last row when the setting KeyDownAppend is 1: a goods line in goods bills
// (types below 60 and above 2000), a fee line in money bills, through
// ProcAddDelMtl / ProcAddDelFee (which refuse an audited or executed bill).
// The key code is left for the grid's own handling. Gives the line added.
LineKeyAction LineKeyDown(OrderContext& ctx, OrderView& view, int keyCode, int shift);
// Key up: Enter moves the cell by the operator's Enter-key mode (KeyEnter).
void LineKeyUp(OrderContext& ctx, int keyCode);

// ---- the in-cell buttons ----
enum class LinePick { None, Cleared, Finder, Filled, Failed };
// The goods-code button's picker of row answered text: empty clears the row
// to an empty line; "Find" asks for the goods finder (nothing changes
// here); a code fills the row with a new line of that goods (quantity 1,
// the bill's discount or 1). Then the row is selected, a stock count (type
// 56) refreshes the line's stock figures, and the totals are recomputed;
// the bill is marked changed. A code that no goods has fails and changes
// nothing.
LinePick LineTakePickedGoods(OrderContext& ctx, int row, const QString& text);
// The price dialog's line (confirmed) becomes the row's line; its cells,
// the totals and the changed mark follow.
void LineTakePriceLine(OrderContext& ctx, int row, const clsMtlPtr& line);
