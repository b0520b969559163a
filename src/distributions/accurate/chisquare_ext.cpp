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

const double kLn2 = 0.6931471805599453;

bool bad(double n) { return isnan(n) || !(n > 0) || isinf(n); }

double tail(double n, double x, bool upper)
{
    if (bad(n) || isnan(x))
        return NAN;
    if (x <= 0)
        return upper ? 1.0 : 0.0;
    // n = 2^-1074, whose half rounds to 0: P(k, y) = y^k and Q = -expm1(k ln y)
    // are 1 and below the smallest subnormal at every y > 0.
    if (n / 2 == 0)
        return upper ? 0.0 : 1.0;
    double p, q;
    if (x / 2 * 2 != x) {
        // A subnormal x whose half rounds: there P(k, y) = y^k / Gamma(k + 1)
        // to full precision (the rest is of relative size y), so the tails
        // at x/2 come from those at x: P(k, x/2) = 2^-k P(k, x) and
        // Q(k, x/2) = Q(k, x) + (1 - 2^-k) P(k, x).
        double k = n / 2;
        gamma_pq(k, {x, 0}, &p, &q);
        double shrink = -expm1(-k * kLn2);
        return upper ? q + shrink * p : p * exp(-k * kLn2);
    }
    gamma_pq(n / 2, quotient(x, 2), &p, &q);
    return upper ? q : p;
}

double inverse(double n, double u, bool upper)
{
    if (bad(n) || isnan(u) || u < 0 || u > 1)
        return NAN;
    // n = 2^-1074 (its half rounds to 0): the tails are 0 and 1 at every x > 0.
    if (n / 2 == 0)
        return u == (upper ? 0.0 : 1.0) ? INFINITY : 0.0;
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
    // n = 2^-1074: (n/2) x^(n/2 - 1) e^(-x/2) / Gamma(n/2 + 1) = (n/2) e^(-x/2) / x
    // (x^(n/2) is 1 for every double x).
    if (k == 0)
        return n / x * (0.5 * exp(-x / 2));
    if (x / 2 * 2 != x)
        // As for the tails: the prefactor at x/2 is 2^-k that at x.
        return gamma_prefactor_ratio(k, {x, 0}, k, x) * exp(-k * kLn2);
    return gamma_prefactor_ratio(k, quotient(x, 2), k, x);
}

double nuvmath_chisquare_cdf(double n, double x) { return tail(n, x, false); }
double nuvmath_chisquare_sf(double n, double x) { return tail(n, x, true); }
double nuvmath_chisquare_idf(double n, double u) { return inverse(n, u, false); }
double nuvmath_chisquare_isf(double n, double q) { return inverse(n, q, true); }

}
