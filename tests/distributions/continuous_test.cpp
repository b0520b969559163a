// The continuous distributions: closed forms, accuracy against GSL, the
// Newton inverses where their rule settles, and their bisection safeguard
// where it does not.
#include "nuvmath.h"
#include "capture.h"
#include "values.h"
#include "distributions/std_normal.h"

#include <gtest/gtest.h>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using nuvmath::dist::cdfStdNormal;
using nuvmath::dist::idfStdNormal;
using nuvmath::dist::pdfStdNormal;

namespace {

using Fn = std::function<double(double)>;

// Newton's rule as the library states it, with no safeguard: x = start, then
// x = t + (u - cdf(t))/pdf(t), an iterate at or below 0 replaced by t/2 when
// halve is set, until the step is below 1e-10.
struct Rule {
    // The three fields describe one outcome: settled means x holds the root, nonfinite means an
    // iterate became infinite or NaN, and neither means the step limit ran out. x stays 0 unless
    // settled is true, so check settled first.
    bool settled = false;
    bool nonfinite = false;
    double x = 0;
};

// Serves as the reference for the bit-for-bit comparisons below, so it is given the library's own
// cdf and pdf and the order of operations matters. Rearranging the update, for example into t -
// (cdf(t) - u)/pdf(t), could change the last bits of the result.
Rule newton_rule(double start, bool halve, double u, const Fn &cdf, const Fn &pdf, int max_steps = 200)
{
    Rule r;
    double x = start;
    for (int k = 0; k < max_steps; k++) {
        double t = x;
        x = t + (u - cdf(t)) / pdf(t);
        // Must come before the step test, so that a halved iterate is judged by its real step of
        // t/2. For Erlang with n = 1, b = 2 and u = 1e-8, the start 2 has cdf 0.632 and pdf 0.184.
        // The plain step lands near -1.44, and x becomes 1 instead. An iterate of minus infinity
        // is replaced in the same way and never reaches the finite check.
        if (halve && x <= 0)
            x = 0.5 * t;
        // Comparisons with NaN are false, so a NaN iterate is not taken as settled and falls
        // through to the finite check. t itself is finite here, because the loop stops at the
        // first iterate that is not.
        if (fabs(x - t) < 1e-10) {
            r.settled = true;
            r.x = x;
            return r;
        }
        if (!std::isfinite(x)) {
            r.nonfinite = true;
            return r;
        }
    }
    // Reached with both flags false: the iterates stayed finite, but no step within max_steps was
    // small enough.
    return r;
}

using nmtest::BitsEqual;

// One Newton distribution: the library's inverse, its cdf and pdf, the start
// and whether non-positive iterates are halved, and GSL's quantile.
struct NewtonCase {
    // Identifies the distribution and its parameters in failure messages.
    std::string name;
    Fn idf, cdf, pdf, gsl_quantile;
    // Has to match the library's own starting point: the mean n*b for Erlang, n for chi-square,
    // and 0 for the two symmetric distributions. Another start could settle on a neighbouring
    // double and break the bitwise comparison.
    double start;
    bool halve;
};

// Builds 27 cases: 16 Erlang, 5 chi-square, 5 Student and the standard normal. The lambdas capture
// by value because n and b are loop variables that no longer exist when the cases run.
std::vector<NewtonCase> newton_cases()
{
    std::vector<NewtonCase> v;
    for (long n : {1L, 2L, 5L, 30L})
        for (double b : {0.01, 1.0, 3.5, 1000.0})
            v.push_back({"erlang " + std::to_string(n) + " " + std::to_string(b),
                         [=](double u) { return idfErlang(n, b, u); },
                         [=](double x) { return cdfErlang(n, b, x); },
                         [=](double x) { return pdfErlang(n, b, x); },
                         [=](double u) { return gsl_cdf_gamma_Pinv(u, static_cast<double>(n), b); },
                         static_cast<double>(n) * b, true});
    for (long n : {1L, 2L, 3L, 10L, 100L})
        v.push_back({"chisquare " + std::to_string(n), [=](double u) { return idfChisquare(n, u); },
                     [=](double x) { return cdfChisquare(n, x); }, [=](double x) { return pdfChisquare(n, x); },
                     [=](double u) { return gsl_cdf_chisq_Pinv(u, static_cast<double>(n)); },
                     static_cast<double>(n), true});
    // Student's t takes negative values, so an iterate below 0 is legitimate and halving stays
    // off.
    for (long n : {1L, 2L, 4L, 25L, 400L})
        v.push_back({"student " + std::to_string(n), [=](double u) { return idfStudent(n, u); },
                     [=](double x) { return cdfStudent(n, x); }, [=](double x) { return pdfStudent(n, x); },
                     [=](double u) { return gsl_cdf_tdist_Pinv(u, static_cast<double>(n)); }, 0.0, false});
    v.push_back({"std normal", idfStdNormal, cdfStdNormal, pdfStdNormal,
                 [](double u) { return gsl_cdf_ugaussian_Pinv(u); }, 0.0, false});
    return v;
}

// Returns 108 points: 5 in the lower tail, 99 from 0.01 to 0.99, and 4 in the upper tail. The
// bound 0.995 lies halfway between two grid points, so rounding built up in u cannot add or drop
// one.
std::vector<double> u_grid()
{
    std::vector<double> g = {1e-12, 1e-9, 1e-6, 1e-4, 1e-3};
    for (double u = 0.01; u < 0.995; u += 0.01)
        g.push_back(u);
    for (double u : {0.999, 0.9999, 1 - 1e-6, 1 - 1e-9})
        g.push_back(u);
    return g;
}

}  // namespace

