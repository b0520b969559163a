// The root finder behind every continuous inverse of the accurate family:
// Newton's method on the logarithm of the tail being inverted, kept inside a
// bracket that every evaluation narrows, with a bisection step (geometric
// where the bracket spans more than a factor of two) whenever Newton would
// leave it. On the logarithm, Newton converges from afar both on power-law
// tails (x^a near 0, taken in ln x) and on exponential ones, and its step
// near the root is the relative error of the tail over the log-derivative,
// so that the stopping rule is relative in x.
#ifndef NUVMATH_SPECIAL_ACCURATE_SOLVE_H
#define NUVMATH_SPECIAL_ACCURATE_SOLVE_H

#include <math.h>

namespace nuvmath::acc {

// eval(x, &tail, &dens): tail is the lower tail F(x) (upper = false) or the
// upper tail 1 - F(x) (upper = true), dens = F'(x) >= 0. The root lies in
// (lo, hi); hi may be +inf, lo may be -inf only when log_step is false.
// log_step: take the Newton step in ln x (x > 0 throughout).
template <class Eval>
double solve_tail(double x, double lo, double hi, double target, bool upper, bool log_step, Eval eval)
{
    for (int it = 0; it < 400; it++) {
        double tail, dens;
        eval(x, &tail, &dens);
        if (tail == target)
            return x;
        bool below = upper ? tail > target : tail < target;   // root above x
        if (below)
            lo = x;
        else
            hi = x;
        // g = ln(tail / target) and its derivative in x.
        double rel = (tail - target) / target;
        double g = fabs(rel) < 0.5 ? log1p(rel) : log(tail) - log(target);
        double dg = (upper ? -dens : dens) / tail;
        double next;
        if (log_step)
            next = x * exp(-g / (x * dg));
        else
            next = x - g / dg;
        if (!(next > lo && next < hi) || !isfinite(next) || tail == 0 || dens == 0) {
            if (isinf(hi))
                next = x > 0 ? 4 * x + 1 : (x < 0 ? x / 4 + 1 : 1);
            else if (isinf(lo))
                next = x < 0 ? 4 * x - 1 : (x > 0 ? x / 4 - 1 : -1);
            else if (lo > 0 && hi > 2 * lo)
                next = sqrt(lo) * sqrt(hi);
            else if (hi < 0 && lo < 2 * hi)
                next = -(sqrt(-lo) * sqrt(-hi));
            else if (lo == 0)
                next = hi / 16;
            else
                next = lo + (hi - lo) / 2;
            if (!(next > lo && next < hi))
                return x;
        } else if (fabs(next - x) <= 1e-16 * fabs(x)) {
            return next;
        }
        if (next == x)
            return x;
        x = next;
    }
    return x;
}

}  // namespace nuvmath::acc

#endif
