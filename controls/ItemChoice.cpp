/*
 * Small accessors that reach through a ControlItem to its combo box, date picker or bare control
 * and test that pointer first, so an engine can call them without knowing the item's kind.
 */
#include "controls/ItemChoice.h"

#include "controls/ControlItem.h"
#include "controls/ValueLists.h"
#include "platform/forms/Intrinsics.h"

namespace itemchoice {

bool IsList(const ControlItem& item) { return item.cmbBox; }
int ListCount(const ControlItem& item) { return item.cmbBox ? item.cmbBox->ListCount() : 0; }
QString ListText(const ControlItem& item, int i) { return item.cmbBox ? item.cmbBox->List(i) : QString(); }
int ItemData(const ControlItem& item, int i) { return item.cmbBox ? item.cmbBox->ItemData(i) : 0; }
int ListIndex(const ControlItem& item) { return item.cmbBox ? item.cmbBox->ListIndex() : -1; }

void SetListIndex(ControlItem& item, int i)
{
    if (item.cmbBox)
        item.cmbBox->SetListIndex(i);
}

void FillList(ControlItem& item, const QString& field, bool clear, long param)
{
    if (item.cmbBox)
        LoadCmbList(item.cmbBox, field, clear, param);
}

bool IsTextBox(const ControlItem& item) { return item.txtBox; }

void SetControlEnabled(ControlItem& item, bool enabled)
{
    if (item.mCtrl)
        item.mCtrl->SetEnabled(enabled);
}

QDateTime Date(const ControlItem& item)
{
    // An item without a picker and a picker without a date give the same invalid QDateTime, so one
    // isValid() test in the caller covers both.
    if (!item.dtp || item.dtp->IsNull())
        return {};
    return item.dtp->DateTime();
}

} // namespace itemchoice
