// Bisection on Sturm counts (eigen/bisection.h).
#include "eigen/bisection.h"

#include <math.h>

namespace nuvmath {

namespace {

// e^2 / q with every intermediate in range where the result is.
double square_over(double e, double q)
{
    const double m = fabs(e);
    if (m >= 1.0)
        return e * (e / q);  // e / q overflows only where the result does
    if (m >= 0x1p-500)
        return (e * e) / q;  // e e is normal
    return (e / q) * e;      // |e / q| <= 2^574
}

// The number of eigenvalues of T below x.
int count_below(const double *d, const double *e, int m, double x)
{
    int count = 0;
    double q = 0.0;
    for (int i = 0; i < m; i++) {
        const double shifted = (d != nullptr ? d[i] : 0.0) - x;
        q = i == 0 ? shifted : shifted - square_over(e[i - 1], q);
        if (q == 0.0)
            q = -0x1p-1074;
        count += q < 0.0;
    }
    return count;
}

// A point strictly inside (lo, hi), halving the magnitude while the ends
// differ by more than a factor of two (zero standing for the smallest
// subnormal), and the interval otherwise; lo or hi when they are adjacent.
double middle(double lo, double hi)
{
    const double a = fabs(lo), b = fabs(hi);
    const bool same_side = !(lo < 0.0 && hi > 0.0);
    if (same_side) {
        const double small = fmin(a, b), large = fmax(a, b);
        if (large > 2.0 * small && large > 0x1p-1073) {
            const int e0 = small == 0.0 ? -1075 : ilogb(small), e1 = ilogb(large);
            double m = e1 - e0 >= 2 ? ldexp(1.0, e0 + (e1 - e0) / 2) : sqrt(small) * sqrt(large);
            if (m <= small || m >= large)
                m = small + (large - small) / 2;
            return hi <= 0.0 ? -m : m;
        }
    }
    return lo / 2 + hi / 2;
}

}  // namespace

void tridiagonal_eigenvalues(const double *d, const double *e, int m, int first, int count, double *out)
{
    // Gershgorin's bound, widened so that both ends count cleanly.
    double g = 0.0;
    for (int i = 0; i < m; i++) {
        double r = d != nullptr ? fabs(d[i]) : 0.0;
        if (i > 0)
            r += fabs(e[i - 1]);
        if (i + 1 < m)
            r += fabs(e[i]);
        g = fmax(g, r);
    }
    g = 2.0 * g + 0x1p-1070;
    const int below_zero = count_below(d, e, m, 0.0);
    for (int j = first; j < first + count; j++) {
        double lo = j < below_zero ? -g : 0.0, hi = j < below_zero ? 0.0 : g;
        for (int step = 0; step < 2400; step++) {
            const double mid = middle(lo, hi);
            if (!(mid > lo && mid < hi))
                break;
            if (count_below(d, e, m, mid) > j)
                hi = mid;
            else
                lo = mid;
        }
        out[j - first] = fabs(lo) <= fabs(hi) ? lo : hi;
    }
}

}  // namespace nuvmath
