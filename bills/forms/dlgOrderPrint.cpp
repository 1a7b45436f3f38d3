// Printing the bill through its report template.
#include "bills/forms/dlgOrder.h"

void dlgOrder::WirePrint() {}
void dlgOrder::ProcPrintPreview(long, long, long, long) {}
db::RecordsetPtr dlgOrder::GetSubRsEx() { return {}; }
db::RecordsetPtr dlgOrder::GetSubRsSel() { return {}; }
