#pragma once
// Moving between the bills of the form's type: first (0), previous (1),
// next (2), last (3) among the bills the user may see (own bills only
// without the audit right while OnlySeeMe is 1; the permitted warehouses).
#include "bills/order/OrderContext.h"

void FindOrder(OrderContext& ctx, OrderView& view, long direction);
