#include "verticals/HotelStay.h"

Result SavePropEx(db::Connection&, HotelSaveContext&) { return Result::Fail(QStringLiteral("住宿保存尚未完成")); }
Result MoveStayResource(db::Connection&, const QString&, const QString&, const clsHotel&, const clsHotel&)
{
    return Result::Fail(QStringLiteral("住宿保存尚未完成"));
}
HotelStayFailAt::HotelStayFailAt(const QString&) {}
HotelStayFailAt::~HotelStayFailAt() = default;
