#pragma once
// Group trees on tree views. A group table has the fields ID, ParentID,
// OrderNo, Code, Name (RelKey, IsHide where the table keeps them); the tree
// names its table in its Tag, which the caller sets before the first load.
//
// Node keys, the same throughout the program:
//   group node        the row's ID followed by "K" ("82K", "0K")
//   placeholder child the parent's key, a carriage return and "T"
//   member node       the group's key, the member's ID and "C" ("82K345C")
// The group ID of a node is the number at the start of its key (NodeKeyID).
//
// Loading is lazy: a loader fills one level and gives each node that has, or
// may have, children a placeholder child (no text, no image); the tree's
// Expand handler calls the same loader with the expanded node, which removes
// the placeholder and loads the next level. A level already loaded (no
// placeholder) is left unchanged and runs no statement. Every loaded node
// gets image 1, every node below the top level selected image 2: positions
// in the tree's image list, the group-tree pictures (frmPubRes::imgTreeIcons)
// when the caller attached none.
//
// Node texts and tags:
//   LoadIndex            Name, or "Code|Name"; tag = level (top 1)
//   LoadIndexEx / All    Name, or "CodeName";  tag 0 on top, else the row's ID
//   LoadIndexChild       the text column, or "Code|Name", then "[code]" when a
//                        code column is named; tag = the member's Code
//
// The loaders write their failures to the error log (module "mdlIndex") and
// never pass them on; nodes added before a failure stay. Statement pieces
// handed in as text (id lists, extra conditions, member statements) are the
// program's own, never operator text; an id list that is not a plain list of
// numbers is refused as a failure. A group table whose parent chain loops
// (a group that is its own ancestor) is loaded and walked without looping.
#include "trees/GroupTree.h"
#include <QString>
#include <QVariant>
#include <functional>

namespace db { class Connection; class Recordset; }
namespace tree { class TreeModel; class Node; }

// The key of the placeholder child of a node key: key, carriage return, "T".
QString GetTempNodeKey(const QString& key);

// The number at the start of a node key ("12K" -> 12, "12K345C" -> 12; 0
// when none).
long NodeKeyID(const QString& key);

// The member's own ID of a member key ("82K345C" -> 345; 0 when the key is
// not a member key).
long NodeMemberID(const QString& key);

// True for a placeholder child's key.
bool IsTempNodeKey(const QString& key);

// One level of the tree's table in OrderNo order. Without a parent node: the
// single row id when id is not 0 (idList not applied), else the rows whose
// ParentID is 0, limited to idList when given. With a parent node: its
// children, limited to idList when given, only while the node still has its
// placeholder. condition is appended to the WHERE clause after one blank when
// it starts with "and" (any case), else after " And "; blanks only are
// ignored. A node gets a placeholder when its row has children. A key
// already in the tree is skipped whole.
//
// The second form writes back: condition trimmed, and showCode cleared when
// the table has no Code column or a key was already in the tree.
void LoadIndex(tree::TreeModel* tree, db::Connection* c, const tree::Node& parent, long id, int showCode = 0,
               const QString& idList = {}, const QString& condition = {});
void LoadIndex(tree::TreeModel* tree, db::Connection* c, const tree::Node& parent, long id, bool& showCode,
               const QString& idList, QString& condition);

// As LoadIndex without a condition; idList applies to the top level only;
// every loaded node gets a placeholder (no child test), so that a caller may
// fill it with members first (LoadIndexChild) and then with its sub-groups.
void LoadIndexEx(tree::TreeModel* tree, db::Connection* c, const tree::Node& parent, long id, int showCode = 0,
                 const QString& idList = {});

// The whole subtree at once, depth first, texts and tags as LoadIndexEx,
// codes on the loaded level only, idList on the top level only, no
// placeholders; the loaded nodes end expanded.
void LoadIndexAll(tree::TreeModel* tree, db::Connection* c, const tree::Node& parent, long id, int showCode = 0,
                  const QString& idList = {});

// The member rows of the parent node's group: table is a member table (rows
// whose groupField equals the group ID, OrderNo order; the goods table
// Pub_CJB in the goods grid's order) or a complete SELECT statement. A
// member already in the tree is not added again; the parent keeps its
// placeholder. Nothing without a parent node.
void LoadIndexChild(tree::TreeModel* tree, db::Connection* c, const QString& table, const QString& groupField,
                    const tree::Node& parent, int showCode = 0, const QString& textField = QStringLiteral("Name"),
                    const QString& codeField = {});

// The sort clause of the goods members (" Order By ..."), installed by the
// goods grid's columns; " Order By ID" until then.
void SetGoodsOrderBy(std::function<QString()> orderBy);

// True when the record set has a column of that name (case ignored).
bool IsExistRsField(const db::Recordset* rs, const QString& name);

// Expands every node, also the nodes that the expansions load (the tree's
// Expand handler loads the next level of a lazily loaded tree).
void ExpandNode(tree::TreeModel* tree);
void ExpandNodeAll(tree::TreeModel* tree);
// Collapses every node.
void ColapseNode(tree::TreeModel* tree);
// Removes every node.
void ClearTreeNodes(tree::TreeModel* tree);

// The group IDs of the ticked nodes in node order, comma-separated (a ticked
// member gives its group's ID); empty when none.
QString GetSelectNodeIndex(tree::TreeModel* tree);
// Ticks the nodes whose group ID is in the list ("2,5"); others keep theirs.
void SetSelectNodeIndex(tree::TreeModel* tree, const QString& idList);

// "selall" ticks every node, "unselall" unticks every node, "unsel"
// inverts every tick; any other key (compared in lower case) changes nothing.
void SelectTree(tree::TreeModel* tree, const QString& key);

// True when a node has exactly this key (case counts).
bool IsExistNode(const QString& key, tree::TreeModel* tree);

// The node keyed id "K", selected; a null node when absent.
tree::Node FindNode(tree::TreeModel* tree, long id);

// The node of the group, selected, after loading its ancestors' levels from
// the table when needed (loaderMode 1: LoadIndexEx; else LoadIndex with the
// condition); a null node when it cannot be found.
tree::Node FindNodeByDB(db::Connection* c, tree::TreeModel* tree, long id, const QString& condition = {},
                        long loaderMode = 0);
// Loads the levels from the top down to the group's parent.
void LoadParentNodes(db::Connection* c, tree::TreeModel* tree, long id, const QString& condition = {},
                     long loaderMode = 0);


// The default group of a new record of a grouped table: when the account
// set's UseDftDept is 1, the ID of the first row of the table named like the
// logged-in user's group (gstrUserGroupName); an invalid QVariant otherwise
// and when the table cannot be read. The name is bound, never pasted.
QVariant GetDftDeptGroupID(const QString& table);
