/*
 * Moves the form from its bill to a neighbouring one, or reads the current bill again from the
 * database. For a move, the visibility conditions and their bound values are placed into a one-row
 * query that yields only a Code; the whole bill is then read by GetOrderInfo into a fresh
 * clsOrder. Reloading skips the query and starts from the Code already held. In both paths the
 * fresh record replaces ctx.Order only after a successful read, and the view is then filled from
 * it.
 */
#include "bills/order/OrderFind.h"
#include "bills/order/OrderOps.h"
#include "bills/record/OrderStore.h"
#include "core/ErrorLog.h"
#include "core/Session.h"
#include "core/SysParm.h"
#include "lookup/OrderCode.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/ui/Dialogs.h"
#include "security/Permissions.h"
#include <memory>

// Each condition starts with " And", so the text can follow any existing Where clause, and it is
// empty when nothing restricts the user. The question marks in sql and the entries in params must
// stay in the same order.
OrderVisibility OrderVisibilityFilter(const OrderContext& ctx)
{
    OrderVisibility f;
    if (ParmSet().OnlySeeMe == 1 && IsOperDenied(ctx.MsgID, 5)) {
        f.sql += QStringLiteral(" And BillMan=?");
        f.params << LoginUser().UserName;
    }
    const QStringList cks = PermCKNames();
    if (!PermCKAll() && cks.isEmpty() && ctx.HeadTable.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0)
        f.sql += QStringLiteral(" And 1=0"); // a scope without warehouses sees no stock bill
    if (!cks.isEmpty() && ctx.HeadTable.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0) {
        QStringList marks;
        for (int i = 0; i < cks.size(); ++i)
            marks << QStringLiteral("?");
        const QString in = marks.join(QLatin1Char(','));
        // The same list serves both columns, so its values are bound twice. Two warehouses give
        // InCK In (?,?) Or OutCK In (?,?) and four values. The outer parentheses keep the Or from
        // widening the conditions before it.
        f.sql += QStringLiteral(" And (InCK In (") + in + QStringLiteral(") Or OutCK In (") + in + QStringLiteral("))");
        for (const QString& ck : cks)
            f.params << ck;
        for (const QString& ck : cks)
            f.params << ck;
    }
    return f;
}

Result FindOrderCode(db::Connection& c, const OrderContext& ctx, long direction, QString& code, bool& found)
{
    found = false;
    code.clear();
    const QString& t = ctx.HeadTable;
    // A table name cannot be bound as a value, so it must pass as an identifier before it is
    // joined into the statement.
    if (!db::IsSqlIdentifier(t))
        return Result::Fail(QStringLiteral("单据类型没有表头表：") + QString::number(ctx.OrderType));
    const OrderVisibility f = OrderVisibilityFilter(ctx);
    const long current = ctx.Order ? ctx.Order->ID : 0;
    QString sql;
    // Values are bound by position: the type first, then the current ID where a case adds one,
    // then those of the filter.
    QVariantList params{qlonglong(ctx.OrderType)};
    const QString base = QStringLiteral("Select Code From ") + t + QStringLiteral(" Where OrderType=?");
    switch (direction) {
    case 0:
        sql = base + f.sql + QStringLiteral(" Order By ID Limit 1");
        break;
    case 1:
        // With stored IDs 3, 7 and 9 and the form on 7, ID<7 in descending order gives 3. Without
        // a stored bill there is no ID to compare, so previous means the newest visible bill.
        if (current > 0) {
            sql = base + QStringLiteral(" And ID<?") + f.sql + QStringLiteral(" Order By ID Desc Limit 1");
            params << qlonglong(current);
        } else {
            sql = base + f.sql + QStringLiteral(" Order By ID Desc Limit 1");
        }
        break;
    case 2:
        if (ctx.Order && current == 0)
            return Result::Ok(); // a new bill not stored yet has no next one
        sql = base + QStringLiteral(" And ID>?") + f.sql + QStringLiteral(" Order By ID Limit 1");
        // With no bill in the form the bound is 0, so next starts at the lowest positive ID.
        params << qlonglong(ctx.Order ? current : 0);
        break;
    case 3:
        sql = base + f.sql + QStringLiteral(" Order By ID Desc Limit 1");
        break;
    default:
        return Result::Ok();
    }
    params += f.params;
    db::RecordsetPtr rs = c.OpenRecordset(sql, params);
    // No recordset means the statement failed; an empty one is a success with found still false,
    // which lets FindOrder tell an error from the end of the list.
    if (!rs)
        return Result::Fail(c.LastError());
    if (rs->Eof())
        return Result::Ok();
    code = rs->Value(QStringLiteral("Code")).toString();
    found = true;
    return Result::Ok();
}

