// The accurate Student t distribution with n > 0 degrees of freedom (a
// double, up to 1e300). The tail beyond |x| is I_w(n/2, 1/2)/2 with
// w = n/(n + x^2), and the rest of that side is 1/2 + I_(1-w)(1/2, n/2)/2,
// the complement taken directly; w and 1 - w come from r = x^2/n as 1/(1 + r)
// and r/(1 + r), the smaller of them to full relative accuracy. The density
// is (1 + r)^(-(n+1)/2) / (sqrt(n) B(n/2, 1/2)), the beta prefactor
// w^(n/2) (1 - w)^(1/2) / B(n/2, 1/2) divided by |x|, and at x = 0 the ratio of
// gamma functions directly. The inverses are Halley's method on the tail.
#include "nuvmath_ext.h"
#include "special/accurate/accurate.h"
#include "special/accurate/solve.h"

#include <float.h>
#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(double n) { return isnan(n) || !(n > 0) || isinf(n); }

// Beyond n = 1e300 the distribution is the standard normal: the cdf differs
// from Phi(x) by a relative O(x^4/n) (below 1e-290) wherever either is above
// the smallest subnormal (|x| < 39), and both underflow beyond. Its forms
// serve there (lgamma(n/2) overflows beyond n = 5e305, and the beta ratio of
// shape n/2 would take its own limit).
const double kNormalLimit = 1e300;

// Beyond r = x^2/n = 1e280 (w = 1/(1 + r) below 1e-280) the ratio is its
// leading term, I_w(h, 1/2) = w^h / (h B(h, 1/2)) to 1e-280 relative, taken
// in logarithms with ln w = ln n - 2 ln|x| in two parts: w itself underflows
// long before the tail does when n is small (n = 0.01 keeps a tail of 2e-3 at
// |x| = 1e300). lift is the extra power of w (1/2 for the density); the
// result is divided by div, inside the logarithm where the power alone would
// be subnormal (a density at n = 1e-15 and |x| = 1e300 is 5e-316, and the
// power before the division by sqrt(n) only a few subnormal units).
const double kFar = 1e280;

double far_power(double n, double x, double lift, double div)
{
    double h = n / 2;
    int sign;
    double log_b = lgamma_r(h, &sign) + 0.57236494292470008707 - lgamma_r(h + 0.5, &sign);
    Split ln_w = dd_sub(log_split(n), scale(2, log_split(fabs(x))));
    // (h + lift) ln w with h and lift apart: ln w reaches -1400, and the
    // rounding of h + 1/2 alone moved the density by 7e-14.
    Split e = dd_sub(dd_add(scale(h, ln_w), scale(lift, ln_w)), {log_b, 0});
    if (e.hi >= -700)
        return exp(e.hi) * (1 + e.lo) / div;
    e = dd_sub(e, log_split(div));
    return exp(e.hi) * (1 + e.lo);
}

// Below n = 1e-20 the half of the mass on each side lies almost all beyond
// every double: with h = n/2 (0 itself at the smallest subnormal n), the
// centre part I_v(1/2, h)/2 = (n/2) asinh(|x|/sqrt(n)) and the density
// (n/2)/sqrt(n + x^2) (its derivative), to within a relative h |ln w| (below
// 1e-17 for every double x: |ln w| < 2200) and the normalisation's
// 2 ln 2 h; the far part is 1/2 minus the centre one. The ratio itself would
// take subnormal shapes there (and a zero one).
const double kTinyN = 1e-20;

double tiny_centre(double n, double x)
{
    double ax = fabs(x), z = ax / sqrt(n);
    // asinh(z) = ln(2z) + 1/(4z^2) - ...: ln 2 + ln|x| - ln(n)/2 where z overflows.
    double s = isfinite(z) ? asinh(z) : 0.69314718055994531 + (log(ax) - 0.5 * log(n));
    return n * (0.5 * s);
}

double tiny_density(double n, double x)
{
    double ax = fabs(x);
    if (ax >= sqrt(n)) {
        double q = n / ax;
        return q / (2 * sqrt(1 + q / ax));
    }
    return sqrt(n) / (2 * sqrt(1 + (ax / n) * ax));
}

