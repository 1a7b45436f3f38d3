/*
 * Rounds amounts and prices through rt::RoundAway; the functions differ only in where the number
 * of decimals comes from.
 */
#include "core/Money.h"
#include "core/SysParm.h"
#include "platform/runtime/Decimals.h"
#include <algorithm>
#include <cmath>

int MoneyPlaces()
{
    const double places = ParmSet().MoneyLen;
    // lround has no defined result for NaN or infinity.
    if (!std::isfinite(places))
        return 0;
    return std::clamp(int(std::lround(places)), 0, rt::kMoneyScale);
}

double RoundMoney(double value) { return rt::RoundAway(value, MoneyPlaces()); }

double RoundStoredMoney(double value) { return rt::RoundAway(value, rt::kMoneyScale); }

double RoundPrice(double value) { return rt::RoundAway(value, rt::kPriceScale); }
