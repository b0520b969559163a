// The accurate incomplete gamma and beta ratios and distributions of
// nuvmath_ext.h against mpmath at 50 digits (tests/special/accurate_reference.inc,
// made by scripts/gen_accurate_tables.py), with their monotonicity in x and
// their inverses.
#include "nuvmath_ext.h"
#include "discrete_rule.h"
#include "tolerance.h"

#include <gtest/gtest.h>

#include <float.h>
#include <math.h>

#include <functional>
#include <map>
#include <string>

namespace {

struct Row {
    const char *name;
    double a0, a1, a2;
    double want;
};

const Row kRows[] = {
#include "accurate_reference.inc"
};

// The target of the accurate forms: 1e-13 relative for a normal result; a
// subnormal one within a few units of its last place (8 of the smallest).
const double kTarget = 1e-13;
const double kSubnormalSlack = 8 * 4.9406564584124654e-324;

using Fn = std::function<double(double, double, double)>;

const std::map<std::string, Fn> &functions()
{
    static const std::map<std::string, Fn> m = {
        {"gamma_p", [](double a, double x, double) { return nuvmath_gamma_p(a, x); }},
        {"gamma_q", [](double a, double x, double) { return nuvmath_gamma_q(a, x); }},
        {"beta_i", [](double a, double b, double x) { return nuvmath_beta_i(a, b, x); }},
        {"beta_ic", [](double a, double b, double x) { return nuvmath_beta_ic(a, b, x); }},
        {"normal_cdf", nuvmath_normal_cdf},
        {"normal_sf", nuvmath_normal_sf},
        {"normal_pdf", nuvmath_normal_pdf},
        {"lognormal_cdf", nuvmath_lognormal_cdf},
        {"lognormal_sf", nuvmath_lognormal_sf},
        {"lognormal_pdf", nuvmath_lognormal_pdf},
        {"poisson_cdf", [](double m, double k, double) { return nuvmath_poisson_cdf(m, k); }},
        {"poisson_sf", [](double m, double k, double) { return nuvmath_poisson_sf(m, k); }},
        {"poisson_pmf", [](double m, double k, double) { return nuvmath_poisson_pmf(m, k); }},
        {"chisquare_cdf", [](double n, double x, double) { return nuvmath_chisquare_cdf(n, x); }},
        {"chisquare_sf", [](double n, double x, double) { return nuvmath_chisquare_sf(n, x); }},
        {"chisquare_pdf", [](double n, double x, double) { return nuvmath_chisquare_pdf(n, x); }},
        {"erlang_cdf", [](double n, double b, double x) { return nuvmath_erlang_cdf(static_cast<long>(n), b, x); }},
        {"erlang_sf", [](double n, double b, double x) { return nuvmath_erlang_sf(static_cast<long>(n), b, x); }},
        {"erlang_pdf", [](double n, double b, double x) { return nuvmath_erlang_pdf(static_cast<long>(n), b, x); }},
        {"exponential_cdf", [](double m, double x, double) { return nuvmath_exponential_cdf(m, x); }},
        {"exponential_sf", [](double m, double x, double) { return nuvmath_exponential_sf(m, x); }},
        {"exponential_pdf", [](double m, double x, double) { return nuvmath_exponential_pdf(m, x); }},
        {"binomial_cdf", [](double n, double p, double k) { return nuvmath_binomial_cdf(static_cast<long>(n), p, k); }},
        {"binomial_sf", [](double n, double p, double k) { return nuvmath_binomial_sf(static_cast<long>(n), p, k); }},
        {"binomial_pmf", [](double n, double p, double k) { return nuvmath_binomial_pmf(static_cast<long>(n), p, k); }},
        {"pascal_cdf", [](double n, double p, double k) { return nuvmath_pascal_cdf(static_cast<long>(n), p, k); }},
        {"pascal_sf", [](double n, double p, double k) { return nuvmath_pascal_sf(static_cast<long>(n), p, k); }},
        {"pascal_pmf", [](double n, double p, double k) { return nuvmath_pascal_pmf(static_cast<long>(n), p, k); }},
        {"student_cdf", [](double n, double x, double) { return nuvmath_student_cdf(n, x); }},
        {"student_sf", [](double n, double x, double) { return nuvmath_student_sf(n, x); }},
        {"student_pdf", [](double n, double x, double) { return nuvmath_student_pdf(n, x); }},
        {"geometric_cdf", [](double p, double k, double) { return nuvmath_geometric_cdf(p, k); }},
        {"geometric_sf", [](double p, double k, double) { return nuvmath_geometric_sf(p, k); }},
        {"geometric_pmf", [](double p, double k, double) { return nuvmath_geometric_pmf(p, k); }},
        {"binomial_idf", [](double n, double p, double u) { return nuvmath_binomial_idf(static_cast<long>(n), p, u); }},
        {"binomial_isf", [](double n, double p, double q) { return nuvmath_binomial_isf(static_cast<long>(n), p, q); }},
        {"pascal_idf", [](double n, double p, double u) { return nuvmath_pascal_idf(static_cast<long>(n), p, u); }},
        {"pascal_isf", [](double n, double p, double q) { return nuvmath_pascal_isf(static_cast<long>(n), p, q); }},
        {"poisson_idf", [](double m, double u, double) { return nuvmath_poisson_idf(m, u); }},
        {"poisson_isf", [](double m, double q, double) { return nuvmath_poisson_isf(m, q); }},
        {"geometric_idf", [](double p, double u, double) { return nuvmath_geometric_idf(p, u); }},
        {"geometric_isf", [](double p, double q, double) { return nuvmath_geometric_isf(p, q); }},
        {"bernoulli_idf", [](double p, double u, double) { return nuvmath_bernoulli_idf(p, u); }},
        {"bernoulli_isf", [](double p, double q, double) { return nuvmath_bernoulli_isf(p, q); }},
        {"equilikely_idf",
         [](double a, double b, double u) { return nuvmath_equilikely_idf(static_cast<long>(a), static_cast<long>(b), u); }},
        {"equilikely_isf",
         [](double a, double b, double q) { return nuvmath_equilikely_isf(static_cast<long>(a), static_cast<long>(b), q); }},
    };
    return m;
}

// A discrete inverse's row holds its exact answer (an integer below 2^53).
bool is_discrete_inverse(const std::string &name)
{
    const std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : "";
    return tail == "_idf" || tail == "_isf";
}

bool meets_target(double got, double want)
{
    if (want == 0 || fabs(want) < DBL_MIN)
        return fabs(got - want) <= kSubnormalSlack;
    return fabs(got - want) <= kTarget * fabs(want);
}

}  // namespace

