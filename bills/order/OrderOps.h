#pragma once
// The bill form's commands on the bill: save, add, edit, delete and void,
// audit, execution and reference marks, review notes and the approval
// submission. Each starts with its permission test on ctx.MsgID, then its
// refusals (modal warning boxes), then a Yes/No question where it cannot be
// undone, then its writes - one transaction per command (bills/record/
// BillTxn.h); what the operator is told of the outcome is shown after the
// transaction ended, never while it is open.
#include "bills/order/OrderContext.h"
#include "core/Result.h"
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// Save (mode 0) or save and start a new bill (any other mode). True when the
// bill reached the database.
bool ProcSaveOrder(OrderContext& ctx, OrderView& view, int mode);
// The goods lines may be saved (zero quantities, empty rows, stock rules).
bool IsValidMtl(OrderContext& ctx, OrderView& view);
bool IsValidMtl(const BillType& type, const OpenMode& mode, BillDocument& doc, OrderView& view);

// 2 add (a new numbered bill), 3 edit (write the stored bill), 4 delete,
// 9 void; header: read the header controls into the record first.
void ProcOrder(OrderContext& ctx, OrderView& view, int oper, bool header);
// Copies the header controls into the record with its refusals; false stops the write.
bool SaveUIToOrder(OrderContext& ctx, OrderView& view, clsOrder& order);

// 1 audit / 0 un-audit; 1 execute / 0 un-execute; 1 reference / 0 un-reference.
void ProcAudit(OrderContext& ctx, OrderView& view, long value);
void ProcExec(OrderContext& ctx, OrderView& view, long value);
void ProcReference(OrderContext& ctx, OrderView& view, long value);
// The text of the audit and execution label for the record.
QString OrderFlagText(const clsOrder& order);

// 2 add a review note, 3 change the note in the current row of ctx.grdDetail.
void ProcAuth(OrderContext& ctx, OrderView& view, long value);
// Submits the bill to an approval flow, or records the approver's decision in approval mode.
void SaveAuthInfo(OrderContext& ctx, OrderView& view);

// ---- the transactions, without questions or messages (the benchmark and
// the commands above use them). notices collects what the operator is to be
// told after the commit (a renumbered bill, a header saved without its
// lines because later bills exist); generated the bills to open afterwards.
struct BillWriteOutcome {
    QStringList notices;
    QList<clsOrderPtr> generated;
};
// A new bill: header (renumbered and retried when its number was taken
// meanwhile) and lines, all or nothing.
// The document-level forms write doc (a copy of the form's document, which
// takes it after the commit) and see no grid; details: the bar-code detail
// rows too. The forms over the context save the document as its grids hold
// it and hand it the saved state at once (inside the caller's transaction).
Result SaveNewBill(db::Connection& c, const BillType& type, long objID, bool details, BillContent& doc,
                   BillWriteOutcome& out);
Result SaveNewBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out);
// A stored bill: the header and, unless later bills forbid it, the lines.
Result SaveStoredBill(db::Connection& c, const BillType& type, bool details, BillContent& doc, BillWriteOutcome& out);
Result SaveStoredBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out);
Result DeleteBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out);
Result VoidBill(db::Connection& c, OrderContext& ctx, BillWriteOutcome& out);
