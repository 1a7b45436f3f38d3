#pragma once
// Conversions between text, numbers and truth values with the classic
// semantics the program's stored data and rules were written against.
#include <QString>
#include <QVariant>

namespace rt {

// The number at the start of a text: blanks, tabs and line feeds before it are
// skipped; then a sign, digits, one decimal point and an exponent (E or D) are
// read up to the first other character. "&H1F" -> 31, "&O17" -> 15 (16-bit
// when the value fits 16 bits, so "&HFFFF" -> -1). "12kg" -> 12,
// "1,234.5" -> 1, "合计：" -> 0, "" -> 0. Raises 6 only beyond the double range.
double Val(const QString& text);

// Number conversions of any value. Texts must be a number as a whole
// (blanks around it, "," groups, exponent, "&H" allowed); True is -1;
// dates give their serial (days since 1899-12-30). A Null, "" or a text
// that is no number raises 13.
int CInt(const QVariant& v);                // halves to even; raises 6 outside -32768..32767
qint32 CLng(const QVariant& v);             // the same for 32 bits
double CDbl(const QVariant& v);
// Halves to even, judged on the value's 15-digit decimal text, so that
// 2.675 (stored a little below) rounds as the half it prints as. digits < 0 raises 5.
double Round(double value, int digits = 0);
QString Str(double value);                  // NumText with a leading blank for non-negative numbers: " 5", "-5"
// General number text: up to 15 significant digits, no grouping, no trailing
// zeros, "0.5", E notation from 1E+15 up and below 0.0001 ("1.5E-07").
QString NumText(double value);
// Numbers as NumText, dates as "yyyy-MM-dd HH:mm:ss" (time part only when not
// midnight), bools "True"/"False", a Null as "".
QString CStr(const QVariant& v);
bool IsNumeric(const QVariant& v);          // numbers, bools and number texts; not Null, "", dates
bool CBool(const QVariant& v);              // "True"/"False" (any case) or a number (non-zero true); raises 13 otherwise
bool StrToBool(const QString& text);        // as CBool, but false for "" and for anything that cannot be converted

} // namespace rt
