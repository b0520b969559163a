// The regularised incomplete beta function I_x(a, b) of the distribution
// family, by the continued fraction of Abramowitz and Stegun 26.5.8. It
// converges fast for x below about (a + 1)/(a + b + 1); above that point the
// symmetry I_x(a, b) = 1 - I_(1-x)(b, a) brings x below it. The fraction stops
// at an absolute change below 1e-10; after 300 steps it warns once on standard
// output and returns what it has (large a and b need more steps).
#include "nuvmath.h"
#include "common/warning.h"
#include "distributions/lanczos_lngamma.h"

#include <math.h>

namespace {

const double kTolerance = 1e-10;
const long kMaxSteps = 300;
const double kTinyShape = 0x1p-1000;

// (a + t)(a + b + t) x / (below (a + n)) and t (b - t) x / (below (a + n)): as
// products first, as written; where a product overflows (shapes near 1e154
// and beyond), as a product of ratios instead.
inline double ratio_of_products(double f1, double f2, double x, double g1, double g2)
{
    double num = f1 * f2 * x, den = g1 * g2;
    if (fabs(num) != HUGE_VAL && fabs(den) != HUGE_VAL)
        return num / den;
    return (f1 / g1) * (f2 / g2) * x;
}

}  // namespace

using namespace nuvmath::dist;

extern "C" {

double InBeta(double a, double b, double x)
{
    bool swapped = false;
    if (x > (a + 1) / (a + b + 1)) {
        x = 1 - x;
        double t = a;
        a = b;
        b = t;
        swapped = true;
    }

    // x^a (1 - x)^b / (a B(a, b)), as an exponential of logarithms. For a
    // below 2^-1000 the exponential alone (about a) would underflow before
    // the division: a's logarithm joins the exponent instead.
    double factor = 0.0;
    if (x > 0) {
        double e = b * log(1 - x) + a * log(x) - LnBeta(a, b);
        factor = a < kTinyShape ? exp(e - log(a)) : exp(e) / a;
    }

    double p0 = 0, q0 = 1, p1 = 1, q1 = 1, f = 1, g;
    long n = 0;
    for (;;) {
        g = f;
        n = n + 1;
        double c;
        // a + n - 1 is formed as (a + n) - 1; at n = 1 that is 0 for a below
        // 2^-53, where the true a is meant (a 0 would make c infinite).
        double below = a + static_cast<double>(n) - 1;
        if (below == 0)
            below = a;
        if (n % 2 == 1) {
            double t = static_cast<double>(n - 1) / 2;
            c = ratio_of_products(-(a + t), a + b + t, x, below, a + static_cast<double>(n));
        } else {
            double t = static_cast<double>(n) / 2;
            c = ratio_of_products(t, b - t, x, below, a + static_cast<double>(n));
        }
        double p2 = p1 + c * p0;
        double q2 = q1 + c * q0;
        if (q2 != 0) {
            p0 = p1 / q2;
            q0 = q1 / q2;
            p1 = p2 / q2;
            q1 = 1;
            f = p1;
        }
        if (n > kMaxSteps) {
            nuvmath::warn(nuvmath_warning_inbeta_limit, nuvmath::Stream::out, "    WARNING989: Maximum iterations in InBeta\n");
            break;
        }
        if (fabs(f - g) < kTolerance)
            break;
    }
    // A prefactor that underflowed to 0 bounds the result whatever the
    // fraction did; where the fraction overflowed too, 0 * inf would be NaN.
    if (factor == 0 && !(fabs(f) < HUGE_VAL))
        f = 0;
    return swapped ? 1 - factor * f : factor * f;
}

}
