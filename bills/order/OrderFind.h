#pragma once
// Moving between the bills of the form's type: first (0), previous (1),
// next (2), last (3) among the bills the user may see, in the order of their
// IDs. Both visibility rules restrict together: own bills only (BillMan)
// without the audit right while OnlySeeMe is 1, and for stock bills
// (JXC_IOCK) only bills whose InCK or OutCK is one of the user's
// warehouses. Every value is bound.
//
// FindOrder first offers to save a changed, unaudited bill; a save the
// operator asked for that fails ends the move (the form keeps its bill).
// A move that finds nothing tells "已经是最前项了" (previous), "已经是最后项了"
// (next) or "数据库中不存在记录！" (first, last) and keeps the bill; next
// from a new bill not stored yet does nothing. A statement that fails is
// logged ("FindOrder") and the form keeps its bill.
#include "bills/order/OrderContext.h"
#include "core/Result.h"
#include "security/Permissions.h" // SplitQuotedList
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db { class Connection; }

void FindOrder(OrderContext& ctx, OrderView& view, long direction);

// 取消: the stored bill shown again whole, header and lines as the database
// holds them (its totals and status texts with them); what was changed since
// it was loaded or saved is dropped, without a question. A bill not stored
// yet keeps what it has. False when nothing was read again (no bill, not
// stored, the read failed: logged as "ProcCancel"; a bill another station
// deleted meanwhile is told "数据库中不存在记录！").
bool ReloadStoredBill(OrderContext& ctx, OrderView& view);

// The visibility conditions of the form's type: " And ..." with its values.
struct OrderVisibility {
    QString sql;
    QVariantList params;
};
OrderVisibility OrderVisibilityFilter(const OrderContext& ctx);

// The Code of the neighbouring bill in a direction, or found false.
Result FindOrderCode(db::Connection& c, const OrderContext& ctx, long direction, QString& code, bool& found);

