// The accurate binomial distribution: successes in n >= 0 trials of
// probability p in [0, 1]. With q = 1 - p (the smaller of p and q taken
// exactly, the larger as 1 minus it) and k = floor(x): cdf I_q(n - k, k + 1),
// sf I_p(k + 1, n - k), each tail directly; pmf from the beta prefactor,
// C(n, k) p^k q^(n-k) = p^k q^(n-k+1) / (q k B(k, n - k + 1)). Inverses search
// the integers from the normal approximation's start, deciding on the smaller
// tail (discrete_search.h).
#include "nuvmath_ext.h"
#include "distributions/accurate/discrete_search.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(long n, double p) { return n < 0 || isnan(p) || p < 0 || p > 1; }

// P(X <= k) (upper = false) or P(X > k) (upper = true) at k = floor(x).
double tail(long n, double p, double x, bool upper)
{
    double k = floor(x);
    double nd = static_cast<double>(n);
    if (k < 0)
        return upper ? 1.0 : 0.0;
    if (k >= nd)
        return upper ? 0.0 : 1.0;
    if (p == 0)
        return upper ? 0.0 : 1.0;
    if (p == 1)
        return upper ? 1.0 : 0.0;
    double q = 1 - p;
    double i, ic;
    // I_q(n - k, k + 1) and its complement I_p(k + 1, n - k).
    beta_ratio(nd - k, k + 1, q, p, &i, &ic);
    return upper ? ic : i;
}

double start(long n, double p, double u, bool upper)
{
    double nd = static_cast<double>(n);
    double z = normal_inverse(u, upper);
    double k = nd * p + z * sqrt(nd * p * (1 - p));
    return isfinite(k) ? k : nd * p;
}

// The idf (upper = false) or isf at w in (0, 1), decided on the smaller tail.
double inverse(long n, double p, double w, bool upper)
{
    return discrete_inverse(
        w, upper, static_cast<double>(n), [=](double t, bool up) { return start(n, p, t, up); },
        [=](double k) { return tail(n, p, k, false); }, [=](double k) { return tail(n, p, k, true); });
}

}  // namespace

extern "C" {

double nuvmath_binomial_pmf(long n, double p, double x)
{
    if (bad(n, p) || isnan(x))
        return NAN;
    double nd = static_cast<double>(n);
    if (x < 0 || x > nd || x != floor(x))
        return 0;
    double q = 1 - p;
    if (x == 0)
        return p < 0.5 ? exp(nd * log1p(-p)) : pow(q, nd);
    if (p == 0)
        return 0;
    if (p == 1)
        return x == nd ? 1 : 0;
    if (x == nd)
        return p > 0.5 ? exp(nd * log1p(-q)) : pow(p, nd);
    return beta_prefactor_over(x, nd - x + 1, p, q, q, x);
}

double nuvmath_binomial_cdf(long n, double p, double x)
{
    if (bad(n, p) || isnan(x))
        return NAN;
    return tail(n, p, x, false);
}

double nuvmath_binomial_sf(long n, double p, double x)
{
    if (bad(n, p) || isnan(x))
        return NAN;
    return tail(n, p, x, true);
}

double nuvmath_binomial_idf(long n, double p, double u)
{
    if (bad(n, p) || isnan(u) || u < 0 || u > 1)
        return NAN;
    double nd = static_cast<double>(n);
    if (u == 0)
        return 0;
    // The top of the support (n, or 0 where p = 0), where the cdf is 1
    // exactly, not only rounded to 1.
    if (u == 1)
        return p == 0 ? 0.0 : nd;
    return inverse(n, p, u, false);
}

double nuvmath_binomial_isf(long n, double p, double q)
{
    if (bad(n, p) || isnan(q) || q < 0 || q > 1)
        return NAN;
    double nd = static_cast<double>(n);
    if (q == 1)
        return 0;
    if (q == 0)
        return p == 0 ? 0.0 : nd;
    return inverse(n, p, q, true);
}

}
