// The regularised incomplete beta function I_x(a, b) and its complement
// I_y(b, a) = 1 - I_x(a, b), y = 1 - x given exactly by the caller, each
// computed directly.
//
// Prefactor x^a y^b / B(a, b). For a, b >= 1 it is written with the Stirling
// ratios Gamma*(z) = Gamma(z) / (sqrt(2 pi) z^(z - 1/2) e^-z) as
//     sqrt(ab / (2 pi (a + b))) (x/x0)^a (y/y0)^b Gamma*(a + b) / (Gamma*(a) Gamma*(b)),
// x0 = a/(a + b), y0 = b/(a + b), and since a (x - x0)/x0 + b (y - y0)/y0 = 0 the
// exponent is a (ln(1 + t) - t) + b (ln(1 + s) - s) with t = (xb - ya)/a and
// s = (ya - xb)/b (xb - ya formed with its exact product errors): no large
// logarithms cancel, which is what keeps the binomial and Student forms
// exact for counts of 1e8 and beyond. With a parameter below 1, Gamma(a + b) /
// Gamma(a) for the larger one comes from the same ratios and the rest from
// lgamma directly.
//
// The ratio itself is the continued fraction of Abramowitz and Stegun 26.5.8,
//     I_x(a, b) = prefactor / a * 1/(1 + d1/(1 + d2/(1 + ...))),
//     d(2m+1) = -(a + m)(a + b + m) x / ((a + 2m)(a + 2m + 1)),
//     d(2m)   = m (b - m) x / ((a + 2m - 1)(a + 2m)),
// by the modified Lentz method, for the tail on the side x < (a + 1)/(a + b + 2)
// where it converges fast; the other tail is 1 minus it (it is then at least
// about one half). Near the mean the fraction needs of the order of
// sqrt(min(a, b)) terms.
#include "special/accurate/accurate.h"

#include <math.h>

