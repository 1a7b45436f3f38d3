/*
 * Implements date arithmetic on date-times and their conversion to and from serial numbers, which
 * count days from kSerialZero with the time of day as a fraction. DateAdd, DateDiff and DatePart
 * turn the interval text into a Unit, check their arguments and then work on calendar fields,
 * Julian days or wall-clock milliseconds. Week results rest on Weekday and weekStart, which share
 * the numbering 1 for Sunday to 7 for Saturday for the first day. CDate brings variants of
 * different types to a QDateTime, using ParseDate for text and SerialToDate for numbers.
 */
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Internal.h"
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace rt {
namespace internal {

static const QDate kSerialZero(1899, 12, 30);
static constexpr qint64 kMsPerDay = 86400000;

// 1900-01-01 12:00 lies two days after the zero day and gives 2.5.
double DateToSerial(const QDateTime& dt)
{
    const qint64 days = kSerialZero.daysTo(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / double(kMsPerDay);
    // Before the zero day the fraction still counts forward from midnight:
    // -1.25 is 1899-12-29 06:00.
    return days < 0 ? double(days) - frac : double(days) + frac;
}

QDateTime SerialToDate(double serial)
{
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        Raise(errOverflow);
    // trunc keeps the sign with the day part, and fabs makes the fraction count forward from
    // midnight, mirroring DateToSerial: -1.25 splits into day -1 and 06:00. As a result -0.25 and
    // 0.25 name the same moment.
    const double whole = std::trunc(serial);
    // A time such as 08:00 is not exact as a binary fraction; rounding to seconds brings it back
    // as 08:00:00. Parts of a second are lost here.
    qint64 ms = qint64(std::llround(std::fabs(serial - whole) * kMsPerDay / 1000.0)) * 1000; // whole seconds
    qint64 days = qint64(whole);
    if (ms >= kMsPerDay) { // rounded up to the next midnight
        ms -= kMsPerDay;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(kSerialZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

std::optional<QDateTime> ParseDate(const QString& text)
{
    // The \2 demands the same separator twice, so "2024-5/1" is refused. A fraction of a second is
    // accepted here but dropped; the time-only pattern does not take one.
    static const QRegularExpression full(QStringLiteral(
        R"(^\s*(\d{4})([-/])(\d{1,2})\2(\d{1,2})(?:(?:\s+|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$)"));
    static const QRegularExpression timeOnly(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    QDate date;
    int h = 0, m = 0, s = 0;
    auto match = full.match(text);
    if (match.hasMatch()) {
        // The pattern lets "2024-02-30" through; QDate's validity test refuses it.
        date = QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
        if (!date.isValid() || date.year() < 100)
            return std::nullopt;
        // Groups that did not take part are empty and convert to 0, so a date alone means
        // midnight.
        h = match.captured(5).toInt();
        m = match.captured(6).toInt();
        s = match.captured(7).toInt();
    } else {
        match = timeOnly.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        // A bare time lands on day 0, so its serial is just the fraction.
        date = kSerialZero;
        h = match.captured(1).toInt();
        m = match.captured(2).toInt();
        s = match.captured(3).toInt();
    }
    // The patterns allow any two digits, so "25:00" is caught only here.
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QDateTime(date, QTime(h, m, s));
}

} // namespace internal

using namespace internal;

namespace {

// The intervals known to DateAdd, DateDiff and DatePart. A new value needs a case in all three
// switches and in unitOf.
enum class Unit { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Unit unitOf(const QString& interval)
{
    // Blanks around the code and its case are ignored. "m" is the month and "n" the minute; an
    // unknown code raises.
    const QString i = interval.trimmed().toLower();
    if (i == u"yyyy") return Unit::Year;
    if (i == u"q") return Unit::Quarter;
    if (i == u"m") return Unit::Month;
    if (i == u"y") return Unit::DayOfYear;
    if (i == u"d") return Unit::Day;
    if (i == u"w") return Unit::Weekday;
    if (i == u"ww") return Unit::Week;
    if (i == u"h") return Unit::Hour;
    if (i == u"n") return Unit::Minute;
    if (i == u"s") return Unit::Second;
    Raise(errInvalidCall);
}

// Wall-clock milliseconds on one continuous scale, free of time zones: the
// date type of the program has no zone, so "add one hour" moves the clock
// face by one hour whatever the local daylight rules say.
qint64 wallMs(const QDateTime& dt)
{
    return dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime fromWallMs(qint64 ms, const QDateTime& like)
{
    qint64 day = ms / kMsPerDay, rest = ms % kMsPerDay;
    // Division truncates toward zero, so negative values are moved to the day before: -1 becomes
    // day -1 with 86399999 ms.
    if (rest < 0) {
        rest += kMsPerDay;
        --day;
    }
    // Starting from a copy of like keeps its time zone setting; only date and time are replaced.
    QDateTime r = like;
    r.setDate(QDate::fromJulianDay(day));
    r.setTime(QTime::fromMSecsSinceStartOfDay(int(rest)));
    return r;
}

void checkRange(const QDateTime& dt)
{
    // For computed results, which raise as an invalid call; checkDate is for arguments, which
    // raise as a type mismatch.
    if (!dt.isValid() || dt.date().year() < 100 || dt.date().year() > 9999)
        Raise(errInvalidCall);
}

void checkDate(const QDateTime& dt)
{
    if (!dt.isValid())
        Raise(errTypeMismatch);
}

int firstDay(int firstDayOfWeek)
{
    if (firstDayOfWeek < 0 || firstDayOfWeek > 7)
        Raise(errInvalidCall);
    return firstDayOfWeek == 0 ? 1 : firstDayOfWeek; // 0 = the system's, Sunday here
}

// Julian day of the first day of the week that holds d.
qint64 weekStart(const QDate& d, int firstDayOfWeek)
{
    // For a Wednesday with weeks from Sunday (1), Weekday gives 4 and the result is three days
    // earlier.
    return d.toJulianDay() - (Weekday(d, firstDayOfWeek) - 1);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Rounds down rather than toward zero: floorDiv(-1, 1000) is -1, not 0. Otherwise the units on
    // both sides of 0 would count as one.
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date)
{
    const Unit unit = unitOf(interval);
    checkDate(date);
    // The limit also keeps the products below inside 64 bits; the largest, in weeks, is about
    // 1.3e18.
    if (!std::isfinite(number) || std::fabs(number) > 2147483647.0)
        Raise(errOverflow);
    const qint64 n = qint64(std::nearbyint(number)); // a fraction is rounded, halves to even
    QDateTime r = date;
    switch (unit) {
    case Unit::Year:
        // Checked before the cast to int. addYears moves to the last valid day when needed:
        // 2024-02-29 plus one year is 2025-02-28.
        if (std::llabs(n) > 10000)
            Raise(errInvalidCall);
        r.setDate(date.date().addYears(int(n)));
        break;
    case Unit::Quarter:
    case Unit::Month: {
        const qint64 months = unit == Unit::Quarter ? n * 3 : n;
        if (std::llabs(months) > 120000)
            Raise(errInvalidCall);
        r.setDate(date.date().addMonths(int(months)));
        break;
    }
    case Unit::DayOfYear:
    case Unit::Day:
    // "w" adds plain days, the same as "d"; weekends are not skipped.
    case Unit::Weekday:
        r = fromWallMs(wallMs(date) + n * kMsPerDay, date);
        break;
    case Unit::Week:
        r = fromWallMs(wallMs(date) + n * 7 * kMsPerDay, date);
        break;
    case Unit::Hour:
        r = fromWallMs(wallMs(date) + n * 3600000, date);
        break;
    case Unit::Minute:
        r = fromWallMs(wallMs(date) + n * 60000, date);
        break;
    case Unit::Second:
        r = fromWallMs(wallMs(date) + n * 1000, date);
        break;
    }
    checkRange(r);
    return r;
}

qint64 DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2, int firstDayOfWeek)
{
    const Unit unit = unitOf(interval);
    checkDate(d1);
    checkDate(d2);
    const QDate a = d1.date(), b = d2.date();
    // Except for "w", the result counts boundaries crossed, not time elapsed: from 2023-12-31 to
    // 2024-01-01 is one year, from 10:59 to 11:01 one hour. It is negative when d2 lies in an
    // earlier unit.
    switch (unit) {
    case Unit::Year:
        return b.year() - a.year();
    case Unit::Quarter:
        // Quarters are numbered continuously: November 2023 is 8095 and February 2024 is 8096, so
        // the difference is 1.
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    case Unit::Month:
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    case Unit::DayOfYear:
    case Unit::Day:
        return b.toJulianDay() - a.toJulianDay();
    case Unit::Weekday: // whole weeks
        // Truncates toward zero: 13 days give 1 and -13 give -1.
        return (b.toJulianDay() - a.toJulianDay()) / 7;
    case Unit::Week: { // first days of the week crossed
        const int f = firstDay(firstDayOfWeek);
        // Both starts fall on the same weekday, so the division has no remainder. With weeks from
        // Sunday, Saturday to the next day gives 1.
        return (weekStart(b, f) - weekStart(a, f)) / 7;
    }
    case Unit::Hour:
        return floorDiv(wallMs(d2), 3600000) - floorDiv(wallMs(d1), 3600000);
    case Unit::Minute:
        return floorDiv(wallMs(d2), 60000) - floorDiv(wallMs(d1), 60000);
    case Unit::Second:
        return floorDiv(wallMs(d2), 1000) - floorDiv(wallMs(d1), 1000);
    }
    return 0;
}

int DatePart(const QString& interval, const QDateTime& date, int firstDayOfWeek)
{
    const Unit unit = unitOf(interval);
    checkDate(date);
    const QDate d = date.date();
    switch (unit) {
    case Unit::Year: return d.year();
    case Unit::Quarter: return (d.month() - 1) / 3 + 1;
    case Unit::Month: return d.month();
    case Unit::DayOfYear: return d.dayOfYear();
    case Unit::Day: return d.day();
    case Unit::Weekday: return Weekday(d, firstDayOfWeek);
    case Unit::Week: { // week 1 is the week of 1 January
        const int f = firstDay(firstDayOfWeek);
        // With weeks from Sunday, 2024-01-01 is a Monday in the week begun on 31 December, so
        // Sunday 7 January is already in week 2.
        return int((weekStart(d, f) - weekStart(QDate(d.year(), 1, 1), f)) / 7) + 1;
    }
    case Unit::Hour: return date.time().hour();
    case Unit::Minute: return date.time().minute();
    case Unit::Second: return date.time().second();
    }
    return 0;
}

int Weekday(const QDate& date, int firstDayOfWeek)
{
    const int f = firstDay(firstDayOfWeek);
    if (!date.isValid())
        Raise(errTypeMismatch);
    const int sundayBased = date.dayOfWeek() % 7 + 1; // Sunday 1 ... Saturday 7
    // The + 7 keeps the remainder from going negative. With weeks from Monday (2), Wednesday is (4
    // - 2 + 7) % 7 + 1 = 3 and Sunday is 7.
    return (sundayBased - f + 7) % 7 + 1;
}

bool IsDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().isValid();
    case QMetaType::QDateTime: return v.toDateTime().isValid();
    case QMetaType::QTime: return v.toTime().isValid();
    case QMetaType::QString:
    case QMetaType::QByteArray: return ParseDate(v.toString()).has_value();
    // Numbers are not dates here, although CDate converts them as serials.
    default: return false;
    }
}

QDateTime CDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        Raise(errTypeMismatch);
    switch (v.typeId()) {
    case QMetaType::QDate:
        if (!v.toDate().isValid())
            Raise(errTypeMismatch);
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        if (!v.toDateTime().isValid())
            Raise(errTypeMismatch);
        return v.toDateTime();
    case QMetaType::QTime:
        if (!v.toTime().isValid())
            Raise(errTypeMismatch);
        return QDateTime(kSerialZero, v.toTime());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Text must have a date or time form; "45000" raises instead of being read as a serial.
        auto d = ParseDate(v.toString());
        if (!d)
            Raise(errTypeMismatch);
        return *d;
    }
    case QMetaType::Bool:
        // True counts as -1, as in the number conversions, and gives 1899-12-29.
        return SerialToDate(v.toBool() ? -1.0 : 0.0);
    default: {
        bool ok = false;
        const double serial = v.toDouble(&ok);
        if (!ok)
            Raise(errTypeMismatch);
        return SerialToDate(serial);
    }
    }
}

} // namespace rt
