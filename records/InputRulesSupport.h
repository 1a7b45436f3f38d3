#pragma once
// What the field rules of the record input form share: the controls by key,
// their texts, numbers and dates, and the writes that keep a text equal to
// the shown one unwritten.
#include "records/InputContext.h"
#include <QDate>
#include <QString>
#include <optional>

class ControlItem;

namespace inputrules::detail {

// The item of a field key (any letter case); null when the layout lacks it.
ControlItem* Item(const InputContext& ctx, const QString& key);
// The shown text of an item (empty when it has none or cannot be read).
QString TextOf(const ControlItem* item);
QString TextOf(const InputContext& ctx, const QString& key);
// Writes the text unless the item is missing or shows it already; false when
// the item refused it.
bool Put(ControlItem* item, const QString& text);
bool Put(const InputContext& ctx, const QString& key, const QString& text);
// The number of a whole-number text; empty counts as 0, another text as none.
std::optional<double> NumberOfText(const QString& text);
// The number of a field: a missing control counts as 0.
std::optional<double> NumberOf(const InputContext& ctx, const QString& key);
// The date an item shows (a date picker's value, or a date text); none when it holds none.
std::optional<QDate> DateOf(const ControlItem* item);
std::optional<QDate> DateOf(const InputContext& ctx, const QString& key);
// A computed date as the controls take it.
QString DateText(const QDate& d);
// The logged-in operator's name.
QString UserName();
// Whether a definition name can stand in a statement as a table name.
bool PlainName(const QString& name);
// The ID of the chosen entry of a combo item; none when nothing is chosen.
std::optional<int> ChosenID(const ControlItem* item);
// Chooses the first entry of a combo item whose item data is id; false when none has it.
bool ChooseID(ControlItem* item, long id);
// Whether the record is a sheet of one piece of equipment (OwnerID): of a
// table filed under the equipment table, or an asset sheet the installed
// asset rules know. The running-hours statistics are asked only then.
bool EquipmentOwner(const InputContext& ctx);
// The source the rules log under.
inline const char* kLog = "dlgInputEx";

}  // namespace inputrules::detail
