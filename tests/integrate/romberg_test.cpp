#include "nuvmath.h"
#include "capture.h"
#include "integrand.h"
#include "integrate/romberg.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <gsl/gsl_integration.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using nmtest::parametric;
using nmtest::plain;
using nmtest::Recording;

// Each factor is the double nearest to 1/d, d = 4^(k+1) - 1: with q = M 2^-e
// (M an integer of 53 bits), |q - 1/d| <= ulp/2 reads 2 |M d - 2^e| <= d,
// checked in exact 128-bit integers.
TEST(Romberg, RichardsonFactorsAreTheNearestDoubles)
{
    for (int k = 0; k < nuvmath::kRombergRow - 1; k++) {
        double q = nuvmath::richardson.q[k];
        int exp2;
        double frac = std::frexp(q, &exp2);  // q = frac 2^exp2, frac in [0.5, 1)
        __int128 M = static_cast<__int128>(std::ldexp(frac, 53));
        int e = 53 - exp2;  // q = M 2^-e
        __int128 d = (static_cast<__int128>(1) << (2 * (k + 1))) - 1;
        __int128 diff = M * d - (static_cast<__int128>(1) << e);
        if (diff < 0)
            diff = -diff;
        EXPECT_LE(2 * diff, d) << "k = " << k;
    }
    EXPECT_EQ(nuvmath::richardson.q[0], 1.0 / 3.0);
}

TEST(RombergInt, QuadraticAtTheSecondRefinement)
{
    Recording r([](double x) { return x * x; });
    int status = 7;
    double got = romberg_int(0.0, 1.0, 1e-10, 10, plain, &status);
    EXPECT_NEAR(got, 1.0 / 3.0, 1e-16);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(r.xs(), (std::vector<double>{0.0, 1.0, 0.5, 0.25, 0.75}));
}

namespace {

// Tens of millions of calls: counted only, not recorded.
long square_calls = 0;
double counted_square(double x)
{
    square_calls++;
    return x * x;
}

}  // namespace

// maxsteps <= 1 runs no refinement and returns the halved sum of the end
// values, without the factor h.
TEST(RombergInt, StageLimitIsClampedToZeroThroughTwentySeven)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (int maxsteps : {1, 0, -3}) {
        Recording r([](double) { return 1.0; });
        int status = 7;
        EXPECT_EQ(romberg_int(0.0, 2.0, 1e-6, maxsteps, plain, &status), 1.0) << maxsteps;
        EXPECT_EQ(status, -1);
        EXPECT_EQ(r.calls(), 2u);
    }
    // A negative tolerance is never met, so every allowed stage runs:
    // 2 + 1 + 2 + ... + 2^25 points for 27 stages, whatever larger limit is asked.
    double result27 = 0;
    for (int maxsteps : {27, 28, 100}) {
        square_calls = 0;
        int status = 7;
        double got = romberg_int(0.0, 1.0, -1.0, maxsteps, counted_square, &status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(square_calls, 67108865L) << maxsteps;
        EXPECT_NEAR(got, 1.0 / 3.0, 1e-13);
        if (maxsteps == 27)
            result27 = got;
        else
            EXPECT_EQ(got, result27);
    }
}

namespace {

double gsl_reference(double (*g)(double, void *), double a, double b)
{
    gsl_integration_workspace *w = gsl_integration_workspace_alloc(200);
    gsl_function F{g, nullptr};
    double result = 0, err = 0;
    int rc = gsl_integration_qags(&F, a, b, 0.0, 1e-13, 200, w, &result, &err);
    EXPECT_EQ(rc, 0);
    gsl_integration_workspace_free(w);
    return result;
}

}  // namespace

TEST(RombergInt, SmoothIntegrandsAgainstReferences)
{
    struct Case {
        const char *name;
        double (*g)(double);
        double (*gsl_g)(double, void *);
        double a, h, eps;
    };
    const Case cases[] = {
        {"exp", [](double x) { return std::exp(x); }, [](double x, void *) { return std::exp(x); }, 0.0, 1.0, 1e-12},
        {"1/(1+x^4)", [](double x) { return 1 / (1 + x * x * x * x); },
         [](double x, void *) { return 1 / (1 + x * x * x * x); }, 0.0, 2.0, 1e-11},
        {"cos on [1, 4]", [](double x) { return std::cos(x); }, [](double x, void *) { return std::cos(x); }, 1.0, 3.0,
         1e-12},
    };
    for (const Case &c : cases) {
        Recording r(c.g);
        int status = 7;
        double got = romberg_int(c.a, c.h, c.eps, 20, plain, &status);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_NEAR(got, gsl_reference(c.gsl_g, c.a, c.a + c.h), 20 * c.eps) << c.name;
    }
    // mpmath.quad at 30 digits, for the second case.
    Recording r([](double x) { return 1 / (1 + x * x * x * x); });
    int status = 7;
    EXPECT_NEAR(romberg_int(0.0, 2.0, 1e-11, 20, plain, &status), 1.07012768913668814772712136258, 2e-10);
}

