// The Pascal (negative binomial) distribution
// P(x) = C(n + x - 1, x) p^x (1 - p)^n on x = 0, 1, 2, ...; the cdf is
// 1 - I_p(x + 1, n), the inverse a stepping search from trunc(n p/(1 - p)).
#include "nuvmath.h"
#include "distributions/integer.h"
#include "distributions/lanczos_lngamma.h"
#include "distributions/step_search.h"
#include "distributions/unit_interval.h"

#include <limits.h>
#include <math.h>

using namespace nuvmath::dist;

extern "C" {

double pdfPascal(long n, double p, long x)
{
    return unit_max(exp(log_choose(static_cast<wide>(n) + x - 1, x) + static_cast<double>(x) * log(p) +
                        static_cast<double>(n) * log(1 - p)));
}

double cdfPascal(long n, double p, long x)
{
    return unit_interval(1 - InBeta(to_double(static_cast<wide>(x) + 1), static_cast<double>(n), p));
}

long idfPascal(long n, double p, double u)
{
    // For p >= 1 no finite count of failures ever reaches n successes (the
    // mean is infinite); the computed cdf stays at 0, or at 1 where rounding
    // takes (x + 1)/(x + n + 1) to 1, and the search could walk through every
    // long. The quantile is then beyond every long for any u >= 0.
    if (p >= 1)
        return u >= 0 ? LONG_MAX : 0;
    double dn = static_cast<double>(n);
    return step_search(trunc_to_long(dn * p / (1 - p)), LONG_MAX, u, sqrt(dn * p) / (1 - p),
                       [=](long x) { return cdfPascal(n, p, x); });
}

}
