#pragma once
// The bill form's hospitality mode as this module provides it (installed
// into bills/order/HotelMode.h by the module): one form instance serves one
// operation on one stay. InitEx copies the stay into the working record and
// keeps the caller's; the load sets the form up for the operation of its
// message identifier (captions, codes, dates and prices, the resource rows,
// the lines, the group of a check-out, the candidates of a merge); the
// check-out panel (payment kinds, the signed-bill frame, the credit box)
// edits the working record; confirming reads the header into it and runs
// the operation (verticals/HotelOps.h), then closes the form, prints, or
// opens the next step.
#include "bills/order/HotelMode.h"
#include "core/Result.h"
#include "verticals/clsHotel.h"
#include <QPointer>
#include <functional>
#include <QString>

class dlgOrder;
class QWidget;
namespace grid { class GridModel; }
namespace forms { class CheckBox; class Frame; class TextBox; class CommandButton; class Label; }

// The per-form state of the mode.
struct HotelFormState : HotelModeState {
    dlgOrder* form = nullptr;
    clsHotelPtr working;         // the record every operation edits
    clsHotelPtr caller;          // the record handed in (the state before the operation)
    long flagFAtEntry = 0;       // the caller's FlagF at InitEx
    long hotelRoom = 0;          // the stay is handled as a hotel room
    int lineKind = 1;            // 1 lines, 2 fee lines, 3 resource rows
    QString word;                // "房间", "餐桌", "手牌"
    QString resourceTable;       // Hotel, CY_Table, YL_Hotel, YL_SP
    int printAfter = 0;          // chkPrintOrder
    bool checkOutFilter = false; // choosing a stay of the side list filters the lines
    // The check-out panel.
    forms::CheckBox* chkFkType[6] = {};
    forms::Frame* frameGZ = nullptr;
    forms::TextBox* txtGZMoney = nullptr;
    forms::TextBox* txtQDMoney = nullptr;
    forms::TextBox* txtUser = nullptr;
    forms::TextBox* txtPwd = nullptr;
    forms::CommandButton* cmdOK = nullptr;
    forms::Label* lblTipMsg = nullptr;
    bool clicking = false;       // a payment-kind click is being applied
    bool expenseWired = false;   // the expense's amount follows its fee lines
};

// The state of a form in the mode (null for any other form).
HotelFormState* HotelStateOf(dlgOrder& form);

class HotelOrderMode : public ForwardingHotelMode {
public:
    bool InitEx(OrderContext& ctx, OrderView& form, const clsHotelPtr& stay, long orderType, int modal, long objID,
                const QString& msg) override;
    void SetKDModal(OrderContext& ctx, long type) override;
    void InitFormEx(OrderContext& ctx, OrderView& form) override;
    bool SaveOrderEx(OrderContext& ctx, OrderView& form, int mode) override;
    // The member of the typed card number into the stay and the header.
    bool UpdateByCustomerCode(OrderContext& ctx, OrderView& form, const QString& code) override;
    void ProcOrderOK(OrderContext& ctx, OrderView& form, bool checkOut) override;
    void SideListAfterRowColChange(OrderContext& ctx, int oldRow, int newRow) override;
    void TreeDblClickResource(OrderContext& ctx, OrderView& form, const QString& key, const QString& text,
                              const QString& tag) override;
};

// The row of the stay's own resource in the line grid takes the record's
// list price, discount, price and hourly flag (what the open writes).
void HotelMainRowPrices(grid::GridModel& g, const clsHotel& w);

// The payment-kind boxes (0 签单, 1 挂账, 2 免费, 3 退单, 4 退押金, 5 开发票)
// and the confirm button of the signed-bill frame.
void chkFkType_Click(dlgOrder& form, int index);
void cmdOK_Click(dlgOrder& form);
// The change (ZLMoney) shown for the amount paid (BKZFMoney) against what
// is due (SSMoney, or TotalPrice where the header has no SSMoney).
void HotelShowChange(dlgOrder& form);
// The credit amount typed into txtGZMoney becomes the record's GZMoney; the
// header's amount paid (BKZFMoney) and amount to collect (SSMoney) show
// TotalPrice - YJMoney - GZMoney, unrounded, and the change (ZLMoney) the
// record's change when the deposit is refunded.
void txtGZMoney_Change(dlgOrder& form);
// The keys the credit box takes: digits, "." and backspace (Enter and every
// other character swallowed); once its amount is above the bill's total
// every key becomes a backspace. The editing commands of the box (control
// keys such as Ctrl+A) are left alone.
void txtGZMoney_KeyPress(dlgOrder& form, int& keyAscii);
// The clock in place of the bill date: every second, while the date picker
// is hidden, lblDate shows "时间:", a line break and the date and time.
void StartHotelClock(HotelFormState& s);
// The password of a stored-value card is asked in the common input box's
// password mode, over the main window.
void InstallHotelCardPrompt();

// Opens the bill form for the operation msgID on the stay (a new form:
// InitEx with the bill type of the operation, SetMsgID, shown modeless, or
// modal when asked). forceHotel takes the hotel numbering (a hotel room).
// Refused for a message that has no hospitality bill type.
Result OpenHotelOrder(long msgID, const clsHotelPtr& stay, bool forceHotel, QWidget* owner = nullptr,
                      bool modal = false, dlgOrder** opened = nullptr);

// The same with the bill type given (the next step of a stay).
Result OpenHotelOrderOfType(long msgID, long orderType, const clsHotelPtr& stay, QWidget* owner = nullptr,
                            bool modal = false, dlgOrder** opened = nullptr);

// A window that lists the resources reloads them after an operation was
// written (the resource list installs itself).
void SetHotelRoomsReload(std::function<void()> reload);
void ReloadHotelRooms();
