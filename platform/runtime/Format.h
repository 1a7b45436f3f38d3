#pragma once
// Format(value, pattern) for the date and number patterns the program uses.
//
// Dates (tokens in any case): yyyy, yy, mm/m (month; minutes right after an
// hour or right before seconds), dd/d, hh/h (24 hours), nn/n, ss/s; other
// characters stand as they are, "..." and \x are literal:
// "yyyy-MM-dd HH:mm:ss", "yyyymmddhhmmss", "yy-mm-dd_hhmmss", "hh:nn:ss".
//
// Numbers: 0 and # digit places, "." decimal point, "," thousands groups,
// "%" (times 100), sections "positive;negative;zero"; rounding is half away
// from zero: "0000", "0.00", "#,##0.00", "#.##", "0.0%". Trailing "#" places
// drop their zeros, and the point goes with them when no decimal remains
// (12 with "#.##" is "12").
//
// A date with a number pattern gives its serial; a number with a date pattern
// is read as a serial; a text is read as a date or number as the pattern needs
// and otherwise returned as it is. Null gives "", an empty pattern CStr.
#include <QString>
#include <QVariant>

namespace rt {

QString Format(const QVariant& value, const QString& pattern = {});

} // namespace rt
