// The accurate Poisson distribution with mean m > 0: pmf m^k e^-m / k!, the
// gamma prefactor at a = k; cdf Q(k + 1, m) and sf P(k + 1, m) by the
// incomplete gamma ratios, each tail directly; the inverses search the
// integers from the normal approximation's start, deciding on the smaller
// tail (discrete_search.h).
#include "nuvmath_ext.h"
#include "distributions/accurate/discrete_search.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(double m) { return isnan(m) || !(m > 0); }

double start(double m, double u, bool upper)
{
    double z = normal_inverse(u, upper);
    double k = m + z * sqrt(m);
    return isfinite(k) ? k : m;
}

// P(X <= k) (upper = false) or P(X > k) at k = floor(x) >= 0: Q(k + 1, m) or
// P(k + 1, m). From 2^53 on k + 1 is not a double; there the ratios at k
// itself with the probability of k, cdf = Q(k, m) + pmf(k) and
// sf = P(k, m) - pmf(k) (pmf(k) is below 1e-8 of the tail wherever the tail
// is not 0, so the difference loses nothing).
double tail(double m, double x, bool upper)
{
    double k = floor(x), p, q;
    if ((k + 1) - k == 1 || isinf(k)) {
        gamma_pq(k + 1, {m, 0}, &p, &q);
        return upper ? p : q;
    }
    gamma_pq(k, {m, 0}, &p, &q);
    double f = gamma_prefactor(k, {m, 0});
    double t = upper ? p - f : q + f;
    return t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
}

// The idf (upper = false) or isf at w in (0, 1), decided on the smaller tail.
double inverse(double m, double w, bool upper)
{
    return discrete_inverse(
        w, upper, INFINITY, [=](double t, bool up) { return start(m, t, up); },
        [=](double k) { return nuvmath_poisson_cdf(m, k); }, [=](double k) { return nuvmath_poisson_sf(m, k); });
}

}  // namespace

extern "C" {

double nuvmath_poisson_pmf(double m, double x)
{
    if (bad(m) || isnan(x))
        return NAN;
    if (x < 0 || x != floor(x) || isinf(x))
        return 0;
    if (isinf(m))
        return 0;
    return gamma_prefactor(x, {m, 0});
}

double nuvmath_poisson_cdf(double m, double x)
{
    if (bad(m) || isnan(x))
        return NAN;
    if (x < 0)
        return 0;
    if (isinf(x))
        return 1;
    return tail(m, x, false);
}

double nuvmath_poisson_sf(double m, double x)
{
    if (bad(m) || isnan(x))
        return NAN;
    if (x < 0)
        return 1;
    if (isinf(x))
        return 0;
    return tail(m, x, true);
}

double nuvmath_poisson_idf(double m, double u)
{
    if (bad(m) || isnan(u) || u < 0 || u > 1)
        return NAN;
    if (u == 0)
        return 0;
    if (u == 1)
        return INFINITY;
    return inverse(m, u, false);
}

double nuvmath_poisson_isf(double m, double q)
{
    if (bad(m) || isnan(q) || q < 0 || q > 1)
        return NAN;
    if (q == 1)
        return 0;
    if (q == 0)
        return INFINITY;
    return inverse(m, q, true);
}

}
