// Named tolerance tiers and a check that prints the call it checked.
//
// A tier is a multiple of the double epsilon (2^-52), tightest first, so that
// a test says how close a result is meant to be rather than repeating a
// literal. Pick the tightest tier the method meets by analysis or by
// measurement, and say which in the test.
//
//   NM_EXPECT_CALL(Rel(kTol2), want, BesselI0, x);
//
// checks BesselI0(x) and, on failure, prints "BesselI0(0.25) = ..." with the
// arguments' values, the expected value, the error and the tolerance. A
// bound measured for one method stays that measured number (Abs(2e-8),
// Rel(4e-15)); the tiers are for bounds that follow from the method.
#ifndef NUVMATH_TEST_TOLERANCE_H
#define NUVMATH_TEST_TOLERANCE_H

#include "values.h"

#include <gtest/gtest.h>

#include <float.h>
#include <math.h>

#include <string>
#include <type_traits>

namespace nmtest {

constexpr double kTol0 = 2.0 * DBL_EPSILON;        // 4.4e-16: correctly rounded or one off
constexpr double kTol1 = 16.0 * DBL_EPSILON;       // 3.6e-15: a few roundings
constexpr double kTol2 = 256.0 * DBL_EPSILON;      // 5.7e-14: a short recurrence or series
constexpr double kTol3 = 2048.0 * DBL_EPSILON;     // 4.5e-13
constexpr double kTol4 = 16384.0 * DBL_EPSILON;    // 3.6e-12: a long recurrence, a cancellation
constexpr double kTol5 = 131072.0 * DBL_EPSILON;   // 2.9e-11
constexpr double kTol6 = 1048576.0 * DBL_EPSILON;  // 2.3e-10: an iteration's stopping rule

// Passes when |got - want| <= abs + rel * |want|, as EXPECT_NEAR does for an
// absolute bound: an infinity or a NaN on either side never passes (check
// those exactly, with BitsEqual).
struct Tolerance {
    double rel = 0.0;
    double abs = 0.0;
};
constexpr Tolerance Rel(double rel) { return {rel, 0.0}; }
constexpr Tolerance Abs(double abs) { return {0.0, abs}; }

inline ::testing::AssertionResult Close(const std::string &what, double got, double want, Tolerance tol)
{
    const double err = fabs(got - want);
    if (err <= tol.abs + tol.rel * fabs(want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " = " << Str(got) << ", expected " << Str(want) << ": error " << Str(err) << " (relative "
           << Str(err / fabs(want)) << "), allowed " << Str(tol.abs) << " + " << Str(tol.rel) << " * |expected|";
}

// An argument as the call text shows it: numbers by value, anything else
// (a matrix, an array) as "...".
template <class T>
std::string ArgText(const T &x)
{
    if constexpr (std::is_floating_point_v<T>)
        return Str(static_cast<double>(x));
    else if constexpr (std::is_integral_v<T>)
        return std::to_string(static_cast<long long>(x));
    else
        return "...";
}

// The call fn(args...) as text, with the arguments' values.
template <class... A>
std::string CallText(const char *fn, const A &...args)
{
    std::string s = std::string(fn) + "(";
    bool first = true;
    ((s += (first ? "" : ", ") + ArgText(args), first = false), ...);
    return s + ")";
}

template <class F, class... A>
::testing::AssertionResult CheckCall(const char *name, Tolerance tol, double want, F fn, const A &...args)
{
    return Close(CallText(name, args...), fn(args...), want, tol);
}

}  // namespace nmtest

// Checks fn(args...) against want within tol (a Tolerance); a failure prints
// the call with its arguments' values.
#define NM_EXPECT_CALL(tol, want, fn, ...) EXPECT_TRUE(::nmtest::CheckCall(#fn, (tol), (want), fn, __VA_ARGS__))
#define NM_ASSERT_CALL(tol, want, fn, ...) ASSERT_TRUE(::nmtest::CheckCall(#fn, (tol), (want), fn, __VA_ARGS__))

#endif
