// The invariants of the accurate incomplete gamma and beta ratios and of the
// accurate distributions of nuvmath_ext.h, at arguments from their whole
// domains: every pmf and tail a probability and every pdf >= 0, never NaN
// from finite in-domain arguments; the two tails, computed apart, summing to
// 1; each tail monotone in x; the limits at the ends of the support; the
// discrete inverses exact (the smallest k of the support whose cdf reaches u,
// or whose sf is at most q, decided on the smaller tail); the continuous
// inverses at the root of the tail they invert; NaN outside the domain. Each
// family reads one function group per input, so that an input stays cheap.
#include "reader.h"

#include "../support/discrete_rule.h"

#include "nuvmath_ext.h"

#include <float.h>
#include <math.h>
#include <stdio.h>

namespace nmfuzz {
namespace {

// ---------------------------------------------------------------- tolerances
// The accurate forms are within 1e-13 relative of the true value, their
// target (docs/accuracy.md has the measured errors): where one tail is the
// larger, the two then sum to 1 within that, plus the sum's own rounding.
constexpr double kTarget = 1e-13;
constexpr double kTailSum = kTarget + 4 * DBL_EPSILON;
// A subnormal result is within a few units of its last place.
constexpr double kSubnormalSlack = 8 * 4.9406564584124654e-324;
// A continuous inverse is within a few units of 1e-16 relative of the root of
// the computed tail it inverts: the tail crosses the probability between
// x (1 - kRoot) and x (1 + kRoot) (or the neighbouring doubles, for a
// subnormal x). Where the tail is too flat in x for that bracket to tell (a
// tiny shape: P(a, x) ~ x^a), the tail at x equals the probability within
// its own accuracy instead.
constexpr double kRoot = 1e-14;
constexpr double kRootTail = 2 * kTarget;
// The forms are accurate for counts up to 1e15 and shapes, means and degrees
// of freedom up to 1e300; beyond, up to LONG_MAX and DBL_MAX, they promise
// their ranges, monotonicity, their limits and no NaN, and the relations
// that hold only to the accuracy target (the two tails' sum) are not checked.
constexpr double kAccurateCount = 1e15;
constexpr double kAccurateShape = 1e300;

// ---------------------------------------------------------------- arguments
// A shape, mean, scale or number of degrees of freedom: positive and finite,
// from the smallest subnormal up to DBL_MAX (wide()).
double shape_arg(Reader &r) { return r.wide(); }

// A point of a distribution's support: near its centre (a few hundred
// scales either side), anywhere in the double range, or at an end.
double point_near(Reader &r, double centre, double scale, bool signed_support)
{
    const int kind = r.byte() % 6;
    const double sign = r.byte() & 1 ? -1.0 : 1.0;
    double x;
    switch (kind) {
    case 0: x = centre + scale * r.in(-12, 12); break;
    case 1: x = centre + scale * r.in(-400, 400); break;
    case 2: x = centre * r.in(0, 4); break;
    case 3: x = r.wide(); break;
    case 4: x = r.wide() * 1e-12; break;
    default: {
        static const double ends[] = {0.0, 4.9406564584124654e-324, 1.0, DBL_MAX, INFINITY};
        x = ends[r.byte() % 5];
        break;
    }
    }
    if (isnan(x))
        x = centre;
    return signed_support ? (kind >= 3 ? sign * x : x) : fabs(x);
}

// A probability in [0, 1]: near either end, the middle, or an end itself.
double probability_arg(Reader &r)
{
    const int kind = r.byte() % 16;
    if (kind == 0)
        return 0.0;
    if (kind == 1)
        return 1.0;
    return r.wide_unit();
}

// A count: small, near a power of two, near LONG_MAX or any (wide_count),
// most often below the accurate range's 1e15.
long count_arg(Reader &r, long lo)
{
    const long n = r.wide_count(lo);
    if (r.byte() % 4 != 0)
        return n % 1000000000000000L < lo ? lo : n % 1000000000000000L;
    return n;
}

// ---------------------------------------------------------------- checks
// cdf + sf = 1 within the tolerance, where the form is accurate.
void tails_sum(const char *what, double c, double s, bool accurate, double p1, double p2, double p3)
{
    if (accurate && !(fabs(c + s - 1) <= kTailSum))
        Broken(what, p1, p2, p3);
}

// cdf non-decreasing and sf non-increasing between x (where they are c and
// s) and x2, up to
// the forms' accuracy: neighbouring points may differ by less than the
// rounding of either value, in either direction (a cdf near 1/2 changes by
// a quarter of an ulp from one double to the next), so a decrease counts
// where it exceeds the target, where one of the two values must be wrong.
// The report names the two parameters and the two points.
template <class Cdf, class Sf>
void monotone(const char *what, Cdf cdf, Sf sf, double x, double c, double s, double x2, double p1, double p2)
{
    double c1 = c, s1 = s, c2 = cdf(x2), s2 = sf(x2);
    if (x2 < x) {
        c1 = c2;
        s1 = s2;
        c2 = c;
        s2 = s;
    }
    if (!(c1 <= c2 * (1 + kTarget) + kSubnormalSlack) || !(s2 <= s1 * (1 + kTarget) + kSubnormalSlack)) {
        char line[200];
        snprintf(line, sizeof line, "%s, from x to %.17g", what, x2);
        Broken(line, p1, p2, x);
    }
}

// x is the continuous inverse, at the probability u, of the increasing tail
// (a cdf: upper = false) or the decreasing one (an sf: upper = true), on the
// support [lo, hi]; width is the bracket's relative half-width.
template <class Tail>
void continuous_root(const char *what, Tail tail, bool upper, double x, double u, double lo, double hi,
                     double p1, double p2, double width = kRoot)
{
    if (!(x >= lo && x <= hi))
        Broken(what, p1, p2, u);
    // At least four units of x's last place either side: a subnormal root
    // carries the rounding of its intermediate quantities (twice a
    // subnormal gamma inverse, say) in its last places.
    const double ulp = nextafter(fabs(x), INFINITY) - fabs(x);
    const double below = fmax(lo, fmin(x - fabs(x) * width, x - 4 * ulp));
    const double above = fmin(hi, fmax(x + fabs(x) * width, x + 4 * ulp));
    const double tb = tail(below), ta = tail(above);
    if (upper ? (tb >= u && u >= ta) : (tb <= u && u <= ta))
        return;
    const double tx = tail(x);
    if (fabs(tx - u) <= kRootTail * u + kSubnormalSlack)
        return;
    Broken(what, p1, p2, u);
}

// k is the discrete inverse at u: the smallest integer of [lo, hi] at which
// cdf(k) >= u (upper = false) or sf(k) <= u (upper = true), decided on the
// smaller tail within the accuracy target (tests/support/discrete_rule.h);
// at u = 1 (cdf) or 0 (sf) the top of the support, top (the largest value of
// positive probability, +inf for an unbounded one). Beyond 2^53 the inverse
// ends between neighbouring doubles, so "the integer below" is the double
// below.
template <class Cdf, class Sf>
void discrete_root(const char *what, Cdf cdf, Sf sf, bool upper, double k, double u, double lo, double hi,
                   double top, double p1, double p2)
{
    if (!(k >= lo && k <= hi && k == floor(k)))
        Broken(what, p1, p2, u);
    if (u == (upper ? 0.0 : 1.0)) {
        if (k != top)
            Broken(what, p1, p2, u);
        return;
    }
    if (isinf(k)) {
        // No double reaches u, not even the largest.
        if (nmtest::DiscreteRule(cdf, sf, u, upper, k, true, DBL_MAX, kTarget, kSubnormalSlack) ==
            nmtest::DiscreteVerdict::kNotSmallest)
            Broken(what, p1, p2, u);
        return;
    }
    const double below = k <= 0x1p53 ? k - 1 : nextafter(k, 0.0);
    if (nmtest::DiscreteRule(cdf, sf, u, upper, k, below >= lo, below, kTarget, kSubnormalSlack) !=
        nmtest::DiscreteVerdict::kRight)
        Broken(what, p1, p2, u);
}

// The value of an out-of-domain call.
void nan_outside(const char *what, double v, double p1, double p2)
{
    if (!isnan(v))
        Broken(what, p1, p2, v);
}

// ---------------------------------------------------------------- special functions
void gamma_ratios(Reader &r)
{
    const double a = shape_arg(r);
    const double x = point_near(r, a, sqrt(a), false), x2 = point_near(r, a, sqrt(a), false);
    const double u = probability_arg(r);
    const bool lower = r.byte() & 1;
    const double p = nuvmath_gamma_p(a, x), q = nuvmath_gamma_q(a, x);
    probability("nuvmath_gamma_p in [0, 1]", p, a, x);
    probability("nuvmath_gamma_q in [0, 1]", q, a, x);
    tails_sum("nuvmath_gamma_p + nuvmath_gamma_q = 1", p, q, a <= kAccurateShape, a, x, p + q - 1);
    monotone(
        "nuvmath_gamma_p increasing, _q decreasing in x", [&](double v) { return nuvmath_gamma_p(a, v); },
        [&](double v) { return nuvmath_gamma_q(a, v); }, x, p, q, x2, a, 0);
    exactly("nuvmath_gamma_p(a, 0) = 0", nuvmath_gamma_p(a, 0), 0.0, a, 0);
    exactly("nuvmath_gamma_q(a, 0) = 1", nuvmath_gamma_q(a, 0), 1.0, a, 0);
    exactly("nuvmath_gamma_p(a, inf) = 1", nuvmath_gamma_p(a, INFINITY), 1.0, a, INFINITY);
    exactly("nuvmath_gamma_q(a, inf) = 0", nuvmath_gamma_q(a, INFINITY), 0.0, a, INFINITY);
    // One inverse an input, as the input chooses: each is a dozen or more
    // evaluations of its tail.
    if (lower)
        continuous_root(
            "nuvmath_gamma_p_inv at the root of P", [&](double v) { return nuvmath_gamma_p(a, v); }, false,
            nuvmath_gamma_p_inv(a, u), u, 0, INFINITY, a, u);
    else
        continuous_root(
            "nuvmath_gamma_q_inv at the root of Q", [&](double v) { return nuvmath_gamma_q(a, v); }, true,
            nuvmath_gamma_q_inv(a, u), u, 0, INFINITY, a, u);
    nan_outside("nuvmath_gamma_p(-a, x) is NaN", nuvmath_gamma_p(-a, x), -a, x);
    nan_outside("nuvmath_gamma_q(a, -x) is NaN", nuvmath_gamma_q(a, -1 - x), a, -1 - x);
    nan_outside("nuvmath_gamma_p_inv(a, u > 1) is NaN", nuvmath_gamma_p_inv(a, 1.5 + u), a, 1.5 + u);
}

// A point of [0, 1] near the beta distribution's mean a / (a + b), or from
// either end.
double unit_near(Reader &r, double mean, double sd)
{
    const int kind = r.byte() % 6;
    double x;
    switch (kind) {
    case 0: x = mean + sd * r.in(-12, 12); break;
    case 1: x = mean + sd * r.in(-400, 400); break;
    case 2: x = mean * r.in(0, 2); break;
    case 3: x = r.wide_unit(); break;
    case 4: x = 1 - r.wide_unit(); break;
    default: x = r.byte() & 1 ? 0.0 : 1.0; break;
    }
    return x >= 0 && x <= 1 ? x : (x > 1 ? 1.0 : 0.0);
}

// The shapes are read over the whole of their domain, from the smallest
// subnormal up (as far as shape_arg reads), and every relation holds there:
// the range, the limits and the domain everywhere, the two tails' sum where
// the shapes are in the accurate range, monotonicity in x up to the
// accuracy target and the inverses at the roots of their tails. The
// distributions built on the ratio (binomial, Pascal, Student) are checked
// alike.
void beta_ratios(Reader &r)
{
    const double a = shape_arg(r), b = shape_arg(r);
    const double mean = 1 / (1 + b / a), sd = sqrt(mean * (1 - mean)) / sqrt(a + b + 1);
    const double x = unit_near(r, mean, sd), x2 = unit_near(r, mean, sd);
    const double u = probability_arg(r);
    const bool lower = r.byte() & 1;
    const bool accurate = a <= kAccurateShape && b <= kAccurateShape;
    const double i = nuvmath_beta_i(a, b, x), ic = nuvmath_beta_ic(a, b, x);
    probability("nuvmath_beta_i in [0, 1]", i, a, b, x);
    probability("nuvmath_beta_ic in [0, 1]", ic, a, b, x);
    exactly("nuvmath_beta_i(a, b, 0) = 0", nuvmath_beta_i(a, b, 0), 0.0, a, b);
    exactly("nuvmath_beta_i(a, b, 1) = 1", nuvmath_beta_i(a, b, 1), 1.0, a, b);
    exactly("nuvmath_beta_ic(a, b, 0) = 1", nuvmath_beta_ic(a, b, 0), 1.0, a, b);
    exactly("nuvmath_beta_ic(a, b, 1) = 0", nuvmath_beta_ic(a, b, 1), 0.0, a, b);
    nan_outside("nuvmath_beta_i(a, -b, x) is NaN", nuvmath_beta_i(a, -b, x), a, -b);
    nan_outside("nuvmath_beta_ic(a, b, x > 1) is NaN", nuvmath_beta_ic(a, b, 1 + x + DBL_EPSILON), a, b);
    const double xi = lower ? nuvmath_beta_i_inv(a, b, u) : nuvmath_beta_ic_inv(a, b, u);
    if (!(xi >= 0 && xi <= 1))
        Broken("nuvmath_beta_i_inv and _ic_inv in [0, 1]", a, b, u);
    tails_sum("nuvmath_beta_i + nuvmath_beta_ic = 1", i, ic, accurate, a, b, x);
    monotone(
        "nuvmath_beta_i increasing, _ic decreasing in x", [&](double v) { return nuvmath_beta_i(a, b, v); },
        [&](double v) { return nuvmath_beta_ic(a, b, v); }, x, i, ic, x2, a, b);
    if (lower)
        continuous_root(
            "nuvmath_beta_i_inv at the root of I", [&](double v) { return nuvmath_beta_i(a, b, v); }, false, xi, u,
            0, 1, a, b);
    else
        continuous_root(
            "nuvmath_beta_ic_inv at the root of 1 - I", [&](double v) { return nuvmath_beta_ic(a, b, v); }, true,
            xi, u, 0, 1, a, b);
}

// ---------------------------------------------------------------- distributions
// The checks every distribution keeps, on its five functions (pdf standing
// for the pmf of a discrete one) and its support [lo, hi] (for a discrete
// one the range of its variate; top its largest value of positive
// probability): x, x2 points, u a probability, lower choosing the inverse
// checked (idf or isf). accurate: the parameters are in the accurate range
// (the two tails sum to 1, a pmf is below both tails).
template <class Pdf, class Cdf, class Sf, class Idf, class Isf>
void distribution(const char *name, Pdf pdf, Cdf cdf, Sf sf, Idf idf, Isf isf, bool discrete, double lo,
                  double hi, double top, bool accurate, double x, double x2, double u, bool lower, double p1,
                  double p2, bool log_scale = false)
{
    char what[160];
    auto named = [&](const char *check) {
        snprintf(what, sizeof what, "nuvmath_%s_%s", name, check);
        return what;
    };
    const double d = pdf(x), c = cdf(x), s = sf(x);
    if (discrete) {
        probability(named("pmf in [0, 1]"), d, p1, p2, x);
        if (x != floor(x) && isfinite(x) && d != 0)
            Broken(named("pmf 0 off the integers"), p1, p2, x);
    } else {
        non_negative(named("pdf >= 0"), d, p1, p2, x);
    }
    probability(named("cdf in [0, 1]"), c, p1, p2, x);
    probability(named("sf in [0, 1]"), s, p1, p2, x);
    tails_sum(named("cdf + sf = 1"), c, s, accurate, p1, p2, x);
    monotone(named("cdf increasing, sf decreasing in x"), cdf, sf, x, c, s, x2, p1, p2);
    // A probability of the one point x is at most both tails that hold it.
    if (discrete && accurate && x == floor(x) && x >= lo && x <= hi && isfinite(x)) {
        const double k = x, bound = fmin(c, sf(k <= 0x1p53 ? k - 1 : nextafter(k, 0.0)));
        if (!(d <= bound * (1 + 2 * kTarget) + kSubnormalSlack))
            Broken(named("pmf(k) <= cdf(k) and sf(k - 1)"), p1, p2, k);
    }
    exactly(named("cdf(-inf) = 0"), cdf(-INFINITY), 0.0, p1, p2);
    exactly(named("cdf(+inf) = 1"), cdf(INFINITY), 1.0, p1, p2);
    exactly(named("sf(-inf) = 1"), sf(-INFINITY), 1.0, p1, p2);
    exactly(named("sf(+inf) = 0"), sf(INFINITY), 0.0, p1, p2);
    exactly(named("pdf(-inf) = 0"), pdf(-INFINITY), 0.0, p1, p2);
    if (!discrete || isinf(hi))
        exactly(named("pdf(+inf) = 0"), pdf(INFINITY), 0.0, p1, p2);
    if (discrete) {
        if (lower)
            discrete_root(named("idf the smallest k with cdf(k) >= u"), cdf, sf, false, idf(u), u, lo, hi, top, p1, p2);
        else
            discrete_root(named("isf the smallest k with sf(k) <= q"), cdf, sf, true, isf(u), u, lo, hi, top, p1, p2);
    } else {
        // A variate formed as exp(w) carries the rounding of w, |w| units of
        // 1e-16 relative: there the bracket widens with |ln x|.
        const double xi = lower ? idf(u) : isf(u);
        const double width = log_scale ? kRoot * (1 + fabs(log(xi))) : kRoot;
        if (lower)
            continuous_root(named("idf at the root of the cdf"), cdf, false, xi, u, lo, hi, p1, p2, width);
        else
            continuous_root(named("isf at the root of the sf"), sf, true, xi, u, lo, hi, p1, p2, width);
    }
    nan_outside(named("idf(u > 1) is NaN"), idf(1.5 + u), p1, p2);
    nan_outside(named("isf(q < 0) is NaN"), isf(-u - DBL_MIN), p1, p2);
    nan_outside(named("cdf(NaN) is NaN"), cdf(NAN), p1, p2);
}

// The discrete distributions, one per input.
void discrete_one(Reader &r)
{
    const int which = r.byte() % 6;
    const double u = probability_arg(r);
    const bool lower = r.byte() & 1;
    switch (which) {
    case 0: {
        const double p = probability_arg(r);
        static const double points[] = {-1.0, 0.0, 0.5, 1.0, 1.5, 2.0, -0.5, INFINITY};
        const double x = points[r.byte() % 8], x2 = points[r.byte() % 8];
        distribution(
            "bernoulli", [&](double v) { return nuvmath_bernoulli_pmf(p, v); },
            [&](double v) { return nuvmath_bernoulli_cdf(p, v); }, [&](double v) { return nuvmath_bernoulli_sf(p, v); },
            [&](double v) { return nuvmath_bernoulli_idf(p, v); }, [&](double v) { return nuvmath_bernoulli_isf(p, v); },
            true, 0, 1, p == 0 ? 0 : 1, true, x, x2, u, lower, p, 0);
        nan_outside("nuvmath_bernoulli_pmf(p > 1) is NaN", nuvmath_bernoulli_pmf(1 + p + DBL_EPSILON, x), p, x);
        break;
    }
    case 1: {
        // Ends up to 2^53 in magnitude, where every integer of the support is
        // a double.
        const long top = 1L << 53;
        const long first = r.wide_count(0) % top, second = r.wide_count(0) % top, span = r.wide_count(0) % top;
        const long a = first - second, b = a + span > top ? top : a + span;
        const double ad = static_cast<double>(a), bd = static_cast<double>(b);
        const double centre = ad / 2 + bd / 2, scale = bd / 2 - ad / 2 + 1;
        const double x = floor(point_near(r, centre, scale / 12, true)), x2 = point_near(r, centre, scale / 12, true);
        distribution(
            "equilikely", [&](double v) { return nuvmath_equilikely_pmf(a, b, v); },
            [&](double v) { return nuvmath_equilikely_cdf(a, b, v); },
            [&](double v) { return nuvmath_equilikely_sf(a, b, v); },
            [&](double v) { return nuvmath_equilikely_idf(a, b, v); },
            [&](double v) { return nuvmath_equilikely_isf(a, b, v); }, true, ad, bd, bd, true, x, x2, u, lower, ad, bd);
        if (a < b)
            nan_outside("nuvmath_equilikely_cdf(b, a) is NaN", nuvmath_equilikely_cdf(b, a, x), bd, ad);
        break;
    }
    case 2: {
        const long n = count_arg(r, 0);
        const double p = probability_arg(r), nd = static_cast<double>(n);
        const double x = floor(point_near(r, nd * p, sqrt(nd * p * (1 - p)) + 1, true));
        const double x2 = point_near(r, nd * p, sqrt(nd * p * (1 - p)) + 1, true);
        distribution(
            "binomial", [&](double v) { return nuvmath_binomial_pmf(n, p, v); },
            [&](double v) { return nuvmath_binomial_cdf(n, p, v); }, [&](double v) { return nuvmath_binomial_sf(n, p, v); },
            [&](double v) { return nuvmath_binomial_idf(n, p, v); }, [&](double v) { return nuvmath_binomial_isf(n, p, v); },
            true, 0, nd, p == 0 ? 0 : nd, nd <= kAccurateCount, x, x2, u, lower, nd, p);
        nan_outside("nuvmath_binomial_cdf(-n) is NaN", nuvmath_binomial_cdf(-1 - n, p, x), -1 - nd, p);
        break;
    }
    case 3: {
        const double p = fmin(probability_arg(r), 1 - DBL_EPSILON / 2);
        const double mean = p / (1 - p), sd = sqrt(p) / (1 - p);
        const double x = floor(point_near(r, mean, sd + 1, true)), x2 = point_near(r, mean, sd + 1, true);
        distribution(
            "geometric", [&](double v) { return nuvmath_geometric_pmf(p, v); },
            [&](double v) { return nuvmath_geometric_cdf(p, v); }, [&](double v) { return nuvmath_geometric_sf(p, v); },
            [&](double v) { return nuvmath_geometric_idf(p, v); }, [&](double v) { return nuvmath_geometric_isf(p, v); },
            true, 0, INFINITY, p == 0 ? 0 : INFINITY, true, x, x2, u, lower, p, 0);
        nan_outside("nuvmath_geometric_pmf(p = 1) is NaN", nuvmath_geometric_pmf(1.0, x), 1.0, x);
        break;
    }
    case 4: {
        const long n = count_arg(r, 1);
        const double p = fmin(probability_arg(r), 1 - DBL_EPSILON / 2), nd = static_cast<double>(n);
        const double mean = nd * p / (1 - p), sd = sqrt(nd * p) / (1 - p);
        const double x = floor(point_near(r, mean, sd + 1, true)), x2 = point_near(r, mean, sd + 1, true);
        distribution(
            "pascal", [&](double v) { return nuvmath_pascal_pmf(n, p, v); },
            [&](double v) { return nuvmath_pascal_cdf(n, p, v); }, [&](double v) { return nuvmath_pascal_sf(n, p, v); },
            [&](double v) { return nuvmath_pascal_idf(n, p, v); }, [&](double v) { return nuvmath_pascal_isf(n, p, v); },
            true, 0, INFINITY, p == 0 ? 0 : INFINITY, nd <= kAccurateCount, x, x2, u, lower, nd, p);
        nan_outside("nuvmath_pascal_sf(n = 0) is NaN", nuvmath_pascal_sf(0, p, x), 0, p);
        break;
    }
    default: {
        const double m = shape_arg(r);
        const double x = floor(point_near(r, m, sqrt(m) + 1, true)), x2 = point_near(r, m, sqrt(m) + 1, true);
        distribution(
            "poisson", [&](double v) { return nuvmath_poisson_pmf(m, v); },
            [&](double v) { return nuvmath_poisson_cdf(m, v); }, [&](double v) { return nuvmath_poisson_sf(m, v); },
            [&](double v) { return nuvmath_poisson_idf(m, v); }, [&](double v) { return nuvmath_poisson_isf(m, v); },
            true, 0, INFINITY, INFINITY, m <= kAccurateShape, x, x2, u, lower, m, 0);
        nan_outside("nuvmath_poisson_pmf(-m) is NaN", nuvmath_poisson_pmf(-m, x), -m, x);
        break;
    }
    }
}

// The continuous distributions, one per input.
void continuous_one(Reader &r)
{
    const int which = r.byte() % 7;
    const double u = probability_arg(r);
    const bool lower = r.byte() & 1;
    switch (which) {
    case 0: {
        const double sign = r.byte() & 1 ? -1.0 : 1.0;
        const double a = sign * shape_arg(r), b = a + shape_arg(r);
        if (!(b > a) || isinf(b))
            break;
        const double x = point_near(r, a / 2 + b / 2, b / 2 - a / 2, true);
        const double x2 = point_near(r, a / 2 + b / 2, b / 2 - a / 2, true);
        distribution(
            "uniform", [&](double v) { return nuvmath_uniform_pdf(a, b, v); },
            [&](double v) { return nuvmath_uniform_cdf(a, b, v); }, [&](double v) { return nuvmath_uniform_sf(a, b, v); },
            [&](double v) { return nuvmath_uniform_idf(a, b, v); }, [&](double v) { return nuvmath_uniform_isf(a, b, v); },
            false, a, b, b, true, x, x2, u, lower, a, b);
        nan_outside("nuvmath_uniform_pdf(b, a) is NaN", nuvmath_uniform_pdf(b, a, x), b, a);
        break;
    }
    case 1: {
        const double m = shape_arg(r);
        const double x = point_near(r, m, m, true), x2 = point_near(r, m, m, true);
        distribution(
            "exponential", [&](double v) { return nuvmath_exponential_pdf(m, v); },
            [&](double v) { return nuvmath_exponential_cdf(m, v); },
            [&](double v) { return nuvmath_exponential_sf(m, v); },
            [&](double v) { return nuvmath_exponential_idf(m, v); },
            [&](double v) { return nuvmath_exponential_isf(m, v); }, false, 0, INFINITY, INFINITY, true, x, x2, u, lower, m, 0);
        nan_outside("nuvmath_exponential_cdf(-m) is NaN", nuvmath_exponential_cdf(-m, x), -m, x);
        break;
    }
    case 2: {
        const long n = count_arg(r, 1);
        const double b = shape_arg(r), nd = static_cast<double>(n);
        const double x = point_near(r, nd * b, sqrt(nd) * b, true), x2 = point_near(r, nd * b, sqrt(nd) * b, true);
        distribution(
            "erlang", [&](double v) { return nuvmath_erlang_pdf(n, b, v); },
            [&](double v) { return nuvmath_erlang_cdf(n, b, v); }, [&](double v) { return nuvmath_erlang_sf(n, b, v); },
            [&](double v) { return nuvmath_erlang_idf(n, b, v); }, [&](double v) { return nuvmath_erlang_isf(n, b, v); },
            false, 0, INFINITY, INFINITY, nd <= kAccurateCount, x, x2, u, lower, nd, b);
        nan_outside("nuvmath_erlang_sf(n = 0) is NaN", nuvmath_erlang_sf(0, b, x), 0, b);
        break;
    }
    case 3: {
        const double n = shape_arg(r);
        const double x = point_near(r, n, sqrt(2 * n), true), x2 = point_near(r, n, sqrt(2 * n), true);
        distribution(
            "chisquare", [&](double v) { return nuvmath_chisquare_pdf(n, v); },
            [&](double v) { return nuvmath_chisquare_cdf(n, v); }, [&](double v) { return nuvmath_chisquare_sf(n, v); },
            [&](double v) { return nuvmath_chisquare_idf(n, v); }, [&](double v) { return nuvmath_chisquare_isf(n, v); },
            false, 0, INFINITY, INFINITY, n <= kAccurateShape, x, x2, u, lower, n, 0);
        nan_outside("nuvmath_chisquare_pdf(-n) is NaN", nuvmath_chisquare_pdf(-n, x), -n, x);
        break;
    }
    case 4: {
        const double sign = r.byte() & 1 ? -1.0 : 1.0;
        const double m = sign * shape_arg(r), s = shape_arg(r);
        const double x = point_near(r, m, s, true), x2 = point_near(r, m, s, true);
        distribution(
            "normal", [&](double v) { return nuvmath_normal_pdf(m, s, v); },
            [&](double v) { return nuvmath_normal_cdf(m, s, v); }, [&](double v) { return nuvmath_normal_sf(m, s, v); },
            [&](double v) { return nuvmath_normal_idf(m, s, v); }, [&](double v) { return nuvmath_normal_isf(m, s, v); },
            false, -INFINITY, INFINITY, INFINITY, true, x, x2, u, lower, m, s);
        nan_outside("nuvmath_normal_cdf(s = 0) is NaN", nuvmath_normal_cdf(m, 0, x), m, 0);
        break;
    }
    case 5: {
        const double sign = r.byte() & 1 ? -1.0 : 1.0;
        const double a = sign * shape_arg(r), b = shape_arg(r);
        // Points exp(a + b z) near the median, or anywhere.
        const double z1 = r.in(-40, 40), z2 = r.in(-40, 40);
        const double x = r.byte() & 1 ? exp(a + b * z1) : point_near(r, 1, 1, false);
        const double x2 = r.byte() & 1 ? exp(a + b * z2) : point_near(r, 1, 1, false);
        distribution(
            "lognormal", [&](double v) { return nuvmath_lognormal_pdf(a, b, v); },
            [&](double v) { return nuvmath_lognormal_cdf(a, b, v); },
            [&](double v) { return nuvmath_lognormal_sf(a, b, v); },
            [&](double v) { return nuvmath_lognormal_idf(a, b, v); },
            [&](double v) { return nuvmath_lognormal_isf(a, b, v); }, false, 0, INFINITY, INFINITY, true, x, x2, u, lower, a, b, true);
        nan_outside("nuvmath_lognormal_sf(b < 0) is NaN", nuvmath_lognormal_sf(a, -b, x), a, -b);
        break;
    }
    default: {
        const double n = shape_arg(r);
        const double x = point_near(r, 0, 1 + 1 / sqrt(n), true), x2 = point_near(r, 0, 1 + 1 / sqrt(n), true);
        distribution(
            "student", [&](double v) { return nuvmath_student_pdf(n, v); },
            [&](double v) { return nuvmath_student_cdf(n, v); }, [&](double v) { return nuvmath_student_sf(n, v); },
            [&](double v) { return nuvmath_student_idf(n, v); }, [&](double v) { return nuvmath_student_isf(n, v); },
            false, -INFINITY, INFINITY, INFINITY, n <= kAccurateShape, x, x2, u, lower, n, 0);
        nan_outside("nuvmath_student_cdf(n = 0) is NaN", nuvmath_student_cdf(0, x), 0, x);
        break;
    }
    }
}

}  // namespace

// Each family runs its group on a quarter of the inputs (as the next byte
// says), which keeps the test command's fixed exploration within its time;
// the campaigns' millions of inputs reach every group all the same.
void AccurateSpecial(Reader &r)
{
    r.extend();
    const int which = r.byte() % 8;
    if (which == 1)
        beta_ratios(r);
    else if (which == 0)
        gamma_ratios(r);
}

void AccurateDiscrete(Reader &r)
{
    r.extend();
    if (r.byte() % 4 == 0)
        discrete_one(r);
}

void AccurateContinuous(Reader &r)
{
    r.extend();
    if (r.byte() % 4 == 0)
        continuous_one(r);
}

}  // namespace nmfuzz