TEST(ContinuousDistributions, UniformAndExponential)
{
    // The density is expected to be 1/(3 - 1) = 0.5 even at -10 and 99, since the function does
    // not test x against the interval.
    for (double x : {-10.0, 0.5, 2.0, 99.0})
        EXPECT_EQ(pdfUniform(1.0, 3.0, x), 0.5);
    EXPECT_EQ(cdfUniform(1.0, 3.0, 2.0), 0.5);
    EXPECT_EQ(cdfUniform(1.0, 3.0, -1.0), -1.0);  // not clamped
    // The same straight line continued above the interval: (7 - 1)/(3 - 1) = 3.
    EXPECT_EQ(cdfUniform(1.0, 3.0, 7.0), 3.0);
    for (double u : {0.0, 0.25, 0.5, 1.0})
        EXPECT_EQ(idfUniform(1.0, 3.0, u), 1 + 2 * u);

    for (double m : {0.1, 1.0, 25.0})
        for (double x = 0; x < 40 * m; x += m / 8) {
            // The density is checked by its ratio, because it falls to about e^-40 of its peak on
            // this grid. The cdf tends to 1, so an absolute bound suits it.
            ASSERT_NEAR(pdfExponential(m, x) / gsl_ran_exponential_pdf(x, m), 1.0, 1e-14);
            ASSERT_NEAR(cdfExponential(m, x), gsl_cdf_exponential_P(x, m), 1e-15);
        }
    for (double m : {0.1, 1.0, 25.0}) {
        double z = idfExponential(m, 0.0);
        // The expected zero is negative. Since -0.0 == 0 holds, the sign needs its own check.
        EXPECT_TRUE(z == 0 && std::signbit(z));
        for (double u = 0.005; u < 1; u += 0.01)
            ASSERT_NEAR(idfExponential(m, u) / gsl_cdf_exponential_Pinv(u, m), 1.0, 1e-14);
    }
}

TEST(ContinuousDistributions, StandardNormalTrio)
{
    EXPECT_EQ(cdfStdNormal(0.0), 0.5);
    for (double z = -9; z <= 9; z += 0.01) {
        ASSERT_NEAR(pdfStdNormal(z) / gsl_ran_ugaussian_pdf(z), 1.0, 1e-15) << z;
        ASSERT_NEAR(cdfStdNormal(z), gsl_cdf_ugaussian_P(z), 5e-12) << z;
        // The bound is just above 2^-52, about 2.22e-16, so the two tails may miss 1 by no more
        // than one spacing of doubles at 1.
        ASSERT_NEAR(cdfStdNormal(-z) + cdfStdNormal(z), 1.0, 2.3e-16) << z;
    }
    // Exact because the search starts at 0, where the cdf is exactly 0.5: the first Newton step is
    // 0 and settles at once.
    EXPECT_EQ(idfStdNormal(0.5), 0.0);
    // A cdf accurate to 5e-12 places the quantile to 5e-12 over the density.
    for (double u = 0.005; u < 1; u += 0.01) {
        double q = gsl_cdf_ugaussian_Pinv(u);
        // Near u = 0.005 the quantile is about -2.58 and the density about 0.0145, which allows an
        // error of roughly 3.5e-10. In the middle of the range the bound is far tighter.
        ASSERT_NEAR(idfStdNormal(u), q, 5e-12 / gsl_ran_ugaussian_pdf(q)) << u;
    }
    // u = 1 and u = 0 settle where the computed cdf reaches 1 and 0.
    EXPECT_NEAR(idfStdNormal(1.0), 8.27, 0.01);
    EXPECT_EQ(cdfStdNormal(idfStdNormal(1.0)), 1.0);
    EXPECT_EQ(cdfStdNormal(idfStdNormal(0.0)), 0.0);
}

