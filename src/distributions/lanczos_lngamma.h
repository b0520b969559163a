// Log-gamma and log-beta of the distribution family, internal to it: its own
// six-term Lanczos series. (The special functions take the C library's
// lgamma_r instead, special/libm_lgamma.h; the two families share nothing.)
#ifndef NUVMATH_DISTRIBUTIONS_LANCZOS_LNGAMMA_H
#define NUVMATH_DISTRIBUTIONS_LANCZOS_LNGAMMA_H

#include "distributions/integer.h"

namespace nuvmath::dist {

// ln Gamma(a) for a > 0 by a six-term Lanczos series; relative error of the
// series about 2e-10, absolute error in ln Gamma below about 1e-10 for a >= 1.
double LnGamma(double a);

// ln B(a, b) = LnGamma(a) + LnGamma(b) - LnGamma(a + b), for a, b > 0.
double LnBeta(double a, double b);

// ln C(n, m) with n given exactly in 128 bits (the Pascal density forms
// n + x - 1, which may leave long); 0.0 for m <= 0.
double log_choose(wide n, long m);

}  // namespace nuvmath::dist

#endif
