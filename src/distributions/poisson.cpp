// The Poisson distribution with mean m; the cdf is 1 - P(x + 1, m) by the
// incomplete gamma function, the inverse a stepping search from trunc(m).
#include "nuvmath.h"
#include "distributions/integer.h"
#include "distributions/step_search.h"
#include "distributions/unit_interval.h"

#include <limits.h>
#include <math.h>

using namespace nuvmath::dist;

extern "C" {

// ln(0!) is a little below 0 (the Lanczos series is not exact at 1), so the
// formula gives 1 + 2e-15 at x = 0 for a vanishing mean: a probability is at
// most 1.
double pdfPoisson(double m, long x)
{
    return unit_max(exp(static_cast<double>(x) * log(m) - m - LogFactorial(x)));
}

double cdfPoisson(double m, long x) { return unit_interval(1 - InGamma(to_double(static_cast<wide>(x) + 1), m)); }

long idfPoisson(double m, double u)
{
    return step_search(trunc_to_long(m), LONG_MAX, u, sqrt(m), [=](long x) { return cdfPoisson(m, x); });
}

}
