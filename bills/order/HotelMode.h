#pragma once
// The bill form's hospitality mode: instead of a bill of the goods and money
// areas the form carries out one operation on one stay (open, reserve, add
// consumption, deposit, check out, merge, unmerge, change room, edit the
// stay, quick bill, expense). The bill form knows only this interface; the
// hospitality module installs the service that does the work (as it installs
// its BillWindows). Without one, the default service tells the operator that
// the hospitality windows are not built and does nothing else.
//
// Every entry point takes the form's context and the form as its OrderView
// (the form itself: a service may cast it to the bill form it serves). The
// mode's own state (the working and the caller's stay record, the resource
// kind, the payment panel) lives in the context's HotelState, made by
// InitEx and kept for the life of the form.
#include "bills/order/OrderContext.h"
#include <QString>
#include <memory>

class clsHotel;
using clsHotelPtr = std::shared_ptr<clsHotel>;

// The state a hospitality service keeps per form (its own derived type).
class HotelModeState {
public:
    virtual ~HotelModeState() = default;
    // The working stay record of the form (null: none yet).
    virtual clsHotelPtr WorkingStay() const { return nullptr; }
};

class HotelMode {
public:
    virtual ~HotelMode() = default;

    // ---- entering the mode, set-up, save and confirm ----
    // Enters the mode for one operation on a copy of stay: orderType is the
    // hospitality bill type (its OrderList row), modal 1 for modal use,
    // objID and msg stored as Init stores them. Sets ctx.HotelMode and
    // ctx.HotelState; false (the mode not entered) when the service cannot.
    virtual bool InitEx(OrderContext& ctx, OrderView& form, const clsHotelPtr& stay, long orderType, int modal,
                        long objID, const QString& msg);
    // The stay is handled as a hotel room (1) or not (0).
    virtual void SetKDModal(OrderContext& ctx, long type);
    // The load event's branch in the mode (instead of loading a bill): the
    // form set up for the operation of ctx.MsgID.
    virtual void InitFormEx(OrderContext& ctx, OrderView& form);
    // The save command in the mode (ProcSaveOrder): checks, writes the
    // operation in one transaction; true when it was written.
    virtual bool SaveOrderEx(OrderContext& ctx, OrderView& form, int mode);
    // The confirm command (OK) and the check-out button (JZ, checkOut true)
    // in the mode: the operation written, the form closed or the next step
    // opened.
    virtual void ProcOrderOK(OrderContext& ctx, OrderView& form, bool checkOut);
    // The unload in the mode: false keeps the form open.
    virtual bool QueryUnload(OrderContext& ctx, OrderView& form);
    // Enter in the header item "customercode" in the mode: the member of
    // that card number copied into the stay and the header; true when found.
    virtual bool UpdateByCustomerCode(OrderContext& ctx, OrderView& form, const QString& code);

    // ---- side list and goods tree ----
    // A row of the side list chosen in check-out (ctx.JZMode 1): the line
    // grid shows only that stay's consumption.
    virtual void SideListAfterRowColChange(OrderContext& ctx, int oldRow, int newRow);
    // A double click on a member of the hospitality item tree (a resource).
    virtual void TreeDblClickResource(OrderContext& ctx, OrderView& form, const QString& key, const QString& text,
                                      const QString& tag);

    // ---- consumption lines, tickets and time billing ----
    // Command 4 (消费赠单): the current line given free, under a supervisor.
    virtual void GiftLine(OrderContext& ctx, OrderView& form);
    // Command 11 (消费退单) and "addlike" of the tool bars: a return line.
    virtual void ReturnLine(OrderContext& ctx, OrderView& form);
    // Command 1057 (停止计时): stops or restarts the time billing of the
    // current line.
    virtual void StopTiming(OrderContext& ctx, OrderView& form);
    // The technician list of a labour service picked in the goods tree.
    virtual void ShowTechnicianPicker(OrderContext& ctx, OrderView& form);
    // The room list of a room service picked in the goods tree (the room
    // chosen completes the line).
    virtual void ShowRoomPicker(OrderContext& ctx, OrderView& form);
    // A technician (with his queue number) or a room chosen in the picker of
    // the header field ctx.PickField: a technician or room line.
    virtual void InsertMtlEx(OrderContext& ctx, OrderView& form, const QString& code, const QString& name,
                             const QString& queue);
    // The print of the mode: the stay's bill, the check-out bill, the new
    // consumption's tickets per printer (arguments as ProcPrintPreview's).
    virtual void PrintPreview(OrderContext& ctx, OrderView& form, long mode, long direct, long merge, long newOnly);
};

// A service that handles what it overrides and leaves the rest to the one
// installed before it (null: the default).
class ForwardingHotelMode : public HotelMode {
public:
    HotelMode* before = nullptr;

    bool InitEx(OrderContext& ctx, OrderView& form, const clsHotelPtr& stay, long orderType, int modal, long objID,
                const QString& msg) override;
    void SetKDModal(OrderContext& ctx, long type) override;
    void InitFormEx(OrderContext& ctx, OrderView& form) override;
    bool SaveOrderEx(OrderContext& ctx, OrderView& form, int mode) override;
    void ProcOrderOK(OrderContext& ctx, OrderView& form, bool checkOut) override;
    bool QueryUnload(OrderContext& ctx, OrderView& form) override;
    bool UpdateByCustomerCode(OrderContext& ctx, OrderView& form, const QString& code) override;
    void SideListAfterRowColChange(OrderContext& ctx, int oldRow, int newRow) override;
    void TreeDblClickResource(OrderContext& ctx, OrderView& form, const QString& key, const QString& text,
                              const QString& tag) override;
    void GiftLine(OrderContext& ctx, OrderView& form) override;
    void ReturnLine(OrderContext& ctx, OrderView& form) override;
    void StopTiming(OrderContext& ctx, OrderView& form) override;
    void ShowTechnicianPicker(OrderContext& ctx, OrderView& form) override;
    void ShowRoomPicker(OrderContext& ctx, OrderView& form) override;
    void InsertMtlEx(OrderContext& ctx, OrderView& form, const QString& code, const QString& name,
                     const QString& queue) override;
    void PrintPreview(OrderContext& ctx, OrderView& form, long mode, long direct, long merge, long newOnly) override;

protected:
    HotelMode& Before();
};

// The installed service (the default one unless another is installed).
HotelMode& HotelModeWins();
// Installs a service (null: the default again); returns the one before.
HotelMode* InstallHotelMode(HotelMode* service);
