#pragma once
// The change number of a stored bill: the column ChangeNo of every bill
// header table counts the writes of the stored bill (its save, audit and
// un-audit, execution and reference marks, the approval submission, the
// void). A form keeps the number it read with the bill (clsOrder::ChangeNo);
// each of its writes takes the next number only while the stored bill still
// holds the one the form read, so that a bill another station wrote meanwhile
// is refused instead of silently overwritten. The column and its upgrade of
// older sets: lookup/ChangeNo.h.
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }

// The refusal of a write over a bill another station changed since the form read it.
QString BillChangedText();

// Inside the caller's transaction: the stored bill of the record's type and
// ID goes to the next change number when it holds order.ChangeNo, and the
// record takes it; on a server the row stays locked until the transaction
// ends. A stored bill with another number is refused (BillChangedText()); a
// bill not stored (ID 0, or gone meanwhile) passes, the write says so. table:
// the header table, empty for the one of the bill's type.
Result TakeChangeNo(db::Connection& c, clsOrder& order, const QString& table = {});
