// The row-by-row Cholesky factorisation written as the method reads and
// nothing more: the plain reference that the library's tiled and vectorised
// paths and the public cholesky are compared with, bit for bit.
#ifndef NUVMATH_TEST_CHOLESKY_REFERENCE_H
#define NUVMATH_TEST_CHOLESKY_REFERENCE_H

#include <math.h>

namespace nmtest {

// For i = 0 .. n-1 and j = i .. n-1: sum = a[i][j], minus a[i][k]*a[j][k]
// for k = i-1 down to 0, one rounded product at a time; the diagonal takes
// p[i] = sqrt(sum) and stops at the first sum that is not greater than zero
// (returning its row), the others become a[j][i] = sum / p[i]. On success the
// strict upper triangle is cleared and the result is -1.
inline int cholesky_reference(double *const *a, int n, double *p)
{
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++) {
            double sum = a[i][j];
            for (int k = i - 1; k >= 0; k--)
                sum = sum - a[i][k] * a[j][k];
            if (j == i) {
                if (!(sum > 0.0))
                    return i;
                p[i] = sqrt(sum);
            } else {
                a[j][i] = sum / p[i];
            }
        }
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            a[i][j] = 0.0;
    return -1;
}

}  // namespace nmtest

#endif
