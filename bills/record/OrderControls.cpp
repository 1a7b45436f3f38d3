// The bill header record and the generated header controls, both ways.
//
// Which field a control shows and how it is read back comes from the header's
// field table (OrderFields.h); the rules of their own (refusals, look-ups,
// the member grade) are below, by key. Each statement of a rule is tried on
// its own: one that fails (a list key laid out as a text box, a strict
// reading of a text that is no number, a picker value that is no date) is
// skipped, the member or control keeps its value and the walk goes on.
// Nothing is logged. The only outcomes shown are the refusals of the save
// direction. The controls are reached through the control engine's items
// (ControlItem, controls/ItemChoice.h), never as widgets.
#include "bills/record/OrderControls.h"

#include "bills/record/OrderFields.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ItemChoice.h"
#include "core/Session.h"
#include "goods/line/MtlFields.h"
#include "lookup/BillServices.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Dialogs.h"

#include <QHash>
#include <cmath>
#include <functional>

namespace {

using itemchoice::IsList;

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

// The readings of a control's text.
double leading(const QString& t) { return rt::Val(t); }
long rounded(const QString& t) { return rt::CLng(rt::Val(t)); }

// Selects the first entry whose item data equals code; nothing when none.
void selectByCode(ControlItem& item, long code)
{
    for (int i = 0; i < itemchoice::ListCount(item); ++i)
        if (itemchoice::ItemData(item, i) == code) {
            itemchoice::SetListIndex(item, i);
            return;
        }
}

// Selects the first entry whose caption equals text exactly; nothing when none.
void selectByCaption(ControlItem& item, const QString& text)
{
    for (int i = 0; i < itemchoice::ListCount(item); ++i)
        if (itemchoice::ListText(item, i) == text) {
            itemchoice::SetListIndex(item, i);
            return;
        }
}

// The item data of the chosen entry; raises when none is chosen.
long chosenCode(const ControlItem& item)
{
    return itemchoice::ItemData(item, itemchoice::ListIndex(item));
}

bool hasChoice(const ControlItem& item) { return IsList(item) && itemchoice::ListIndex(item) >= 0; }

void setDate(ControlItem& item, const QString& value)
{
    if (value.isEmpty() || item.ControlType != ctlDTPicker)
        return;
    item.SetValue(value);
}

QString dateText(const ControlItem& item)
{
    const QDateTime d = itemchoice::Date(item);
    if (!d.isValid())
        rt::Raise(rt::errObjectNotSet);
    return rt::CStr(d);
}

void setBoxText(ControlItem& item, const QString& text)
{
    if (itemchoice::IsTextBox(item))
        item.SetText(text);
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
bool requiredCode(ControlItem& item, long& member, const QString& message)
{
    if (!hasChoice(item))
        return refuse(message, [&] { item.SetFocus(); });
    attempt([&] { member = chosenCode(item); });
    return true;
}

QString textOf(const QVariant& v) { return v.isValid() ? rt::CStr(v) : QString(); }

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
    const bool list = IsList(item);
    attempt([&] { item.SetText(o.MemGrade); });
    attempt([&] { selectByCaption(item, o.MemGrade); });
    attempt([&] {
        db::RecordsetPtr rs;
        if (hasChoice(item))
            rs = OpenRsByID(chosenCode(item), gDbAdo(), QStringLiteral("Pub_TypeDetail"));
        if (rs && rs->RecordCount() > 0)
            o.Agio = leading(rs->Text(QStringLiteral("YHAgio")));
        else
            o.Agio = leading(item.Text());
        if (rs)
            rs->Close();
    });
    attempt([&] {
        if (ControlItem* agio = items.GetItem(QStringLiteral("YHAgio"))) {
            attempt([&] { agio->SetText(numText(o.Agio)); });
            attempt([&] {
                if (itemchoice::IsTextBox(*agio))
                    itemchoice::SetControlEnabled(*agio, false);
            });
        }
    });
    attempt([&] {
        if (list)
            itemchoice::SetControlEnabled(item, false);
    });
}

// Discount type read: its rate becomes the record's discount.
void saveAgioType(clsOrder& o, ControlItem& item)
{
    if (!hasChoice(item)) {
        o.Agio = 1;
        return;
    }
    attempt([&] { o.AgioType = item.Text(); });
    attempt([&] {
        auto rs = OpenRsByID(chosenCode(item), gDbAdo(), QStringLiteral("Pub_TypeDetail"));
        if (!rs) {
            o.Agio = leading(item.Text());
            return;
        }
        o.Agio = rs->RecordCount() > 0 ? leading(rs->Text(QStringLiteral("Agio"))) : 1.0;
        rs->Close();
    });
}

// The field's value as its control shows it.
QString shownText(const OrderField& f, clsOrder& o) { return MtlCellText(f.kind, f.get(o)); }

// ---- the rules of their own, by key (lower case) ----

using OwnShow = void (*)(clsOrder&, ControlItems&, ControlItem&);

const QHash<QString, OwnShow>& ownShows()
{
    static const QHash<QString, OwnShow> rules = {
        {QStringLiteral("inck"),
         [](clsOrder& o, ControlItems&, ControlItem& item) {
             attempt([&] { item.SetText(o.InCK); });
             if (o.OrderType() == 55 && o.InOutType == -1)
                 attempt([&] { item.SetText(o.OutCK); });
         }},
        {QStringLiteral("skmode"),
         [](clsOrder& o, ControlItems&, ControlItem& item) {
             attempt([&] { item.SetText(o.SKMode); });
             attempt([&] { selectByCaption(item, o.SKMode); });
         }},
        {QStringLiteral("zzcxtype"),
         [](clsOrder& o, ControlItems&, ControlItem& item) {
             attempt([&] {
                 if (IsList(item))
                     itemchoice::SetListIndex(item, o.ZZCXType == 0 ? 0 : 1);
             });
         }},
        {QStringLiteral("memgrade"), [](clsOrder& o, ControlItems& items, ControlItem& item) { loadMemGrade(o, items, item); }},
    };
    return rules;
}

enum class Step { Done, Refused, Extension };

using OwnRead = Step (*)(clsOrder&, ControlItem&);

Step refused(const QString& message, ControlItem& item)
{
    refuse(message, [&] { item.SetFocus(); });
    return Step::Refused;
}

// A warehouse must be named.
Step warehouse(QString& member, ControlItem& item)
{
    QString t;
    attempt([&] { t = item.Text(); });
    if (t.isEmpty())
        return refused(QStringLiteral("请选择仓库！"), item);
    member = t;
    return Step::Done;
}

// An account must be named when the bill refunds (TKType not 0).
Step account(clsOrder& o, QString& member, ControlItem& item, const QString& message)
{
    attempt([&] { member = item.Text(); });
    if (member.isEmpty() && o.TKType != 0)
        return refused(message, item);
    return Step::Done;
}

const QHash<QString, OwnRead>& ownReads()
{
    static const QHash<QString, OwnRead> rules = {
        {QStringLiteral("customer"),
         [](clsOrder& o, ControlItem& item) {
             QString t;
             attempt([&] { t = item.Text(); });
             if (t.isEmpty())
                 return refused(QStringLiteral("请选择客户！"), item);
             o.Customer = t;
             if (o.CustomerCode.isEmpty())
                 o.CustomerCode =
                     textOf(GetValueByNameEx(o.Customer, QStringLiteral("Pub_Customer"), QStringLiteral("Code")));
             return Step::Done;
         }},
        {QStringLiteral("vender"),
         [](clsOrder& o, ControlItem& item) {
             attempt([&] { o.Vender = item.Text(); });
             o.CustomerCode = textOf(GetValueByNameEx(o.Vender, QStringLiteral("Pub_Vender"), QStringLiteral("Code")));
             return Step::Done;
         }},
        {QStringLiteral("inck"), [](clsOrder& o, ControlItem& item) { return warehouse(o.InCK, item); }},
        {QStringLiteral("outck"), [](clsOrder& o, ControlItem& item) { return warehouse(o.OutCK, item); }},
        {QStringLiteral("inaccount"),
         [](clsOrder& o, ControlItem& item) { return account(o, o.InAccount, item, QStringLiteral("请选择收款帐户！")); }},
        {QStringLiteral("outaccount"),
         [](clsOrder& o, ControlItem& item) { return account(o, o.OutAccount, item, QStringLiteral("请选择付款帐户！")); }},
        {QStringLiteral("sktype"),
         [](clsOrder& o, ControlItem& item) {
             return requiredCode(item, o.SKType, QStringLiteral("请选择收款类型")) ? Step::Done : Step::Refused;
         }},
        {QStringLiteral("fktype"),
         [](clsOrder& o, ControlItem& item) {
             return requiredCode(item, o.FKType, QStringLiteral("请选择付款类型")) ? Step::Done : Step::Refused;
         }},
        {QStringLiteral("tktype"),
         [](clsOrder& o, ControlItem& item) {
             return requiredCode(item, o.TKType, QStringLiteral("请选择退款类型")) ? Step::Done : Step::Refused;
         }},
        {QStringLiteral("jstype"),
         [](clsOrder& o, ControlItem& item) {
             if (!requiredCode(item, o.JSType, QStringLiteral("请选择结算类型")))
                 return Step::Refused;
             attempt([&] { o.JSTypeEx = item.Text(); });
             return Step::Done;
         }},
        {QStringLiteral("inouttype"),
         [](clsOrder& o, ControlItem& item) {
             attempt([&] {
                 if (hasChoice(item))
                     o.InOutType = chosenCode(item);
             });
             return Step::Done;
         }},
        {QStringLiteral("zzcxtype"),
         [](clsOrder& o, ControlItem& item) {
             attempt([&] {
                 if (IsList(item))
                     o.ZZCXType = itemchoice::ListIndex(item);
             });
             return Step::Done;
         }},
        {QStringLiteral("changetype"),
         [](clsOrder& o, ControlItem& item) {
             if (!hasChoice(item))
                 return refused(QStringLiteral("请选择变动类型"), item);
             attempt([&] { o.ChangeType = item.Text(); });
             return Step::Done;
         }},
        {QStringLiteral("agiotype"),
         [](clsOrder& o, ControlItem& item) {
             attempt([&] { saveAgioType(o, item); });
             return Step::Done;
         }},
        {QStringLiteral("yhmoney"),
         [](clsOrder& o, ControlItem& item) {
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
             return Step::Done;
         }},
        {QStringLiteral("billman"),
         [](clsOrder& o, ControlItem&) {
             o.BillMan = LoginUser().UserName;
             return Step::Done;
         }},
        {QStringLiteral("empman"),
         [](clsOrder& o, ControlItem& item) {
             attempt([&] { o.EmpMan = item.Text(); });
             attempt([&] {
                 QVariant v;
                 if (hasChoice(item))
                     v = GetValueByName(chosenCode(item), QStringLiteral("RS_Employee"), QStringLiteral("Code"));
                 else
                     v = GetValueByNameEx(o.EmpMan, QStringLiteral("RS_Employee"), QStringLiteral("Code"));
                 o.EmpCode = textOf(v);
             });
             return Step::Done;
         }},
    };
    return rules;
}

// One item into the controls; false when the key is not the transfer's.
bool loadItem(clsOrder& o, ControlItems& items, ControlItem& item, const QString& key)
{
    const OrderField* f = OrderFieldByKey(key);
    if (!f)
        return false;
    switch (f->show) {
    case HeaderShow::Offer:
        return false;
    case HeaderShow::Skip:
        break;
    case HeaderShow::Text:
        attempt([&] { item.SetText(shownText(*f, o)); });
        break;
    case HeaderShow::BoxText:
        attempt([&] { setBoxText(item, shownText(*f, o)); });
        break;
    case HeaderShow::Code:
        attempt([&] { selectByCode(item, f->get(o).toInt()); });
        break;
    case HeaderShow::Caption:
        attempt([&] { selectByCaption(item, f->get(o).toString()); });
        break;
    case HeaderShow::Date:
        attempt([&] { setDate(item, f->get(o).toString()); });
        break;
    case HeaderShow::Own:
        if (const OwnShow rule = ownShows().value(key))
            rule(o, items, item);
        break;
    }
    return true;
}

// One item from the controls.
Step saveItem(clsOrder& o, ControlItem& item, const QString& key)
{
    const OrderField* f = OrderFieldByKey(key);
    if (!f)
        return Step::Extension;
    switch (f->read) {
    case HeaderRead::Offer:
        return Step::Extension;
    case HeaderRead::Skip:
        break;
    case HeaderRead::Text:
        attempt([&] { f->set(o, item.Text()); });
        break;
    case HeaderRead::Leading:
        attempt([&] { f->set(o, leading(item.Text())); });
        break;
    case HeaderRead::Strict:
        attempt([&] { f->set(o, rt::CDbl(item.Text())); });
        break;
    case HeaderRead::Rounded:
        attempt([&] { f->set(o, qint32(rounded(item.Text()))); });
        break;
    case HeaderRead::Date:
        attempt([&] { f->set(o, dateText(item)); });
        break;
    case HeaderRead::Own:
        if (const OwnRead rule = ownReads().value(key))
            return rule(o, item);
        break;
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
        const OrderField* f = OrderFieldByKey(key);
        if (f && f->list && item->ControlType == ctlComboBox && !item->IsLoadList && IsList(*item)) {
            attempt([&] {
                itemchoice::FillList(*item, item->FieldName, true, InOutType);
                if (itemchoice::ListCount(*item) > 0)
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
