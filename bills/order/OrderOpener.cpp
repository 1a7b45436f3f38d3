/*
 * Keeps one replaceable callback for opening an order form; while none is set, opening does
 * nothing.
 */
#include "bills/order/OrderContext.h"

namespace {
OrderOpener& opener()
{
    static OrderOpener o;
    return o;
}
} // namespace

void SetOrderOpener(OrderOpener o)
{
    opener() = std::move(o);
}

void OpenOrderForm(const clsOrderPtr& order, long lngID, long msgID, bool modal)
{
    if (opener())
        opener()(order, lngID, msgID, modal);
}
