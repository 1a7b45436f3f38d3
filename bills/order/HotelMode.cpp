/*
 * Gives the bill form a hospitality service to call even when no module has installed one.
 * HotelModeWins picks the service: the one set through InstallHotelMode, or else a static default
 * whose methods at most show a notice and return a fixed answer. A ForwardingHotelMode stands in
 * front of an earlier service and passes on the calls that a derived class does not override, so
 * services can form a chain ending at the default. The chain holds only if the pointer returned by
 * InstallHotelMode is stored in the new service's before.
 */
#include "bills/order/HotelMode.h"
#include "core/NotBuilt.h"

namespace {
const QString& caption()
{
    static const QString text = QStringLiteral("餐饮客房");
    return text;
}
} // namespace

bool HotelMode::InitEx(OrderContext&, OrderView&, const clsHotelPtr&, long, int, long, const QString&)
{
    // ctx is left untouched, so the false returned agrees with a form that has not entered the
    // mode.
    ShowNotBuilt(caption());
    return false;
}

void HotelMode::SetKDModal(OrderContext&, long) {}

void HotelMode::InitFormEx(OrderContext&, OrderView&) { ShowNotBuilt(caption()); }

bool HotelMode::SaveOrderEx(OrderContext&, OrderView&, int)
{
    // The false matters as much as the notice: it tells the caller that nothing was written.
    ShowNotBuilt(QStringLiteral("餐饮酒店"));
    return false;
}

void HotelMode::ProcOrderOK(OrderContext&, OrderView&, bool) { ShowNotBuilt(caption()); }

// Must be true here: false would keep the form open, and this service has no work that could later
// let it close.
bool HotelMode::QueryUnload(OrderContext&, OrderView&) { return true; }
// Reports "not found" without a notice, and leaves the header and ctx as they were.
bool HotelMode::UpdateByCustomerCode(OrderContext&, OrderView&, const QString&) { return false; }

void HotelMode::SideListAfterRowColChange(OrderContext&, int, int) { ShowNotBuilt(caption()); }

void HotelMode::TreeDblClickResource(OrderContext&, OrderView&, const QString&, const QString&, const QString&)
{
    ShowNotBuilt(caption());
}

void HotelMode::GiftLine(OrderContext&, OrderView&) { ShowNotBuilt(QStringLiteral("消费赠单")); }

void HotelMode::ReturnLine(OrderContext&, OrderView&) { ShowNotBuilt(QStringLiteral("消费退单")); }

void HotelMode::StopTiming(OrderContext&, OrderView&) { ShowNotBuilt(QStringLiteral("停止计时")); }

void HotelMode::ShowTechnicianPicker(OrderContext&, OrderView&) { ShowNotBuilt(QStringLiteral("技师选择")); }

void HotelMode::ShowRoomPicker(OrderContext&, OrderView&) { ShowNotBuilt(QStringLiteral("房间选择")); }

void HotelMode::InsertMtlEx(OrderContext&, OrderView&, const QString&, const QString&, const QString&)
{
    ShowNotBuilt(QStringLiteral("餐饮娱乐"));
}

void HotelMode::PrintPreview(OrderContext&, OrderView&, long, long, long, long)
{
    ShowNotBuilt(QStringLiteral("餐饮客房打印"));
}

namespace {
HotelMode g_default;
// Not owned: nothing here deletes the service, so it must stay alive while this pointer or another
// service's before refers to it.
HotelMode* g_installed = nullptr;
} // namespace

// Decided anew on each call, so a reference kept by a caller goes on naming the old service after
// another is installed.
HotelMode& HotelModeWins() { return g_installed ? *g_installed : g_default; }

HotelMode* InstallHotelMode(HotelMode* service)
{
    // Read before it is overwritten, because the caller needs it to chain or to restore. With A
    // installed, installing B returns A; installing A again returns B. The first installation
    // returns null, which before also accepts.
    HotelMode* before = g_installed;
    g_installed = service;
    return before;
}

// Falls back to g_default and not to HotelModeWins(), which would return this same object while it
// is the installed service and make the call recurse without end. For the same reason before must
// not lead back to this object.
HotelMode& ForwardingHotelMode::Before() { return before ? *before : g_default; }

bool ForwardingHotelMode::InitEx(OrderContext& ctx, OrderView& form, const clsHotelPtr& stay, long orderType,
                                 int modal, long objID, const QString& msg)
{
    return Before().InitEx(ctx, form, stay, orderType, modal, objID, msg);
}

void ForwardingHotelMode::SetKDModal(OrderContext& ctx, long type) { Before().SetKDModal(ctx, type); }

void ForwardingHotelMode::InitFormEx(OrderContext& ctx, OrderView& form) { Before().InitFormEx(ctx, form); }

bool ForwardingHotelMode::SaveOrderEx(OrderContext& ctx, OrderView& form, int mode)
{
    return Before().SaveOrderEx(ctx, form, mode);
}

void ForwardingHotelMode::ProcOrderOK(OrderContext& ctx, OrderView& form, bool checkOut)
{
    Before().ProcOrderOK(ctx, form, checkOut);
}

bool ForwardingHotelMode::QueryUnload(OrderContext& ctx, OrderView& form) { return Before().QueryUnload(ctx, form); }
bool ForwardingHotelMode::UpdateByCustomerCode(OrderContext& ctx, OrderView& form, const QString& code)
{
    return Before().UpdateByCustomerCode(ctx, form, code);
}

void ForwardingHotelMode::SideListAfterRowColChange(OrderContext& ctx, int oldRow, int newRow)
{
    Before().SideListAfterRowColChange(ctx, oldRow, newRow);
}

void ForwardingHotelMode::TreeDblClickResource(OrderContext& ctx, OrderView& form, const QString& key,
                                               const QString& text, const QString& tag)
{
    Before().TreeDblClickResource(ctx, form, key, text, tag);
}

void ForwardingHotelMode::GiftLine(OrderContext& ctx, OrderView& form) { Before().GiftLine(ctx, form); }

void ForwardingHotelMode::ReturnLine(OrderContext& ctx, OrderView& form) { Before().ReturnLine(ctx, form); }

void ForwardingHotelMode::StopTiming(OrderContext& ctx, OrderView& form) { Before().StopTiming(ctx, form); }

void ForwardingHotelMode::ShowTechnicianPicker(OrderContext& ctx, OrderView& form)
{
    Before().ShowTechnicianPicker(ctx, form);
}

void ForwardingHotelMode::ShowRoomPicker(OrderContext& ctx, OrderView& form) { Before().ShowRoomPicker(ctx, form); }

void ForwardingHotelMode::InsertMtlEx(OrderContext& ctx, OrderView& form, const QString& code, const QString& name,
                                      const QString& queue)
{
    Before().InsertMtlEx(ctx, form, code, name, queue);
}

void ForwardingHotelMode::PrintPreview(OrderContext& ctx, OrderView& form, long mode, long direct, long merge,
                                       long newOnly)
{
    Before().PrintPreview(ctx, form, mode, direct, merge, newOnly);
}
