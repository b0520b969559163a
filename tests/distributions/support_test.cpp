// Log-gamma, log-factorial, log-binomial and the incomplete gamma and beta
// functions of the distribution family, against GSL as an independent oracle.
#include "nuvmath.h"
#include "capture.h"
#include "distributions/integer.h"
#include "distributions/lanczos_lngamma.h"

#include <gtest/gtest.h>
#include <gsl/gsl_sf_gamma.h>

#include <climits>
#include <cmath>
#include <random>

using nuvmath::dist::LnBeta;
using nuvmath::dist::LnGamma;

namespace {

const char kWarning[] = "    WARNING989: Maximum iterations in InBeta\n";

// P(a, x) by the first `terms` terms of its power series, in long double, with
// GSL's log-gamma: what the series of InGamma gives when it is cut off.
double truncated_series(double a, double x, int terms)
{
    long double term = 1.0L / a, sum = term, d = a;
    for (int k = 1; k < terms; k++) {
        d += 1;
        term *= x / d;
        sum += term;
    }
    return static_cast<double>(sum * expl(static_cast<long double>(a) * logl(x) - x - gsl_sf_lngamma(a)));
}

}  // namespace

TEST(DistributionSupport, LnGammaAgainstGsl)
{
    // The six-term Lanczos series: absolute error below 2e-10 from 1e-3 up,
    // plus the rounding of terms of the size of the result at large a.
    for (double a = 1e-3; a < 1e5; a *= 1.01) {
        double r = gsl_sf_lngamma(a);
        ASSERT_NEAR(LnGamma(a), r, 2.5e-10 + 1e-15 * fabs(r)) << "a = " << a;
    }
}

TEST(DistributionSupport, LnBetaAgainstGsl)
{
    for (double a : {0.01, 0.5, 1.0, 3.7, 50.0, 1e3})
        for (double b : {0.02, 0.5, 2.0, 9.25, 400.0})
            EXPECT_NEAR(LnBeta(a, b), gsl_sf_lnbeta(a, b), 6e-10) << a << " " << b;
}

TEST(DistributionSupport, LogFactorial)
{
    // The series is not exact at 1 and 2.
    for (long n : {0L, 1L}) {
        EXPECT_NE(LogFactorial(n), 0.0) << n;
        EXPECT_LT(fabs(LogFactorial(n)), 1e-13) << n;
    }
    for (long n = 2; n < 2000000; n = n * 3 / 2 + 1) {
        double r = gsl_sf_lnfact(static_cast<unsigned>(n));
        ASSERT_NEAR(LogFactorial(n), r, 2.5e-10 + 1e-15 * r) << n;
    }
    // n + 1 is formed as an integer before it becomes a double: 2^53 + 2 is
    // exact, while 2^53 + 1 as a double plus 1 would round down to 2^53.
    EXPECT_EQ(LogFactorial(9007199254740993L), LnGamma(9007199254740994.0));
    EXPECT_NE(LnGamma(9007199254740994.0), LnGamma(9007199254740992.0));
    // At LONG_MAX, n + 1 = 2^63 exactly.
    EXPECT_EQ(LogFactorial(LONG_MAX), LnGamma(9223372036854775808.0));
}

TEST(DistributionSupport, LogChoose)
{
    for (long n : {LONG_MIN, -3L, 0L, 1L, 10L, LONG_MAX})
        for (long m : {LONG_MIN, -1L, 0L}) {
            double r = LogChoose(n, m);
            EXPECT_TRUE(r == 0.0 && !std::signbit(r)) << n << " " << m;
        }
    for (long n : {1L, 2L, 7L, 30L, 100L, 1000L, 100000L})
        for (long m = 1; m <= n; m = m * 2 + 1)
            EXPECT_NEAR(LogChoose(n, m), gsl_sf_lnchoose(static_cast<unsigned>(n), static_cast<unsigned>(m)),
                        1e-9 * std::max(1.0, log(n)))
                << n << " " << m;
    // n - m + 1 is formed exactly even where it leaves long (LONG_MIN - 1 here).
    double r = LogChoose(LONG_MIN, 2), e = -LnBeta(2.0, -9223372036854775808.0) - log(2.0);
    EXPECT_TRUE(r == e || (std::isnan(r) && std::isnan(e))) << r << " " << e;
}

TEST(DistributionSupport, InGammaAgainstGsl)
{
    for (double a : {0.05, 0.5, 1.0, 2.5, 10.0, 50.0, 200.0})
        for (double x = 1e-3; x < 2e3; x *= 1.05) {
            ASSERT_NEAR(InGamma(a, x), gsl_sf_gamma_inc_P(a, x), 1e-9) << a << " " << x;
            ASSERT_EQ(InGammaP(a, x), InGamma(a, x));
            ASSERT_NEAR(InGammaP(a, x) + InGammaQ(a, x), 1.0, 2.3e-16);
        }
    for (double a : {1e-3, 0.5, 3.0, 1e6})
        EXPECT_EQ(InGamma(a, 0.0), 0.0) << a;
}

