#include "verticals/HotelDeposit.h"

Result HotelAddYJ(db::Connection&, clsHotel&, const QString&) { return Result::Fail(QStringLiteral("押金尚未完成")); }
Result UpdateMemTotalByCode(db::Connection&, const QString&, const QString&)
{
    return Result::Fail(QStringLiteral("会员合计尚未完成"));
}
