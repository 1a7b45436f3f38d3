#pragma once
// Header values that apply to every goods line of the bill form (quantity
// ratio, tax rate, discount and the like: UpdateAllMtlByKey) and the
// discount of one line from the bill's discount and its goods-group
// discount list (UpdateMtlAgio).
#include "bills/order/OrderContext.h"
#include <QString>

void UpdateAllMtlByKey(OrderContext& ctx, OrderView& view, const QString& strKey, double dValue);
void UpdateMtlAgio(OrderContext& ctx, clsMtl& cMtl, double dAgio, const QString& strAgioList);
