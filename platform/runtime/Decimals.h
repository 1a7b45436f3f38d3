#pragma once
// Money rounding: to a number of decimals, halves away from zero, judged on
// the value's 15-digit decimal text (so 1.005 -> 1.01 and 45.765 -> 45.77,
// although the doubles lie a little below). The places the database keeps
// of money and of prices are here as well: the server stores them as fixed
// decimals of these scales, the embedded file as doubles rounded to them.
namespace rt {

// Decimals of a money column on the server (amounts, taxes, totals); the
// money setting of a set rounds to at most as many.
constexpr int kMoneyScale = 4;
// Decimals of a price column on the server: prices are shown to 4, but the
// untaxed price is a quotient of the taxed one and keeps more, so that the
// line amount computed again from it after a reload is the one saved.
constexpr int kPriceScale = 8;

// value to digits decimals, halves away from zero; digits below 0 count as 0.
// Not-finite values come back as they are; -0 comes back as 0.
double RoundAway(double value, int digits);

} // namespace rt