TEST(AccurateReference, EveryRowMeetsTheTarget)
{
    int checked = 0;
    for (const Row &r : kRows) {
        auto it = functions().find(r.name);
        ASSERT_NE(it, functions().end()) << r.name;
        double got = it->second(r.a0, r.a1, r.a2);
        EXPECT_TRUE(is_discrete_inverse(r.name) ? got == r.want : meets_target(got, r.want)) << "nuvmath_" << r.name << "(" << nmtest::Str(r.a0) << ", "
                                               << nmtest::Str(r.a1) << ", " << nmtest::Str(r.a2) << ") = "
                                               << nmtest::Str(got) << ", expected " << nmtest::Str(r.want);
        checked++;
    }
    EXPECT_GT(checked, 300);
}

// The incomplete beta where the expansions for large parameters meet the
// other methods: for two large parameters, both sides (1e-9 relative apart) of
// the edge in the tails (|eta| = 1.25 on the scale of the smaller parameter, or
// an exponent of 700), of the smaller parameter's 100 and of a + b = 1000, and
// near the mean at parameters up to 1e13; for one large parameter, the rows
// below. References: mpmath at 50 digits, the density's tail by quadrature
// where betainc does not converge (beta_tails in
// scripts/accuracy_lib/accurate_references.py gives the same doubles).
TEST(AccurateReference, BetaAcrossTheLargeParameterEdges)
{
    const double rows[][5] = {
        {100, 900, 0.021586863488237282, 5.6566377542069906e-36, 1.0},
        {100, 900, 0.02158686353141101, 5.656638663945806e-36, 1.0},
        {100, 900, 0.2569838756168712, 1.0, 2.8134692945803977e-36},
        {100, 900, 0.25698387613083895, 1.0, 2.8134680966247162e-36},
        {1000.0, 1000.0, 0.14524138852291363, 1.238889298947065e-306, 1.0},
        {1000.0, 1000.0, 0.1452413888133964, 1.2388913567133103e-306, 1.0},
        {1000.0, 1000.0, 0.8547586104770865, 1.0, 1.2388963829135018e-306},
        {1000.0, 1000.0, 0.8547586121866038, 1.0, 1.2388842727738007e-306},
        {3000.0, 1000000000.0, 1.3882081908836603e-06, 1.3359388130108635e-306, 1.0},
        {3000.0, 1000000000.0, 1.3882081936600768e-06, 1.335943121820619e-306, 1.0},
        {3000.0, 1000000000.0, 5.5402961238661815e-06, 1.0, 8.473609009941367e-307},
        {3000.0, 1000000000.0, 5.540296134946774e-06, 1.0, 8.473565921663904e-307},
        {1000000.0, 200, 0.9994368379979326, 2.1396092375402176e-70, 1.0},
        {1000000.0, 200, 0.9994368399968062, 2.142383102571192e-70, 1.0},
        {1000000.0, 200, 0.999958562916549, 1.0, 4.936989031885926e-70},
        {1000000.0, 200, 0.9999585649164663, 1.0, 4.8992891280893503e-70},
        {20000.0, 30000.0, 0.3204352750815364, 1.0823701238162736e-306, 1.0},
        {20000.0, 30000.0, 0.320435275722407, 1.0823828051908923e-306, 1.0},
        {20000.0, 30000.0, 0.4832666581884627, 1.0, 1.0342302136596119e-306},
        {20000.0, 30000.0, 0.48326665915499606, 1.0, 1.0342135361702662e-306},
        {99.99, 10000.0, 0.006944597183734764, 0.000438512007239984, 0.99956148799276},
        {99.99, 10000.0, 0.010392578571699092, 0.7001120234384799, 0.2998879765615201},
        {100.01, 10000.0, 0.0069462709991113866, 0.0004385781485535789, 0.9995614218514465},
        {100.01, 10000.0, 0.010394586959918274, 0.7001111340648328, 0.2998888659351672},
        {499.99, 499.99, 0.45256536074871007, 0.0013234048689083147, 0.9986765951310916},
        {499.99, 499.99, 0.5079057732085484, 0.6914294588810715, 0.3085705411189284},
        {500.01, 500.01, 0.4525663094320083, 0.0013234059246594156, 0.9986765940753406},
        {500.01, 500.01, 0.5079056150946653, 0.6914294602009639, 0.30857053979903615},
        {10000000000000.0, 3000000000000.0, 0.7692307692, 0.49989490647266466, 0.5001050935273353},
        {45000000.0, 45000000.0, 0.49999, 0.4247577463815189, 0.5752422536184811},
        {2000000000.0, 70000.0, 0.9999651, 0.7722121477103076, 0.22778785228969248},
        // one parameter of 900 or more, the other below 100 (the series of
        // incomplete gamma functions): both sides of 100 and of 900, the
        // Student-like b = 1/2 up to a = 5e11, a tiny b, far tails
        {10000.0, 99.9, 0.9881394959574525, 0.02779282454991764, 0.9722071754500824},
        {10000.0, 99.9, 0.9907980739089262, 0.7529113366278158, 0.24708866337218416},
        {10000.0, 100.1, 0.988117978284104, 0.02778792633076948, 0.9722120736692306},
        {10000.0, 100.1, 0.9907791371012616, 0.7529164655720485, 0.2470835344279515},
        {900.5, 99.4, 0.8816747633715587, 0.027102111586134903, 0.9728978884138652},
        {900.5, 99.4, 0.9072104124779203, 0.7534867454946204, 0.2465132545053796},
        {899.5, 99.4, 0.8815573634918, 0.027101289853205316, 0.9728987101467946},
        {899.5, 99.4, 0.9071171512291665, 0.753487436625093, 0.24651256337490698},
        {200000.0, 0.5, 0.999990428982632, 0.050390398191962185, 0.9496096018080378},
        {200000.0, 0.5, 0.9999999748645163, 0.9201295458850822, 0.0798704541149178},
        {500000000000.0, 0.5, 0.9999999999961716, 0.05039155353042215, 0.9496084464695779},
        {500000000000.0, 0.5, 0.99999999999999, 0.9203760593890589, 0.07962394061094114},
        {3000000000.0, 0.001, 0.9999999999785849, 0.0022293311232500176, 0.99777066887675},
        {1000000.0, 20, 0.9999710564008754, 0.03334922749483045, 0.9666507725051695},
        {1000000.0, 20, 0.9999831307996828, 0.746856345670497, 0.25314365432950303},
        {1000.0, 0.5, 0.9, 9.816333152380935e-48, 1.0},
        {0.5, 200000.0, 2.5e-06, 0.682689492137464, 0.317310507862536},
        {920.0, 5.0, 0.5, 2.1371018228575694e-268, 1.0},
        {3000.0, 40.0, 0.93, 7.944509461759734e-51, 1.0},
        {40.0, 3000.0, 0.0625, 1.0, 2.8657382389799913e-42},
    };
    for (const auto &r : rows) {
        double i = nuvmath_beta_i(r[0], r[1], r[2]), ic = nuvmath_beta_ic(r[0], r[1], r[2]);
        EXPECT_TRUE(meets_target(i, r[3])) << "beta_i(" << nmtest::Str(r[0]) << ", " << nmtest::Str(r[1]) << ", "
                                           << nmtest::Str(r[2]) << ") = " << nmtest::Str(i);
        EXPECT_TRUE(meets_target(ic, r[4])) << "beta_ic(" << nmtest::Str(r[0]) << ", " << nmtest::Str(r[1]) << ", "
                                            << nmtest::Str(r[2]) << ") = " << nmtest::Str(ic);
    }
}

