// The exported accurate incomplete beta functions and their inverses. The
// complement is taken as the ratio at 1 - x: x is exact, 1 - x is rounded
// only where x < 1/2 (it is exact from there on).
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

extern "C" {

double nuvmath_beta_i(double a, double b, double x)
{
    if (!(x >= 0 && x <= 1))
        return NAN;
    double i, ic;
    beta_ratio(a, b, x, 1 - x, &i, &ic);
    return i;
}

double nuvmath_beta_ic(double a, double b, double x)
{
    if (!(x >= 0 && x <= 1))
        return NAN;
    double i, ic;
    beta_ratio(a, b, x, 1 - x, &i, &ic);
    return ic;
}

double nuvmath_beta_i_inv(double a, double b, double p) { return beta_inverse(a, b, p, false); }

double nuvmath_beta_ic_inv(double a, double b, double q) { return beta_inverse(a, b, q, true); }

}
