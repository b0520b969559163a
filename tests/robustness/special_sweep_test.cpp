// Special functions over hostile arguments: the incomplete gamma and beta
// family may print its messages and end the process only where documented;
// the Bessel, Hermite and multivariate log-gamma functions print nothing and
// always return, with the results the header documents for the open cases.
#include "nuvmath.h"
#include "sweep.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace nmtest;

namespace {

const std::string kErr12 = Literal("\n ERROR12: Invalid arguments in gammp(). \n");
const std::string kErr13 = "\n ERROR13: Invalid arguments in gammq\\(\\): a:[-+.0-9a-z]+ x:[-+.0-9a-z]+\\. \n";
const std::string kErr14 = Literal("\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n");
const std::string kErr15 = "\n ERROR15: x < 0.0 in routine gser(). \n\n";
const std::string kErr16 = Literal("\n ERROR16: 'a' param too large, ITMAX too small in gser(). \n\n");
const std::string kBetacf = "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n";

std::string betai_message(double x)
{
    char b[128];
    snprintf(b, sizeof b, "\n\n ERROR: 0.0 < 'x' = %12.3e > 1.0 in routine betai \n", x);
    return b;
}

// Where the Bessel sums are about to overflow, and beyond.
const std::vector<double> &BesselReals()
{
    static const std::vector<double> v = [] {
        std::vector<double> r = Reals();
        for (double x : {3.75, 100.0, 700.0, 714.0, 720.0, 775.0, 800.0, 1234.5, 1e4})
            r.insert(r.end(), {x, -x});
        return r;
    }();
    return v;
}

// Orders up to 1e5. Hermite and bessi take time in proportion to the order
// (n and about 2n steps), MultivarLnGamma to the dimension (p calls of GSL's
// log-gamma): orders and dimensions near INT_MAX are legitimately slow (some
// seconds to minutes a call) and stay outside the time bound.
const std::vector<int> &Orders()
{
    static const std::vector<int> v = [] {
        std::vector<int> r = Ints();
        r.push_back(100000);
        return r;
    }();
    return v;
}

}  // namespace

TEST(SpecialSweep, IncompleteGammaPrintsOnlyItsMessages)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Batch p = Grid("gammp", [](double a, double x) { (void)gammp(a, x); }, NoExit(), Reals(), Reals());
    p.allowed_err = {kErr12, kErr14, kErr16};
    Sweep(p);

    Batch q = Grid("gammq", [](double a, double x) { (void)gammq(a, x); }, NoExit(), Reals(), Reals());
    q.allowed_err = {kErr13, kErr14, kErr16};
    Sweep(q);

    Batch u = Grid("UpperIncompleteGamma", [](double a, double x) { (void)UpperIncompleteGamma(a, x); }, NoExit(),
                   Reals(), Reals());
    u.allowed_err = {kErr13, kErr14, kErr16};
    Sweep(u);

    Batch c = Grid("gcf", [](double a, double x) { (void)gcf(a, x); }, NoExit(), Reals(), Reals());
    c.allowed_err = {kErr14};
    Sweep(c);
}

TEST(SpecialSweep, GserEndsTheProcessExactlyForNegativeX)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Batch s = Grid(
        "gser", [](double a, double x) { (void)gser(a, x); },
        [](double, double x) {
            Exits e;
            if (x < 0)
                e = {{{"", kErr15}}, true};
            return e;
        },
        Reals(), Reals());
    s.allowed_err = {kErr16};
    Sweep(s);
}

