// Keys typed into the bill form's header fields: the collection's key-press
// and focus-leave events go to the header engine (bills/order/HeaderKeys.h).
#include "bills/forms/dlgOrder.h"
#include "bills/order/HeaderKeys.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"

void dlgOrder::WireHeaderKeys(ControlItems& items)
{
    connect(&items, &ControlItems::KeyPress, this,
            [this](ControlItem* item, int& KeyAscii) { mCtrlItems_KeyPress(m_ctx, *this, item, KeyAscii); });
    // Tab or a click elsewhere looks the header goods up as Enter does.
    connect(&items, &ControlItems::LostFocus, this, [this](ControlItem* item) { HeaderFieldLeft(m_ctx, *this, item); });
}

void dlgOrder::HeaderFocusNext(ControlItem*)
{
    FocusNext();
}
