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

    // x^a (1 - x)^b / (a B(a, b)), as an exponential of logarithms.
    double factor = x > 0 ? exp(b * log(1 - x) + a * log(x) - LnBeta(a, b)) / a : 0.0;

    double p0 = 0, q0 = 1, p1 = 1, q1 = 1, f = 1, g;
    long n = 0;
    for (;;) {
        g = f;
        n = n + 1;
        double c;
        if (n % 2 == 1) {
            double t = static_cast<double>(n - 1) / 2;
            c = -(a + t) * (a + b + t) * x / ((a + static_cast<double>(n) - 1) * (a + static_cast<double>(n)));
        } else {
            double t = static_cast<double>(n) / 2;
            c = t * (b - t) * x / ((a + static_cast<double>(n) - 1) * (a + static_cast<double>(n)));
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
    return swapped ? 1 - factor * f : factor * f;
}

}
