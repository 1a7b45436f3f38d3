// The bill header record and the generated header controls, both ways.
//
// The mapping of field keys to members is fixed here. Each statement of a
// rule is tried on its own: one that fails (a list key laid out as a text
// box, a strict reading of a text that is no number, a picker value that is
// no date) is skipped, the member or control keeps its value and the walk
// goes on. Nothing is logged. The only outcomes shown are the refusals of
// the save direction.
#include "bills/record/OrderControls.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ValueLists.h"
#include "core/Session.h"
#include "lookup/BillServices.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

#include <QSet>
#include <cmath>
#include <functional>

namespace {

// Runs one statement; a failure is passed over.
template <typename F>
void attempt(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

QString numText(double v) { return rt::NumText(v); }
QString numText(long v) { return QString::number(v); }

// The readings of a control's text.
double leading(const QString& t) { return rt::Val(t); }
long rounded(const QString& t) { return rt::CLng(rt::Val(t)); }

// Selects the first entry whose item data equals code; nothing when none.
void selectByCode(forms::ComboBox* cmb, long code)
{
    if (!cmb)
        return;
    for (int i = 0; i < cmb->ListCount(); ++i)
        if (cmb->ItemData(i) == code) {
            cmb->SetListIndex(i);
            return;
        }
}

// Selects the first entry whose caption equals text exactly; nothing when none.
void selectByCaption(forms::ComboBox* cmb, const QString& text)
{
    if (!cmb)
        return;
    for (int i = 0; i < cmb->ListCount(); ++i)
        if (cmb->List(i) == text) {
            cmb->SetListIndex(i);
            return;
        }
}

void setDate(ControlItem& item, const QString& value)
{
    if (value.isEmpty() || !item.dtp)
        return;
    item.dtp->SetValue(value);
}

QString dateText(ControlItem& item)
{
    if (!item.dtp || item.dtp->IsNull() || !item.dtp->DateTime().isValid())
        rt::Raise(rt::errObjectNotSet);
    return rt::CStr(item.dtp->DateTime());
}

void setBoxText(ControlItem& item, const QString& text)
{
    if (item.txtBox)
        item.txtBox->SetText(text);
}

// A refusal of the save: the warning, the focus where it belongs.
bool refuse(const QString& message, const std::function<void()>& focus = {})
{
    ui::MsgBox(message, ui::vbExclamation);
    if (focus)
        attempt(focus);
    return false;
}

// A required selection: the selected entry's item data, or the refusal.
bool requiredCode(ControlItem& item, long& member, const QString& message, bool focusItem = false)
{
    forms::ComboBox* cmb = item.cmbBox;
    if (!cmb || cmb->ListIndex() < 0)
        return refuse(message, [&] {
            if (focusItem || !cmb)
                item.SetFocus();
            else
                cmb->SetFocus();
        });
    attempt([&] { member = cmb->ItemData(cmb->ListIndex()); });
    return true;
}

QString textOf(const QVariant& v) { return v.isValid() ? rt::CStr(v) : QString(); }

const QSet<QString>& listKeys()
{
    static const QSet<QString> keys = {QStringLiteral("sktype"),    QStringLiteral("fktype"),
                                       QStringLiteral("tktype"),    QStringLiteral("jstype"),
                                       QStringLiteral("inouttype"), QStringLiteral("zzcxtype"),
                                       QStringLiteral("changetype")};
    return keys;
}

bool skipped(const ControlItem& item)
{
    return item.ControlType == ctlLabel || item.ControlType == ctlCommandButton || item.ControlType == ctlUpDown;
}

// A key the transfer does not know goes to the record's extensions in use.
void offerToCompanions(clsOrder& o, bool bLoad, ControlItem& item)
{
    if (o.HasSCD && o.mcSCD)
        attempt([&] { o.mcSCD->SerialCtrlItem(bLoad, item); });
    if (o.HasCW && o.mCW)
        attempt([&] { o.mCW->SerialCtrlItem(bLoad, item); });
}

// Member grade shown: the grade's discount rate becomes the record's.
void loadMemGrade(clsOrder& o, ControlItems& items, ControlItem& item)
{
    forms::ComboBox* cmb = item.cmbBox;
    attempt([&] {
        if (cmb)
            cmb->SetText(o.MemGrade);
        else
            item.SetText(o.MemGrade);
    });
    attempt([&] { selectByCaption(cmb, o.MemGrade); });
    attempt([&] {
        db::RecordsetPtr rs;
        if (cmb && cmb->ListIndex() >= 0)
            rs = OpenRsByID(cmb->ItemData(cmb->ListIndex()), gDbAdo(), QStringLiteral("Pub_TypeDetail"));
        if (rs && rs->RecordCount() > 0)
            o.Agio = leading(rs->Text(QStringLiteral("YHAgio")));
        else
            o.Agio = leading(cmb ? cmb->Text() : item.Text());
        if (rs)
            rs->Close();
    });
    attempt([&] {
        if (ControlItem* agio = items.GetItem(QStringLiteral("YHAgio"))) {
            attempt([&] { agio->SetText(numText(o.Agio)); });
            attempt([&] {
                if (agio->txtBox)
                    agio->txtBox->SetEnabled(false);
            });
        }
    });
    attempt([&] {
        if (cmb)
            cmb->SetEnabled(false);
    });
}

// Discount type read: its rate becomes the record's discount.
void saveAgioType(clsOrder& o, ControlItem& item)
{
    forms::ComboBox* cmb = item.cmbBox;
    if (!cmb || cmb->ListIndex() < 0) {
        o.Agio = 1;
        return;
    }
    attempt([&] { o.AgioType = cmb->Text(); });
    attempt([&] {
        auto rs = OpenRsByID(cmb->ItemData(cmb->ListIndex()), gDbAdo(), QStringLiteral("Pub_TypeDetail"));
        if (!rs) {
            o.Agio = leading(cmb->Text());
            return;
        }
        o.Agio = rs->RecordCount() > 0 ? leading(rs->Text(QStringLiteral("Agio"))) : 1.0;
        rs->Close();
    });
}

QString* textMember(clsOrder& o, const QString& key)
{
    static const QHash<QString, QString clsOrder::*> map = {
        {QStringLiteral("oldcode"), &clsOrder::OldCode},
        {QStringLiteral("htcode"), &clsOrder::HTCode},
        {QStringLiteral("projname"), &clsOrder::ProjName},
        {QStringLiteral("relbillcode"), &clsOrder::RelBillCode},
        {QStringLiteral("checkcode"), &clsOrder::CheckCode},
        {QStringLiteral("moneytype"), &clsOrder::MoneyType},
        {QStringLiteral("customercode"), &clsOrder::CustomerCode},
        {QStringLiteral("linkman"), &clsOrder::LinkMan},
        {QStringLiteral("linkcall"), &clsOrder::LinkCall},
        {QStringLiteral("corpaddress"), &clsOrder::CorpAddress},
        {QStringLiteral("corpfax"), &clsOrder::CorpFax},
        {QStringLiteral("headship"), &clsOrder::HeadShip},
        {QStringLiteral("jhaddress"), &clsOrder::JHAddress},
        {QStringLiteral("indepartment"), &clsOrder::InDepartMent},
        {QStringLiteral("outdepartment"), &clsOrder::OutDepartMent},
        {QStringLiteral("branch"), &clsOrder::Branch},
        {QStringLiteral("fkmode"), &clsOrder::FKMode},
        {QStringLiteral("shtype"), &clsOrder::SHType},
        {QStringLiteral("invoicetype"), &clsOrder::InvoiceType},
        {QStringLiteral("sktypet"), &clsOrder::SKTypeT},
        {QStringLiteral("fktypet"), &clsOrder::FKTypeT},
        {QStringLiteral("tktypet"), &clsOrder::TKTypeT},
        {QStringLiteral("bgman"), &clsOrder::BGMan},
        {QStringLiteral("ysman"), &clsOrder::YSMan},
        {QStringLiteral("remark"), &clsOrder::Remark},
        {QStringLiteral("ddstate"), &clsOrder::DDState},
        {QStringLiteral("custom1"), &clsOrder::Custom1},
        {QStringLiteral("custom2"), &clsOrder::Custom2},
        {QStringLiteral("custom3"), &clsOrder::Custom3},
        {QStringLiteral("custom4"), &clsOrder::Custom4},
        {QStringLiteral("custom5"), &clsOrder::Custom5},
        {QStringLiteral("custom6"), &clsOrder::Custom6},
        {QStringLiteral("custom7"), &clsOrder::Custom7},
        {QStringLiteral("custom8"), &clsOrder::Custom8},
        {QStringLiteral("custom9"), &clsOrder::Custom9},
        {QStringLiteral("custom10"), &clsOrder::Custom10},
    };
    const auto it = map.constFind(key);
    return it == map.constEnd() ? nullptr : &(o.*(*it));
}

// One item into the controls; false when the key is not the transfer's.
bool loadItem(clsOrder& o, ControlItems& items, ControlItem& item, const QString& key)
{
    if (QString* m = textMember(o, key)) {
        attempt([&] { item.SetText(*m); });
        return true;
    }
    auto text = [&](const QString& v) { attempt([&] { item.SetText(v); }); };
    auto code = [&](long v) { attempt([&] { selectByCode(item.cmbBox, v); }); };
    auto date = [&](const QString& v) { attempt([&] { setDate(item, v); }); };
    if (key == QLatin1String("code"))
        return true;
    if (key == QLatin1String("customer")) text(o.Customer);
    else if (key == QLatin1String("vender")) text(o.Vender);
    else if (key == QLatin1String("inck")) {
        text(o.InCK);
        if (o.OrderType() == 55 && o.InOutType == -1)
            text(o.OutCK);
    } else if (key == QLatin1String("outck")) text(o.OutCK);
    else if (key == QLatin1String("inaccount")) text(o.InAccount);
    else if (key == QLatin1String("outaccount")) text(o.OutAccount);
    else if (key == QLatin1String("skmode")) {
        text(o.SKMode);
        attempt([&] { selectByCaption(item.cmbBox, o.SKMode); });
    } else if (key == QLatin1String("sktype")) code(o.SKType);
    else if (key == QLatin1String("fktype")) code(o.FKType);
    else if (key == QLatin1String("tktype")) code(o.TKType);
    else if (key == QLatin1String("jstype")) code(o.JSType);
    else if (key == QLatin1String("inouttype")) code(o.InOutType);
    else if (key == QLatin1String("zzcxtype"))
        attempt([&] {
            if (item.cmbBox)
                item.cmbBox->SetListIndex(o.ZZCXType == 0 ? 0 : 1);
        });
    else if (key == QLatin1String("changetype"))
        attempt([&] { selectByCaption(item.cmbBox, o.ChangeType); });
    else if (key == QLatin1String("agiotype")) text(o.AgioType);
    else if (key == QLatin1String("agio")) text(numText(o.Agio));
    else if (key == QLatin1String("memgrade")) loadMemGrade(o, items, item);
    else if (key == QLatin1String("cess")) text(numText(o.Cess));
    else if (key == QLatin1String("totalprice")) text(numText(o.TotalPrice));
    else if (key == QLatin1String("totalsumhk")) text(numText(o.TotalSumHK));
    else if (key == QLatin1String("yhmoney")) attempt([&] { item.SetText(numText(o.YHMoney())); });
    else if (key == QLatin1String("realsfmoney")) attempt([&] { setBoxText(item, numText(o.RealSFMoney)); });
    else if (key == QLatin1String("yusfk")) text(numText(o.YUSFK));
    else if (key == QLatin1String("totaljf")) text(numText(o.TotalJF));
    else if (key == QLatin1String("billman")) attempt([&] { setBoxText(item, o.BillMan); });
    else if (key == QLatin1String("authman")) attempt([&] { setBoxText(item, o.AuthMan); });
    else if (key == QLatin1String("empcode")) text(o.EmpCode);
    else if (key == QLatin1String("empman")) text(o.EmpMan);
    else if (key == QLatin1String("billdate")) date(o.BillDate);
    else if (key == QLatin1String("authdate")) date(o.AuthDate);
    else if (key == QLatin1String("jhdate") || key == QLatin1String("sfkdate")) date(o.JHDate);
    else if (key == QLatin1String("dhdate")) date(o.DHDate);
    else if (key == QLatin1String("sfktimelimit")) text(numText(o.SFKTimeLimit));
    else
        return false;
    return true;
}

enum class Step { Done, Refused, Extension };

// One item from the controls.
Step saveItem(clsOrder& o, ControlItem& item, const QString& key)
{
    if (QString* m = textMember(o, key)) {
        attempt([&] { *m = item.Text(); });
        return Step::Done;
    }
    auto focusItem = [&] { item.SetFocus(); };
    if (key == QLatin1String("code") || key == QLatin1String("billdate") || key == QLatin1String("authdate")
        || key == QLatin1String("authman"))
        return Step::Done;
    if (key == QLatin1String("customer")) {
        QString t;
        attempt([&] { t = item.Text(); });
        if (t.isEmpty())
            return refuse(QStringLiteral("请选择客户！"), focusItem), Step::Refused;
        o.Customer = t;
        if (o.CustomerCode.isEmpty())
            o.CustomerCode = textOf(GetValueByNameEx(o.Customer, QStringLiteral("Pub_Customer"), QStringLiteral("Code")));
    } else if (key == QLatin1String("vender")) {
        attempt([&] { o.Vender = item.Text(); });
        o.CustomerCode = textOf(GetValueByNameEx(o.Vender, QStringLiteral("Pub_Vender"), QStringLiteral("Code")));
    } else if (key == QLatin1String("inck") || key == QLatin1String("outck")) {
        QString t;
        attempt([&] { t = item.Text(); });
        if (t.isEmpty())
            return refuse(QStringLiteral("请选择仓库！"), focusItem), Step::Refused;
        (key == QLatin1String("inck") ? o.InCK : o.OutCK) = t;
    } else if (key == QLatin1String("inaccount")) {
        attempt([&] { o.InAccount = item.Text(); });
        if (o.InAccount.isEmpty() && o.TKType != 0)
            return refuse(QStringLiteral("请选择收款帐户！"), focusItem), Step::Refused;
    } else if (key == QLatin1String("outaccount")) {
        attempt([&] { o.OutAccount = item.Text(); });
        if (o.OutAccount.isEmpty() && o.TKType != 0)
            return refuse(QStringLiteral("请选择付款帐户！"), focusItem), Step::Refused;
    } else if (key == QLatin1String("skmode")) {
        attempt([&] { o.SKMode = item.Text(); });
    } else if (key == QLatin1String("sktype")) {
        if (!requiredCode(item, o.SKType, QStringLiteral("请选择收款类型")))
            return Step::Refused;
    } else if (key == QLatin1String("fktype")) {
        if (!requiredCode(item, o.FKType, QStringLiteral("请选择付款类型")))
            return Step::Refused;
    } else if (key == QLatin1String("tktype")) {
        if (!requiredCode(item, o.TKType, QStringLiteral("请选择退款类型")))
            return Step::Refused;
    } else if (key == QLatin1String("jstype")) {
        if (!requiredCode(item, o.JSType, QStringLiteral("请选择结算类型"), true))
            return Step::Refused;
        attempt([&] { o.JSTypeEx = item.Text(); });
    } else if (key == QLatin1String("inouttype")) {
        attempt([&] {
            if (item.cmbBox && item.cmbBox->ListIndex() >= 0)
                o.InOutType = item.cmbBox->ItemData(item.cmbBox->ListIndex());
        });
    } else if (key == QLatin1String("zzcxtype")) {
        attempt([&] {
            if (item.cmbBox)
                o.ZZCXType = item.cmbBox->ListIndex();
        });
    } else if (key == QLatin1String("changetype")) {
        forms::ComboBox* cmb = item.cmbBox;
        if (!cmb || cmb->ListIndex() < 0)
            return refuse(QStringLiteral("请选择变动类型"), [&] {
                       if (cmb)
                           cmb->SetFocus();
                       else
                           item.SetFocus();
                   }),
                   Step::Refused;
        attempt([&] { o.ChangeType = cmb->Text(); });
    } else if (key == QLatin1String("agiotype")) {
        attempt([&] { saveAgioType(o, item); });
    } else if (key == QLatin1String("agio")) {
        attempt([&] { o.Agio = leading(item.Text()); });
    } else if (key == QLatin1String("cess")) {
        attempt([&] { o.Cess = leading(item.Text()); });
    } else if (key == QLatin1String("totalprice")) {
        attempt([&] { o.TotalPrice = rt::CDbl(item.Text()); });
    } else if (key == QLatin1String("totalsumhk")) {
        attempt([&] { o.TotalSumHK = rt::CDbl(item.Text()); });
    } else if (key == QLatin1String("yhmoney")) {
        attempt([&] {
            // The box shows |TotalSumHK - TotalPrice| to two places; left as
            // shown, the totals' own difference stands (a total above the
            // amount before discount stays above it).
            const double typed = rt::CDbl(item.Text());
            const double diff = o.TotalSumHK - o.TotalPrice;
            const bool asShown = o.TotalSumHK != 0 && std::isfinite(diff)
                                 && std::fabs(rt::Round(std::fabs(diff), 2) - typed) < 1e-9;
            o.SetYHMoney(asShown ? diff : typed);
        });
    } else if (key == QLatin1String("realsfmoney")) {
        attempt([&] { o.RealSFMoney = leading(item.Text()); });
    } else if (key == QLatin1String("yusfk")) {
        attempt([&] { o.YUSFK = leading(item.Text()); });
    } else if (key == QLatin1String("totaljf")) {
        attempt([&] { o.TotalJF = leading(item.Text()); });
    } else if (key == QLatin1String("billman")) {
        o.BillMan = LoginUser().UserName;
    } else if (key == QLatin1String("empman")) {
        attempt([&] { o.EmpMan = item.Text(); });
        attempt([&] {
            QVariant v;
            if (item.cmbBox && item.cmbBox->ListIndex() >= 0)
                v = GetValueByName(item.cmbBox->ItemData(item.cmbBox->ListIndex()), QStringLiteral("RS_Employee"),
                                   QStringLiteral("Code"));
            else
                v = GetValueByNameEx(o.EmpMan, QStringLiteral("RS_Employee"), QStringLiteral("Code"));
            o.EmpCode = textOf(v);
        });
    } else if (key == QLatin1String("jhdate")) {
        attempt([&] { o.JHDate = dateText(item); });
    } else if (key == QLatin1String("dhdate")) {
        attempt([&] { o.DHDate = dateText(item); });
    } else if (key == QLatin1String("sfktimelimit")) {
        attempt([&] { o.SFKTimeLimit = rounded(item.Text()); });
    } else {
        // "memgrade", "empcode", "sfkdate" and keys the transfer does not know
        return Step::Extension;
    }
    return Step::Done;
}

// The rules of the bill type after the walk; false on a refusal.
bool billTypeRules(clsOrder& o)
{
    switch (o.OrderType()) {
    case 47:
        o.TotalPrice = 0;
        break;
    case 55:
        if (o.InOutType == 1) {
            o.OutCK.clear();
        } else if (o.InOutType == -1) {
            o.OutCK = o.InCK;
            o.InCK.clear();
        }
        break;
    case 57:
        if (o.InCK == o.OutCK)
            return refuse(QStringLiteral("调入仓库同调出仓库相同，请重新选择！"));
        break;
    case 58:
        if (!o.InCK.isEmpty())
            o.OutCK = o.InCK;
        if (!o.OutCK.isEmpty())
            o.InCK = o.OutCK;
        break;
    case 62:
        if (o.InAccount == o.OutAccount)
            return refuse(QStringLiteral("转入帐户跟转出帐户不能相同，请重新选择！"));
        break;
    default:
        break;
    }
    return true;
}

} // namespace

bool clsOrder::SerilaControl(bool bLoad, ControlItems* mCtrlItems)
{
    return bLoad ? LoadControls(mCtrlItems) : SaveControls(mCtrlItems);
}

bool clsOrder::LoadControls(ControlItems* mCtrlItems)
{
    if (!mCtrlItems)
        return true;
    const int count = mCtrlItems->Count();
    for (int i = 1; i <= count; ++i) {
        ControlItem* item = nullptr;
        attempt([&] { item = mCtrlItems->Item(i); });
        if (!item || skipped(*item))
            continue;
        const QString key = item->FieldName.toLower();
        if (listKeys().contains(key) && item->ControlType == ctlComboBox && !item->IsLoadList && item->cmbBox) {
            attempt([&] {
                LoadCmbList(item->cmbBox, item->FieldName, true, InOutType);
                if (item->cmbBox->ListCount() > 0)
                    item->IsLoadList = true;
            });
        }
        if (!loadItem(*this, *mCtrlItems, *item, key))
            offerToCompanions(*this, true, *item);
    }
    return true;
}

bool clsOrder::SaveControls(ControlItems* mCtrlItems)
{
    if (!mCtrlItems)
        return false;
    const int count = mCtrlItems->Count();
    for (int i = 1; i <= count; ++i) {
        ControlItem* item = nullptr;
        attempt([&] { item = mCtrlItems->Item(i); });
        if (!item || skipped(*item))
            continue;
        const QString key = item->FieldName.toLower();
        Step step = Step::Done;
        try {
            step = saveItem(*this, *item, key);
        } catch (...) {
            step = Step::Done; // a failing statement is passed over
        }
        if (step == Step::Refused)
            return false;
        if (step == Step::Extension)
            offerToCompanions(*this, false, *item);
    }
    return billTypeRules(*this);
}

void OrderToControls(ControlItems* mCtrlItems, clsOrder* order)
{
    if (!mCtrlItems || !order)
        return;
    order->SerilaControl(true, mCtrlItems);
}

bool SerialOrderControlsSave(ControlItems* mCtrlItems, clsOrder* order)
{
    if (!mCtrlItems || !order)
        return false;
    return order->SaveControls(mCtrlItems);
}
