// The successively refined trapezoid rule and Simpson's rule built on it, for
// the classic parametric integrand f(x, p1, p2) and for an integrand with a
// user-data pointer f(x, data), with the running estimate held by the library
// (the classic pair) or by the caller.
//
// Stage 1 is the plain trapezoid over [a, b]; stage n > 1 adds the 2^(n-2)
// midpoints of the previous stage's intervals and halves the step, so every
// stage reuses all earlier integrand values through the running estimate.
// Simpson's rule is the extrapolation (4 T(2h) - T(h)) / 3 of two stages,
// whose error falls as h^4 for smooth integrands.
#include "nuvmath_ext.h"
#include "common/warning.h"

#include <math.h>

namespace {

// The estimate of the latest stage of the classic pair, which its next stage
// refines. Process wide and unlocked: trapzd and integrate_qsimp are not
// re-entrant.
double trapzd_estimate = 0.0;

constexpr int kSimpsonStages = 20;

// Stage n over [a, b], refining *estimate; eval(x) calls the integrand.
template <class Eval>
double trapezoid_stage(Eval eval, double a, double b, int n, double *estimate)
{
    if (n == 1) {
        double fa = eval(a);
        double fb = eval(b);
        *estimate = (fb + fa) * ((b - a) * 0.5);
        return *estimate;
    }
    // Beyond stage 32 the count of new points, 2^(n-2), exceeds an int. Such
    // a stage is refused rather than run with a wrapped count: the result and
    // the running estimate become NaN, so any further refinement stays NaN.
    if (n > 32) {
        *estimate = NAN;
        return *estimate;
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
        sum = sum + eval(x);
        x = x + del;
    }
    *estimate = ((b - a) * sum / tnm + *estimate) * 0.5;
    return *estimate;
}

// Simpson's rule by stages 1, 2, ... of the trapezoid rule through *estimate.
// Stops when the relative change of the Simpson estimate falls below 1e-7, or
// when two successive estimates are both exactly zero; the first stage is
// never taken as converged. *converged tells whether it stopped so or ran
// through all 20 stages, whose last estimate it then returns.
template <class Eval>
double simpson(Eval eval, double a, double b, double *estimate, bool *converged)
{
    double ost = 0.0, os = 0.0, s = 0.0;
    *converged = true;
    for (int j = 1; j <= kSimpsonStages; j++) {
        double st = trapezoid_stage(eval, a, b, j, estimate);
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
    *converged = false;
    return s;
}

using Parametric = double (*)(double, double, double);

struct ParametricEval {
    Parametric f;
    double p1, p2;
    double operator()(double x) const { return f(x, p1, p2); }
};

struct DataEval {
    nuvmath_integrand *f;
    void *data;
    double operator()(double x) const { return f(x, data); }
};

// A NULL integrand: status -1 (when asked for) and NaN.
inline double refused(int *status)
{
    if (status)
        *status = -1;
    return __builtin_nan("");
}

template <class Eval>
double simpson_status(Eval eval, double a, double b, int *status)
{
    double estimate = 0.0;
    bool converged;
    double s = simpson(eval, a, b, &estimate, &converged);
    if (status)
        *status = converged ? 0 : -1;
    return s;
}

}  // namespace

extern "C" {

double trapzd(double (*f)(double, double, double), double p1, double p2, double a, double b, int n)
{
    return trapezoid_stage(ParametricEval{f, p1, p2}, a, b, n, &trapzd_estimate);
}

double integrate_qsimp(double (*f)(double, double, double), double p1, double p2, double a, double b)
{
    bool converged;
    double s = simpson(ParametricEval{f, p1, p2}, a, b, &trapzd_estimate, &converged);
    if (!converged)
        nuvmath::warn(nuvmath_warning_qsimp_limit, nuvmath::Stream::err, "\n ERROR303: Too many iterations in routine qsimp ");
    return s;
}

// The extension forms refuse a NULL integrand or estimate (a host's binding
// that lost its callback): NaN, nothing called or written but the status.
double nuvmath_trapzd_r(double (*f)(double, double, double), double p1, double p2, double a, double b, int n,
                        double *estimate)
{
    if (f == nullptr || estimate == nullptr)
        return __builtin_nan("");
    return trapezoid_stage(ParametricEval{f, p1, p2}, a, b, n, estimate);
}

double nuvmath_qsimp_r(double (*f)(double, double, double), double p1, double p2, double a, double b, int *status)
{
    if (f == nullptr)
        return refused(status);
    return simpson_status(ParametricEval{f, p1, p2}, a, b, status);
}

double nuvmath_trapzd_data(nuvmath_integrand *f, void *data, double a, double b, int n, double *estimate)
{
    if (f == nullptr || estimate == nullptr)
        return __builtin_nan("");
    return trapezoid_stage(DataEval{f, data}, a, b, n, estimate);
}

double nuvmath_qsimp_data(nuvmath_integrand *f, void *data, double a, double b, int *status)
{
    if (f == nullptr)
        return refused(status);
    return simpson_status(DataEval{f, data}, a, b, status);
}

}  // extern "C"
