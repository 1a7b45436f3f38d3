#pragma once
// What a field of a record holds, as its field table tells the forms that
// show it and the transfers that move it: how its value reads from a text
// (a record-set value, a grid cell, a typed entry) and how it shows as one.
//
//   Text      a text, taken as it is
//   Date      a date or date-and-time held as text
//   Whole     a 32-bit whole number: the leading number of a text, halves
//             to the even neighbour (a value outside the range overflows),
//             shown in digits
//   Flag      a whole number used as a switch or a kind code, read and shown
//             as Whole
//   Quantity, Price, Money, Number
//             a floating number: the leading number of a text, shown in the
//             general number text (rt::NumText); Number is any other figure
//             (rates, points, factors)
#include <QtGlobal>

enum class FieldKind : quint8 { Text, Date, Whole, Flag, Quantity, Price, Money, Number };

// Whether the kind is read and shown as a text, a whole number or a floating number.
constexpr bool IsTextKind(FieldKind k) { return k == FieldKind::Text || k == FieldKind::Date; }
constexpr bool IsWholeKind(FieldKind k) { return k == FieldKind::Whole || k == FieldKind::Flag; }