// Every cdf is non-decreasing and every sf non-increasing along a fine grid
// through the mean, across the switches between methods.
TEST(AccurateTails, MonotoneInX)
{
    struct Case {
        const char *what;
        std::function<double(double)> cdf, sf;
        double lo, hi;
    };
    const Case cases[] = {
        {"gamma a=12.5", [](double x) { return nuvmath_gamma_p(12.5, x); }, [](double x) { return nuvmath_gamma_q(12.5, x); }, 0.1, 40},
        {"gamma a=1e6", [](double x) { return nuvmath_gamma_p(1e6, x); }, [](double x) { return nuvmath_gamma_q(1e6, x); }, 4e5, 1.6e6},
        {"gamma a=0.3", [](double x) { return nuvmath_gamma_p(0.3, x); }, [](double x) { return nuvmath_gamma_q(0.3, x); }, 1e-3, 5},
        {"poisson m=1e5", [](double k) { return nuvmath_poisson_cdf(1e5, floor(k)); }, [](double k) { return nuvmath_poisson_sf(1e5, floor(k)); }, 98000, 102000},
        {"binomial n=1e6", [](double k) { return nuvmath_binomial_cdf(1000000, 0.5, floor(k)); }, [](double k) { return nuvmath_binomial_sf(1000000, 0.5, floor(k)); }, 497000, 503000},
        {"student n=1e11", [](double x) { return nuvmath_student_cdf(1e11, x); }, [](double x) { return nuvmath_student_sf(1e11, x); }, -8, 8},
        {"normal", [](double x) { return nuvmath_normal_cdf(0, 1, x); }, [](double x) { return nuvmath_normal_sf(0, 1, x); }, -38, 38},
        // across k = 2^53, where k + 1 stops being a double
        {"poisson m=2^53", [](double k) { return nuvmath_poisson_cdf(9007199254740992.0, floor(k)); }, [](double k) { return nuvmath_poisson_sf(9007199254740992.0, floor(k)); }, 9007199254740992.0 - 4000, 9007199254740992.0 + 4000},
        // across the far-tail form at x^2/n = 1e280
        {"student n=0.5 far", [](double x) { return nuvmath_student_cdf(0.5, x); }, [](double x) { return nuvmath_student_sf(0.5, x); }, 6e139, 8e139},
        // a mode at the end: the short tail from its own fraction
        {"beta b=1", [](double x) { return nuvmath_beta_i(2e4, 1, x); }, [](double x) { return nuvmath_beta_ic(2e4, 1, x); }, 0.9995, 1},
        // across the edges of the beta's uniform expansion: in the far tails
        // (|eta| = 1.25, exponent 700) and near the mean at a + b = 1000
        {"beta 100,900 tail edge", [](double x) { return nuvmath_beta_i(100, 900, x); }, [](double x) { return nuvmath_beta_ic(100, 900, x); }, 0.021586, 0.021588},
        {"beta 1e3,1e3 tail edge", [](double x) { return nuvmath_beta_i(1e3, 1e3, x); }, [](double x) { return nuvmath_beta_ic(1e3, 1e3, x); }, 0.1452412, 0.1452416},
        {"beta 1e6,200 tail edge", [](double x) { return nuvmath_beta_i(1e6, 200, x); }, [](double x) { return nuvmath_beta_ic(1e6, 200, x); }, 0.9999584, 0.9999588},
        {"beta 500,500", [](double x) { return nuvmath_beta_i(500, 500, x); }, [](double x) { return nuvmath_beta_ic(500, 500, x); }, 0.4, 0.6},
        {"beta 1e6,0.5", [](double x) { return nuvmath_beta_i(1e6, 0.5, x); }, [](double x) { return nuvmath_beta_ic(1e6, 0.5, x); }, 0.99998, 1},
        {"beta 30,5e5", [](double x) { return nuvmath_beta_i(30, 5e5, x); }, [](double x) { return nuvmath_beta_ic(30, 5e5, x); }, 0, 2e-4},
        {"beta 499.99,499.99", [](double x) { return nuvmath_beta_i(499.99, 499.99, x); }, [](double x) { return nuvmath_beta_ic(499.99, 499.99, x); }, 0.4, 0.6},
        {"lognormal b=1e-3", [](double x) { return nuvmath_lognormal_cdf(0, 1e-3, x); }, [](double x) { return nuvmath_lognormal_sf(0, 1e-3, x); }, 0.963, 1.038},
    };
    for (const Case &c : cases) {
        double prev_cdf = -1, prev_sf = 2;
        for (int i = 0; i <= 400; i++) {
            double x = c.lo + (c.hi - c.lo) * i / 400;
            double f = c.cdf(x), s = c.sf(x);
            EXPECT_GE(f, prev_cdf) << c.what << " cdf at " << x;
            EXPECT_LE(s, prev_sf) << c.what << " sf at " << x;
            prev_cdf = f;
            prev_sf = s;
        }
    }
}

