// The check-out panel of the hospitality mode (payment kinds, the signed-bill
// frame, the credit box), the confirmation of an operation and the opening
// of the bill form for one.
#include "bills/forms/OrderFormOpener.h"
#include "bills/forms/dlgOrder.h"
#include "bills/order/OrderOps.h"
#include "bills/record/BillDocument.h"
#include "bills/record/StoredLines.h"
#include "bills/record/clsFee.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/SoftParm.h"
#include "platform/db/Connection.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/RecordOpsHotel.h"
#include "security/Permissions.h"
#include "verticals/HotelBilling.h"
#include "verticals/HotelOps.h"
#include "verticals/forms/HotelOrder.h"
#include <QCoreApplication>
#include <QResizeEvent>
#include <exception>
#include <functional>

namespace {

std::function<void()>& roomsReload()
{
    static std::function<void()> f;
    return f;
}

const char* const kFkCaptions[6] = {"签单", "挂账", "免费", "退单", "退押金", "开发票"};

ControlItem* item(OrderContext& ctx, const char* field)
{
    return ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QString::fromLatin1(field)) : nullptr;
}

void setItemText(OrderContext& ctx, const char* field, const QString& text)
{
    if (ControlItem* it = item(ctx, field))
        it->SetText(text);
}

bool ticked(HotelFormState& s, int i) { return s.chkFkType[i] && s.chkFkType[i]->Value() == 1; }

void setBox(HotelFormState& s, int i, bool on)
{
    if (s.chkFkType[i] && (s.chkFkType[i]->Value() == 1) != on)
        s.chkFkType[i]->SetValue(on ? 1 : 0);
}

// The effect of box i as it stands now (ticked or not), without the others.
void applyBox(HotelFormState& s, int i)
{
    clsHotel& w = *s.working;
    const bool on = ticked(s, i);
    switch (i) {
    case 0:
        if (on) {
            s.form->frameQD->SetVisible(true);
            // The form places the frame over the lines when it lays out its
            // views: shown now, it is laid out now, not at the next resize.
            QResizeEvent relayout(s.form->size(), s.form->size());
            QCoreApplication::sendEvent(s.form, &relayout);
            s.form->frameQD->ZOrder(0);
            w.BKZFMoney = 0;
        } else {
            // Unticked, nothing is signed any more: the amount goes with it
            // (it no longer lowers what is due, nor asks for an authoriser);
            // a credit still ticked keeps its settlement state.
            s.form->frameQD->SetVisible(false);
            w.QDMoney = 0;
            if (s.txtQDMoney)
                s.txtQDMoney->SetText(QString());
            if (!ticked(s, 1))
                w.JSState.clear();
        }
        break;
    case 1:
        if (on) {
            w.JSState = QStringLiteral("挂账");
            s.txtGZMoney->SetText(rt::NumText(w.TotalPrice - w.YJMoney - w.QDMoney - w.DJQMoney));
            s.frameGZ->SetVisible(true);
        } else {
            w.JSState.clear();
            s.txtGZMoney->SetText(QStringLiteral("0"));
            s.frameGZ->SetVisible(false);
        }
        w.BKZFMoney = w.SSMoney();
        break;
    case 2:
        if (on) {
            w.JSState = QStringLiteral("免费");
            w.SKMode = QStringLiteral("免费");
            w.BKZFMoney = 0;
        } else {
            w.JSState.clear();
        }
        break;
    case 3:
        if (on) {
            w.JSState = QStringLiteral("退单");
            w.BKZFMoney = 0;
        } else {
            w.JSState.clear();
        }
        break;
    case 4:
        w.mbTYJ = on ? 1 : 0;
        w.BKZFMoney = w.SSMoney();
        break;
    case 5:
        w.InvoiceFlag = on ? QStringLiteral("是") : QStringLiteral("否");
        break;
    default:
        break;
    }
}

