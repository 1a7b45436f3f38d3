#pragma once
// The sub-record rows of a record in the input form's sub-record grid: read
// when the record loads, written with the record (inside the save's
// transaction: new rows inserted with their IDs read back, changed rows
// updated, empty rows skipped, deleted rows removed only now).
//
// The grid's columns name the fields by key (letter case not counting); a
// column whose key is no field of the sub-record table is not written. A
// row is the record's own when its "ID" cell names a row the table holds
// for the record; every other row (a new one, one copied from another
// record) is inserted under a new ID from the database. Rows the record
// holds that the grid no longer shows are deleted at the save, so a delete
// in the grid and a cancelled form leave the table as it was.
#include "core/Result.h"
#include "records/InputContext.h"
#include <vector>

namespace inputsub {

// Fills ctx.SubGrid with the record's rows (none for a new record).
Result LoadSubRows(InputContext& ctx);
// Writes the grid's rows for ctx.RecordID; the caller holds the transaction.
Result SaveSubRows(InputContext& ctx);
// Forgets the deletes and disposal quantities held since the last load or
// save (the form was cancelled) and shows the stored rows again.
void DiscardSubRowEdits(InputContext& ctx);

// The sub-record column that names the record: ctx.RelField trimmed, "PID"
// when it is empty.
QString SubRelField(const InputContext& ctx);
// The table or view the rows are read from: ctx.SubTableView when the set
// has it, else ctx.SubTable.
QString SubRowSource(const InputContext& ctx);
// Whether every cell of the row that the save would write is empty (such a
// row is not written); the ID, row-number and relation cells do not count.
bool IsEmptySubRow(const InputContext& ctx, int row);

// The delete of the grid's pop-up menu and tool bar: after the operator's
// confirmation the selected rows leave the grid; their records go at the
// save. Fails without a reason when nothing was removed.
Result DeleteSelectedSubRows(InputContext& ctx);

// A quantity of a disposal row (grid type 5106) that the save writes into
// the form's table: Update <table> Set AmountEx=<amount> Where ID=<rowID>.
void HoldDisposal(InputContext& ctx, long rowID, double amount);
// The held disposals, row ID to amount (for tests and the form's questions).
std::vector<std::pair<long, double>> HeldDisposals(const InputContext& ctx);

}  // namespace inputsub
