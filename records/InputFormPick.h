#pragma once
// A record picked for the record input form (a master-data picker or the
// group-tree picker answering SetControlText, a group node SetSelGroup):
// which controls it fills, by the key of the field whose picker was open
// (ctx.SelKey, lower case). Every control named is written only when the
// layout holds it; statements bind the picked values.
//
//   objid, objname    the owner: the row of the table the form's grid type
//                     links to (2001..2998 Pub_Vender, 3001..3998
//                     Pub_Customer, 4001..4998 HTB except 4261, 6001..6998
//                     and 4261 EquipMent, 7001..7998 RS_Employee): ObjID,
//                     ObjName and the owner's description
//   htcode, projname  the contract (HTB): its code, name and Custom1..3
//   xmname            the project (HT_XMB): its name (tag its ID), HTCust1..5, XMVal1..5
//   zlcode, zlname    the picked code and text
//   yzname, yzcode    a seal (HT_YZB) that is "正常" and lent to no project
//   authmanlist, userlistsee, userlistperm
//                     the name appended to the list, separated by ",", not twice
//   groupid, usedepartment
//                     the text; a text box keeps the ID in its tag, a
//                     drop-down chooses the entry of the ID
//   empman            the name, and the employee's department into
//                     DepartMent and NewDepartMent
//   any other key     the picked text
// In a view-only opening the picked record of the form's own table is
// described instead (detail).
#include "records/InputContext.h"
#include "records/InputForm.h"
#include "records/InputTransfer.h"
#include <QString>

// The table an owner pick reads for the grid type, and the grid type of its
// description; empty when the grid type links none.
QString LinkedTableOf(long gridType, long* descGridType = nullptr);

// One picked record (code, text, ID) into the controls.
void ApplyPickedRecord(InputFormState& st, InputContext& ctx, const QString& code, const QString& text, long id,
                       InputLoadOutcome* detail);

// A picked group node (its ID, text and table).
void ApplyPickedGroup(InputFormState& st, InputContext& ctx, long id, const QString& text, const QString& table);

// The person-list rule: the name appended after ",", unless the list holds it already.
QString AppendToList(const QString& list, const QString& name);
