// Exact error terms of a quotient and a difference, for arguments that the
// accurate functions carry as hi + lo.
#include "special/accurate/accurate.h"

#include <math.h>

namespace nuvmath::acc {

Split quotient(double n, double d)
{
    double q = n / d;
    // fma gives the remainder n - q d exactly (it is representable whenever
    // nothing overflows or underflows); lo is its quotient.
    double r = fma(-q, d, n);
    double lo = r / d;
    if (!isfinite(q) || !isfinite(lo) || q == 0)
        lo = 0;
    return {q, lo};
}

Split difference(double x, double y)
{
    double s = x - y;
    double v = s - x;
    double e = (x - (s - v)) + (-y - v);
    if (!isfinite(s) || !isfinite(e))
        e = 0;
    return {s, e};
}


// hi + lo products and sums, to about 1e-32 relative (no special values).
Split dd_mul(Split x, Split y)
{
    double p = x.hi * y.hi;
    double e = fma(x.hi, y.hi, -p) + (x.hi * y.lo + x.lo * y.hi);
    double s = p + e;
    return {s, e - (s - p)};
}

Split dd_add(Split x, Split y)
{
    Split s = difference(x.hi, -y.hi);
    double lo = s.lo + x.lo + y.lo;
    double hi = s.hi + lo;
    return {hi, lo - (hi - s.hi)};
}

Split dd_sub(Split x, Split y) { return dd_add(x, {-y.hi, -y.lo}); }

Split scale(double a, Split x)
{
    double hi = a * x.hi;
    if (!isfinite(hi))
        return {hi, 0};
    return {hi, fma(a, x.hi, -hi) + a * x.lo};
}

Split log_split(double x)
{
    // x = 2^e m with m in [sqrt(1/2), sqrt(2)), ln x = e ln 2 + ln(1 + f),
    // f = m - 1 exact, and ln(1 + f) = 2 atanh(r) = 2 r (1 + r^2/3 + r^4/5 + ...)
    // with r = f/(2 + f), |r| <= 0.172, all in hi + lo: 23 terms reach 1e-35.
    if (!(x > 0) || isinf(x))
        return {log(x), 0};
    int e;
    double m = frexp(x, &e);   // [1/2, 1)
    if (m < 0.70710678118654752) {
        m *= 2;
        e -= 1;
    }
    double f = m - 1;
    Split den = difference(2.0, -f);
    double r = f / den.hi;
    double rl = (fma(-r, den.hi, f) - r * den.lo) / den.hi;
    Split rr = {r + rl, rl - ((r + rl) - r)};
    Split r2 = dd_mul(rr, rr);
    Split s = {0, 0};
    for (int k = 22; k >= 0; k--) {
        double c = 2.0 * k + 1, inv = 1 / c;
        s = dd_add(dd_mul(s, r2), {inv, -fma(c, inv, -1) / c});
    }
    Split ln_m = dd_mul({2 * rr.hi, 2 * rr.lo}, s);
    const double kLn2Hi = 0.6931471805599453, kLn2Lo = 2.3190468138462996e-17;
    double ed = e;
    double p = ed * kLn2Hi;
    Split ln2e = {p, fma(ed, kLn2Hi, -p) + ed * kLn2Lo};
    return dd_add(ln2e, ln_m);
}

Split log1p_split(double v)
{
    // 1 + v = u.hi + u.lo exactly; ln(u.hi + u.lo) = ln u.hi + u.lo/u.hi.
    Split u = difference(1.0, -v);
    if (!(u.hi > 0))
        return {log1p(v), 0};
    Split r = log_split(u.hi);
    return dd_add(r, {u.lo / u.hi, 0});
}

}  // namespace nuvmath::acc
