#include "bills/record/AvgCost.h"

#include "bills/record/BillTxn.h"
#include "core/SysParm.h"
#include "goods/rules/MtlStock.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"
#include "platform/runtime/Convert.h"
#include "platform/ui/Shell.h"

namespace {

bool movesCost(long orderType) { return orderType == 31 || orderType == 33 || orderType == 53; }

// The stock of the goods without the lines of the bill: its kept stock rows
// (JXC_CKCJB, every warehouse) less what the bill's stored lines move of it
// (v_cjkc by BillCode). The kept rows follow every stored line.
Result stockWithout(db::Connection& c, const QString& code, const QString& billCode, double& s)
{
    double kept = 0, own = 0;
    if (Result r = SumOf(c, QStringLiteral("Select Sum(Amount) As S From JXC_CKCJB Where CLCode=?"), QVariantList{code}, kept);
        !r)
        return r;
    if (Result r = SumOf(c, QStringLiteral("Select Sum(Amount*IOType) As S From v_cjkc Where BillCode=? And CLCode=?"),
                         QVariantList{billCode, code}, own);
        !r)
        return r;
    s = StockRound(kept - own);
    return Result::Ok();
}

// The stored cost of the goods; found false when the goods has no row.
Result storedCost(db::Connection& c, const QString& code, double& cost, bool& found)
{
    cost = 0;
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select CostPrice From Pub_CJB Where Code=?"), QVariantList{code});
    if (!rs)
        return DbFail(c);
    found = !rs->Eof();
    if (found)
        cost = rt::Val(rs->Text(QStringLiteral("CostPrice")));
    return Result::Ok();
}

Result writeCost(db::Connection& c, const QString& code, double cost)
{
    if (!c.Execute(QStringLiteral("Update Pub_CJB Set CostPrice=? Where Code=?"), QVariantList{cost, code}))
        return DbFail(c);
    return Result::Ok();
}

} // namespace

Result CalcMtlCostPrice(db::Connection& c, const clsOrder& order, const clsMtl& line)
{
    if (ParmSet().GoodsPriceCalcType == 0 || line.Code.isEmpty())
        return Result::Ok();
    double s = 0, cost = 0;
    bool found = false;
    if (Result r = stockWithout(c, line.Code, order.Code, s); !r)
        return r;
    if (Result r = storedCost(c, line.Code, cost, found); !r)
        return r;
    if (!found)
        return Result::Ok(); // goods outside the goods list carry no stored cost
    const double q = line.Amount();
    const double p = line.CostPrice;
    const double d = double(order.InOutType);
    if (d * q + s != 0)
        cost = (q * p * d + s * cost) / (s + d * q);
    return writeCost(c, line.Code, cost);
}

Result TakeBackMtlCost(db::Connection& c, const clsOrder& order)
{
    if (ParmSet().GoodsPriceCalcType == 0 || order.Code.isEmpty())
        return Result::Ok();
    // The bill as stored: its type, direction and state decide its share.
    const QString head = GetOrderTableName(order.OrderType());
    const QString lines = GetOrderDetailTableName(order.OrderType());
    if (!db::IsSqlIdentifier(head) || !db::IsSqlIdentifier(lines))
        return Result::Ok();
    db::RecordsetPtr h = c.OpenRecordset(QStringLiteral("Select OrderType, InOutType, FlagE From ") + head +
                                             QStringLiteral(" Where Code=?"),
                                         QVariantList{order.Code});
    if (!h)
        return DbFail(c);
    if (h->Eof())
        return Result::Ok();
    const long type = long(rt::Val(h->Text(QStringLiteral("OrderType"))));
    const double d = rt::Val(h->Text(QStringLiteral("InOutType")));
    const bool isVoid = long(rt::Val(h->Text(QStringLiteral("FlagE")))) == -1;
    h.reset();
    if (!movesCost(type) || isVoid)
        return Result::Ok();
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select CLCode, Amount, CostPrice, EditFlag From ") + lines +
                                              QStringLiteral(" Where BillCode=? Order By OrderNo, ID"),
                                          QVariantList{order.Code});
    if (!rs)
        return DbFail(c);
    struct Share {
        QString code;
        double q, p;
    };
    QList<Share> shares;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (long(rt::Val(rs->Text(QStringLiteral("EditFlag")))) == -1)
            continue;
        shares.push_back({rs->Text(QStringLiteral("CLCode")), rt::Val(rs->Text(QStringLiteral("Amount"))),
                          rt::Val(rs->Text(QStringLiteral("CostPrice")))});
    }
    rs.reset();
    // The save added the shares line by line, each from the cost the one
    // before wrote, all with the same stock without the bill: undone in the
    // reverse order. A share added while the stock without the bill was 0
    // replaced the cost; there the cost stays.
    for (auto it = shares.crbegin(); it != shares.crend(); ++it) {
        if (it->code.isEmpty())
            continue;
        double s = 0, cost = 0;
        bool found = false;
        if (Result r = stockWithout(c, it->code, order.Code, s); !r)
            return r;
        if (Result r = storedCost(c, it->code, cost, found); !r)
            return r;
        if (!found || s == 0 || d * it->q + s == 0)
            continue;
        const double before = ((s + d * it->q) * cost - it->q * it->p * d) / s;
        if (Result r = writeCost(c, it->code, before); !r)
            return r;
    }
    return Result::Ok();
}

Result IsHasNextOrder(db::Connection& c, const clsOrder& order, QString& message, bool& has)
{
    message.clear();
    has = false;
    if (order.InOutType == 1 && order.OrderType() != 1 && ParmSet().GoodsPriceCalcType > 0) {
        db::RecordsetPtr rs = c.OpenRecordset(
            QStringLiteral("Select OrderCaption, Code From JXC_IOCK Where ID>? Order By ID"), QVariantList{qlonglong(order.ID)});
        if (!rs)
            return DbFail(c);
        if (!rs->Eof()) {
            message = rs->Text(QStringLiteral("OrderCaption")) + QStringLiteral(":") + rs->Text(QStringLiteral("Code"));
            has = true;
        }
    }
    if (!message.isEmpty())
        message += QStringLiteral("\r采用加权平均价计算方法，后面有相关的出入库单号，请先删除后面的出入库单号，才能修改本单的商品出入信息！");
    return Result::Ok();
}
