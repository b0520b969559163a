// Values every test uses: the double constants, the bits of a double, the
// rules for "the same double", and a double printed so that it reads back.
#ifndef NUVMATH_TEST_VALUES_H
#define NUVMATH_TEST_VALUES_H

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace nmtest {

// Double constants: the C macros INFINITY and NAN are floats.
constexpr double kInf = __builtin_inf();
constexpr double kNaN = __builtin_nan("");         // the default quiet NaN, 0x7ff8000000000000
constexpr double kDenorm = 4.9406564584124654e-324;  // the smallest subnormal, 0x1p-1074

inline uint64_t Bits(double x)
{
    uint64_t u;
    memcpy(&u, &x, sizeof u);
    return u;
}

inline double FromBits(uint64_t u)
{
    double x;
    memcpy(&x, &u, sizeof x);
    return x;
}

// x to 17 significant digits, enough to read the same double back, and its
// bits in hexadecimal floating point.
inline std::string Str(double x)
{
    char b[40];
    snprintf(b, sizeof b, "%.17g", x);
    return b;
}
inline std::string Hex(double x)
{
    char b[80];
    snprintf(b, sizeof b, "%.17g (%a, 0x%016llx)", x, x, (unsigned long long)Bits(x));
    return b;
}

// The same double bit for bit: signed zeros differ, and so do NaNs of
// different sign or payload. Usable as a bool; a failure shows both values.
inline ::testing::AssertionResult BitsEqual(double x, double y)
{
    if (Bits(x) == Bits(y))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Hex(x) << " versus " << Hex(y);
}

// The same double bit for bit, except that any NaN equals any NaN: for
// results where which NaN an operation returns is not part of the result.
inline ::testing::AssertionResult BitsEqualAnyNaN(double x, double y)
{
    if ((x != x && y != y) || Bits(x) == Bits(y))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Hex(x) << " versus " << Hex(y);
}

// Equal as numbers (so +0.0 equals -0.0), or both NaN: for results whose
// sign of zero is not part of what is checked.
inline bool EqualOrBothNaN(double x, double y) { return x == y || (x != x && y != y); }

inline std::string Str(int x) { return std::to_string(x); }
inline std::string Str(long x) { return std::to_string(x); }
inline std::string Str(unsigned x) { return std::to_string(x); }
inline std::string Str(unsigned long x) { return std::to_string(x); }

}  // namespace nmtest

#endif
