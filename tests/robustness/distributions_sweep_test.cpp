// Distributions over hostile parameters, points and probabilities: no
// function ends the process or prints anything but InBeta's warning, every
// call ends within the bound, and the results the header documents for the
// open cases hold.
#include "nuvmath.h"
#include "sweep.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace nmtest;

namespace {

const std::string kInBetaWarning = Literal("    WARNING989: Maximum iterations in InBeta\n");

// Works on its own copy of the batch and replaces its list of allowed output. Each sweep in these
// tests passes through here, so InBeta's warning is accepted even where InBeta is reached from
// inside another function.
Batch quiet(Batch b)
{
    b.allowed_out = {kInBetaWarning};
    return b;
}

// The stepping inverses walk one integer per cdf evaluation from the mean, so
// their time grows with the spread of the distribution (about sqrt(mean)
// steps). These parameters are legitimately slow and stay outside the time
// bound; the grids below stop short of them.
//   idfBinomial(n, p, u)  with n*p(1-p) above about 1e12 (n = LONG_MAX, p = 0.5)
//   idfPascal(n, p, u)    with a spread sqrt(n*p)/(1-p) above about 1e5 (n = LONG_MAX; n = 1e6 with
//                         p = 0.999 takes 2 to 7 s a call, p = 1 - 2^-53 far longer)
//   idfPoisson(m, u)      with m above about 1e12 (m = 1e300)
const std::vector<long> kSearchCounts = {LONG_MIN, -1000000, -1, 0, 1, 2, 7, 1000, 1000000};
// The largest finite positive mean is 1e6, which by the estimate above costs about 1000 steps. The
// zero, negative, infinite and NaN entries test how the search ends when the mean gives it no
// useful starting point.
const std::vector<double> kSearchMeans = {0.0, -0.0, kDenorm, 1e-300, -1e-300, -1.5, 0.5, 1.0, 30.0,
                                          1e6, -1e300, kInf, -kInf, kNaN};

// Checks the result only for u of 1 or more. A NaN u fails the comparison and is not checked, and
// for smaller u the sweep still watches for exits, output and time.
void check_search_top(long r, double u, long at_one, const char *what)
{
    if (u >= 1.0)
        Check(r == at_one, what);
}

}  // namespace

TEST(DistributionsSweep, SupportFunctions)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // Where a result is cast to void, no value is claimed for it: the call only has to return in
    // time, without exiting or printing anything not allowed.
    Sweep(quiet(Grid("LogFactorial", [](long n) { (void)LogFactorial(n); }, NoExit(), Longs())));
    Sweep(quiet(Grid(
        "LogChoose",
        [](long n, long m) {
            // The rule holds for whatever n the grid supplies, negative ones included; the result
            // for a positive m is left open.
            double r = LogChoose(n, m);
            if (m <= 0)
                Check(r == 0.0, "LogChoose(n, m <= 0) is exactly 0.0");
        },
        NoExit(), Longs(), Longs())));
    Sweep(quiet(Grid("InGamma", [](double a, double x) { (void)InGamma(a, x); }, NoExit(), Reals(), Reals())));
    // NaN never equals itself, so a plain == would fail at points where both functions agree on
    // NaN.
    Sweep(quiet(Grid(
        "InGammaP", [](double a, double x) { Check(EqualOrBothNaN(InGammaP(a, x), InGamma(a, x)), "InGammaP equals InGamma"); },
        NoExit(), Reals(), Reals())));
    Sweep(quiet(Grid("InGammaQ", [](double a, double x) { (void)InGammaQ(a, x); }, NoExit(), Reals(), Reals())));
    Sweep(quiet(Grid("InBeta", [](double a, double b, double x) { (void)InBeta(a, b, x); }, NoExit(), Reals(),
                   Reals(), Probs())));
}

