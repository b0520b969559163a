// Cholesky factorisation A = L*L^T of a symmetric positive-definite matrix,
// row by row. (The log-determinant of a symmetric matrix, from its
// eigenvalues, is eigen/sym_lndet.cpp: it calls EigenGSL, and the eigen
// family sits on this one, never the other way.)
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
#include "kernels/cholesky.h"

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

}  // extern "C"
