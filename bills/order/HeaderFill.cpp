#include "bills/order/HeaderFill.h"

void UpdateCtrlByRs(OrderContext&, OrderView&, db::Recordset&) {}
void UpdateCustomerInfo(OrderContext&, OrderView&) {}
void UpdateVenderInfo(OrderContext&, OrderView&) {}
