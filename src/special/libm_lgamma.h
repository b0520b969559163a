// ln|Gamma(x)| for the incomplete gamma and beta functions, from the C library
// (the distribution family has its own Lanczos series instead,
// distributions/lanczos_lngamma.h). The C library's
// lgamma stores the sign of Gamma(x) in the process-wide signgam, so two
// threads in these functions would write it at once; lgamma_r returns the
// same value and hands the sign back instead.
#ifndef NUVMATH_SPECIAL_LIBM_LGAMMA_H
#define NUVMATH_SPECIAL_LIBM_LGAMMA_H

#include <math.h>

namespace nuvmath {

inline double log_gamma(double x)
{
    int sign;
    return lgamma_r(x, &sign);
}

}  // namespace nuvmath

#endif
