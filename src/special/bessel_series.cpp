// Modified Bessel functions of the first kind I_nu(x), I_0(x), I_1(x) by the
// power series
//     I_nu(x) = (x/2)^nu * sum_k (x^2/4)^k / (k! Gamma(k + nu + 1)),
// each term formed afresh with pow and tgamma. The series stops after the
// first term below 2^-23 in magnitude (that term included), or after 200
// terms. The stop is absolute, so the relative accuracy is that of single
// precision or better where the sum is of order one or more; for large |x|
// the terms overflow within the 200 and the result becomes inf or NaN.
#include "nuvmath.h"
#include "special/factorial.h"

#include <math.h>

namespace {

constexpr int kTerms = 200;
constexpr double kTermTol = 1.1920928955078125e-07;  // 2^-23

// The sum without its (x/2)^nu prefactor. With nu = 0 or 1 the argument of
// tgamma, (k + nu) + 1, is the exact integer k + 1 or k + 2, so the fixed
// orders below see the same operations as BesselI at that order.
double series_sum(double nu, double x)
{
    double sum = 0.0;
    for (int k = 0; k < kTerms; k++) {
        double term = pow(0.25 * x * x, k) /
                      (tgamma(k + nu + 1.0) * nuvmath::special::Factorial(static_cast<unsigned long>(k)));
        sum = sum + term;
        if (fabs(term) < kTermTol)
            break;
    }
    return sum;
}

}  // namespace

extern "C" {

double BesselI(double nu, double x)
{
    return pow(0.5 * x, nu) * series_sum(nu, x);
}

double BesselI0(double x)
{
    return series_sum(0.0, x);
}

double BesselI1(double x)
{
    return 0.5 * x * series_sum(1.0, x);
}

}  // extern "C"
