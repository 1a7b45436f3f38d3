#pragma once
// A record picked for the record input form (a master-data picker or the
// group-tree picker answering SetControlText, a group node SetSelGroup):
// which controls it fills, by the key of the field whose picker was open
// (ctx.SelKey, lower case). Every control named is written only when the
// layout holds it; statements bind the picked values.
//
//   objid, objname    the owner: the row of the table the form's grid type
//                     links to (inputrules::LinkedObjectOf, the one map the
//                     picker shows too): ObjID, ObjName and the owner's
//                     description; the owner becomes the record's parent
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

// One picked record (code, text, ID) into the controls.
void ApplyPickedRecord(InputFormState& st, InputContext& ctx, const QString& code, const QString& text, long id,
                       InputLoadOutcome* detail);

// A picked group node (its ID, text and table).
void ApplyPickedGroup(InputFormState& st, InputContext& ctx, long id, const QString& text, const QString& table);

// The person-list rule: the name appended after ",", unless the list holds it already.
QString AppendToList(const QString& list, const QString& name);
