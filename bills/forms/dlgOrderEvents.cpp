// The header events of the bill form (lists, check boxes, spins, focus),
// the answers of the header pickers and the side list.
#include "bills/forms/dlgOrder.h"
#include "bills/order/LineUpdates.h"
#include "controls/ControlItems.h"

void dlgOrder::WireHeaderEvents(ControlItems& items)
{
    connect(&items, &ControlItems::Change, this, [this](ControlItem*) {
        if (m_ctx.FormLoaded)
            m_ctx.Changed = true;
    });
}

void dlgOrder::SetControlText(const QString& sCode, const QString& sText, int lID) { SetControlText(sCode, sText, long(lID), 0); }
void dlgOrder::SetControlText(const QString&, const QString&, long, double) {}
void dlgOrder::UpdateMtlAgio(clsMtl& cMtl, double dAgio, const QString& strAgioList) { ::UpdateMtlAgio(m_ctx, cMtl, dAgio, strAgioList); }