TEST(DistributionsSweep, ClosedFormDiscrete)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(quiet(Grid(
        "Bernoulli",
        [](double p, long x, double u) {
            // Every x other than 0 counts as a success, negative ones too: with p = 0.25, x = 0
            // gives 0.75 while x = 7 and x = -1 both give 0.25. A p outside 0 to 1 follows the
            // same formula unclamped.
            Check(EqualOrBothNaN(pdfBernoulli(p, x), x == 0 ? 1 - p : p), "pdfBernoulli is 1 - p at 0, p elsewhere");
            Check(EqualOrBothNaN(cdfBernoulli(p, x), x == 0 ? 1 - p : 1.0), "cdfBernoulli is 1 - p at 0, 1 elsewhere");
            // With p = 0.25, u = 0.5 gives 0 and u = 0.75 gives 1. If p or u is NaN the comparison
            // is false, so 1 is expected.
            Check(idfBernoulli(p, u) == (u < 1 - p ? 0 : 1), "idfBernoulli is 0 only when u < 1 - p");
        },
        NoExit(), Probs(), Longs(), Probs())));
    // The number of calls is the product of the four list lengths, so x gets a short list of its
    // own instead of Longs().
    Sweep(quiet(Grid(
        "Equilikely",
        [](long a, long b, long x, double u) {
            (void)pdfEquilikely(a, b, x);
            (void)cdfEquilikely(a, b, x);
            long r = idfEquilikely(a, b, u);
            if (isnan(u))
                Check(r == a, "idfEquilikely with a NaN product gives a");
        },
        NoExit(), Longs(), Longs(), std::vector<long>{LONG_MIN, -1, 0, 3, LONG_MAX}, Probs())));
    Sweep(quiet(Grid(
        "Geometric",
        [](double p, long x, double u) {
            (void)pdfGeometric(p, x);
            (void)cdfGeometric(p, x);
            long r = idfGeometric(p, u);
            // For p strictly between 0 and 1 the cdf stays below 1 at each finite x, so u = 1 has
            // no finite answer and the result must saturate. The end points p = 0 and p = 1 are
            // left open.
            if (isnan(u) || isnan(p))
                Check(r == 0, "idfGeometric of a NaN quotient is 0");
            else if (u == 1.0 && p > 0 && p < 1)
                Check(r == LONG_MAX, "idfGeometric(p, 1) is LONG_MAX");
        },
        NoExit(), Probs(), Longs(), Probs())));
}

TEST(DistributionsSweep, BinomialPascalPoisson)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(quiet(Grid("pdfBinomial", [](long n, double p, long x) { (void)pdfBinomial(n, p, x); }, NoExit(), Longs(),
                   Probs(), Longs())));
    Sweep(quiet(Grid(
        "cdfBinomial",
        [](long n, double p, long x) {
            // The condition does not look at p, so exactly 1.0 is required even for a NaN p or a
            // negative n.
            double c = cdfBinomial(n, p, x);
            if (x >= n)
                Check(c == 1.0, "cdfBinomial is 1.0 for x >= n");
        },
        NoExit(), Longs(), Probs(), Longs())));
    Sweep(quiet(Grid(
        "idfBinomial",
        [](long n, double p, double u) {
            // The support ends at n, so n = 7 with u = 1 must give 7; n = -1 must give 0 rather
            // than a negative count.
            check_search_top(idfBinomial(n, p, u), u, n < 0 ? 0 : n, "idfBinomial(n, p, u >= 1) is n (0 if n < 0)");
        },
        NoExit(), kSearchCounts, Probs(), Probs())));

    Sweep(quiet(Grid("pdfPascal", [](long n, double p, long x) { (void)pdfPascal(n, p, x); }, NoExit(), Longs(),
                   Probs(), Longs())));
    Sweep(quiet(Grid("cdfPascal", [](long n, double p, long x) { (void)cdfPascal(n, p, x); }, NoExit(), Longs(),
                   Probs(), Longs())));
    // Among the values below 1, p stops at 0.9: with n = 1000000 the spread is sqrt(900000) / 0.1,
    // about 9500, well under the 1e5 named above. Moving p closer to 1 would break the time bound.
    std::vector<double> pascal_p = {-1.0, -0.0, 0.0, kDenorm, 1e-300, 1e-9, 0.25, 0.5, 0.9, 1.0, 1.5,
                                    kInf, -kInf, kNaN};
    Sweep(quiet(Grid(
        "idfPascal",
        [](long n, double p, double u) {
            // Unlike the binomial, this distribution has no largest value, so LONG_MAX stands for
            // the top, whatever n and p are.
            check_search_top(idfPascal(n, p, u), u, LONG_MAX, "idfPascal(n, p, u >= 1) is LONG_MAX");
        },
        NoExit(), kSearchCounts, pascal_p, Probs())));

    // The pdf and cdf take the full Reals() grid; only the stepping inverse below needs the
    // shorter list of means.
    Sweep(quiet(Grid("pdfPoisson", [](double m, long x) { (void)pdfPoisson(m, x); }, NoExit(), Reals(), Longs())));
    Sweep(quiet(Grid("cdfPoisson", [](double m, long x) { (void)cdfPoisson(m, x); }, NoExit(), Reals(), Longs())));
    Sweep(quiet(Grid(
        "idfPoisson",
        [](double m, double u) {
            check_search_top(idfPoisson(m, u), u, LONG_MAX, "idfPoisson(m, u >= 1) is LONG_MAX");
        },
        NoExit(), kSearchMeans, Probs())));
}

