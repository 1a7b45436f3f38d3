#pragma once
// The display text of a record from a grid definition: one line
// "caption: value" per listed column of the grid type, for the detail panes
// of the record windows.
#include <QVariant>

namespace db { class Recordset; }

// The current row of rs as "Caption: value" lines (CR LF after each) over
// the columns of the grid type's definition in gGridDisps, from the first to
// the second-to-last; hidden columns only when listMode is 1; a column keyed
// "GroupName" (any case) or "Age" (exactly) is never listed; a date column
// (data type 7) shows its value as yyyy-MM-dd; a column rs has no field for
// is skipped. An invalid QVariant for grid type 0 or a record set without
// rows; a grid type the cache does not hold is logged ("GetTextFromRs") and
// gives the invalid QVariant too.
QVariant GetTextFromRs(long gridType, db::Recordset& rs, long listMode);
