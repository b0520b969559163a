// The exponential distribution with mean m.
#include "nuvmath.h"

#include <math.h>

extern "C" {

double pdfExponential(double m, double x) { return exp(-x / m) * (1 / m); }

double cdfExponential(double m, double x) { return 1 - exp(-x / m); }

double idfExponential(double m, double u) { return -m * log(1 - u); }

}
