// The bill form's hospitality mode: the member look-up by card number, the
// running clock in place of the bill date, the key filter of the credit box
// and the password box of a stored-value card.
#include "bills/forms/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Shell.h"
#include "records/forms/dlgInput.h"
#include "verticals/HotelOps.h"
#include "verticals/clsHotel.h"
#include "verticals/forms/HotelOrder.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

namespace {

ControlItem* headerItem(OrderContext& ctx, const char* field)
{
    return ctx.mCtrlItems ? ctx.mCtrlItems->GetItem(QString::fromLatin1(field)) : nullptr;
}

QString fieldText(const db::Recordset& rs, const char* name)
{
    const QString f = QString::fromLatin1(name);
    return rs.HasField(f) ? rs.Text(f) : QString();
}

} // namespace

bool HotelOrderMode::UpdateByCustomerCode(OrderContext& ctx, OrderView&, const QString& code)
{
    auto* s = dynamic_cast<HotelFormState*>(ctx.HotelState.get());
    db::Connection* c = gDbAdo();
    if (!s || !s->working || !c)
        return false;
    clsHotel& w = *s->working;
    if (ctx.mCtrlItems)
        w.SerialControls(false, ctx.mCtrlItems);
    const db::RecordsetPtr rs = c->OpenRecordset(QStringLiteral("Select * From Member Where Code = ?"), {code});
    if (!rs)
        return false;
    if (rs->Eof()) {
        ui::MsgBox(QStringLiteral("编号") + code + QStringLiteral("不存在，请重新输入!"), ui::vbExclamation);
        return false;
    }
    w.CustomerCode = fieldText(*rs, "Code");
    w.Customer = fieldText(*rs, "Name");
    w.CusGrade = fieldText(*rs, "MemGrade");
    w.CusAddress = fieldText(*rs, "HomeAddress");
    w.IDNumber = fieldText(*rs, "IDNumber");
    w.IDClass = fieldText(*rs, "IDClass");
    w.Tel = fieldText(*rs, "Phone");
    w.Sex = fieldText(*rs, "Sex");
    // A member without a discount pays the full price (a discount of 0
    // would bill nothing).
    const double agio = rt::Val(fieldText(*rs, "YHAgio"));
    w.Agio = agio == 0 ? 1 : agio;
    if (ctx.mCtrlItems)
        w.SerialControls(true, ctx.mCtrlItems);
    if (ControlItem* it = headerItem(ctx, "Agio"))
        it->SetText(rt::NumText(w.Agio));
    ctx.Changed = true;
    return true;
}

void txtGZMoney_KeyPress(dlgOrder& form, int& keyAscii)
{
    HotelFormState* s = HotelStateOf(form);
    if (!s || !s->txtGZMoney)
        return;
    // The box's own editing commands (Ctrl+A, Ctrl+C, Ctrl+V ...) are no
    // typed characters and stay what they are.
    if ((keyAscii > 0 && keyAscii < 32 && keyAscii != 8 && keyAscii != 13) || keyAscii == 127 ||
        (QGuiApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    // Beyond the total, each key takes the last character away again.
    if (rt::Val(s->txtGZMoney->Text()) > s->working->TotalPrice)
        keyAscii = 8;
    if (keyAscii == 8)
        return;
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    if (!digit && keyAscii != '.')
        keyAscii = 0;
}

void StartHotelClock(HotelFormState& s)
{
    dlgOrder& f = *s.form;
    auto* timer = new QTimer(&f);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, &f, [&f] {
        // Only while the bill date is hidden (the hospitality mode hides it).
        if (!f.dtpDate || f.dtpDate->Visible())
            return;
        if (forms::Control* l = f.Controls().Find(QStringLiteral("lblDate")))
            l->SetCaption(QStringLiteral("时间:\r") + HotelDateText(rt::Now()));
    });
    timer->start();
}

void InstallHotelCardPrompt()
{
    InstallCardPwdPrompt([](const QString& prompt, QString* typed) {
        // Over the check-out form that asks (the window active now), so that
        // the form comes back to the front when the box closes.
        QWidget* owner = QApplication::activeWindow();
        dlgInput dlg;
        dlg.Init(2, prompt);
        dlg.Show(forms::vbModal, owner ? owner : ui::MainShell().OwnerWindow());
        if (owner) {
            // The form takes the focus back before anything else is shown:
            // a message box that follows returns to it, not to the main window.
            owner->raise();
            owner->activateWindow();
            QElapsedTimer waited;
            waited.start();
            while (QApplication::activeWindow() != owner && waited.elapsed() < 500)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        }
        if (dlg.mRet != 1)
            return false;
        *typed = dlg.txtEdit ? dlg.txtEdit->Text() : QString();
        return true;
    });
}
