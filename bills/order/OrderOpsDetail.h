#pragma once
// What the bill form's commands share: the run of one write as one transaction on the open set with input held
// off, and the notices shown once it ended.
#include "bills/order/OrderOps.h"
#include "bills/record/clsFee.h"
#include "core/Result.h"
#include "goods/line/clsMtl.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace db { class Connection; }

namespace orderops {

// Runs body as one transaction on the open set (gDbAdo()) with the busy
// pointer on; on failure the bill document is put back as it was before. A set
// that is not open is a failure.
Result RunOnSet(OrderContext& ctx, const std::function<Result(db::Connection&)>& body);

// Shows each notice of a write that committed (information box).
void ShowNotices(const BillWriteOutcome& out);
// Opens the bills a committed write generated.
void OpenGenerated(const OrderContext& ctx, const BillWriteOutcome& out);

// The warning box of a failed write: head, then the reason on its own line.
void ShowFailure(const QString& head, const Result& r);

// The login user's name.
QString UserName();
// The header table of the bill: the form's, else its type's.
QString HeadTableOf(const BillType& type, const clsOrder& order);
// Now as the bills store it as text.
QString NowText();

// The marks of the bill as stored now (the row taken for the transaction on
// a server): another station may have audited, executed or voided it since
// the form read it. oper 3 edit, 4 delete, 9 void, 6 execute, 7 un-execute; a
// refusal names why. A delete or void also finds the bills made from it
// meanwhile. A bill no longer stored passes (the write says so).
Result CheckStoredMarks(db::Connection& c, const clsOrder& order, int oper);

// The edit road of a stored bill (ProcOrder 3): true when the header was written.
bool EditStoredBill(OrderContext& ctx, OrderView& view, bool header);

} // namespace orderops
