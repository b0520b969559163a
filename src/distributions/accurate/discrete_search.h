// The inverses of the accurate discrete distributions: the smallest integer k
// in [0, top] at which a monotone test holds (cdf(k) >= u, or sf(k) <= q),
// found by galloping from a start near the answer and then bisecting, so
// that it takes O(log distance) evaluations and every decision is the
// comparison of the accurate cdf or sf with the given probability. Values
// are doubles holding integers; beyond 2^53 the bisection ends between
// neighbouring doubles and returns the upper one.
//
// Which tail decides: the smaller one. An idf at u > 1/2 asks sf(k) <= 1 - u
// and an isf at q > 1/2 asks cdf(k) >= 1 - q: 1 - u is exact there, and the
// small tail keeps its full relative accuracy where the large one has
// rounded to within a few units of 1 (neighbouring k would be one double).
// Ties: where the tail is computed (a ratio of Poisson, binomial, Pascal,
// good to a few units of 1e-15), a tail within kTie of the probability it is
// compared with counts as reaching it; the geometric allows its own tails'
// rounding, four units (simple_ext.cpp), and the Bernoulli and equilikely
// inverses compare exact rationals with no band. So an exact tie (u = 1/2 at
// a symmetric binomial, a dyadic cdf of a small count, u equal to a tail the
// library returned) comes out as the exact answer, the k at which the tail
// meets u; elsewhere the answer is the exact one unless u lies within the
// band of a boundary.
#ifndef NUVMATH_DISTRIBUTIONS_ACCURATE_DISCRETE_SEARCH_H
#define NUVMATH_DISTRIBUTIONS_ACCURATE_DISCRETE_SEARCH_H

#include <math.h>

namespace nuvmath::acc {

// The band of a tie: 2^-46 = 1.4e-14, above a computed tail's rounding (at
// most 25 units of 2^-53 measured at exact ties) and far below the accuracy
// target.
constexpr double kTie = 0x1p-46;

// The probability a tail is compared with once the tie band is allowed: a
// lower tail (cdf) reaches target * (1 - kTie), an upper one (sf) passes
// below target * (1 + kTie).
inline double tie_threshold(double target, bool upper) { return upper ? target * (1 + kTie) : target * (1 - kTie); }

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

// The same answer for a test on a tail, tail(k) >= target (upper = false, a
// cdf) or tail(k) <= target (upper = true, an sf), found with fewer
// evaluations where they are dear: g(k) = ln(tail(k)/target) (negated for an
// sf, so that it rises with k) guides the steps, and every decision is still
// the comparison with the tie band. Away from the answer the steps are the secant's from
// the last two evaluations, at least doubling, and a quarter further than the
// estimate so as to pass the answer; inside the bracket they go to the
// integer above regula falsi's estimate (the answer itself when the estimate
// is good, so that its neighbour below ends the search), with a bisection
// after two of them that did not halve the bracket. Beyond 2^53 both searches
// end between neighbouring doubles, which need not be the same pair.
template <class Tail>
double discrete_search_tail(double start, double top, double target, bool upper, Tail tail)
{
    // A probed point: its tail, and g formed only when a step needs it, so that
    // a search that ends in two probes pays no logarithm.
    struct Point {
        double k, t, g;
    };
    double log_target = NAN;
    auto guide = [&](Point &p) {
        if (isnan(p.g)) {
            if (isnan(log_target))
                log_target = log(target);
            double lg = p.t > 0 ? log(p.t) - log_target : -INFINITY;
            p.g = upper ? -lg : lg;
        }
        return p.g;
    };
    const double threshold = tie_threshold(target, upper);
    auto probe = [&](double k, Point *p) {
        *p = {k, tail(k), NAN};
        return upper ? p->t <= threshold : p->t >= threshold;
    };
    double k = floor(start);
    if (!(k >= 0))
        k = 0;
    if (k > top)
        k = top;
    // lo: the test is false there (lo.k = -1 by convention); hi: true there.
    Point lo = {-1, NAN, -INFINITY}, hi = {top, NAN, NAN}, p;
    bool hi_known = false;
    if (probe(k, &p)) {
        hi = p;
        hi_known = true;
    } else {
        lo = p;
    }
    // First phase: upward from lo while no true point is known, downward from
    // hi while lo is the convention; prev is the last point left behind.
    Point prev = {NAN, NAN, NAN};
    double step = 1;
    while (!hi_known || lo.k < 0) {
        bool up = !hi_known;
        Point &at = up ? lo : hi;
        double next = up ? at.k + step : at.k - step;
        if (!isnan(prev.k)) {
            double ga = guide(at), gp = guide(prev);
            double slope = (ga - gp) / (at.k - prev.k);   // g per unit of k, > 0 when sane
            double dist = -ga / slope;                     // to g = 0, signed
            if (isfinite(ga) && isfinite(gp) && slope > 0 && isfinite(dist)) {
                double jump = ceil(1.25 * fabs(dist)) + 1;
                if (jump > step)
                    next = up ? at.k + jump : at.k - jump;
            }
        }
        if (next == at.k) {   // beyond 2^53 a small step does not move k
            step *= 2;
            continue;
        }
        step = fmax(2 * step, 2 * fabs(next - at.k));
        if (up && next >= top) {
            if (isinf(top))
                return INFINITY;
            next = top;
        }
        if (!up && next <= 0)
            next = 0;
        prev = at;
        if (probe(next, &p)) {
            hi = p;
            hi_known = true;
            if (!up && next == 0)
                return 0;
        } else {
            if (up && next == top)
                return top;
            lo = p;
        }
    }
    // Second phase: inside the bracket (lo, hi).
    double width = hi.k - lo.k;
    int slow = 0;   // interpolation steps in a row that did not halve the bracket
    while (hi.k - lo.k > 1) {
        double next = floor(lo.k + (hi.k - lo.k) / 2);
        if (slow < 2) {
            double gl = guide(lo), gh = guide(hi);
            if (isfinite(gl) && isfinite(gh) && gh > gl) {
                next = ceil(lo.k + (hi.k - lo.k) * (-gl / (gh - gl)));
                if (!(next > lo.k))
                    next = lo.k + 1;
                if (!(next < hi.k))
                    next = hi.k - 1;
            }
        }
        if (!(next > lo.k && next < hi.k))   // beyond 2^53 lo + 1 or hi - 1 is an end
            next = floor(lo.k + (hi.k - lo.k) / 2);
        if (!(next > lo.k && next < hi.k))
            return hi.k;   // beyond 2^53: neighbouring doubles
        if (probe(next, &p))
            hi = p;
        else
            lo = p;
        if (hi.k - lo.k <= width / 2) {
            width = hi.k - lo.k;
            slow = 0;
        } else {
            slow = slow < 2 ? slow + 1 : 0;   // after a bisection, interpolate again
        }
    }
    return hi.k;
}

// The inverse at w of the lower tail (upper = false: the smallest k with
// cdf(k) >= w) or of the upper one (upper = true: sf(k) <= w), decided on
// the smaller tail: above 1/2 the other tail at 1 - w, which is exact.
// start(t, upper) gives the search its first k for the tail chosen at t.
template <class Start, class Cdf, class Sf>
double discrete_inverse(double w, bool upper, double top, Start start, Cdf cdf, Sf sf)
{
    if (w > 0.5) {
        w = 1 - w;
        upper = !upper;
    }
    if (upper)
        return discrete_search_tail(start(w, true), top, w, true, sf);
    return discrete_search_tail(start(w, false), top, w, false, cdf);
}

}  // namespace nuvmath::acc

#endif
