// Cholesky factorisation A = L*L^T of a symmetric positive-definite matrix,
// row by row, and the log-determinant of a symmetric matrix from its
// eigenvalues.
//
// cholesky reads the upper triangle and diagonal, writes the strict lower part
// of L below the diagonal and the diagonal of L into p, keeps the input
// diagonal and clears the strict upper triangle. Each inner sum runs downward,
// k = i-1 ... 0; that order is part of the result, so the rows j are grouped
// four at a time only to share the loads of row i and keep independent sums in
// flight, never to reorder any element's operations. Backward stable: the
// computed L is the exact factor of A + E with |E| of order n*eps*|L|*|L^T|.
#include "nuvmath.h"
#include "common/fail.h"
#include "eigen/scratch.h"

#include <math.h>
#include <stdlib.h>

namespace {

[[noreturn]] void not_positive_definite()
{
    nuvmath::fatal_stderr("%s", "\nERROR: matrix in cholesky() singular ...");
}

}  // namespace

extern "C" {

void cholesky(double **a, int n, double *p)
{
    for (int i = 0; i < n; i++) {
        const double *ai = a[i];
        double sum = ai[i];
        for (int k = i - 1; k >= 0; k--)
            sum = sum - ai[k] * ai[k];
        // Not "sum <= 0": a NaN must stop here too.
        if (!(sum > 0.0))
            not_positive_definite();
        double pi = sqrt(sum);
        p[i] = pi;

        int j = i + 1;
        for (; j + 4 <= n; j += 4) {
            double *a0 = a[j], *a1 = a[j + 1], *a2 = a[j + 2], *a3 = a[j + 3];
            double s0 = ai[j], s1 = ai[j + 1], s2 = ai[j + 2], s3 = ai[j + 3];
            for (int k = i - 1; k >= 0; k--) {
                double l = ai[k];
                s0 = s0 - l * a0[k];
                s1 = s1 - l * a1[k];
                s2 = s2 - l * a2[k];
                s3 = s3 - l * a3[k];
            }
            a0[i] = s0 / pi;
            a1[i] = s1 / pi;
            a2[i] = s2 / pi;
            a3[i] = s3 / pi;
        }
        for (; j < n; j++) {
            double *aj = a[j];
            double s = ai[j];
            for (int k = i - 1; k >= 0; k--)
                s = s - ai[k] * aj[k];
            aj[i] = s / pi;
        }
    }
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            a[i][j] = 0.0;
}

double MatSymLnDet(double **A, int n)
{
    double *eval = nuvmath::alloc_doubles(n, "MatSymLnDet");
    double **evec = MatAlloc(n, n);
    EigenGSL(A, n, eval, evec, 0);
    double total = 0.0;
    for (int i = 0; i < n; i++)
        total = log(fabs(eval[i])) + total;
    MatDestroy(&evec);
    free(eval);
    return total;
}

}  // extern "C"
