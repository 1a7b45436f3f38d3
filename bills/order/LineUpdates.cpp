#include "bills/order/LineUpdates.h"

void UpdateAllMtlByKey(OrderContext&, OrderView&, const QString&, double) {}
void UpdateMtlAgio(OrderContext&, clsMtl&, double, const QString&) {}
