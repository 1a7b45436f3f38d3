#include "bills/order/LineInsert.h"

void InsertMtl(OrderContext&, OrderView&, const clsMtl&, bool) {}
void ReplaceMtl(OrderContext&, OrderView&, const clsMtl&) {}
void SetMtl(OrderContext&, OrderView&, clsMtl&) {}
bool InsertRelOrderInfo(OrderContext&, OrderView&, grid::GridModel&) { return false; }
bool InsertMtlByRelOrder(OrderContext&, OrderView&, const QString&, long, const QString&, long) { return false; }
bool InsertFeeBySQD(OrderContext&, OrderView&, const QString&, long) { return false; }
void ProcAddDelMtl(OrderContext&, OrderView&, long) {}
void ProcAddDelFee(OrderContext&, OrderView&, long) {}
