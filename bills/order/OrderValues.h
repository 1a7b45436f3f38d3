#pragma once
// The bill form's check of the bill's values before its save writes
// anything (bills/record/BillValueChecks.h): a refusal is shown (warning box,
// the line it names made the current line) and the save stops.
#include "bills/order/OrderContext.h"

// True when the bill of the form may be written; the goods lines'
// quantities are rounded to the stored places.
bool CheckOrderValues(OrderContext& ctx, OrderView& view);
