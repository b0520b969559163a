#include "nuvmath.h"
#include "capture.h"
#include "integrand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using nmtest::parametric;
using nmtest::Recording;

namespace {

const char kQsimpMessage[] = "\n ERROR303: Too many iterations in routine qsimp ";

}  // namespace

// For x^2 on [0, 1] the trapezoid rule with step h gives exactly 1/3 + h^2/6.
// Stage k has step 2^-(k-1) and adds the midpoints of the previous stage.
TEST(Trapzd, StagesRefineAQuadratic)
{
    Recording r([](double x) { return x * x; }, 0.25, -3.0);
    for (int k = 1; k <= 12; k++) {
        r.clear();
        double got = trapzd(parametric, 0.25, -3.0, 0.0, 1.0, k);
        double h = std::ldexp(1.0, -(k - 1));
        EXPECT_DOUBLE_EQ(got, 1.0 / 3.0 + h * h / 6.0) << "stage " << k;

        std::vector<double> expect;
        if (k == 1)
            expect = {0.0, 1.0};
        else
            for (int m = 1; m < (1 << (k - 1)); m += 2)
                expect.push_back(m * h);
        EXPECT_EQ(r.xs(), expect) << "stage " << k;
    }
    EXPECT_TRUE(r.params_ok());
}

TEST(Trapzd, ConstantAndStageNumbersBelowOne)
{
    Recording r([](double) { return 1.0; });
    EXPECT_EQ(trapzd(parametric, 0, 0, 0.0, 2.0, 1), 2.0);
    EXPECT_EQ(trapzd(parametric, 0, 0, 0.0, 2.0, 2), 2.0);
    EXPECT_EQ(trapzd(parametric, 0, 0, 0.0, 2.0, 3), 2.0);
    EXPECT_EQ(r.calls(), 5u);

    // n <= 0 adds one point at the middle, as stage 2 does.
    Recording q([](double x) { return x * x; });
    for (int n : {0, -5, 2}) {
        q.clear();
        EXPECT_EQ(trapzd(parametric, 0, 0, 0.0, 2.0, 1), 4.0);
        EXPECT_EQ(trapzd(parametric, 0, 0, 0.0, 2.0, n), 3.0) << "n = " << n;
        EXPECT_EQ(q.xs(), (std::vector<double>{0.0, 2.0, 1.0})) << "n = " << n;
    }
}

TEST(Trapzd, ReversedLimitsReverseTheSign)
{
    Recording r([](double x) { return std::exp(x); });
    std::vector<double> forward, backward;
    for (int k = 1; k <= 8; k++)
        forward.push_back(trapzd(parametric, 0, 0, 0.0, 1.5, k));
    for (int k = 1; k <= 8; k++)
        backward.push_back(trapzd(parametric, 0, 0, 1.5, 0.0, k));
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(backward[k], -forward[k], 1e-14) << "stage " << k + 1;
    EXPECT_NEAR(forward[7], std::exp(1.5) - 1.0, 1e-4);
}

// Stages past 32 would need 2^31 or more new points: refused with NaN, and the
// running estimate stays NaN until a new stage 1.
TEST(Trapzd, StagesBeyondThirtyTwoAreRefused)
{
    Recording r([](double x) { return x; });
    trapzd(parametric, 0, 0, 0.0, 1.0, 1);
    for (int n : {33, 40, 2147483647}) {
        r.clear();
        EXPECT_TRUE(std::isnan(trapzd(parametric, 0, 0, 0.0, 1.0, n))) << "n = " << n;
        EXPECT_EQ(r.calls(), 0u);
    }
    EXPECT_TRUE(std::isnan(trapzd(parametric, 0, 0, 0.0, 1.0, 2)));
    EXPECT_EQ(trapzd(parametric, 0, 0, 0.0, 1.0, 1), 0.5);
}

TEST(Qsimp, ExactAtTheThirdStageForLowDegree)
{
    struct Case {
        const char *name;
        double (*g)(double);
        double a, b, expect;
        size_t calls;  // 2 + 1 + 2 points for three stages, 3 for two
    };
    const Case cases[] = {
        // Stage 1 gives 0, which is not taken for convergence.
        {"x(1-x)", [](double x) { return x * (1 - x); }, 0.0, 1.0, 1.0 / 6.0, 5},
        {"constant", [](double) { return 2.5; }, -1.0, 3.0, 10.0, 5},
        {"zero", [](double) { return 0.0; }, 0.0, 1.0, 0.0, 3},
    };
    for (const Case &c : cases) {
        Recording r(c.g, 1.5, -2.0);
        nmtest::Output o;
        double got = 0;
        o = nmtest::Capture([&] { got = integrate_qsimp(parametric, 1.5, -2.0, c.a, c.b); });
        EXPECT_NEAR(got, c.expect, 1e-15) << c.name;
        EXPECT_EQ(r.calls(), c.calls) << c.name;
        EXPECT_TRUE(r.params_ok()) << c.name;
        EXPECT_EQ(o.err, "") << c.name;
        EXPECT_EQ(o.out, "") << c.name;
    }
}

TEST(Qsimp, SmoothIntegrandAgainstReference)
{
    // Reference by mpmath.quad at 30 digits.
    const double expect = 0.142054437847647800363285330701;
    Recording r([](double x) { return std::exp(-0.7 * x) * std::cos(2.5 * x); });
    double got = integrate_qsimp(parametric, 0.7, 2.5, 0.0, 3.0);
    EXPECT_NEAR(got, expect, 1e-7 * std::fabs(expect));
    EXPECT_LT(r.calls(), 600u);

    // An earlier trapzd state does not leak in: qsimp starts at stage 1.
    trapzd(parametric, 0.7, 2.5, 5.0, 9.0, 1);
    trapzd(parametric, 0.7, 2.5, 5.0, 9.0, 2);
    EXPECT_EQ(integrate_qsimp(parametric, 0.7, 2.5, 0.0, 3.0), got);
}

// 1/sqrt(x) (0 at x = 0) converges too slowly: all 20 stages run, the message
// goes to standard error without a newline, and the 20th estimate comes back.
TEST(Qsimp, NonConvergenceMessageAndLastEstimate)
{
    Recording r([](double x) { return x == 0.0 ? 0.0 : 1.0 / std::sqrt(x); });
    double got = 0;
    nmtest::Output o = nmtest::Capture([&] { got = integrate_qsimp(parametric, 0, 0, 0.0, 1.0); });
    EXPECT_EQ(o.err, kQsimpMessage);
    EXPECT_EQ(o.err.size(), 49u);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(r.calls(), 524289u);  // 2 + 1 + 2 + ... + 2^18

    // The same Simpson value computed directly in long double from the
    // trapezoid sums with 2^18 and 2^19 intervals.
    auto trapezoid = [](int intervals) {
        long double h = 1.0L / intervals, s = 0.5L;  // f(0)/2 + f(1)/2
        for (int i = 1; i < intervals; i++)
            s += 1.0L / sqrtl(i * h);
        return s * h;
    };
    long double simpson = (4 * trapezoid(1 << 19) - trapezoid(1 << 18)) / 3;
    EXPECT_NEAR(got, static_cast<double>(simpson), 1e-11);
    EXPECT_NEAR(got, 1.998, 5e-4);
}
