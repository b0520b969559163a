// The successively refined trapezoid rule and Simpson's rule built on it.
//
// Stage 1 is the plain trapezoid over [a, b]; stage n > 1 adds the 2^(n-2)
// midpoints of the previous stage's intervals and halves the step, so every
// stage reuses all earlier integrand values through the running estimate.
// Simpson's rule is the extrapolation (4 T(2h) - T(h)) / 3 of two stages,
// whose error falls as h^4 for smooth integrands.
#include "nuvmath.h"

#include <math.h>
#include <stdio.h>

namespace {

// The estimate of the latest stage, which the next stage refines. Process
// wide and unlocked: trapzd and integrate_qsimp are not re-entrant.
double trapzd_estimate = 0.0;

double trapezoid_stage(double (*f)(double, double, double), double p1, double p2, double a, double b, int n)
{
    if (n == 1) {
        double fa = f(a, p1, p2);
        double fb = f(b, p1, p2);
        trapzd_estimate = (fb + fa) * ((b - a) * 0.5);
        return trapzd_estimate;
    }
    // Beyond stage 32 the count of new points, 2^(n-2), exceeds an int. Such
    // a stage is refused rather than run with a wrapped count: the result and
    // the running estimate become NaN, so any further refinement stays NaN.
    if (n > 32) {
        trapzd_estimate = NAN;
        return trapzd_estimate;
    }
    // n - 2 doublings, counted without forming n - 1 (which overflows for
    // n = INT_MIN); none for n <= 2.
    int it = 1;
    for (int j = 2; j < n; j++)
        it <<= 1;
    double tnm = it;
    double del = (b - a) / tnm;
    double x = 0.5 * del + a;
    double sum = 0.0;
    for (int j = 0; j < it; j++) {
        sum = sum + f(x, p1, p2);
        x = x + del;
    }
    trapzd_estimate = ((b - a) * sum / tnm + trapzd_estimate) * 0.5;
    return trapzd_estimate;
}

}  // namespace

extern "C" {

double trapzd(double (*f)(double, double, double), double p1, double p2, double a, double b, int n)
{
    return trapezoid_stage(f, p1, p2, a, b, n);
}

// Stops when the relative change of the Simpson estimate falls below 1e-7,
// or when two successive estimates are both exactly zero; the first stage is
// never taken as converged.
double integrate_qsimp(double (*f)(double, double, double), double p1, double p2, double a, double b)
{
    double ost = 0.0, os = 0.0, s = 0.0;
    for (int j = 1; j <= 20; j++) {
        double st = trapezoid_stage(f, p1, p2, a, b, j);
        s = (4.0 * st - ost) / 3.0;
        if (j >= 2) {
            if (1e-7 * fabs(os) > fabs(s - os))
                return s;
            if (s == 0.0 && os == 0.0)
                return s;
        }
        os = s;
        ost = st;
    }
    fputs("\n ERROR303: Too many iterations in routine qsimp ", stderr);
    return s;
}

}  // extern "C"