// The continuous inverses: the root lies within 1e-13 relative of the
// returned point, that is the tail on either side of it brackets the
// probability asked for (within the forward functions' own target). A root
// below the smallest subnormal is returned as 0 (and, for the beta ratio, a
// root above the double below 1 as 1; cap is the end of the domain); a root
// beyond the largest double as the infinity on its side.
template <class Tail>
void expect_root(const char *what, double a, double p, bool upper, double x, Tail tail, double cap = 0)
{
    if (isinf(x)) {
        EXPECT_GT(tail(x > 0 ? DBL_MAX : -DBL_MAX), p) << what << " a=" << a << " p=" << p;
        return;
    }
    if (x == 0) {
        double at_min = tail(4.9406564584124654e-324);
        EXPECT_TRUE(upper ? at_min <= p : at_min >= p) << what << " a=" << a << " p=" << p;
        return;
    }
    const double d = kTarget;
    double below = tail(x < 0 ? x * (1 + d) : x * (1 - d));
    double up = x < 0 ? x * (1 - d) : x * (1 + d);
    if (cap > 0 && up > cap)
        up = cap;
    double above = tail(up);
    double lo = p * (1 - kTarget), hi = p * (1 + kTarget);
    if (upper)
        EXPECT_TRUE(below >= lo && above <= hi) << what << " a=" << a << " p=" << p << " x=" << x << " tails "
                                                << below << " " << above;
    else
        EXPECT_TRUE(below <= hi && above >= lo) << what << " a=" << a << " p=" << p << " x=" << x << " tails "
                                                << below << " " << above;
}

