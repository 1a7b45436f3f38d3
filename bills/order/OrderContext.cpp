/*
 * Wires a new bill context: a flush pulls the header entries into the document, and changed totals
 * repaint the header's total fields.
 */
#include "bills/order/OrderContext.h"
#include "bills/order/LineLoadSave.h"
#include "bills/order/OrderCalc.h"

OrderContext::OrderContext()
{
    // The grids are passed as functions because their pointers are still null here; the window
    // sets them later.
    m_sync = new LineGridSync(*this, [this] { return grdPage; }, [this] { return grdDetail; },
                              [this] { return grdSum; });
    connect(this, &BillDocument::flushRequested, this, [this] { PullHeaderEntries(mCtrlItems, *this); });
    connect(this, &BillDocument::totalsChanged, this, [this] { ShowOrderMtlTotals(*this); });
}

OrderContext::~OrderContext() = default;
