// The regularised incomplete beta function for two large parameters by
// Temme's uniform asymptotic expansion, with the coefficients built at run
// time from the two parameters' ratio.
//
// Let p = min(a, b), q = max(a, b), r = p + q and take the tail in the
// orientation of p (for a > b the roles of I and 1 - I swap with x and y).
// With x0 = p/r and u = (x - x0)/x0, the variable eta^ of
//     eta^2 / 2 = -ln(1 + u) - (1/k) ln(1 - k u),   k = p/q <= 1,
// sign(eta^) = sign(u), makes the exponent exact: x^p y^q = x0^p y0^q e^-z^2,
// z = eta^ sqrt(p/2). Changing the variable of the integral of the density
// to eta^ gives, with N = Gamma*(r) / (Gamma*(p) Gamma*(q)) (the Stirling
// ratios) and f(eta^) = sqrt(y0) eta^ / u (f(0) = 1),
//     I = N sqrt(p / 2 pi) * integral_-inf^eta^ e^(-p t^2/2) f(t) dt.
// Integrating by parts repeatedly (f_0 = f, g_k(t) = (f_k(t) - f_k(0))/t,
// f_(k+1) = g_k'):
//     I     = N (F erfc(-z)/2 - R),   1 - I = N (F erfc(z)/2 + R),
//     F     = sum_k f_k(0) p^-k,      R = e^-z^2 / sqrt(2 pi p) sum_k g_k(eta^) p^-k,
// an expansion in 1/p whose coefficients depend on k only through the
// Taylor coefficients f_n of f: f_k(0) = f_2k (2k - 1)!! and
// g_k(t) = sum_n f_(n+1+2k) (n + 2)(n + 4)...(n + 2k) t^n. Those come from
// the series of u(eta^): differentiating the definition gives
//     (1 + k) u u' = eta^ (1 + (1 - k) u - k u^2),   u'(0) = 1/sqrt(1 + k),
// which yields u's coefficients one by one, and f = sqrt(y0) / (u / eta^) is a
// series division. The series in eta^ converge for |eta^| below about
// 2 sqrt(pi) (at k = 0 this is the incomplete gamma's expansion, whose
// coefficients have that radius; at k = 1, u^2 = 1 - e^(-eta^2/2) has it);
// the terms are kept while (|eta^| / 3.5)^n is above 1e-17 and the orders
// while p^-k is above 1e-15 (measured against mpmath: the truncation error is
// below 1e-4 p^-K). Used for p >= 100 and |eta^| <= 1.25 (z^2 below 700, so
// that e^-z^2 and the erfc stay normal numbers); elsewhere the caller keeps
// its other methods.
//
// The exponent -z^2 comes in two parts (beta_exponent), and the low part of
// z together with the rounding of its square root enters by one first-order
// step with the density in z, N e^-z^2 f / sqrt(pi).
#include "special/accurate/accurate.h"

#include <math.h>

namespace nuvmath::acc {

namespace {

const double kTwoPi = 6.283185307179586476925;
const double kRootPi = 1.7724538509055160273;
const int kMaxOrders = 8;
const int kMaxTerms = 44;
const int kMaxSeries = kMaxTerms + 2 * kMaxOrders + 1;

}  // namespace

bool beta_uniform(double a, double b, double x, double y, double *i, double *ic)
{
    bool swap = a > b;
    double p = swap ? b : a, q = swap ? a : b;
    if (!(p >= 100))
        return false;
    double side;
    Split e = beta_exponent(a, b, x, y, &side);   // = -z^2 <= 0
    if (swap)
        side = -side;
    if (e.hi > 0)
        e = {0, 0};
    if (!(e.hi > -700))
        return false;
    double z = sqrt(-e.hi);
    double dz = z > 0 ? (fma(-z, z, -e.hi) - e.lo) / (2 * z) : 0;
    if (side < 0) {
        z = -z;
        dz = -dz;
    }
    double h = z * sqrt(2 / p);
    double ah = fabs(h);
    if (ah > 1.25)
        return false;
    // Orders: p^-k down to 1e-15; terms: (|h| / 3.5)^n down to 1e-17.
    int orders = 1;
    for (double w = 1 / p; orders < kMaxOrders && w >= 1e-15; w /= p)
        orders++;
    int terms = 4;
    for (double w = ah / 3.5, t = w * w * w * w; terms < kMaxTerms && t >= 1e-17; t *= w)
        terms++;
    int len = terms + 2 * orders + 1;

    // u's coefficients U[1..len+1] and f = 1 / (sum U[n+1] h^n / U[1]).
    double k = p / q;
    double U[kMaxSeries + 2], F[kMaxSeries + 1];
    U[0] = 0;
    U[1] = 1 / sqrt(1 + k);
    double c1 = (1 - k) / (1 + k), c2 = k / (1 + k);
    for (int n = 2; n <= len + 1; n++) {
        double sq = 0;
        for (int j = 1; j <= n - 2; j++)
            sq += U[j] * U[n - 1 - j];
        double acc = 0;
        for (int j = 2; j <= n - 1; j++)
            acc += U[j] * (n + 1 - j) * U[n + 1 - j];
        U[n] = (c1 * U[n - 1] - c2 * sq - acc) / ((n + 1) * U[1]);
    }
    F[0] = 1;
    for (int n = 1; n <= len; n++) {
        double s = 0;
        for (int j = 1; j <= n; j++)
            s += U[j + 1] * F[n - j];
        F[n] = -s / U[1];
    }

    // F_K = sum_k f_2k (2k - 1)!! p^-k; S = sum_n h^n sum_k f_(n+1+2k) P_k(n) p^-k.
    double fk = 0, dfac = 1, w = 1;
    for (int j = 0; j < orders; j++) {
        fk += F[2 * j] * dfac * w;
        dfac *= 2 * j + 1;
        w /= p;
    }
    double s = 0;
    for (int n = terms - 1; n >= 0; n--) {
        double c = 0, pk = 1;
        w = 1;
        for (int j = 0; j < orders; j++) {
            c += F[n + 1 + 2 * j] * pk * w;
            pk *= n + 2 + 2 * j;
            w /= p;
        }
        s = s * h + c;
    }
    double f = 1 + h * s;   // approximately f(h): its k = 0 term is (f - 1)/h
    double g = exp(e.hi) * (1 + e.lo);   // e^-z^2
    double rr = g / sqrt(kTwoPi * p) * s;
    double norm = exp(log_gamma_star(p + q) - log_gamma_star(p) - log_gamma_star(q));
    double ef = erfc(fabs(z));
    double lower = z < 0 ? ef : 2 - ef;   // erfc(-z)
    double upper = z < 0 ? 2 - ef : ef;   // erfc(z)
    double step = g * f / kRootPi * dz;
    double lo = norm * (fk * 0.5 * lower - rr + step);
    double hi = norm * (fk * 0.5 * upper + rr - step);
    if (lo < 0)
        lo = 0;
    if (hi < 0)
        hi = 0;
    if (lo > 1)
        lo = 1;
    if (hi > 1)
        hi = 1;
    *i = swap ? hi : lo;
    *ic = swap ? lo : hi;
    return true;
}

}  // namespace nuvmath::acc
