// Symmetric eigenvalues and eigenvectors by GSL's symmetric solvers (Householder
// tridiagonalisation and implicit QL/QR), accurate to a small multiple of the
// machine epsilon times the matrix norm. GSL reads the diagonal and the lower
// triangle only. The plain forms solve a private copy and leave the caller's
// matrix as it was; the Dest forms let GSL work in the caller's block. A
// matrix with elements outside the safe range is solved as the rule of
// eigen/safe_range.h takes it apart: scaled into the range in place, or block
// by block on gathered copies, each eigenvector placed in the rows of its
// block; the eigenvalues are scaled back, and the whole is then ordered as
// the sort code asks (GSL's own order is the blocks' one after another).
// After a GSL error routed to the library (nuvmath_route_gsl_errors) the
// outputs are all NaN.
#include "nuvmath.h"
#include "common/gsl_route.h"
#include "eigen/eigen_logs.h"
#include "eigen/gsl_view.h"
#include "eigen/safe_range.h"
#include "common/scratch_or_fail.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_sort_vector.h>

#include <stddef.h>
#include <stdlib.h>

namespace {

// After a GSL error routed to the library: the outputs all NaN.
void fill_nan(double *p, size_t count)
{
    for (size_t i = 0; i < count; i++)
        p[i] = __builtin_nan("");
}

// GSL's eigenvalues of the m*m block, which it overwrites, into eval; false
// after a GSL error routed to the library (reported, naming routine).
bool solve_values(double *block, int m, double *eval, nuvmath::GslScope &gsl, const char *routine)
{
    gsl_matrix_view a = nuvmath::square_view(block, m);
    gsl_vector_view v = nuvmath::vector_view(eval, m);
    gsl_eigen_symm_workspace *w = gsl_eigen_symm_alloc(nuvmath::gsl_size(m));
    if (gsl.failed(routine))
        return false;
    gsl_eigen_symm(&a.matrix, &v.vector, w);
    gsl_eigen_symm_free(w);
    return !gsl.failed(routine);
}

// GSL's eigenvalues and eigenvectors (the m*m block evec, row-major) of the
// m*m block, which it overwrites; false as for solve_values.
bool solve_system(double *block, int m, double *eval, double *evec, nuvmath::GslScope &gsl, const char *routine)
{
    gsl_matrix_view a = nuvmath::square_view(block, m);
    gsl_matrix_view e = nuvmath::square_view(evec, m);
    gsl_vector_view v = nuvmath::vector_view(eval, m);
    gsl_eigen_symmv_workspace *w = gsl_eigen_symmv_alloc(nuvmath::gsl_size(m));
    if (gsl.failed(routine))
        return false;
    gsl_eigen_symmv(&a.matrix, &v.vector, &e.matrix, w);
    gsl_eigen_symmv_free(w);
    return !gsl.failed(routine);
}

// Eigenvalues of the n*n block, which GSL overwrites; ascending if asked,
// otherwise in the order GSL leaves them.
void eigenvalues(double *block, int n, double *eval, bool sort, const char *routine)
{
    // No order leaves nothing to solve; GSL would be handed a workspace it
    // refused (null, with its error handler off) or views of 2^64 elements.
    if (n <= 0)
        return;
    nuvmath::Blocks b;
    if (!nuvmath::split_into_blocks(block, n, nuvmath::Part::lower, nuvmath::kFloorSymmetricQR, false, b, routine))
        return;  // an error handler took the failure: eval untouched
    nuvmath::GslScope gsl;
    if (b.count <= 1) {
        if (!solve_values(block, n, eval, gsl, routine)) {
            fill_nan(eval, nuvmath::gsl_size(n));
            return;
        }
        if (sort) {
            gsl_vector_view v = nuvmath::vector_view(eval, n);
            gsl_sort_vector(&v.vector);
        }
        nuvmath::scale_back(eval, n, b.k);
        return;
    }
    double *work = nuvmath::alloc_squares(n, 1, routine);
    if (work == NULL)
        return;
    for (int c = 0; c < b.count; c++) {
        int m = nuvmath::gather_block(block, n, nuvmath::Part::lower, b, c, work);
        if (!solve_values(work, m, eval + b.start[c], gsl, routine)) {
            free(work);
            fill_nan(eval, nuvmath::gsl_size(n));
            return;
        }
        nuvmath::scale_back(eval + b.start[c], m, b.scale[c]);
    }
    free(work);
    if (sort) {
        gsl_vector_view v = nuvmath::vector_view(eval, n);
        gsl_sort_vector(&v.vector);
    }
}

// Eigenvalues and eigenvectors (in the columns of evec) of the n*n block,
// which GSL overwrites. Sort code 0: ascending values, 1: descending values,
// any other: GSL's own order.
// Where logs is given, *logs = the sum of ln|lambda_i| over the eigenvalues
// in GSL's order (not sorted), each from the value in its block's frame:
// finite also where an eigenvalue overflows or underflows once scaled back
// (-Inf for an exact zero).
void eigensystem(double *block, int n, double *eval, double **evec, int sort, const char *routine,
                 double *logs = nullptr)
{
    if (n <= 0)
        return;
    nuvmath::Blocks b;
    if (!nuvmath::split_into_blocks(block, n, nuvmath::Part::lower, nuvmath::kFloorSymmetricQR, false, b, routine))
        return;  // an error handler took the failure: eval, evec untouched
    gsl_matrix_view e = nuvmath::square_view(evec[0], n);
    gsl_vector_view v = nuvmath::vector_view(eval, n);
    nuvmath::GslScope gsl;
    auto fail = [&] {
        fill_nan(eval, nuvmath::gsl_size(n));
        fill_nan(evec[0], nuvmath::gsl_size(n) * nuvmath::gsl_size(n));
    };
    if (b.count <= 1) {
        if (!solve_system(block, n, eval, evec[0], gsl, routine)) {
            fail();
            return;
        }
        if (logs != nullptr)
            nuvmath::add_log_magnitudes(eval, n, b.k, *logs);
    } else {
        double *work = nuvmath::alloc_squares(n, 2, routine);
        if (work == NULL)
            return;
        double *vectors = work + static_cast<ptrdiff_t>(n) * n;
        gsl_matrix_set_zero(&e.matrix);
        for (int c = 0; c < b.count; c++) {
            const int s = b.start[c];
            int m = nuvmath::gather_block(block, n, nuvmath::Part::lower, b, c, work);
            if (!solve_system(work, m, eval + s, vectors, gsl, routine)) {
                free(work);
                fail();
                return;
            }
            if (logs != nullptr)
                nuvmath::add_log_magnitudes(eval + s, m, b.scale[c], *logs);
            nuvmath::scale_back(eval + s, m, b.scale[c]);
            for (ptrdiff_t r = 0; r < m; r++)
                for (ptrdiff_t k = 0; k < m; k++)
                    evec[0][b.order[s + r] * static_cast<ptrdiff_t>(n) + s + k] = vectors[r * m + k];
        }
        free(work);
    }
    if (sort == 0)
        gsl_eigen_symmv_sort(&v.vector, &e.matrix, GSL_EIGEN_SORT_VAL_ASC);
    else if (sort == 1)
        gsl_eigen_symmv_sort(&v.vector, &e.matrix, GSL_EIGEN_SORT_VAL_DESC);
    nuvmath::scale_back(eval, n, b.k);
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

namespace nuvmath {

void eigen_with_logs(double **a, int n, double *eval, double **evec, int sort, double *logs)
{
    double *copy = copy_square(a, n, "EigenGSL");
    if (copy == NULL)
        return;  // an error handler took the failure: eval, evec, *logs untouched
    eigensystem(copy, n, eval, evec, sort, "EigenGSL", logs);
    free(copy);
}

}  // namespace nuvmath
