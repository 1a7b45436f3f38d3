/*
 * Moves a stored bill to its next change number with one conditional update, and lets the caller
 * go on only when the record was read at the number now stored. The Count query runs only when
 * that update hit no row, to tell a changed bill from an absent one.
 */
#include "bills/order/OrderVersion.h"
#include "bills/record/BillTxn.h"
#include "lookup/OrderTables.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlNames.h"

QString BillChangedText()
{
    return QStringLiteral("单据已被其他用户修改，请重新打开后再修改");
}

Result TakeChangeNo(db::Connection& c, clsOrder& order, const QString& table)
{
    const QString head = table.isEmpty() ? GetOrderTableName(order.OrderType()) : table;
    if (order.ID == 0 || !db::IsSqlIdentifier(head))
        return Result::Ok();
    const QVariantList key{qlonglong(order.OrderType()), qlonglong(order.ID)};
    // Test and increment are one statement, so no other write can slip in between them. With 4 in
    // record and row, the row goes to 5 and the record follows; an empty column counts as 0.
    if (!c.Execute(QStringLiteral("Update ") + head +
                       QStringLiteral(" Set ChangeNo=Coalesce(ChangeNo,0)+1 Where OrderType=? And ID=? And "
                                      "Coalesce(ChangeNo,0)=?"),
                   key + QVariantList{qlonglong(order.ChangeNo)}))
        return DbFail(c);
    if (c.RowsAffected() > 0) {
        ++order.ChangeNo;
        return Result::Ok();
    }
    double stored = 0;
    if (Result r = SumOf(c, QStringLiteral("Select Count(*) From ") + head + QStringLiteral(" Where OrderType=? And ID=?"),
                         key, stored);
        !r.ok)
        return r;
    if (stored > 0)
        return Result::Fail(BillChangedText());
    return Result::Ok();
}
