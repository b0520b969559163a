// Modified Bessel functions of the first kind: the series, the polynomial
// approximations and Miller's recurrence against GSL, their exact relations,
// the values at zero, and termination for every argument.
#include "nuvmath.h"
#include "capture.h"
#include "values.h"
#include "special/factorial.h"
#include "memcheck.h"

#include <gsl/gsl_sf_bessel.h>
#include <gsl/gsl_sf_gamma.h>
#include <gtest/gtest.h>

#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

using nmtest::kInf;
using nmtest::kNaN;

using nmtest::RunChild;
using nuvmath::special::Factorial;

namespace {

double rel_err(double v, double ref) { return fabs(v - ref) / fabs(ref); }

}  // namespace

TEST(Factorial, ExactWhileRepresentableThenInfinite)
{
    struct Case { unsigned long n; double f; };
    const Case cases[] = {
        {0, 1.0}, {1, 1.0}, {2, 2.0}, {5, 120.0}, {10, 3628800.0},
        {20, 2432902008176640000.0}, {22, 1124000727777607680000.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Factorial(c.n), c.f) << c.n;
    // Rounded products from 23 on: within n half-ulps of the true value.
    for (unsigned long n : {23UL, 60UL, 120UL, 170UL})
        EXPECT_NEAR(Factorial(n) / gsl_sf_fact(static_cast<unsigned>(n)), 1.0, n * 1.2e-16) << n;
    for (unsigned long n : {171UL, 199UL, 100000UL, ULONG_MAX})
        EXPECT_EQ(Factorial(n), kInf) << n;
}

TEST(BesselSeries, ValuesAtZero)
{
    EXPECT_EQ(BesselI0(0.0), 1.0);
    EXPECT_EQ(BesselI1(0.0), 0.0);
    EXPECT_EQ(BesselI(0.0, 0.0), 1.0);
    for (double nu : {0.5, 1.0, 2.0, 7.25})
        EXPECT_EQ(BesselI(nu, 0.0), 0.0) << nu;
    EXPECT_EQ(Izero(0.0), 1.0);
    EXPECT_EQ(bessi0(0.0), 1.0);
    EXPECT_EQ(bessi1(0.0), 0.0);
    EXPECT_EQ(bessi(0, 0.0), 1.0);
    EXPECT_EQ(bessi(1, 0.0), 0.0);
    for (int n : {2, 3, 17, 1000})
        EXPECT_EQ(bessi(n, 0.0), 0.0) << n;
}

TEST(BesselSeries, FixedOrdersEqualTheGeneralSeriesExactly)
{
    for (double x : {-30.0, -3.75, -1.0, -1e-5, 1e-300, 0.125, 1.0, 2.5, 9.0, 31.0, 60.0}) {
        EXPECT_EQ(BesselI0(x), BesselI(0.0, x)) << x;
        EXPECT_EQ(BesselI1(x), BesselI(1.0, x)) << x;
    }
}

TEST(BesselSeries, AgreesWithGsl)
{
    // The stop is absolute (2^-23) on terms of the sum without its (x/2)^nu
    // prefactor, whose neglected tail is a fraction of the last term added.
    // For orders up to 3 that sum is at least 1/6 and the measured relative
    // error stays below 1.2e-8 (1.3e-9 for orders 0 and 1).
    for (int i = 1; i <= 400; i++) {
        double x = 0.05 * i;
        EXPECT_LT(rel_err(BesselI0(x), gsl_sf_bessel_I0(x)), 2e-9) << x;
        EXPECT_LT(rel_err(BesselI1(x), gsl_sf_bessel_I1(x)), 2e-9) << x;
        EXPECT_LT(rel_err(BesselI1(-x), -gsl_sf_bessel_I1(x)), 2e-9) << x;
        for (double nu : {0.5, 1.5, 2.25, 3.0})
            EXPECT_LT(rel_err(BesselI(nu, x), gsl_sf_bessel_Inu(nu, x)), 2e-8) << nu << " " << x;
    }
    for (double x : {25.0, 40.0, 50.0})
        EXPECT_LT(rel_err(BesselI0(x), gsl_sf_bessel_I0(x)), 2e-9) << x;
}

TEST(BesselSeries, StopsAfterAddingTheFirstSmallTerm)
{
    // At x = 1e-4 the second term, 2.5e-9, is below 2^-23 and is still added.
    EXPECT_EQ(BesselI0(1e-4), 1.0 + 0.25 * 1e-4 * 1e-4);
    // At order 10.5 the very first term 1/Gamma(11.5) is below 2^-23: the
    // sum is that term alone, however large x is.
    EXPECT_EQ(BesselI(10.5, 20.0), pow(10.0, 10.5) * (1.0 / tgamma(11.5)));
}

TEST(BesselSeries, OutsideTheirRangeGiveNanOrInfinity)
{
    EXPECT_TRUE(isnan(BesselI(0.5, -2.0)));  // power of a negative number
    for (double x : {200.0, 1e300, kInf, kNaN}) {
        EXPECT_FALSE(isfinite(BesselI0(x))) << x;
        EXPECT_FALSE(isfinite(BesselI(2.5, x))) << x;
    }
}

TEST(Izero, AgreesWithGslToNearDoublePrecision)
{
    for (int i = -1400; i <= 1400; i++) {
        double x = 0.5 * i + 0.013;
        EXPECT_LT(rel_err(Izero(x), gsl_sf_bessel_I0(x)), 3e-14) << x;
        EXPECT_EQ(Izero(-x), Izero(x));
    }
}

TEST(Izero, EndsForEveryArgument)
{
    // Overflow of the sum gives +inf, also where the term overflows in the
    // same step (from about 775 on) and for infinite x; NaN gives NaN. Run
    // in a child so that a loop that did not end would show as a timeout.
    auto r = RunChild([] {
        int bad = 0;
        for (double x = 714.5; x < 5000.0; x += 0.25)
            bad += !(Izero(x) == kInf && Izero(-x) == kInf);
        for (double x : {1e10, 1e154, 1e300, DBL_MAX, kInf, -kInf})
            bad += !(Izero(x) == kInf);
        bad += !isnan(Izero(kNaN));
        printf("%d", bad);
    }, 30.0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0");
    EXPECT_GT(Izero(713.0), 1e307);
    EXPECT_LT(Izero(713.0), kInf);
}

TEST(PolynomialBessel, AgreesWithGslToTheTabulatedError)
{
    for (int i = -2000; i <= 2000; i++) {
        double x = 0.35 * i + 0.001;
        EXPECT_LT(rel_err(bessi0(x), gsl_sf_bessel_I0(x)), 6e-7) << x;
        EXPECT_LT(rel_err(bessi1(x), gsl_sf_bessel_I1(x)), 6e-7) << x;
    }
    EXPECT_EQ(bessi0(720.0), kInf);
    EXPECT_EQ(bessi1(720.0), kInf);
    EXPECT_EQ(bessi1(-720.0), -kInf);
}

TEST(PolynomialBessel, SwitchPointUsesTheLargeArgumentForm)
{
    // At |x| = 3.75 the large form has y = 1, so its bracket is the sum of
    // its coefficients as Horner's rule adds them.
    double e = exp(3.75) / sqrt(3.75);
    double p0 = 0.39894228 + (0.01328592 + (0.00225319 + (-0.00157565 + (0.00916281 +
                (-0.02057706 + (0.02635537 + (-0.01647633 + 0.00392377)))))));
    double p1 = 0.39894228 + (-0.03988024 + (-0.00362018 + (0.00163801 + (-0.01031555 +
                (0.02282967 + (-0.02895312 + (0.01787654 + -0.00420059)))))));
    for (double x : {3.75, -3.75}) {
        EXPECT_EQ(bessi0(x), e * p0);
        EXPECT_EQ(bessi1(x), x < 0 ? -(e * p1) : e * p1);
    }
    // The small form at y = 1 gives a different value.
    double s0 = 1.0 + (3.5156229 + (3.0899424 + (1.2067492 + (0.2659732 + (0.0360768 + 0.0045813)))));
    EXPECT_NE(bessi0(3.75), s0);
    EXPECT_NEAR(bessi0(3.75), s0, 1e-5 * s0);
}

namespace {

// Miller's recurrence written out for a chosen start index, to pin down the
// start bessi uses.
double miller_from(int n, double x, int start)
{
    double tox = 2.0 / fabs(x), bip = 0.0, ans = 0.0, bi = 1.0;
    for (int j = start; j > 0; j--) {
        double bim = j * tox * bi + bip;
        bip = bi;
        bi = bim;
        if (fabs(bi) > 1e10) {
            ans *= 1e-10;
            bi *= 1e-10;
            bip *= 1e-10;
        }
        if (j == n)
            ans = bip;
    }
    return Izero(x) / bi * ans;
}

}  // namespace

TEST(Miller, AgreesWithGslWhereTheStartIsHighEnough)
{
    // The start 2(n + sqrt(40 n)) serves |x| up to about n + sqrt(40 n).
    for (int n : {2, 3, 5, 10, 20, 50}) {
        double xmax = n + floor(sqrt(40.0 * n));
        for (double x = 0.01; x <= xmax; x *= 1.02)
            EXPECT_LT(rel_err(bessi(n, x), gsl_sf_bessel_In(n, x)), 2e-14) << n << " " << x;
    }
    // Beyond that the start is too low and the accuracy falls.
    EXPECT_GT(rel_err(bessi(2, 100.0), gsl_sf_bessel_In(2, 100.0)), 1e-5);
    for (int n : {0, 1})
        for (double x : {-5.0, 0.5, 3.75, 10.0})
            EXPECT_EQ(bessi(n, x), n == 0 ? bessi0(x) : bessi1(x));
}

TEST(Miller, StartIndexTruncatesTheSquareRoot)
{
    struct Case { int n; int start; };
    // sqrt(80) = 8.94 -> 8, sqrt(120) = 10.95 -> 10, sqrt(400) = 20.
    for (const Case &c : {Case{2, 20}, Case{3, 26}, Case{10, 60}}) {
        double x = 4.0 * c.n + 30.0;  // large enough for the start to matter
        EXPECT_EQ(bessi(c.n, x), miller_from(c.n, x, c.start)) << c.n;
        EXPECT_NE(bessi(c.n, x), miller_from(c.n, x, c.start + 2)) << c.n;
        EXPECT_NE(bessi(c.n, x), miller_from(c.n, x, c.start - 2)) << c.n;
    }
}

TEST(Miller, ParityAndDocumentedEdges)
{
    for (int n : {2, 3, 4, 7, 30})
        for (double x : {1e-3, 0.7, 3.75, 12.0, 100.0, 800.0, kInf}) {
            double s = (n % 2) ? -1.0 : 1.0;
            EXPECT_EQ(bessi(n, -x), s * bessi(n, x)) << n << " " << x;
        }
    for (double x : {-2.0, 0.0, 5.0, kNaN})
        EXPECT_EQ(bessi(-3, x), 0.0);
    EXPECT_EQ(bessi(INT_MIN, 1.0), 0.0);
    // Where Izero overflows the result is +inf with the sign rule.
    EXPECT_EQ(bessi(3, 800.0), kInf);
    EXPECT_EQ(bessi(3, -800.0), -kInf);
    EXPECT_EQ(bessi(2, -1e300), kInf);
    EXPECT_TRUE(isnan(bessi(2, kNaN)));
    // For tiny |x| the recurrence overflows before it is normalised; the
    // result is then the series' leading term (|x|/2)^n / n!, as GSL agrees.
    EXPECT_DOUBLE_EQ(bessi(2, 1e-30), 1.25e-61);
    EXPECT_DOUBLE_EQ(bessi(2, 1e-30), gsl_sf_bessel_In(2, 1e-30));
    EXPECT_DOUBLE_EQ(bessi(3, -1e-26), -gsl_sf_bessel_In(3, 1e-26));
    EXPECT_EQ(bessi(100, 1e-10), 0.0);  // (5e-11)^100 / 100! underflows
    EXPECT_EQ(bessi(2, 5e-324), 0.0);
}

TEST(Miller, HugeOrderEndsWithoutOverflow)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // Above n = 1.07e9 the start index exceeds int; the recurrence still
    // runs its 2.2e9 steps and I_n(1) underflows to 0.
    auto r = RunChild([] { printf("%a", bessi(1100000000, 1.0)); }, 240.0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(strtod(r.out.c_str(), nullptr), 0.0);
}