void showMoney(HotelFormState& s, OrderContext& ctx)
{
    clsHotel& w = *s.working;
    setItemText(ctx, "SSMoney", rt::NumText(w.SSMoney()));
    setItemText(ctx, "BKZFMoney", rt::NumText(w.BKZFMoney));
    setItemText(ctx, "ZLMoney", rt::NumText(w.GetZLMoney()));
}

QString hotelRoomKey(const dlgOrder& f, long orderType)
{
    return f.Name() + QStringLiteral("chkPrintOrder") + QString::number(orderType);
}

} // namespace

void SetHotelRoomsReload(std::function<void()> reload) { roomsReload() = std::move(reload); }

void ReloadHotelRooms()
{
    if (roomsReload())
        roomsReload()();
}

// The controls of the check-out panel, made once per form.
void BuildHotelPanel(HotelFormState& s)
{
    dlgOrder& f = *s.form;
    if (s.chkFkType[0])
        return;
    f.frameFkType->SetCaption(QStringLiteral("结账方式"));
    for (int i = 0; i < 6; ++i) {
        auto* box = f.Create<forms::CheckBox>(QStringLiteral("chkFkType"), f.frameFkType, i);
        box->SetCaption(QString::fromUtf8(kFkCaptions[i]));
        // The four kinds of two characters in two columns, 退押金 and 开发票
        // each on a row of its own: the panel is too narrow for two
        // captions of three characters side by side.
        if (i < 4)
            box->Move(30 + (i % 2) * 840, 300 + (i / 2) * 330, 840, 300);
        else
            box->Move(30, 300 + (i - 2) * 330, 1680, 300);
        QObject::connect(box, &forms::Control::Click, &f, [&f, i] { chkFkType_Click(f, i); });
        s.chkFkType[i] = box;
    }
    s.chkFkType[4]->SetEnabled(false);
    s.frameGZ = f.Create<forms::Frame>(QStringLiteral("FrameGZ"), f.frameFkType);
    s.frameGZ->SetCaption(QStringLiteral("请输入挂账金额"));
    s.frameGZ->Move(60, 1650, 1640, 620);
    s.frameGZ->SetVisible(false);
    s.txtGZMoney = f.Create<forms::TextBox>(QStringLiteral("txtGZMoney"), s.frameGZ);
    s.txtGZMoney->Move(100, 260, 1400, 300);
    s.txtGZMoney->SetText(QStringLiteral("0"));
    QObject::connect(s.txtGZMoney, &forms::Control::Change, &f, [&f] { txtGZMoney_Change(f); });
    QObject::connect(s.txtGZMoney, &forms::Control::KeyPress, &f, [&f](int& key) { txtGZMoney_KeyPress(f, key); });

    auto label = [&](const char* name, const char* caption, int top) {
        auto* l = f.Create<forms::Label>(QString::fromLatin1(name), f.frameQD);
        l->SetCaption(QString::fromUtf8(caption));
        l->Move(120, top + 40, 900, 300);
    };
    label("lblQDMoney", "签单金额", 300);
    s.txtQDMoney = f.Create<forms::TextBox>(QStringLiteral("txtQDMoney"), f.frameQD);
    s.txtQDMoney->Move(1050, 300, 2700, 300);
    label("lblUser", "授权人", 700);
    s.txtUser = f.Create<forms::TextBox>(QStringLiteral("txtUser"), f.frameQD);
    s.txtUser->Move(1050, 700, 2700, 300);
    label("lblPwd", "密码", 1100);
    s.txtPwd = f.Create<forms::TextBox>(QStringLiteral("txtPwd"), f.frameQD);
    s.txtPwd->Move(1050, 1100, 2700, 300);
    s.txtPwd->SetPasswordChar(QStringLiteral("*"));
    s.cmdOK = f.Create<forms::CommandButton>(QStringLiteral("cmdOK"), f.frameQD);
    s.cmdOK->SetCaption(QStringLiteral("确定"));
    s.cmdOK->Move(1050, 1600, 1200, 380);
    QObject::connect(s.cmdOK, &forms::Control::Click, &f, [&f] { cmdOK_Click(f); });
    if (f.cmdExit) {
        f.cmdExit->SetCaption(QStringLiteral("取消"));
        f.cmdExit->Move(2400, 1600, 1200, 380);
    }
    s.lblTipMsg = f.Create<forms::Label>(QStringLiteral("lblTipMsg"), f.frameFkType);
    s.lblTipMsg->SetVisible(false);
}

