#pragma once
// Generated follow-on bills: a receipt, issue, delivery, return or purchase
// order made from a bill and its lines, stored whole inside the caller's
// transaction; the bill form opens it for completion once the transaction
// has committed (OpenOrderForm, bills/order/OrderContext.h). A bill that
// generated one before gets its earlier generated bill of the target type
// replaced - and only that one.
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// Makes the bill of targetType from src and the goods lines of g (clones of
// the lines; the grid is not changed) and stores it; made is the stored bill
// (null when the source has no line to carry over). dateText numbers it.
Result MakeRelOrder(db::Connection& c, const clsOrder& src, long targetType, const grid::GridModel& g,
                    const QString& dateText, clsOrderPtr& made);