TEST(ContinuousDistributions, NormalAndLognormal)
{
    for (double m : {-3.0, 0.0, 12.5})
        for (double s : {0.25, 1.0, 40.0}) {
            EXPECT_EQ(cdfNormal(m, s, m), 0.5);
            EXPECT_EQ(idfNormal(m, s, 0.5), m);
            // GSL's Gaussian functions have mean 0, so they take the offset d where the library
            // takes m + d.
            for (double d = 0; d < 8 * s; d += s / 16) {
                ASSERT_NEAR(pdfNormal(m, s, m + d) / gsl_ran_gaussian_pdf(d, s), 1.0, 1e-14);
                ASSERT_NEAR(cdfNormal(m, s, m + d), gsl_cdf_gaussian_P(d, s), 5e-12);
                ASSERT_NEAR(cdfNormal(m, s, m - d) + cdfNormal(m, s, m + d), 1.0, 2.3e-16);
            }
        }
    for (double u = 0.01; u < 0.995; u += 0.01) {
        EXPECT_LT(idfNormal(2.0, 3.0, u < 0.5 ? u : 1 - u), 2.0 + 1e-300);
        // Symmetry holds only to a tolerance, because the two calls are separate searches and 1 -
        // u is itself rounded.
        EXPECT_NEAR(idfNormal(0, 1, u), -idfNormal(0, 1, 1 - u), 1e-9) << u;
    }
    for (double a : {-1.0, 0.0, 2.0})
        for (double b : {0.3, 1.0, 2.5})
            for (double x = 0.01; x < 50; x *= 1.1) {
                double r = gsl_ran_lognormal_pdf(x, a, b);
                // Very small reference densities are skipped: close to the underflow limit they
                // lose digits or become 0, and the ratio would say nothing about accuracy.
                if (r > 1e-300)
                    ASSERT_NEAR(pdfLognormal(a, b, x) / r, 1.0, 1e-13) << a << " " << b << " " << x;
                ASSERT_NEAR(cdfLognormal(a, b, x), gsl_cdf_lognormal_P(x, a, b), 5e-12);
            }
    // The normal quantile at one half is exactly 0, so only exp(a) is left and the result can be
    // compared without a tolerance.
    EXPECT_EQ(idfLognormal(1.5, 2.0, 0.5), exp(1.5));
    for (double u = 0.005; u < 1; u += 0.01) {
        double z = gsl_cdf_ugaussian_Pinv(u);
        // The quantile is exp(a + b*z), so an error dz in z becomes a relative error of about
        // b*dz. That is where the factor 0.8 comes from; the added 1e-15 allows for rounding in
        // the exponential.
        ASSERT_NEAR(idfLognormal(0.5, 0.8, u) / gsl_cdf_lognormal_Pinv(u, 0.5, 0.8), 1.0,
                    0.8 * 5e-12 / gsl_ran_ugaussian_pdf(z) + 1e-15)
            << u;
    }
}

