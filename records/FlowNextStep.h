#pragma once
// The next approval step of a record whose approvals are rows of a table
// (ObjID the record, FlowCurNo the step, AuthResult the result) under a flow
// whose steps are OA_FlowDetail rows (ObjID the flow, OrderNo, Name).
#include <QString>

namespace db { class Connection; }

// The step after the record's latest approval row (by FlowCurNo): that
// step again unless its result is "通过", step 1 without approval rows.
// step gets its number, the result its name; empty when the flow has no
// such step (step then lies one past the last). A failed query (or a table
// name that is no plain name) is written to the error log ("mdlSystem",
// "GetNextFlowStep", the table) and gives the empty text.
QString GetNextFlowStep(db::Connection& c, long flowID, long recordID, const QString& table, long& step);
