/*
 * Turns the advance of an order into a money bill of its own. The earlier bill is deleted first;
 * then a clone of the order gets the advance type, a fresh code and the advance as its total, and
 * is stored as a header followed by one fee line. The deletes and writes use the connection passed
 * in, and the first failure ends the run.
 */
#include "bills/record/AdvanceBill.h"
#include "bills/record/BillTxn.h"
#include "bills/record/StoredLines.h"
#include "bills/record/OrderStore.h"
#include "bills/record/clsFee.h"
#include "core/Session.h"
#include "lookup/OrderCode.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

namespace {

constexpr long kPayment = 71;
constexpr long kReceipt = 81;

// Deletes the advance bills the order generated before (type and OldCode
// name them), header, lines and review notes.
Result removeEarlier(db::Connection& c, const clsOrder& order, long advanceType)
{
    db::RecordsetPtr rs = c.OpenRecordset(QStringLiteral("Select * From JXC_SFB Where OrderType = ? And OldCode = ?"),
                                          QVariantList{qlonglong(advanceType), order.Code});
    if (!rs)
        return DbFail(c, QStringLiteral("查找订单[%1]的预收付款单").arg(order.Code));
    // The rows are read out completely and the recordset is closed before the first delete, since
    // DelOrder works on the same connection.
    QList<clsOrder> earlier;
    for (; !rs->Eof(); rs->MoveNext()) {
        clsOrder old;
        old.Serial(true, *rs);
        old.SetOrderType(advanceType);
        earlier << old;
    }
    rs.reset();
    for (clsOrder& old : earlier) {
        // the delete takes the removed bill's money out of its party's totals
        if (Result r = DelOrder(c, old); !r)
            return r;
    }
    return Result::Ok();
}

} // namespace

Result BuildYUSFKOrder(db::Connection& c, clsOrder& order, const QString& dateText, bool& made)
{
    made = false;
    const long type = order.OrderType();
    if (type != 1 && type != 2)
        return Result::Ok();
    const bool sale = type == 2;
    const long advanceType = sale ? kReceipt : kPayment;
    // A blank code would make removeEarlier match bills whose OldCode is blank, which this order
    // did not generate.
    if (order.Code.trimmed().isEmpty())
        return Result::Fail(QStringLiteral("订单没有单据编号，不能生成预收付款单"));

    if (Result r = removeEarlier(c, order, advanceType); !r)
        return r;

    OrderListRow def;
    InitOrderInfo(advanceType, def);

    clsOrderPtr adv = order.Clone();
    // The clone carries the order's ID; it is cleared so the new bill does not pass for the
    // order's own row.
    adv->ID = 0;
    adv->SetOrderType(advanceType);
    // The same YUSFK goes into the fee line's BCSFMoney below, so header and line agree: an
    // advance of 500 gives 500 in both.
    adv->TotalPrice = order.YUSFK;
    adv->RealSFMoney = order.RealSFMoney;
    adv->RelBillCode = order.Code;
    adv->OldCode = order.Code; // marks the bill as this order's advance bill
    if (sale) {
        adv->OrderCaption = QStringLiteral("销售收款单");
        adv->SKType = 1;
        adv->Remark = QStringLiteral("销售订单[") + order.Code + QStringLiteral("]转预收款");
    } else {
        adv->OrderCaption = def.Caption;
        adv->FKType = 1;
        adv->Remark = QStringLiteral("采购订单[") + order.BillDate + QStringLiteral("]转预付款");
    }

    // The number has to be taken before anything is stored, because the fee line is attached to
    // the header through adv->Code.
    OrderCodeRequest req;
    req.isBill = true;
    req.orderType = advanceType;
    req.preCode = def.PreCode;
    req.format = QString();
    req.date = dateText;
    req.userID = LoginUser().UserID;
    QString code;
    if (Result r = TakeOrderCode(&c, req, code); !r)
        return r;
    adv->Code = code;

    // the header's insert counts the advance in the order party's totals
    if (Result r = AddNewOrder(c, *adv); !r)
        return r;

    clsFee fee;
    fee.BCSFMoney = order.YUSFK;
    fee.RelBillCode = order.Code;
    fee.RelOrderType = type;
    if (sale)
        fee.RelBillDate = order.BillDate;
    fee.Remark = adv->Remark;
    if (Result r = AddFee(c, adv->Code, fee, advanceType, QStringLiteral("JXC_SFDetail")); !r)
        return r;
    // Set only after the fee line is stored, so a failed step leaves made at false.
    made = true;
    return Result::Ok();
}
