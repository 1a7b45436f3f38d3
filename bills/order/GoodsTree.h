#pragma once
// The goods tree beside the bill form's line grid: group nodes of the bill
// type's group table, member nodes of each group loaded when the group is
// first opened, and what a double click on a member brings into the bill.
//
// Node keys and texts follow trees/forms/TreeIndex.h; a member's code is its
// text before the first "|" when the text shows the code, else its Tag.
// Loading failures are logged by the tree loaders; nothing here shows a
// message except through the insertion it runs.
#include "bills/order/OrderContext.h"
#include <QString>

namespace tree { class TreeModel; class Node; }

// Fills a group node on its first opening: its members (goods with their
// sale price, codes shown by ShowCode; the items of a hospitality group by
// the opening command 1162 or 1163), then its sub-groups. A node opened
// before loads nothing.
void GoodsTreeExpand(OrderContext& ctx, tree::TreeModel& tree, const tree::Node& node);

// The code a member node stands for; empty for a group node or no node.
QString GoodsTreeCode(const tree::Node& node);

// What a double click on the selected node did.
enum class TreeDblClickResult {
    None,            // no member selected, or a line kind without goods
    Inserted,        // a goods line was inserted after the current line
    PickTechnician,  // a labour service: the technician list is to be opened (PickField "js")
    PickRoom,        // a room or booth: the room chosen next completes the line (PickField "fj")
    NotBuilt,        // a hospitality item list, not part of this system
};

// A goods member of the selected node: a plain goods goes in as a new line
// of quantity 1 after the current line (the totals recomputed, the bill
// marked changed); a labour service or a room is kept in HeaderMtl for the
// pick that follows. A code no goods has counts as a plain goods.
TreeDblClickResult GoodsTreeDblClick(OrderContext& ctx, OrderView& view, tree::TreeModel& tree);
