// Regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x),
// and the unnormalised upper function Gamma(a, x).
//
// Below x = a + 1 the power series of P converges quickly; at and above it
// the continued fraction of Q (modified Lentz) does. Both stop at a relative
// step of 1e-8, so results carry about eight significant digits, fewer where
// P or Q is formed as 1 minus the other evaluator's value and is small.
// Near x = a both need of order sqrt(a) steps: the series exhausts its 1000
// from a of about 4e4, the fraction from about 1e7 (beyond which gammp treats
// P as a step at x = a).
//
// Special cases of gammq, where the evaluators cannot give a value:
// - a below 2^-52 (where gammp is 1) on the series side, x < a + 1: the series'
//   first term 1/a overflows or swamps the rest, and 1 - P is all rounding.
//   There Q(a, x) = a E1(x) (1 + O(a ln x)), with E1 the exponential integral,
//   a tiny non-negative number; computed so, without a message.
// - a above 1e7: where the evaluator does not settle within its 1000 steps
//   (x within a fraction of sqrt(a) of a) or returns a value outside [0, 1]
//   (the prefactor's exponent a ln x - x - ln Gamma(a) is a difference of
//   numbers of size a ln a, lost to cancellation for huge a), Q is the
//   complement of gammp's step: 1 below x = a, 0.5 at it, 0 above it.
//   The exception is a fraction that has nearly settled: its last convergent
//   is kept when it lies in [0, 1] and the last step changed it by less than
//   kNearlySettled (20 %). Just above x = a, where the step is 0 and Q about
//   0.5, the fraction runs out of steps from a of about 1e7 on while still
//   accurate: measured against an independent Q on a = 1.1e7 ... 1e12, its
//   error there is about a quarter of that last change (below 0.05), where
//   the step's is 0.5; nowhere was it worse than the step.
// Both gammp and gammq return the nearer end of [0, 1] for a value outside it
// (an unsettled evaluator's last value); values inside are never changed.
// Bad arguments and exhausted iterations are reported on standard error;
// only a negative x given straight to gser ends the process (or, under a
// host's error handler that returns, gives NaN).
#include "nuvmath.h"
#include "common/fail.h"
#include "common/unit_interval.h"
#include "common/warning.h"
#include "special/libm_lgamma.h"

#include <math.h>

