// The inverse distribution function of a continuous distribution without a
// closed-form inverse: Newton's method on the distribution's own cdf and pdf,
// stopped when the iterate moves by less than 1e-10.
//
// Near the root the computed cdf moves only in steps of its rounding error, so
// where the density at the root is small (below about 1e-6) that stopping
// rule may never be met; and where the density underflows a step lands at an
// infinite or NaN iterate. Neither case returns a half-way iterate: after 200
// steps without settling, or at the first non-finite iterate, the quantile is
// found by bisection on the same cdf instead.
#ifndef NUVMATH_DISTRIBUTIONS_NEWTON_INVERSE_H
#define NUVMATH_DISTRIBUTIONS_NEWTON_INVERSE_H

#include <math.h>

namespace nuvmath::dist {

// Where the bracket has passed DBL_MAX: the quantile lies beyond every double
// (+inf) if the cdf's limit at +inf reaches u; otherwise no root exists (NaN).
template <class Cdf>
double beyond_range(double u, Cdf cdf)
{
    return cdf(INFINITY) >= u ? INFINITY : NAN;
}

// Bisection for the smallest x with cdf(x) >= u, to a relative width of about
// 1e-12 (the quantile itself is known only to the accuracy the cdf allows).
// positive: the support is (0, inf) and the search brackets on it, else on
// the whole line, outward from 0 by doubling. u = 0 gives the lower end of the
// support (0, or -inf); no root exists and the result is NaN for u outside
// [0, 1], or where the computed cdf never reaches u (for instance NaN
// parameters). start, when positive and finite, seeds the upper bracket.
template <class Cdf>
double bisect_inverse(double start, bool positive, double u, Cdf cdf)
{
    const int kMaxHalvings = 2200;  // more than a double has bits between 0 and DBL_MAX
    if (!(u >= 0 && u <= 1))
        return NAN;
    double lo, hi;
    if (positive) {
        if (u == 0)
            return 0;
        lo = 0;
        hi = start > 0 && start < INFINITY ? start : 1;
        while (!(cdf(hi) >= u)) {
            lo = hi;
            hi = 2 * hi;
            if (hi == INFINITY)
                return beyond_range(u, cdf);
        }
    } else if (cdf(0) >= u) {
        hi = 0;
        lo = -1;
        while (!(cdf(lo) < u)) {
            hi = lo;
            lo = 2 * lo;
            if (lo == -INFINITY)
                return -INFINITY;
        }
    } else {
        lo = 0;
        hi = 1;
        while (!(cdf(hi) >= u)) {
            lo = hi;
            hi = 2 * hi;
            if (hi == INFINITY)
                return beyond_range(u, cdf);
        }
    }
    for (int k = 0; k < kMaxHalvings; k++) {
        double mid = 0.5 * lo + 0.5 * hi;
        if (!(mid > lo && mid < hi) || hi - lo <= 1e-12 * fabs(mid))
            break;
        if (cdf(mid) >= u)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// start: the first iterate. halve: an iterate at or below 0 is replaced by half
// the previous one (the distributions on (0, inf)), and the bisection brackets
// on (0, inf). Every case in which the Newton rule settles returns exactly its
// last iterate, at any u.
template <class Cdf, class Pdf>
double newton_inverse(double start, bool halve, double u, Cdf cdf, Pdf pdf)
{
    const int kMaxSteps = 200;
    double x = start;
    for (int step = 0; step < kMaxSteps; step++) {
        double t = x;
        x = t + (u - cdf(t)) / pdf(t);
        if (halve && x <= 0)
            x = 0.5 * t;
        if (fabs(x - t) < 1e-10)
            return x;
        // An infinite iterate leads to NaN at the next step; neither settles.
        if (!(fabs(x) < INFINITY))
            break;
    }
    return bisect_inverse(start, halve, u, cdf);
}

}  // namespace nuvmath::dist

#endif
