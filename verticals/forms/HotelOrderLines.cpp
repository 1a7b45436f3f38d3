/*
 * Handles the commands on a single consumption line by placing two static service objects in front
 * of those installed before them. A command finds its stay through the form's context, asks what
 * it needs through modal boxes, and leaves the billing work to functions declared elsewhere.
 * Afterwards the grid, the totals and the header boxes are brought into line with the result. The
 * pickers run as modal forms that get the calling form, so that the chosen entry can come back to
 * it.
 */
#include "verticals/forms/HotelOrderLines.h"
#include "bills/forms/dlgOrder.h"
#include "bills/order/BillWindows.h"
#include "bills/order/HotelMode.h"
#include "bills/order/OrderCalc.h"
#include "browse/forms/dlgCustomer.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "goods/line/MtlGrid.h"
#include "grids/GridSum.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include "verticals/HotelBilling.h"
#include "verticals/clsHotel.h"
#include "verticals/forms/HotelOrder.h"
#include "verticals/forms/HotelTickets.h"
#include <QPointer>

// Both strings are written only when the box closes with mRet 1; after a cancel the caller's
// values stay as they were.
bool DialogLineQuestions::AskSupervisor(QString& user, QString& pwd)
{
    dlgInput dlg;
    dlg.Init(11, LoginUser().UserName);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.mRet != 1)
        return false;
    user = dlg.cmbField->Text();
    pwd = dlg.txtEdit->Text();
    return true;
}

bool DialogLineQuestions::AskRateType(int& rateType)
{
    dlgInput dlg;
    dlg.Init(4);
    dlg.Show(forms::vbModal, ui::MainShell().OwnerWindow());
    if (dlg.mRet != 1)
        return false;
    // The list index is -1 when nothing is chosen, which counts as a cancel. What goes back is the
    // item data of the entry, not its position in the list.
    const int i = dlg.cmbEdit->ListIndex();
    if (i < 0)
        return false;
    rateType = dlg.cmbEdit->ItemData(i);
    return true;
}

// The pointer is borrowed: the state in the context goes on owning the record, so don't delete it
// or keep it beyond that state.
clsHotel* WorkingStayOf(const OrderContext& ctx)
{
    if (!ctx.HotelMode || !ctx.HotelState)
        return nullptr;
    if (const auto* st = dynamic_cast<const HotelFormState*>(ctx.HotelState.get()))
        return st->working.get();
    return ctx.HotelState->WorkingStay().get();
}

// Only a HotelFormState keeps a caller record; with another kind of state this is null even where
// WorkingStayOf finds a stay.
const clsHotel* CallerStayOf(const OrderContext& ctx)
{
    if (!ctx.HotelMode || !ctx.HotelState)
        return nullptr;
    if (const auto* st = dynamic_cast<const HotelFormState*>(ctx.HotelState.get()))
        return st->caller.get();
    return nullptr;
}

namespace {

// The browse form's list of product softID as a modal picker over the caller.
void ShowPickList(forms::Form* caller, long softID, const QString& caption)
{
    auto* f = new dlgCustomer;
    // Nothing here deletes the picker directly: its own Unloaded signal schedules that, once
    // control is back in the event loop.
    QObject::connect(f, &forms::Form::Unloaded, f, &QObject::deleteLater);
    f->Init(softID, caller);
    if (f->mstrCaption.isEmpty())
        f->SetParm(caption);
    f->SetHideToolBar(1);
    f->SetShowProp(false);
    // Every entry at once, whatever group was chosen last: the technicians'
    // queue runs over the whole list, a free room may be in any group.
    f->SetHideTreeGroup(1);
    f->SetLoadAll(1);
    // The picker can be unloaded and destroyed while the modal loop still runs; the guarded
    // pointer then turns null, where a plain one would dangle.
    QPointer<dlgCustomer> keep(f);
    f->Show(forms::vbModal, caller ? static_cast<QWidget*>(caller) : ui::MainShell().OwnerWindow());
    // A picker that was merely hidden is still loaded and goes through Unload; one already
    // unloaded is only scheduled for deletion, and asking for that twice does no harm.
    if (keep && keep->IsLoaded())
        keep->Unload();
    else if (keep)
        keep->deleteLater();
}

} // namespace

void ShowTechnicianList(forms::Form* caller) { ShowPickList(caller, 262, QStringLiteral("技师资料")); }

void ShowRoomList(forms::Form* caller) { ShowPickList(caller, 264, QStringLiteral("房间资料")); }

namespace {

QString StayCode(const OrderContext& ctx)
{
    const clsHotel* stay = WorkingStayOf(ctx);
    return stay ? stay->Code : QString();
}

class HotelLineCommands : public ForwardingHotelMode {
public:
    void GiftLine(OrderContext& ctx, OrderView& form) override
    {
        DialogLineQuestions ask;
        ProcZDMtl(ctx, form, StayCode(ctx), ask);
    }

    void ReturnLine(OrderContext& ctx, OrderView& form) override { ProcTDMtl(ctx, form, StayCode(ctx)); }

