#include "verticals/clsHotel.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/App.h"

QString HotelDateText(const QDateTime& at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime HotelParseDate(const QString& text)
{
    return QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double clsHotel::YHMoney() const { return TotalSumHK - TotalPrice; }
void clsHotel::SetYHMoney(double dYHMoeny) { mYHMoney = dYHMoeny; TotalPrice = TotalSumHK - dYHMoeny; }
double clsHotel::SSMoney() { return mSSMoney; }
double clsHotel::GetZLMoney() { return BKZFMoney - SSMoney(); }
QString clsHotel::HasXHSJ() const { return {}; }
QString clsHotel::GenNewBillCode() { return BillCode; }
void clsHotel::UpdatePrice() {}
double clsHotel::GetOriginPrice() { return OriginPrice; }
void clsHotel::Serial(bool, db::Recordset&) {}
bool clsHotel::SerialControls(bool, ControlItems*) { return false; }
std::shared_ptr<clsHotel> clsHotel::Clone() const { return std::make_shared<clsHotel>(*this); }