void chkFkType_Click(dlgOrder& form, int index)
{
    HotelFormState* sp = HotelStateOf(form);
    if (!sp || index < 0 || index > 5 || !sp->chkFkType[index] || sp->clicking)
        return;
    HotelFormState& s = *sp;
    OrderContext& ctx = form.Context();
    s.clicking = true;
    // The boxes the click unticks (or ticks) first, each with its own
    // effects (unticking 挂账, 免费 or 退单 unticks 退押金 too), the clicked
    // box last, so that the clicked one decides the settlement state.
    const bool on = ticked(s, index);
    std::function<void(int)> untick = [&](int i) {
        if (!ticked(s, i))
            return;
        setBox(s, i, false);
        if (i >= 1 && i <= 3)
            untick(4);
        applyBox(s, i);
    };
    auto tick = [&](int i) {
        if (ticked(s, i))
            return;
        setBox(s, i, true);
        applyBox(s, i);
    };
    switch (index) {
    case 0:
    case 1:
        if (on) {
            untick(2);
            untick(3);
        } else if (index == 1) {
            untick(4);
        }
        break;
    case 2:
    case 3:
        if (on) {
            untick(1);
            untick(index == 2 ? 3 : 2);
            tick(4);
        } else {
            untick(4);
        }
        break;
    default:
        break;
    }
    applyBox(s, index);
    if (s.chkFkType[4])
        s.chkFkType[4]->SetEnabled(!s.working->JSState.isEmpty());
    // The user texts and the account chosen survive the header being shown
    // again.
    constexpr int kept = 5;
    QString custom[kept];
    const char* keys[kept] = {"Custom1", "Custom2", "Custom3", "Custom4", "InAccount"};
    for (int i = 0; i < kept; ++i)
        if (ControlItem* it = item(ctx, keys[i]))
            custom[i] = it->Text();
    s.working->SerialControls(true, ctx.mCtrlItems);
    for (int i = 0; i < kept; ++i)
        if (ControlItem* it = item(ctx, keys[i]))
            it->SetText(custom[i]);
    showMoney(s, ctx);
    s.clicking = false;
}

void cmdOK_Click(dlgOrder& form)
{
    HotelFormState* s = HotelStateOf(form);
    if (!s)
        return;
    form.frameQD->SetVisible(false);
    s->working->QDMoney = rt::Val(s->txtQDMoney->Text());
    OrderContext& ctx = form.Context();
    setItemText(ctx, "SSMoney", rt::NumText(s->working->SSMoney()));
    setItemText(ctx, "ZLMoney", rt::NumText(s->working->GetZLMoney()));
}

void txtGZMoney_Change(dlgOrder& form)
{
    HotelFormState* s = HotelStateOf(form);
    if (!s)
        return;
    clsHotel& w = *s->working;
    w.GZMoney = rt::Val(s->txtGZMoney->Text());
    // A payment-kind click shows the amounts itself once it is through.
    if (s->clicking)
        return;
    // What is left to pay now: the total less what the deposit (unless it is
    // refunded), the signed amount, the vouchers and the credit cover. Paid
    // and due show it unrounded; the change follows the amount paid.
    OrderContext& ctx = form.Context();
    const double due = w.TotalPrice - (w.mbTYJ != 0 ? 0.0 : w.YJMoney) - w.QDMoney - w.DJQMoney - w.GZMoney;
    setItemText(ctx, "SSMoney", rt::NumText(due));
    if (ControlItem* paid = item(ctx, "BKZFMoney")) {
        w.BKZFMoney = due;
        paid->SetText(rt::NumText(due));
        HotelShowChange(form);
    } else if (w.mbTYJ != 0) {
        // Without an amount paid the change is the record's own.
        setItemText(ctx, "ZLMoney", rt::NumText(w.GetZLMoney()));
    }
}