// The beta argument w = n/(n + x^2) and v = 1 - w as doubles, from r = x^2/n,
// and dw, the exact w minus the one the ratio takes: the ratio reads the
// smaller of w and v as exact and the other as 1 minus it, and the rounding of
// that one, multiplied by the exponent (about x^2/2, hundreds in the far tail),
// is corrected by a first-order step.
struct Weights {
    double r, w, v, dw, rlo;
};

Weights weights(double n, double x)
{
    double p = x * x;
    Split r;
    if (isfinite(p) && p >= 0x1p-900) {
        double pe = fma(x, x, -p);
        r.hi = p / n;
        r.lo = (fma(-r.hi, n, p) + pe) / n;
    } else {
        r = {(x / n) * x, 0};
    }
    if (!isfinite(r.hi) || !isfinite(r.lo))
        r.lo = 0;
    Split den = difference(1.0, -r.hi);
    den.lo += r.lo;
    double w = 1 / den.hi, v = r.hi / den.hi;
    double dw;
    if (w <= v)
        dw = (fma(-w, den.hi, 1) - w * den.lo) / den.hi;
    else
        dw = -(fma(-v, den.hi, r.hi) + r.lo - v * den.lo) / den.hi;
    if (!isfinite(dw))
        dw = 0;
    return {r.hi, w, v, dw, r.lo};
}

// The prefactor w^h v^(1/2) / B(h, 1/2) for the first-order step to the exact
// w: the ratio's own where it has one, otherwise in plain logarithms. The
// step is below 1e-13 of the tail (dw is a rounding of w times an exponent
// of at most hundreds), so that a relative 1e-12 in it is far below a unit.
// Where the plain form would reach the subnormal range the full one is taken.
double step_prefactor(double h, const Weights &g, double pre)
{
    if (!isnan(pre))
        return pre;
    int sign;
    double log_b = lgamma_r(h, &sign) + 0.57236494292470008707 - lgamma_r(h + 0.5, &sign);
    double e = h * log(g.w) + 0.5 * log(g.v) - log_b;
    if (e > -700 && e < 700)
        return exp(e);
    return beta_prefactor(h, 0.5, g.w, g.v);
}

// I_w(n/2, 1/2) and its complement for n >= 1800 from u = -ln w = ln(1 + r)
// with r = x^2/n in two parts, where the ratio's series for one large
// parameter applies: no rounded w in between, so no step to the exact one.
bool by_log(double n, const Weights &g, double *i, double *ic)
{
    if (!(n >= 1800))
        return false;
    Split u = dd_add(log1p_split(g.r), {g.rlo / (1 + g.r), 0});
    return beta_large_tail(n / 2, 0.5, u, i, ic);
}

// The two parts of the line at |x| = t > 0: far = P(T > t) = I_w(n/2, 1/2)/2
// and centre = P(0 < T < t) = I_v(1/2, n/2)/2, each directly.
void parts(double n, double x, double *far, double *centre)
{
    if (n < kTinyN) {
        *centre = tiny_centre(n, x);
        *far = 0.5 - *centre;
        return;
    }
    Weights g = weights(n, x);
    if (!(g.r <= kFar)) {
        *far = 0.5 * far_power(n, x, 0, n / 2);
        *centre = 0.5 - *far;
    } else {
        double h = n / 2, i, ic;
        if (!by_log(n, g, &i, &ic)) {
            double pre;
            beta_ratio_prefactor(h, 0.5, g.w, g.v, &i, &ic, &pre);
            // dI/dw is the beta density, the prefactor over w v.
            if (g.v > 0 && fabs(g.dw) * (h / g.w + 0.5 / g.v) > 1e-17) {
                double step = step_prefactor(h, g, pre) / (g.w * g.v) * g.dw;
                i += step;
                ic -= step;
            }
        }
        *far = 0.5 * i;
        *centre = 0.5 * ic;
    }
}