// Five stages at most with an absolute tolerance of 1e-8; the upper limit is
// a + (b - a), which for [0.2, 0.9] is 0.8999999999999999, not 0.9.
TEST(IntegrateRomberg, UpperLimitAndParameters)
{
    const double a = 0.2, b = 0.9;
    const double upper = a + (b - a);
    ASSERT_NE(upper, b);
    // A cubic is exact in the second column: converged at the second refinement.
    Recording r([](double x) { return 3 * x * x * x + 0.5; }, -1.25, 4.0);
    double got = integrate_romberg(parametric, -1.25, 4.0, a, b);
    auto F = [](double x) { return 0.75 * x * x * x * x + 0.5 * x; };
    EXPECT_NEAR(got, F(upper) - F(a), 1e-15);
    ASSERT_EQ(r.calls(), 5u);
    EXPECT_EQ(r.xs()[0], a);
    EXPECT_EQ(r.xs()[1], upper);
    EXPECT_TRUE(r.params_ok());
}

TEST(IntegrateRomberg, ToleranceIsAbsoluteAndStagesStopAtFive)
{
    struct Case {
        double scale;
        size_t calls;
        double expect;  // per unit scale
    };
    // scale x^4 on [0, 1]: the third column is exact for degree 5, so the
    // second refinement converges; a tiny scale meets the absolute 1e-8 already
    // at the first, with Simpson's value (1/5 + 1/120) scale.
    for (Case c : {Case{1.0, 9, 1.0 / 5}, Case{1e-9, 3, 1.0 / 5 + 1.0 / 120}}) {
        Recording r([s = c.scale](double x) { return s * x * x * x * x; }, c.scale, 0.0);
        double got = integrate_romberg(parametric, c.scale, 0.0, 0.0, 1.0);
        EXPECT_EQ(r.calls(), c.calls) << c.scale;
        EXPECT_NEAR(got, c.scale * c.expect, c.scale * 1e-15) << c.scale;
    }
    // sqrt(x) e^x converges slowly: all five stages, 17 points, and the
    // fifth-stage value close to the integral (mpmath.quad at 30 digits).
    Recording r([](double x) { return std::sqrt(x) * std::exp(x); });
    double got = integrate_romberg(parametric, 0, 0, 0.0, 1.0);
    EXPECT_EQ(r.calls(), 17u);
    EXPECT_NEAR(got, 1.2556300825518636265562388845, 2e-3);
    EXPECT_GT(std::fabs(got - 1.2556300825518636265562388845), 1e-8);
}

// A width of two units in the last place of 1: from the third stage on, half
// the step no longer moves the abscissa. Both routines must still end; each
// such stage evaluates its one reachable point once.
TEST(Romberg, StepsBelowThePrecisionOfXEnd)
{
    const double h = std::ldexp(1.0, -51);
    nmtest::ChildResult c = nmtest::RunChild([h] {
        // Values far above the tolerance, so that no stage converges.
        Recording r([](double x) { return std::ldexp((x - 1) * (x - 1), 180); });
        int status = 7;
        double t = romberg_int(1.0, h, -1.0, 27, plain, &status);
        std::printf("%d %zu %d", status, r.calls(), std::isfinite(t) ? 1 : 0);
        for (double x : r.xs())
            if (x < 1.0 || x > 1.0 + h)
                std::printf(" outside");
    }, 20.0);
    ASSERT_TRUE(c.exited) << (c.timed_out ? "timed out" : "signal");
    // 2 end points, 1 + 2 points in the first two refinements, then one point
    // in each of the other 24.
    EXPECT_EQ(c.out, "-1 29 1");

    c = nmtest::RunChild([h] {
        Recording r([](double x) { return std::ldexp((x - 1) * (x - 1), 180); });
        double t = integrate_romberg(parametric, 0, 0, 1.0, 1.0 + h);
        std::printf("%zu %d", r.calls(), std::isfinite(t) ? 1 : 0);
    }, 20.0);
    ASSERT_TRUE(c.exited) << (c.timed_out ? "timed out" : "signal");
    EXPECT_EQ(c.out, "7 1");
}
