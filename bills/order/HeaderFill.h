#pragma once
// The counterpart of the bill form filled from its stored row: a customer
// or member (UpdateCtrlByRs with the row, UpdateCustomerInfo), a vendor
// (UpdateVenderInfo): the header record, the dependent header fields and,
// where the counterpart carries a discount or grade, the goods lines.
#include "bills/order/OrderContext.h"

namespace db { class Recordset; }

void UpdateCtrlByRs(OrderContext& ctx, OrderView& view, db::Recordset& rs);
void UpdateCustomerInfo(OrderContext& ctx, OrderView& view);
void UpdateVenderInfo(OrderContext& ctx, OrderView& view);
