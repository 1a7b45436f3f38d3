#include "bills/order/BarCodeInput.h"

void UpdateMtlAmountByDetail(OrderContext&, OrderView&, const QString&) {}
void ProcEditMtlAmount(OrderContext&, OrderView&) {}
