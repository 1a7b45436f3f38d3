#pragma once
// The events of the bill form's generated header (lists, check boxes,
// up-downs, buttons, focus) and the answer of the pickers its buttons open.
//
// Nothing happens before the form has finished loading (ctx.FormLoaded),
// except the focus fill, so that filling the header during set-up has no
// side effects.
//
// Spin (HeaderSpin): the text box of the up-down's field takes its leading
// number plus or minus the up-down's increment, in plain decimal form, with
// no bounds; the bill is marked changed.
//
// Click (HeaderClick), by the kind of the clicked item:
//   combo box  "...置空" empties the field first, then the rule of its key
//              (lower case): "sktype"/"fktype" hide the columns YSFMoney,
//              YTMoney, WSFMoney of the line grid for the entry code 1 and
//              show them otherwise; "changetype" takes the change type and
//              its in/out type (Pub_TypeDetail row of the entry) and sets
//              and locks the "InOutType" field; "jstype" empties "inaccount"
//              for code 0 and chooses its first account for code 1;
//              "invoicetype" gives tax 17 for code 2, else 0, to the
//              record, the "Cess" field and every line; "agiotype" and
//              "memgrade" take the discount (and the group discount list,
//              into Remark) of the entry's Pub_TypeDetail row for the record,
//              the "Agio" field and the lines (money bills 60..2000: the fee
//              totals); "vender" and "customer" take the counterpart and
//              fill the header from it (another customer on a bill with
//              lines from related bills takes those lines away first);
//              "moneytype" sets the currency of the run and of every line;
//              "inck"/"outck" note that a stored bill's warehouse changed;
//              any other key the shared click actions of the collection.
//   check box  marks the bill changed ("hourjf" belongs to the hospitality
//              bill, which is not part of this system).
//   button     the picker of the field (HeaderButtonClick).
//   other      marks the bill changed.
// A click marks the bill changed unless its rule stopped early (no bill,
// no entry chosen) or it failed: a failure ends the click, is written to
// the error log ("mCtrlItems_Click") and leaves what was changed before.
//
// Pickers (HeaderButtonClick), by the button's key after the alias map:
// "vender", "customer" and "empman" the master-data lists, "oldcode" the
// browse form as a picker (kind 6 for product 36, else 4), "clcode" and
// "custom10" the goods picker, "htcode"/"projname" the classification-detail
// picker, any other key the classification-list editor of the field (the
// classification lists 41 and 42 need the right of command 1246). The key
// of the field is kept in ctx.PickField for the answer; the bill is marked
// changed after the picker returns, cancelled or not, not after a refusal.
//
// The answer (SetControlText): the field of ctx.PickField shows sText; then
// by that key: "vender" and "customer" take the counterpart and its code
// (product 22: the member's code, no fill-in); "empman" fills "custom3"
// with the employee's telephone; "htcode"/"projname" take the contract's
// code and name and fill the contract fields; "oldcode" takes and shows the
// code. It does not mark the bill changed: the click did. A failing step is
// passed over. Names are looked up by bound values.
#include "bills/order/OrderContext.h"
#include <QString>

class ControlItem;

void HeaderSpin(OrderContext& ctx, ControlItem& item, bool up);
void HeaderGotFocus(OrderContext& ctx, ControlItem& item);
void HeaderClick(OrderContext& ctx, OrderView& view, ControlItem& item);
void HeaderButtonClick(OrderContext& ctx, OrderView& view, ControlItem& item);
void SetControlText(OrderContext& ctx, OrderView& view, const QString& sCode, const QString& sText, long lID,
                    double dPrice);
