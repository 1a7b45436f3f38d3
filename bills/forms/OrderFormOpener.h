#pragma once
// Opening bill forms from code: the opener of the bill form engine
// (SetOrderOpener) that shows a generated bill in a new dlgOrder over the
// main window, and the opening of a new bill form of a bill type.
#include "bills/order/OrderContext.h"

class dlgOrder;
class QWidget;

// Installs the opener: a new dlgOrder, Init with the bill and lngID, the
// permission object when given, shown modeless (released when it closes) or
// modal (released after it closed).
void InstallOrderFormOpener();

// Shows a form made and initialised by the caller over owner; a modeless
// form is released when it closes, a modal one once Show returned.
void ShowOrderForm(dlgOrder* form, bool modal, QWidget* owner);
