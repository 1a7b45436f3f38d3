// The header events of the bill form (lists, check boxes, spins, focus),
// the answers of the header pickers and the side list.
#include "bills/forms/dlgOrder.h"
#include "bills/order/HeaderEvents.h"
#include "bills/order/LineUpdates.h"
#include "bills/order/SideList.h"
#include "controls/ControlItems.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/tree/TreeModel.h"

// Routes the signals of the header controls and of the side list to free functions that work on
// the shared bill context m_ctx, and hands picker answers on in the same way. WireHeaderEvents
// connects once to the ControlItems collection, whose signals carry the control concerned, and
// then wires the side list. The list's transfer buttons and a double click on it all end in
// cmdSelect_Click. The grid grdLeft has to exist before the wiring, or the list stays without
// handlers.
void dlgOrder::WireHeaderEvents(ControlItems& items)
{
    connect(&items, &ControlItems::Change, this, [this](ControlItem*) {
        // A change signalled before FormLoaded is set does not mark the bill as changed.
        if (m_ctx.FormLoaded)
            m_ctx.Changed = true;
    });
    connect(&items, &ControlItems::UpClick, this, [this](ControlItem* it) {
        if (it)
            HeaderSpin(m_ctx, *it, true);
    });
    connect(&items, &ControlItems::DownClick, this, [this](ControlItem* it) {
        if (it)
            HeaderSpin(m_ctx, *it, false);
    });
    connect(&items, &ControlItems::GotFocus, this, [this](ControlItem* it) {
        if (it)
            HeaderGotFocus(m_ctx, *it);
    });
    connect(&items, &ControlItems::Click, this, [this](ControlItem* it) {
        if (it)
            HeaderClick(m_ctx, *this, *it);
    });
    WireSideList();
}

void dlgOrder::WireSideList()
{
    // A second call would create the buttons again and connect each grid signal twice. Without a
    // grid the flag stays unset, so a later call can still do the wiring.
    if (m_sideWired || !grdLeft)
        return;
    m_sideWired = true;
    m_ctx.grdLeft = grdLeft;
    for (int i = 0; i < 2; ++i) {
        // Both buttons share one name and differ by index: 0 is ">>", 1 is "<<". The index is
        // captured by value, because the loop variable is gone when a click arrives.
        cmdSelect[i] = Create<forms::CommandButton>(QStringLiteral("cmdSelect"), nullptr, i);
        cmdSelect[i]->SetCaption(i == 0 ? QStringLiteral(">>") : QStringLiteral("<<"));
        cmdSelect[i]->SetVisible(false);
        connect(cmdSelect[i], &forms::Control::Click, this, [this, i] { cmdSelect_Click(i); });
    }
    // The cell is ignored in both handlers: the whole list can be edited or none of it.
    connect(grdLeft, &grid::GridModel::BeforeEdit, this, [](int, int, bool& cancel) { cancel = !SideListCanEdit(); });
    connect(grdLeft, &grid::GridModel::StartEdit, this, [](int, int, bool& cancel) { cancel = !SideListCanEdit(); });
    connect(grdLeft, &grid::GridModel::DblClick, this, [this] { cmdSelect_Click(0); });
    connect(grdLeft, &grid::GridModel::MouseDown, this,
            [this](int button, int, double, double) {
                // Button 2 first moves the selection to the row under the mouse. If an open edit
                // there cannot be finished, TakeRowUnderMouse returns false and the press is
                // dropped.
                if (button != 2 || TakeRowUnderMouse(*grdLeft))
                    SideListMouseDown(m_ctx, *this, button);
            });
    connect(grdLeft, &grid::GridModel::AfterCollapse, this,
            [this](int row, int state) { SideListAfterCollapse(m_ctx, row, state); });
    connect(grdLeft, &grid::GridModel::AfterRowColChange, this,
            [this](int oldRow, int, int newRow, int) { SideListAfterRowColChange(m_ctx, oldRow, newRow); });
}

void dlgOrder::cmdSelect_Click(int index) { SideListTransfer(m_ctx, *this, index); }

forms::Form* dlgOrder::PickerOwner() { return this; }
void dlgOrder::InsertTreeGoods()
{
    // Raises the tree's own double click, so the selected node goes through the handler connected
    // in WireInsert.
    if (treeNavigate)
        emit treeNavigate->DblClick();
}
void dlgOrder::ShowLinePopup(int kind) { ShowPopupMenu(kind); }

// An answer without a price is passed on with price 0.
void dlgOrder::SetControlText(const QString& sCode, const QString& sText, int lID) { SetControlText(sCode, sText, long(lID), 0); }
void dlgOrder::SetControlText(const QString& sCode, const QString& sText, long lID, double dPrice)
{
    ::SetControlText(m_ctx, *this, sCode, sText, lID, dPrice);
}
void dlgOrder::UpdateMtlAgio(clsMtl& cMtl, double dAgio, const QString& strAgioList) { ::UpdateMtlAgio(m_ctx, cMtl, dAgio, strAgioList); }
