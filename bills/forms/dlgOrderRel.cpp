// The related-order tool bar of the bill form.
#include "bills/forms/dlgOrder.h"
#include "bills/order/RelOrder.h"

void dlgOrder::WireRel() {}
bool dlgOrder::IsExistRelOrder() const { return ::IsExistRelOrder(m_ctx.OrderType); }
void dlgOrder::ProcRelOrder(long&) {}
