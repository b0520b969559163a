// The inverses of the accurate discrete distributions: the smallest integer k
// in [0, top] at which a monotone test holds (cdf(k) >= u, or sf(k) <= q),
// found by galloping from a start near the answer and then bisecting, so
// that it takes O(log distance) evaluations and every decision is the exact
// comparison of the accurate cdf or sf with the given probability. Values
// are doubles holding integers; beyond 2^53 the bisection ends between
// neighbouring doubles and returns the upper one.
#ifndef NUVMATH_DISTRIBUTIONS_ACCURATE_DISCRETE_SEARCH_H
#define NUVMATH_DISTRIBUTIONS_ACCURATE_DISCRETE_SEARCH_H

#include <math.h>

namespace nuvmath::acc {

// holds(k) is false below the answer and true from it on; top may be +inf
// (then +inf is returned when holds is false at every double tried).
template <class Holds>
double discrete_search(double start, double top, Holds holds)
{
    double k = floor(start);
    if (!(k >= 0))
        k = 0;
    if (k > top)
        k = top;
    double lo, hi;   // holds(lo) false (or lo = -1), holds(hi) true
    if (holds(k)) {
        hi = k;
        double step = 1;
        for (;;) {
            double t = hi - step;
            if (t < 0) {
                lo = -1;
                if (!holds(0))
                    lo = 0;
                else
                    return 0;
                break;
            }
            if (!holds(t)) {
                lo = t;
                break;
            }
            hi = t;
            step *= 2;
        }
    } else {
        lo = k;
        double step = 1;
        for (;;) {
            double t = lo + step;
            if (t >= top) {
                if (isinf(top) && isinf(t))
                    return INFINITY;
                if (!holds(top))
                    return top == INFINITY ? INFINITY : top;
                hi = top;
                break;
            }
            if (holds(t)) {
                hi = t;
                break;
            }
            lo = t;
            step *= 2;
        }
    }
    for (;;) {
        double mid = floor(lo + (hi - lo) / 2);
        if (!(mid > lo && mid < hi))
            return hi;
        if (holds(mid))
            hi = mid;
        else
            lo = mid;
    }
}

}  // namespace nuvmath::acc

#endif
