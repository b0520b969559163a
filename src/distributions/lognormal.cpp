// The lognormal distribution: ln X is normal with mean a and standard
// deviation b.
#include "nuvmath.h"
#include "distributions/std_normal.h"

#include <math.h>

using namespace nuvmath::dist;

extern "C" {

double pdfLognormal(double a, double b, double x) { return pdfStdNormal((log(x) - a) / b) / (b * x); }

double cdfLognormal(double a, double b, double x) { return cdfStdNormal((log(x) - a) / b); }

double idfLognormal(double a, double b, double u) { return exp(idfStdNormal(u) * b + a); }

}
