#include "bills/order/LineBatch.h"

void ProcAutoPiHao(OrderContext&, OrderView&) {}
void ProcBacthEdit(OrderContext&, OrderView&, const QString&) {}
void ProcSeeImg(OrderContext&, int) {}
