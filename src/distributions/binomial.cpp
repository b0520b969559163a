// The binomial distribution: successes in n trials of probability p. The cdf
// is 1 - I_p(x + 1, n - x) by the incomplete beta function, the inverse a
// stepping search from trunc(n p).
#include "nuvmath.h"
#include "distributions/integer.h"
#include "distributions/lanczos_lngamma.h"
#include "distributions/step_search.h"
#include "distributions/unit_interval.h"

#include <math.h>

using namespace nuvmath::dist;

extern "C" {

double pdfBinomial(long n, double p, long x)
{
    return unit_max(exp(log_choose(n, x) + static_cast<double>(x) * log(p) +
                        to_double(static_cast<wide>(n) - x) * log(1 - p)));
}

double cdfBinomial(long n, double p, long x)
{
    if (x >= n)
        return 1.0;
    // x < n, so x + 1 stays within long.
    return unit_interval(1 - InBeta(static_cast<double>(x + 1), to_double(static_cast<wide>(n) - x), p));
}

long idfBinomial(long n, double p, double u)
{
    long top = n > 0 ? n : 0;
    double dn = static_cast<double>(n);
    return step_search(trunc_to_long(dn * p), top, u, sqrt(dn * p * (1 - p)),
                       [=](long x) { return cdfBinomial(n, p, x); });
}

}
