#pragma once
// Commands over several goods lines of the bill form: consecutive unique
// codes (ProcAutoPiHao), one discount for the selected lines
// (ProcBacthEdit with "Agio") and the picture command without effect
// (ProcSeeImg).
//
// ProcAutoPiHao numbers every goods line of the grid in grid order, going on
// from the numerically largest code that the other bills of the bill type
// store (codes that are no number are passed over and left as they are;
// nothing of another bill is written). The codes are whole numbers of at
// least 8 digits ("00000001"); they reach the database when the bill is
// saved. A largest code beyond the range of a whole number ends the command
// before any line changes (logged).
//
// ProcBacthEdit("Agio") asks for one discount rate ("打折比例") and gives it
// to the selected goods lines, then recomputes the amounts and the totals.
// Without a selection it warns ("请选择要打折的数据行！") and still asks; a
// rate of 0 changes nothing; an answer that is no number (also Cancel) ends
// the command before any line changes (logged).
//
// Both mark the bill changed when a line changed. Failures are written to
// the error log under "dlgOrder" with the procedure's name.
#include "bills/order/OrderContext.h"
#include <QString>

namespace db { class Connection; }

void ProcAutoPiHao(OrderContext& ctx, OrderView& view);
void ProcBacthEdit(OrderContext& ctx, OrderView& view, const QString& strField);
void ProcSeeImg(OrderContext& ctx, int kind);

// The numerically largest unique code of the other bills of the type (0 when
// none is a number); false when the look-up failed.
bool LargestUniqueCode(db::Connection& c, long orderType, const QString& billCode, double& largest);
// n as a unique code: at least 8 digits, zero-padded on the left.
QString UniqueCodeText(long long n);