TEST(AccurateInverses, ContinuousRoots)
{
    const double probs[] = {1e-300, 1e-30, 1e-8, 0.01, 0.3, 0.5, 0.77, 0.999};
    const double shapes[] = {1e-3, 0.5, 1, 7.5, 40, 1e4, 1e9, 1e15, 1e300};
    for (double a : shapes)
        for (double p : probs) {
            expect_root("gamma_p_inv", a, p, false, nuvmath_gamma_p_inv(a, p),
                        [a](double x) { return nuvmath_gamma_p(a, x); });
            expect_root("gamma_q_inv", a, p, true, nuvmath_gamma_q_inv(a, p),
                        [a](double x) { return nuvmath_gamma_q(a, x); });
        }
    for (double p : probs) {
        expect_root("normal_idf", 0, p, false, nuvmath_normal_idf(0, 1, p),
                    [](double z) { return nuvmath_normal_cdf(0, 1, z); });
        expect_root("normal_isf", 0, p, true, nuvmath_normal_isf(0, 1, p),
                    [](double z) { return nuvmath_normal_sf(0, 1, z); });
    }
    const double dofs[] = {0.7, 1, 3, 30, 1e6};
    for (double n : dofs)
        for (double p : probs) {
            expect_root("student_idf", n, p, false, nuvmath_student_idf(n, p),
                        [n](double t) { return nuvmath_student_cdf(n, t); });
            expect_root("student_isf", n, p, true, nuvmath_student_isf(n, p),
                        [n](double t) { return nuvmath_student_sf(n, t); });
        }
    const double pairs[][2] = {{0.5, 0.5}, {2, 3}, {40, 60}, {1e3, 7}, {1e6, 2e6}};
    for (const auto &ab : pairs)
        for (double p : probs) {
            double a = ab[0], b = ab[1];
            expect_root("beta_i_inv", a, p, false, nuvmath_beta_i_inv(a, b, p),
                        [a, b](double x) { return nuvmath_beta_i(a, b, x); }, 1.0);
            expect_root("beta_ic_inv", a, p, true, nuvmath_beta_ic_inv(a, b, p),
                        [a, b](double x) { return nuvmath_beta_ic(a, b, x); }, 1.0);
        }
}

