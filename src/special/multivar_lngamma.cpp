// The logarithm of the multivariate gamma function,
//     ln Gamma_p(a) = p(p-1)/4 ln(pi) + sum_(j=1..p) ln Gamma(a + (1-j)/2),
// with the one-dimensional log-gamma values from GSL. At the poles of the
// gamma function GSL's error handler is invoked as for gsl_sf_lngamma; with
// GSL errors routed to the library, the error is reported and NaN returned.
#include "nuvmath.h"
#include "common/gsl_route.h"

#include <gsl/gsl_sf_gamma.h>

namespace {

constexpr double kLnPi = 1.1447298858494002;

}  // namespace

extern "C" {

double MultivarLnGamma(int p, double a)
{
    double sum = 0.0;
    nuvmath::GslScope gsl;
    // A 64-bit index: an int one would overflow on its last step at INT_MAX.
    for (long long j = 1; j <= p; j++) {
        sum = sum + gsl_sf_lngamma(a + (1 - j) * 0.5);
        if (gsl.failed("MultivarLnGamma"))
            return __builtin_nan("");
    }
    // p - 1 is formed in 64 bits: it overflows int at p = INT_MIN.
    double pm1 = static_cast<double>(static_cast<long long>(p) - 1);
    return sum + pm1 * (0.25 * p) * kLnPi;
}

}  // extern "C"
