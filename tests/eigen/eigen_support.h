// Helpers for the decomposition tests: owned row-pointer matrices from
// MatAlloc, bit-level comparison, reproducible random matrices and residuals
// computed in long double.
#ifndef NUVMATH_TEST_EIGEN_SUPPORT_H
#define NUVMATH_TEST_EIGEN_SUPPORT_H

#include "nuvmath.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <random>
#include <vector>

namespace eigentest {

inline uint64_t Bits(double x)
{
    uint64_t u;
    memcpy(&u, &x, sizeof u);
    return u;
}

// An n x n matrix from MatAlloc, released on scope exit; converts to double**.
class Mat {
public:
    explicit Mat(int n) : n_(n), m_(MatAlloc(n, n)) {}
    Mat(std::initializer_list<std::initializer_list<double>> rows) : Mat(static_cast<int>(rows.size()))
    {
        int i = 0;
        for (const auto &r : rows) {
            int j = 0;
            for (double x : r)
                m_[i][j++] = x;
            i++;
        }
    }
    Mat(const Mat &o) : Mat(o.n_) { memcpy(m_[0], o.m_[0], sizeof(double) * n_ * n_); }
    Mat &operator=(const Mat &o)
    {
        memcpy(m_[0], o.m_[0], sizeof(double) * n_ * n_);
        return *this;
    }
    ~Mat() { MatDestroy(&m_); }
    operator double **() const { return m_; }
    double *operator[](int i) const { return m_[i]; }
    int n() const { return n_; }

private:
    int n_;
    double **m_;
};

inline ::testing::AssertionResult SameBits(double **a, double **b, int n)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (Bits(a[i][j]) != Bits(b[i][j]))
                return ::testing::AssertionFailure() << "element (" << i << ", " << j << "): " << a[i][j]
                                                     << " versus " << b[i][j];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameBits(const double *a, const double *b, int n)
{
    for (int i = 0; i < n; i++)
        if (Bits(a[i]) != Bits(b[i]))
            return ::testing::AssertionFailure() << "entry " << i << ": " << a[i] << " versus " << b[i];
    return ::testing::AssertionSuccess();
}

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
