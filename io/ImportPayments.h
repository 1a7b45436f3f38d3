#pragma once
// Importing detail rows of master records: member payments (Mem_Pay),
// member consumption bills (JXC_IOCK) and the rows of the other detail
// tables of the browse form's tabs. The rules of io/ImportRecords.h hold,
// one run one transaction, with these differences:
//   - each row's owner is the record of the owner table (ImpRequest::
//     groupTable) whose Code equals the row's "ObjCode" cell; a code that
//     names no owner refuses the row; a row without an owner code (no such
//     column, or an empty cell) belongs to ImpRequest::parentID;
//   - ObjID = the owner, GroupID = ImpRequest::groupID; a JXC_IOCK record
//     gets CustomerCode and Customer (owner code and name), InOutType -1,
//     OrderCaption "会员消费" and OrderType 46; other tables OrderNo = ID;
//   - an empty number gives 0 and an empty date today;
//   - after the rows, inside the run's transaction, the totals of every
//     member touched (UpdateMemTotal) are recomputed, in the order the
//     members first appear; only when the owner table is Member (the rows
//     of a customer's tab leave the member with the same ID alone).
// The request's options other than checkCode and checkName are not read.
#include "io/ImportRecords.h"

ImpOutcome ProcImpProp(const ImpRequest& request);
