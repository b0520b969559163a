// x with P(a, x) = p or Q(a, x) = q: Halley's method on the logarithm of the
// tail, bracketed (special/accurate/solve.h). The start is the Wilson-Hilferty cube
// x = a (1 - 1/(9a) + z/(3 sqrt a))^3, z the normal quantile of the same tail,
// where that is positive, and otherwise the leading term of the series near
// 0, P ~ x^a / Gamma(a + 1).
#include "special/accurate/accurate.h"
#include "special/accurate/solve.h"

#include <math.h>

namespace nuvmath::acc {

double gamma_inverse(double a, double p, bool upper)
{
    if (isnan(a) || isnan(p) || !(a > 0) || p < 0 || p > 1)
        return NAN;
    if (p == (upper ? 1 : 0))
        return 0;
    if (p == (upper ? 0 : 1))
        return INFINITY;
    // The root of F(x) = p is that of 1 - F(x) = 1 - p, and 1 - p is exact for
    // p >= 1/2: the smaller tail, accurate to its last digits, decides it.
    if (p > 0.5) {
        p = 1 - p;
        upper = !upper;
    }
    // A root below the smallest subnormal (small a, P ~ x^a / Gamma(a + 1)) is
    // returned as 0. For a >= 1, P there is at most that subnormal and Q is 1,
    // so only a lower-tail p below it could have its root there.
    if (a < 1 || (!upper && p <= 1e-300)) {
        double lower, up;
        gamma_pq(a, {4.9406564584124654e-324, 0}, &lower, &up);
        if (upper ? up <= p : lower >= p)
            return 0;
    }
    double z = normal_inverse(p, upper);
    double c = 1 - 1 / (9 * a) + z / (3 * sqrt(a));
    double x0 = a * c * c * c;
    double plow = upper ? 1 - p : p;
    if (!(x0 > 0) || (a < 1 && plow < 0.5)) {
        int sign;
        x0 = exp((log(plow > 0 ? plow : 1e-300) + lgamma_r(a + 1, &sign)) / a);
    }
    if (!(x0 > 0) || !isfinite(x0))
        x0 = a;
    bool log_step = upper ? p > 0.5 : p < 0.5;
    auto eval = [a, upper](double x, double *tail, double *dens, double *curv) {
        double lower, up, pre;
        gamma_pq_prefactor(a, {x, 0}, &lower, &up, &pre);
        *tail = upper ? up : lower;
        *dens = a * pre / x;
        *curv = (a - 1) / x - 1;
    };
    return solve_tail(x0, 0.0, INFINITY, p, upper, log_step, eval);
}

}  // namespace nuvmath::acc
