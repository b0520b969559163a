// ln|Gamma(x)| for the incomplete gamma and beta functions. The C library's
// lgamma stores the sign of Gamma(x) in the process-wide signgam, so two
// threads in these functions would write it at once; lgamma_r returns the
// same value and hands the sign back instead.
#ifndef NUVMATH_SPECIAL_LOG_GAMMA_H
#define NUVMATH_SPECIAL_LOG_GAMMA_H

#include <math.h>

namespace nuvmath {

inline double log_gamma(double x)
{
    int sign;
    return lgamma_r(x, &sign);
}

}  // namespace nuvmath

#endif
