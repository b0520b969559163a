// Probabilists' Hermite polynomials He_n(x) by the three-term recurrence
//     He_(k+1)(x) = x He_k(x) - k He_(k-1)(x),  He_0 = 1, He_1 = x,
// which is stable upward for these polynomials.
//
// Where the value overflows, the recurrence meets inf - inf and would give
// NaN (from |x| of about 1e308^(1/n)), or an infinity whose sign an
// overflowed term decided. Such a result is formed again by the same
// recurrence on scaled terms (both divided by a power of two that brings the
// newer one below 1 whenever it passes 1, so that x times it cannot
// overflow), and the scale is restored at the end: +-inf with the sign of
// He_n(x), or the finite value where it fits after all. Finite results are
// the plain recurrence's, unchanged.
#include "nuvmath.h"

#include <math.h>

namespace {

double recurrence(int n, double x)
{
    double prev = 1.0;  // He_(k-1)
    double cur = x;     // He_k
    double next = 0.0;  // stays 0 for n < 0, where nothing is formed
    for (int k = 1; k < n; k++) {
        next = x * cur - k * prev;
        prev = cur;
        cur = next;
    }
    return next;
}

// The recurrence with the newer term kept at or below 1 by a common power of two.
double scaled_recurrence(int n, double x)
{
    int e0;
    frexp(x, &e0);
    if (e0 < 0)
        e0 = 0;
    double prev = ldexp(1.0, -e0);
    double cur = ldexp(x, -e0);
    long shift = e0;  // the terms are He_k / 2^shift
    for (int k = 1; k < n; k++) {
        double next = x * cur - k * prev;
        prev = cur;
        cur = next;
        int e;
        frexp(cur, &e);
        if (e > 0) {
            cur = ldexp(cur, -e);
            prev = ldexp(prev, -e);
            shift += e;
        }
    }
    // ldexp saturates to +-inf; the shift fits an int for every int n.
    return shift > 4096 ? copysign(HUGE_VAL, cur) : ldexp(cur, static_cast<int>(shift));
}

}  // namespace

extern "C" {

double Hermite(int n, double x)
{
    if (n == 0)
        return 1.0;
    if (n == 1)
        return x;
    double v = recurrence(n, x);
    if (fabs(v) < HUGE_VAL || !(fabs(x) < HUGE_VAL))
        return v;
    return scaled_recurrence(n, x);
}

}  // extern "C"
