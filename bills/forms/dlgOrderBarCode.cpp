// The quick-entry boxes, the bar-code box, the detail grid and the batch
// input of bar codes.
#include "bills/forms/dlgOrder.h"
#include "bills/order/BarCodeInput.h"

void dlgOrder::WireBarCode() {}
void dlgOrder::ProcEditMtlAmount() { ::ProcEditMtlAmount(m_ctx, *this); }
void dlgOrder::ProcImpBarCodeList() {}
void dlgOrder::GridImpMtlByBarCode(grid::GridModel&) {}
