#pragma once
// The one rounding of money: line amounts, taxes and every total made of
// them are rounded to the money setting of the open set (Pub_ParmSet
// "MoneyLen", at most the database's money scale), halves away from zero on
// the decimal value (platform/runtime/Decimals.h). A total is the sum of the
// rounded line amounts, rounded once more so that the sum of doubles is the
// decimal sum. Prices keep the database's price scale.

// The decimals of money: the setting, 0 up to rt::kMoneyScale.
int MoneyPlaces();
// value rounded to MoneyPlaces().
double RoundMoney(double value);
// Money as it is written to the database: to the database's money scale
// (rt::kMoneyScale), on both kinds; an amount the setting rounds is
// rounded before, where it is computed.
double RoundStoredMoney(double value);
// value rounded to the price scale of the database (rt::kPriceScale).
double RoundPrice(double value);
