// Helpers for the decomposition tests: the shared owned matrices and
// bit-level comparison (support/matrix_fixture.h), reproducible random
// matrices and residuals computed in long double.
#ifndef NUVMATH_TEST_EIGEN_SUPPORT_H
#define NUVMATH_TEST_EIGEN_SUPPORT_H

#include "matrix_fixture.h"

#include <gtest/gtest.h>

#include <math.h>

#include <random>
#include <vector>

namespace eigentest {

using nmtest::Bits;
using nmtest::Mat;
using nmtest::SameBits;

// Entries uniform in [-1, 1).
inline void FillRandom(double **a, int n, std::mt19937 &g)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a[i][j] = u(g);
}

inline void FillSymmetric(double **a, int n, std::mt19937 &g)
{
    FillRandom(a, n, g);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < i; j++)
            a[j][i] = a[i][j];
}

// Symmetric positive definite: B*B^T + n*I.
inline void FillSpd(double **a, int n, std::mt19937 &g)
{
    Mat b(n);
    FillRandom(b, n, g);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            long double s = i == j ? n : 0;
            for (int k = 0; k < n; k++)
                s += (long double)b[i][k] * b[j][k];
            a[i][j] = (double)s;
        }
}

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

}  // namespace eigentest

#endif
