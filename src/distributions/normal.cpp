// The standard normal distribution and the normal distribution with mean m
// and standard deviation s. The cdf comes from the incomplete gamma function,
// Phi(z) = (1 + P(1/2, z^2/2))/2 for z >= 0, and is symmetric about 0 by
// construction; the standard inverse is Newton's method from the median 0.
#include "nuvmath.h"
#include "distributions/newton_inverse.h"
#include "distributions/std_normal.h"
#include "distributions/unit_interval.h"

#include <math.h>

namespace nuvmath::dist {

// 2.506628274631 is the literal this family has always used for sqrt(2 pi).
double pdfStdNormal(double z) { return exp(-0.5 * z * z) / 2.506628274631; }

namespace {

// The inverse runs on the cdf before its clamp into [0, 1]: where a truncated
// evaluator overshoots, the clamp would make the cdf flat at 1 (or 0) and
// send Newton's steps astray, while the unclamped values still lead it to
// the quantile.
double cdf_std_normal_unclamped(double z)
{
    double t = InGamma(0.5, 0.5 * z * z);
    return z < 0 ? 0.5 * (1 - t) : 0.5 * (1 + t);
}

}  // namespace

double cdfStdNormal(double z) { return unit_interval(cdf_std_normal_unclamped(z)); }

double idfStdNormal(double u) { return newton_inverse(0.0, false, u, cdf_std_normal_unclamped, pdfStdNormal); }

}  // namespace nuvmath::dist

using namespace nuvmath::dist;

extern "C" {

double pdfNormal(double m, double s, double x) { return pdfStdNormal((x - m) / s) / s; }

double cdfNormal(double m, double s, double x) { return cdfStdNormal((x - m) / s); }

double idfNormal(double m, double s, double u) { return idfStdNormal(u) * s + m; }

}
