#include "verticals/HotelTexts.h"
#include "platform/grid/GridModel.h"

QString HotelStateName(long) { return {}; }
QStringList HotelStateNames() { return {}; }
QString HotelResourceTable(long, long) { return QStringLiteral("Hotel"); }
QString HotelResourceWord(long, long) { return QStringLiteral("房间"); }
clsHotelPtr GetHotelByCode(const QString&, const QString&, const QString&, db::Connection*) { return {}; }
Result GetHotelByCode(const QString&, const QString&, const QString&, db::Connection*, clsHotelPtr&) { return Result::Fail(); }
void LoadHotelInfo(grid::GridModel&, db::Connection&, const QString&) {}

QString clsHotel::GetStrState() const { return HotelStateName(State); }
QString clsHotel::GetYYTime(long) { return {}; }
QString clsHotel::GetCellText(long) const { return Code; }
QString clsHotel::GetDetailText(long, db::Connection*) { return {}; }
QString clsHotel::GetChildCodeList(db::Connection*) { return {}; }
bool clsHotel::IsOverTime() const { return false; }
Result clsHotel::SerialGridRow(bool, grid::GridModel&, int) { return Result::Ok(); }