    void StopTiming(OrderContext& ctx, OrderView& form) override
    {
        // The question and the message are shown over the main window; the
        // form the operator works in comes back to the front after them.
        struct FrontAgain {
            // The destructor runs on every return below, early ones included. The guarded pointer
            // covers a form that is destroyed while a box is open.
            QPointer<QWidget> w;
            ~FrontAgain()
            {
                if (w && w->isVisible()) {
                    w->raise();
                    w->activateWindow();
                }
            }
        } front{dynamic_cast<QWidget*>(&form)};
        grid::GridModel* g = ctx.grdPage;
        // Without a grid the row is -1; heading rows and rows past the end are turned away too, so
        // RowMtl gets only a line row.
        const int row = g ? g->Row() : -1;
        if (!g || row < g->FixedRows() || row >= g->Rows())
            return;
        const clsMtlPtr m = RowMtl(*g, row);
        if (!m)
            return;
        if (!m->IsSaved) {
            ui::MsgBox(QStringLiteral("还未保存，不能停止计费！"), ui::vbExclamation);
            return;
        }
        // The command is a toggle: a StopJS of 1 becomes 0 and restarts the clock, any other value
        // becomes 1 and stops it.
        const int stop = m->StopJS == 1 ? 0 : 1;
        const QString ask = stop == 1 ? QStringLiteral("停止计时后，将不再自动计算消费时间，确定要停止吗？")
                                      : QStringLiteral("重新计时后，30秒后将会计算消费时间，确定要重新计时吗？");
        if (ui::MsgBox(ask, ui::vbOKCancel + ui::vbQuestion) != ui::vbOK)
            return;
        db::Connection* c = gDbAdo();
        if (!c)
            return;
        bool changed = false;
        if (const Result r = ProcEditStopJS(*c, *m, stop, &changed); !r) {
            WriteErrorLog("mdlHotel", QStringLiteral("ProcEditStopJS"), {}, r.reason);
            ui::MsgBox(r.reason, ui::vbExclamation);
            return;
        }
        // Success without a change ends silently: no redraw and no success message.
        if (!changed)
            return;
        // The row is rewritten first, because the sum row is worked out from the grid; the bill's
        // total follows.
        UpdateMtlToGrid(*g, m, row, true);
        if (ctx.grdSum)
            GridCalcSumRow(g, ctx.grdSum);
        CalcOrderMtlPrice(ctx);
        ui::MsgBox(QStringLiteral("信息修改成功!"), ui::vbInformation);
    }

    void ShowTechnicianPicker(OrderContext& ctx, OrderView& form) override
    {
        (void)ctx;
        // A view that is no forms::Form gives null here, and the picker then opens over the main
        // window.
        ShowTechnicianList(dynamic_cast<forms::Form*>(&form));
    }

    void ShowRoomPicker(OrderContext& ctx, OrderView& form) override
    {
        (void)ctx;
        ShowRoomList(dynamic_cast<forms::Form*>(&form));
    }

    void InsertMtlEx(OrderContext& ctx, OrderView& form, const QString& code, const QString& name,
                     const QString& queue) override
    {
        DialogLineQuestions ask;
        TechnicianNote note;
        // The leading :: picks the free function; without it the name would find this member
        // instead. Without a note the stay and its boxes keep their values.
        if (!::InsertMtlEx(ctx, form, code, name, queue, ask, &note) || !note.set)
            return;
        // The note goes into the record and the header boxes alike: saving reads the boxes back
        // into the record, so an old text left in a box would overwrite it.
        if (clsHotel* stay = WorkingStayOf(ctx)) {
            stay->Remark = note.remark;
            stay->YDLKDate = note.ydlkDate;
        }
        if (ControlItems* items = ctx.mCtrlItems) {
            if (forms::Control* remark = items->GetItemCtrl(QStringLiteral("Remark")))
                remark->SetText(note.remark);
            if (forms::Control* leave = items->GetItemCtrl(QStringLiteral("YDLKDate")))
                leave->SetText(note.ydlkDate);
        }
    }

    void PrintPreview(OrderContext& ctx, OrderView& form, long mode, long direct, long merge, long newOnly) override
    {
        auto* f = dynamic_cast<dlgOrder*>(&form);
        // Printing needs the concrete dlgOrder; for another view the request goes unchanged to the
        // service installed before.
        if (!f) {
            Before().PrintPreview(ctx, form, mode, direct, merge, newOnly);
            return;
        }
        HotelPrintPreview(*f, WorkingStayOf(ctx), CallerStayOf(ctx), mode, direct, merge, newOnly);
    }
};

class HotelBillWindows : public ForwardingBillWindows {
public:
    void ShowTechnicianPicker(forms::Form* caller) override { ShowTechnicianList(caller); }
};

} // namespace

void InstallHotelLineCommands()
{
    // Static, because the installers are given plain addresses that must stay valid after this
    // function returns.
    static HotelLineCommands commands;
    static HotelBillWindows windows;
    static bool installed = false;
    // A second pass could get these same objects back as the earlier services; each would then
    // forward to itself without end.
    if (installed)
        return;
    installed = true;
    commands.before = InstallHotelMode(&commands);
    windows.before = InstallBillWindows(&windows);
}