TEST(ContinuousDistributions, ErlangChisquareStudentAgainstGsl)
{
    for (long n : {1L, 2L, 5L, 30L})
        for (double b : {0.5, 1.0, 7.0})
            for (double x = 0.01; x < 300; x *= 1.07) {
                double r = gsl_ran_gamma_pdf(x, static_cast<double>(n), b);
                if (r > 1e-300)
                    ASSERT_NEAR(pdfErlang(n, b, x) / r, 1.0, 1e-10) << n << " " << b << " " << x;
                // The cdf is compared even where the density was too small for a ratio, because an
                // absolute bound still has meaning there.
                ASSERT_NEAR(cdfErlang(n, b, x), gsl_cdf_gamma_P(x, static_cast<double>(n), b), 5e-10);
            }
    for (long n : {1L, 2L, 5L, 30L, 100L})
        for (double x = 0.01; x <= 300; x *= 1.05) {
            double r = gsl_ran_chisq_pdf(x, static_cast<double>(n));
            if (r > 1e-300)
                ASSERT_NEAR(pdfChisquare(n, x) / r, 1.0, 1.5e-10) << n << " " << x;
            ASSERT_NEAR(cdfChisquare(n, x), gsl_cdf_chisq_P(x, static_cast<double>(n)), 3e-10) << n << " " << x;
        }
    for (long n : {1L, 2L, 5L, 30L, 1000L}) {
        EXPECT_EQ(cdfStudent(n, 0.0), 0.5);
        // As for the normal, the start is already the root, so no rounding enters and equality is
        // exact.
        EXPECT_EQ(idfStudent(n, 0.5), 0.0);
        for (double x = -60; x <= 60; x += 0.05) {
            double r = gsl_ran_tdist_pdf(x, static_cast<double>(n));
            if (r > 1e-300)
                ASSERT_NEAR(pdfStudent(n, x) / r, 1.0, 1.5e-11) << n << " " << x;
            ASSERT_NEAR(cdfStudent(n, x), gsl_cdf_tdist_P(x, static_cast<double>(n)), 1.5e-11) << n << " " << x;
        }
    }
}

TEST(ContinuousDistributions, NewtonResultWhereverTheRuleSettles)
{
    int settled = 0;
    for (const NewtonCase &c : newton_cases())
        for (double u : u_grid()) {
            // Uses the default limit of 200 steps. Pairs that do not settle within it are passed
            // over here; the tests further down cover the fallback.
            Rule r = newton_rule(c.start, c.halve, u, c.cdf, c.pdf);
            if (r.settled) {
                settled++;
                ASSERT_TRUE(BitsEqual(c.idf(u), r.x)) << c.name << " u = " << u;
            }
        }
    // Keeps the test from passing with hardly anything compared: of the 27 * 108 = 2916 pairs,
    // more than 2000 must settle.
    EXPECT_GT(settled, 2000);
    // At u = 0 and u = 1 too, where it settles.
    for (const NewtonCase &c : newton_cases())
        for (double u : {0.0, 1.0}) {
            Rule r = newton_rule(c.start, c.halve, u, c.cdf, c.pdf);
            if (r.settled)
                EXPECT_TRUE(BitsEqual(c.idf(u), r.x)) << c.name << " u = " << u;
        }
}

TEST(ContinuousDistributions, NewtonInversesRoundTrip)
{
    for (const NewtonCase &c : newton_cases())
        for (double u : u_grid()) {
            // Drops seven tail points and keeps 101, including 1e-3 and 0.999. Further out the
            // density is so small that a tiny cdf error moves x beyond the bounds below.
            if (u < 1e-3 || u > 0.999)
                continue;
            double x = c.idf(u);
            ASSERT_NEAR(c.cdf(x), u, 1e-9) << c.name << " u = " << u;
            double q = c.gsl_quantile(u);
            // Relative for quantiles larger than 1 and absolute below that. A quantile near 30000,
            // as for Erlang with n = 30 and b = 1000, may be off by 6e-4.
            ASSERT_NEAR(x, q, 2e-8 * std::max(1.0, fabs(q))) << c.name << " u = " << u;
        }
    for (double u = 0.001; u < 1; u += 0.002) {
        ASSERT_NEAR(cdfUniform(-2, 5, idfUniform(-2, 5, u)), u, 1e-15);
        ASSERT_NEAR(cdfExponential(3, idfExponential(3, u)), u, 1e-14);
        ASSERT_NEAR(cdfNormal(1, 2, idfNormal(1, 2, u)), u, 1e-11);
        ASSERT_NEAR(cdfLognormal(1, 2, idfLognormal(1, 2, u)), u, 1e-11);
    }
}

