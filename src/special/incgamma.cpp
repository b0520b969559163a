// Regularised incomplete gamma functions P(a, x) and Q(a, x) = 1 - P(a, x),
// and the unnormalised upper function Gamma(a, x).
//
// Below x = a + 1 the power series of P converges quickly; at and above it
// the continued fraction of Q (modified Lentz) does. Both stop at a relative
// step of 1e-8, so results carry about eight significant digits, fewer where
// P or Q is formed as 1 minus the other evaluator's value and is small.
// Near x = a both need of order sqrt(a) steps: the series exhausts its 1000
// from a of about 4e4, the fraction from about 1e7 (beyond which gammp, but
// not gammq, treats P as a step at x = a).
// Bad arguments and exhausted iterations are reported on standard error;
// only a negative x given straight to gser ends the process (or, under a
// host's error handler that returns, gives NaN).
#include "nuvmath.h"
#include "common/fail.h"
#include "special/log_gamma.h"

#include <math.h>
#include <stdio.h>

namespace {

constexpr int kItMax = 1000;
constexpr double kTol = 1e-8;
constexpr double kFloor = 2.220446049250313e-16;    // 2^-52
constexpr double kLentzStart = 4503599627370496.0;  // 2^52, 1 / kFloor
constexpr double kSmall = 2.220446049250313e-16;
constexpr double kLargeA = 10000000.0;

// The common prefactor x^a e^-x / Gamma(a), formed through logarithms.
inline double prefactor(double a, double x)
{
    return exp(a * log(x) - x - nuvmath::log_gamma(a));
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
    double ap = a;
    double sum = 1.0 / a;
    double del = sum;
    for (int n = 1; n <= kItMax; n++) {
        ap = ap + 1.0;
        del = del * (x / ap);
        sum = sum + del;
        if (fabs(del) < fabs(sum) * kTol)
            return sum * prefactor(a, x);
    }
    fprintf(stderr, "\n ERROR16: 'a' param too large, ITMAX too small in gser(). \n\n");
    return 0.0;
}

double gcf(double a, double x)
{
    double b = (x + 1.0) - a;
    double c = kLentzStart;
    double d = 1.0 / b;
    double h = d;
    bool converged = false;
    for (int i = 1; i <= kItMax; i++) {
        double an = -i * (i - a);
        b = b + 2.0;
        d = an * d + b;
        if (fabs(d) < kFloor)
            d = kFloor;
        c = b + an / c;
        if (fabs(c) < kFloor)
            c = kFloor;
        d = 1.0 / d;
        double del = d * c;
        h = h * del;
        if (fabs(del - 1.0) < kTol) {
            converged = true;
            break;
        }
    }
    // A fraction that has not settled is still returned: the caller gets the
    // last convergent together with the warning.
    if (!converged)
        fprintf(stderr, "\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n");
    return prefactor(a, x) * h;
}

double gammp(double a, double x)
{
    if (x < 0.0 || a < 0.0) {
        fprintf(stderr, "\n ERROR12: Invalid arguments in gammp(). \n");
        return 0.0;
    }
    if (a < kSmall)
        return 1.0;
    if (x < kSmall)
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
        return gser(a, x);
    return 1.0 - gcf(a, x);
}

double gammq(double a, double x)
{
    if (x < 0.0 || a < 0.0) {
        fprintf(stderr, "\n ERROR13: Invalid arguments in gammq(): a:%e x:%e. \n", a, x);
        return 0.0;
    }
    if (x < a + 1.0)
        return 1.0 - gser(a, x);
    return gcf(a, x);
}

double UpperIncompleteGamma(double a, double x)
{
    return tgamma(a) * gammq(a, x);
}

}  // extern "C"