namespace {

using nuvmath::unit_interval;

constexpr int kItMax = 1000;
constexpr double kTol = 1e-8;
// 2^-52, the double-precision machine epsilon, 0x1p-52: Lentz's floor for a
// vanishing denominator, and gammp's smallness threshold for a and for x.
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kLentzStart = 4503599627370496.0;  // 2^52, 1 / kEpsilon
constexpr double kLargeA = 10000000.0;
// The largest last relative step |del - 1| of an unsettled continued fraction
// whose value q_large_a still keeps (see the header comment).
constexpr double kNearlySettled = 0.2;
// Below this a (2^-5), UpperIncompleteGamma forms Gamma(a, x) on the series'
// side directly instead of as Gamma(a) times a Q = 1 - P that cancels: there
// the product's relative error exceeds the 1e-8 of the evaluators (7e-8 at
// a = 0.03, 3e-6 at 1e-3, 0.17 at 1e-8; 0 or NaN at a = 0), the direct form's
// is a few ulps.
constexpr double kSmallA = 0.03125;
// Euler's constant, 0x1.2788cfc6fb619p-1.
constexpr double kEulerGamma = 0.57721566490153286;

// The common prefactor x^a e^-x / Gamma(a), formed through logarithms. Where
// a ln x and ln Gamma(a) both overflow (a and x near DBL_MAX) their difference
// is inf - inf; there Stirling's ln Gamma(a) = (a - 1/2) ln a - a + ln(2 pi)/2
// (exact to 1e-300 at such a) gives the exponent as a ln(x/a) + (a - x)
// + ln(a/(2 pi))/2, which does not overflow.
inline double prefactor(double a, double x)
{
    double e = a * log(x) - x - nuvmath::log_gamma(a);
    if (e != e && a > 0.0 && x > 0.0 && a < HUGE_VAL && x < HUGE_VAL)
        e = a * log(x / a) + (a - x) + 0.5 * log(a) - 0.91893853320467274;  // ln(2 pi)/2
    return exp(e);
}

// The power series of P(a, x) for x > 0. converged says whether a term fell
// below 1e-8 of the sum within the step limit; if none did, the value is 0.0.
double series(double a, double x, bool &converged)
{
    double ap = a;
    double sum = 1.0 / a;
    double del = sum;
    for (int n = 1; n <= kItMax; n++) {
        ap = ap + 1.0;
        del = del * (x / ap);
        sum = sum + del;
        if (fabs(del) < fabs(sum) * kTol) {
            converged = true;
            return sum * prefactor(a, x);
        }
    }
    converged = false;
    return 0.0;
}

// The continued fraction of Q(a, x) by the modified Lentz method, without
// its prefactor. A fraction that has not settled still gives its last
// convergent; last_step receives |del - 1| of the last step taken.
double convergent(double a, double x, bool &converged, double &last_step)
{
    double b = (x + 1.0) - a;
    double c = kLentzStart;
    // b is 0 only where a + 1 rounds to a and x = a (a from 2^53 on); the
    // floor of the later steps keeps 1/b finite there too.
    double d = 1.0 / (b == 0.0 ? kEpsilon : b);
    double h = d;
    converged = false;
    last_step = HUGE_VAL;
    for (int i = 1; i <= kItMax; i++) {
        double an = -i * (i - a);
        b = b + 2.0;
        d = an * d + b;
        if (fabs(d) < kEpsilon)
            d = kEpsilon;
        c = b + an / c;
        if (fabs(c) < kEpsilon)
            c = kEpsilon;
        d = 1.0 / d;
        double del = d * c;
        h = h * del;
        last_step = fabs(del - 1.0);
        if (last_step < kTol) {
            converged = true;
            break;
        }
    }
    return h;
}

// Q(a, x) by the continued fraction: the convergent times the prefactor.
double fraction(double a, double x, bool &converged, double &last_step)
{
    double h = convergent(a, x, converged, last_step);
    return prefactor(a, x) * h;
}

// zeta(k) - 1 for k = 2 ... 26, correctly rounded.
constexpr double kZetaMinusOne[25] = {
    0x1.4a34cc4a60fa6p-1,  0x1.9dd002780310ap-3,  0x1.51322ac7d8483p-4,  0x1.2e831d94f99b7p-5,
    0x1.1c26130249124p-6,  0x1.1196d0a679c47p-7,  0x1.0b36af86396e9p-8,  0x1.073e7b02d6ae0p-9,
    0x1.04b8ce96ee5f8p-10, 0x1.0318df2459954p-11, 0x1.020a5b2cd3042p-12, 0x1.01593a1177bd6p-13,
    0x1.00e4af2b4e156p-14, 0x1.0097bcbf11bedp-15, 0x1.0064cdeb22f0fp-16, 0x1.0043073686681p-17,
    0x1.002c9953744ccp-18, 0x1.001db08f9ba4ap-19, 0x1.0013c594466eap-20, 0x1.000d2bab28121p-21,
    0x1.0008c66cec77dp-22, 0x1.0005d8f13858cp-23, 0x1.0003e59ffde12p-24, 0x1.000298ea55633p-25,
    0x1.0001bb316ccdap-26,
};

// ln Gamma(1 + a) / a for 0 <= a < kSmallA, from the Taylor series
// ln Gamma(1 + a) = -gamma a + sum_{k >= 2} (-1)^k zeta(k) a^k / k, written as
// -gamma a + (a - ln(1 + a)) + sum_{k >= 2} (-1)^k (zeta(k) - 1) a^k / k so
// that the remaining terms fall as (a/2)^k. Formed without 1 + a, which
// would round a away.
double log_gamma_1p_over_a(double a)
{
    double sum = 0.0;
    double power = 1.0;  // a^(k - 1), with the sign (-1)^k
    for (int k = 2; k <= 26; k++) {
        power = -power * a;
        sum = sum + kZetaMinusOne[k - 2] * (-power) / k;
    }
    double log_part = a > 0.0 ? (a - log1p(a)) / a : 0.0;
    return -kEulerGamma + log_part + sum;
}

// Gamma(a, x) for 0 <= a < kSmallA and 0 < x < a + 1, where Gamma(a) Q(a, x)
// would multiply a huge Gamma(a) by a Q that is all rounding (or by 0 at
// a = 0). With S = sum_{n >= 1} (-x)^n / ((a + n) n!),
//   Gamma(a, x) = (Gamma(1 + a) - x^a) / a - x^a S,
// and (Gamma(1 + a) - x^a)/a = x^a r expm1(a r)/(a r), r = ln Gamma(1 + a)/a - ln x,
// which at a = 0 is the exponential integral E1(x) = -gamma - ln x - S.
double upper_gamma_small_a(double a, double x)
{
    double r = log_gamma_1p_over_a(a) - log(x);
    double t = a * r;
    double xa = exp(a * log(x));
    double first = xa * r * (t == 0.0 ? 1.0 : expm1(t) / t);
    double term = 1.0;
    double sum = 0.0;
    for (int n = 1; n <= 60; n++) {
        term = term * (-x / n);
        double s = term / (a + n);
        sum = sum + s;
        if (fabs(s) < 1e-17 * fabs(sum))
            break;
    }
    return first - xa * sum;
}

// E1(x) = -gamma - ln x - sum_{k >= 1} (-x)^k / (k k!), for 0 < x <= 1 + 2^-52,
// where the alternating terms fall at once; relative error a few ulps.
double exp_integral_e1(double x)
{
    double term = 1.0;
    double sum = 0.0;
    for (int k = 1; k <= 40; k++) {
        term = term * (-x / k);
        double t = term / k;
        sum = sum + t;
        if (fabs(t) < 1e-17 * fabs(sum))
            break;
    }
    return -kEulerGamma - log(x) - sum;
}

// Q(a, x) for a above kLargeA and a number x: the evaluator's value where it
// settles (or the fraction nearly settles) inside [0, 1], else the complement
// of gammp's step.
double q_large_a(double a, double x)
{
    bool converged = false;
    double q;
    if (x < a + 1.0) {
        if (x == 0.0)
            return 1.0;
        q = 1.0 - series(a, x, converged);
    } else {
        double last_step;
        q = fraction(a, x, converged, last_step);
        converged = converged || last_step < kNearlySettled;
    }
    if (converged && q >= 0.0 && q <= 1.0)
        return q;
    if (x < a)
        return 1.0;
    if (x > a)
        return 0.0;
    return 0.5;
}

}  // namespace

