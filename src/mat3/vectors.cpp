// Routines on double vectors of any length: a tolerance test of equality, an
// in-place reversal and the smallest and largest entry.
#include "nuvmath.h"

#include <math.h>

extern "C" {

// A symmetric chi-square distance, r = sqrt(0.5 * sum((a-b)^2 / (a+b)) / n),
// with terms whose a+b is exactly zero left out. Only r > tol gives 0, so a
// measure equal to tol or not a number (n = 0, a negative sum) gives 1.
int VecEq(double *a, double *b, int n, double tol)
{
    double sum = 0.0;
    for (int i = 0; i < n; i++) {
        double p = a[i] + b[i];
        if (p != 0.0) {
            double d = a[i] - b[i];
            sum = sum + (d * d) / p;
        }
    }
    double r = sqrt((0.5 * sum) / static_cast<double>(n));
    return r > tol ? 0 : 1;
}

// Exchanges v[i] and v[n-1-i] for i < n/2; n below 2 changes nothing.
void RevVecIp(double *v, int n)
{
    for (int i = 0; i < n / 2; i++) {
        double t = v[i];
        v[i] = v[n - 1 - i];
        v[n - 1 - i] = t;
    }
}

// Strict comparisons from the largest finite magnitude: the first of equal
// values stays, NaN is never taken, and n <= 0 returns the start value.
double VecSmallest(double *v, int n)
{
    double m = 1.7976931348623157e308;
    for (int i = 0; i < n; i++)
        if (m > v[i])
            m = v[i];
    return m;
}

double VecBiggest(double *v, int n)
{
    double m = -1.7976931348623157e308;
    for (int i = 0; i < n; i++)
        if (v[i] > m)
            m = v[i];
    return m;
}

}  // extern "C"
