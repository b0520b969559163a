// The accurate Pascal (negative binomial) distribution: the number x of
// successes, each of probability p in [0, 1), before the n-th failure,
// P(x) = C(n + x - 1, x) p^x (1 - p)^n. With q = 1 - p and k = floor(x): cdf
// I_q(n, k + 1), sf I_p(k + 1, n), each tail directly; pmf from the beta
// prefactor, p^(k+1) q^n / B(n, k + 1) / ((n + k) p). The inverses search the
// integers from the normal approximation's start, deciding on the smaller
// tail (discrete_search.h).
#include "nuvmath_ext.h"
#include "distributions/accurate/discrete_search.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(long n, double p) { return n < 1 || isnan(p) || p < 0 || p >= 1; }

double tail(long n, double p, double x, bool upper)
{
    double k = floor(x);
    if (k < 0)
        return upper ? 1.0 : 0.0;
    // Beyond 2^200 every probability is far below the smallest subnormal
    // (as in the pmf), and so is their sum: the mean n p / q is below 2^116.
    if (p == 0 || isinf(k) || k > 0x1p200)
        return upper ? 0.0 : 1.0;
    double i, ic, nd = static_cast<double>(n);
    if ((k + 1) - k == 1 || isinf(k)) {
        beta_ratio(nd, k + 1, 1 - p, p, &i, &ic);
        return upper ? ic : i;
    }
    // From 2^53 on k + 1 is not a double: the ratios at k and the probability
    // of k itself, C(n + k - 1, k) p^k q^n = q^n p^k / (k B(n, k)).
    beta_ratio(nd, k, 1 - p, p, &i, &ic);
    double f = beta_prefactor_over(nd, k, 1 - p, p, k, 1);
    double t = upper ? ic - f : i + f;
    return t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
}

double start(long n, double p, double u, bool upper)
{
    double nd = static_cast<double>(n);
    double q = 1 - p;
    double z = normal_inverse(u, upper);
    double k = nd * p / q + z * sqrt(nd * p) / q;
    return isfinite(k) ? k : nd * p / q;
}

// The idf (upper = false) or isf at w in (0, 1), decided on the smaller tail.
double inverse(long n, double p, double w, bool upper)
{
    return discrete_inverse(
        w, upper, INFINITY, [=](double t, bool up) { return start(n, p, t, up); },
        [=](double k) { return tail(n, p, k, false); }, [=](double k) { return tail(n, p, k, true); });
}

}  // namespace

extern "C" {

double nuvmath_pascal_pmf(long n, double p, double x)
{
    if (bad(n, p) || isnan(x))
        return NAN;
    if (x < 0 || x != floor(x) || isinf(x))
        return 0;
    double nd = static_cast<double>(n);
    double q = 1 - p;
    if (x == 0)
        return p < 0.5 ? exp(nd * log1p(-p)) : pow(q, nd);
    if (p == 0)
        return 0;
    // Beyond x = 2^200, x ln p < -2^200 2^-53 while ln C(n + x - 1, x) is
    // below n ln(n + x) < 2^63 * 140: the probability is far below the
    // smallest subnormal (and the prefactor's sums would overflow near DBL_MAX).
    if (x > 0x1p200)
        return 0;
    if ((x + 1) - x != 1)   // x + 1 is not a double: the form in x itself
        return beta_prefactor_over(nd, x, q, p, x, 1);
    return beta_prefactor_over(nd, x + 1, q, p, nd + x, p);
}

double nuvmath_pascal_cdf(long n, double p, double x)
{
    if (bad(n, p) || isnan(x))
        return NAN;
    return tail(n, p, x, false);
}

double nuvmath_pascal_sf(long n, double p, double x)
{
    if (bad(n, p) || isnan(x))
        return NAN;
    return tail(n, p, x, true);
}

double nuvmath_pascal_idf(long n, double p, double u)
{
    if (bad(n, p) || isnan(u) || u < 0 || u > 1)
        return NAN;
    if (u == 0 || p == 0)
        return 0;
    if (u == 1)
        return INFINITY;
    return inverse(n, p, u, false);
}

double nuvmath_pascal_isf(long n, double p, double q)
{
    if (bad(n, p) || isnan(q) || q < 0 || q > 1)
        return NAN;
    if (q == 1 || p == 0)
        return 0;
    if (q == 0)
        return INFINITY;
    return inverse(n, p, q, true);
}

}
