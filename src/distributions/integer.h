// Integer arithmetic of the distribution family. Counts, variates and bounds
// are long; the sums and differences the formulas name (n + 1, n - x, b - a + 1,
// ...) are formed exactly in 128 bits, so that no input overflows a long, and
// converted to double afterwards. Wherever the long result exists the
// conversion is the same correctly rounded one, so those results do not change.
// Conversions of doubles to long saturate instead of being undefined.
#ifndef NUVMATH_DISTRIBUTIONS_INTEGER_H
#define NUVMATH_DISTRIBUTIONS_INTEGER_H

#include <limits.h>

namespace nuvmath::dist {

using wide = __int128;

// The double nearest to an exact integer (round to nearest, ties to even).
inline double to_double(wide v) { return static_cast<double>(v); }

// A 128-bit value clamped into the range of long.
inline long clamp_to_long(wide v)
{
    if (v > LONG_MAX)
        return LONG_MAX;
    if (v < LONG_MIN)
        return LONG_MIN;
    return static_cast<long>(v);
}

// trunc(v) toward zero as a 128-bit value; beyond +-2^100 (and at the
// infinities) the bound, NaN gives 0. Every double within the bounds is an
// exact integer after truncation, so nothing is rounded.
inline wide trunc_to_wide(double v)
{
    const double bound = 1267650600228229401496703205376.0;  // 2^100
    if (v != v)
        return 0;
    if (v >= bound)
        return static_cast<wide>(1) << 100;
    if (v <= -bound)
        return -(static_cast<wide>(1) << 100);
    return static_cast<wide>(v);
}

// trunc(v) toward zero as a long: LONG_MAX above the range (+inf included),
// LONG_MIN below it (-inf included), 0 for NaN.
inline long trunc_to_long(double v) { return clamp_to_long(trunc_to_wide(v)); }

}  // namespace nuvmath::dist

#endif
