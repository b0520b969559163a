// The uniform distribution on [a, b]. The cdf is not clamped to [0, 1].
#include "nuvmath.h"

extern "C" {

double pdfUniform(double a, double b, double x) { return 1 / (b - a); }

double cdfUniform(double a, double b, double x) { return (x - a) / (b - a); }

double idfUniform(double a, double b, double u) { return (b - a) * u + a; }

}
