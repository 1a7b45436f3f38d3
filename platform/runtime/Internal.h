#pragma once
// Shared pieces of the run-time conversions: the decimal digits of a double,
// the standard text-to-number and text-to-date readers, and date serials.
// Not for use outside platform/runtime.
#include <QDateTime>
#include <QString>
#include <optional>
#include <string>

namespace rt::internal {

// A number as decimal digits: value = digits × 10^(point - digits.size()),
// negated when negative. digits has no leading zeros; empty means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0; // how many of the digits stand before the decimal point (may be < 0 or > size)

    bool isZero() const { return digits.empty(); }
    std::string integerDigits() const;          // "" when the value is below 1
    std::string fractionDigits(int count) const; // exactly count digits, zero-padded
};

// The double to 15 significant digits, trailing zeros dropped.
Decimal ToDecimal(double value);

enum class Half { ToEven, AwayFromZero };
// Rounds to `fraction` digits after the decimal point (fraction >= 0).
Decimal RoundDecimal(const Decimal& d, int fraction, Half half);
double ToDouble(const Decimal& d);

// The standard conversion of a whole text to a number: blanks around it,
// an optional sign, digits with "," groups, one decimal point, an exponent
// with E or D; or "&H"/"&O" integers. nullopt when the text is no number.
// Raises 6 when the number is too large for a double.
std::optional<double> ParseNumber(const QString& text);

// A text in one of the date forms the program writes or reads:
// "yyyy-M-d", "yyyy/M/d", either with " H:m" or " H:m:s" (also "T" between,
// fractions of a second ignored), or a time of day alone ("H:m[:s]").
std::optional<QDateTime> ParseDate(const QString& text);

// Date serials: days since 1899-12-30, the time of day as the fraction.
double DateToSerial(const QDateTime& dt);
QDateTime SerialToDate(double serial); // raises 6 outside the years 100 to 9999

} // namespace rt::internal
