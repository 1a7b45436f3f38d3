#pragma once
// Group visibility rights: which groups of a grouped table a user may see,
// kept as one Sys_Permission row per user and table (RoleID = the table's
// base role identifier + the product's identifier, PermString "|3|7|12|").
// The permission editor's user tree lists user groups with their users as
// member nodes; the group tree shows the table's groups with tick boxes.
//
// A missing row, or one with an empty list, means every group, also groups
// added later; the group tree shows it as every group ticked, and saving
// with every group ticked stores the empty list. A row with no ticked group
// is stored as "|" and means none: the user sees no group (GetGroupPermList
// answers "0" for it). The group tree holds the whole table (LoadIndexAll).
#include <QString>

namespace tree { class TreeModel; class Node; }

// The user of a group-rights call: userID when 1 or more, else the user of
// the selected node of the user tree (the member's own ID of a member key,
// else the number at the start of the key).
long GroupRightsUser(tree::TreeModel* userTree, long userID);

// True when sel, the selected node of a user tree, is a user to store
// rights for; else tells the operator ("请选定要保存的用户！" when nothing is
// selected, "请选定要授权的用户" when it is a group) and answers false.
bool IsRightsUserChosen(const tree::Node& sel);

// The stored ticks of the user: every group node whose ID is in the row is
// ticked, every other one unticked (every one ticked when the row is
// missing or its list empty).
// Nothing when no user node is selected or it has children (a group).
void LoadUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID);

// Stores the ticked groups as the user's row in one step, with the
// operator's messages ("请选定要保存的用户！", "请选定要授权的用户",
// "已经成功保存！"), and refreshes the user's rights entry in memory; true when
// the row was stored. A failure leaves the stored row as it was.
bool SaveUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID);
