// Keys typed into the bill form's header fields: the collection's key-press
// event goes to the header engine (bills/order/HeaderKeys.h).
#include "bills/forms/dlgOrder.h"
#include "bills/order/HeaderKeys.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"

void dlgOrder::WireHeaderKeys(ControlItems& items)
{
    connect(&items, &ControlItems::KeyPress, this,
            [this](ControlItem* item, int& KeyAscii) { mCtrlItems_KeyPress(m_ctx, *this, item, KeyAscii); });
}

void dlgOrder::HeaderFocusNext(ControlItem*)
{
    FocusNext();
}
