#pragma once
// What the bill form's commands share: the snapshot that puts the form's
// state back after a rolled-back write, the goods lines of the line grid,
// the run of one write as one transaction on the open set with input held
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

// The bill record, the marks and every grid row's line record and cells as
// they were before a write: a write that was rolled back leaves the form as
// it found it, so a retry does not reuse identifiers that were taken back.
class ContextSnapshot {
public:
    explicit ContextSnapshot(const OrderContext& ctx);
    void Restore(OrderContext& ctx) const;

private:
    clsOrderPtr m_order;
    bool m_hadOrder = false;
    long m_loadedID = 0;
    bool m_changed = false;
    bool m_rePrice = false;
    int m_rows = 0;
    std::vector<std::pair<int, clsMtl>> m_lines;
    std::vector<std::pair<int, clsFee>> m_fees;
    std::vector<QStringList> m_cells;
};

// The goods lines of the data rows of the line grid, in row order (rows
// without a line left out).
QList<clsMtlPtr> GridLines(const OrderContext& ctx);

// Runs body as one transaction on the open set (gDbAdo()) with the busy
// pointer on; on failure the context is put back as it was before. A set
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
QString HeadTableOf(const OrderContext& ctx, const clsOrder& order);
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
