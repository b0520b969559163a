// The lognormal distribution: ln X is normal with mean a and standard
// deviation b.
#include "nuvmath.h"
#include "distributions/std_normal.h"

#include <math.h>

using namespace nuvmath::dist;

extern "C" {

// Where the standard density underflows to 0 the density is 0, even where
// b x underflows to 0 as well (0/0 otherwise).
double pdfLognormal(double a, double b, double x)
{
    double d = pdfStdNormal((log(x) - a) / b);
    return d == 0 ? 0.0 : d / (b * x);
}

double cdfLognormal(double a, double b, double x) { return cdfStdNormal((log(x) - a) / b); }

double idfLognormal(double a, double b, double u) { return exp(idfStdNormal(u) * b + a); }

}
