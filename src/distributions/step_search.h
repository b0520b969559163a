// The inverse distribution function of a discrete distribution on 0, 1, 2, ...
// without a closed-form inverse: the smallest x >= 0 with cdf(x) > u, found by
// stepping one integer at a time from a start near the mean. The comparisons
// are exact, so a u equal to cdf(k) yields k + 1.
#ifndef NUVMATH_DISTRIBUTIONS_STEP_SEARCH_H
#define NUVMATH_DISTRIBUTIONS_STEP_SEARCH_H

#include "distributions/integer.h"

namespace nuvmath::dist {

// start: the truncated mean, already saturated into long. top: the largest
// value the search may return (the top of the support, or LONG_MAX).
//
// The search stays within 0 ... top: a start outside it (possible only for
// parameters outside the domain, or by rounding of a huge n p) is moved to the
// nearest end, which for a cdf that is 1 from top on gives the same result.
// For u >= 1 no cdf value exceeds u and the upward search would never end:
// the result is top.
template <class Cdf>
long step_search(long start, long top, double u, Cdf cdf)
{
    if (u >= 1)
        return top;
    long x = start < 0 ? 0 : (start > top ? top : start);
    double at_start = cdf(x);
    if (at_start <= u) {
        // A cdf that is 0 at the start and has still not passed u at the top of
        // the range (a distribution whose mass lies beyond every long, such as
        // a Poisson mean of +inf) leaves the climb nothing to find before top,
        // through which it would step one long at a time: top is returned at
        // once. Where the cdf at the top is above u the climb runs as stated,
        // even from a cdf of 0 that its iteration limit truncated near a huge
        // mean.
        if (at_start <= 0 && !(cdf(top) > u))
            return top;
        while (x < top && cdf(x) <= u)
            x++;
        return x;
    }
    if (cdf(0) <= u) {
        // Stops at x = 1 at the latest, since cdf(0) <= u.
        while (x > 0 && cdf(x - 1) > u)
            x--;
        return x;
    }
    return 0;
}

}  // namespace nuvmath::dist

#endif
