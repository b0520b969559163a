// Residuals of a decomposition, summed in long double: how far the factors
// are from rebuilding the matrix, and the eigenvectors from orthonormal.
#ifndef NUVMATH_TEST_RESIDUALS_H
#define NUVMATH_TEST_RESIDUALS_H

#include <math.h>

namespace nmtest {

// max |(L * diag(d) * R^T)[i][j] - A[i][j]| in long double; d == nullptr
// means the identity.
inline double ProductResidual(double **L, const double *d, double **R, double **A, int n)
{
    long double worst = 0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            long double s = 0;
            for (int k = 0; k < n; k++)
                s += (long double)L[i][k] * (d ? d[k] : 1.0) * R[j][k];
            worst = fmaxl(worst, fabsl(s - A[i][j]));
        }
    return (double)worst;
}

// max |Q^T Q - I|: the columns of Q orthonormal.
inline double OrthonormalityError(double **Q, int n)
{
    long double worst = 0;
    for (int a = 0; a < n; a++)
        for (int b = 0; b < n; b++) {
            long double s = 0;
            for (int i = 0; i < n; i++)
                s += (long double)Q[i][a] * Q[i][b];
            worst = fmaxl(worst, fabsl(s - (a == b ? 1 : 0)));
        }
    return (double)worst;
}

}  // namespace nmtest

#endif
