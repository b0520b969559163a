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

#include <stdlib.h>

namespace {

// Eigenvalues of the n*n block, which GSL overwrites; ascending if asked,
// otherwise in the order GSL leaves them.
void eigenvalues(double *block, int n, double *eval, bool sort)
{
    gsl_matrix_view m = nuvmath::square_view(block, n);
    gsl_vector_view v = nuvmath::vector_view(eval, n);
    gsl_eigen_symm_workspace *w = gsl_eigen_symm_alloc(nuvmath::gsl_size(n));
    gsl_eigen_symm(&m.matrix, &v.vector, w);
    if (sort)
        gsl_sort_vector(&v.vector);
    gsl_eigen_symm_free(w);
}

// Eigenvalues and eigenvectors (in the columns of evec) of the n*n block,
// which GSL overwrites. Sort code 0: ascending values, 1: descending values,
// any other: GSL's own order.
void eigensystem(double *block, int n, double *eval, double **evec, int sort)
{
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
}

}  // namespace

extern "C" {

void EigenvalsGSL(double **a, int n, double *eval)
{
    double *copy = nuvmath::copy_square(a, n, "EigenvalsGSL");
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
    eigensystem(copy, n, eval, evec, sort);
    free(copy);
}

void EigenGSLDest(double **a, int n, double *eval, double **evec, int sort)
{
    eigensystem(a[0], n, eval, evec, sort);
}

}  // extern "C"