TEST(ContinuousDistributions, HalvedFirstStepStaysPositive)
{
    // Each case needs a u so small that Newton's first step from start leaves the positive axis.
    // For chi-square with n = 1 the start 1 has cdf 0.683 and pdf 0.242, so the step lands near
    // -1.82.
    struct Case {
        Fn idf, cdf, pdf;
        double start, u;
    } cases[] = {
        {[](double u) { return idfChisquare(1, u); }, [](double x) { return cdfChisquare(1, x); },
         [](double x) { return pdfChisquare(1, x); }, 1.0, 1e-6},
        {[](double u) { return idfErlang(1, 2.0, u); }, [](double x) { return cdfErlang(1, 2.0, x); },
         [](double x) { return pdfErlang(1, 2.0, x); }, 2.0, 1e-8},
        {[](double u) { return idfErlang(2, 1.0, u); }, [](double x) { return cdfErlang(2, 1.0, x); },
         [](double x) { return pdfErlang(2, 1.0, x); }, 2.0, 1e-3},
    };
    for (const Case &c : cases) {
        // The first plain step lands at or below 0.
        EXPECT_LE(c.start + (c.u - c.cdf(c.start)) / c.pdf(c.start), 0.0);
        double x = c.idf(c.u);
        EXPECT_GT(x, 0.0);
        Rule r = newton_rule(c.start, true, c.u, c.cdf, c.pdf);
        // Required before the bitwise comparison, because r.x is only set when the rule settles.
        ASSERT_TRUE(r.settled);
        EXPECT_TRUE(BitsEqual(x, r.x));
    }
}

TEST(ContinuousDistributions, UnsettledNewtonGivesTheQuantile)
{
    struct Case {
        const char *name;
        Fn idf, cdf, pdf;
        double start;
        bool halve;
        // The tolerance follows the density at the root. For Student with n = 1 and u = 1e-6 the
        // quantile is about -318310 and the density about 3e-12, so a cdf error of 1e-13 already
        // moves x by some 0.03.
        double u, quantile, tolerance;
    } cases[] = {
        // The density at the root is too small for the cdf's rounding steps.
        {"student 1", [](double u) { return idfStudent(1, u); }, [](double x) { return cdfStudent(1, x); },
         [](double x) { return pdfStudent(1, x); }, 0.0, false, 0.999, gsl_cdf_tdist_Pinv(0.999, 1), 1e-8},
        {"student 1 low", [](double u) { return idfStudent(1, u); }, [](double x) { return cdfStudent(1, x); },
         [](double x) { return pdfStudent(1, x); }, 0.0, false, 1e-6, gsl_cdf_tdist_Pinv(1e-6, 1), 0.05},
        {"normal", idfStdNormal, cdfStdNormal, pdfStdNormal, 0.0, false, 1e-9, gsl_cdf_ugaussian_Pinv(1e-9), 1e-9},
        // An absolute step of 1e-10 is below the resolution of doubles near 1e5.
        {"erlang 100 1000", [](double u) { return idfErlang(100, 1000.0, u); },
         [](double x) { return cdfErlang(100, 1000.0, x); }, [](double x) { return pdfErlang(100, 1000.0, x); },
         1e5, true, 0.5, gsl_cdf_gamma_Pinv(0.5, 100, 1000), 2e-5},
    };
    for (const Case &c : cases) {
        // The limit is raised from 200 to 100000 steps to show that the rule cycles or wanders
        // rather than converging slowly.
        Rule r = newton_rule(c.start, c.halve, c.u, c.cdf, c.pdf, 100000);
        EXPECT_FALSE(r.settled) << c.name;
        // Rules out the other way of failing, which the next test covers: here the iterates stay
        // finite.
        EXPECT_FALSE(r.nonfinite) << c.name;
        double x = c.idf(c.u);
        EXPECT_NEAR(x, c.quantile, c.tolerance) << c.name;
    }
    EXPECT_NEAR(idfNormal(0, 1, 1e-9), gsl_cdf_ugaussian_Pinv(1e-9), 1e-9);
}

TEST(ContinuousDistributions, NonFiniteNewtonIterateFallsBackToBisection)
{
    // Student's t with one degree of freedom: the computed cdf reaches 1 near
    // x = 9.5e7 (x^2/(x^2 + 1) rounds to 1), and a step from there overshoots
    // until the density underflows. The result is the smallest x at which the
    // computed cdf reaches u.
    for (double u : {0.9999999975, 2.5e-9}) {
        // The two values of u lie in opposite tails, so the search is driven out to both large
        // positive and large negative x.
        Rule r = newton_rule(0.0, false, u, [](double x) { return cdfStudent(1, x); },
                             [](double x) { return pdfStudent(1, x); });
        ASSERT_TRUE(r.nonfinite) << u;
        double x = 0;
        nmtest::Capture([&] { x = idfStudent(1, u); });
        ASSERT_TRUE(std::isfinite(x)) << u;
        EXPECT_GE(cdfStudent(1, x), u);
        // Together with the line above, this pins x as the smallest solution to a relative 1e-11.
        // Using fabs(x) makes the shifted point lie to the left of x when x is negative too, as
        // for u = 2.5e-9, where the quantile is about -1.3e8.
        EXPECT_LT(cdfStudent(1, x - 1e-11 * fabs(x)), u);
        EXPECT_GT(fabs(x), 9e7);
    }
}

