// Romberg's method: the trapezoid rule over [a, a + h] with the step halved
// at each stage, extrapolated through the row R of the Romberg table. Each
// stage evaluates only its new midpoints; the extrapolation removes the error
// terms in h^2, h^4, ... of a smooth integrand one column at a time.
#include "nuvmath_ext.h"
#include "integrate/romberg.h"

#include <math.h>

namespace {

// Runs stages 1 .. stages-1 over [a, a + h]. eval(x) calls the integrand.
// Returns the last extrapolated value; *converged tells whether a stage met
// the absolute tolerance eps.
template <class Eval>
double romberg(Eval eval, double a, double h, double eps, int stages, bool *converged)
{
    double R[nuvmath::kRombergRow];
    const double upper = a + h;
    double fa = eval(a);
    double fb = eval(upper);
    double t = (fb + fa) * 0.5;
    R[0] = (fb + fa) * (h * 0.5);
    double diff = 0.0;
    *converged = false;
    for (int i = 1; i < stages; i++) {
        double h0 = h;
        h = 0.5 * h0;
        double sum = 0.0;
        double x = a + h;
        while (upper > x) {
            sum = eval(x) + sum;
            // Once h0 is below half an ulp of x the abscissa no longer moves;
            // leave rather than evaluate the same point for ever.
            double next = x + h0;
            if (next == x)
                break;
            x = next;
        }
        t = 0.5 * R[0] + h * sum;
        for (int j = 0; j < i; j++) {
            diff = t - R[j];
            R[j] = t;
            t = nuvmath::richardson.q[j] * diff + t;
        }
        if (eps > fabs(diff)) {
            *converged = true;
            return t;
        }
        R[i] = t;
    }
    return t;
}

// maxsteps clamped to 0 .. 27, the length of the Romberg row.
int clamp_stages(int maxsteps)
{
    return maxsteps < 0 ? 0 : maxsteps > nuvmath::kRombergRow ? nuvmath::kRombergRow : maxsteps;
}

}  // namespace

extern "C" {

double romberg_int(double a, double h, double eps, int maxsteps, double (*f)(double), int *status)
{
    bool converged;
    double t = romberg([f](double x) { return f(x); }, a, h, eps, clamp_stages(maxsteps), &converged);
    *status = converged ? 0 : -1;
    return t;
}

double integrate_romberg(double (*f)(double, double, double), double p1, double p2, double a, double b)
{
    bool converged;
    return romberg([f, p1, p2](double x) { return f(x, p1, p2); }, a, b - a, 1.0e-8, 5, &converged);
}

double nuvmath_romberg_data(nuvmath_integrand *f, void *data, double a, double h, double eps, int maxsteps,
                            int *status)
{
    if (f == nullptr) {  // refused, as by the other extension forms
        if (status)
            *status = -1;
        return __builtin_nan("");
    }
    bool converged;
    double t = romberg([f, data](double x) { return f(x, data); }, a, h, eps, clamp_stages(maxsteps), &converged);
    if (status)
        *status = converged ? 0 : -1;
    return t;
}

}  // extern "C"
