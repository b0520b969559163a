// Crout's LU with implicit pivoting and its substitution, written as the
// method reads and nothing more: the plain reference that the library's
// blocked and vectorised LU paths are compared with, bit for bit.
#ifndef NUVMATH_TEST_CROUT_REFERENCE_H
#define NUVMATH_TEST_CROUT_REFERENCE_H

#include <math.h>

namespace nmtest {

// ludcmp's scaling pass: 1 / the largest magnitude of each row (NaN passed over).
inline void crout_scale(double *const *a, int n, double *scale)
{
    for (int i = 0; i < n; i++) {
        double big = 0.0;
        for (int j = 0; j < n; j++)
            if (fabs(a[i][j]) > big)
                big = fabs(a[i][j]);
        scale[i] = 1.0 / big;
    }
}

// The column loop: sums in increasing k, the scaled pivot search with ties to
// the later row and imax carried across columns, whole-row exchanges, the
// 1e-15 replacement of a zero pivot and the multiplication by its reciprocal.
// scale is updated as the rows move; *parity starts at 1 and flips per exchange.
inline void crout_columns(double *const *a, int n, double *scale, int *index, double *parity)
{
    *parity = 1.0;
    int imax = 0;
    for (int j = 0; j < n; j++) {
        for (int i = 0; i < j; i++) {
            double sum = a[i][j];
            for (int k = 0; k < i; k++)
                sum = sum - a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        for (int i = j; i < n; i++) {
            double sum = a[i][j];
            for (int k = 0; k < j; k++)
                sum = sum - a[i][k] * a[k][j];
            a[i][j] = sum;
            double t = scale[i] * fabs(sum);
            if (t >= big) {
                big = t;
                imax = i;
            }
        }
        if (imax != j) {
            for (int k = 0; k < n; k++) {
                double t = a[imax][k];
                a[imax][k] = a[j][k];
                a[j][k] = t;
            }
            *parity = -*parity;
            scale[imax] = scale[j];
        }
        index[j] = imax;
        if (a[j][j] == 0.0)
            a[j][j] = 1e-15;
        if (j < n - 1) {
            double f = 1.0 / a[j][j];
            for (int i = j + 1; i < n; i++)
                a[i][j] = a[i][j] * f;
        }
    }
}

// lubksb as it reads: the permuted right-hand side's leading zeros skipped in
// the forward pass, then back-substitution.
inline void crout_substitute(double *const *a, int n, const int *index, double *b)
{
    int first = -1;
    for (int i = 0; i < n; i++) {
        const int p = index[i];
        double sum = b[p];
        b[p] = b[i];
        if (first >= 0)
            for (int j = first; j < i; j++)
                sum = sum - a[i][j] * b[j];
        else if (sum != 0.0)
            first = i;
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; i--) {
        double sum = b[i];
        for (int j = i + 1; j < n; j++)
            sum = sum - a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

}  // namespace nmtest

#endif
