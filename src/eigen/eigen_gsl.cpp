// Symmetric eigenvalues and eigenvectors by GSL's symmetric solvers (Householder
// tridiagonalisation and implicit QL/QR), accurate to a small multiple of the
// machine epsilon times the matrix norm. GSL reads the diagonal and the lower
// triangle only. The plain forms solve a private copy and leave the caller's
// matrix as it was; the Dest forms let GSL work in the caller's block.
#include "nuvmath.h"
#include "eigen/gsl_view.h"
#include "eigen/scratch.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_sort_vector.h>

#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdlib.h>

namespace {

// GSL's symmetric QR does not always meet its convergence test when the
// matrix has subnormal elements (an 8 x 8 block of 1e-310 runs forever, as do
// some mixes of subnormal, zero and normal elements): its deflation test,
// relative to neighbouring diagonal elements, underflows to zero. A matrix
// with a subnormal element in its lower triangle (all that GSL reads) is
// therefore solved scaled by the power of two 2^k that brings its largest
// finite element into [1, 2); elements still subnormal after the scaling,
// below 2^-1022 of the largest, are read as zero. The eigenvalues are scaled
// back by 2^-k; eigenvectors do not change with the scale. A matrix without
// subnormal elements goes to GSL exactly as it is.
inline bool is_subnormal(double x) { return x != 0.0 && fabs(x) < DBL_MIN; }

// Returns the scale exponent k, 0 when the block is left as it is.
int rescale_subnormal(double *block, int n)
{
    bool any = false;
    double largest = 0.0;
    for (ptrdiff_t i = 0; i < n; i++)
        for (ptrdiff_t j = 0; j <= i; j++) {
            double x = block[i * n + j];
            any = any || is_subnormal(x);
            if (isfinite(x))
                largest = fmax(largest, fabs(x));
        }
    if (!any)
        return 0;
    int k = -ilogb(largest);
    for (ptrdiff_t i = 0; i < n; i++)
        for (ptrdiff_t j = 0; j <= i; j++) {
            double x = ldexp(block[i * n + j], k);
            block[i * n + j] = is_subnormal(x) ? 0.0 : x;
        }
    return k;
}

void scale_back(double *eval, int n, int k)
{
    for (int i = 0; i < n; i++)
        eval[i] = ldexp(eval[i], -k);
}

// Eigenvalues of the n*n block, which GSL overwrites; ascending if asked,
// otherwise in the order GSL leaves them.
void eigenvalues(double *block, int n, double *eval, bool sort)
{
    // No order leaves nothing to solve; GSL would be handed a workspace it
    // refused (null, with its error handler off) or views of 2^64 elements.
    if (n <= 0)
        return;
    int k = rescale_subnormal(block, n);
    gsl_matrix_view m = nuvmath::square_view(block, n);
    gsl_vector_view v = nuvmath::vector_view(eval, n);
    gsl_eigen_symm_workspace *w = gsl_eigen_symm_alloc(nuvmath::gsl_size(n));
    gsl_eigen_symm(&m.matrix, &v.vector, w);
    if (sort)
        gsl_sort_vector(&v.vector);
    gsl_eigen_symm_free(w);
    if (k != 0)
        scale_back(eval, n, k);
}

// Eigenvalues and eigenvectors (in the columns of evec) of the n*n block,
// which GSL overwrites. Sort code 0: ascending values, 1: descending values,
// any other: GSL's own order.
void eigensystem(double *block, int n, double *eval, double **evec, int sort)
{
    if (n <= 0)
        return;
    int k = rescale_subnormal(block, n);
    gsl_matrix_view m = nuvmath::square_view(block, n);
    gsl_matrix_view e = nuvmath::square_view(evec[0], n);
    gsl_vector_view v = nuvmath::vector_view(eval, n);
    gsl_eigen_symmv_workspace *w = gsl_eigen_symmv_alloc(nuvmath::gsl_size(n));
    gsl_eigen_symmv(&m.matrix, &v.vector, &e.matrix, w);
    if (sort == 0)
        gsl_eigen_symmv_sort(&v.vector, &e.matrix, GSL_EIGEN_SORT_VAL_ASC);
    else if (sort == 1)
        gsl_eigen_symmv_sort(&v.vector, &e.matrix, GSL_EIGEN_SORT_VAL_DESC);
    gsl_eigen_symmv_free(w);
    if (k != 0)
        scale_back(eval, n, k);
}

}  // namespace

extern "C" {

void EigenvalsGSL(double **a, int n, double *eval)
{
    double *copy = nuvmath::copy_square(a, n, "EigenvalsGSL");
    if (copy == NULL)
        return;  // an error handler took the failure: eval untouched
    eigenvalues(copy, n, eval, true);
    free(copy);
}

void EigenvalsGSLDest(double **a, int n, double *eval)
{
    eigenvalues(a[0], n, eval, false);
}

void EigenGSL(double **a, int n, double *eval, double **evec, int sort)
{
    double *copy = nuvmath::copy_square(a, n, "EigenGSL");
    if (copy == NULL)
        return;  // an error handler took the failure: eval, evec untouched
    eigensystem(copy, n, eval, evec, sort);
    free(copy);
}

void EigenGSLDest(double **a, int n, double *eval, double **evec, int sort)
{
    eigensystem(a[0], n, eval, evec, sort);
}

}  // extern "C"