// Above one half a lower-tail inverse is the root of the upper tail at 1 - p
// (exact), and the other way round: the small tail decides it to 1e-13 even
// where the large one rounds to 1.
TEST(AccurateInverses, UpperHalfByTheSmallTail)
{
    const double probs[] = {0.75, 1 - 1e-9, 1 - 0x1p-45};
    for (double p : probs) {
        double q = 1 - p;
        for (double a : {1e-3, 2.5, 1e6}) {
            expect_root("gamma_p_inv", a, q, true, nuvmath_gamma_p_inv(a, p), [a](double x) { return nuvmath_gamma_q(a, x); });
            expect_root("gamma_q_inv", a, q, false, nuvmath_gamma_q_inv(a, p), [a](double x) { return nuvmath_gamma_p(a, x); });
        }
        expect_root("beta_i_inv", 3, q, true, nuvmath_beta_i_inv(3, 40, p), [](double x) { return nuvmath_beta_ic(3, 40, x); }, 1.0);
        expect_root("beta_ic_inv", 3, q, false, nuvmath_beta_ic_inv(3, 40, p), [](double x) { return nuvmath_beta_i(3, 40, x); }, 1.0);
        expect_root("student_idf", 4, q, true, nuvmath_student_idf(4, p), [](double t) { return nuvmath_student_sf(4, t); });
        expect_root("student_isf", 4, q, false, nuvmath_student_isf(4, p), [](double t) { return nuvmath_student_cdf(4, t); });
        expect_root("normal_idf", 0, q, true, nuvmath_normal_idf(1, 2, p), [](double x) { return nuvmath_normal_sf(1, 2, x); });
        expect_root("lognormal_idf", 0, q, true, nuvmath_lognormal_idf(1, 0.5, p), [](double x) { return nuvmath_lognormal_sf(1, 0.5, x); });
        expect_root("lognormal_isf", 0, q, false, nuvmath_lognormal_isf(1, 0.5, p), [](double x) { return nuvmath_lognormal_cdf(1, 0.5, x); });
        expect_root("chisquare_idf", 7, q, true, nuvmath_chisquare_idf(7, p), [](double x) { return nuvmath_chisquare_sf(7, x); });
    }
}

// Near its median the Student inverse follows the centre part of the line,
// P(0 < T < t) = 1/2 - u: for a small c = 1/2 - u the root is c / pdf(0) to
// within c^2 relative, far below a unit of the tail (1e-16 / c relative in x).
TEST(AccurateInverses, StudentNearTheMedian)
{
    for (double n : {0.7, 3.0, 590.2, 1e9})
        for (double d : {1e-9, 1e-12}) {
            double u = 0.5 - d, c = 0.5 - u;   // c exact
            double want = c / nuvmath_student_pdf(n, 0);
            EXPECT_NEAR(nuvmath_student_isf(n, u), want, 1e-13 * want) << n << " " << c;
            EXPECT_NEAR(nuvmath_student_idf(n, u), -want, 1e-13 * want) << n << " " << c;
        }
}

