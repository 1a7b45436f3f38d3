#pragma once
// The advance receipt or payment bill of an order (purchase order 1 ->
// payment 71, sales order 2 -> receipt 81): replaces the advance bill the
// order generated before (and only that one) by one carrying the order's
// advance. Runs inside the caller's transaction (the audit's).
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// made is true when an advance bill was written; types other than 1 and 2
// make none. dateText is the bill form's date, for the numbering.
Result BuildYUSFKOrder(db::Connection& c, clsOrder& order, const QString& dateText, bool& made);
