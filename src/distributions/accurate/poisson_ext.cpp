// The accurate Poisson distribution with mean m > 0: pmf m^k e^-m / k!, the
// gamma prefactor at a = k; cdf Q(k + 1, m) and sf P(k + 1, m) by the
// incomplete gamma ratios, each tail directly; the inverses search the
// integers with exact comparisons from the normal approximation's start.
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
    double p, q;
    gamma_pq(floor(x) + 1, {m, 0}, &p, &q);
    return q;
}

double nuvmath_poisson_sf(double m, double x)
{
    if (bad(m) || isnan(x))
        return NAN;
    if (x < 0)
        return 1;
    double p, q;
    gamma_pq(floor(x) + 1, {m, 0}, &p, &q);
    return p;
}

double nuvmath_poisson_idf(double m, double u)
{
    if (bad(m) || isnan(u) || u < 0 || u > 1)
        return NAN;
    if (u == 0)
        return 0;
    if (u == 1)
        return INFINITY;
    auto tail_at = [=](double k) { return nuvmath_poisson_cdf(m, k); };
    return discrete_search_tail(start(m, u, false), INFINITY, u, false, tail_at);
}

double nuvmath_poisson_isf(double m, double q)
{
    if (bad(m) || isnan(q) || q < 0 || q > 1)
        return NAN;
    if (q == 1)
        return 0;
    if (q == 0)
        return INFINITY;
    auto tail_at = [=](double k) { return nuvmath_poisson_sf(m, k); };
    return discrete_search_tail(start(m, q, true), INFINITY, q, true, tail_at);
}

}
