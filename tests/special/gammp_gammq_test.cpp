// Incomplete gamma functions: accuracy against GSL, the branch between the
// series and the continued fraction, the special cases of gammp, and every
// message with what follows it.
#include "nuvmath.h"
#include "capture.h"
#include "tolerance.h"
#include "values.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_gamma.h>
#include <gtest/gtest.h>

#include <math.h>

using nmtest::kInf;
using nmtest::kNaN;
using nmtest::Abs;

using nmtest::Capture;
using nmtest::RunChild;

namespace {

// a from 0.01 to 100 and x from 1e-3 to 300, in steps of 10^(1/8).
template <class F>
void for_grid(F f)
{
    for (int ia = -16; ia <= 16; ia++)
        for (int ix = -24; ix <= 20; ix++)
            f(pow(10.0, ia / 8.0), pow(10.0, ix / 8.0));
}

}  // namespace

TEST(IncompleteGamma, AgreesWithGslWithinTheEightDigitTolerance)
{
    // The evaluators stop at a relative step of 1e-8; measured errors stay
    // below 8e-9 absolute over this grid.
    auto o = Capture([] {
        for_grid([](double a, double x) {
            NM_EXPECT_CALL(Abs(2e-8), gsl_sf_gamma_inc_P(a, x), gammp, a, x);
            NM_EXPECT_CALL(Abs(2e-8), gsl_sf_gamma_inc_Q(a, x), gammq, a, x);
            EXPECT_NEAR(UpperIncompleteGamma(a, x) / tgamma(a), gsl_sf_gamma_inc_Q(a, x), 2e-8)
                << "a=" << a << " x=" << x;
        });
    });
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "");
}

TEST(IncompleteGamma, SeriesAndFractionMeetAtTheSwitch)
{
    for (double a : {0.3, 1.0, 4.5, 30.0}) {
        double x = a + 1.0;
        double below = nextafter(x, 0.0);
        // At x = a + 1 the fraction serves, just below it the series.
        EXPECT_EQ(gammp(a, x), 1.0 - gcf(a, x));
        EXPECT_EQ(gammq(a, x), gcf(a, x));
        EXPECT_EQ(gammp(a, below), gser(a, below));
        EXPECT_EQ(gammq(a, below), 1.0 - gser(a, below));
        // Both evaluators are valid there and agree to their tolerance.
        EXPECT_NEAR(gser(a, x) + gcf(a, x), 1.0, 2e-8);
    }
}

