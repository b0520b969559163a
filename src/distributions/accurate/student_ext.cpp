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

#include <math.h>

using namespace nuvmath::acc;

namespace {

bool bad(double n) { return isnan(n) || !(n > 0) || isinf(n); }

// P(T <= x) (upper = false) or P(T > x).
double tail(double n, double x, bool upper)
{
    if (x == 0)
        return 0.5;
    if (isinf(x))
        return (x > 0) == upper ? 0.0 : 1.0;
    double r = (x / n) * x;
    double w, v;   // w = n/(n + x^2), v = 1 - w
    if (isinf(r)) {
        w = 0;
        v = 1;
    } else {
        w = 1 / (1 + r);
        v = r / (1 + r);
    }
    double i, ic;
    beta_ratio(n / 2, 0.5, w, v, &i, &ic);
    double far = 0.5 * i, near = 0.5 + 0.5 * ic;
    // Lower tail at x < 0 is the far part; upper tail at x > 0 likewise.
    return (x < 0) != upper ? far : near;
}

double density(double n, double x)
{
    if (isinf(x))
        return 0;
    double r = (x / n) * x;
    double h = n / 2;
    if (x == 0) {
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
        return exp(lr) / kRootPi / sqrt(n);
    }
    double w = 1 / (1 + r), v = r / (1 + r);
    if (isinf(r))
        return 0;
    // beta_prefactor = w^(n/2) v^(1/2) / B; density = w^((n+1)/2) / (sqrt n B)
    //                = prefactor * sqrt(w) / (sqrt(v) sqrt(n)) and sqrt(v/w) = |x|/sqrt(n).
    return beta_prefactor(h, 0.5, w, v) / (fabs(x) / sqrt(n)) / sqrt(n);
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