TEST(DistributionsSweep, ClosedFormContinuous)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // Sweeps a pdf, cdf and inverse that share one signature. The third argument serves as a point
    // for the first two and as a probability for the inverse, so a single Probs() axis covers both
    // uses.
    auto three = [](const char *name, double (*pdf)(double, double, double), double (*cdf)(double, double, double),
                    double (*idf)(double, double, double)) {
        Sweep(quiet(Grid(
            name,
            [pdf, cdf, idf](double a, double b, double x) {
                (void)pdf(a, b, x);
                (void)cdf(a, b, x);
                (void)idf(a, b, x);
            },
            NoExit(), Reals(), Reals(), Probs())));
    };
    three("Uniform", pdfUniform, cdfUniform, idfUniform);
    Sweep(quiet(Grid(
        "Exponential",
        [](double m, double x) {
            (void)pdfExponential(m, x);
            (void)cdfExponential(m, x);
            (void)idfExponential(m, x);
        },
        NoExit(), Reals(), Probs())));
}

TEST(DistributionsSweep, NewtonInverses)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // The Newton iteration in the inverses must stop even for orders, scales and probabilities
    // that have no solution, so the time bound is the main check here.
    Sweep(quiet(Grid(
        "Erlang",
        [](long n, double b, double u) {
            (void)pdfErlang(n, b, u);
            (void)cdfErlang(n, b, u);
            (void)idfErlang(n, b, u);
        },
        NoExit(), Longs(), Reals(), Probs())));
    Sweep(quiet(Grid(
        "Chisquare",
        [](long n, double u) {
            (void)pdfChisquare(n, u);
            (void)cdfChisquare(n, u);
            (void)idfChisquare(n, u);
        },
        NoExit(), Longs(), Probs())));
    Sweep(quiet(Grid(
        "Student",
        [](long n, double u) {
            (void)pdfStudent(n, u);
            // The cdf call stands left of ||, so it also runs for n <= 0, where its value is left
            // open. For n >= 1 symmetry about 0 makes one half the exact answer.
            Check(cdfStudent(n, 0.0) == 0.5 || n <= 0, "cdfStudent(n, 0) is exactly 0.5");
            (void)cdfStudent(n, u);
            double r = idfStudent(n, u);
            if (u == 0.5 && n >= 1)
                Check(r == 0.0, "idfStudent(n, 0.5) is exactly 0");
        },
        NoExit(), Longs(), Probs())));
    Sweep(quiet(Grid(
        "Normal",
        [](double m, double s, double u) {
            (void)pdfNormal(m, s, u);
            (void)cdfNormal(m, s, u);
            // These conditions keep (m - m) / s at zero: an infinite m would give inf - inf and s
            // = 0 would give 0 / 0, both NaN. A negative s stays in, since zero divided by it is
            // still zero.
            if (isfinite(m) && isfinite(s) && s != 0)
                Check(cdfNormal(m, s, m) == 0.5, "cdfNormal(m, s, m) is exactly 0.5");
            double r = idfNormal(m, s, u);
            // At u = 0.5 the standard normal quantile is 0, so any finite s, zero or negative too,
            // must leave m unchanged. An infinite s is excluded because inf * 0 is NaN. The second
            // half accepts a NaN m, which == would reject.
            if (u == 0.5 && isfinite(s))
                Check(r == m || (isnan(m) && isnan(r)), "idfNormal(m, s, 0.5) is exactly m");
        },
        NoExit(), Reals(), Reals(), Probs())));
    Sweep(quiet(Grid(
        "Lognormal",
        [](double a, double b, double u) {
            (void)pdfLognormal(a, b, u);
            (void)cdfLognormal(a, b, u);
            (void)idfLognormal(a, b, u);
        },
        NoExit(), Reals(), Reals(), Probs())));
}
