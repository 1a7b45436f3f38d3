#include "bills/order/OrderContext.h"
#include "bills/order/LineLoadSave.h"

OrderContext::OrderContext()
{
    m_sync = new LineGridSync(*this, [this] { return grdPage; }, [this] { return grdDetail; });
    connect(this, &BillDocument::flushRequested, this, [this] { PullHeaderEntries(mCtrlItems, *this); });
}

OrderContext::~OrderContext() = default;
