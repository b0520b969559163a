// The discrete distributions: closed forms, accuracy against GSL, the exact
// comparisons of the stepping inverses and the saturating conversions.
#include "nuvmath.h"
#include "capture.h"

#include <gtest/gtest.h>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Ties a stepping inverse to the cdf it searches. The tests compare the two directly, so both must
// be bound to the same parameters.
struct SearchCase {
    const char *name;
    std::function<double(long)> cdf;
    std::function<long(double)> idf;
    std::function<double(long)> pdf;
    long top;  // the largest value of the support that the grid reaches
};

// Builds 25 cases: 12 binomial, 9 Pascal and 4 Poisson. A binomial grid ends at n, where the
// support ends; the other two supports have no upper end, so 400 and 300 only limit the work.
std::vector<SearchCase> search_cases()
{
    std::vector<SearchCase> v;
    for (long n : {1L, 5L, 40L, 300L})
        for (double p : {0.05, 0.5, 0.93})
            v.push_back({"binomial", [=](long x) { return cdfBinomial(n, p, x); },
                         [=](double u) { return idfBinomial(n, p, u); },
                         [=](long x) { return pdfBinomial(n, p, x); }, n});
    for (long n : {1L, 4L, 25L})
        for (double p : {0.1, 0.5, 0.8})
            v.push_back({"pascal", [=](long x) { return cdfPascal(n, p, x); },
                         [=](double u) { return idfPascal(n, p, u); },
                         [=](long x) { return pdfPascal(n, p, x); }, 400});
    for (double m : {0.2, 1.0, 6.5, 80.0})
        v.push_back({"poisson", [=](long x) { return cdfPoisson(m, x); },
                     [=](double u) { return idfPoisson(m, u); },
                     [=](long x) { return pdfPoisson(m, x); }, 300});
    return v;
}

}  // namespace

TEST(DiscreteDistributions, Bernoulli)
{
    for (double p : {0.0, 0.25, 0.5, 0.9}) {
        EXPECT_EQ(pdfBernoulli(p, 0), 1 - p);
        EXPECT_EQ(cdfBernoulli(p, 0), 1 - p);
        // Any x other than 0 counts as the outcome 1, including negative values and both ends of
        // long.
        for (long x : {1L, 2L, -1L, LONG_MIN, LONG_MAX}) {
            EXPECT_EQ(pdfBernoulli(p, x), p);
            EXPECT_EQ(cdfBernoulli(p, x), 1.0);
        }
        // The comparison u < 1 - p is strict.
        EXPECT_EQ(idfBernoulli(p, 1 - p), 1);
        // Together with the check above, this places the switch between two neighbouring doubles:
        // 1 - p gives 1 and the next double below it gives 0.
        EXPECT_EQ(idfBernoulli(p, nextafter(1 - p, 0.0)), p == 1.0 ? 1 : 0);
        EXPECT_EQ(idfBernoulli(p, 1.0), 1);
    }
    EXPECT_EQ(idfBernoulli(0.3, 0.0), 0);
}

TEST(DiscreteDistributions, Equilikely)
{
    // The density is the constant 1/(b - a + 1) and does not depend on x, even outside 1 to 6.
    for (long x : {-100L, 1L, 3L, 1000L})
        EXPECT_EQ(pdfEquilikely(1, 6, x), 1.0 / 6);
    for (long x = 1; x <= 6; x++)
        EXPECT_EQ(cdfEquilikely(1, 6, x), x / 6.0);
    EXPECT_EQ(idfEquilikely(-4, 9, 0.0), -4);
    // The result is a plus the whole part of u*(b - a + 1): 0.99 * 6 = 5.94 gives 1 + 5 = 6.
    EXPECT_EQ(idfEquilikely(1, 6, 0.99), 6);
    // u = 1 is not clamped to b: 1 + 6 = 7 lies one past the range.
    EXPECT_EQ(idfEquilikely(1, 6, 1.0), 7);
    // k / 10 is integer division, so each face covers ten values of k. At k = 10, 20 and so on the
    // product falls on a whole number, where rounding down by one bit would give the face below.
    for (int k = 0; k < 60; k++)
        EXPECT_EQ(idfEquilikely(1, 6, k / 60.0), 1 + k / 10);
    // The count b - a + 1 of the whole long range is 2^64, formed exactly.
    EXPECT_EQ(pdfEquilikely(LONG_MIN, LONG_MAX, 0), ldexp(1.0, -64));
    EXPECT_EQ(cdfEquilikely(LONG_MIN, LONG_MAX, LONG_MAX), 1.0);
    // The count up to -1 is -1 - LONG_MIN + 1 = 2^63, half of 2^64. Computed in long, the
    // subtraction for larger x would overflow.
    EXPECT_EQ(cdfEquilikely(LONG_MIN, LONG_MAX, -1), 0.5);
    EXPECT_EQ(idfEquilikely(LONG_MIN, LONG_MAX, 0.5), 0);
    // A quarter of 2^64 is 2^62, and -2^63 + 2^62 = -2^62, which is LONG_MIN / 2.
    EXPECT_EQ(idfEquilikely(LONG_MIN, LONG_MAX, 0.25), LONG_MIN / 2);
    // Beyond long the result saturates; a NaN product adds nothing to a.
    EXPECT_EQ(idfEquilikely(LONG_MIN, LONG_MAX, 1.0), LONG_MAX);
    // The sum is 2^63, just one more than long can hold.
    EXPECT_EQ(idfEquilikely(0, LONG_MAX, 1.0), LONG_MAX);
    EXPECT_EQ(idfEquilikely(5, 10, 1e300), LONG_MAX);
    EXPECT_EQ(idfEquilikely(5, 10, -1e300), LONG_MIN);
    EXPECT_EQ(idfEquilikely(5, 10, -HUGE_VAL), LONG_MIN);
    EXPECT_EQ(idfEquilikely(5, 10, NAN), 5);
}

