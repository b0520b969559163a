// The prefactor x^a e^-x / Gamma(a + 1) of the incomplete gamma ratios and
// its pieces. For a >= 1 it is written as
//     exp(a ln(x/a) - (x - a)) / (sqrt(2 pi a) Gamma*(a)),
// Gamma*(a) = Gamma(a) / (sqrt(2 pi) a^(a - 1/2) e^-a) the Stirling ratio
// (near 1 for large a), so that no two large logarithms cancel: the exponent
// a (ln l - l + 1), l = x/a, is formed from log(1 + t) - t, t = (x - a)/a,
// by its own series near l = 1, and is exact to a few units of its own size.
#include "special/accurate/accurate.h"

#include <math.h>

namespace nuvmath::acc {

namespace {

const double kLogSqrtTwoPi = 0.91893853320467274178;
const double kTwoPi = 6.283185307179586476925;

double log_gamma_libm(double a)
{
    int sign;
    return lgamma_r(a, &sign);
}

}  // namespace

double log_gamma1p(double a)
{
    if (a >= 0.25)
        return log_gamma_libm(1 + a);
    // ln Gamma(1 + a) = -gamma a + sum_{k>=2} (-1)^k zeta(k) a^k / k, |a| < 1: the
    // C library's lgamma(1 + a) would see a only through the rounding of 1 + a.
    static const double c[] = {
        0.82246703342411322, -0.40068563438653143, 0.27058080842778455, -0.20738555102867399,
        0.16955717699740819, -0.14404989676884612, 0.12550966952474304, -0.11133426586956469,
        0.10009945751278181, -0.090954017145829042, 0.083353840546109004, -0.076932516411352191,
        0.071432946295361336, -0.066668705882420468, 0.062500955141213041, -0.058823978658684582,
        0.055555767627403611, -0.052631679379616661, 0.050000047698101694, -0.047619070330142228,
        0.045454556293204669, -0.043478266053040259, 0.04166666915034121, -0.040000001192140141,
        0.038461539034675186, -0.037037037312989326, 0.035714285847333358, -0.034482758684919301,
        0.033333333364377581, -0.032258064531150416};
    double s = 0;
    for (int k = 29; k >= 0; k--)
        s = s * a + c[k];
    return a * (-0.57721566490153286061 + a * s);
}

namespace {

// The terms of the series sum_k r2^k / (2k + 3) that log1pmx keeps: those up
// to k = 20 (|r| <= 1/3) while r2^(k+1) is not yet below 2^-70, far below a
// unit of the sum (which is at least 1/3), so that dropping the rest moves
// the result only when it lies within 2^-70 of a rounding boundary. Near
// t = 0, where the incomplete gamma and beta prefactors spend their calls at
// large parameters, that is a few terms instead of 21.
int series_top(double r2)
{
    if (!(r2 > 0))
        return 0;
    int e;
    frexp(r2, &e);   // r2 < 2^e
    if (e >= 0)
        return 20;
    int top = (70 + (-e) - 1) / (-e) - 1;   // (top + 1) (-e) >= 70
    return top < 20 ? top : 20;
}

double series_sum(double r2)
{
    double s = 0;
    for (int k = series_top(r2); k >= 0; k--)
        s = s * r2 + 1.0 / (2 * k + 3);
    return s;
}

}  // namespace

double log1pmx(double t)
{
    // With r = t/(2 + t), log(1 + t) = 2 atanh r = 2 (r + r^3/3 + r^5/5 + ...)
    // and t - 2r = r t, so log(1 + t) - t = -r t + 2 r^3 (1/3 + r^2/5 + ...);
    // |r| <= 1/3 on [-0.5, 1], and the leading -t^2/2 is never cancelled.
    double r = t / (2 + t);
    double r2 = r * r;
    return -r * t + 2 * r * r2 * series_sum(r2);
}

Split log1pmx_split(double t)
{
    // As log1pmx, with the leading -r t carried in two parts: r = t/(2 + t)
    // from the exact remainder of its division and 2 + t from its rounding
    // error, the product from fma.
    Split den = difference(2.0, -t);
    double r = t / den.hi;
    double rl = (fma(-r, den.hi, t) - r * den.lo) / den.hi;
    double r2 = r * r;
    double s = series_sum(r2);
    double p = r * t;
    double pl = fma(r, t, -p) + rl * t;
    double tail = 2 * r * r2 * s;
    double hi = tail - p;
    double lo = ((tail - hi) - p) - pl;
    return {hi, lo};
}

// x.lo (a / x.hi - 1), the first-order effect of x's low part on the
// exponent; where a / x.hi overflows (a subnormal x.hi) it is formed on the
// ratio x.lo / x.hi, which is bounded.
static double low_part(double a, Split x)
{
    double c = a / x.hi;
    if (isinf(c))
        return x.lo == 0 ? 0.0 : a * (x.lo / x.hi) - x.lo;
    return x.lo * (c - 1);
}

Split gamma_exponent_sum(double a, Split x)
{
    // x.hi - a is exact (x.hi within a factor of two of a); x.lo joins it in
    // two parts, so that t = (x - a)/a carries it in its high part.
    Split d = difference(x.hi - a, -x.lo);
    Split t = quotient(d.hi, a);
    double tl = t.lo + d.lo / a;
    Split f = log1pmx_split(t.hi);
    double hi = a * f.hi;
    double lo = fma(a, f.hi, -hi) + a * f.lo - a * tl * (t.hi / (1 + t.hi));
    return {hi, lo};
}

Split gamma_exponent(double a, Split x)
{
    double l = x.hi / a;
    if (l >= 0.5 && l <= 2) {
        // x - a is exact here (the two are within a factor of two).
        double d = x.hi - a;
        Split t = quotient(d, a);
        double tl = t.lo + x.lo / a;
        Split f = log1pmx_split(t.hi);
        double hi = a * f.hi;
        double lo = fma(a, f.hi, -hi) + a * f.lo - a * tl * (t.hi / (1 + t.hi));
        return {hi, lo};
    }
    // a ln l - (x - a) with ln l, the product and the difference in two parts.
    Split q = quotient(x.hi, a);
    // x/a below the smallest subnormal, or a ln l below -DBL_MAX: the
    // exponent is beyond every double's logarithm, and the prefactor 0.
    if (q.hi == 0)
        return {-INFINITY, 0};
    Split ln = log_medium(q.hi);
    ln.lo += q.lo / q.hi;
    Split m = scale(a, ln);
    if (isinf(m.hi))
        return {-INFINITY, 0};
    Split d = difference(x.hi, a);
    Split e = difference(m.hi, d.hi);
    double lo = e.lo + m.lo - d.lo + low_part(a, x);
    return {e.hi, lo};
}

double log_gamma_star(double a)
{
    if (a >= 12) {
        // Stirling's series sum B_2k / (2k (2k - 1) a^(2k - 1)), eight terms:
        // the first left out is below 3e-17 relative at a = 12.
        static const double c[] = {1.0 / 12, -1.0 / 360, 1.0 / 1260, -1.0 / 1680, 1.0 / 1188,
                                   -691.0 / 360360, 1.0 / 156, -3617.0 / 122400};
        double w = 1 / (a * a), s = 0;
        for (int k = 7; k >= 0; k--)
            s = s * w + c[k];
        return s / a;
    }
    return log_gamma_libm(a) - (a - 0.5) * log(a) + a - kLogSqrtTwoPi;
}

double root_two_pi(double a)
{
    // 2 pi a overflows beyond a = 2.8e307: there the root of each factor.
    double v = kTwoPi * a;
    return isinf(v) ? sqrt(kTwoPi) * sqrt(a) : sqrt(v);
}

double gamma_prefactor(double a, Split x)
{
    if (x.hi == 0)
        return a == 0 ? 1.0 : 0.0;
    if (isinf(x.hi))
        return 0.0;
    if (a < 1) {
        // a ln x and -x are the large terms in the far tails: both in two parts.
        Split w = dd_sub(dd_sub(scale(a, log_medium(x.hi)), {log_gamma1p(a), 0}), {x.hi, 0});
        return exp(w.hi) * (1 + w.lo + low_part(a, x));
    }
    Split e = gamma_exponent(a, x);
    Split f = difference(e.hi, log_gamma_star(a));
    return exp(f.hi) * (1 + (f.lo + e.lo)) / root_two_pi(a);
}

double gamma_prefactor_ratio(double a, Split x, double num, double den)
{
    double d = gamma_prefactor(a, x);
    double s = num / den;
    if (d >= 0x1p-960 || !(s > 1) || x.hi == 0 || isinf(x.hi) || !isfinite(d))
        return d * s;
    Split ln_s = dd_sub(log_split(num), log_split(den));
    Split w;
    double low = 0;   // x.lo, where the exponent does not carry it itself
    if (a < 1) {
        w = dd_sub(dd_sub(scale(a, log_medium(x.hi)), {log_gamma1p(a), 0}), {x.hi, 0});
        low = low_part(a, x);
    } else {
        Split e = gamma_exponent(a, x);
        if (isinf(e.hi))   // beyond every double's logarithm: the ratio is 0 too
            return 0;
        w = dd_sub(e, {log_gamma_star(a) + log(root_two_pi(a)), 0});
    }
    w = dd_add(w, ln_s);
    return exp(w.hi) * (1 + w.lo + low);
}

}  // namespace nuvmath::acc
