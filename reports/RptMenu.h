#pragma once
// What the report window's pop-up commands change: the hidden flags of the
// reports (always in AnlyList, whichever definitions table the window shows)
// and the executed quantities of the orders a report lists.
#include "core/Result.h"
#include <QList>

namespace db { class Connection; class Recordset; }

// Writes IsHide of report id (1 hidden, 0 shown).
Result SetAnlyHidden(db::Connection& sys, long id, bool hidden);
// The IDs of the hidden reports (IsHide 1).
Result LoadHiddenAnlyIDs(db::Connection& sys, QList<long>& ids);

// The bill types whose executed quantities a report recomputes: reports 201
// and 202 issues (41) of sales orders (2), 309 and 310 receipts (31) of
// purchase orders (1); 0 and 0 for any other report.
struct ExecTypes {
    long executing = 0;
    long source = 0;
};
ExecTypes ExecTypesOfReport(long reportID);

// For every row of rs from the first: the executed quantities of the source
// order the row's BillCode names, recomputed from the bills that reference
// it, and its finished flag; one transaction per order. Stops at the first
// failure (that order left as it was) and returns it; a report without
// types changes nothing.
Result RecalcExecuted(db::Connection& c, long reportID, db::Recordset& rs);
