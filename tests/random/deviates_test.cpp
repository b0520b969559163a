#include "nuvmath.h"
#include "oracle.h"
#include "random/deviates.h"

#include <gtest/gtest.h>
#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <vector>

using nmtest::ExpectStreamsAligned;
using nmtest::Oracle;
using nmtest::Script;

namespace {

// The largest and smallest non-zero uniforms of the 2^-32 grid.
constexpr double kTop = 1.0 - 0x1p-32;
constexpr double kBottom = 0x1p-32;

// Standard normal quantiles Phi^-1(u), computed with mpmath at 50 digits as
// sqrt(2) * erfinv(2u - 1) for the double u shown.
struct Quantile {
    double u, z;
};
const Quantile kQuantiles[] = {
    {2.3283064365386963e-10, -6.230260137989043163},
    {1e-06, -4.7534243088228989573},
    {0.001, -3.0902323061678135354},
    {0.025, -1.9599639845400542118},
    {0.1, -1.2815515655446004353},
    {0.3, -0.52440051270804081597},
    {0.5, 0.0},
    {0.7, 0.52440051270804065631},
    {0.975, 1.9599639845400538556},
    {0.999, 3.0902323061678132778},
    {0.9999999997671694, 6.230260137989043163},
};

// Kolmogorov-Smirnov distance between a sample and a distribution function.
template <class Cdf>
double KsDistance(std::vector<double> x, Cdf cdf)
{
    std::sort(x.begin(), x.end());
    double n = static_cast<double>(x.size()), d = 0.0;
    for (size_t i = 0; i < x.size(); i++) {
        double f = cdf(x[i]);
        d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
    }
    return d;
}

// 1.95 / sqrt(n) is the KS critical value at about the 0.1% level.
constexpr int kSample = 200000;
const double kKsLimit = 1.95 / std::sqrt(static_cast<double>(kSample));

}  // namespace

// ---------------------------------------------------------------- expondev

TEST(Expondev, RedrawsExactZeroAndInvertsTheUniform)
{
    Script s{{0.0, 0.0, 0.25}};
    EXPECT_EQ(nuvmath::expon_deviate(s), std::log(4.0));
    EXPECT_EQ(s.used, 3u);
    // The extremes of the grid: 32 log 2 and about 2^-32 (mpmath values).
    Script hi{{kBottom}}, lo{{kTop}};
    EXPECT_NEAR(nuvmath::expon_deviate(hi), 22.180709777918249901, 4e-15);
    EXPECT_NEAR(nuvmath::expon_deviate(lo), 2.3283064368097468322e-10, 1e-24);
}

TEST(Expondev, FollowsTheStreamOneWordPerCall)
{
    init_genrand(7);
    Oracle o(7);
    for (int i = 0; i < 2000; i++) {
        double u = o.real2();
        while (u == 0.0)
            u = o.real2();
        ASSERT_EQ(expondev(), -std::log(u)) << "call " << i;
    }
    ExpectStreamsAligned(o);
}

TEST(Expondev, IsExponentialWithMeanOne)
{
    init_genrand(31337);
    std::vector<double> x(kSample);
    double sum = 0.0;
    for (double &v : x) {
        v = expondev();
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_GT(v, 0.0);
        sum += v;
    }
    EXPECT_NEAR(sum / kSample, 1.0, 5.0 / std::sqrt(static_cast<double>(kSample)));
    EXPECT_LT(KsDistance(x, [](double v) { return gsl_cdf_exponential_P(v, 1.0); }), kKsLimit);
}

// ---------------------------------------------------------------- gaussdev

TEST(Gaussdev, RejectsTheRimAndTheCentreAndUsesTheSecondUniform)
{
    // Attempt 1: x = -1, y = 0, s = 1 exactly: rejected. Attempt 2: both
    // uniforms 0.5, s = 0: rejected. Attempt 3: x = 0.5, y = 0.25: accepted.
    Script s{{0.0, 0.5, 0.5, 0.5, 0.75, 0.625}};
    double s3 = 0.25 * 0.25 + 0.5 * 0.5;
    EXPECT_EQ(nuvmath::polar_deviate(s), 0.25 * std::sqrt((std::log(s3) * -2.0) / s3));
    EXPECT_EQ(s.used, 6u);
    // Outside the circle in the corner: rejected as well.
    Script c{{0.0, 0.0, 0.25, 0.75}};
    double s4 = 0.5 * 0.5 + 0.5 * 0.5;
    EXPECT_EQ(nuvmath::polar_deviate(c), 0.5 * std::sqrt((std::log(s4) * -2.0) / s4));
    EXPECT_EQ(c.used, 4u);
}

