/*
 * Rounds by the distance from the floor, exact ties by parity.
 */
#include "platform/base/rounding.h"

#include <cmath>

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    // For -2.5 the floor -3 is odd, giving -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}
