// The regularised lower incomplete gamma function P(a, x) of the distribution
// family. Below x = a + 1 the power series of Abramowitz and Stegun 6.5.29
// converges fast; from there on the continued fraction 6.5.31 of the upper
// function does. Both stop at a relative term (series) or absolute change
// (fraction) of 1e-10 or after 300 steps, silently, so results carry about
// ten correct digits where the limit is not reached.
#include "nuvmath.h"
#include "distributions/lanczos_lngamma.h"

#include <math.h>

namespace {

const double kTolerance = 1e-10;
const int kMaxSteps = 300;

}  // namespace

using namespace nuvmath::dist;

extern "C" {

double InGamma(double a, double x)
{
    // At x = +inf the prefactor would be exp(inf - inf), NaN; the limit is 1.
    // cdfNormal reaches this wherever its standardised point squared overflows.
    if (x == HUGE_VAL && a > 0)
        return 1.0;
    // x^a e^-x / Gamma(a), formed as one exponential of a sum of logarithms.
    // Where a ln x and ln Gamma(a) both overflow (a near DBL_MAX) their
    // difference is inf - inf; there the limit of the Lanczos form,
    // ln Gamma(a) = (a - 1/2) ln a - a + ln(2 pi)/2, gives the exponent as
    // a ln(x/a) + (a - x) + ln(a/(2 pi))/2, which does not overflow.
    double factor = 0.0;
    if (x > 0) {
        double e = a * log(x) - x - LnGamma(a);
        if (e != e && a > 0 && a < HUGE_VAL && x < HUGE_VAL)
            e = a * log(x / a) + (a - x) + 0.5 * log(a) - 0.91893853320467274;  // ln(2 pi)/2
        factor = exp(e);
    }

    if (x < a + 1) {
        // For a so small that 1/a overflows (below 2^-1024), P(a, x) is 1 to
        // double precision at every x > 0 (Q is about a E1(x) < 1e-300), and 0
        // at x = 0; the series would form 0 * inf.
        if (1 / a == HUGE_VAL)
            return x > 0 ? 1.0 : 0.0;
        double term = 1 / a, sum = term, d = a;
        int count = 0;
        while (term >= kTolerance * sum && count < kMaxSteps) {
            count++;
            d = d + 1;
            term = term * (x / d);
            sum = sum + term;
        }
        return factor * sum;
    }

    // Convergents p/q by the three-term recurrence, divided through by the
    // newest denominator at every step so that nothing overflows and q1 = 1.
    double p0 = 0, q0 = 1, p1 = 1, q1 = x, f = p1 / q1, g;
    long n = 0;
    do {
        g = f;
        n = n + 1;
        double c0, c1;
        if (n % 2 == 1) {
            c0 = static_cast<double>(n + 1) / 2 - a;
            c1 = 1;
        } else {
            c0 = static_cast<double>(n) / 2;
            c1 = x;
        }
        double p2 = c1 * p1 + c0 * p0;
        double q2 = c1 * q1 + c0 * q0;
        if (q2 != 0) {
            p0 = p1 / q2;
            q0 = q1 / q2;
            p1 = p2 / q2;
            q1 = 1;
            f = p1;
        }
    } while (n < kMaxSteps && !(fabs(f - g) < kTolerance));
    return 1 - factor * f;
}

double InGammaP(double a, double x) { return InGamma(a, x); }

double InGammaQ(double a, double x) { return 1 - InGamma(a, x); }

}