TEST(DiscreteDistributions, BinomialAgainstGsl)
{
    for (long n : {1L, 5L, 20L, 100L, 1000L})
        for (double p : {0.01, 0.1, 0.5, 0.9}) {
            for (long x = 0; x <= n; x++) {
                // GSL takes the count first, then p, then n, and uses unsigned counts, hence the
                // casts and the changed order.
                double r = gsl_ran_binomial_pdf(static_cast<unsigned>(x), p, static_cast<unsigned>(n));
                if (r > 1e-300)
                    ASSERT_NEAR(pdfBinomial(n, p, x) / r, 1.0, 3e-10) << n << " " << p << " " << x;
                if (x < n)
                    ASSERT_NEAR(cdfBinomial(n, p, x),
                                gsl_cdf_binomial_P(static_cast<unsigned>(x), p, static_cast<unsigned>(n)), 2e-10)
                        << n << " " << p << " " << x;
            }
            // From x = n upwards the cdf must be exactly 1, so these values are checked without a
            // tolerance instead of against GSL.
            for (long x : {n, n + 1, LONG_MAX})
                EXPECT_EQ(cdfBinomial(n, p, x), 1.0);
        }
    // 0 times an infinite logarithm.
    EXPECT_TRUE(std::isnan(pdfBinomial(10, 0.0, 0)));
    // The mirror case: with p = 1 and x = n the factor n - x is 0 and the logarithm of 1 - p is
    // infinite.
    EXPECT_TRUE(std::isnan(pdfBinomial(10, 1.0, 10)));
}

TEST(DiscreteDistributions, GeometricAgainstGsl)
{
    for (double p : {0.01, 0.3, 0.5, 0.99})
        for (long x = 0; x < 500; x++) {
            // GSL counts trials from 1 and takes the probability of stopping, whereas here x
            // starts at 0 and p is the probability of going on. Hence x + 1 and 1 - p.
            double r = gsl_ran_geometric_pdf(static_cast<unsigned>(x + 1), 1 - p);
            if (r > 1e-300)
                ASSERT_NEAR(pdfGeometric(p, x) / r, 1.0, 1e-12) << p << " " << x;
            ASSERT_NEAR(cdfGeometric(p, x), gsl_cdf_geometric_P(static_cast<unsigned>(x + 1), 1 - p), 1e-15);
        }
    // x + 1 at LONG_MAX is 2^63.
    EXPECT_EQ(cdfGeometric(0.5, LONG_MAX), 1.0);
}