TEST(Gaussdev, FollowsTheStreamTwoWordsPerAttempt)
{
    init_genrand(11);
    Oracle o(11);
    int attempts = 0;
    for (int i = 0; i < 2000; i++) {
        double expected;
        for (;;) {
            attempts++;
            double x = 2.0 * o.real2() - 1.0;
            double y = 2.0 * o.real2() - 1.0;
            double s = y * y + x * x;
            if (s < 1.0 && s != 0.0) {
                expected = y * std::sqrt((std::log(s) * -2.0) / s);
                break;
            }
        }
        ASSERT_EQ(gaussdev(), expected) << "call " << i;
    }
    EXPECT_GT(attempts, 2000);  // some pairs were rejected and redrawn
    ExpectStreamsAligned(o);
}

// A sample of kSample deviates from draw after seeding: finite, mean 0 and
// variance 1 within their sampling error, and close to the normal cdf.
void ExpectStandardNormal(double (*draw)(), unsigned long seed)
{
    init_genrand(seed);
    std::vector<double> x(kSample);
    double sum = 0.0, sq = 0.0;
    for (double &v : x) {
        v = draw();
        ASSERT_TRUE(std::isfinite(v));
        sum += v;
        sq += v * v;
    }
    double tol = 5.0 / std::sqrt(static_cast<double>(kSample));
    EXPECT_NEAR(sum / kSample, 0.0, tol);
    EXPECT_NEAR(sq / kSample, 1.0, 2.0 * tol);
    EXPECT_LT(KsDistance(x, gsl_cdf_ugaussian_P), kKsLimit);
}

TEST(Gaussdev, IsStandardNormal) { ExpectStandardNormal(gaussdev, 271828); }

// ---------------------------------------------------------------- Normal

TEST(Normal, ApproximatesTheNormalQuantile)
{
    for (const Quantile &q : kQuantiles) {
        Script s{{q.u}};
        double z = nuvmath::inverse_normal_deviate(s);
        EXPECT_NEAR(z, q.z, 1.6e-8) << "u = " << q.u;
        EXPECT_EQ(s.used, 1u);
    }
    // Documented values: u = 0.975 and the slight offset at u = 0.5.
    Script a{{0.975}}, b{{0.5}};
    EXPECT_NEAR(nuvmath::inverse_normal_deviate(a), 1.9599639986264121, 4e-16);
    EXPECT_NEAR(nuvmath::inverse_normal_deviate(b), 1.49e-8, 0.01e-8);
}

TEST(Normal, IsOddUpToTheTailSwitch)
{
    // u and 1 - u use the same tail t, so the deviates are exact negatives
    // wherever 1 - u is itself exact, as it is on the 2^-32 grid.
    for (double u : {kBottom, 0x1p-10, 0.125, 1288490189 * 0x1p-32, 0.5 - 0x1p-32}) {
        Script lo{{u}}, hi{{1.0 - u}};
        ASSERT_EQ(1.0 - (1.0 - u), u);
        EXPECT_EQ(nuvmath::inverse_normal_deviate(lo), -nuvmath::inverse_normal_deviate(hi)) << "u = " << u;
    }
}

TEST(Normal, RedrawsExactZero)
{
    Script s{{0.0, 0.0, 0.025}};
    double z = nuvmath::inverse_normal_deviate(s);
    EXPECT_EQ(s.used, 3u);
    EXPECT_NEAR(z, -1.9599639845400542118, 1.6e-8);
}

TEST(Normal, FollowsTheStreamOneWordPerCall)
{
    init_genrand(13);
    Oracle o(13);
    for (int i = 0; i < 2000; i++) {
        Script one{{o.real2()}};
        ASSERT_EQ(Normal(), nuvmath::inverse_normal_deviate(one)) << "call " << i;
    }
    ExpectStreamsAligned(o);
}

TEST(Normal, IsStandardNormal) { ExpectStandardNormal(Normal, 161803); }

// ---------------------------------------------------------------- together

TEST(Deviates, ReproduceAfterTheSameSeeding)
{
    unsigned long key[3] = {5, 6, 7};
    auto run = [&key] {
        init_by_array(key, 3);
        std::vector<double> r;
        for (int i = 0; i < 500; i++) {
            r.push_back(Normal());
            r.push_back(gaussdev());
            r.push_back(expondev());
        }
        return r;
    };
    std::vector<double> a = run(), b = run();
    EXPECT_EQ(a, b);
}
