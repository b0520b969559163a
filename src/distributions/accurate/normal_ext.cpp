// The accurate normal distribution with mean m and standard deviation s > 0,
// and the lognormal, ln X normal with mean a and standard deviation b > 0.
// The standardised point is carried as hi + lo (the exact error of x - m and
// of the division by s), so that in the far tails, where the tail changes by
// z^2 units per unit of relative error in z, only the inputs' own rounding
// counts; the tails are normal_tail's (erfc-based, each directly), the
// density exp(-z^2/2) takes z^2/2 in two parts as well.
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

const double kInvRootTwoPi = 0.3989422804014327;

bool bad(double m, double s) { return isnan(m) || isnan(s) || !(s > 0) || isinf(s) || isinf(m); }

Split standardise(double x, double m, double s)
{
    Split d = difference(x, m);
    Split z = quotient(d.hi, s);
    z.lo += d.lo / s;
    return z;
}

// exp(-z^2/2) / sqrt(2 pi) for z = hi + lo.
double density(Split z)
{
    if (isinf(z.hi))
        return 0;
    double h = z.hi * z.hi;
    if (isinf(h))
        return 0;
    double e = fma(z.hi, z.hi, -h) + 2 * z.hi * z.lo;
    return kInvRootTwoPi * exp(-0.5 * h) * (1 - 0.5 * e);
}

Split log_standardise(double x, double a, double b) { return standardise(log(x), a, b); }

}  // namespace

extern "C" {

double nuvmath_normal_pdf(double m, double s, double x)
{
    if (bad(m, s) || isnan(x))
        return NAN;
    return density(standardise(x, m, s)) / s;
}

double nuvmath_normal_cdf(double m, double s, double x)
{
    if (bad(m, s) || isnan(x))
        return NAN;
    return normal_tail(standardise(x, m, s), false);
}

double nuvmath_normal_sf(double m, double s, double x)
{
    if (bad(m, s) || isnan(x))
        return NAN;
    return normal_tail(standardise(x, m, s), true);
}

double nuvmath_normal_idf(double m, double s, double u)
{
    if (bad(m, s))
        return NAN;
    return m + s * normal_inverse(u, false);
}

double nuvmath_normal_isf(double m, double s, double q)
{
    if (bad(m, s))
        return NAN;
    return m + s * normal_inverse(q, true);
}

double nuvmath_lognormal_pdf(double a, double b, double x)
{
    if (bad(a, b) || isnan(x))
        return NAN;
    if (x <= 0 || isinf(x))
        return 0;
    return density(log_standardise(x, a, b)) / b / x;
}

double nuvmath_lognormal_cdf(double a, double b, double x)
{
    if (bad(a, b) || isnan(x))
        return NAN;
    if (x <= 0)
        return 0;
    return normal_tail(log_standardise(x, a, b), false);
}

double nuvmath_lognormal_sf(double a, double b, double x)
{
    if (bad(a, b) || isnan(x))
        return NAN;
    if (x <= 0)
        return 1;
    return normal_tail(log_standardise(x, a, b), true);
}

double nuvmath_lognormal_idf(double a, double b, double u)
{
    if (bad(a, b))
        return NAN;
    return exp(a + b * normal_inverse(u, false));
}

double nuvmath_lognormal_isf(double a, double b, double q)
{
    if (bad(a, b))
        return NAN;
    return exp(a + b * normal_inverse(q, true));
}

}
