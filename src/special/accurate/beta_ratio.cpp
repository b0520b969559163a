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
const double kEps = 1e-17;

double log_gamma_libm(double a)
{
    int sign;
    return lgamma_r(a, &sign);
}

// a (ln(1 + t) - t) where x/x0 = 1 + t; xr = x/x0 given as x and the log of x0.
double scaled_log1pmx(double a, double t, double x, double y, double log_x0)
{
    if (t >= -0.5 && t <= 1)
        return a * log1pmx(t);
    double ln_x = x > 0.5 ? log1p(-y) : log(x);
    return a * ((ln_x - log_x0) - t);
}

// ln(Gamma(a + b) / Gamma(a)) for a >= 1, b > 0, by the Stirling ratios.
double log_gamma_ratio(double a, double b)
{
    return (a - 0.5) * log1p(b / a) + b * log(a + b) - b + log_gamma_star(a + b) - log_gamma_star(a);
}

// One tail by the continued fraction, with its prefactor.
double fraction(double a, double b, double x, double pre)
{
    const double tiny = 1e-300;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    if (fabs(d) < tiny)
        d = tiny;
    d = 1 / d;
    double f = d;
    for (int m = 1; m < 2000000; m++) {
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
        if (fabs(delta - 1) <= kEps)
            break;
    }
    return pre * f / a;
}

}  // namespace

double beta_prefactor(double a, double b, double x, double y)
{
    if (x == 0 || y == 0)
        return 0;
    if (a >= 1 && b >= 1) {
        // xb - ya = x(a + b) - a = b - y(a + b), from the smaller of x and y,
        // which the caller gives exactly (the larger is 1 minus it, rounded).
        Split sum = difference(a, -b);
        double ab = sum.hi, diff;
        if (x <= y) {
            double pr = x * ab, e = fma(x, ab, -pr);
            diff = (pr - a) + (e + x * sum.lo);
        } else {
            double pr = y * ab, e = fma(y, ab, -pr);
            diff = (b - pr) - (e + y * sum.lo);
        }
        double t = diff / a, s = -diff / b;
        double lab = log(a + b);
        double e = scaled_log1pmx(a, t, x, y, log(a) - lab) + scaled_log1pmx(b, s, y, x, log(b) - lab);
        e += log_gamma_star(a + b) - log_gamma_star(a) - log_gamma_star(b);
        // sqrt(ab / (a + b)) without overflow: sqrt(a) sqrt(b / (a + b)).
        return exp(e) * sqrt(a) * sqrt(b / (a + b)) / sqrt(kTwoPi);
    }
    double big = a > b ? a : b, small = a > b ? b : a;
    double lr = big >= 1 ? log_gamma_ratio(big, small) : log_gamma_libm(a + b) - log_gamma_libm(big);
    double ln_x = y < 0.5 ? log1p(-y) : log(x);
    double ln_y = x < 0.5 ? log1p(-x) : log(y);
    return exp(a * ln_x + b * ln_y + lr - log_gamma_libm(small));
}

void beta_ratio(double a, double b, double x, double y, double *i, double *ic)
{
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
    double pre = beta_prefactor(a, b, x, y);
    // The lower tail by the fraction while x is below its turning point.
    if (x * (a + b + 2) < a + 1) {
        *i = fraction(a, b, x, pre);
        *ic = 1 - *i;
    } else {
        *ic = fraction(b, a, y, pre);
        *i = 1 - *ic;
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
