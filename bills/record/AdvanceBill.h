#pragma once
// The advance receipt or payment bill of an order (purchase order 1 ->
// payment 71, sales order 2 -> receipt 81): replaces the advance bill the
// order generated before (and only that one) by one carrying the order's
// advance. Runs inside the caller's transaction (the audit's).
//
// The advance bill of an order is the bill of type 71 / 81 whose OldCode (and
// RelBillCode) is the order's Code; its one fee line names the order as its
// source (RelBillCode, RelOrderType). Only that bill is replaced: money bills
// the operator made against the order stay.
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// made is true when an advance bill was written; types other than 1 and 2
// make none and remove nothing. dateText is the bill form's date, for the
// numbering. A failure of any step (the removal, the numbering, the header,
// the fee line) is returned: the caller's transaction takes all of it back.
Result BuildYUSFKOrder(db::Connection& c, clsOrder& order, const QString& dateText, bool& made);
