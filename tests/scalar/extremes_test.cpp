/*
 * Pins the exact results of the index finders, the two-argument maxima and minima, the rounding
 * and the small powers, on ordinary and special arguments. Each test walks its own table of inputs
 * with expected results and prints the input when a check fails. The tests share no state, so
 * their order does not matter. Double results go through BitsEqualAnyNaN, because == would accept
 * 0.0 for -0.0 and reject every NaN.
 */
#include "nuvmath.h"
#include "values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using nmtest::BitsEqualAnyNaN;
using nmtest::kInf;
using nmtest::kNaN;

}  // namespace

TEST(Extremes, FindminAndFindmax)
{
    struct Case {
        std::vector<double> a;
        int min, max;
    };
    // The expected numbers are indices, not values: for {2, NaN, 1} the minimum sits at 2 and the
    // maximum at 0. When no element beats the starting value, the index stays 0.
    const Case cases[] = {
        {{3, 1, 2, 1}, 1, 0},
        {{1, 5, 5}, 0, 1},
        {{kInf}, 0, 0},                 // +inf does not beat the largest finite double
        {{kNaN, 2}, 1, 1},              // a NaN is never chosen
        {{2, kNaN, 1}, 2, 0},
        {{-kInf, -kInf}, 0, 0},
        {{1.7976931348623157e308, 5}, 1, 0},    // DBL_MAX is no minimum: does not beat the start
        {{-1.7976931348623157e308, 4, -kInf}, 2, 1},
        {{kNaN, kNaN}, 0, 0},
        {{0.0, -0.0}, 0, 0},            // equal: the first wins
        {{-0.0, 0.0}, 0, 0},
        {{7}, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<double> a = c.a;
        EXPECT_EQ(findmin(a.data(), static_cast<int>(a.size())), c.min) << "case starting " << c.a[0];
        EXPECT_EQ(findmax(a.data(), static_cast<int>(a.size())), c.max) << "case starting " << c.a[0];
    }
    // A zero or negative length gives 0 as well, so that result does not prove an element exists.
    // The null pointer must not be read.
    double x = -5;
    EXPECT_EQ(findmin(&x, 0), 0);
    EXPECT_EQ(findmax(&x, -3), 0);
    EXPECT_EQ(findmin(nullptr, 0), 0);
}

TEST(Extremes, PairsOfDoublesAndInts)
{
    struct Case {
        double x, y, max, min;
    };
    // Argument order matters: a comparison with NaN is false, which selects y, so (1, NaN) gives
    // NaN but (NaN, 1) gives 1.
    const Case cases[] = {
        {1.0, 2.0, 2.0, 1.0},
        {2.0, 1.0, 2.0, 1.0},
        {0.0, -0.0, -0.0, -0.0},     // a tie returns y
        {-0.0, 0.0, 0.0, 0.0},
        {1.0, kNaN, kNaN, kNaN},
        {kNaN, 1.0, 1.0, 1.0},
        {-kInf, kInf, kInf, -kInf},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(BitsEqualAnyNaN(c.max, mymaxdbl(c.x, c.y))) << c.x << ", " << c.y;
        EXPECT_TRUE(BitsEqualAnyNaN(c.min, mymindbl(c.x, c.y))) << c.x << ", " << c.y;
    }
    EXPECT_EQ(mymaxint(3, -4), 3);
    EXPECT_EQ(mymaxint(-4, 3), 3);
    EXPECT_EQ(myminint(3, -4), -4);
    EXPECT_EQ(myminint(INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(mymaxint(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Scalars, Myround)
{
    struct Case {
        double x;
        int expect;
    };
    // Halves round up for positive x, while a negative x with any fraction goes to the next
    // integer below: 2.49 gives 2, but -2.4 gives -3.
    const Case cases[] = {
        {2.5, 3}, {2.49, 2}, {0.5, 1}, {0.0, 0}, {-0.0, 0}, {0.4999999999999999, 0},
        {-0.1, -1}, {-2.4, -3}, {-2.5, -3}, {-3.0, -3}, {-0.5, -1}, {7.0, 7},
        {2147483646.5, 2147483647}, {2147483647.0, INT_MAX}, {2147483647.4, INT_MAX},
        {-2147483648.0, INT_MIN}, {-2147483647.5, INT_MIN},
        // Out of int range: saturated; NaN gives 0.
        {2147483647.5, INT_MAX}, {2147483648.0, INT_MAX}, {1e300, INT_MAX}, {kInf, INT_MAX},
        {-2147483648.5, INT_MIN}, {-2147483649.0, INT_MIN}, {-1e300, INT_MIN}, {-kInf, INT_MIN},
        {kNaN, 0}, {-kNaN, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(myround(c.x), c.expect) << "x = " << c.x;
}

TEST(Scalars, Powers)
{
    struct Case {
        double x, sq, cube, pow4;
    };
    // Odd powers keep the sign of -0.0 and -inf. The cube of 1e110 would be 1e330, beyond the
    // double range, hence +inf.
    const Case cases[] = {
        {-2.0, 4.0, -8.0, 16.0},
        {3.0, 9.0, 27.0, 81.0},
        {-0.0, 0.0, -0.0, 0.0},
        {1e110, 1e220, kInf, kInf},
        {-kInf, kInf, -kInf, kInf},
        {kNaN, kNaN, kNaN, kNaN},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(BitsEqualAnyNaN(c.sq, mysquare(c.x))) << c.x;
        EXPECT_TRUE(BitsEqualAnyNaN(c.cube, mycube(c.x))) << c.x;
        EXPECT_TRUE(BitsEqualAnyNaN(c.pow4, mypow4(c.x))) << c.x;
    }
    // mypow4 squares the square: for this x that differs in the last bit from
    // multiplying by x four times.
    const double x = 1.005;
    // Guards the premise: if both groupings gave the same double, the next check could not tell
    // them apart.
    ASSERT_NE((x * x) * (x * x), ((x * x) * x) * x);
    EXPECT_EQ(mypow4(x), (x * x) * (x * x));
}
