// The accurate chi-square distribution with n > 0 degrees of freedom (a
// double, so that it reaches 1e300): the gamma distribution of shape n/2 and
// scale 2, cdf P(n/2, x/2), sf Q(n/2, x/2), density (n/2) D(n/2, x/2) / x with
// D the gamma prefactor; the inverses are twice the incomplete gamma
// inverses.
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(double n) { return isnan(n) || !(n > 0) || isinf(n); }

double tail(double n, double x, bool upper)
{
    if (bad(n) || isnan(x))
        return NAN;
    if (x <= 0)
        return upper ? 1.0 : 0.0;
    double p, q;
    gamma_pq(n / 2, quotient(x, 2), &p, &q);
    return upper ? q : p;
}

double inverse(double n, double u, bool upper)
{
    if (bad(n))
        return NAN;
    return 2 * gamma_inverse(n / 2, u, upper);
}

}  // namespace

extern "C" {

double nuvmath_chisquare_pdf(double n, double x)
{
    if (bad(n) || isnan(x))
        return NAN;
    if (x < 0 || isinf(x))
        return 0;
    double k = n / 2;
    if (x == 0)
        return k < 1 ? INFINITY : (k == 1 ? 0.5 : 0.0);
    return gamma_prefactor_ratio(k, quotient(x, 2), k, x);
}

double nuvmath_chisquare_cdf(double n, double x) { return tail(n, x, false); }
double nuvmath_chisquare_sf(double n, double x) { return tail(n, x, true); }
double nuvmath_chisquare_idf(double n, double u) { return inverse(n, u, false); }
double nuvmath_chisquare_isf(double n, double q) { return inverse(n, q, true); }

}
