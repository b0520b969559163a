// The inverse distribution function of a discrete distribution on 0, 1, 2, ...
// without a closed-form inverse: the smallest x >= 0 with cdf(x) > u, the x at
// which a climb one integer at a time from a start near the mean stops. The
// comparisons are exact, so a u equal to cdf(k) yields k + 1.
//
// The climb is taken step by step for its first kShortClimb steps, which
// covers every search that ends near the start. A climb that would go on
// (the quantile many steps from the mean, which near huge means would cost
// millions of cdf calls, each of which may warn) is finished by bracketing
// and bisection on the same cdf with the climb's own comparison: the bracket
// grows from the distribution's spread, doubling, until the comparison turns,
// and bisection then narrows it to adjacent integers. Where the computed cdf
// does not decrease, that is the x the climb would reach; the whole search
// makes at most about 2 log2(spread) + kShortClimb + 10 cdf calls.
#ifndef NUVMATH_DISTRIBUTIONS_STEP_SEARCH_H
#define NUVMATH_DISTRIBUTIONS_STEP_SEARCH_H

#include "distributions/integer.h"

namespace nuvmath::dist {

// The steps a search climbs one at a time before it brackets.
constexpr long kShortClimb = 16;

// The first step of the bracket: the distribution's spread (its standard
// deviation, which callers pass), but no less than kShortClimb.
inline long bracket_step(double spread)
{
    long s = trunc_to_long(spread);
    return s > kShortClimb ? s : kShortClimb;
}

// start: the truncated mean, already saturated into long. top: the largest
// value the search may return (the top of the support, or LONG_MAX). spread:
// the standard deviation, where the bracket begins.
//
// The search stays within 0 ... top: a start outside it (possible only for
// parameters outside the domain, or by rounding of a huge n p) is moved to the
// nearest end, which for a cdf that is 1 from top on gives the same result.
// For u >= 1 no cdf value exceeds u and the upward search would never end:
// the result is top.
template <class Cdf>
long step_search(long start, long top, double u, double spread, Cdf cdf)
{
    if (u >= 1)
        return top;
    long x = start < 0 ? 0 : (start > top ? top : start);
    double at_start = cdf(x);
    if (at_start <= u) {
        // A cdf that is 0 at the start and has still not passed u at the top of
        // the range (a distribution whose mass lies beyond every long, such as
        // a Poisson mean of +inf) leaves the climb nothing to find before top:
        // top is returned at once.
        if (at_start <= 0 && !(cdf(top) > u))
            return top;
        // Upward the climb stops at the first x with !(cdf(x) <= u).
        for (long k = 0; k < kShortClimb; k++) {
            if (!(x < top && cdf(x) <= u))
                return x;
            x++;
        }
        // cdf(x - 1) <= u: bracket [lo, hi] with cdf(lo) <= u, !(cdf(hi) <= u).
        long lo = x - 1, hi, step = bracket_step(spread);
        for (;;) {
            hi = top - lo <= step ? top : lo + step;
            if (hi == top || !(cdf(hi) <= u))
                break;
            lo = hi;
            step = step < LONG_MAX / 2 ? 2 * step : step;
        }
        if (hi == top && cdf(top) <= u)
            return top;
        while (hi - lo > 1) {
            long mid = lo + (hi - lo) / 2;
            if (cdf(mid) <= u)
                lo = mid;
            else
                hi = mid;
        }
        return hi;
    }
    if (cdf(0) <= u) {
        // Downward the climb goes on while cdf(x - 1) > u; it stops at x = 1 at
        // the latest, since cdf(0) <= u.
        for (long k = 0; k < kShortClimb; k++) {
            if (!(x > 0 && cdf(x - 1) > u))
                return x;
            x--;
        }
        // cdf(x) > u: bracket [lo, hi] with !(cdf(lo) > u), cdf(hi) > u.
        long hi = x, lo, step = bracket_step(spread);
        for (;;) {
            lo = hi <= step ? 0 : hi - step;
            if (lo == 0 || !(cdf(lo) > u))
                break;
            hi = lo;
            step = step < LONG_MAX / 2 ? 2 * step : step;
        }
        while (hi - lo > 1) {
            long mid = lo + (hi - lo) / 2;
            if (cdf(mid) > u)
                hi = mid;
            else
                lo = mid;
        }
        return hi;
    }
    return 0;
}

}  // namespace nuvmath::dist

#endif
