#pragma once
// Moves of groups in a group tree: one level out or under the previous
// sibling, up or down among the siblings, and the drop test of member rows
// dragged from a list onto a group. The table is the one the tree names in
// its Tag (TreeMaint.h gives the row shape). A moved node carries its loaded
// subtree with it and keeps its key and tag; the moved node is selected.
//
// Rights: object 1034, right 3 (modify); a refusal is told to the operator
// ("...需要有分组管理修改权限！") and nothing changes. Only group nodes move,
// among group siblings (placeholders and member nodes are passed by).
//
// The table is changed in one transaction after the tree: when a statement
// fails the node goes back to its place, the table stays as it was, and the
// failure is written to the error log (module "mdlIndex").
#include <QObject>
#include <QPointer>
#include <QString>

namespace db { class Connection; }
namespace tree { class TreeModel; class Node; }

// The control from which the current drag of member rows started (a list
// grid, grid::GridModel), set by the forms that list members when a drag
// starts; nothing resets it. Empty once that control is gone.
QPointer<QObject>& gobjDragSource();

// direction 1 or more: the selected group moves one level out, right after
// its former parent (ParentID: the former grandparent, 0 on the top level);
// below 1: it becomes the last child of its previous sibling group. The
// group's RelKey and those of all its stored sub-groups are rewritten for the
// new path (a parent chain that loops is walked once), and the siblings at
// the new place are renumbered. A top-level group does not move out, the
// first child does not move in, a node "0K" never moves.
void IndexMove(tree::TreeModel* tree, db::Connection* c, int direction);

// direction below 1: the selected group moves before its previous sibling
// group; 1 or more: after its next one. The OrderNo of the group and its
// siblings follow the new order (TreeMaint.h IndexSaveOrderNo): 1, 2, ... on
// the top level, 0, 1, ... under a parent. ParentID is not touched.
void IndexMoveUpDown(tree::TreeModel* tree, db::Connection* c, int direction);

// The drag-over test of a group tree, with the pointer at (x, y) in twips:
// a drop is allowed (effect 2, move, and the target shown as drop target)
// when the node under the pointer is a group node other than the selected
// one (whose members are listed) and other than "0K", and the drag source is
// a grid whose current row is a data row; otherwise effect 0 and no drop
// target. A node under the pointer without any drag source changes nothing.
void IndexDragOver(tree::TreeModel* tree, double x, double y, int& effect);

// The identifiers of the node's loaded sub-groups, descendants before their
// group, and last the node's own: for group 1 with children 2 (child 4) and
// 3, "4,2,3,1". Placeholders and member nodes are not listed.
QString GetNodeChildIndexS(const tree::Node& node);
