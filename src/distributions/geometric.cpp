// The geometric distribution P(x) = (1 - p) p^x on x = 0, 1, 2, ...; its
// inverse is the closed form trunc(ln(1 - u)/ln(p)), saturated into long.
#include "nuvmath.h"
#include "distributions/integer.h"

#include <math.h>

using namespace nuvmath::dist;

extern "C" {

double pdfGeometric(double p, long x) { return (1 - p) * exp(static_cast<double>(x) * log(p)); }

double cdfGeometric(double p, long x)
{
    return 1 - exp(to_double(static_cast<wide>(x) + 1) * log(p));
}

long idfGeometric(double p, double u) { return trunc_to_long(log(1 - u) / log(p)); }

}
