// Symmetric eigenvalues and eigenvectors by GSL's symmetric solvers (Householder
// tridiagonalisation and implicit QL/QR), accurate to a small multiple of the
// machine epsilon times the matrix norm. GSL reads the diagonal and the lower
// triangle only. The plain forms solve a private copy and leave the caller's
// matrix as it was; the Dest forms let GSL work in the caller's block. A
// matrix with elements outside the safe range is solved scaled into it
// (eigen/safe_range.h); the eigenvalues are scaled back.
#include "nuvmath.h"
#include "common/gsl_route.h"
#include "eigen/gsl_view.h"
#include "eigen/safe_range.h"
#include "common/scratch_or_fail.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_sort_vector.h>

#include <stdlib.h>

namespace {

// After a GSL error routed to the library: the outputs all NaN.
void fill_nan(double *p, size_t count)
{
    for (size_t i = 0; i < count; i++)
        p[i] = __builtin_nan("");
}

// Eigenvalues of the n*n block, which GSL overwrites; ascending if asked,
// otherwise in the order GSL leaves them.
void eigenvalues(double *block, int n, double *eval, bool sort, const char *routine)
{
    // No order leaves nothing to solve; GSL would be handed a workspace it
    // refused (null, with its error handler off) or views of 2^64 elements.
    if (n <= 0)
        return;
    int k = nuvmath::scale_into_safe_range(block, n, nuvmath::Part::lower);
    gsl_matrix_view m = nuvmath::square_view(block, n);
    gsl_vector_view v = nuvmath::vector_view(eval, n);
    nuvmath::GslScope gsl;
    gsl_eigen_symm_workspace *w = gsl_eigen_symm_alloc(nuvmath::gsl_size(n));
    if (gsl.failed(routine)) {
        fill_nan(eval, nuvmath::gsl_size(n));
        return;
    }
    gsl_eigen_symm(&m.matrix, &v.vector, w);
    if (sort)
        gsl_sort_vector(&v.vector);
    gsl_eigen_symm_free(w);
    if (gsl.failed(routine)) {
        fill_nan(eval, nuvmath::gsl_size(n));
        return;
    }
    nuvmath::scale_back(eval, n, k);
}

// Eigenvalues and eigenvectors (in the columns of evec) of the n*n block,
// which GSL overwrites. Sort code 0: ascending values, 1: descending values,
// any other: GSL's own order.
void eigensystem(double *block, int n, double *eval, double **evec, int sort, const char *routine)
{
    if (n <= 0)
        return;
    int k = nuvmath::scale_into_safe_range(block, n, nuvmath::Part::lower);
    gsl_matrix_view m = nuvmath::square_view(block, n);
    gsl_matrix_view e = nuvmath::square_view(evec[0], n);
    gsl_vector_view v = nuvmath::vector_view(eval, n);
    nuvmath::GslScope gsl;
    gsl_eigen_symmv_workspace *w = gsl_eigen_symmv_alloc(nuvmath::gsl_size(n));
    if (gsl.failed(routine)) {
        fill_nan(eval, nuvmath::gsl_size(n));
        fill_nan(evec[0], nuvmath::gsl_size(n) * nuvmath::gsl_size(n));
        return;
    }
    gsl_eigen_symmv(&m.matrix, &v.vector, &e.matrix, w);
    if (sort == 0)
        gsl_eigen_symmv_sort(&v.vector, &e.matrix, GSL_EIGEN_SORT_VAL_ASC);
    else if (sort == 1)
        gsl_eigen_symmv_sort(&v.vector, &e.matrix, GSL_EIGEN_SORT_VAL_DESC);
    gsl_eigen_symmv_free(w);
    if (gsl.failed(routine)) {
        fill_nan(eval, nuvmath::gsl_size(n));
        fill_nan(evec[0], nuvmath::gsl_size(n) * nuvmath::gsl_size(n));
        return;
    }
    nuvmath::scale_back(eval, n, k);
}

}  // namespace

extern "C" {

void EigenvalsGSL(double **a, int n, double *eval)
{
    double *copy = nuvmath::copy_square(a, n, "EigenvalsGSL");
    if (copy == NULL)
        return;  // an error handler took the failure: eval untouched
    eigenvalues(copy, n, eval, true, "EigenvalsGSL");
    free(copy);
}

void EigenvalsGSLDest(double **a, int n, double *eval)
{
    eigenvalues(a[0], n, eval, false, "EigenvalsGSLDest");
}

void EigenGSL(double **a, int n, double *eval, double **evec, int sort)
{
    double *copy = nuvmath::copy_square(a, n, "EigenGSL");
    if (copy == NULL)
        return;  // an error handler took the failure: eval, evec untouched
    eigensystem(copy, n, eval, evec, sort, "EigenGSL");
    free(copy);
}

void EigenGSLDest(double **a, int n, double *eval, double **evec, int sort)
{
    eigensystem(a[0], n, eval, evec, sort, "EigenGSLDest");
}

}  // extern "C"
