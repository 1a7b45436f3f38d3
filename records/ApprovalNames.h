#pragma once
// Name lists of the approval flows: user names joined by "," (approvers,
// those who may start a flow, those who have acted). A name belongs to a
// list only as a whole entry: the list is split at "," and each entry,
// trimmed, is compared with the name, letter case ignored (as the user
// names of the set compare). So 李 is not in "李四,王五".
#include <QString>
#include <QStringList>

// The entries of a list, trimmed, empty entries left out.
QStringList SplitNameList(const QString& list);

// Whether the name (trimmed, not empty) is a whole entry of the list.
bool NameListContains(const QString& list, const QString& name);

// The base list with every entry of the added list that it does not hold yet
// appended after a "," (a name repeated in the added list goes in once); one
// leading "," is dropped.
// "A,B" + "B,C" gives "A,B,C"; "" + "C" gives "C".
QString MergeNameList(const QString& base, const QString& added);
