// The Erlang distribution: the sum of n exponentials of mean b. The cdf is
// P(n, x/b) by the incomplete gamma function, the inverse Newton's method
// from the mean n b, an iterate at or below 0 replaced by half the last one.
#include "nuvmath.h"
#include "distributions/integer.h"
#include "distributions/lanczos_lngamma.h"
#include "distributions/newton_inverse.h"
#include "distributions/unit_interval.h"

#include <math.h>

using namespace nuvmath::dist;

extern "C" {

// Where x/b overflows the density is 0 (inf - inf otherwise); where it is 0
// the power (x/b)^(n - 1) is 1 for n = 1 (0 * -inf otherwise).
double pdfErlang(long n, double b, double x)
{
    double y = x / b;
    if (y == HUGE_VAL)
        return 0.0;
    double power = n == 1 && y == 0 ? 0.0 : to_double(static_cast<wide>(n) - 1) * log(y);
    return exp(power - y - log(b) - LnGamma(static_cast<double>(n)));
}

double cdfErlang(long n, double b, double x) { return unit_interval(InGamma(static_cast<double>(n), x / b)); }

// idfErlang runs on the cdf before its clamp into [0, 1]: where a truncated
// evaluator overshoots, the clamp would make the cdf flat at 1 (or 0) and
// send Newton's steps astray, while the unclamped values still lead it to
// the quantile.
double idfErlang(long n, double b, double u)
{
    return newton_inverse(static_cast<double>(n) * b, true, u,
                          [=](double x) { return InGamma(static_cast<double>(n), x / b); },
                          [=](double x) { return pdfErlang(n, b, x); });
}

}
