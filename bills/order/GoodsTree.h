#pragma once
// What a double click on a member of the goods tree beside the bill form's
// line grid brings into the bill. The tree itself (its group nodes, the
// members loaded when a group is first opened) belongs to the window; this
// engine is handed the clicked node's key, text and tag.
//
// Node keys follow the group trees of the program: a group "<id>K", a member
// "<group key><member id>C". A member's code is its text before the first
// "|" when the text shows the code, else its tag.
#include "bills/order/OrderContext.h"
#include <QString>

// The code a member node stands for; empty for a group node (a key that does
// not end with "C").
QString GoodsTreeCode(const QString& key, const QString& text, const QString& tag);

// What a double click did.
enum class TreeDblClickResult {
    None,            // no member, or a line kind without goods
    Inserted,        // a goods line was inserted after the current line
    PickTechnician,  // a labour service: the technician list is to be opened (PickField "js")
    PickRoom,        // a room or booth: the room chosen next completes the line (PickField "fj")
    Resource,        // a member of a hospitality resource list (HotelMode's TreeDblClickResource)
};

// A goods member: a plain goods goes in as a new line of quantity 1 after
// the current line (the totals row and the bill totals recomputed, the bill
// marked changed); a labour service or a room is kept in HeaderMtl for the
// pick that follows. A code no goods has counts as a plain goods.
TreeDblClickResult GoodsTreeDblClick(OrderContext& ctx, OrderView& view, const QString& key, const QString& text,
                                     const QString& tag);
