#pragma once
// Generated follow-on bills: a receipt, issue, delivery, return or purchase
// order made from a bill and its lines, stored whole inside the caller's
// transaction; the bill form opens it for completion once the transaction
// has committed (OpenOrderForm, bills/order/OrderContext.h). A bill that
// generated one before gets its earlier generated bill of the target type
// replaced - and only that one.
//
// The pairs (source type -> target types):
//   1, 2                     -> 1, 6, 10, 31, 41
//   6, 31, 41, 53, 6003      -> 33, 42, 51, 1
// any other pair makes nothing.
//
// The lines are clones of the goods lines the grid's rows hold: the grid and
// its lines stay as they are. Each clone names its source line (RelLineID =
// the source line's ID) and the source bill (RelBillCode, RelOrderType) and
// carries the source line's open quantity: its stored Amount less its stored
// AmountExec (a line never stored: its Amount); a line with nothing open is
// left out, and when no line is left nothing is made. The new bill's lines
// count against their source lines at once (RelExec.h).
//
// The earlier generated bill (targets 31, 41, 33, 42): a header of the target
// type whose OldCode is the source's Code and which is still as generated -
// not audited (CheckFlag 0), not executed or void (FlagE 0), not referenced
// (FlagF 0). A bill the operator audited or executed since, and any bill the
// operator made from the source by hand (its OldCode is not the source's),
// stays. The earlier bill is deleted as a delete of the operator deletes it
// (DelOrder, its goods' stock rebuilt, its sources refreshed); the stock of
// its goods is checked together with the new bill's, before the caller's
// commit, so that negative stock is refused and a replacement is not.
#include "bills/record/BillDocument.h"
#include "bills/record/clsOrder.h"
#include "core/Result.h"
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// Makes the bill of targetType from src and the goods lines of the document
// (clones of the lines; the document is not changed) and stores it; made is the stored bill
// (null when the pair makes nothing or the source has no line to carry
// over). dateText numbers it, by the target type's OrderList prefix and
// format (a type without its row: the default rule, no caption). Fails with "已经引用完毕，不能再生成领料出库单！" for
// an issue (51) from a source whose FlagF is 1. Runs on the caller's
// connection inside the caller's transaction, shows nothing; on failure the
// caller rolls back.
Result MakeRelOrder(db::Connection& c, const clsOrder& src, long targetType, const BillContent& doc,
                    const QString& dateText, clsOrderPtr& made);

// What the operator is told and how the made bill is opened, by pair.
struct RelOrderPlan {
    bool makes = false;   // the pair makes a bill
    QString message;      // told after the commit (empty: nothing)
    bool open = false;    // the made bill is opened in a bill form
    bool modal = false;
};
RelOrderPlan GetRelOrderPlan(long sourceType, long targetType);

// The issue bill (51) of the goods-use report: one line per grid row (the
// row's cells by column key, Amount from "SumAmount", cost price from
// "AvgPrice"), stock direction -1, numbered as type 51 for today. made is
// null when the grid has no row with goods.
Result MakeOrderByMtlUse(db::Connection& c, const grid::GridModel& g, clsOrderPtr& made);
