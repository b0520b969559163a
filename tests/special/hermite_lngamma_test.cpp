// Hermite polynomials and the multivariate log-gamma function, against
// closed forms, GSL and values computed once with mpmath at 50 digits.
#include "nuvmath.h"
#include "values.h"

#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_hermite.h>
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>

using nmtest::kInf;
using nmtest::kNaN;

TEST(Hermite, LowOrdersAndNegativeOrders)
{
    // The products and sums on the right are exact in double at these points, so exact equality is
    // fair: at x = -0.5 order 4 gives 0.0625 - 1.5 + 3 = 1.5625.
    for (double x : {-3.0, -0.5, 0.0, 1.0, 2.0, 10.0}) {
        EXPECT_EQ(Hermite(0, x), 1.0);
        EXPECT_EQ(Hermite(1, x), x);
        EXPECT_EQ(Hermite(2, x), x * x - 1.0);
        EXPECT_EQ(Hermite(3, x), x * x * x - 3.0 * x);
        EXPECT_EQ(Hermite(4, x), x * x * x * x - 6.0 * x * x + 3.0);
        for (int n : {-1, -2, -100, INT_MIN})
            EXPECT_EQ(Hermite(n, x), 0.0);
    }
    // NaN compares unequal to itself, so EXPECT_EQ could not check this result.
    EXPECT_TRUE(isnan(Hermite(5, kNaN)));
}

TEST(Hermite, AgreesWithHighPrecisionValues)
{
    struct Case { int n; double x, he; };
    // mpmath: hermite(n, x / sqrt(2)) * 2^(-n/2)
    const Case cases[] = {
        {10, 0.5, 49.0439453125}, {10, 2.5, 220.1611328125}, {10, -3.0, 9504.0},
        {10, 7.0, 89845504.0},
        {25, 0.5, 965444168249.56372979}, {25, 2.5, -536781786494.37716231},
        {25, -3.0, -10720403535168.0}, {25, 7.0, 291876350092704832.0},
        {50, 0.5, 5.704375292859128429e+31}, {50, 2.5, -1.0825013999040368431e+32},
        {50, -3.0, 3.7805133874479009643e+32}, {50, 7.0, 1.1289349314536728148e+37},
    };
    // The margin is purely relative, which works because no reference value is zero; for 9504 it
    // is about 9.5e-10.
    for (const Case &c : cases)
        EXPECT_NEAR(Hermite(c.n, c.x), c.he, 1e-13 * fabs(c.he)) << c.n << " " << c.x;
    // The margin grows with the order through n + 1, and fmax keeps it from shrinking towards zero
    // where the polynomial is small near a root.
    for (int n = 0; n <= 60; n++)
        for (double x : {-4.5, -1.25, 0.3, 2.0, 6.0})
            EXPECT_NEAR(Hermite(n, x), gsl_sf_hermite_prob(n, x),
                        1e-13 * fmax(1.0, fabs(gsl_sf_hermite_prob(n, x))) * (n + 1)) << n << " " << x;
}

TEST(MultivarLnGamma, OneDimensionIsTheLogGammaAndZeroIsEmpty)
{
    // At p = 1 the factor p(p-1)/4 vanishes and the sum is lgamma(a) alone. At p = 0 the sum is
    // empty too, so a has no effect.
    for (double a : {0.1, 0.5, 1.0, 3.7, 150.0, -2.5}) {
        EXPECT_EQ(MultivarLnGamma(1, a), gsl_sf_lngamma(a));
        EXPECT_EQ(MultivarLnGamma(0, a), 0.0);
    }
}

TEST(MultivarLnGamma, AgreesWithHighPrecisionValues)
{
    // The smallest log-gamma argument is a + (1-p)/2, which for p = 10 and a = 5.5 is 1.0, so
    // every term stays at a positive argument.
    struct Case { int p; double a, v; };
    // mpmath: p(p-1)/4 log(pi) + sum_{j=1..p} loggamma(a + (1-j)/2)
    const Case cases[] = {
        {2, 5.5, 7.7082327408913620006}, {2, 10.25, 26.182593554451508942},
        {2, 37.0, 190.21652244736766095}, {3, 5.5, 11.306699197583204395},
        {3, 10.25, 38.470723560252621586}, {3, 37.0, 283.49742793690415361},
        {5, 5.5, 18.30598686963123423}, {5, 10.25, 61.583616320011884547},
        {5, 37.0, 466.43974034539312129}, {10, 5.5, 39.195807685393356525},
        {10, 10.25, 112.39626908447497198}, {10, 37.0, 903.0225216797996682},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(MultivarLnGamma(c.p, c.a), c.v, 4e-15 * fabs(c.v)) << c.p << " " << c.a;
}

TEST(MultivarLnGamma, NonPositiveDimensionsKeepOnlyTheConstantTerm)
{
    // The sum is empty and p(p-1)/4 ln(pi) remains, with p - 1 formed
    // without int overflow at INT_MIN.
    const double lnpi = 1.1447298858494002;
    // The product p(p-1) is positive for negative p: p = -7 gives 56/4 = 14 times ln(pi).
    for (int p : {-1, -7, -100000, INT_MIN + 1, INT_MIN}) {
        long double want = (static_cast<long double>(p) * (static_cast<long double>(p) - 1) / 4) * lnpi;
        EXPECT_NEAR(MultivarLnGamma(p, 2.0), static_cast<double>(want), 1e-15 * fabs(static_cast<double>(want))) << p;
    }
    // Here p(p-1)/4 is about 2^60 = 1.15e18, and ln(pi) brings it to about 1.32e18; a wrapped p -
    // 1 would turn the result negative.
    EXPECT_GT(MultivarLnGamma(INT_MIN, 2.0), 1e18);
}
