// The re-entrant integration forms against the classic routines: the same
// sequence of calls must give the same bits and the same abscissae, and the
// classic running estimate must be left untouched.
#include "nuvmath_ext.h"
#include "capture.h"
#include "integrand.h"
#include "values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using nmtest::BitsEqual;
using nmtest::parametric;
using nmtest::Recording;

namespace {

// Integrands of x alone, with their interval; the last ones do not meet the
// Simpson tolerance in 20 stages or hit it only late.
struct Case {
    const char *name;
    double (*g)(double);
    double a, b;
};

const Case kCases[] = {
    {"x(1-x)", [](double x) { return x * (1.0 - x); }, 0.0, 1.0},
    {"exp", [](double x) { return std::exp(x); }, -1.0, 2.0},
    {"sin, reversed", [](double x) { return std::sin(x); }, 3.0, 0.5},
    {"zero", [](double) { return 0.0; }, 0.0, 1.0},
    {"1/sqrt(x)", [](double x) { return x == 0.0 ? 0.0 : 1.0 / std::sqrt(x); }, 0.0, 1.0},
    {"cos(40x)", [](double x) { return std::cos(40.0 * x); }, 0.0, 3.0},
};

// The user-data integrand: data points at the Case; it counts its calls.
struct DataCall {
    const Case *c;
    std::vector<double> xs;
};

double with_data(double x, void *data)
{
    auto *d = static_cast<DataCall *>(data);
    d->xs.push_back(x);
    return d->c->g(x);
}

}  // namespace

TEST(ReentrantTrapezoid, StagesMatchTrapzdBitForBit)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        Recording classic(c.g, 0.5, -2.0);
        double held = 0.0, held_data = 0.0;
        // Stage numbers in the order a caller uses them, and the odd ones.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, -3, 33, 2}) {
            classic.clear();
            double want = trapzd(parametric, 0.5, -2.0, c.a, c.b, n);
            std::vector<double> want_xs = classic.xs();
            if (n == 1)
                held = held_data = 123.0;  // stage 1 sets it afresh
            classic.clear();
            double got = nuvmath_trapzd_r(parametric, 0.5, -2.0, c.a, c.b, n, &held);
            EXPECT_EQ(classic.xs(), want_xs) << "n = " << n;
            DataCall d{&c, {}};
            double got_data = nuvmath_trapzd_data(with_data, &d, c.a, c.b, n, &held_data);
            EXPECT_TRUE(BitsEqual(got, want)) << "n = " << n << ": " << got << " vs " << want;
            EXPECT_TRUE(BitsEqual(got_data, want)) << "n = " << n;
            EXPECT_TRUE(BitsEqual(held, want));
            EXPECT_TRUE(BitsEqual(held_data, want));
            EXPECT_EQ(d.xs, want_xs);
        }
        EXPECT_TRUE(classic.params_ok());
    }
}

TEST(ReentrantTrapezoid, CallerEstimatesAreIndependent)
{
    // Two integrations interleaved stage by stage, each with its own estimate,
    // give what each gives alone; the classic estimate is not touched.
    const Case &p = kCases[1], &q = kCases[2];
    Recording r(p.g);
    trapzd(parametric, 0, 0, 0.0, 1.0, 1);  // classic estimate: integral of exp over [0, 1], stage 1
    double ep = 0, eq = 0, alone_p[8], alone_q[8];
    DataCall dp{&p, {}}, dq{&q, {}};
    for (int n = 1; n <= 8; n++)
        alone_p[n - 1] = nuvmath_trapzd_data(with_data, &dp, p.a, p.b, n, &ep);
    for (int n = 1; n <= 8; n++)
        alone_q[n - 1] = nuvmath_trapzd_data(with_data, &dq, q.a, q.b, n, &eq);
    for (int n = 1; n <= 8; n++) {
        EXPECT_TRUE(BitsEqual(nuvmath_trapzd_data(with_data, &dp, p.a, p.b, n, &ep), alone_p[n - 1]));
        EXPECT_TRUE(BitsEqual(nuvmath_trapzd_data(with_data, &dq, q.a, q.b, n, &eq), alone_q[n - 1]));
    }
    // Stage 2 of the classic pair still refines the classic stage 1 estimate.
    double fa = 1.0, fb = std::exp(1.0), mid = std::exp(0.5);
    EXPECT_EQ(trapzd(parametric, 0, 0, 0.0, 1.0, 2), ((1.0 - 0.0) * mid / 1.0 + (fb + fa) * (1.0 * 0.5)) * 0.5);
}

