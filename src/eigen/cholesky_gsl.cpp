// Cholesky factorisation A = L*L^T by GSL in the caller's block: L on and
// below the diagonal, L^T above it, as gsl_linalg_cholesky_decomp leaves it.
#include "nuvmath.h"
#include "eigen/gsl_view.h"

#include <gsl/gsl_linalg.h>

extern "C" {

int CholeskyGSLDest(double **a, int n)
{
    gsl_matrix_view am = nuvmath::square_view(a[0], n);
    return gsl_linalg_cholesky_decomp(&am.matrix);
}

}  // extern "C"
