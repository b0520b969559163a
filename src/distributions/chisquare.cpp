// The chi-square distribution with n degrees of freedom: the cdf is
// P(n/2, x/2) by the incomplete gamma function, the inverse Newton's method
// from the mean n, an iterate at or below 0 replaced by half the last one.
#include "nuvmath.h"
#include "distributions/lanczos_lngamma.h"
#include "distributions/newton_inverse.h"
#include "distributions/unit_interval.h"

#include <math.h>

using namespace nuvmath::dist;

extern "C" {

double pdfChisquare(long n, double x)
{
    double half_n = static_cast<double>(n) / 2;
    // 0.6931471805599453 is ln 2, correctly rounded. Where x/2 underflows to 0
    // (x the smallest subnormal) ln(x/2) is taken as ln x - ln 2, so that the
    // density at n = 2 is not 0 * -inf.
    double half_x = x / 2;
    double log_half_x = half_x == 0 && x > 0 ? log(x) - 0.6931471805599453 : log(half_x);
    return exp((half_n - 1) * log_half_x - half_x - 0.6931471805599453 - LnGamma(half_n));
}

double cdfChisquare(long n, double x) { return unit_interval(InGamma(static_cast<double>(n) / 2, x / 2)); }

// idfChisquare runs on the cdf before its clamp into [0, 1]: where a truncated
// evaluator overshoots, the clamp would make the cdf flat at 1 (or 0) and
// send Newton's steps astray, while the unclamped values still lead it to
// the quantile.
double idfChisquare(long n, double u)
{
    return newton_inverse(static_cast<double>(n), true, u,
                          [=](double x) { return InGamma(static_cast<double>(n) / 2, x / 2); },
                          [=](double x) { return pdfChisquare(n, x); });
}

}
