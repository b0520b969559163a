// Cholesky factorisation A = L*L^T by GSL in the caller's block: L on and
// below the diagonal, L^T above it, as gsl_linalg_cholesky_decomp leaves it.
#include "nuvmath.h"
#include "common/gsl_route.h"
#include "eigen/gsl_view.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

extern "C" {

// A negative order would make a view of 2^64 elements: refused with
// GSL_EINVAL, the matrix left alone; an empty matrix factors trivially.
int CholeskyGSLDest(double **a, int n)
{
    if (n <= 0)
        return n == 0 ? GSL_SUCCESS : GSL_EINVAL;
    gsl_matrix_view am = nuvmath::square_view(a[0], n);
    nuvmath::GslScope gsl;
    int status = gsl_linalg_cholesky_decomp(&am.matrix);
    gsl.failed("CholeskyGSLDest");  // reported; a as GSL left it, its status returned
    return status;
}

}  // extern "C"
