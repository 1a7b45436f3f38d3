#include "verticals/HotelBilling.h"

namespace {
Result notYet() { return Result::Fail(QStringLiteral("计时计费尚未完成")); }
} // namespace

QStringList HotelJFDesignValues()
{
    return {QStringLiteral("06:00"), QStringLiteral("12:00"), QStringLiteral("18:00"), QStringLiteral("30"),
            QStringLiteral("1"),     QStringLiteral("5"),     QStringLiteral("00:00"), QStringLiteral("5"),
            QStringLiteral("20"),    QString(),               QString()};
}
QString HotelJFParmCode(int i) { return QStringLiteral("HotelJF%1").arg(i); }
QStringList& gstrHotelJF()
{
    static QStringList texts = HotelJFDesignValues();
    return texts;
}
Result LoadHotelJF(db::Connection&) { return notYet(); }
Result SaveHotelJF(db::Connection&, const QStringList&) { return notYet(); }
HotelJFRules HotelJFRules::From(const QStringList&) { return {}; }
TimeBilling TimeBillingOf(int, int) { return TimeBilling::None; }
double BilledDays(const HotelJFRules&, const QDateTime&, const QDateTime&) { return 0; }
double BilledHours(const HotelJFRules&, const QDateTime&, const QDateTime&) { return 0; }
bool HourRoomTurnsToDay(const HotelJFRules&, const QDateTime&, const QDateTime&) { return false; }
Accrual Accrue(const HotelJFRules&, TimeBilling, const QDateTime&, const QDateTime&) { return {}; }
void ApplyAccrual(clsMtl&, const QDateTime&, const QDateTime&, double, const HotelJFRules&) {}
Result StayLines(db::Connection&, const QString&, QList<std::shared_ptr<clsMtl>>&) { return notYet(); }
Result CalcHotel(db::Connection&, const QString&, clsHotel*) { return notYet(); }
Result CalcHotels(db::Connection&, clsHotel&, bool, const QString&) { return notYet(); }
Result LoadPropMtlRs(db::Connection&, grid::GridModel&, const QString&, const QString&, bool) { return notYet(); }
void UpdateGridShow(grid::GridModel&, const QString&) {}
Result AddMinConsumeLine(db::Connection&, clsHotel&) { return notYet(); }
Result DelMinConsumeLine(db::Connection&, clsHotel&) { return notYet(); }
Result ApplyMinConsume(db::Connection&, clsHotel&, const QString&) { return notYet(); }
Result SaveXFMX(db::Connection&, grid::GridModel&, clsHotel*, const QString&, const QString&) { return notYet(); }
Result RotateJS(db::Connection&, const QString&, const QString&) { return notYet(); }
Result SetJSFree(db::Connection&, const QString&) { return notYet(); }
Result SetJSBusy(db::Connection&, const QString&) { return notYet(); }
Result ProcEditStopJS(db::Connection&, clsMtl&, int, bool*) { return notYet(); }
Result FreezeRunningLines(db::Connection&, const QString&, const QString&, const QString&) { return notYet(); }
namespace {
HotelNextOpener& nextOpener()
{
    static HotelNextOpener o;
    return o;
}
} // namespace
void InstallHotelNextOpener(HotelNextOpener opener) { nextOpener() = std::move(opener); }
Result OpenHotelOrderNext(long, std::shared_ptr<clsHotel>) { return notYet(); }
