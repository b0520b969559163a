// The exponential distribution with mean m.
#include "nuvmath.h"

#include <math.h>

extern "C" {

// Where the exponential underflows to 0 the density is 0, even for a mean so
// small that 1/m overflows (0 * inf would be NaN).
double pdfExponential(double m, double x)
{
    double e = exp(-x / m);
    return e == 0 ? 0.0 : e * (1 / m);
}

double cdfExponential(double m, double x) { return 1 - exp(-x / m); }

double idfExponential(double m, double u) { return -m * log(1 - u); }

}