namespace nuvmath::acc {

namespace {

const double kTwoPi = 6.283185307179586476925;
const double kLogRootTwoPiHi = 0.9189385332046728, kLogRootTwoPiLo = -3.8782941580672414e-17;
const double kEps = 1e-17;

// a (ln(1 + t) - t) as hi + lo, where x/x0 = 1 + t with t = t.hi + t.lo;
// x is the argument itself and log_x0() the logarithm of x0 in two parts,
// used only close to t = -1, where the logarithm comes from x itself (1 + t
// is then a difference of nearly equal numbers). The exponent reaches
// hundreds in the far tails: every part is carried to well below a unit of
// it, so that exp(hi) (1 + lo) is good to a few units of the result.
template <class LogX0>
Split scaled_log1pmx(double a, Split t, double x, LogX0 log_x0)
{
    Split f;
    if (t.hi >= -0.5 && t.hi <= 1) {
        f = log1pmx_split(t.hi);
        f.lo -= t.hi / (1 + t.hi) * t.lo;
    } else if (t.hi > -0.9) {
        Split u = difference(1.0, -t.hi);
        Split ln = dd_add(log_split(u.hi), {(u.lo + t.lo) / u.hi, 0});
        f = dd_sub(ln, t);
    } else {
        f = dd_sub(dd_sub(log_split(x), log_x0()), t);
    }
    return scale(a, f);
}

// ln(Gamma(a + b) / Gamma(a)) for a >= 1, b > 0, by the Stirling ratios.
double log_gamma_ratio(double a, double b)
{
    return (a - 0.5) * log1p(b / a) + b * log(a + b) - b + log_gamma_star(a + b) - log_gamma_star(a);
}

// One tail by the continued fraction; pre_a is the prefactor over a.
double fraction(double a, double b, double x, double pre_a, int limit = 2000000, bool *converged = nullptr)
{
    const double tiny = 1e-300;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    if (fabs(d) < tiny)
        d = tiny;
    d = 1 / d;
    double f = d;
    if (converged)
        *converged = false;
    for (int m = 1; m < limit; m++) {
        double m2 = 2.0 * m;
        double num = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 + num * d;
        if (fabs(d) < tiny)
            d = tiny;
        c = 1 + num / c;
        if (fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        f *= d * c;
        num = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 + num * d;
        if (fabs(d) < tiny)
            d = tiny;
        c = 1 + num / c;
        if (fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        double delta = d * c;
        f *= delta;
        if (fabs(delta - 1) <= kEps) {
            if (converged)
                *converged = true;
            break;
        }
    }
    return pre_a * f;
}

// The smaller tail by quadrature, for large parameters, where the fraction
// needs of the order of sqrt(min(a, b)) terms and its stopping test is met too
// early (each of its factors then differs from 1 by less than a unit). With
// f(t) = t^(a-1) (1-t)^(b-1) / B(a, b), the tail beyond x away from the mode is
// f(x) times the integral of g(u) = f(x +- u)/f(x) over u, and
//     ln g = (a-1) L(+-u/x) + (b-1) L(-+u/y) +- u ((a-1) y - (b-1) x)/(x y),
// L(v) = ln(1 + v) - v, has no large terms that cancel; (a-1) y - (b-1) x is
// formed from the same exact products as the prefactor. g falls from 1
// monotonically (x is beyond the mode); the integral runs to where ln g < -46
// (found by doubling from the width 1/sqrt(-(ln g)''(0))) by panels of 16-point
// Gauss-Legendre. Returns -1 when the range would reach the end of
// [0, 1] (then the fraction is used).
const double kNodes[] = {0.09501250983763745, 0.2816035507792589, 0.45801677765722737, 0.6178762444026438,
                         0.755404408355003, 0.8656312023878318, 0.9445750230732326, 0.9894009349916499};
const double kWeights[] = {0.18945061045506859, 0.1826034150449236, 0.16915651939500262, 0.14959598881657676,
                           0.12462897125553403, 0.09515851168249259, 0.062253523938647706, 0.027152459411754037};

double big_l(double v) { return v >= -0.5 && v <= 1 ? log1pmx(v) : log1p(v) - v; }

// (a-1) y - (b-1) x, positive below the mode and negative above it, from
// exact products: at parameters beyond 1/eps a point within a unit of the
// mode can be many standard deviations from it, so that only this sign, not
// a comparison of x with the rounded mode, tells the sides apart.
//
// With a parameter near 1 the terms are near 1 and their sum can be far
// smaller (a = 7.2e14, b = 1, y = 9.9e-32: (a - 1) y = 7.1e-17): there the
// sum is formed again with every rounding carried, and y - x as 1 - 2x or
// 2y - 1 from the exact one of the two (the caller's other one is rounded).
double mode_side(double a, double b, double x, double y)
{
    Split sum = difference(a, -b);
    double ab = sum.hi;
    if (x <= y) {
        double pr = x * ab, e = fma(x, ab, -pr);
        double r = (a - pr) - (e + x * sum.lo) - (y - x);   // ay - bx - (y - x) = a - x(a+b) - y + x
        if (fabs(r) >= 0x1p-20)
            return r;
        Split d = difference(a, pr), t = difference(2 * x, 1.0);   // a - pr, 2x - 1 = x - y
        return (d.hi + t.hi) + ((d.lo + t.lo) - (e + x * sum.lo));
    }
    double pr = y * ab, e = fma(y, ab, -pr);
    double r = (pr - b) + (e + y * sum.lo) - (y - x);   // = y(a+b) - b - (y - x)
    if (fabs(r) >= 0x1p-20)
        return r;
    Split d = difference(pr, b), t = difference(1.0, 2 * y);   // pr - b, 1 - 2y = x - y
    return (d.hi + t.hi) + ((d.lo + t.lo) + (e + y * sum.lo));
}

// over(v) is the prefactor times v / (x y).
template <class Over>
double quadrature(double a, double b, double x, double y, double pre, bool upper, Over over)
{
    if (pre == 0)
        return 0;
    // c = ((a-1) y - (b-1) x) / (x y), sign such that ln g decreases.
    double c = mode_side(a, b, x, y) / (x * y);
    double end = upper ? y : x;
    double sgn = upper ? 1.0 : -1.0;
    auto lng = [=](double u) {
        return (a - 1) * big_l(sgn * u / x) + (b - 1) * big_l(-sgn * u / y) + sgn * u * c;
    };
    // 1/sqrt(-(ln g)''(0)) = 1/sqrt((a-1)/x^2 + (b-1)/y^2), without the
    // overflow of 1/x^2 at tiny x (a parameter below 1 can make the
    // curvature negative: then the slope alone sets the scale).
    double curv = (a - 1) * y * y + (b - 1) * x * x;
    double len = curv > 0 ? x * y / sqrt(curv) : INFINITY;
    if (c != 0 && 1 / fabs(c) < len)
        len = 1 / fabs(c);
    if (!(len > 0) || !isfinite(len))
        return -1;
    for (;;) {
        if (len >= end)
            return -1;
        if (lng(len) < -46)
            break;
        len *= 2;
    }
    // Panels of at most len/8, and near u = 0 no wider than half the distance
    // to the nearest singularity of ln g (u = -x or u = -y behind the start,
    // the other end ahead), doubling from there: Gauss-Legendre converges at
    // the rate set by that distance.
    double near = x < y ? x : y;
    // (At the smallest subnormal x, half of it is 0: the first panel is x wide.)
    double h = len / 8, first = near / 2 > 0 ? near / 2 : near;
    if (first < h)
        h = first;
    double total = 0, start = 0;
    for (int panels = 0; start < len && panels < 2100; panels++) {
        double w = h;
        if (start + w > len)
            w = len - start;
        double mid = start + w / 2, half = w / 2, part = 0;
        for (int i = 0; i < 8; i++) {
            double d = half * kNodes[i];
            part += kWeights[i] * (exp(lng(mid - d)) + exp(lng(mid + d)));
        }
        total += part * half;
        start += w;
        if (2 * h <= len / 8)
            h *= 2;
        else
            h = len / 8;
    }
    return over(total);
}

// ln Gamma(b + a) - ln Gamma(b) for 0 < a < 1, b > 0, without the cancellation
// of two log-gammas: upward by Gamma(z + 1) = z Gamma(z) to b + n >= 12, then
// the Stirling ratios, whose difference there is small and exact. Where b is
// below 2^-64 a, the first step's -ln(1 + a/b) is tens to hundreds (a/b
// overflows at a subnormal b): it goes to *first, as ln b - ln(a + b) in two
// parts, and the result is the rest; elsewhere *first is 0.
double log_gamma_shift(double b, double a, Split *first, bool without_log)
{
    double s = 0;
    *first = {0, 0};
    if (b < 12 && b < 0x1p-64 * a) {
        Split sum = difference(a, -b);
        *first = dd_sub(log_split(b), dd_add(log_split(sum.hi), {sum.lo / sum.hi, 0}));
        b += 1;
    }
    while (b < 12) {
        s -= log1p(a / b);
        b += 1;
    }
    // ln Gamma*(b + a) - ln Gamma*(b) term by term of Stirling's series,
    // c_k (b^-(2k-1)) ((1 + a/b)^-(2k-1) - 1), each difference by expm1.
    static const double c[] = {1.0 / 12, -1.0 / 360, 1.0 / 1260, -1.0 / 1680, 1.0 / 1188,
                               -691.0 / 360360, 1.0 / 156, -3617.0 / 122400};
    double l1 = log1p(a / b), star = 0, pw = 1 / b;
    for (int k = 0; k < 8; k++) {
        double m = 2 * k + 1;
        star += c[k] * pw * expm1(-m * l1);
        pw /= b * b;
    }
    // Where a/b is subnormal (a subnormal a, or b beyond 1/DBL_MIN) it has
    // lost its relative precision, and ln(1 + a/b) = a/b: (b - 1/2) a/b
    // from a itself. Without the term a ln(b + a) where the caller adds it
    // in two parts (without_log).
    double lead = a / b < 0x1p-1022 ? a * ((b - 0.5) / b) : (b - 0.5) * l1;
    if (without_log)
        return s + lead - a + star;
    return s + lead + a * log(b + a) - a + star;
}

// a < 1 and x small: I = g (1 + a S), 1 - I = -expm1(ln g) - g a S with
// g = x^a / (a B(a, b)) and S = sum_{n>=1} (1 - b)_n x^n / (n! (a + n)) (the
// term-by-term integral of t^(a-1) (1 - t)^(b-1)), so that the complement,
// close to 0 when a is small, is not 1 minus a number close to 1.
void small_first(double a, double b, double x, double *i, double *ic)
{
    // From b = 2^64 on (x below 1.5/b), a ln x and the shift's a ln(b + a)
    // are both hundreds of times a and cancel to a ln(x b) of order a, the
    // size of the complement: they are summed in two parts, as ln(x (b + a)).
    Split first;
    const bool huge_b = b >= 0x1p64;
    double shift = log_gamma_shift(b, a, &first, huge_b);
    Split ln_x = huge_b ? dd_add(log_split(x), log_split(b + a)) : log_split(x);
    Split lg = dd_add(scale(a, ln_x), {shift - log_gamma1p(a), 0});
    if (first.hi != 0)
        lg = dd_add(lg, first);
    double ln_g = lg.hi;
    double g = exp(ln_g) * (1 + lg.lo);
    double sum = 0, t = 1;
    for (int n = 1; n < 2000; n++) {
        t *= (n - b) * x / n;
        double term = t / (a + n);
        sum += term;
        if (fabs(term) <= kEps * fabs(sum))
            break;
    }
    *i = g * (1 + a * sum);
    *ic = -expm1(ln_g) - exp(ln_g) * lg.lo - g * a * sum;
    // At a = 2^-1074 the complement is a few subnormal units, and the
    // difference of its terms can end a unit or two below 0.
    if (*ic < 0)
        *ic = 0;
}

}  // namespace

namespace {

// a (ln(1 + t) - t) + b (ln(1 + s) - s) = ln(x^a y^b / (x0^a y0^b)) as hi + lo
// for a, b >= 1 (x0 = a/(a + b), y0 = 1 - x0), with a + b in two parts in *sum
// and, where side is given, xb - ya (the sign of x - x0) in *side.
Split exponent(double a, double b, double x, double y, Split *sum_out, double *side)
{
    // xb - ya = x(a + b) - a = b - y(a + b), from the smaller of x and y,
    // which the caller gives exactly (the larger is 1 minus it, rounded).
    Split sum = difference(a, -b);
    double ab = sum.hi;
    Split diff;
    if (x <= y) {
        double pr = x * ab, e = fma(x, ab, -pr);
        Split d = difference(pr, a);
        diff = {d.hi, d.lo + (e + x * sum.lo)};
    } else {
        double pr = y * ab, e = fma(y, ab, -pr);
        Split d = difference(b, pr);
        diff = {d.hi, d.lo - (e + y * sum.lo)};
    }
    // (renormalised: the products can cancel to nothing in hi, and then
    // lo is all of it)
    double dh = diff.hi + diff.lo;
    diff = {dh, diff.lo - (dh - diff.hi)};
    if (side)
        *side = diff.hi;
    Split t = quotient(diff.hi, a), s = quotient(-diff.hi, b);
    t.lo += diff.lo / a;
    s.lo -= diff.lo / b;
    auto log_sum = [sum] { return dd_add(log_split(sum.hi), {sum.lo / sum.hi, 0}); };
    *sum_out = sum;
    return dd_add(scaled_log1pmx(a, t, x, [&] { return dd_sub(log_split(a), log_sum()); }),
                  scaled_log1pmx(b, s, y, [&] { return dd_sub(log_split(b), log_sum()); }));
}

}  // namespace

Split beta_exponent(double a, double b, double x, double y, double *side)
{
    Split sum;
    return exponent(a, b, x, y, &sum, side);
}

namespace {

// ln of the prefactor x^a y^b / B(a, b) as hi + lo, with a factor mult left out
// of it (the prefactor is exp(hi) (1 + lo) mult), or folded in when fold is
// set (mult = 1): the caller folds it where exp(hi) alone would be subnormal.
Split log_prefactor(double a, double b, double x, double y, bool fold, double *mult)
{
    *mult = 1;
    if (a >= 1 && b >= 1) {
        Split sum;
        Split e = exponent(a, b, x, y, &sum, nullptr);
        e = dd_add(e, {log_gamma_star(a + b) - log_gamma_star(a) - log_gamma_star(b), 0});
        if (!fold) {
            // sqrt(ab / (a + b)) without overflow: sqrt(a) sqrt(b / (a + b)).
            *mult = sqrt(a) * sqrt(b / (a + b)) / sqrt(kTwoPi);
            return e;
        }
        Split log_sum = dd_add(log_split(sum.hi), {sum.lo / sum.hi, 0});
        Split half = scale(0.5, dd_sub(dd_add(log_split(a), log_split(b)), log_sum));
        return dd_sub(dd_add(e, half), {kLogRootTwoPiHi, kLogRootTwoPiLo});
    }
    double big = a > b ? a : b, small = a > b ? b : a;
    // ln Gamma(a + b) - ln Gamma(big) - ln Gamma(small), with ln Gamma(z) =
    // ln Gamma(1 + z) - ln z below 1: lgamma near 0 is up to 745 with an error of
    // that many units.
    Split lr;
    if (big >= 1)
        lr = {log_gamma_ratio(big, small), 0};
    else
        lr = {log_gamma1p(a + b) - log_gamma1p(big) - log1p(small / big), 0};
    lr = dd_add(lr, dd_sub(log_split(small), {log_gamma1p(small), 0}));
    // The two products can be hundreds in size with a small sum: the
    // logarithms (of the exact one of x and y) and the products are carried
    // in two parts.
    Split ln_x = y < 0.5 ? log1p_split(-y) : log_split(x);
    Split ln_y = x < 0.5 ? log1p_split(-x) : log_split(y);
    return dd_add(dd_add(scale(a, ln_x), scale(b, ln_y)), lr);
}

// The prefactor divided by exp(ln_div), formed in logarithms so that no
// intermediate is subnormal where the result is not.
double prefactor_over(double a, double b, double x, double y, Split ln_div)
{
    if (x == 0 || y == 0)
        return 0;
    double mult;
    Split w = dd_sub(log_prefactor(a, b, x, y, false, &mult), ln_div);
    if (w.hi < -700 && mult != 1)
        w = dd_sub(log_prefactor(a, b, x, y, true, &mult), ln_div);
    return exp(w.hi) * (1 + w.lo) * mult;
}

}  // namespace

double beta_prefactor(double a, double b, double x, double y)
{
    double pre;
    if (beta_prefactor_limit(a, b, x, y, &pre))
        return pre;
    return prefactor_over(a, b, x, y, {0, 0});
}

double beta_prefactor_over(double a, double b, double x, double y, double d1, double d2)
{
    double pre;
    if (beta_prefactor_limit(a, b, x, y, &pre))
        return pre / d1 / d2;
    pre = beta_prefactor(a, b, x, y);
    double d = d1 * d2;
    if (pre == 0 && !(x > 0 && y > 0))
        return 0;
    if (pre >= 0x1p-960 && d >= 0x1p-960 && d <= 0x1p960)
        return pre / d;
    return prefactor_over(a, b, x, y, dd_add(log_split(d1), log_split(d2)));
}

void beta_ratio(double a, double b, double x, double y, double *i, double *ic)
{
    beta_ratio_prefactor(a, b, x, y, i, ic, nullptr);
}

void beta_ratio_prefactor(double a, double b, double x, double y, double *i, double *ic, double *pre_out)
{
    if (pre_out)
        *pre_out = NAN;
    if (isnan(a) || isnan(b) || isnan(x) || isnan(y) || !(a > 0) || !(b > 0) || x < 0 || y < 0) {
        *i = *ic = NAN;
        return;
    }
    if (x == 0 || isinf(b)) {
        *i = 0;
        *ic = 1;
        return;
    }
    if (y == 0 || isinf(a)) {
        *i = 1;
        *ic = 0;
        return;
    }
    if (beta_ratio_limit(a, b, x, y, i, ic))
        return;
    // The series of a small first parameter up to x b = 1.5, beyond which the
    // fraction for the complement converges well; up to there its terms
    // cancel by at most a factor of e^1.5.
    if (a < 1 && x <= 0.7 && x * b <= 1.5) {
        small_first(a, b, x, i, ic);
        return;
    }
    if (b < 1 && y <= 0.7 && y * a <= 1.5) {
        small_first(b, a, y, ic, i);
        return;
    }
    // One parameter of 900 or more and the other below 100: the series of
    // incomplete gamma functions, where it applies
    // (after the small first parameter's series, cheaper where both apply).
    if ((a >= 900 || b >= 900) && beta_one_large(a, b, x, y, i, ic))
        return;
    double pre = beta_prefactor(a, b, x, y);
    if (pre_out)
        *pre_out = pre;
    // The prefactor over a divisor, in logarithms where it or the divisor is
    // extreme (a tiny parameter, or the far tails) so as to lose no digits to
    // an intermediate subnormal.
    auto over = [&](double d) {
        if (pre > 1e-290 && d > 1e-290 && d < 1e290)
            return pre / d;
        return prefactor_over(a, b, x, y, log_split(d));
    };
    auto over_xy = [&](double v) {
        if (pre > 1e-290 && x * y > 1e-290)
            return pre * (v / x / y);
        if (!(v > 0))
            return 0.0;
        return prefactor_over(a, b, x, y, dd_sub(dd_add(log_split(x), log_split(y)), log_split(v)));
    };
    if (a + b >= 1000) {
        if (beta_uniform(a, b, x, y, i, ic))
            return;
        // The tail away from the mode (a - 1)/(a + b - 2): upward only where
        // b >= 1, downward only where a >= 1 (the density is then finite and
        // falling on the way).
        bool upper;
        if (a >= 1 && b >= 1)
            upper = mode_side(a, b, x, y) <= 0;
        else
            upper = b >= 1;
        double t = quadrature(a, b, x, y, pre, upper, over_xy);
        if (t >= 0) {
            // Where the mode is at an end of [0, 1] (a parameter near 1) the
            // tail away from it can hold nearly everything; the other one,
            // short and small, then comes from its own fraction, which
            // converges fast there, and the first is 1 minus it.
            double other = 1 - t;
            if (t > 0.75) {
                bool ok;
                double o = upper ? fraction(a, b, x, over(a), 200000, &ok) : fraction(b, a, y, over(b), 200000, &ok);
                if (ok && o >= 0 && o <= 0.25) {
                    other = o;
                    t = 1 - o;
                }
            }
            if (upper) {
                *ic = t;
                *i = other;
            } else {
                *i = t;
                *ic = other;
            }
            if (*i < 0)
                *i = 0;
            if (*ic < 0)
                *ic = 0;
            return;
        }
    }
    // The lower tail by the fraction while x is below its turning point.
    // Where the other tail is then the small one (a or b below 1 lets the
    // near tail hold almost everything), it too comes from the fraction on
    // its own side, which converges there more slowly, if it settles within
    // 200000 steps; 1 minus the first is the fallback.
    bool ok;
    if (x * (a + b + 2) < a + 1) {
        *i = fraction(a, b, x, over(a));
        *ic = 1 - *i;
        if (*i > 0.75 && (a < 1 || b < 1)) {
            double t = fraction(b, a, y, over(b), 200000, &ok);
            if (ok)
                *ic = t;
        }
    } else {
        *ic = fraction(b, a, y, over(b));
        *i = 1 - *ic;
        if (*ic > 0.75 && (a < 1 || b < 1)) {
            double t = fraction(a, b, x, over(a), 200000, &ok);
            if (ok)
                *i = t;
        }
    }
    if (*i < 0)
        *i = 0;
    if (*ic < 0)
        *ic = 0;
    if (*i > 1)
        *i = 1;
    if (*ic > 1)
        *ic = 1;
}

}  // namespace nuvmath::acc
