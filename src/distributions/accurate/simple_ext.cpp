// The accurate forms of the distributions with closed forms: Bernoulli,
// equilikely, geometric and uniform. Each tail is its own formula (the
// geometric sf is p^(k+1) = exp((k + 1) ln p), its cdf -expm1 of the same),
// and the discrete inverses decide by exact comparison with the cdf or sf
// they invert.
#include "nuvmath_ext.h"
#include "distributions/accurate/discrete_search.h"
#include "special/accurate/accurate.h"

#include <float.h>
#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad_p(double p) { return isnan(p) || p < 0 || p > 1; }
bool bad_u(double u) { return isnan(u) || u < 0 || u > 1; }

// u <= 1 - p, decided exactly: u + p <= 1 with the rounding error of the sum.
bool at_most_complement(double u, double p)
{
    Split s = difference(u, -p);
    return s.hi < 1 || (s.hi == 1 && s.lo <= 0);
}

using wide = __int128;

double count(long a, long b) { return static_cast<double>(static_cast<wide>(b) - a + 1); }

}  // namespace

extern "C" {

double nuvmath_bernoulli_pmf(double p, double x)
{
    if (bad_p(p) || isnan(x))
        return NAN;
    return x == 0 ? 1 - p : (x == 1 ? p : 0.0);
}

double nuvmath_bernoulli_cdf(double p, double x)
{
    if (bad_p(p) || isnan(x))
        return NAN;
    return x < 0 ? 0.0 : (x < 1 ? 1 - p : 1.0);
}

double nuvmath_bernoulli_sf(double p, double x)
{
    if (bad_p(p) || isnan(x))
        return NAN;
    return x < 0 ? 1.0 : (x < 1 ? p : 0.0);
}

double nuvmath_bernoulli_idf(double p, double u)
{
    if (bad_p(p) || bad_u(u))
        return NAN;
    return at_most_complement(u, p) ? 0.0 : 1.0;
}

double nuvmath_bernoulli_isf(double p, double q)
{
    if (bad_p(p) || bad_u(q))
        return NAN;
    return p <= q ? 0.0 : 1.0;
}

double nuvmath_equilikely_pmf(long a, long b, double x)
{
    if (a > b || isnan(x))
        return NAN;
    if (x < static_cast<double>(a) || x > static_cast<double>(b) || x != floor(x))
        return 0;
    return 1 / count(a, b);
}

// (floor(x) - a + 1) / (b - a + 1) and (b - floor(x)) / (b - a + 1) in exact
// integer arithmetic before the one division; floor(x) is compared with a and
// b as integers (a long beyond 2^53 is not a double).
static double equilikely_tail(long a, long b, double x, bool upper)
{
    const double kTwo63 = 9223372036854775808.0;
    if (x < -kTwo63)
        return upper ? 1.0 : 0.0;
    if (x >= kTwo63)
        return upper ? 0.0 : 1.0;
    wide k = static_cast<wide>(floor(x));
    if (k < a)
        return upper ? 1.0 : 0.0;
    if (k >= b)
        return upper ? 0.0 : 1.0;
    double num = upper ? static_cast<double>(static_cast<wide>(b) - k) : static_cast<double>(k - a + 1);
    return num / count(a, b);
}

// The same tails at a + k for an offset 0 <= k <= b - a (held as a double).
static double equilikely_offset_tail(long a, long b, double k, bool upper)
{
    wide j = static_cast<wide>(k);
    double num = upper ? static_cast<double>(static_cast<wide>(b) - a - j) : static_cast<double>(j + 1);
    return num / count(a, b);
}

double nuvmath_equilikely_cdf(long a, long b, double x)
{
    if (a > b || isnan(x))
        return NAN;
    return equilikely_tail(a, b, x, false);
}

double nuvmath_equilikely_sf(long a, long b, double x)
{
    if (a > b || isnan(x))
        return NAN;
    return equilikely_tail(a, b, x, true);
}

double nuvmath_equilikely_idf(long a, long b, double u)
{
    if (a > b || bad_u(u))
        return NAN;
    double n = count(a, b);
    double off = discrete_search(floor(u * n), n - 1, [=](double k) {
        return equilikely_offset_tail(a, b, k, false) >= u;
    });
    return static_cast<double>(static_cast<wide>(a) + static_cast<wide>(off));
}

double nuvmath_equilikely_isf(long a, long b, double q)
{
    if (a > b || bad_u(q))
        return NAN;
    double n = count(a, b);
    double off = discrete_search(floor((1 - q) * n), n - 1, [=](double k) {
        return equilikely_offset_tail(a, b, k, true) <= q;
    });
    return static_cast<double>(static_cast<wide>(a) + static_cast<wide>(off));
}

// Geometric: P(x) = (1 - p) p^x on x = 0, 1, 2, ..., p in [0, 1). The tails
// from e = (floor(x) + 1) ln p, with ln p given (lp) so that a search pays for
// it once.
static double geometric_tail_log(double p, double lp, double x, bool upper)
{
    if (x < 0)
        return upper ? 1.0 : 0.0;
    if (p == 0)
        return upper ? 0.0 : 1.0;
    double e = (floor(x) + 1) * lp;
    return upper ? exp(e) : -expm1(e);
}

static double geometric_tail(double p, double x, bool upper)
{
    return geometric_tail_log(p, x < 0 || p == 0 ? 0.0 : log(p), x, upper);
}

// The inverses: in exact arithmetic the smallest k whose tail passes the test
// is ceil(r) - 1, r = l/ln p with l = ln(1 - u) (idf) or ln q (isf). The
// computed test at k (ln p, its product with k + 1, expm1 or exp, the
// comparison) agrees with k + 1 >= r up to a few units of relative error in
// r, plus, where the tail is near 1 and rounds coarsely against its own
// size, a unit of it over the tail's log-derivative there: 1/((1 - u) |l|)
// (idf) or 1/|l| (isf). A computed r further than 1e-12 plus a thousand times
// that (relative) from the integers >= 1 decides the answer: ceil(r) - 1 is
// returned without evaluating a tail. Otherwise the search decides by the
// computed tails. (Only for a normal probability: a subnormal tail is
// rounded to a few bits, and there the exact comparison decides among many k.)
static bool geometric_certain(double r, double coarse)
{
    if (!(r > 0 && r < 1e15))
        return false;
    double gap = r < 0.5 ? 1 - r : fabs(r - nearbyint(r));
    return gap > (1e-12 + 1e-13 * coarse) * (r + 1);
}

double nuvmath_geometric_pmf(double p, double x)
{
    if (isnan(p) || p < 0 || p >= 1 || isnan(x))
        return NAN;
    if (x < 0 || x != floor(x) || isinf(x))
        return 0;
    if (p == 0)
        return x == 0 ? 1.0 : 0.0;
    return (1 - p) * exp(x * log(p));
}

double nuvmath_geometric_cdf(double p, double x)
{
    if (isnan(p) || p < 0 || p >= 1 || isnan(x))
        return NAN;
    return geometric_tail(p, x, false);
}

double nuvmath_geometric_sf(double p, double x)
{
    if (isnan(p) || p < 0 || p >= 1 || isnan(x))
        return NAN;
    return geometric_tail(p, x, true);
}

double nuvmath_geometric_idf(double p, double u)
{
    if (isnan(p) || p < 0 || p >= 1 || bad_u(u))
        return NAN;
    if (u == 0 || p == 0)
        return 0;
    if (u == 1)
        return INFINITY;
    double lp = log(p), l = log1p(-u), r = l / lp, k0 = ceil(r) - 1;
    if (u >= DBL_MIN && geometric_certain(r, 1 / ((1 - u) * fabs(l))))
        return k0;
    return discrete_search(k0, INFINITY, [=](double k) { return geometric_tail_log(p, lp, k, false) >= u; });
}

double nuvmath_geometric_isf(double p, double q)
{
    if (isnan(p) || p < 0 || p >= 1 || bad_u(q))
        return NAN;
    if (q == 1 || p == 0)
        return 0;
    if (q == 0)
        return INFINITY;
    double lp = log(p), l = log(q), r = l / lp, k0 = ceil(r) - 1;
    if (q >= DBL_MIN && geometric_certain(r, 1 / fabs(l)))
        return k0;
    return discrete_search(k0, INFINITY, [=](double k) { return geometric_tail_log(p, lp, k, true) <= q; });
}

// Uniform on [a, b], a < b.
static bool bad_ab(double a, double b) { return isnan(a) || isnan(b) || !(a < b) || isinf(a) || isinf(b); }

// Where b - a is beyond DBL_MAX (ends near it, of opposite signs) the same
// forms on the halves of every argument and result (exact there; a subnormal
// point's lost bit is far below the result's unit).
static bool wide_ab(double a, double b) { return isinf(b - a); }

double nuvmath_uniform_pdf(double a, double b, double x)
{
    if (bad_ab(a, b) || isnan(x))
        return NAN;
    if (wide_ab(a, b))
        return x < a || x > b ? 0.0 : 0.5 / (0.5 * b - 0.5 * a);
    return x < a || x > b ? 0.0 : 1 / (b - a);
}

double nuvmath_uniform_cdf(double a, double b, double x)
{
    if (bad_ab(a, b) || isnan(x))
        return NAN;
    if (wide_ab(a, b))
        return x <= a ? 0.0 : (x >= b ? 1.0 : (0.5 * x - 0.5 * a) / (0.5 * b - 0.5 * a));
    return x <= a ? 0.0 : (x >= b ? 1.0 : (x - a) / (b - a));
}

double nuvmath_uniform_sf(double a, double b, double x)
{
    if (bad_ab(a, b) || isnan(x))
        return NAN;
    if (wide_ab(a, b))
        return x <= a ? 1.0 : (x >= b ? 0.0 : (0.5 * b - 0.5 * x) / (0.5 * b - 0.5 * a));
    return x <= a ? 1.0 : (x >= b ? 0.0 : (b - x) / (b - a));
}

double nuvmath_uniform_idf(double a, double b, double u)
{
    if (bad_ab(a, b) || bad_u(u))
        return NAN;
    if (wide_ab(a, b)) {
        double h = 0.5 * b - 0.5 * a;
        return 2 * (u < 0.5 ? 0.5 * a + u * h : 0.5 * b - (1 - u) * h);
    }
    return u < 0.5 ? a + u * (b - a) : b - (1 - u) * (b - a);
}

double nuvmath_uniform_isf(double a, double b, double q)
{
    if (bad_ab(a, b) || bad_u(q))
        return NAN;
    if (wide_ab(a, b)) {
        double h = 0.5 * b - 0.5 * a;
        return 2 * (q < 0.5 ? 0.5 * b - q * h : 0.5 * a + (1 - q) * h);
    }
    return q < 0.5 ? b - q * (b - a) : a + (1 - q) * (b - a);
}

}
