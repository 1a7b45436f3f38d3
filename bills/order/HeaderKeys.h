#pragma once
// Keys typed into the generated header fields of the bill form.
//
// mCtrlItems_KeyPress is the form's handler of the header collection's
// key-press event. It acts only once the form has loaded (ctx.FormLoaded).
//
// Every key typed into the discount field ("Agio") by an operator without
// the edit right (3) on the form's permission object (ctx.MsgID) is refused
// with a warning; the key becomes 3, so that no character is entered.
//
// Enter (13) in a text box, combo box or date picker looks the field up by
// its key, fills the bill header record and the dependent header fields,
// then moves the focus on (OrderView::HeaderFocusNext) and marks the bill
// changed. The fields:
//   Customer        a customer (a member with glngUseMember() 1) of that
//                   exact name within the operator's data scope, or the one
//                   chosen from the pick list of near matches; its row fills
//                   the header (UpdateCtrlByRs).
//   Vender          the same over the vendors: CustomerCode, Vender,
//                   JHAddress of the bill, then UpdateVenderInfo.
//   EmpMan          the employee look-up of the control engine
//                   (CtrlItems_KeyPress), then the bill's EmpMan.
//   EmpCode         the employee of that code fills EmpMan and DepartMent.
//   CLCode/Custom10 the header goods: the goods of that code (or the one
//                   chosen from the goods pick list) fills ClName, XHType,
//                   Unit, the quantity fields and Custom8; with a line grid
//                   the lines become its bill of materials.
//   Amount/JGAmount/Custom9  the header quantity: every line's quantity is
//                   scaled by new / old (old 0 counts as 1); types 6, 58 and
//                   4702 rebuild their component lines for the quantity.
//   Cess            the tax rate of every line.
//   Agio            the bill's discount, pushed to every line.
//   YHMoney         the bill's discount amount (money bills: the fee totals).
//   TotalPrice      money bills: the fee totals.
//   RealSFMoney     the amount received or paid; TotalPrice from its field.
//   BeginDate       RemainTimes := the date + 0.02 day.
// Any other field only moves the focus and marks the bill changed.
//
// A look-up that cannot run, or a pick list cancelled or without a match,
// ends the handler without moving the focus or marking the bill: the
// operator corrects the text and presses Enter again. Other failing steps
// are passed over. Typed text reaches every statement as a bound value.
//
// The hospitality record of the hospitality mode is not kept by this form:
// the keys of a stay (member by code, days, deposit, payment) change nothing.
//
// HeaderFieldLeft is the handler of the header collection's focus leaving a
// field (Tab, a click elsewhere): the header goods code (CLCode, Custom10)
// and the header quantity (Amount, JGAmount, Custom9) are looked up as
// Enter does, without moving the focus, when keys were typed into them
// since their last look-up (mCtrlItems_KeyPress notes it; a shown bill's
// texts are never looked up again); other fields change nothing.
#include "bills/order/OrderContext.h"

class ControlItem;

void mCtrlItems_KeyPress(OrderContext& ctx, OrderView& view, ControlItem* ctrlItem, int& KeyAscii);
void HeaderFieldLeft(OrderContext& ctx, OrderView& view, ControlItem* ctrlItem);
