// The related-order tool bar of the bill form: the reference button and its
// menu of source kinds, the review and size buttons, and the opening of the
// related-bill picker over the bill.
#include "bills/forms/dlgOrder.h"
#include "bills/forms/dlgRelOrder.h"
#include "bills/order/BillWindows.h"
#include "bills/order/LineInsert.h"
#include "bills/order/OrderOps.h"
#include "bills/order/RelOrder.h"
#include "controls/ControlItem.h"
#include "core/ErrorLog.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSize.h"
#include "platform/commandbars/Toolbar.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"

namespace {

// The key is lower-cased first, so "Add" and "add" take the same branch, and a key that matches no
// branch does nothing. An exception thrown here is caught and logged in the lambda that WireRel
// connects.
void relButtonClick(dlgOrder& f, const QString& keyIn)
{
    const QString key = keyIn.toLower();
    OrderContext& ctx = f.Context();
    if (key == QLatin1String("add") || key == QLatin1String("delete")) {
        const long how = key == QLatin1String("add") ? 2 : 4;
        // Order types 60 to 2000, both ends included, go to the fee routine and the rest to the
        // goods routine: 59 and 2001 reach ProcAddDelMtl, 60 and 2000 reach ProcAddDelFee.
        if (ctx.OrderType < 60 || ctx.OrderType > 2000)
            ProcAddDelMtl(ctx, f, how);
        else
            ProcAddDelFee(ctx, f, how);
    } else if (key == QLatin1String("addlike")) {
        HotelModeWins().ReturnLine(ctx, f);
    } else if (key == QLatin1String("relorder")) {
        // The button itself names no source kind, so 0 is passed. ProcRelOrder takes a reference
        // and writes back the kind it settled on, hence the variable.
        long relType = 0;
        f.ProcRelOrder(relType);
    } else if (key == QLatin1String("auth")) {
        ProcAuth(ctx, f, 2);
    } else if (key == QLatin1String("sizecols")) {
        if (f.chkGCLInPutType)
            f.chkGCLInPutType->SetValue(forms::CheckBox::vbUnchecked);
        grid::GridModel* g = f.grdPage;
        // The row must be above 0 and past the fixed rows before its goods line is looked up.
        // Without a line both grids keep their size columns.
        if (g && g->Row() > 0 && g->Row() >= g->FixedRows())
            if (clsMtlPtr line = RowMtl(*g, g->Row())) {
                GridUpdateSizeColList(line->SizeGroupID, f.grdPage, false);
                GridUpdateSizeColList(line->SizeGroupID, f.grdSum, true);
            }
    } else if (key == QLatin1String("printnew")) {
        f.ProcPrintPreview(0, 0, 0, 1);
    }
}

// Each "rel" key stands for one relation number passed to ProcRelOrder. "preorder" opens another
// window and returns early, and an unknown key returns before the picker can open.
void relMenuClick(dlgOrder& f, const QString& keyIn)
{
    const QString key = keyIn.toLower();
    long relType = 0;
    if (key == QLatin1String("preorder")) {
        BillWins().ShowFindOrder(&f, f.Context().OrderType);
        return;
    }
    if (key == QLatin1String("relcgjh"))
        relType = 4;
    else if (key == QLatin1String("relcgsq"))
        relType = 9;
    else if (key == QLatin1String("relxsdd"))
        relType = 2;
    else if (key == QLatin1String("relfksq"))
        relType = 101;
    else
        return;
    f.ProcRelOrder(relType);
}

} // namespace

// Call this once per form: the disconnects remove the form's own slots, not the lambdas, so a
// second call would make each click run twice.
void dlgOrder::WireRel()
{
    // The related-order bar has its own handlers: the form's tool-bar
    // handler is for the top bars.
    disconnect(tbrRelOper, &cmdbars::Toolbar::ButtonClick, this, &dlgOrder::tbrTop_ButtonClick);
    disconnect(tbrRelOper, &cmdbars::Toolbar::ButtonMenuClick, this, &dlgOrder::tbrTop_ButtonMenuClick);
    // The exception is stopped inside the lambda because Qt does not support exceptions that leave
    // a slot.
    connect(tbrRelOper, &cmdbars::Toolbar::ButtonClick, this, [this](cmdbars::ToolbarButton* b) {
        try {
            relButtonClick(*this, b->Key());
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("tbrRelOper_ButtonClick"), b->Key());
        }
    });
    connect(tbrRelOper, &cmdbars::Toolbar::ButtonMenuClick, this, [this](cmdbars::ButtonMenu* m) {
        try {
            relMenuClick(*this, m->Key());
        } catch (const std::exception& e) {
            rt::Err().Set(e);
            WriteErrorLog(this, QStringLiteral("tbrRelOper_ButtonMenuClick"), m->Key());
        }
    });
}

bool dlgOrder::IsExistRelOrder() const { return ::IsExistRelOrder(m_ctx.OrderType); }

// The argument goes in as the wanted kind and comes back as the one PrepareRelOrder settled on; it
// stays unchanged when the call is refused.
void dlgOrder::ProcRelOrder(long& lngRelType)
{
    try {
        QString caption;
        if (tbrRelOper && tbrRelOper->Buttons().Exists(QStringLiteral("relorder")))
            caption = tbrRelOper->Buttons().Item(QStringLiteral("relorder"))->Caption();
        const RelOrderCall call = PrepareRelOrder(m_ctx.OrderType, lngRelType, m_ctx.mCtrlItems, caption);
        if (!call.ok) {
            ui::MsgBox(call.message, ui::vbExclamation);
            if (call.focus)
                call.focus->SetFocus();
            return;
        }
        lngRelType = call.relType;
        // The picker lives on the stack, which works because the modal Show returns after the
        // operator has finished. Init and SetRelOrderType come before Show, since the list is
        // built from their values while the form loads.
        dlgRelOrder picker;
        picker.Init(call.vender, call.customer, m_ctx.OrderType, qlonglong(m_ctx.RelGridType), this);
        picker.SetRelOrderType(lngRelType);
        QWidget* owner = ui::MainShell().OwnerWindow();
        picker.Show(forms::vbModal, owner ? owner : this);
        if (picker.IsShown())
            picker.Unload();
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(this, QStringLiteral("ProcRelOrder"));
    }
}
