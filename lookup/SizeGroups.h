#pragma once
// The size groups of the open account set, kept in memory from the opening of
// the set: group ID + "K" -> the group's sizes (size ID + "K" -> Key, Code,
// Name), each group's sizes in their OrderNo order. The same tables exist per
// kind of group: FZ_<kind>Group (the groups), FZ_<kind> (the members) and
// FZ_<kind>Rel (ID = a member, ObjID = its group).
#include "core/Result.h"
#include "lookup/Lists.h"
#include <QString>

using GroupDict = OrderedDict<CalcParmDict>;

// The size groups ("Size") of the open set.
GroupDict& gdicSizeGroup();
// Their value-list text "#0;无尺寸组设置|#ID;Name|..." ("" when there is no group).
QString& gstrSizeGroupList();

// Empties dict and fills it with the members of group groupID of the kind,
// by OrderNo, from the open set. A statement that fails is a failure (dict
// stays empty).
Result InitColorSizeDicChild(const QString& kind, long groupID, CalcParmDict& dict);

// Empties dict and refills it with every group of the kind (by OrderNo) and
// its members; listText collects "#" + ID + ";" + Name + "|" per group. A
// failure leaves what was read so far.
Result InitFZGroupDic(const QString& kind, GroupDict& dict, QString& listText);

// After a set has been opened: the size groups and their list text. A failure
// (a set without the tables) is written to the error log ("InitFZGroupDic")
// and leaves the groups empty.
void InitSizeGroups();