TEST(DiscreteDistributions, IdfGeometric)
{
    for (double p : {0.01, 0.3, 0.5, 0.97}) {
        EXPECT_EQ(idfGeometric(p, 0.0), 0);
        for (double u = 0.0005; u < 1; u += 0.001) {
            long x = idfGeometric(p, u);
            // The inverse is the whole part of this real quantile. For p = 0.5 and u = 0.8, q is
            // about 2.32 and x is 2: cdf(2) = 0.875 is above u, while cdf(1) = 0.75 is not.
            double q = log(1 - u) / log(p);
            // When q is nearly whole, rounding may put the result on either side, and the strict
            // checks below would fail for no real reason.
            if (fabs(q - nearbyint(q)) < 1e-9 * std::max(1.0, q))
                continue;  // within rounding of an integer
            ASSERT_GT(cdfGeometric(p, x), u) << p << " " << u;
            ASSERT_TRUE(x == 0 || cdfGeometric(p, x - 1) <= u) << p << " " << u;
        }
    }
    // Saturation instead of undefined conversions.
    EXPECT_EQ(idfGeometric(0.5, 1.0), LONG_MAX);
    EXPECT_EQ(idfGeometric(1.0, 0.5), LONG_MIN);  // -inf
    EXPECT_EQ(idfGeometric(0.5, NAN), 0);
    EXPECT_EQ(idfGeometric(0.5, 2.0), 0);  // ln of a negative number
}

TEST(DiscreteDistributions, PascalAgainstGsl)
{
    for (long n : {1L, 3L, 10L, 60L})
        for (double p : {0.05, 0.4, 0.75, 0.95})
            for (long x = 0; x < 600; x++) {
                // As for the geometric distribution, GSL wants the complementary probability 1 -
                // p. It also takes n as a double.
                double r = gsl_ran_negative_binomial_pdf(static_cast<unsigned>(x), 1 - p, static_cast<double>(n));
                if (r > 1e-300)
                    ASSERT_NEAR(pdfPascal(n, p, x) / r, 1.0, 2e-10) << n << " " << p << " " << x;
                ASSERT_NEAR(cdfPascal(n, p, x),
                            gsl_cdf_negative_binomial_P(static_cast<unsigned>(x), 1 - p, static_cast<double>(n)), 5e-11)
                    << n << " " << p << " " << x;
            }
    EXPECT_EQ(cdfPascal(4, 0.5, LONG_MAX), 1.0);
}

TEST(DiscreteDistributions, PoissonAgainstGsl)
{
    for (double m : {0.01, 0.5, 1.0, 7.5, 50.0, 300.0})
        for (long x = 0; x < 700; x++) {
            double r = gsl_ran_poisson_pdf(static_cast<unsigned>(x), m);
            if (r > 1e-300)
                ASSERT_NEAR(pdfPoisson(m, x) / r, 1.0, 5e-10) << m << " " << x;
            ASSERT_NEAR(cdfPoisson(m, x), gsl_cdf_poisson_P(static_cast<unsigned>(x), m), 1.5e-9) << m << " " << x;
        }
    for (double m : {0.5, 3.0, 40.0})
        EXPECT_NEAR(pdfPoisson(m, 0), exp(-m), 1e-13 * exp(-m));
    EXPECT_EQ(cdfPoisson(5.0, LONG_MAX), 1.0);
}

TEST(DiscreteDistributions, SteppingInversesCompareExactly)
{
    // Where the probabilities are far above the cdf's own error (about 1e-11)
    // the computed cdf increases strictly, and the exact comparisons decide.
    const double kClear = 1e-9;
    for (const SearchCase &c : search_cases()) {
        double c0 = c.cdf(0);
        if (c.pdf(0) > kClear) {
            // cdf(0) is the first value the search can stop at, so any u below it must give 0.
            EXPECT_EQ(c.idf(nextafter(c0, 0.0)), 0) << c.name;
            EXPECT_EQ(c.idf(c0 / 2), 0) << c.name;
        }
        for (long k = 0; k < c.top; k++) {
            double ck = c.cdf(k);
            // Once the computed cdf reaches 1 it can no longer tell larger values of x apart.
            if (ck >= 1)
                break;
            // Both neighbours need a clear step: the one at k + 1 for the check at cdf(k), and the
            // one at k for the check just below it.
            if (c.pdf(k) <= kClear || c.pdf(k + 1) <= kClear)
                continue;
            // u = cdf(k) is not above cdf(k): the result is k + 1.
            ASSERT_EQ(c.idf(ck), k + 1) << c.name << " k = " << k;
            // Moving u down by a single double must change the answer. For a binomial with n = 5
            // and p = 0.5, cdf(1) is 0.1875: that u gives 2, and the next double below gives 1.
            double below = nextafter(ck, 0.0);
            if (k > 0 && c.cdf(k - 1) <= below)
                ASSERT_EQ(c.idf(below), k) << c.name << " k = " << k;
        }
    }
}

