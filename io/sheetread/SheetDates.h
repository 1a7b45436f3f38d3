#pragma once
// Dates in workbooks: a date is a number of days (the serial) shown through
// a number format that has date or time parts.
#include <cstddef>
#include <string>
#include <string_view>

namespace sheetread {

enum class DateKind { None, Date, DateTime, Time };

// What a number format shows: its built-in identifier when the code is
// empty, else its code (quoted texts, escaped characters and bracketed
// parts such as colours and locales are passed over; elapsed hours "[h]"
// are a duration, not a time of day).
DateKind DateKindOfFormat(std::size_t builtinId, std::string_view code);

// The serial as ISO text ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or
// "hh:mm:ss"), counted from 1899-12-30, or from 1904-01-01 when date1904 (the
// workbook's other date system). Serials before the first day of the date
// system, or beyond 9999-12-31, give an empty text (the caller keeps the
// number). In the 1900 system serials below 61 follow the spreadsheet's
// count, in which 1900 had a 29 February (serial 60, given as 1900-02-28).
std::string SerialText(double serial, DateKind kind, bool date1904);

} // namespace sheetread