void FindOrder(OrderContext& ctx, OrderView& view, long direction)
{
    if (direction < 0 || direction > 3)
        return;
    if (ctx.Order && ctx.Order->CheckFlag == 0 && ctx.Changed) {
        if (ui::MsgBox(QStringLiteral("单据已经改变，是否保存新单据?"), ui::vbQuestion | ui::vbYesNo) == ui::vbYes) {
            // A save the operator asked for and that failed keeps the bill in the form.
            if (!ProcSaveOrder(ctx, view, 0))
                return;
        }
    }
    db::Connection* c = gDbAdo();
    if (!c)
        return;
    // A new bill that was never stored has no next bill.
    if (direction == 2 && ctx.Order && ctx.Order->ID == 0)
        return;
    QString code;
    bool found = false;
    const Result r = FindOrderCode(*c, ctx, direction, code, found);
    if (!r) {
        WriteErrorLog("dlgOrder", QStringLiteral("FindOrder"), QStringLiteral("cOrder"), r.reason);
        return;
    }
    if (!found) {
        if (direction == 1)
            ui::MsgBox(QStringLiteral("已经是最前项了"), ui::vbExclamation);
        else if (direction == 2)
            ui::MsgBox(QStringLiteral("已经是最后项了"), ui::vbExclamation);
        else
            ui::MsgBox(QStringLiteral("数据库中不存在记录！"), ui::vbExclamation);
        return;
    }
    auto order = std::make_shared<clsOrder>();
    order->Code = code;
    order->SetOrderType(ctx.OrderType);
    order->InOutType = ctx.InOutType;
    order->OperType = 3;
    bool stored = false;
    const Result g = GetOrderInfo(*c, *order, ctx.OrderType, stored);
    if (!g || !stored) {
        WriteErrorLog("dlgOrder", QStringLiteral("FindOrder"), QStringLiteral("cOrder"), g.reason);
        return;
    }
    // A new bill left unsaved gives its number back.
    if (ctx.Order && ctx.Order->ID == 0)
        ReleaseBillCode(ctx.OrderType, ctx.Order->Code);
    // The swap must follow the release of the number, which still reads the Code of the old
    // record.
    ctx.Order = order;
    view.LoadUIFromOrder(order);
    ctx.Changed = false;
}

bool ReloadStoredBill(OrderContext& ctx, OrderView& view)
{
    // The Code is what the bill is read back by, so a record without one cannot be reloaded.
    if (!ctx.Order || ctx.Order->Code.isEmpty())
        return false;
    db::Connection* c = gDbAdo();
    if (!c)
        return false;
    // A new bill never stored has nothing to go back to.
    if (ctx.Order->ID == 0 && !IsExistOrder(*ctx.Order))
        return false;
    auto order = std::make_shared<clsOrder>();
    order->Code = ctx.Order->Code;
    order->SetOrderType(ctx.OrderType);
    order->InOutType = ctx.InOutType;
    order->OperType = 3;
    bool stored = false;
    const Result g = GetOrderInfo(*c, *order, ctx.OrderType, stored);
    if (!g) {
        WriteErrorLog("dlgOrder", QStringLiteral("ProcCancel"), QStringLiteral("cOrder"), g.reason);
        return false;
    }
    if (!stored) {
        ui::MsgBox(QStringLiteral("数据库中不存在记录！"), ui::vbExclamation);
        return false;
    }
    ctx.Order = order;
    view.LoadUIFromOrder(order);
    ctx.Changed = false;
    ctx.CKChanged = false;
    ctx.RePrice = false;
    return true;
}
