#pragma once
// Date arithmetic with the classic interval letters (any case):
// "yyyy" year, "q" quarter, "m" month, "y" day of year, "d" day, "w" weekday,
// "ww" week, "h" hour, "n" minute, "s" second. An unknown interval raises 5,
// an invalid date 13. Arithmetic is on the clock face (no time-zone shifts).
// firstDayOfWeek: 1 = Sunday ... 7 = Saturday, 0 = the system's (Sunday).
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace rt {

// Adds number intervals (a fraction is rounded, halves to even). Months and
// years clip to the month end: 2026-01-31 + 1 "m" = 2026-02-28. "y", "d" and
// "w" add days, "ww" weeks. A result before the year 100 or after 9999 raises 5.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
// Boundaries crossed from d1 to d2: 2026-12-31 to 2027-01-01 is 1 "yyyy";
// "d" ignores the time of day; "ww" counts first days of the week; "w" counts
// whole weeks of seven days.
qint64 DateDiff(const QString& interval, const QDateTime& d1, const QDateTime& d2, int firstDayOfWeek = 1);
// The part of a date; "ww" is the week of the year, week 1 holding 1 January.
int DatePart(const QString& interval, const QDateTime& date, int firstDayOfWeek = 1);
int Weekday(const QDate& date, int firstDayOfWeek = 1); // 1 = Sunday with the default first day
// Dates: QDate/QDateTime/QTime values and the texts "yyyy-M-d", "yyyy/M/d",
// each optionally followed by " H:m" or " H:m:s" (or "T"), and "H:m[:s]".
bool IsDate(const QVariant& v);
// As IsDate, plus numbers as date serials (days since 1899-12-30); raises 13
// when the value is no date.
QDateTime CDate(const QVariant& v);

} // namespace rt
