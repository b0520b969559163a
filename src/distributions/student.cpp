// Student's t distribution with n degrees of freedom: the cdf comes from the
// incomplete beta function of x^2/(x^2 + n), the inverse from Newton's method
// started at the median 0.
#include "nuvmath.h"
#include "distributions/integer.h"
#include "distributions/lanczos_lngamma.h"
#include "distributions/newton_inverse.h"
#include "distributions/unit_interval.h"

#include <math.h>

using namespace nuvmath::dist;

namespace {

// The inverse runs on the cdf before its clamp into [0, 1]: where a truncated
// evaluator overshoots, the clamp would make the cdf flat at 1 (or 0) and
// send Newton's steps astray, while the unclamped values still lead it to
// the quantile.
double cdf_unclamped(long n, double x)
{
    // Beyond |x| of about 1.3e154 the square overflows and inf/inf would make
    // the ratio NaN; its limit there is 1.
    double xx = x * x;
    double ratio = xx == HUGE_VAL ? 1.0 : xx / (xx + static_cast<double>(n));
    double s = InBeta(0.5, static_cast<double>(n) / 2, ratio);
    return x >= 0 ? 0.5 * (1 + s) : 0.5 * (1 - s);
}

}  // namespace

extern "C" {

double pdfStudent(long n, double x)
{
    double dn = static_cast<double>(n);
    return exp(-0.5 * to_double(static_cast<wide>(n) + 1) * log(x * x / dn + 1) - LnBeta(0.5, dn / 2)) /
           sqrt(dn);
}

double cdfStudent(long n, double x) { return unit_interval(cdf_unclamped(n, x)); }

double idfStudent(long n, double u)
{
    return newton_inverse(0.0, false, u, [=](double x) { return cdf_unclamped(n, x); },
                          [=](double x) { return pdfStudent(n, x); });
}

}
