#pragma once
// Group trees on tree views. A group table has the fields ID, ParentID,
// OrderNo, Code and Name; the tree names its table in its Tag. A node's key is
// the row's ID followed by "K", its Tag its level (top level 1), and a group
// node loaded one level at a time carries a placeholder child (key
// GetTempNodeKey) until it is expanded.
//
// The loaders write their failures to the error log and never pass them on.
// Statement pieces handed in as text (id lists, extra conditions) are the
// program's own, never operator text; an id list that is not a plain list of
// numbers is refused as a failure.
#include <QString>

namespace db { class Connection; }
namespace tree { class TreeModel; class Node; }

// The key of the placeholder child of a node key: key, carriage return, "T".
QString GetTempNodeKey(const QString& key);

// The number at the start of a node key ("12K" -> 12; 0 when none).
long NodeKeyID(const QString& key);

// Loads one level of the tree's table: the rows under the parent node (or,
// without one, the rows whose ParentID is id), limited to the ids of idList
// when it is given, with the extra condition (" And ..." form) when given,
// in OrderNo order. Each new node gets a placeholder child; the parent's
// placeholder goes. showCode 1 shows "Code Name".
void LoadIndex(tree::TreeModel* tree, db::Connection* c, const tree::Node& parent, long id, int showCode = 0,
               const QString& idList = {}, const QString& condition = {});

// Loads the whole table at once, every level, without placeholders: the
// rows under id (or under the parent node), the top level limited to idList
// when given.
void LoadIndexAll(tree::TreeModel* tree, db::Connection* c, const tree::Node& parent, long id, int showCode = 0,
                  const QString& idList = {});

// Expands every node of the tree, also the nodes that the expansions load.
void ExpandNode(tree::TreeModel* tree);

// "selall" checks every node, "unselall" unchecks every node, "unsel"
// inverts every check; any other key (compared in lower case) changes nothing.
void SelectTree(tree::TreeModel* tree, const QString& key);

// The data-scope row of one user for a grouped table (RoleID = base +
// the product's software identifier): the group tree's checks follow it.
// Only when the selected user node has no children; user is userID when 1
// or more, else the selected node's number.
void LoadUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID);

// Writes the checked groups as the user's data-scope row ("|" alone when
// none), with its messages; true when the row was written.
bool SaveUserGroupPerm(tree::TreeModel* userTree, tree::TreeModel* groupTree, long base, long userID);
