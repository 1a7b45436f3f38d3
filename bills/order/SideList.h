#pragma once
// The side list beside the line grid (ctx.grdLeft) and the two transfer
// buttons ">>" (0) and "<<" (1) between it, the goods tree and the line
// grid. The side list is read-only. Its group nodes load their members
// (ctx.TableGroupEx: goods by GroupID when it is Pub_CJB, other tables by
// ObjID) or their sub-groups (ctx.TableGroup) when first opened; the
// placeholder child's row data says which (-1 members, -2 sub-groups).
//
// The transfer acts by the command the form was opened for (ctx.MsgID):
//   1162, 1163  ">>" the goods chosen in the goods tree are inserted;
//               "<<" the selected lines go back to the side list.
//   1164        ">>" as above; "<<" each selected side-list row becomes a
//               new goods line of the bill.
//   1167        ">>" the selected side-list rows, groups included, are
//               copied into the line grid and hidden in the side list;
//               "<<" the selected lines go back and leave the line grid.
//   1168        ">>" as 1167 but the rows leave the side list; "<<" as 1167.
//   any other   nothing.
// A transfer that changes lines marks the bill changed and ends with the
// totals. A failing step is passed over and the next one goes on.
//
// The check-out list of the hospitality bill (ctx.JZMode 1) is not part of
// this system: choosing one of its rows only takes the row's ID as the
// bill's owner and says so.
#include "bills/order/OrderContext.h"

// Whether an edit of the side list may start: never.
bool SideListCanEdit();
// A node of the side list was expanded (state 0) or collapsed.
void SideListAfterCollapse(OrderContext& ctx, int row, int state);
// The current row of the side list moved.
void SideListAfterRowColChange(OrderContext& ctx, int oldRow, int newRow);
// The transfer buttons (0 ">>", 1 "<<"); a double-click in the side list is ">>".
void SideListTransfer(OrderContext& ctx, OrderView& view, int index);
// A mouse button on the side list: the right one (2) opens the pop-up menu 3.
void SideListMouseDown(OrderContext& ctx, OrderView& view, int button);