TEST(DiscreteDistributions, SteppingInversesRoundTrip)
{
    for (const SearchCase &c : search_cases())
        for (double u = 0.0025; u < 1; u += 0.005) {
            long x = c.idf(u);
            ASSERT_GE(x, 0);
            // Together with the next check this defines the result as the smallest x whose cdf
            // exceeds u. No tolerance is needed, because the test evaluates the same computed cdf
            // as the search.
            ASSERT_GT(c.cdf(x), u) << c.name << " u = " << u;
            ASSERT_TRUE(x == 0 || c.cdf(x - 1) <= u) << c.name << " u = " << u;
        }
}

TEST(DiscreteDistributions, SteppingInversesAtOneAndBeyond)
{
    // No cdf exceeds 1, so a plain search would find no end. The binomial stops at n, the top of
    // its support; the other two return the largest long.
    for (double u : {1.0, 1.5, HUGE_VAL}) {
        EXPECT_EQ(idfBinomial(12, 0.3, u), 12);
        EXPECT_EQ(idfPascal(3, 0.6, u), LONG_MAX);
        EXPECT_EQ(idfPoisson(4.0, u), LONG_MAX);
    }
    // cdf(11) is 1 - 0.3^12, about 5.3e-7 short of 1 and so below this u, which leaves only x =
    // 12.
    EXPECT_EQ(idfBinomial(12, 0.3, nextafter(1.0, 0.0)), 12);
    // At or below 0 the first value already satisfies the search, and NaN is expected to end at 0
    // as well.
    for (double u : {0.0, -0.5, -HUGE_VAL, static_cast<double>(NAN)}) {
        EXPECT_EQ(idfBinomial(12, 0.3, u), 0) << u;
        EXPECT_EQ(idfPascal(3, 0.6, u), 0) << u;
        EXPECT_EQ(idfPoisson(4.0, u), 0) << u;
    }
}

// Every discrete function returns, with no undefined behaviour, on values far
// outside its domain; the sanitizer build turns any undefined operation into
// a failure. Run in a child so that a search that did not end fails on time.
TEST(DiscreteDistributions, HostileArgumentsReturn)
{
    nmtest::ChildResult r = nmtest::RunChild(
        [] {
            // Includes the neighbours of both ends of long, where x + 1 or b - a + 1 would
            // overflow in signed arithmetic.
            const long ls[] = {LONG_MIN, LONG_MIN + 1, -7, -1, 0, 1, 3, LONG_MAX - 1, LONG_MAX};
            const double ds[] = {-HUGE_VAL, -1e300, -2.0, -0.0, 0.0, 1e-300, 0.5, 1.0, 2.0, 1e300, HUGE_VAL, NAN};
            long count = 0;
            for (long a : ls)
                for (long b : ls)
                    for (double u : ds) {
                        // The result, possibly saturated, is passed on as x, so the density and
                        // cdf also meet extreme arguments. The pairs include ranges with a above
                        // b.
                        long x = idfEquilikely(a, b, u);
                        count += (pdfEquilikely(a, b, x) == pdfEquilikely(a, b, x)) + (cdfEquilikely(a, b, x) <= 2);
                    }
            for (double p : ds)
                for (double u : ds) {
                    // Summed with wrap-around: only that each call returns matters.
                    unsigned long x = static_cast<unsigned long>(idfBernoulli(p, u)) +
                                      static_cast<unsigned long>(idfGeometric(p, u)) +
                                      static_cast<unsigned long>(idfPoisson(p, u));
                    // Covers n of zero and below as well, for which neither distribution is
                    // defined; the calls still have to return.
                    for (long n : {1L, 2L, 5L, -3L, 0L, LONG_MIN})
                        x += static_cast<unsigned long>(idfBinomial(n, p, u)) +
                             static_cast<unsigned long>(idfPascal(n, p, u));
                    count += x != 0;
                }
            for (double p : ds)
                for (long n : ls)
                    for (long x : ls)
                        count += std::isnan(pdfBernoulli(p, x) + cdfBernoulli(p, x) + pdfGeometric(p, x) +
                                            cdfGeometric(p, x) + pdfPoisson(p, x) + cdfPoisson(p, x) +
                                            pdfBinomial(n, p, x) + cdfBinomial(n, p, x) + pdfPascal(n, p, x) +
                                            cdfPascal(n, p, x) + LogFactorial(x) + LogChoose(n, x));
            // Prints 1 only if something was counted, which uses the results and shows that the
            // loops finished.
            printf("done %ld\n", count > 0 ? 1L : 0L);
        },
        120.0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    // Only the loop's own line: the incomplete beta function may warn.
    EXPECT_NE(r.out.find("done 1\n"), std::string::npos);
    EXPECT_EQ(r.err, "");
}