TEST(SpecialSweep, BetaFunctionsEndTheProcessOnlyThroughTheirMessages)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // Every exit costs a child of its own, so the parameter grid is a little
    // smaller than the reals of the other batches.
    const std::vector<double> params = {0.0, -0.0, kDenorm, 1e-300, -1.5, 0.5, 1.0, 2.5, 30.0, 1e300, kInf, kNaN};
    // Inside [0, 1] (and NaN, which is not outside) the only exit is the
    // continued fraction's failure to converge.
    const std::vector<double> inside = {0.0, -0.0, kDenorm, 1e-300, 1e-9, 0.25, 0.5, 0.999, 1.0 - 0x1p-53, 1.0, kNaN};
    Sweep(Grid(
        "betai inside [0, 1]", [](double a, double b, double x) { (void)betai(a, b, x); },
        [](double, double, double) { return Exits{{{"", kBetacf}}, false}; }, params, params, inside));
    // Outside it, betai must end the process with its own message at once,
    // whatever a and b are.
    const std::vector<double> outside = {-1.0, -kDenorm, -1e300, -kInf, 1.0 + 0x1p-52, 1.5, 1e300, kInf};
    Sweep(Grid(
        "betai outside [0, 1]", [](double a, double b, double x) { (void)betai(a, b, x); },
        [](double, double, double x) { return Exits{{{"", betai_message(x)}}, true}; },
        std::vector<double>{0.5, -1.0, 1e300, kNaN}, std::vector<double>{2.0, 0.0, kInf, kNaN}, outside));

    Sweep(Grid(
        "betacf", [](double a, double b, double x) { (void)betacf(a, b, x); },
        [](double, double, double) { return Exits{{{"", kBetacf}}, false}; }, params, params,
        std::vector<double>{-1.0, 0.0, 0.25, 0.5, 0.999, 1.0, 1.5, kNaN}));

    Sweep(Grid("beta", [](double a, double b) { (void)beta(a, b); }, NoExit(), Reals(), Reals()));
}

TEST(SpecialSweep, BesselHermiteAndLnGammaReturnSilently)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    Sweep(Grid(
        "Hermite",
        [](int n, double x) {
            double h = Hermite(n, x);
            if (n < 0)
                Check(h == 0.0 && !signbit(h), "Hermite of a negative order is 0.0");
        },
        NoExit(), Orders(), Reals()));

    Sweep(Grid("BesselI", [](double nu, double x) { (void)BesselI(nu, x); }, NoExit(), BesselReals(), BesselReals()));
    Sweep(Grid("BesselI0", [](double x) { (void)BesselI0(x); }, NoExit(), BesselReals()));
    Sweep(Grid("BesselI1", [](double x) { (void)BesselI1(x); }, NoExit(), BesselReals()));
    Sweep(Grid("bessi0", [](double x) { (void)bessi0(x); }, NoExit(), BesselReals()));
    Sweep(Grid("bessi1", [](double x) { (void)bessi1(x); }, NoExit(), BesselReals()));

    Sweep(Grid(
        "Izero",
        [](double x) {
            double r = Izero(x);
            if (isnan(x))
                Check(isnan(r), "Izero(NaN) is NaN");
            else if (fabs(x) >= 720.0)
                Check(r == kInf, "Izero beyond the overflow of its sum is +inf");
        },
        NoExit(), BesselReals()));

    Sweep(Grid(
        "bessi",
        [](int n, double x) {
            double r = bessi(n, x);
            if (n < 0)
                Check(r == 0.0, "bessi of a negative order is 0.0");
            else if (n >= 2 && !isnan(x) && fabs(x) >= 720.0)
                Check(r == ((x < 0 && n % 2 == 1) ? -kInf : kInf),
                      "bessi where Izero overflows is +inf, negated for x < 0 and odd n");
        },
        NoExit(), Orders(), BesselReals()));

    std::vector<int> dims = {INT_MIN, -3, -1, 0, 1, 2, 3, 7, 1000};
    Sweep(Grid(
        "MultivarLnGamma",
        [](int p, double a) {
            double r = MultivarLnGamma(p, a);
            if (p == 0)
                Check(r == 0.0, "MultivarLnGamma of dimension 0 is 0");
        },
        NoExit(), dims, Reals()));
}
