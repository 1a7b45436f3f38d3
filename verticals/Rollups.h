#pragma once
// The after-save roll-ups of the vertical modules: once detail rows of a
// table have been saved or deleted, the summary fields of the record they
// belong to are recomputed from the detail tables (member card totals,
// contract and project sums, seal lending, equipment dates, staff and
// service dates, vendor grades). The case is chosen by the table's name in
// upper case, untrimmed: " JXC_IOCK" chooses nothing.
//
// The cases run in one transaction: the caller's when it has one open (the
// record input form's save), else their own. A statement the database
// refuses is written to the error log (module word "mdlRollup") and the case
// goes on with its next statement; the statements before it stay.
#include <QString>

namespace db { class Connection; }
class ControlItems;

// Runs the case of table for the parent record objID (the ObjID the detail
// rows carry) and the saved record id (0 when the caller has none); items
// are the saved record's controls, or none (after a delete). True when a
// case took the table, false when none knows it (nothing written).
bool UpdateRelTableInfo(db::Connection& c, ControlItems* items, const QString& table, long objID, long id);

// The member totals alone (the labels "MEM_PAY", "JXC_IOCK", "HOTEL_SFB"):
// TotalJE, TotalJF, TotalXF and TotalXFCZK of the member from its top-ups
// (Mem_Pay), its stock bills (JXC_IOCK by ObjID) and its check-out receipts
// (Hotel_SFB by the member's code), then its grade and discount from the
// points. A member that is not there is left alone.
void UpdateMemberTotals(db::Connection& c, long memberID);

// Installs the dispatcher as the record input form's roll-ups (which the
// browse form also runs after the deletes of its property tabs).
void InstallRollups();