// P(T <= x) (upper = false) or P(T > x).
double tail(double n, double x, bool upper)
{
    if (x == 0)
        return 0.5;
    if (isinf(x))
        return (x > 0) == upper ? 0.0 : 1.0;
    if (n > kNormalLimit)
        return upper ? nuvmath_normal_sf(0, 1, x) : nuvmath_normal_cdf(0, 1, x);
    double far, near;
    if (n < kTinyN) {
        double c = tiny_centre(n, x);
        return (x < 0) != upper ? 0.5 - c : 0.5 + c;
    }
    Weights g = weights(n, x);
    if (!(g.r <= kFar)) {
        far = 0.5 * far_power(n, x, 0, n / 2);
        near = 1 - far;
    } else {
        double h = n / 2, i, ic;
        if (!by_log(n, g, &i, &ic)) {
            double pre;
            beta_ratio_prefactor(h, 0.5, g.w, g.v, &i, &ic, &pre);
            // dI/dw is the beta density, the prefactor over w v.
            if (g.v > 0 && fabs(g.dw) * (h / g.w + 0.5 / g.v) > 1e-17) {
                double step = step_prefactor(h, g, pre) / (g.w * g.v) * g.dw;
                if (isfinite(step)) {   // 0/0 where w v underflows with the prefactor
                    i += step;
                    ic -= step;
                }
            }
        }
        far = 0.5 * i;
        near = 0.5 + 0.5 * ic;
    }
    // Lower tail at x < 0 is the far part; upper tail at x > 0 likewise.
    return (x < 0) != upper ? far : near;
}

double density(double n, double x)
{
    if (isinf(x))
        return 0;
    if (n > kNormalLimit)
        return nuvmath_normal_pdf(0, 1, x);
    if (n < kTinyN)
        return tiny_density(n, x);
    double r = (x / n) * x;
    double h = n / 2;
    // Where x^2/n is below DBL_MIN, (1 + r)^(-(n+1)/2) = exp(-(n+1) r / 2) to
    // full precision, and the rounding of a subnormal r moves that exponent by
    // at most (n + 1) 2^-1075, below 4.5e-16: the density at 0 times it. (The
    // beta form would need v = r/(1 + r) to full relative precision.)
    if (r < DBL_MIN) {
        // 1/(sqrt(n) B(n/2, 1/2)) = Gamma(h + 1/2) / (Gamma(h) sqrt(pi n)), the
        // ratio of gammas from the Stirling ratios for h >= 1.
        const double kRootPi = 1.7724538509055160273;
        double lr;
        if (h >= 1)
            lr = (h - 0.5) * log1p(0.5 / h) + 0.5 * log(h + 0.5) - 0.5 + log_gamma_star(h + 0.5) - log_gamma_star(h);
        else {
            int sign;
            lr = lgamma_r(h + 0.5, &sign) - lgamma_r(h, &sign);
        }
        double at0 = exp(lr) / kRootPi / sqrt(n);
        return r == 0 ? at0 : at0 * exp(-0.5 * (n + 1) * r);
    }
    if (!(r <= kFar))   // w^((n+1)/2) / (sqrt(n) B(n/2, 1/2))
        return far_power(n, x, 0.5, sqrt(n));
    Weights g = weights(n, x);
    // (1 + r)^(-(n+1)/2) with (h + 1/2) ln(1 + r) in two parts (r itself in
    // two parts) times the constant Gamma(h + 1/2) / (Gamma(h) sqrt(pi n)).
    // For n >= 2 its logarithm is h ln(1 + v) - 1/2 - ln(2)/2 + ln Gamma*(h + 1/2)
    // - ln Gamma*(h) with v = 1/(2h), a sum of terms of order 1; below, the
    // log-gammas directly, as for the density at 0 above. Where the result
    // would be subnormal the beta form below keeps its digits.
    {
        const double kRootPi = 1.7724538509055160273, kHalfLn2 = 0.34657359027997265471;
        Split l = dd_add(log1p_split(g.r), {g.rlo / (1 + g.r), 0});
        Split e = dd_add(scale(h, l), scale(0.5, l));
        double lc;
        if (h >= 1) {
            double v = 0.5 / h;
            lc = h * log1pmx(v) + fma(h, v, -0.5) - kHalfLn2 + log_gamma_star(h + 0.5) - log_gamma_star(h);
        } else {
            int sign;
            lc = lgamma_r(h + 0.5, &sign) - lgamma_r(h, &sign) - 0.5 * log(n);
        }
        Split t = dd_sub({lc, 0}, e);
        if (t.hi > -700)
            return exp(t.hi) * (1 + t.lo) / kRootPi;
    }
    // beta_prefactor = w^(n/2) v^(1/2) / B; density = w^((n+1)/2) / (sqrt n B)
    //                = prefactor * sqrt(w) / (sqrt(v) sqrt(n)) and sqrt(v/w) = |x|/sqrt(n);
    // the step to the exact w by the log-derivative of the prefactor.
    double pre = beta_prefactor(h, 0.5, g.w, g.v);
    // (Where the prefactor is 0, or h/w or 0.5/v overflows, there is no step to
    // take: 0 * inf was NaN.)
    if (g.v > 0 && pre != 0) {
        double step = g.dw * (h / g.w - 0.5 / g.v);
        if (isfinite(step))
            pre *= 1 + step;
    }
    return pre / (fabs(x) / sqrt(n)) / sqrt(n);
}

