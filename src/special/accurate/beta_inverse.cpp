// x with I_x(a, b) = p or 1 - I_x(a, b) = p: Halley's method on the logarithm
// of the tail inside the bracket (0, 1) (special/accurate/solve.h), from the mean
// a/(a + b), or from the leading term x^a / (a B(a, b)) of the lower tail when
// that is the smaller start.
#include "special/accurate/accurate.h"
#include "special/accurate/solve.h"

#include <math.h>

namespace nuvmath::acc {

double beta_inverse(double a, double b, double p, bool upper)
{
    if (isnan(a) || isnan(b) || isnan(p) || !(a > 0) || !(b > 0) || p < 0 || p > 1)
        return NAN;
    if (p == (upper ? 1 : 0))
        return 0;
    if (p == (upper ? 0 : 1))
        return 1;
    // The root of I_x = p is that of 1 - I_x = 1 - p (exact for p >= 1/2):
    // the smaller tail, accurate to its last digits, decides it.
    if (p > 0.5) {
        p = 1 - p;
        upper = !upper;
    }
    double limit;
    if (beta_inverse_limit(a, b, p, upper, &limit))
        return limit;
    // Roots closer to 0 than the smallest subnormal, or to 1 than the double
    // below 1, are returned as that end.
    // Each end is evaluated only where the leading term of the tail there,
    // x^a / (a B(a, b)) at x = tiny and y^b / (b B(a, b)) at y = 1 - top
    // (within a few units of the tail itself: x b and y a are far below 1
    // where it is used), does not already put the root well inside: its
    // logarithm at least 2 below that of the probability the end would
    // have to reach.
    const double tiny = 4.9406564584124654e-324, top = 0.99999999999999989;
    const double kLogTiny = -744.44007192138126, kLogGap = -36.736800569677101;   // ln tiny, ln(1 - top)
    int sign;
    double log_b = lgamma_r(a, &sign) + lgamma_r(b, &sign) - lgamma_r(a + b, &sign);
    double slack = 2 + 1e-13 * (fabs(log_b) + fabs(lgamma_r(a + b, &sign)));
    double reach_low = upper ? log1p(-p) : log(p);    // I(tiny) >= this puts the root below tiny
    double reach_top = upper ? log(p) : log1p(-p);    // 1 - I(top) >= this puts it above top
    double i, ic;
    if (!(a * kLogTiny - log(a) - log_b < reach_low - slack) || !isfinite(log_b)) {
        beta_ratio(a, b, tiny, 1 - tiny, &i, &ic);
        if (upper ? ic <= p : i >= p)
            return 0;
    }
    if (!(b * kLogGap - log(b) - log_b < reach_top - slack) || !isfinite(log_b) || !(a <= 1e13)) {
        beta_ratio(a, b, top, 1 - top, &i, &ic);
        if (upper ? ic >= p : i <= p)
            return 1;
    }
    double x0 = a / (a + b);
    if (!(x0 > 0 && x0 < 1))
        x0 = 0.5;
    // Both shapes of 100 or more and the root within 6 standard deviations:
    // the Cornish-Fisher start mean + sd (z + skew (z^2 - 1)/6) from the
    // normal quantile z, off the root by a relative O(1/min(a, b)) of its
    // distance from the mean, so that Halley's steps start close (1.8
    // evaluations an inverse instead of 3.8 at shapes 1e3..1e7).
    if (a >= 100 && b >= 100 && a + b < 1e300) {
        double z = normal_inverse(p, upper);
        if (fabs(z) <= 6) {
            double s = a + b;
            double sd = sqrt(a / s) * sqrt(b / s) / sqrt(s + 1);
            double skew = 2 * (b - a) * sqrt(s + 1) / ((s + 2) * sqrt(a) * sqrt(b));
            double x = x0 + sd * (z + skew * (z * z - 1) / 6);
            if (x > 0 && x < 1)
                x0 = x;
        }
    }
    bool log_step = upper ? p > 0.5 : p < 0.5;
    auto eval = [a, b, upper](double x, double *tail, double *dens, double *curv) {
        double i, ic, pre;
        beta_ratio_prefactor(a, b, x, 1 - x, &i, &ic, &pre);
        *tail = upper ? ic : i;
        if (isnan(pre))
            pre = beta_prefactor(a, b, x, 1 - x);
        *dens = pre / (x * (1 - x));
        *curv = (a - 1) / x - (b - 1) / (1 - x);
    };
    return solve_tail(x0, 0.0, 1.0, p, upper, log_step, eval);
}

}  // namespace nuvmath::acc
