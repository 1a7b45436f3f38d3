// Lines put into the bill form from outside its grid: pickers, the goods
// tree, related bills; adding and deleting lines; the grid's cell editors.
#include "bills/forms/dlgOrder.h"
#include "bills/order/LineInsert.h"

void dlgOrder::WireInsert() {}
void dlgOrder::SetMtl(const clsMtl& cMtl)
{
    clsMtl copy = cMtl;
    ::SetMtl(m_ctx, *this, copy);
}
void dlgOrder::InsertMtl(const clsMtl& tMtl, bool bAddRow) { ::InsertMtl(m_ctx, *this, tMtl, bAddRow); }
void dlgOrder::ReplaceMtl(const clsMtl& tMtl) { ::ReplaceMtl(m_ctx, *this, tMtl); }
bool dlgOrder::InsertRelOrderInfo(grid::GridModel& grdSrc) { return ::InsertRelOrderInfo(m_ctx, *this, grdSrc); }
bool dlgOrder::InsertMtlByRelOrder(const QString& sCode, long lngOrderType, const QString& sCLCode, long lID)
{
    return ::InsertMtlByRelOrder(m_ctx, *this, sCode, lngOrderType, sCLCode, lID);
}
bool dlgOrder::InsertFeeBySQD(const QString& sCode, long lngOrderType) { return ::InsertFeeBySQD(m_ctx, *this, sCode, lngOrderType); }
