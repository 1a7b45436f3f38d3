#pragma once
// Commands over several goods lines of the bill form: consecutive unique
// codes (ProcAutoPiHao), one discount for the selected lines
// (ProcBacthEdit with "Agio") and the picture command without effect
// (ProcSeeImg).
#include "bills/order/OrderContext.h"
#include <QString>

void ProcAutoPiHao(OrderContext& ctx, OrderView& view);
void ProcBacthEdit(OrderContext& ctx, OrderView& view, const QString& strField);
void ProcSeeImg(OrderContext& ctx, int kind);