TEST(DistributionSupport, InGammaBranchesAndStepLimit)
{
    // a = 1e4 needs far more than 300 series terms near x = a: the series is
    // cut off after its 301st term, silently, well below the true value.
    const double a = 1e4;
    for (double x : {1e4, nextafter(a + 1, 0.0)}) {
        nmtest::Output o;
        double r;
        o = nmtest::Capture([&] { r = InGamma(a, x); });
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "");
        EXPECT_NEAR(r / truncated_series(a, x, 301), 1.0, 1e-9) << x;
        EXPECT_GT(fabs(r / truncated_series(a, x, 300) - 1), 5e-5) << x;
        EXPECT_LT(r, gsl_sf_gamma_inc_P(a, x) - 1e-3) << x;
    }
    // From x = a + 1 on the continued fraction, which after its 300 steps is
    // within about 1e-8 there, a hundred times closer than the series.
    EXPECT_NEAR(InGamma(a, a + 1), gsl_sf_gamma_inc_P(a, a + 1), 2e-8);
    EXPECT_GT(fabs(InGamma(a, a + 1) - truncated_series(a, a + 1, 301)), 1e-3);
}

TEST(DistributionSupport, InBetaAgainstGsl)
{
    for (double a : {0.5, 1.0, 2.5, 10.0, 50.0})
        for (double b : {0.5, 1.0, 3.0, 20.0})
            for (double x = 0.001; x < 1; x += 0.001)
                ASSERT_NEAR(InBeta(a, b, x), gsl_sf_beta_inc(a, b, x), 3e-11) << a << " " << b << " " << x;
}

TEST(DistributionSupport, InBetaEndsAndSymmetryBoundary)
{
    for (double a : {0.1, 1.0, 7.0, 300.0})
        for (double b : {0.2, 1.0, 5.0, 1e3}) {
            EXPECT_EQ(InBeta(a, b, 0.0), 0.0);
            EXPECT_EQ(InBeta(a, b, 1.0), 1.0);
        }
    // Above (a + 1)/(a + b + 1) the value is exactly 1 - I_(1-x)(b, a); at the
    // boundary itself the arguments are not exchanged, and the direct
    // fraction rounds differently.
    const double b = 3;
    for (double a : {2.0, 7.5, 40.0}) {
        double x0 = (a + 1) / (a + b + 1);
        double x1 = nextafter(x0, 1.0);
        EXPECT_EQ(InBeta(a, b, x1), 1 - InBeta(b, a, 1 - x1)) << a;
        EXPECT_NE(InBeta(a, b, x0), 1 - InBeta(b, a, 1 - x0)) << a;
        EXPECT_NEAR(InBeta(a, b, x0), gsl_sf_beta_inc(a, b, x0), 3e-11) << a;
    }
}

TEST(DistributionSupport, InBetaWarnsOnceAtItsStepLimit)
{
    double r = 0;
    nmtest::Output o = nmtest::Capture([&] { r = InBeta(1e5, 1e5, 0.5); });
    EXPECT_EQ(o.out, kWarning);
    EXPECT_EQ(o.err, "");
    EXPECT_NEAR(r, 0.5, 1e-6);

    o = nmtest::Capture([&] { r = InBeta(2.0, 3.0, 0.25); });
    EXPECT_EQ(o.out, "");
    EXPECT_NEAR(r, gsl_sf_beta_inc(2.0, 3.0, 0.25), 1e-12);
}

TEST(DistributionSupport, ExactIntegerConversions)
{
    using nuvmath::dist::to_double;
    using nuvmath::dist::trunc_to_long;
    using nuvmath::dist::wide;
    // 128-bit integers convert with the same rounding as long does.
    std::mt19937_64 gen(7);
    for (int i = 0; i < 100000; i++) {
        long v = static_cast<long>(gen()) >> (gen() % 64);
        ASSERT_EQ(to_double(v), static_cast<double>(v)) << v;
    }
    for (long v : {LONG_MIN, LONG_MAX, 9007199254740993L, -9007199254740993L, 9007199254740995L})
        EXPECT_EQ(to_double(v), static_cast<double>(v)) << v;
    EXPECT_EQ(to_double(static_cast<wide>(LONG_MAX) + LONG_MAX + 2), 18446744073709551616.0);

    EXPECT_EQ(trunc_to_long(2.9), 2);
    EXPECT_EQ(trunc_to_long(-2.9), -2);
    EXPECT_EQ(trunc_to_long(9223372036854774784.0), 9223372036854774784L);
    EXPECT_EQ(trunc_to_long(9223372036854775808.0), LONG_MAX);
    EXPECT_EQ(trunc_to_long(-9223372036854775808.0), LONG_MIN);
    EXPECT_EQ(trunc_to_long(-1e300), LONG_MIN);
    EXPECT_EQ(trunc_to_long(INFINITY), LONG_MAX);
    EXPECT_EQ(trunc_to_long(-INFINITY), LONG_MIN);
    EXPECT_EQ(trunc_to_long(NAN), 0);
}
