#pragma once
// The colour and size groups of the open account set, kept in memory from
// the opening of the set: per kind ("Color", "Size") group ID + "K" -> the
// group's members (member ID + "K" -> Key, Code, Name), each group's members
// in their OrderNo order, and the value-list text of the groups. The same
// tables exist per kind: FZ_<kind>Group (the groups), FZ_<kind> (the members)
// and FZ_<kind>Rel (ID = a member, ObjID = its group); a member may belong to
// several groups.
#include "core/Result.h"
#include "lookup/Lists.h"
#include <QString>

using GroupDict = OrderedDict<CalcParmDict>;

// The colour groups ("Color") and the size groups ("Size") of the open set.
GroupDict& gdicColorGroup();
GroupDict& gdicSizeGroup();
// Their value-list texts "#0;无颜色组设置|#ID;Name|...|#ID;Name" and
// "#0;无尺寸组设置|#ID;Name|..." ("" when the kind has no group).
QString& gstrColorGroupList();
QString& gstrSizeGroupList();

// Empties dict and fills it with the members of group groupID of the kind,
// by OrderNo, from the open set. A statement that fails, a kind that is no
// plain name and a member met twice are failures (dict holds what was read).
Result InitColorSizeDicChild(const QString& kind, long groupID, CalcParmDict& dict);

// Empties dict and refills it with every group of the kind (by OrderNo) and
// its members; listText becomes "#" + ID + ";" + Name per group, joined by
// "|" ("" without groups). A failure (a group met twice included) leaves
// what was read so far.
Result InitFZGroupDic(const QString& kind, GroupDict& dict, QString& listText);

// After a set has been opened: the groups of one kind and their list text,
// the entry for no group first when there is any group. A failure (a set
// without the tables) is written to the error log ("InitFZGroupDic") and
// leaves the groups as far as they were read.
void InitColorGroups();
void InitSizeGroups();
