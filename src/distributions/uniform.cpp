// The uniform distribution on [a, b]. The cdf is not clamped to [0, 1].
//
// Where the width b - a overflows (a and b of opposite signs near DBL_MAX)
// the formulas would give 1/inf = 0, inf/inf = NaN and inf u + a: there they
// run on the halves a/2 and b/2, whose difference is finite, with the same
// values in exact arithmetic. Every finite width keeps the plain formulas.
#include "nuvmath.h"

#include <math.h>

extern "C" {

double pdfUniform(double a, double b, double x)
{
    (void)x;
    double w = b - a;
    if (fabs(w) == HUGE_VAL && fabs(a) < HUGE_VAL && fabs(b) < HUGE_VAL)
        return 0.5 / (b / 2 - a / 2);
    return 1 / w;
}

double cdfUniform(double a, double b, double x)
{
    double w = b - a;
    if (fabs(w) == HUGE_VAL && fabs(a) < HUGE_VAL && fabs(b) < HUGE_VAL)
        return (x / 2 - a / 2) / (b / 2 - a / 2);
    return (x - a) / w;
}

double idfUniform(double a, double b, double u)
{
    double w = b - a;
    if (fabs(w) == HUGE_VAL && fabs(a) < HUGE_VAL && fabs(b) < HUGE_VAL)
        return ((b / 2 - a / 2) * u + a / 2) * 2;
    return w * u + a;
}

}
