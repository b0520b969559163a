// The accurate exponential distribution with mean m > 0: with q = x/m carried
// as hi + lo, sf = e^-q = e^-hi (1 - lo) and cdf = -expm1(-hi) + e^-hi lo, each
// tail directly; idf -m log1p(-u), isf -m log(q).
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(double m) { return isnan(m) || !(m > 0) || isinf(m); }

}  // namespace

extern "C" {

double nuvmath_exponential_pdf(double m, double x)
{
    if (bad(m) || isnan(x))
        return NAN;
    if (x < 0)
        return 0;
    Split q = quotient(x, m);
    return exp(-q.hi) * (1 - q.lo) / m;
}

double nuvmath_exponential_cdf(double m, double x)
{
    if (bad(m) || isnan(x))
        return NAN;
    if (x <= 0)
        return 0;
    Split q = quotient(x, m);
    return -expm1(-q.hi) + exp(-q.hi) * q.lo;
}

double nuvmath_exponential_sf(double m, double x)
{
    if (bad(m) || isnan(x))
        return NAN;
    if (x <= 0)
        return 1;
    Split q = quotient(x, m);
    return exp(-q.hi) * (1 - q.lo);
}

double nuvmath_exponential_idf(double m, double u)
{
    if (bad(m) || isnan(u) || u < 0 || u > 1)
        return NAN;
    return -m * log1p(-u);
}

double nuvmath_exponential_isf(double m, double q)
{
    if (bad(m) || isnan(q) || q < 0 || q > 1)
        return NAN;
    return -m * log(q);
}

}
