/*
 * Composes the line from the order and the member recordset's current row, without moving the
 * recordset.
 */
#include "bills/record/MemInfoText.h"
#include "bills/record/clsOrder.h"
#include "platform/db/Recordset.h"

namespace {

QString fieldText(const db::Recordset& rs, const char* name)
{
    const QString f = QString::fromLatin1(name);
    // With no current row every field reads as empty, so the captions still appear.
    return rs.HasField(f) && !rs.Eof() ? rs.Text(f) : QString();
}

} // namespace

QString GetMemInfoText(clsOrder& order, const db::Recordset& member)
{
    if (order.OrderType() != 46 && order.OrderType() != 47)
        return {};
    // Set before the text below reads it; an empty grade overwrites the earlier one.
    order.MemGrade = fieldText(member, "MemGrade");
    return QStringLiteral("客户：") + order.Customer + QStringLiteral(" 等级:") + order.MemGrade +
           QStringLiteral(" 可用金额:") + fieldText(member, "TotalJE") + QStringLiteral(" 可用积分:") +
           fieldText(member, "TotalJF");
}
