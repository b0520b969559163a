// Cholesky factorisation A = L*L^T of a symmetric positive-definite matrix,
// row by row, and the log-determinant of a symmetric matrix from its
// eigenvalues.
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

// A diagonal sum that is not greater than zero (a NaN included) ends the
// process; what a and p hold by then is not kept anyway.
void cholesky(double **a, int n, double *p)
{
    if (nuvmath::kernels::cholesky_rows(a, n, p) >= 0)
        nuvmath::fatal_stderr("%s", "\nERROR: matrix in cholesky() singular ...");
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
