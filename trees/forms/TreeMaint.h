#pragma once
// Group maintenance on the group tree of a tree view: add a group beside or
// below the selected one, the first group of an empty table, rename, hide,
// delete and renumber. The table is the one the tree names in its Tag (rows
// ID, ParentID, OrderNo, Code, Name, RelKey and, where the tree offers
// hiding, IsHide); every change goes to the connection handed in and then
// to the tree in place, without a reload.
//
// Rights: object 1034 (group management), right 2 to add, 3 to rename, 4 to
// delete; a refusal is told to the operator and nothing changes.
//
// Only group nodes (key: the row's ID and "K") are changed or numbered; the
// placeholder child of an unloaded level and member nodes (group key, member
// ID, "C") are passed by. A node tagged 0, or without a tag (the top level of
// trees loaded with the group IDs as tags, and nodes that forms add
// themselves), is never renamed, hidden or deleted; tag 1 marks the root.
//
// Each change is written whole or not at all (one transaction), before the
// tree shows it; names and codes are bound, never pasted into a statement.
// Failures are written to the error log (module "mdlIndex", the operation's
// name) and leave table and tree as they were; the operator sees only the
// messages named below.
#include <QString>

namespace db { class Connection; }
namespace tree { class TreeModel; class Node; }

// True for a group node's key: decimal digits followed by "K" ("82K", "0K").
bool IsGroupNodeKey(const QString& key);

// On an empty tree: IndexAddRoot (a tree that shows none of the stored groups
// changes nothing). Otherwise mode 1 changes nothing and any
// other mode adds a group beside the selected one, under the same parent
// ("该节点为根节点，不能增加同级节点！" on the top level). The code-and-name
// dialog "分组维护" proposes the parent's code; an empty name ("分组名称不能为
// 空！") or a name any row of the table has already ("分组[name]已经存在，请
// 重新输入！") is refused in place. The new row: the next ID, the parent's
// ID, code, name, RelKey = the parent's RelKey, "," and the new ID (where the
// table keeps RelKey). Its node (image 1, selected image 2, tag = the
// parent's tag + 1) goes last under the parent and is selected, and the
// siblings are renumbered (IndexSaveOrderNo); under a parent whose level is
// not loaded the new row is numbered after the stored siblings instead.
// A parent without a row (a node "0K" standing for all groups) changes nothing.
void IndexAdd(tree::TreeModel* tree, db::Connection* c, int mode = 0);
// The same, but mode 1 adds a child of the selected group (of the tree's
// first node when none is selected).
void IndexAddEx(tree::TreeModel* tree, db::Connection* c, int mode = 1);
// Adds the row "所有" (ParentID 0, empty code) and its top node (tag 0, not
// selected), when the table holds no row (read under the numbering lock, so
// that two stations make one root); otherwise nothing changes.
void IndexAddRoot(tree::TreeModel* tree, db::Connection* c);

// Edits code and name of the selected group in the dialog "分组维护". A name
// another row has already is refused in place; "确定要保存修改的吗？ " asks
// before anything is written. The row takes both; with a member table its
// members of this group (by GroupID) take the new name in GroupName; then the
// node shows the name.
void IndexReName(tree::TreeModel* tree, db::Connection* c, const QString& memberTable = {});
// Edits only the name, in the input box "请输入目录 [name] 的新名称：". The node
// text's part up to its first "." is kept as a prefix ("01.North": 01. and
// North); an empty answer or a cancel changes nothing.
void IndexReNameEx(tree::TreeModel* tree, db::Connection* c, const QString& memberTable = {});

// Hides (hideValue 1: IsHide 1, the node leaves the tree) or shows again
// (any other value: IsHide is written, the node stays) the selected group
// after the question "确实要隐藏分组：...". Refused: the root ("根目录不能隐藏！"),
// an untagged node or one with sub-groups that are not hidden, stored ones
// the tree does not show included ("不能隐藏此目录,请先删隐藏该目录的子
// 目录!"). text is not used.
void IndexHide(tree::TreeModel* tree, db::Connection* c, const QString& text, int hideValue);

// Deletes the selected group of the user-group table Sys_UGroup (other tables
// change nothing) after the question "确实要删除分组：...": its row goes and
// the members of a named member table move to group 0. Refused: the root
// unless rootAllowed ("根目录不能删除！"), an untagged node, one with
// sub-groups (stored ones count, also those the tree does not show), or any
// group when leafAllowed is false ("不能删除此目录,请先删除
// 该目录的子目录!"). Members are never a reason to refuse.
void IndexDel(tree::TreeModel* tree, db::Connection* c, const QString& memberTable, bool leafAllowed,
              bool rootAllowed);

// Writes the tree order of the node and its sibling groups as their OrderNo:
// 1, 2, ... on the top level, 0, 1, ... under a parent, in one transaction
// (nested into the caller's when one is open). Other nodes are not counted.
// False (table unchanged) when a statement failed; c's LastError tells why.
bool IndexSaveOrderNo(tree::TreeModel* tree, const tree::Node& node, db::Connection* c);

// The OrderNo a node takes at its place: when its parent's level is loaded,
// its siblings are renumbered as by IndexSaveOrderNo; when the parent still
// carries its placeholder (the siblings are not in the tree), the node's row
// is numbered after the largest OrderNo of the stored siblings. False when a
// statement failed.
bool IndexPlaceOrderNo(tree::TreeModel* tree, const tree::Node& node, db::Connection* c);
