/*
 * Goes from the double to decimal digits, rounds there and converts back, so that binary error
 * does not decide a half.
 */
#include "platform/runtime/Decimals.h"
#include "platform/runtime/Internal.h"
#include <algorithm>
#include <cmath>

namespace rt {

double RoundAway(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    using namespace internal;
    const double r = ToDouble(RoundDecimal(ToDecimal(value), std::max(0, digits), Half::AwayFromZero));
    return r == 0 ? 0.0 : r;
}

} // namespace rt
