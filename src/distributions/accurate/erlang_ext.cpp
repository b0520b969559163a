// The accurate Erlang distribution, the sum of n >= 1 exponentials of mean
// b > 0: cdf P(n, x/b), sf Q(n, x/b), density n D(n, x/b) / x with D the gamma
// prefactor. The quotient x/b is carried with its rounding error, which the
// steep ratios at large n would otherwise magnify (by about sqrt(n)).
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"

#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(long n, double b) { return n < 1 || isnan(b) || !(b > 0) || isinf(b); }

double tail(long n, double b, double x, bool upper)
{
    if (bad(n, b) || isnan(x))
        return NAN;
    if (x <= 0)
        return upper ? 1.0 : 0.0;
    double p, q;
    gamma_pq(static_cast<double>(n), quotient(x, b), &p, &q);
    return upper ? q : p;
}

double inverse(long n, double b, double u, bool upper)
{
    if (bad(n, b))
        return NAN;
    return b * gamma_inverse(static_cast<double>(n), u, upper);
}

}  // namespace

extern "C" {

double nuvmath_erlang_pdf(long n, double b, double x)
{
    if (bad(n, b) || isnan(x))
        return NAN;
    if (x < 0 || isinf(x))
        return 0;
    if (x == 0)
        return n == 1 ? 1 / b : 0.0;
    double a = static_cast<double>(n);
    return gamma_prefactor_ratio(a, quotient(x, b), a, x);
}

double nuvmath_erlang_cdf(long n, double b, double x) { return tail(n, b, x, false); }
double nuvmath_erlang_sf(long n, double b, double x) { return tail(n, b, x, true); }
double nuvmath_erlang_idf(long n, double b, double u) { return inverse(n, b, u, false); }
double nuvmath_erlang_isf(long n, double b, double q) { return inverse(n, b, q, true); }

}