// Beyond 2^53 the answer is the smallest double k with the test true, the
// double below it failing it.
TEST(AccurateInverses, DiscreteBeyondTwoTo53)
{
    const double m = 7.12401e16, q = 2.5653162964042936e-13;
    auto cdf = [=](double k) { return nuvmath_poisson_cdf(m, k); };
    auto sf = [=](double k) { return nuvmath_poisson_sf(m, k); };
    const double k = nuvmath_poisson_isf(m, q), j = nuvmath_poisson_idf(m, 1 - q);
    EXPECT_EQ(nmtest::DiscreteRule(cdf, sf, q, true, k, true, nextafter(k, 0), kTarget, 0),
              nmtest::DiscreteVerdict::kRight)
        << k;
    EXPECT_EQ(nmtest::DiscreteRule(cdf, sf, 1 - q, false, j, true, nextafter(j, 0), kTarget, 0),
              nmtest::DiscreteVerdict::kRight)
        << j;
}

// The discrete inverses are the smallest k with cdf(k) >= u (sf(k) <= q),
// decided on the smaller tail: checked at the boundary on both sides within
// the accuracy target (tests/support/discrete_rule.h), for u and q across
// (0, 1), near 1/2 and near 1, including where the larger tail rounds to
// within a unit of 1 (a geometric p 3.2e-11 below 1 at u = 1 - 1e-8, an
// equilikely count of 1e15 at q = 0.99999999). The exact answers, ties
// included, are rows of the reference table.
TEST(AccurateInverses, DiscreteSmallestK)
{
    struct Case {
        const char *what;
        double lo;   // the bottom of the support
        std::function<double(double)> cdf, sf, idf, isf;
        bool round_trip = true;
    };
    const double pg = 0.99999999996837718;
    const long ea = -50, eb = 999999999999950;
    const Case cases[] = {
        {"poisson 1e4", 0, [](double k) { return nuvmath_poisson_cdf(1e4, k); }, [](double k) { return nuvmath_poisson_sf(1e4, k); },
         [](double u) { return nuvmath_poisson_idf(1e4, u); }, [](double q) { return nuvmath_poisson_isf(1e4, q); }},
        {"poisson 1e12", 0, [](double k) { return nuvmath_poisson_cdf(1e12, k); }, [](double k) { return nuvmath_poisson_sf(1e12, k); },
         [](double u) { return nuvmath_poisson_idf(1e12, u); }, [](double q) { return nuvmath_poisson_isf(1e12, q); }},
        {"binomial 1e5", 0, [](double k) { return nuvmath_binomial_cdf(100000, 0.3, k); }, [](double k) { return nuvmath_binomial_sf(100000, 0.3, k); },
         [](double u) { return nuvmath_binomial_idf(100000, 0.3, u); }, [](double q) { return nuvmath_binomial_isf(100000, 0.3, q); }},
        {"binomial 1", 0, [](double k) { return nuvmath_binomial_cdf(1, 0.5, k); }, [](double k) { return nuvmath_binomial_sf(1, 0.5, k); },
         [](double u) { return nuvmath_binomial_idf(1, 0.5, u); }, [](double q) { return nuvmath_binomial_isf(1, 0.5, q); }},
        {"pascal", 0, [](double k) { return nuvmath_pascal_cdf(7, 0.6, k); }, [](double k) { return nuvmath_pascal_sf(7, 0.6, k); },
         [](double u) { return nuvmath_pascal_idf(7, 0.6, u); }, [](double q) { return nuvmath_pascal_isf(7, 0.6, q); }},
        {"geometric", 0, [](double k) { return nuvmath_geometric_cdf(0.9, k); }, [](double k) { return nuvmath_geometric_sf(0.9, k); },
         [](double u) { return nuvmath_geometric_idf(0.9, u); }, [](double q) { return nuvmath_geometric_isf(0.9, q); }},
        {"geometric near 1", 0, [=](double k) { return nuvmath_geometric_cdf(pg, k); }, [=](double k) { return nuvmath_geometric_sf(pg, k); },
         [=](double u) { return nuvmath_geometric_idf(pg, u); }, [=](double q) { return nuvmath_geometric_isf(pg, q); }},
        {"equilikely", -3, [](double k) { return nuvmath_equilikely_cdf(-3, 17, k); }, [](double k) { return nuvmath_equilikely_sf(-3, 17, k); },
         [](double u) { return nuvmath_equilikely_idf(-3, 17, u); }, [](double q) { return nuvmath_equilikely_isf(-3, 17, q); }, false},
        {"equilikely 1e15", -50, [=](double k) { return nuvmath_equilikely_cdf(ea, eb, k); }, [=](double k) { return nuvmath_equilikely_sf(ea, eb, k); },
         [=](double u) { return nuvmath_equilikely_idf(ea, eb, u); }, [=](double q) { return nuvmath_equilikely_isf(ea, eb, q); }, false},
    };
    const double probs[] = {1e-200, 1e-12, 0.001, 0.25, nextafter(0.5, 0), 0.5, nextafter(0.5, 1), 0.9, 0.999999,
                            0.99999999, 1 - 1e-12, 1 - DBL_EPSILON / 2};
    for (const Case &c : cases)
        for (double u : probs) {
            double k = c.idf(u);
            ASSERT_TRUE(isfinite(k)) << c.what << " " << u;
            EXPECT_EQ(nmtest::DiscreteRule(c.cdf, c.sf, u, false, k, k > c.lo, k - 1, kTarget, 0),
                      nmtest::DiscreteVerdict::kRight)
                << c.what << " idf " << u << " k " << k;
            double j = c.isf(u);
            EXPECT_EQ(nmtest::DiscreteRule(c.cdf, c.sf, u, true, j, j > c.lo, j - 1, kTarget, 0),
                      nmtest::DiscreteVerdict::kRight)
                << c.what << " isf " << u << " k " << j;
            // At a probability equal to the smaller tail the library returns,
            // the answer is that k itself (where the tail is computed: an
            // equilikely tail is a rounded quotient, and its inverse exact).
            if (c.round_trip && c.cdf(k) <= 0.5)
                EXPECT_EQ(c.idf(c.cdf(k)), k) << c.what;
            if (c.round_trip && c.sf(j) <= 0.5)
                EXPECT_EQ(c.isf(c.sf(j)), j) << c.what;
        }
}

