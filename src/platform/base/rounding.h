#pragma once

// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14,
// -2.5 -> -2), whatever the floating-point rounding mode. Every rounding of the
// program goes through it. Stays a double so that callers can check the range
// before converting; NaN and infinities come back unchanged.
double roundHalfEven(double value);