extern "C" {

double gser(double a, double x)
{
    if (x < 0.0) {
        nuvmath::fatal_stderr("gser", nuvmath_error_domain, "\n ERROR15: x < 0.0 in routine gser(). \n\n");
        return nuvmath::failed_value();
    }
    if (x == 0.0)
        return 0.0;
    bool converged;
    double p = series(a, x, converged);
    if (!converged)
        nuvmath::warn(nuvmath_warning_series_limit, nuvmath::Stream::err, "\n ERROR16: 'a' param too large, ITMAX too small in gser(). \n\n");
    return p;
}

double gcf(double a, double x)
{
    bool converged;
    double last_step;
    double q = fraction(a, x, converged, last_step);
    // A fraction that has not settled is still returned: the caller gets the
    // last convergent together with the warning.
    if (!converged)
        nuvmath::warn(nuvmath_warning_fraction_limit, nuvmath::Stream::err, "\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n");
    return q;
}

double gammp(double a, double x)
{
    if (x < 0.0 || a < 0.0) {
        nuvmath::warn(nuvmath_warning_invalid_argument, nuvmath::Stream::err, "\n ERROR12: Invalid arguments in gammp(). \n");
        return 0.0;
    }
    if (a < kEpsilon)
        return 1.0;
    if (x < kEpsilon)
        return 0.0;
    // The limit P(a, inf) = 1; the fraction would form inf - inf.
    if (x == HUGE_VAL)
        return 1.0;
    // For very large a, P is a step at x = a to double precision's eyes.
    // A NaN x matches none of the three and goes on to the evaluators.
    if (a > kLargeA) {
        if (a > x)
            return 0.0;
        if (x > a)
            return 1.0;
        if (x == a)
            return 0.5;
    }
    if (x < a + 1.0)
        return unit_interval(gser(a, x));
    return unit_interval(1.0 - gcf(a, x));
}

double gammq(double a, double x)
{
    if (x < 0.0 || a < 0.0) {
        nuvmath::warn(nuvmath_warning_invalid_argument, nuvmath::Stream::err, "\n ERROR13: Invalid arguments in gammq(): a:%e x:%e. \n", a, x);
        return 0.0;
    }
    // The limit Q(a, inf) = 0; the fraction would form inf - inf.
    if (x == HUGE_VAL)
        return 0.0;
    // gser gives 0 at x = 0, so Q(a, 0) is 1 for every a.
    if (a < kEpsilon && x < a + 1.0)
        return x == 0.0 ? 1.0 : (a > 0.0 ? a * exp_integral_e1(x) : 0.0);
    // A NaN x goes on to the fraction and its message.
    if (a > kLargeA && x == x)
        return q_large_a(a, x);
    if (x < a + 1.0)
        return unit_interval(1.0 - gser(a, x));
    return unit_interval(gcf(a, x));
}

double UpperIncompleteGamma(double a, double x)
{
    // Negative and NaN arguments: gammq's message and Gamma(a) times its 0.
    if (!(a >= 0.0 && x >= 0.0))
        return tgamma(a) * gammq(a, x);
    if (x == HUGE_VAL)
        return 0.0;
    if (a < kSmallA && x > 0.0 && x < a + 1.0)
        return upper_gamma_small_a(a, x);
    double g = tgamma(a);
    if (g < HUGE_VAL)
        return g * gammq(a, x);
    // Gamma(a) overflows (a = 0, a subnormal, or a above about 171.6). On the
    // fraction's side Gamma(a, x) = x^a e^-x times the convergent, formed in
    // one exponential so that a finite value stays finite (beyond a = 1e7,
    // where the fraction may not settle, only near x = a, the value there
    // overflows all the same); on the series' side (x < a + 1, a large)
    // Gamma(a, x) >= Gamma(a)/3 overflows too.
    if (x >= a + 1.0) {
        bool converged;
        double last_step;
        double h = convergent(a, x, converged, last_step);
        if (!converged && a <= kLargeA)
            nuvmath::warn(nuvmath_warning_fraction_limit, nuvmath::Stream::err, "\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n");
        // From a = 2^53 on, x + 1 - a rounds and at x near a the fraction
        // collapses to 0 (or NaN); Gamma(a, x) is about Gamma(a)/2 there: +inf.
        if (!(h > 0.0 && h < HUGE_VAL))
            return HUGE_VAL;
        return exp(a * log(x) - x + log(h));
    }
    return HUGE_VAL;
}

}  // extern "C"
