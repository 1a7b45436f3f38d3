/*
 * Turns the value of a combo box or check box into the enabled state of sibling fields. Both entry
 * functions open one ClickAction for the click, read the control's value first and then switch the
 * siblings in separate steps, so the action's error policy covers reading and writing alike. Their
 * result only tells whether the key has a rule, not whether its steps succeeded.
 * UpdateDateNByPeriod has no action of its own and relies on its caller for error handling.
 */
#include "controls/Availability.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/FillSteps.h"
#include "lookup/BillServices.h"
#include "platform/forms/Intrinsics.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateTime.h"
#include <QStringList>

namespace {

// Each sibling present gets the condition's result; absent ones are skipped.
void enable(ClickAction& action, ControlItems& items, const QStringList& fields, bool on)
{
    // One step per field: an error the action skips for one sibling does not keep the next from
    // being set.
    for (const QString& f : fields)
        action.step([&] {
            if (ControlItem* sib = items.GetItem(f))
                sib->SetEnabled(on);
        });
}

int selectedId(ClickAction& action, ControlItem& item)
{
    // Stays 0 when the step is skipped because no entry is chosen. For "zzstate" 0 == 1 is false
    // and LZDate is disabled; for "jhtype" 0 != 2 is true and the plan fields are enabled.
    int id = 0;
    action.step([&] {
        forms::ComboBox* c = item.cmbBox;
        if (!c)
            rt::Raise(rt::errObjectNotSet);
        id = c->ItemData(c->ListIndex());
    });
    return id;
}

} // namespace

bool ComboAvailability(ControlItems& items, ControlItem& item, const QString& key)
{
    ClickAction action(key);
    if (key == QLatin1String("wxstate")) {
        const QString text = item.Text();
        enable(action, items, {QStringLiteral("wxenddate")}, text == QStringLiteral("已结束"));
    } else if (key == QLatin1String("zzstate")) {
        enable(action, items, {QStringLiteral("LZDate")}, selectedId(action, item) == 1);
    } else if (key == QLatin1String("jhtype")) {
        enable(action, items, {QStringLiteral("DateL"), QStringLiteral("PeriodUnit"), QStringLiteral("Period")},
               selectedId(action, item) != 2);
    } else if (key == QLatin1String("wxtype")) {
        enable(action, items, {QStringLiteral("BYType"), QStringLiteral("WXEndDate")},
               item.Text() == QStringLiteral("保养"));
    } else if (key == QLatin1String("period") || key == QLatin1String("periodunit")) {
        action.step([&] { UpdateDateNByPeriod(items); });
    } else {
        return false;
    }
    return true;
}

bool CheckAvailability(ControlItems& items, ControlItem& item, const QString& key)
{
    ClickAction action(key);
    int value = 0;
    // The box is read before the key is looked at. An item without a check box raises here, which
    // ends the action before a sibling is touched.
    action.step([&] {
        if (!item.chkBox)
            rt::Raise(rt::errObjectNotSet);
        value = item.chkBox->Value();
    });
    if (key == QLatin1String("usedaysflag")) {
        enable(action, items, {QStringLiteral("EndDate")}, value != 0);
    } else if (key == QLatin1String("wxcorptype")) {
        // The two groups are not exact opposites, since a grayed box has the value 2: 2 != 1
        // enables the first group, while 2 == 1 is false and JHEndDate is disabled.
        enable(action, items,
               {QStringLiteral("PZMan"), QStringLiteral("SendDate"), QStringLiteral("WXCust1"), QStringLiteral("WXDate"),
                QStringLiteral("WXCust3"), QStringLiteral("ReqMan"), QStringLiteral("WXEndDate")},
               value != 1);
        enable(action, items, {QStringLiteral("JHEndDate")}, value == 1);
    } else if (key == QLatin1String("zzstate")) {
        // A check box stands for "resigned": the resignation date while it is checked.
        enable(action, items, {QStringLiteral("LZDate")}, value == 1);
    } else {
        return false;
    }
    return true;
}

void UpdateDateNByPeriod(ControlItems& items)
{
    ControlItem* lastItem = items.GetItem(QStringLiteral("DateL"));
    const QString last = lastItem ? lastItem->Text() : QString();
    ControlItem* unitItem = items.GetItem(QStringLiteral("PeriodUnit"));
    const QString interval = GetDateAddInterval(unitItem ? unitItem->Text().trimmed() : QString());
    ControlItem* periodItem = items.GetItem(QStringLiteral("Period"));
    const double period = periodItem ? rt::Val(periodItem->Text()) : 0;
    ControlItem* next = items.GetItem(QStringLiteral("DateN"));
    // A missing sibling was read as empty text or 0, so this one test covers absent and unusable
    // input together, and CDate is reached only with text that IsDate accepts.
    if (interval.isEmpty() || !next || !(period > 0) || !rt::IsDate(last))
        return;
    next->SetText(rt::CStr(rt::DateAdd(interval, period, rt::CDate(last))));
}
