// The incomplete beta ratio, its prefactor and its inverse where a shape is
// beyond 1e300 (up to DBL_MAX), from the two limits the ratio reaches there,
// in which the sums and products of the general forms (a + b, a x, the
// fraction's terms) would overflow:
//
// - The smaller shape below 1e100: the gamma limit. With a the smaller,
//   t^(a-1) (1 - t)^(b-1) dt / B(a, b) is the gamma density of shape a at
//   u = b t times 1 + O((a + u)^2 / b) ((1 - t)^(b-1) = e^(-u) (1 + O((u + u^2)/b)),
//   B(a, b) = Gamma(a) b^-a (1 + O(a^2/b))), a relative 1e-99 at most wherever
//   the gamma tails are above the smallest subnormal (u below a + 40 sqrt(a) + 750):
//   I_x(a, b) = P(a, b x) and 1 - I_x(a, b) = Q(a, b x), b x carried in two
//   parts, the low one exactly in x - a (beyond a = 1e30 an ulp of b x is
//   several standard deviations), and the prefactor x^a y^b / B(a, b) = a D(a, b x) y with D the gamma
//   prefactor. With b the smaller, the same at y with the roles exchanged.
// - Both shapes at least 1e100: the normal limit I_x(a, b) = Phi(z),
//   z = (x (a + b) - a) / sqrt(a b / (a + b)); the skewness, of order
//   1/sqrt(min(a, b)), moves the tails by a relative O(z^3 / sqrt(min(a, b))),
//   below 1e-45 wherever they are not 0 (|z| < 39). The shapes enter halved
//   (exact: they are normal numbers), so that a + b cannot overflow; x (a + b) - a
//   is formed from the exact product (from y where y is the exact one of the
//   two, as everywhere in the beta forms), and z in two parts (the divisor's
//   root with its own rounding error), so that the rounding of z, which the
//   far tails magnify by z^2, is not there.
#include "special/accurate/accurate.h"

#include <math.h>

namespace nuvmath::acc {

namespace {

const double kHugeShape = 1e300;
const double kNormalShape = 1e100;
const double kRootTwo = 1.4142135623730951;
const double kInvRootTwoPi = 0.3989422804014327;

bool huge(double a, double b) { return a > kHugeShape || b > kHugeShape; }

bool normal_limit(double a, double b) { return a >= kNormalShape && b >= kNormalShape; }

// s u as hi + lo for s > 0, u >= 0 (lo 0 where the product is not finite).
Split product(double s, double u)
{
    double hi = s * u;
    if (!isfinite(hi) || hi == 0)
        return {hi, 0};
    return {hi, fma(s, u, -hi)};
}

// The normal limit's pieces: z in two parts, and 1/sigma' = (a + b) /
// sqrt(a b / (a + b)), the density's factor, with A = a/2, B = b/2, S = A + B.
struct Normal {
    Split z;
    double inv_sd;
};

Normal normal_point(double a, double b, double x, double y)
{
    const double half_a = 0.5 * a, half_b = 0.5 * b;
    Split s = difference(half_a, -half_b);
    // num = x S - A = B - y S (half of x (a + b) - a), from the exact one of x and y.
    Split num;
    if (x <= y) {
        Split pr = product(x, s.hi);
        Split d = difference(pr.hi, half_a);
        num = {d.hi, d.lo + pr.lo + x * s.lo};
    } else {
        Split pr = product(y, s.hi);
        Split d = difference(half_b, pr.hi);
        num = {d.hi, d.lo - pr.lo - y * s.lo};
    }
    double h = num.hi + num.lo;
    num = {h, num.lo - (h - num.hi)};
    // v = a b / (a + b) = 2 A B / S = 2 A (B / S), in two parts, and its root.
    double r = half_b / s.hi;
    double rl = (fma(-r, s.hi, half_b) - r * s.lo) / s.hi;
    Split v = dd_mul({2 * half_a, 0}, {r, rl});
    double root = sqrt(v.hi);
    double root_lo = (fma(-root, root, v.hi) + v.lo) / (2 * root);
    // z = 2 num / root (num is in halves).
    Split q = quotient(2 * num.hi, root);
    q.lo += (2 * num.lo - q.hi * root_lo) / root;
    double zh = q.hi + q.lo;
    Normal n;
    n.z = {zh, q.lo - (zh - q.hi)};
    // (a + b) / root = 2 S / root.
    n.inv_sd = 2 * (s.hi / root);
    return n;
}

}  // namespace

bool beta_ratio_limit(double a, double b, double x, double y, double *i, double *ic)
{
    if (!huge(a, b))
        return false;
    if (normal_limit(a, b)) {
        Split z = normal_point(a, b, x, y).z;
        *i = normal_tail(z, false);
        *ic = normal_tail(z, true);
    } else if (a <= b) {
        gamma_pq_sum(a, product(b, x), i, ic);
    } else {
        gamma_pq_sum(b, product(a, y), ic, i);
    }
    return true;
}

bool beta_prefactor_limit(double a, double b, double x, double y, double *pre)
{
    if (!huge(a, b))
        return false;
    if (x == 0 || y == 0) {
        *pre = 0;
    } else if (normal_limit(a, b)) {
        // x y f(x), f the density: x y phi(z) (a + b) / sqrt(a b / (a + b)).
        Normal n = normal_point(a, b, x, y);
        double h = n.z.hi * n.z.hi;
        double e = isinf(h) ? 0.0 : fma(n.z.hi, n.z.hi, -h) + 2 * n.z.hi * n.z.lo;
        double phi = isinf(h) ? 0.0 : kInvRootTwoPi * exp(-0.5 * h) * (1 - 0.5 * e);
        *pre = x * y * (phi * n.inv_sd);
    } else if (a <= b) {
        *pre = a * gamma_prefactor(a, product(b, x)) * y;
    } else {
        *pre = b * gamma_prefactor(b, product(a, y)) * x;
    }
    return true;
}

bool beta_inverse_limit(double a, double b, double p, bool upper, double *x)
{
    if (!huge(a, b))
        return false;
    double r;
    if (normal_limit(a, b)) {
        // The root is within a few units of 1e-16 of the mean: the tails step
        // from 0 to 1 between neighbouring doubles there.
        const double half_a = 0.5 * a, half_b = 0.5 * b;
        double s = half_a + half_b;
        double sd = kRootTwo * sqrt(half_a) * sqrt(half_b / s) / (2 * s);
        r = half_a / s + sd * normal_inverse(p, upper);
    } else if (a <= b) {
        r = gamma_inverse(a, p, upper) / b;
    } else {
        r = 1 - gamma_inverse(b, p, !upper) / a;
    }
    *x = r < 0 ? 0.0 : (r > 1 ? 1.0 : r);
    return true;
}

}  // namespace nuvmath::acc
