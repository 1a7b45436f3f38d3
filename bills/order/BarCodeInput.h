#pragma once
// Goods entered by code and by scanner in the bill form: the quick-entry
// boxes, the bar-code box (separators, repeats, scale codes, batch
// numbers, anti-counterfeit codes into the detail grid), the batch input of
// a list of codes, and the detail grid's quantities summed into their lines.
#include "bills/order/OrderContext.h"
#include <QString>

// Sums the detail-grid quantities of goods sCode into its line(s).
void UpdateMtlAmountByDetail(OrderContext& ctx, OrderView& view, const QString& sCode);
// The line pop-up command "修改数量".
void ProcEditMtlAmount(OrderContext& ctx, OrderView& view);
