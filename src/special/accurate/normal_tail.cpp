// The standard normal tails from the C library's erfc, Phi(z) = erfc(-z/sqrt 2)/2
// and 1 - Phi(z) = erfc(z/sqrt 2)/2, each taken directly so that the small one
// is never 1 minus the large one. The argument y = z/sqrt 2 is formed in two
// parts, and the low part enters by one first-order step,
// erfc(y + dy) = erfc(y) - (2/sqrt pi) e^(-y^2) dy: the rounding of y alone would
// cost 2 y^2 units of relative error in the far tail (3e-13 at z = -37).
// The inverse is Newton's method on ln Phi from the rational start of
// Abramowitz and Stegun 26.2.23.
#include "special/accurate/accurate.h"
#include "special/accurate/solve.h"

#include <math.h>

namespace nuvmath::acc {

namespace {

const double kRootHalfHi = 0.7071067811865476;
const double kRootHalfLo = -4.8336466567264565e-17;
const double kTwoOverRootPi = 1.1283791670955126;
const double kInvRootTwoPi = 0.3989422804014327;

double start(double p)   // the lower-tail quantile for p <= 0.5, within 4.5e-4
{
    double t = sqrt(-2 * log(p));
    return -(t - (2.515517 + t * (0.802853 + t * 0.010328)) /
                     (1 + t * (1.432788 + t * (0.189269 + t * 0.001308))));
}

}  // namespace

double normal_tail(Split z, bool upper)
{
    if (isnan(z.hi))
        return NAN;
    double sign = upper ? 1.0 : -1.0;
    double zh = sign * z.hi, zl = sign * z.lo;
    double yh = zh * kRootHalfHi;
    double yl = fma(zh, kRootHalfHi, -yh) + zh * kRootHalfLo + zl * kRootHalfHi;
    if (isinf(zh))
        return zh > 0 ? 0.0 : 1.0;
    double e = erfc(yh);
    return 0.5 * (e - kTwoOverRootPi * exp(-yh * yh) * yl);
}

double normal_inverse(double p, bool upper)
{
    if (isnan(p) || p < 0 || p > 1)
        return NAN;
    if (p == 0)
        return upper ? INFINITY : -INFINITY;
    if (p == 1)
        return upper ? -INFINITY : INFINITY;
    if (p == 0.5)
        return 0;
    // The root of Phi(z) = p is that of 1 - Phi(z) = 1 - p (exact for
    // p >= 1/2): the smaller tail, accurate to its last digits, decides it.
    if (p > 0.5) {
        p = 1 - p;
        upper = !upper;
    }
    double z0 = start(p);
    if (upper)
        z0 = -z0;
    return solve_tail(z0, -INFINITY, INFINITY, p, upper, false, [upper](double z, double *tail, double *dens) {
        *tail = normal_tail({z, 0}, upper);
        *dens = kInvRootTwoPi * exp(-0.5 * z * z);
    });
}

}  // namespace nuvmath::acc

namespace nuvmath::acc {

Split normal_inverse_split(double p, bool upper)
{
    double z = normal_inverse(p, upper);
    if (!isfinite(z) || p == 0.5)
        return {z, 0};
    bool up = upper;
    double t = p;
    if (t > 0.5) {
        t = 1 - t;
        up = !up;
    }
    // In the smaller tail T: T(z + d) = t gives d = (T(z) - t) / T'(z),
    // T' = -+phi(z); the tail's own error over its log-derivative is what remains.
    double tail = normal_tail({z, 0}, up);
    double dens = kInvRootTwoPi * exp(-0.5 * z * z);
    if (!(dens > 0))
        return {z, 0};
    double d = (tail - t) / dens;
    if (!up)
        d = -d;
    if (!(fabs(d) <= 1e-14 * fabs(z) + 1e-300))
        return {z, 0};
    return {z, d};
}

}  // namespace nuvmath::acc