// ---- save and confirm --------------------------------------------------------------

bool HotelOrderMode::SaveOrderEx(OrderContext& ctx, OrderView& view, int)
{
    auto* s = dynamic_cast<HotelFormState*>(ctx.HotelState.get());
    db::Connection* c = gDbAdo();
    if (!s || !c)
        return false;
    dlgOrder& f = *s->form;
    try {
        clsHotel& w = *s->working;
        const double shownPrice = w.Price, shownAgio = w.Agio;
        if (ctx.MsgID != hoUnmerge && ctx.mCtrlItems && !w.SerialControls(false, ctx.mCtrlItems))
            return false;
        if (ctx.MsgID == hoAddConsume && !IsValidMtl(ctx, view))
            return false;
        // The price typed into the header is the one the opened room is billed at.
        // (a typed price gives the discount against the list price, a typed
        // discount the price).
        if (ctx.MsgID == hoOpen) {
            if (w.Price != shownPrice && w.OriginPrice != 0)
                w.Agio = w.Price / w.OriginPrice;
            else if (w.Agio != shownAgio)
                w.Price = w.OriginPrice * (w.Agio == 0 ? 1 : w.Agio);
            HotelMainRowPrices(*f.grdPage, w);
        }
        HotelOpRequest req;
        HotelSaveContext& sc = req.save;
        sc.MsgID = ctx.MsgID;
        sc.Working = s->working;
        sc.Caller = s->caller;
        sc.FlagFAtEntry = s->flagFAtEntry;
        sc.HotelRoomFlag = s->hotelRoom;
        sc.ResourceTable = s->resourceTable;
        sc.TableName = ctx.HeadTable;
        sc.TableProp = ctx.LineTable;
        sc.PreCode = ctx.PreCode;
        sc.Format = ctx.Format;
        sc.OrderType = ctx.OrderType;
        sc.SoftID = int(HotelKindOf(SoftParm().SoftID, ctx.OrderType));
        sc.Page = f.grdPage;
        sc.Left = f.grdLeft;
        sc.BillDay = f.dtpDate->Value().toDate();
        sc.HeaderHasSKMode = item(ctx, "SKMode") != nullptr;
        sc.UserName = LoginUser().UserName;
        sc.Warehouse = SysSetting().DftCK;
        if (ctx.MsgID == hoExpense)
            sc.SaveFees = [&ctx, s](db::Connection& conn) {
                // The line tool bar of a hospitality bill adds its rows as
                // goods rows: a fee line's kind and item are then only in its
                // cells, and go into the fee record the save writes.
                BillDocument& doc = ctx.Doc();
                const int typeCol = doc.ColumnIndex(QStringLiteral("FeeType"));
                const int nameCol = doc.ColumnIndex(QStringLiteral("FeeName"));
                for (BillLine& line : doc.Lines) {
                    if (!line.fee) {
                        line.fee = std::make_shared<clsFee>();
                        line.mtl.reset();
                    }
                    if (line.fee->FeeType.isEmpty() && typeCol >= doc.FixedColumns)
                        line.fee->FeeType = line.Cell(typeCol).trimmed();
                    if (line.fee->FeeName.isEmpty() && nameCol >= doc.FixedColumns)
                        line.fee->FeeName = line.Cell(nameCol).trimmed();
                }
                return SaveFee(conn, s->working->BillCode, doc, ctx.OrderType, ctx.LineTable);
            };
        req.ResourceWord = s->word;
        req.TableGroupEx = ctx.TableGroupEx;
        req.RelOperBox = f.chkRelOper->Value() == 1 ? 1 : 0;
        req.GZMoneyText = s->txtGZMoney ? rt::Val(s->txtGZMoney->Text()) : 0;
        if (s->txtUser)
            req.SignUser = s->txtUser->Text();
        if (s->txtPwd)
            req.SignPwd = s->txtPwd->Text();
        HotelOpOutcome out;
        const Result r = ::SaveOrderEx(*c, req, &out);
        if (out.RelOper >= 0)
            ctx.mlngRelOper = out.RelOper;
        if (!r) {
            if (!out.refused) {
                WriteErrorLog(&f, QStringLiteral("SaveOrderEx"), QString(), r.reason);
                ui::MsgBox(QStringLiteral("保存失败，未写入任何数据。") +
                               (r.reason.isEmpty() ? QString() : QStringLiteral("\r") + r.reason),
                           ui::vbExclamation);
            }
            return false;
        }
        ctx.Changed = false;
        ReloadHotelRooms();
        return true;
    } catch (const std::exception& e) {
        rt::Err().Set(e);
        WriteErrorLog(&f, QStringLiteral("SaveOrderEx"), QString());
    }
    return false;
}

