// The root finder behind the continuous inverses of the accurate family:
// Halley's (or Newton's) method on the logarithm of the tail being inverted,
// kept inside a bracket that every evaluation narrows, with a bisection step
// (geometric where the bracket spans more than a factor of two) whenever the
// step would leave it. On the logarithm, the iteration converges from afar
// both on power-law tails (x^a near 0, taken in ln x) and on exponential
// ones, and its step near the root is the relative error of the tail over the
// log-derivative, so that the stopping rules are relative in x. A step within
// the tolerance of a bracket end already evaluated ends the search there
// (the root lies between that end and x): bisecting on would only split
// units in the last place.
#ifndef NUVMATH_SPECIAL_ACCURATE_SOLVE_H
#define NUVMATH_SPECIAL_ACCURATE_SOLVE_H

#include <math.h>

namespace nuvmath::acc {

// eval(x, &tail, &dens, &curv): tail is the lower tail F(x) (upper = false) or
// the upper tail 1 - F(x) (upper = true), dens = F'(x) >= 0 and curv =
// F''(x)/F'(x), the density's log-derivative (NaN when the caller has none:
// the steps are then Newton's). The root lies in (lo, hi); hi may be +inf, lo
// may be -inf only when log_step is false. log_step: take the step in ln x
// (x > 0 throughout).
//
// With g = ln(tail/target), g' = h = +-dens/tail and g'' = h (curv - h), the
// step is Halley's, d / (1 + d g''/(2 g')) for Newton's d = -g/g' (in ln x
// the same with G(u) = g(e^u), G' = x h, G''/G' = 1 + x (curv - h)), and
// Newton's where the correction is not small. The iteration stops without a
// further evaluation once Newton's step is below 1e-6 and its own error from
// x, d^2 |g''/(2 g')|, below 1e-17 (both relative to x): Halley's step from
// there is exact to rounding.
template <class Eval>
double solve_tail(double x, double lo, double hi, double target, bool upper, bool log_step, Eval eval)
{
    bool lo_seen = false, hi_seen = false;   // whether lo, hi are evaluated points
    for (int it = 0; it < 400; it++) {
        double tail, dens, curv;
        eval(x, &tail, &dens, &curv);
        if (tail == target)
            return x;
        bool below = upper ? tail > target : tail < target;   // root above x
        if (below) {
            lo = x;
            lo_seen = true;
        } else {
            hi = x;
            hi_seen = true;
        }
        double rel = (tail - target) / target;
        double g = fabs(rel) < 0.5 ? log1p(rel) : log(tail) - log(target);
        // g' in the step's variable (ln x or x); x dens first, so that a
        // subnormal x does not overflow the quotient.
        double hv = (upper ? -1.0 : 1.0) * (log_step ? x * dens : dens) / tail;
        double next = NAN;
        bool done = false;
        if (tail != 0 && dens != 0 && isfinite(hv) && hv != 0) {
            // A subnormal tail or density is too coarse for the shortcut.
            bool fine = tail >= 2.2250738585072014e-308 && dens >= 2.2250738585072014e-308;
            double d = -g / hv;                                     // Newton's step
            double r = log_step ? 1 + x * curv - hv : curv - hv;     // g''/g'
            double c = d * r / 2;
            double step = d;
            if (isfinite(c) && fabs(c) < 0.5) {
                step = d / (1 + c);
                double scale = log_step ? 1.0 : fabs(x);
                done = fine && fabs(d) <= 1e-6 * scale && fabs(c * d) <= 1e-17 * scale;
            }
            next = log_step ? x * exp(step) : x + step;
        }
        bool newton = isfinite(next);
        // Converged: the step is below the tolerance, or Newton's error from x
        // is. A step that leaves the bracket by less than the tolerance means
        // the same: the root is within it of x, or of the end that was passed.
        if (newton && (done || fabs(next - x) <= 1e-16 * fabs(x)))
            return next > lo && next < hi ? next : x;
        if (newton && !(next > lo && next < hi) && (next <= lo ? lo_seen : hi_seen)) {
            double end = next <= lo ? lo : hi;
            if (fabs(next - end) <= 1e-16 * fabs(end))
                return end;
        }
        if (!newton || !(next > lo && next < hi)) {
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
        }
        if (next == x)
            return x;
        x = next;
    }
    return x;
}

}  // namespace nuvmath::acc

#endif
