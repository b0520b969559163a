// The regularised incomplete beta function I_x(a, b) and the beta function.
//
// I_x(a, b) = x^a (1-x)^b / (a B(a, b)) * CF, with CF the continued fraction
// evaluated by betacf (modified Lentz, two partial fractions an iteration).
// The fraction converges fast for x below (a + 1)/(a + b + 2); above it
// betai uses I_x(a, b) = 1 - I_(1-x)(b, a) so that betacf is always called on
// its good side. It iterates to a relative step of kCfTol, a few units of
// double rounding: the fraction meets it within its 200 iterations for a and
// b up to about 3e4 (about 115 for 1e4), beyond which betacf ends the
// process (under a host's error handler that returns, betacf and so betai
// give NaN). Against independent evaluations the absolute error is below 1e-14
// for a, b <= 10 and about 2e-11 at 1e4; the loss comes from the lgamma
// differences in the prefactor and from 1 - (...) on the exchanged side.
#include "nuvmath.h"
#include "common/fail.h"
#include "special/libm_lgamma.h"

#include <math.h>

namespace {

constexpr int kMaxIt = 200;
constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52, 0x1p-52
constexpr double kCfTol = 1e-15;

// Lentz's guard: a vanishing denominator is replaced by a tiny positive one.
inline double floored(double v)
{
    return fabs(v) < kEpsilon ? kEpsilon : v;
}

}  // namespace

extern "C" {

double betacf(double a, double b, double x)
{
    double qab = a + b;
    double qap = a + 1.0;
    double qam = a - 1.0;
    double c = 1.0;
    double d = floored(1.0 - qab * x / qap);
    d = 1.0 / d;
    double h = d;
    for (int m = 1; m <= kMaxIt; m++) {
        int m2 = 2 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = floored(1.0 + aa * d);
        c = floored(1.0 + aa / c);
        d = 1.0 / d;
        h = h * (d * c);
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = floored(1.0 + aa * d);
        c = floored(1.0 + aa / c);
        d = 1.0 / d;
        double del = d * c;
        h = h * del;
        if (fabs(del - 1.0) < kCfTol)
            return h;
    }
    nuvmath::fatal_stderr("betacf", nuvmath_error_no_convergence,
                          "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n");
    return nuvmath::failed_value();
}

double betai(double a, double b, double x)
{
    if (x < 0.0 || x > 1.0) {
        nuvmath::fatal_stderr("betai", nuvmath_error_domain, "\n\n ERROR: 0.0 < 'x' = %12.3e > 1.0 in routine betai \n", x);
        return nuvmath::failed_value();
    }
    double bt = 0.0;
    if (x != 0.0 && x != 1.0)
        bt = exp(nuvmath::log_gamma(a + b) - nuvmath::log_gamma(a) - nuvmath::log_gamma(b) + a * log(x) +
                 b * log(1.0 - x));
    // A value outside [0, 1] (rounding of the prefactor where a or b is tiny
    // against the other) is returned as the nearer end; NaN passes.
    double v = x < (a + 1.0) / (a + b + 2.0) ? betacf(a, b, x) * bt / a : 1.0 - betacf(b, a, 1.0 - x) * bt / b;
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// From 2^53 on, big + small rounds, and ln Gamma(big) - ln Gamma(big + small)
// is a difference of numbers of size big ln big that keeps nothing but
// rounding (B(1, 1e300) would be 1, and inf - inf = NaN once they overflow).
// There Stirling's series gives the difference directly,
//   ln Gamma(A) - ln Gamma(A + s) = -s ln A - (A + s - 1/2) ln(1 + s/A) + s,
// exact to O(1/A), below 1e-16 at such A. The plain formula holds below.
double beta(double a, double b)
{
    double big = a > b ? a : b, small = a > b ? b : a;
    if (big >= 9007199254740992.0 && big < HUGE_VAL && small > 0.0) {
        double ratio = small / big;
        double diff = -small * log(big) - ((big - 0.5) + small) * log1p(ratio) + small;
        // -inf: both huge, B underflows (ln Gamma(small) may be +inf there).
        return diff == -HUGE_VAL ? 0.0 : exp(nuvmath::log_gamma(small) + diff);
    }
    return exp(nuvmath::log_gamma(a) + nuvmath::log_gamma(b) - nuvmath::log_gamma(a + b));
}

}  // extern "C"