TEST(IncompleteGamma, SpecialCasesOfGammp)
{
    struct Case { double a, x, p; };
    const Case cases[] = {
        {0.0, 0.0, 1.0}, {0.0, 1.0, 1.0}, {0.0, 1e10, 1.0},
        {1e-17, 0.0, 1.0}, {1e-17, 5.0, 1.0},            // a below 2^-52, before any test of x
        {2.220446049250313e-16, 0.0, 0.0}, {1.0, 0.0, 0.0}, {50.0, 0.0, 0.0},
        {1.0, 1e-17, 0.0},                               // x below 2^-52
        {2e7, 2e7 - 1.0, 0.0}, {2e7, 2e7, 0.5}, {2e7, 2e7 + 1.0, 1.0},
        {1e300, 1e299, 0.0}, {kInf, 1e300, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gammp(c.a, c.x), c.p) << "a=" << c.a << " x=" << c.x;

    // gammq has none of these: at x = 0 the series gives 0 and Q = 1.
    for (double a : {1e-3, 1.0, 10.0})
        EXPECT_EQ(gammq(a, 0.0), 1.0);
    EXPECT_EQ(gser(3.0, 0.0), 0.0);
    for (double a : {0.5, 1.0, 3.7})
        EXPECT_EQ(UpperIncompleteGamma(a, 0.0), tgamma(a));
}

TEST(IncompleteGamma, ClosedForms)
{
    // P(1, x) = 1 - e^-x and Q(1/2, x) = erfc(sqrt x).
    for (double x : {0.1, 0.9, 1.5, 3.0, 12.0}) {
        NM_EXPECT_CALL(Abs(2e-8), -expm1(-x), gammp, 1.0, x);
        NM_EXPECT_CALL(Abs(2e-8), erfc(sqrt(x)), gammq, 0.5, x);
        NM_EXPECT_CALL(Abs(2e-8), exp(-x), UpperIncompleteGamma, 1.0, x);
    }
}

TEST(IncompleteGamma, InvalidArgumentsPrintAndReturnZero)
{
    struct Case { double a, x; const char *q_msg; };
    const Case cases[] = {
        {-1.0, 2.0, "\n ERROR13: Invalid arguments in gammq(): a:-1.000000e+00 x:2.000000e+00. \n"},
        {1.0, -0.5, "\n ERROR13: Invalid arguments in gammq(): a:1.000000e+00 x:-5.000000e-01. \n"},
        {-2.5e-3, -3e7, "\n ERROR13: Invalid arguments in gammq(): a:-2.500000e-03 x:-3.000000e+07. \n"},
    };
    for (const Case &c : cases) {
        double r = -1.0;
        auto o = Capture([&] { r = gammp(c.a, c.x); });
        EXPECT_EQ(r, 0.0);
        EXPECT_EQ(o.err, "\n ERROR12: Invalid arguments in gammp(). \n");
        EXPECT_EQ(o.out, "");

        r = -1.0;
        o = Capture([&] { r = gammq(c.a, c.x); });
        EXPECT_EQ(r, 0.0);
        EXPECT_EQ(o.err, c.q_msg);
        EXPECT_EQ(o.out, "");
    }
    // The upper function passes the message through and returns tgamma(a) * 0.
    double r = -1.0;
    auto o = Capture([&] { r = UpperIncompleteGamma(-1.5, 2.0); });
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(o.err, "\n ERROR13: Invalid arguments in gammq(): a:-1.500000e+00 x:2.000000e+00. \n");
}

TEST(IncompleteGamma, SeriesWithNegativeXEndsTheProcess)
{
    for (double x : {-1.0, -1e-300, -kInf}) {
        auto r = RunChild([x] { gser(1.0, x); });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "\n ERROR15: x < 0.0 in routine gser(). \n\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(IncompleteGamma, ExhaustedIterationsWarnAndCarryOn)
{
    // Near x = a the series and the fraction need of order sqrt(a) steps:
    // at a = 1e6 the 1000 allowed are too few.
    double r = -1.0;
    auto o = Capture([&] { r = gser(1e6, 1e6 - 1.0); });
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(o.err, "\n ERROR16: 'a' param too large, ITMAX too small in gser(). \n\n");
    o = Capture([&] { r = gammp(1e6, 1e6 - 1.0); });
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(o.err, "\n ERROR16: 'a' param too large, ITMAX too small in gser(). \n\n");

    // The fraction needs more steps still (a = 1e6 meets its test within
    // 1000, 1e7 does not) and returns its last value: unconverged, but near
    // Q(a, a + 1), which is about 1/2.
    o = Capture([&] { r = gcf(1e7, 1e7 + 1.0); });
    EXPECT_NEAR(r, 0.5, 1e-3);
    EXPECT_EQ(o.err, "\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n");
    double q = -1.0;
    o = Capture([&] { q = gammq(1e7, 1e7 + 1.0); });
    EXPECT_EQ(q, r);
    EXPECT_EQ(o.err, "\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n");
    EXPECT_EQ(o.out, "");
}

TEST(IncompleteGamma, NanArgumentsEndWithNan)
{
    // A NaN passes every range test and runs the fraction to its limit.
    for (auto args : {std::pair{kNaN, 1.0}, std::pair{2.0, kNaN}, std::pair{2e7, kNaN}}) {
        double a = args.first, x = args.second;
        double r = 0.0;
        auto o = Capture([&] { r = gammp(a, x); });
        EXPECT_TRUE(isnan(r));
        EXPECT_EQ(o.err, "\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n");
    }
}