void HotelOrderMode::ProcOrderOK(OrderContext& ctx, OrderView& view, bool)
{
    auto* s = dynamic_cast<HotelFormState*>(ctx.HotelState.get());
    if (!s)
        return;
    dlgOrder& f = *s->form;
    if (ctx.mCtrlItems && !IsValidData(*ctx.mCtrlItems))
        return;
    if (!SaveOrderEx(ctx, view, 0))
        return;
    ctx.mRet = 1;
    const long msg = ctx.MsgID;
    if (msg == hoOpen)
        SaveRegSetting(hotelRoomKey(f, ctx.OrderType), f.chkPrintOrder->Value() == 1 ? 1 : 0);
    const bool print = (f.chkPrintOrder->Value() == 1 && (msg == hoOpen || msg == hoAddConsume)) ||
                       (ctx.mlngRelOper == 1 && msg == hoCheckOut);
    if (print)
        f.ProcPrintPreview(0, 0, 0, 0);
    const bool next = (msg == hoOpen || msg == hoAddConsume) && ctx.mlngRelOper == 1;
    clsHotelPtr rec = s->working;
    if (next)
        rec->IsHotel = s->hotelRoom;
    if (ctx.Modal == 1)
        f.Hide();
    else
        f.Unload();
    ReloadHotelRooms();
    if (next)
        if (const Result r = OpenHotelOrderNext(msg, rec); !r)
            WriteErrorLog("mdlHotel", QStringLiteral("OpenHotelOrderNext"), QString::number(msg), r.reason);
}

// ---- opening ------------------------------------------------------------------------

Result OpenHotelOrderOfType(long msgID, long orderType, const clsHotelPtr& stay, QWidget* owner, bool modal,
                            dlgOrder** opened)
{
    if (!stay)
        return Result::Fail(QStringLiteral("没有选定的资源"));
    if (orderType == 0)
        return Result::Fail(QStringLiteral("命令 %1 没有对应的餐饮客房单据").arg(msgID));
    if (IsOperDeniedMsg(msgID, operBrowse))
        return Result::Fail();
    auto* form = new dlgOrder();
    form->InitEx(stay, orderType, modal ? 1 : 0, 0, QString());
    if (!form->Context().HotelMode) {
        delete form;
        return Result::Fail();
    }
    form->SetMsgID(msgID);
    if (opened)
        *opened = form;
    ShowOrderForm(form, modal, owner ? owner : ui::MainShell().OwnerWindow());
    return Result::Ok();
}

Result OpenHotelOrder(long msgID, const clsHotelPtr& stay, bool forceHotel, QWidget* owner, bool modal,
                      dlgOrder** opened)
{
    return OpenHotelOrderOfType(msgID, GetHotelOrderType(msgID, forceHotel ? 1 : 0), stay, owner, modal, opened);
}