TEST(ReentrantSimpson, MatchesIntegrateQsimpSilently)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        Recording r(c.g, -1.5, 7.0);
        double want = 0, got = 0;
        nmtest::Output classic = nmtest::Capture([&] { want = integrate_qsimp(parametric, -1.5, 7.0, c.a, c.b); });
        bool converged = classic.err.empty();
        std::vector<double> want_xs = r.xs();

        r.clear();
        int status = 99;
        nmtest::Output quiet = nmtest::Capture([&] { got = nuvmath_qsimp_r(parametric, -1.5, 7.0, c.a, c.b, &status); });
        EXPECT_EQ(quiet.err, "");
        EXPECT_EQ(quiet.out, "");
        EXPECT_TRUE(BitsEqual(got, want)) << got << " vs " << want;
        EXPECT_EQ(status, converged ? 0 : -1);
        EXPECT_EQ(r.xs(), want_xs);
        EXPECT_TRUE(r.params_ok());

        DataCall d{&c, {}};
        status = 99;
        EXPECT_TRUE(BitsEqual(nuvmath_qsimp_data(with_data, &d, c.a, c.b, &status), want));
        EXPECT_EQ(status, converged ? 0 : -1);
        EXPECT_EQ(d.xs, want_xs);
        EXPECT_TRUE(BitsEqual(nuvmath_qsimp_data(with_data, &d, c.a, c.b, nullptr), want));  // status optional
    }
    // Two of the cases do not converge: both outcomes were compared.
    EXPECT_FALSE(nmtest::Capture([] {
                     Recording r(kCases[4].g);
                     integrate_qsimp(parametric, 0, 0, 0.0, 1.0);
                 }).err.empty());
}

TEST(ReentrantSimpson, LeavesTheClassicEstimateAlone)
{
    // After a classic stage 3 of x^2 on [0, 1], stage 4 refines it. The
    // re-entrant Simpson forms in between must not change what stage 4 gives.
    Recording r([](double x) { return x * x; });
    auto classic_stage4 = [](bool interleave) {
        for (int n = 1; n <= 3; n++)
            trapzd(parametric, 0, 0, 0.0, 1.0, n);
        if (interleave) {
            DataCall d{&kCases[5], {}};
            nuvmath_qsimp_data(with_data, &d, kCases[5].a, kCases[5].b, nullptr);
            nuvmath_qsimp_r(parametric, 0, 0, 0.0, 2.0, nullptr);
            double e = 0;
            nuvmath_trapzd_r(parametric, 0, 0, 0.0, 2.0, 1, &e);
        }
        return trapzd(parametric, 0, 0, 0.0, 1.0, 4);
    };
    double alone = classic_stage4(false);
    EXPECT_TRUE(BitsEqual(classic_stage4(true), alone));
    EXPECT_DOUBLE_EQ(alone, 1.0 / 3.0 + 1.0 / 64.0 / 6.0);
}

TEST(ReentrantSimpson, NestedIntegration)
{
    // The double integral of x*y over [0, 1]^2, the inner integral computed
    // inside the outer integrand: with the classic pair this would corrupt
    // the outer estimate. Simpson is exact on this polynomial.
    struct Outer {
        static double inner(double x, void *y) { return x * *static_cast<double *>(y); }
        static double f(double y, void *) { return nuvmath_qsimp_data(inner, &y, 0.0, 1.0, nullptr); }
    };
    int status = 99;
    EXPECT_DOUBLE_EQ(nuvmath_qsimp_data(Outer::f, nullptr, 0.0, 1.0, &status), 0.25);
    EXPECT_EQ(status, 0);
}

TEST(ReentrantRomberg, MatchesBothClassicRombergForms)
{
    static const Case *current;
    for (const Case &c : kCases) {
        if (c.b < c.a)
            continue;  // the Romberg rules need a positive width
        SCOPED_TRACE(c.name);
        current = &c;
        double (*plain)(double) = [](double x) { return current->g(x); };
        // Stage limits with tolerances that stop early, late or never (eps 0),
        // clamped ones included; runs of 2^26 points are left to the sweep.
        const struct {
            int maxsteps;
            double eps;
        } limits[] = {{-3, 1e-3}, {0, 0.0}, {1, 0.0}, {2, 1e-3}, {5, 1e-10}, {12, 0.0},
                      {16, 1e-10}, {27, 1e-3}, {100, 1e-3}};
        for (const auto &l : limits) {
            int want_status = 7, got_status = 7;
            double want = romberg_int(c.a, c.b - c.a, l.eps, l.maxsteps, plain, &want_status);
            DataCall d{&c, {}};
            double got = nuvmath_romberg_data(with_data, &d, c.a, c.b - c.a, l.eps, l.maxsteps, &got_status);
            EXPECT_TRUE(BitsEqual(got, want)) << "maxsteps " << l.maxsteps << " eps " << l.eps;
            EXPECT_EQ(got_status, want_status);
        }
        Recording r(c.g, 2.0, 3.0);
        double want = integrate_romberg(parametric, 2.0, 3.0, c.a, c.b);
        DataCall d{&c, {}};
        EXPECT_TRUE(BitsEqual(nuvmath_romberg_data(with_data, &d, c.a, c.b - c.a, 1.0e-8, 5, nullptr), want));
        EXPECT_EQ(d.xs, r.xs());
    }
}