// Out of the domain: NaN, never a crash; the ends of [0, 1] give the ends of
// the support.
TEST(AccurateDomain, EdgesAndNaN)
{
    EXPECT_TRUE(isnan(nuvmath_gamma_p(-1, 2)));
    EXPECT_TRUE(isnan(nuvmath_gamma_q(1, -2)));
    EXPECT_TRUE(isnan(nuvmath_beta_i(1, 1, 1.5)));
    EXPECT_TRUE(isnan(nuvmath_poisson_cdf(-1, 3)));
    EXPECT_TRUE(isnan(nuvmath_normal_idf(0, 1, 2)));
    EXPECT_EQ(nuvmath_gamma_p(3, 0), 0.0);
    EXPECT_EQ(nuvmath_gamma_q(3, INFINITY), 0.0);
    EXPECT_EQ(nuvmath_gamma_p_inv(3, 0), 0.0);
    EXPECT_EQ(nuvmath_gamma_p_inv(3, 1), INFINITY);
    EXPECT_EQ(nuvmath_normal_cdf(5, 2, 5), 0.5);
    EXPECT_EQ(nuvmath_student_cdf(3, 0), 0.5);
    EXPECT_EQ(nuvmath_binomial_cdf(10, 0.3, 10), 1.0);
    EXPECT_EQ(nuvmath_binomial_idf(10, 0.3, 1), 10.0);
    EXPECT_EQ(nuvmath_poisson_idf(3, 1), INFINITY);
    EXPECT_EQ(nuvmath_bernoulli_idf(0.3, 0.7), 0.0);
    EXPECT_EQ(nuvmath_bernoulli_idf(0.3, nextafter(0.7, 1)), 1.0);
    EXPECT_EQ(nuvmath_uniform_idf(2, 4, 0.5), 3.0);
    EXPECT_EQ(nuvmath_exponential_sf(2, 0), 1.0);
}
