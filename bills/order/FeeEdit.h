#pragma once
// Editing the fee lines of a money bill and the lines of a voucher in the
// bill form's line grid (after the common start of LineValidateEdit,
// LineEdit.h).
//
// Fee lines (ctx.PropType 2): each row keeps its fee record (clsFee). The
// amounts received or paid by this bill (BCSFMoney, BCJHMoney) may not pass
// what the settled source bill still has outstanding (WSFMoney): such an
// edit is refused with "本次收付金额不能大于未收付的金额"; a line without a
// source bill has no limit. Remark, Memos, FeeType and FeeName take the text
// as typed; the other columns change no member. Every accepted edit
// refreshes the fee totals (CalcOrderFeePrice with an empty key) and marks
// the bill changed, also when the value stayed the same.
//
// Voucher lines (ctx.PropType 4, no record): a debit amount empties the
// credit amount of its row and the reverse; then the totals row is
// refreshed and the bill is marked changed.
//
// A failure (a row without its fee record) is written to the error log
// under "grdPage_ValidateEdit"; the grid keeps the typed text, records and
// totals stay as they were.
#include "bills/order/OrderContext.h"

// True refuses the edit of (row, col).
bool FeeValidateEdit(OrderContext& ctx, OrderView& view, int row, int col);
void VoucherValidateEdit(OrderContext& ctx, int row, int col);
