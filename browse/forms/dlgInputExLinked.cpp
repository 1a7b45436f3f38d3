// Picks of the record input form that are meant for its detail grid: a
// picker's SetControlText while no field is chosen (the detail tool bar
// empties the chosen field before it opens its pickers) makes the picked
// asset or employee a detail line. Picks into fields are the engine's
// (records/InputFormPick.h).
#include "browse/forms/dlgInputEx.h"
#include "records/InputDetail.h"

bool dlgInputEx::TakeDetailPick(const QString& sCode, const QString&, int lID)
{
    if (!m_ctx.SelKey.isEmpty() || m_st.GridTypeC <= 0 || m_st.ViewOnly() || !grdPage)
        return false;
    if (inputdetail::InsertRelObjByID(m_ctx, m_st.TableRel, sCode, lID) >= 0 && mblnElcInit)
        m_st.Changed = true;
    return true;
}
