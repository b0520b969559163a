// Cholesky factorisation A = L*L^T of a symmetric positive-definite matrix,
// row by row, and the log-determinant of a symmetric matrix from its
// eigenvalues (-Inf for a zero eigenvalue, whatever the others are).
//
// cholesky reads the upper triangle and diagonal, writes the strict lower part
// of L below the diagonal and the diagonal of L into p, keeps the input
// diagonal and clears the strict upper triangle. Each inner sum runs downward,
// k = i-1 ... 0; that order is part of the result. The work is done by the
// library's factorisation kernel (kernels/cholesky.h), which forms tiles of
// rows together, left-looking, each element's sum still running downward in
// its own vector lane, and picks the processor's fastest code path when the
// library is loaded. Backward stable: the computed L is the exact factor of
// A + E with |E| of order n*eps*|L|*|L^T|.
#include "nuvmath.h"
#include "common/fail.h"
#include "eigen/scratch.h"
#include "kernels/cholesky.h"

#include <math.h>
#include <stdlib.h>

extern "C" {

// A diagonal sum that is not greater than zero (a NaN included) is fatal.
// Where an error handler takes it and returns, p becomes all NaN, so that
// nothing built on it passes for a result; a keeps its diagonal and upper
// triangle, its strict lower triangle holds partial results.
void cholesky(double **a, int n, double *p)
{
    if (nuvmath::kernels::cholesky_rows(a, n, p) >= 0) {
        nuvmath::fatal_stderr("cholesky", nuvmath_error_not_positive_definite, "%s",
                              "\nERROR: matrix in cholesky() singular ...");
        for (int i = 0; i < n; i++)
            p[i] = nuvmath::failed_value();
    }
}

double MatSymLnDet(double **A, int n)
{
    double *eval = nuvmath::alloc_doubles(n, "MatSymLnDet");
    double **evec = eval == NULL ? NULL : MatAlloc(n, n);
    if (evec == NULL) {  // an error handler took the failure
        free(eval);
        return nuvmath::failed_value();
    }
    // NaN until EigenGSL writes them: should its own copy fail under a
    // handler, the result is NaN rather than logarithms of stale memory.
    for (int i = 0; i < n; i++)
        eval[i] = nuvmath::failed_value();
    EigenGSL(A, n, eval, evec, 0);
    double total = 0.0;
    bool zero = false, nan = false;
    for (int i = 0; i < n; i++) {
        total = log(fabs(eval[i])) + total;
        zero = zero || eval[i] == 0.0;
        nan = nan || eval[i] != eval[i];
    }
    // A zero eigenvalue makes the matrix singular: -Inf, also where another
    // eigenvalue overflows (log 0 + log Inf would be NaN). A NaN eigenvalue
    // still gives NaN.
    if (zero && !nan)
        total = -INFINITY;
    MatDestroy(&evec);
    free(eval);
    return total;
}

}  // extern "C"
