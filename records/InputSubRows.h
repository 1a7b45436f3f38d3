#pragma once
// The sub-record rows of a record in the input form's sub-record grid: read
// when the record loads, written with the record (inside the save's
// transaction: new rows inserted with their IDs read back, changed rows
// updated, empty rows skipped, deleted rows removed only now).
#include "core/Result.h"
#include "records/InputContext.h"

namespace inputsub {

// Fills ctx.SubGrid with the record's rows (none for a new record).
Result LoadSubRows(InputContext& ctx);
// Writes the grid's rows for ctx.RecordID; the caller holds the transaction.
Result SaveSubRows(InputContext& ctx);
// Forgets the deletes held since the last load or save (the form was cancelled).
void DiscardSubRowEdits(InputContext& ctx);

}  // namespace inputsub
