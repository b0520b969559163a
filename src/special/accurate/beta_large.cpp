// The regularised incomplete beta function with one large parameter and one
// moderate one, by a series of incomplete gamma functions.
//
// Let L be the large parameter, S the other, and x the argument on L's side
// (I_x(L, S); for I_x(S, L) the roles of I and 1 - I swap with x and 1 - x).
// With t = e^-s the density's integral is
//     I_x(L, S) = 1/B(L, S) * integral_u^inf e^(-L s) (1 - e^-s)^(S - 1) ds,   u = -ln x,
// and e^(-L s) (1 - e^-s)^(S-1) = e^(-T s) (2 sinh(s/2))^(S-1) with
// T = L + (S - 1)/2. The function phi(s)^(S-1), phi(s) = sinh(s/2) / (s/2), is
// even and analytic for |s| < 2 pi: phi^(S-1) = sum_j d_j s^(2j), its
// coefficients from those of phi (1 / (4^k (2k+1)!)) by the recurrence for a
// power of a series, m d_m = sum_k (S k - m) e_k d_(m-k). Integrating term by
// term,
//     1 - I = M sum_j d_j w_j P(S + 2j, T u),   I = M sum_j d_j w_j Q(S + 2j, T u),
//     w_j = Gamma(S + 2j) / (Gamma(S) T^2j),   M = Gamma(L + S) / (Gamma(L) T^S),
// the first convergent for u < 2 pi (its range of s lies within the radius),
// the second asymptotic with an error of the order of e^(-T (2 pi - u)),
// nothing at T above 900. The terms fall by about (u / 2 pi)^2 each once j
// exceeds (S + 1) u^2 / 24, so that the method is used for u <= 3 and
// (S + 1) u^2 <= 100 (at most about 40 terms); elsewhere the caller keeps its
// other methods. P and Q at S + 2j come from those at S by
// Q(s + 1, z) = Q(s, z) + z^s e^-z / Gamma(s + 1) (P likewise with the sign
// changed: the absolute error stays at a unit of P(S, z), and the weights w_j
// shrink by S^2/T^2 a step); at S = 1/2 they are erf and erfc of sqrt(T u).
// u = -ln x is carried in two parts (from the
// exact one of x and 1 - x) and so is T u, the gamma functions' argument:
// the tail is e^-(T u) up to factors, and T u reaches hundreds.
//
// ln M = ln Gamma(L + S) - ln Gamma(L) - S ln T, from Stirling's formula with
// the Stirling ratios Gamma*, as the sum of small terms:
//     L (ln(1 + v) - v) + (L v - S) - ln(1 + v)/2 + S ln(1 + (S + 1)/(2T))
//     + ln Gamma*(L + S) - ln Gamma*(L),   v = S/L.
#include "special/accurate/accurate.h"

#include <math.h>

namespace nuvmath::acc {

namespace {

// 1 / (4^k (2k + 1)!), the coefficients of sinh(s/2) / (s/2) in s^2; beyond
// k = 10 they are below 1e-26.
const double kPhi[] = {1.0,
                       1.0 / 24,
                       1.0 / 1920,
                       1.0 / 322560,
                       1.0 / 92897280,
                       1.0 / 40874803200.0,
                       1.0 / 25505877196800.0,
                       1.0 / 21424936845312000.0,
                       1.0 / 23310331287699456000.0,
                       1.0 / 31888533201572855808000.0,
                       1.0 / 53572735778642397757440000.0};
const int kPhiTerms = 11;
const int kMaxTerms = 60;
const double kEps = 1e-17;
const double kRootPi = 1.7724538509055160273;

}  // namespace

bool beta_large_tail(double big, double s, Split u, double *i, double *ic)
{
    if (!(big >= 900) || !(s > 0) || !(s < 100))
        return false;
    if (!(u.hi >= 0) || !(u.hi <= 3) || (s + 1) * u.hi * u.hi > 100)
        return false;
    Split t = difference(big, -(s - 1) / 2);   // T
    Split z = dd_mul(t, u);
    double th = t.hi;

    double p, q, pre;
    if (s == 0.5) {
        // P(1/2, z) = erf(sqrt z), Q = erfc(sqrt z); the rounding of the root
        // and z's low part by one first-order step with the density.
        double r = sqrt(z.hi);
        double dr = r > 0 ? (fma(-r, r, z.hi) + z.lo) / (2 * r) : 0;
        double ez = exp(-z.hi) * (1 - z.lo);
        pre = 2 * r * ez / kRootPi;   // z^(1/2) e^-z / Gamma(3/2)
        double step = 2 / kRootPi * exp(-z.hi) * dr;
        p = erf(r) + step;
        q = erfc(r) - step;
        if (p < 0)
            p = 0;
        if (q < 0)
            q = 0;
    } else {
        gamma_pq_prefactor(s, z, &p, &q, &pre);
    }

    // L ln(1 + v) - S = L (ln(1 + v) - v) + (L v - S), whose last term is 0
    // for the exact v = S/L; the rounded v moves the first by only S v times
    // its rounding, so the last is left out (L v - S from the rounded v is S
    // times that rounding, up to 1e-14: a complement of 1 - 8e-15 where the
    // other tail is e^-(1e285)).
    double v = s / big;
    double ln_m = big * log1pmx(v) - 0.5 * log1p(v) + s * log1p((s + 1) / (2 * th)) +
                  log_gamma_star(big + s) - log_gamma_star(big);
    double m = exp(ln_m);

    double d[kMaxTerms];
    d[0] = 1;
    double zh = z.hi, w = 1, d_s = pre, sum_i = 0, sum_c = 0;
    bool done = false;
    for (int j = 0; j < kMaxTerms; j++) {
        if (j > 0) {
            double acc = 0;
            int top = j < kPhiTerms - 1 ? j : kPhiTerms - 1;
            for (int k = 1; k <= top; k++)
                acc += (s * k - j) * kPhi[k] * d[j - k];
            d[j] = acc / j;
        }
        double ti = d[j] * w * q, tc = d[j] * w * p;
        sum_i += ti;
        sum_c += tc;
        if (j > 0 && fabs(ti) <= kEps * sum_i && fabs(tc) <= kEps * sum_c) {
            done = true;
            break;
        }
        // From S + 2j to S + 2j + 2.
        double n1 = s + 2 * j;
        double d1 = d_s * zh / (n1 + 1);
        q += d_s + d1;
        p -= d_s + d1;
        if (p < 0)
            p = 0;
        d_s = d1 * zh / (n1 + 2);
        w *= n1 * (n1 + 1) / th / th;
    }
    if (!done)
        return false;
    double lo = m * sum_i, hi = m * sum_c;
    *i = lo < 0 ? 0 : lo > 1 ? 1 : lo;
    *ic = hi < 0 ? 0 : hi > 1 ? 1 : hi;
    return true;
}

bool beta_one_large(double a, double b, double x, double y, double *i, double *ic)
{
    bool swap = b > a;
    double big = swap ? b : a, s = swap ? a : b;
    double xl = swap ? y : x, yl = swap ? x : y;
    if (!(big >= 900) || !(s < 100))
        return false;
    // u = -ln xl from the exact one of xl and yl.
    Split u = yl < 0.5 ? log1p_split(-yl) : log_split(xl);
    double lo, hi;
    if (!beta_large_tail(big, s, {-u.hi, -u.lo}, &lo, &hi))
        return false;
    *i = swap ? hi : lo;
    *ic = swap ? lo : hi;
    return true;
}

}  // namespace nuvmath::acc
