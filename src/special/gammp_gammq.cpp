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
// Both gammp and gammq return the nearer end of [0, 1] for a value outside it
// (an unsettled evaluator's last value); values inside are never changed.
// Bad arguments and exhausted iterations are reported on standard error;
// only a negative x given straight to gser ends the process (or, under a
// host's error handler that returns, gives NaN).
#include "nuvmath.h"
#include "common/fail.h"
#include "common/warning.h"
#include "special/libm_lgamma.h"

#include <math.h>

namespace {

constexpr int kItMax = 1000;
constexpr double kTol = 1e-8;
// 2^-52, the double-precision machine epsilon, 0x1p-52: Lentz's floor for a
// vanishing denominator, and gammp's smallness threshold for a and for x.
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kLentzStart = 4503599627370496.0;  // 2^52, 1 / kEpsilon
constexpr double kLargeA = 10000000.0;
// Euler's constant, 0x1.2788cfc6fb619p-1.
constexpr double kEulerGamma = 0.57721566490153286;

// The common prefactor x^a e^-x / Gamma(a), formed through logarithms.
inline double prefactor(double a, double x)
{
    return exp(a * log(x) - x - nuvmath::log_gamma(a));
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

// The continued fraction of Q(a, x) by the modified Lentz method. A fraction
// that has not settled still gives its last convergent times the prefactor.
double fraction(double a, double x, bool &converged)
{
    double b = (x + 1.0) - a;
    double c = kLentzStart;
    double d = 1.0 / b;
    double h = d;
    converged = false;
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
        if (fabs(del - 1.0) < kTol) {
            converged = true;
            break;
        }
    }
    return prefactor(a, x) * h;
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

// The nearer end of [0, 1] for a value outside it; NaN stays NaN.
inline double unit_interval(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Q(a, x) for a above kLargeA and a number x: the evaluator's value where it
// settles inside [0, 1], else the complement of gammp's step.
double q_large_a(double a, double x)
{
    bool converged = false;
    double q;
    if (x < a + 1.0) {
        if (x == 0.0)
            return 1.0;
        q = 1.0 - series(a, x, converged);
    } else {
        q = fraction(a, x, converged);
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
    double q = fraction(a, x, converged);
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
    return tgamma(a) * gammq(a, x);
}

}  // extern "C"
