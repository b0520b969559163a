// The accurate forms of the distributions with closed forms: Bernoulli,
// equilikely, geometric and uniform. Each tail is its own formula (the
// geometric sf is p^(k+1), its cdf -expm1((k + 1) ln p)),
// and the discrete inverses decide in exact terms (the geometric's with the
// tie band of its tails' rounding), on the smaller tail.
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

// The Bernoulli inverses compare the tail of 0 exactly in either tail
// (u <= 1 - p by at_most_complement, p <= q): no tail to choose.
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

// floor(w n) (up = false) or ceil(w n) for w in [0, 1] and a count n < 2^65,
// exact: w = m 2^-s with an integer m < 2^53, so w n = m n / 2^s with m n
// below 2^118.
static unsigned __int128 scaled_count(double w, unsigned __int128 n, bool up)
{
    if (!(w > 0))
        return 0;
    int e;
    double f = frexp(w, &e);   // w = f 2^e, f in [1/2, 1)
    const unsigned __int128 m = static_cast<unsigned __int128>(ldexp(f, 53));
    const int s = 53 - e;      // w = m 2^-s, s >= 53
    const unsigned __int128 prod = m * n;
    if (s >= 118)
        return up ? 1 : 0;     // 0 < w n < 1
    const unsigned __int128 fl = prod >> s;
    return up && (fl << s) != prod ? fl + 1 : fl;
}

// The equilikely inverses in exact integer arithmetic, with n = b - a + 1:
// the offset j = k - a with (j + 1)/n >= t (lower tail) is ceil(t n) - 1, and
// with (n - 1 - j)/n <= t (upper tail) n - 1 - floor(t n), on the smaller
// tail as every discrete inverse: exact.
static double equilikely_inverse(long a, long b, double w, bool upper)
{
    if (w > 0.5) {
        w = 1 - w;
        upper = !upper;
    }
    const double t = w;
    const unsigned __int128 n = static_cast<unsigned __int128>(static_cast<wide>(b) - a + 1);
    unsigned __int128 j;
    if (upper) {
        const unsigned __int128 f = scaled_count(t, n, false);
        j = f >= n ? 0 : n - 1 - f;
    } else {
        const unsigned __int128 c = scaled_count(t, n, true);
        j = c == 0 ? 0 : c - 1;
    }
    return static_cast<double>(static_cast<wide>(a) + static_cast<wide>(j));
}

double nuvmath_equilikely_idf(long a, long b, double u)
{
    if (a > b || bad_u(u))
        return NAN;
    return equilikely_inverse(a, b, u, false);
}

double nuvmath_equilikely_isf(long a, long b, double q)
{
    if (a > b || bad_u(q))
        return NAN;
    return equilikely_inverse(a, b, q, true);
}

// Geometric: P(x) = (1 - p) p^x on x = 0, 1, 2, ..., p in [0, 1). The sf
// p^(k+1) by pow, within a unit (exp((k + 1) ln p) would carry the rounding
// of the exponent, |e| units: 1.3e-13 at e = -700); beyond 2^53, where k + 1
// is not a double, p^k p. The cdf 1 - p^(k+1) as -expm1((k + 1) ln p),
// whose relative error from the exponent's rounding stays below two units
// (|e| e^e / (1 - e^e) <= 1).
static double geometric_tail(double p, double x, bool upper)
{
    if (x < 0)
        return upper ? 1.0 : 0.0;
    if (p == 0)
        return upper ? 0.0 : 1.0;
    const double k = floor(x);
    if (upper)
        return (k + 1) - k == 1 ? pow(p, k + 1) : pow(p, k) * p;
    return -expm1((k + 1) * log(p));
}

// The inverses: the smallest k whose tail reaches the threshold t (with the
// tie band below, on the smaller tail as every discrete inverse) is the smallest k
// with (k + 1) ln p <= l, l = ln t (upper tail, p^(k+1) <= t) or
// ln(1 - t) (lower tail, 1 - p^(k+1) >= t): in exact arithmetic ceil(r) - 1,
// r = l/ln p. In double, ln p, l and their quotient each carry an error of a
// unit or so (log and log1p keep their relative accuracy for every argument
// here), so a computed r further than 1e-12 (relative) from the integers
// >= 1 decides the answer with no tail evaluated. Otherwise the comparison is
// made with ln p and l in double-double (about 1e-31 relative), far inside
// the tie band: the answer is exact but for the band.
static bool geometric_certain(double r)
{
    if (!(r > 0 && r < 1e15))
        return false;
    double gap = r < 0.5 ? 1 - r : fabs(r - nearbyint(r));
    return gap > 1e-12 * (r + 1);
}

// The geometric's tie band is its tails' own rounding, four units: the sf
// is within one, the cdf within two.
static double geometric_threshold(double w, bool upper) { return upper ? w * (1 + 0x1p-50) : w * (1 - 0x1p-50); }

static double geometric_inverse(double p, double w, bool upper)
{
    // r from the probability as given, l = ln(1 - u) or ln q: the band and
    // the choice of tail move it by under 1e-13 (relative), far inside the
    // certainty margin.
    const double lp = log(p), r = (upper ? log(w) : log1p(-w)) / lp;
    const double k0 = ceil(r) - 1;
    if (geometric_certain(r))
        return k0;
    if (w > 0.5) {
        w = 1 - w;
        upper = !upper;
    }
    const double t = geometric_threshold(w, upper);
    const Split lp2 = log_split(p), l2 = upper ? log_split(t) : log1p_split(-t);
    // (k + 1) ln p <= l, with (k + 1) ln p = k ln p + ln p in two parts.
    return discrete_search(k0, INFINITY, [=](double k) { return dd_sub(dd_add(scale(k, lp2), lp2), l2).hi <= 0; });
}

double nuvmath_geometric_pmf(double p, double x)
{
    if (isnan(p) || p < 0 || p >= 1 || isnan(x))
        return NAN;
    if (x < 0 || x != floor(x) || isinf(x))
        return 0;
    if (p == 0)
        return x == 0 ? 1.0 : 0.0;
    return (1 - p) * pow(p, x);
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
    return geometric_inverse(p, u, false);
}

double nuvmath_geometric_isf(double p, double q)
{
    if (isnan(p) || p < 0 || p >= 1 || bad_u(q))
        return NAN;
    if (q == 1 || p == 0)
        return 0;
    if (q == 0)
        return INFINITY;
    return geometric_inverse(p, q, true);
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
