#pragma once
// The print rules of the bill form and the size print's line rows.
//
// Print-once: with the account-set option PrintOne ("非管理员权限不允许多次
// 打印") a bill that was printed (FlagE above 0) prints again only for an
// operator who holds right 1 on both administrator objects (1249 and 1073).
// Template set-up and export are never refused.
//
// Print mark: with the option PrintExec ("单据打印后自动变为执行状态") a print
// that was sent (a job reached a printer or a file; a preview closed
// unprinted does not count) marks the bill: the record's FlagE counts up and
// the stored header row of that bill (its bill type and ID) keeps FlagE 1.
// A void bill (FlagE -1) stays void. The mark is its own bill transaction.
//
// Size print: the goods lines of the grid with their size quantities go
// through the scratch table JXC_IOCKCJBEx: one row per goods line, the size
// cells in the numbered fields 1M, 2M, ... (the k-th size column of the grid:
// from the first column whose header text begins with "尺码" up to the one
// before the column keyed "SizeEx"; a cell that is no number gives 0), and
// PerJS. Every row carries the print session's key (PrintSessionKey), so two
// operators printing sizes on one account set never see or clear each
// other's rows: a size print clears only its own session's rows.
#include "bills/order/OrderContext.h"
#include "core/Result.h"
#include "platform/db/Recordset.h"
#include <QString>

namespace db { class Connection; }
namespace grid { class GridModel; }

// What the print-once rule says of a print in mode (0 print or preview,
// 1 template set-up, 2 export): true when it is refused.
bool PrintOnceRefused(const clsOrder& order, long mode);
inline const char* PrintOnceMessage()
{
    return "该单据已经打印过，不能重复打印,只有管理员权限可重复打印!";
}

// Marks the bill printed after a sent print when PrintExec is 1 and the bill
// is not void; nothing to do is success. On success the record's FlagE has
// counted up.
Result MarkOrderPrinted(db::Connection& c, clsOrder& order, const QString& headTable);

// Whether the bill's lines print with their sizes: the line table keeps
// goods lines of stock bills or orders and "打印尺码" is ticked.
bool PrintsSizes(const OrderContext& ctx);

// The size columns of a line grid (first and last column index); false when
// the grid has none.
bool SizeColumns(const grid::GridModel& g, int& first, int& last);

// The key of this program run's size-print rows.
QString PrintSessionKey();

// Writes the grid's goods lines into JXC_IOCKCJBEx under the session key
// (after clearing that session's earlier rows) and opens the print's line
// record set ("SELECT J.*, OriginPrice*J.Amount As SumHK, V.GroupName ..."
// of the bill's number, in line order; type 58 without the product line,
// type 57 its stock-out half). A field the table lacks (a size column beyond
// its last numbered field) is passed over after a log line ("GetSubRsEx").
Result GetSizePrintLines(db::Connection& c, const OrderContext& ctx, const QString& session, db::RecordsetPtr& out);
// How many numbered size fields JXC_IOCKCJBEx has.
constexpr int SizePrintFields = 12;
