#pragma once
// What an engine that moves a record to and from generated controls needs of
// a control item beyond its text (ControlItem.h), without reaching the
// controls themselves: the entries of a combo box with their item data and
// the chosen one, a date picker's date, a text box as such, and the list a
// combo box is filled with. Every call on an item of another kind does
// nothing and gives nothing (0 entries, no choice, no date), as the combo
// box and the date picker would not be there.
#include <QDateTime>
#include <QString>

class ControlItem;

namespace itemchoice {

// Whether the item is a combo box, and its entries.
bool IsList(const ControlItem& item);
int ListCount(const ControlItem& item);
// The caption and the item data of entry i (from 0); a bad index raises 381.
QString ListText(const ControlItem& item, int i);
int ItemData(const ControlItem& item, int i);
// The chosen entry, -1 when none.
int ListIndex(const ControlItem& item);
// Chooses entry i (-1 for none); others raise 380.
void SetListIndex(ControlItem& item, int i);
// Fills the combo box's list from the field name (controls/ValueLists.h LoadCmbList).
void FillList(ControlItem& item, const QString& field, bool clear, long param);

// Whether the item is a single-line text box.
bool IsTextBox(const ControlItem& item);
// Enables or disables the control alone (its colours stay as they are).
void SetControlEnabled(ControlItem& item, bool enabled);

// The date picker's date; an invalid one when the item is no date picker or
// the picker shows none.
QDateTime Date(const ControlItem& item);

} // namespace itemchoice