TEST(ContinuousDistributions, OutsideTheUnitInterval)
{
    // No root exists: NaN, unless the rule itself settles (the halving
    // distributions do, on their way down to 0, at any u below 0).
    int nans = 0;
    for (const NewtonCase &c : newton_cases())
        for (double u : {-0.25, -1e-300, 1.0 + 1e-15, 1.5, 1e300, HUGE_VAL, -HUGE_VAL, static_cast<double>(NAN)}) {
            double x = 0;
            nmtest::Output o = nmtest::Capture([&] { x = c.idf(u); });
            EXPECT_EQ(o.err, "");
            Rule r = newton_rule(c.start, c.halve, u, c.cdf, c.pdf);
            // With halving, u = -HUGE_VAL sends each step to minus infinity and so halves x each
            // time. From the chi-square start 1 the rule settles at 2^-34, the first halving
            // shorter than 1e-10, and the library must return that same value.
            if (r.settled) {
                EXPECT_TRUE(BitsEqual(x, r.x)) << c.name << " u = " << u;
            } else {
                EXPECT_TRUE(std::isnan(x)) << c.name << " u = " << u;
                nans++;
            }
        }
    // There are 27 * 8 = 216 pairs, and more than 100 have to take the NaN branch, so the settled
    // branch cannot absorb the whole test.
    EXPECT_GT(nans, 100);
    // The scaled forms must pass the NaN on through their location and scale arithmetic.
    for (double u : {-0.25, 1.5, static_cast<double>(NAN)}) {
        EXPECT_TRUE(std::isnan(idfNormal(1.0, 2.0, u))) << u;
        EXPECT_TRUE(std::isnan(idfLognormal(1.0, 2.0, u))) << u;
    }
}

// Every continuous function returns, with no undefined behaviour, on values
// far outside its domain; the child's time limit catches a search that does
// not end.
TEST(ContinuousDistributions, HostileArgumentsReturn)
{
    // Running in a child process turns a crash or an endless search into a failed check instead of
    // stopping the whole test program.
    nmtest::ChildResult r = nmtest::RunChild(
        [] {
            const double ds[] = {-HUGE_VAL, -1e300, -1.0, -0.0, 0.0, 1e-300, 0.5, 1.0, 3.0, 1e300, HUGE_VAL, NAN};
            const long ls[] = {LONG_MIN, -1, 0, 1, 2, 40, LONG_MAX};
            // Collects the results so that the calls are used. Its value is meaningless and
            // normally ends up as NaN.
            double acc = 0;
            for (double a : ds)
                for (double b : ds)
                    for (double x : ds)
                        acc += pdfUniform(a, b, x) + cdfUniform(a, b, x) + idfUniform(a, b, x) +
                               pdfExponential(a, x) + cdfExponential(a, x) + idfExponential(a, x) +
                               pdfNormal(a, b, x) + cdfNormal(a, b, x) + pdfLognormal(a, b, x) +
                               cdfLognormal(a, b, x) + InGamma(a, x) + InBeta(a, b, x);
            for (double a : ds)
                for (double u : ds)
                    acc += idfNormal(a, 1.0, u) + idfLognormal(a, 1.0, u);
            for (long n : ls)
                for (double b : ds)
                    for (double x : ds)
                        acc += pdfErlang(n, b, x) + cdfErlang(n, b, x) + idfErlang(n, b, x) + pdfChisquare(n, x) +
                               cdfChisquare(n, x) + idfChisquare(n, x) + pdfStudent(n, x) + cdfStudent(n, x) +
                               idfStudent(n, x);
            // The expression is 1 for a number and for NaN alike, so the line shows only that the
            // loops ran to the end.
            printf("done %d\n", acc == acc || acc != acc);
        },
        240.0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("done 1\n"), std::string::npos);
    EXPECT_EQ(r.err, "");
}
