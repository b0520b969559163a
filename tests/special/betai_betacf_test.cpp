// Incomplete beta and beta functions: accuracy against GSL, the endpoints,
// the side of the symmetry taken at the switch point, and the fatal paths.
#include "nuvmath.h"
#include "capture.h"
#include "tolerance.h"
#include "values.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_gamma.h>
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

using nmtest::kInf;
using nmtest::kNaN;
using nmtest::Abs;

using nmtest::Capture;
using nmtest::RunChild;

namespace {

// GSL's I_x(a, b), or false where GSL reports an error (its default handler
// would abort on the underflows it reports for some arguments).
bool gsl_reference(double a, double b, double x, double *val)
{
    gsl_error_handler_t *saved = gsl_set_error_handler_off();
    gsl_sf_result ref;
    int status = gsl_sf_beta_inc_e(a, b, x, &ref);
    gsl_set_error_handler(saved);
    *val = ref.val;
    return status == GSL_SUCCESS;
}

// Largest |betai - GSL| over a and b on a 10^(1/8) grid from 0.01 to amax
// and x = 0.01 ... 0.99.
double worst_error(double amax)
{
    double worst = 0.0;
    int top = static_cast<int>(lround(8.0 * log10(amax)));
    for (int ia = -16; ia <= top; ia++)
        for (int ib = -16; ib <= top; ib++)
            for (int ix = 1; ix <= 99; ix++) {
                double a = pow(10.0, ia / 8.0), b = pow(10.0, ib / 8.0), x = ix / 100.0;
                double ref;
                if (gsl_reference(a, b, x, &ref))
                    worst = fmax(worst, fabs(betai(a, b, x) - ref));
            }
    return worst;
}

}  // namespace

TEST(IncompleteBeta, AgreesWithGsl)
{
    // Measured: 6e-15 up to 10, 2e-13 up to 100, 2e-11 up to 1e4; the loss
    // is in the lgamma differences of the prefactor.
    auto o = Capture([] {
        EXPECT_LT(worst_error(10.0), 2e-14);
        EXPECT_LT(worst_error(100.0), 1e-12);
        EXPECT_LT(worst_error(1e4), 1e-10);
    });
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "");
}

TEST(IncompleteBeta, ClosedFormsAndSymmetry)
{
    // I_x(1, b) = 1 - (1 - x)^b, I_x(a, 1) = x^a, I_x(a, b) = 1 - I_(1-x)(b, a).
    for (double x : {0.05, 0.3, 0.5, 0.77, 0.99}) {
        for (double p : {0.5, 2.0, 7.5}) {
            NM_EXPECT_CALL(Abs(1e-15), -expm1(p * log1p(-x)), betai, 1.0, p, x);
            NM_EXPECT_CALL(Abs(1e-15), pow(x, p), betai, p, 1.0, x);
            NM_EXPECT_CALL(Abs(1e-15), 1.0 - betai(3.0, p, 1.0 - x), betai, p, 3.0, x);
        }
    }
}

TEST(IncompleteBeta, EndpointsAreExact)
{
    for (double a : {1e-3, 0.5, 1.0, 40.0, 3e4})
        for (double b : {1e-3, 2.0, 900.0}) {
            EXPECT_EQ(betai(a, b, 0.0), 0.0);
            EXPECT_EQ(betai(a, b, 1.0), 1.0);
        }
}

TEST(IncompleteBeta, SwitchPointTakesTheExchangedForm)
{
    struct Case { double a, b; };
    for (const Case &c : {Case{0.5, 4.25}, Case{12.0, 5.0}, Case{0.3, 0.9}, Case{7.0, 7.0}}) {
        double a = c.a, b = c.b;
        double xs = (a + 1.0) / (a + b + 2.0);
        auto bt = [&](double x) {
            return exp(lgamma(a + b) - lgamma(a) - lgamma(b) + a * log(x) + b * log(1.0 - x));
        };
        double exchanged = 1.0 - betacf(b, a, 1.0 - xs) * bt(xs) / b;
        double direct = betacf(a, b, xs) * bt(xs) / a;
        ASSERT_NE(exchanged, direct);  // the two forms are distinguishable here
        EXPECT_EQ(betai(a, b, xs), exchanged);
        double below = nextafter(xs, 0.0);
        EXPECT_EQ(betai(a, b, below), betacf(a, b, below) * bt(below) / a);
    }
}

TEST(IncompleteBeta, FractionConvergesUpToLargeParameters)
{
    // The fraction meets its 1e-15 test within 200 iterations on the side
    // betai chooses for a and b up to about 3e4.
    for (double a : {1e-3, 1.0, 1e3, 2.5e4})
        for (double b : {1e-3, 1.0, 1e3, 2.5e4})
            for (double x : {1e-6, 0.25, 0.5, 0.75, 1.0 - 1e-6}) {
                auto r = RunChild([=] { printf("%a", betai(a, b, x)); }, 30.0);
                ASSERT_TRUE(r.exited) << a << " " << b << " " << x;
                EXPECT_EQ(r.status, 0) << a << " " << b << " " << x << r.err;
                double v = strtod(r.out.c_str(), nullptr), ref;
                if (gsl_reference(a, b, x, &ref))
                    EXPECT_NEAR(v, ref, 1e-10) << a << " " << b << " " << x;
            }
}

TEST(IncompleteBeta, XOutsideTheUnitIntervalEndsTheProcess)
{
    struct Case { double x; const char *err; };
    const Case cases[] = {
        {1.5, "\n\n ERROR: 0.0 < 'x' =    1.500e+00 > 1.0 in routine betai \n"},
        {-0.25, "\n\n ERROR: 0.0 < 'x' =   -2.500e-01 > 1.0 in routine betai \n"},
        {-1e-300, "\n\n ERROR: 0.0 < 'x' =  -1.000e-300 > 1.0 in routine betai \n"},
        {1.0000000000000002, "\n\n ERROR: 0.0 < 'x' =    1.000e+00 > 1.0 in routine betai \n"},
        {kInf, "\n\n ERROR: 0.0 < 'x' =          inf > 1.0 in routine betai \n"},
    };
    for (const Case &c : cases) {
        auto r = RunChild([&] { betai(2.0, 3.0, c.x); });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(IncompleteBeta, UnconvergedFractionEndsTheProcess)
{
    const char *msg = "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n";
    // Near the middle with a = b = 1e6 the fraction needs about 500 steps;
    // a NaN argument never meets the test.
    auto r = RunChild([] { betacf(1e6, 1e6, 0.4999); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, msg);
    EXPECT_EQ(r.out, "");
    for (double x : {0.5, kNaN}) {
        r = RunChild([x] { betai(1e6, 1e6, x); });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, msg);
    }
}

TEST(BetaFunction, AgreesWithGslAndIsSymmetric)
{
    EXPECT_EQ(beta(1.0, 1.0), 1.0);
    for (int ia = -16; ia <= 16; ia++)
        for (int ib = -16; ib <= 16; ib++) {
            double a = pow(10.0, ia / 8.0), b = pow(10.0, ib / 8.0);
            EXPECT_EQ(beta(a, b), beta(b, a));
            // exp of a difference of log-gammas: the relative error is a
            // few units of rounding of the largest of them, plus those of exp.
            double scale = fabs(lgamma(a)) + fabs(lgamma(b)) + fabs(lgamma(a + b)) + 1.0;
            EXPECT_NEAR(beta(a, b) / gsl_sf_beta(a, b), 1.0, 4e-15 + 5e-16 * scale) << a << " " << b;
        }
}
