// Keys typed into the bill form's header fields.
#include "bills/forms/dlgOrder.h"
#include "controls/ControlItems.h"

void dlgOrder::WireHeaderKeys(ControlItems&) {}