// The start: where the tail is a power law, |x|^2 >= 4n, its leading term
// K n^((n+1)/2) |x|^-n / n (K the density's constant) solved for |x|;
// elsewhere the normal quantile z with the first term of its expansion in
// 1/n, z (1 + (z^2 + 1)/(4n)). From either, Halley's steps take a few
// evaluations where the normal quantile alone would take dozens in the
// heavy tails of small n.
double start(double n, double u, bool upper)
{
    double z = normal_inverse(u, upper);
    double t = u < 0.5 ? u : 1 - u;             // the smaller tail
    bool positive = upper ? u < 0.5 : u > 0.5;   // the root's side
    int sign;
    double log_k = lgamma_r((n + 1) / 2, &sign) - lgamma_r(n / 2, &sign) - 0.5 * log(n * 3.14159265358979324);
    double log_x = (log_k + 0.5 * (n - 1) * log(n) - log(t)) / n;
    double x = exp(log_x);
    if (!(x * x >= 4 * n) || !isfinite(x))
        return z * (1 + (z * z + 1) / (4 * n));
    return positive ? x : -x;
}

double inverse(double n, double u, bool upper)
{
    if (bad(n) || isnan(u) || u < 0 || u > 1)
        return NAN;
    if (u == 0)
        return upper ? INFINITY : -INFINITY;
    if (u == 1)
        return upper ? -INFINITY : INFINITY;
    if (u == 0.5)
        return 0;
    if (n > kNormalLimit)
        return upper ? nuvmath_normal_isf(0, 1, u) : nuvmath_normal_idf(0, 1, u);
    // The root of F(x) = u is that of 1 - F(x) = 1 - u (exact for u >= 1/2).
    if (u > 0.5) {
        u = 1 - u;
        upper = !upper;
    }
    // Small n keeps tails beyond the largest double (n = 0.7 has 5e-217 there):
    // a root out there is returned as the infinity on its side.
    double edge = upper ? DBL_MAX : -DBL_MAX;
    if (tail(n, edge, upper) > u)
        return upper ? INFINITY : -INFINITY;
    if (u > 0.25) {
        // Near the median the root is that of the centre part, P(0 < T < t)
        // = 1/2 - u (exact), whose own relative accuracy then sets |x|; the
        // tail itself is 1/2 plus or minus it, to a unit of 1/2 only.
        double c = 0.5 - u;
        double t0 = fabs(start(n, u, upper));
        if (!(t0 > 0))
            t0 = 1;
        auto centre = [n](double t, double *f, double *d, double *curv) {
            double far;
            parts(n, t, &far, f);
            *d = density(n, t);
            *curv = -(n + 1) * t / (n + t * t);
        };
        double t = solve_tail(t0, 0.0, INFINITY, c, false, true, centre);
        return upper ? t : -t;
    }
    double x0 = start(n, u, upper);
    auto eval = [n, upper](double x, double *t, double *d, double *curv) {
        *t = tail(n, x, upper);
        *d = density(n, x);
        *curv = -(n + 1) * x / (n + x * x);
    };
    return solve_tail(x0, -INFINITY, INFINITY, u, upper, false, eval);
}

}  // namespace

extern "C" {

double nuvmath_student_pdf(double n, double x)
{
    if (bad(n) || isnan(x))
        return NAN;
    return density(n, x);
}

double nuvmath_student_cdf(double n, double x)
{
    if (bad(n) || isnan(x))
        return NAN;
    return tail(n, x, false);
}

double nuvmath_student_sf(double n, double x)
{
    if (bad(n) || isnan(x))
        return NAN;
    return tail(n, x, true);
}

double nuvmath_student_idf(double n, double u) { return inverse(n, u, false); }
double nuvmath_student_isf(double n, double q) { return inverse(n, q, true); }

}