// A NULL integrand or estimate is refused: NaN, status -1, nothing written
// or called. A NULL status is allowed everywhere.
TEST(ReentrantForms, NullIntegrandOrEstimateIsRefused)
{
    auto one = [](double, void *) { return 1.0; };
    auto one3 = [](double, double, double) { return 1.0; };
    double estimate = 5.0;
    int status = 7;
    EXPECT_TRUE(std::isnan(nuvmath_trapzd_r(nullptr, 0, 0, 0.0, 1.0, 1, &estimate)));
    EXPECT_TRUE(std::isnan(nuvmath_trapzd_data(nullptr, nullptr, 0.0, 1.0, 1, &estimate)));
    EXPECT_EQ(estimate, 5.0);
    EXPECT_TRUE(std::isnan(nuvmath_trapzd_r(one3, 0, 0, 0.0, 1.0, 1, nullptr)));
    EXPECT_TRUE(std::isnan(nuvmath_trapzd_data(one, nullptr, 0.0, 1.0, 1, nullptr)));
    EXPECT_TRUE(std::isnan(nuvmath_qsimp_r(nullptr, 0, 0, 0.0, 1.0, &status)));
    EXPECT_EQ(status, -1);
    status = 7;
    EXPECT_TRUE(std::isnan(nuvmath_qsimp_data(nullptr, nullptr, 0.0, 1.0, &status)));
    EXPECT_EQ(status, -1);
    status = 7;
    EXPECT_TRUE(std::isnan(nuvmath_romberg_data(nullptr, nullptr, 0.0, 1.0, 1e-8, 5, &status)));
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(std::isnan(nuvmath_qsimp_data(nullptr, nullptr, 0.0, 1.0, nullptr)));
    EXPECT_TRUE(std::isnan(nuvmath_romberg_data(nullptr, nullptr, 0.0, 1.0, 1e-8, 5, nullptr)));
    // With valid arguments the same calls integrate (status optional).
    EXPECT_EQ(nuvmath_qsimp_data(one, nullptr, 0.0, 2.0, nullptr), 2.0);
    EXPECT_EQ(nuvmath_trapzd_data(one, nullptr, 0.0, 2.0, 1, &estimate), 2.0);
}

// Status 0 says two successive estimates agreed, not that they are right:
// (x (x - 1/2) (x - 1))^2 on [0, 1] is 1/840, but the first stages see
// only its zeros.
TEST(ReentrantForms, StatusZeroIsAgreementNotAccuracy)
{
    auto f = [](double x, void *) {
        double p = x * (x - 0.5) * (x - 1.0);
        return p * p;
    };
    int status = 7;
    EXPECT_EQ(nuvmath_qsimp_data(f, nullptr, 0.0, 1.0, &status), 0.0);
    EXPECT_EQ(status, 0);
    status = 7;
    EXPECT_EQ(nuvmath_romberg_data(f, nullptr, 0.0, 1.0, 1e-8, 5, &status), 0.0);
    EXPECT_EQ(status, 0);
    // Over [0, 0.9] the zeros are off the first grids and the rules are right.
    // The antiderivative x^7/7 - x^6/2 + 13 x^5/20 - 3 x^4/8 + x^3/12 (1/840 at 1).
    const double x = 0.9;
    const double want = std::pow(x, 7) / 7 - std::pow(x, 6) / 2 + 13 * std::pow(x, 5) / 20 - 3 * std::pow(x, 4) / 8 +
                        std::pow(x, 3) / 12;
    EXPECT_NEAR(nuvmath_romberg_data(f, nullptr, 0.0, 0.9, 1e-14, 20, &status), want, 1e-14);
    EXPECT_EQ(status, 0);
}
