// Singular value decompositions A = U*diag(S)*V^T by GSL, in the caller's
// storage: U over A, S non-negative and non-increasing, V untransposed.
// Golub-Reinsch (bidiagonalisation and implicit QR) is the faster; one-sided
// Jacobi is slower but resolves small singular values to high relative
// accuracy. A matrix with elements outside the safe range is decomposed
// scaled into it (eigen/safe_range.h); the singular values are scaled back,
// U and V do not depend on the scale.
#include "nuvmath.h"
#include "common/gsl_route.h"
#include "eigen/gsl_view.h"
#include "eigen/safe_range.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <string.h>

namespace {

// After a GSL error routed to the library: every output NaN, since GSL's
// partial work could be mistaken for a decomposition.
void fill_nan(double *p, size_t count)
{
    for (size_t i = 0; i < count; i++)
        p[i] = __builtin_nan("");
}

}  // namespace

extern "C" {

// An order of zero or below leaves nothing to decompose, and GSL cannot take
// it (an empty matrix crashes GSL's SVDs; a negative order would make views
// of 2^64 elements): the outputs are left alone, and the Jacobi form returns
// GSL_SUCCESS for an empty matrix, GSL_EINVAL for a negative order.
void svdGSLDest(double **a, int n, double *s, double **v)
{
    if (n <= 0)
        return;
    gsl_matrix_view am = nuvmath::square_view(a[0], n);
    gsl_matrix_view vm = nuvmath::square_view(v[0], n);
    gsl_vector_view sv = nuvmath::vector_view(s, n);
    nuvmath::GslScope gsl;
    gsl_vector *work = gsl_vector_alloc(nuvmath::gsl_size(n));
    if (gsl.failed("svdGSLDest")) {
        fill_nan(a[0], nuvmath::gsl_size(n) * nuvmath::gsl_size(n));
        fill_nan(s, nuvmath::gsl_size(n));
        fill_nan(v[0], nuvmath::gsl_size(n) * nuvmath::gsl_size(n));
        return;
    }
    int k = nuvmath::scale_into_safe_range(a[0], n, nuvmath::Part::full);
    gsl_linalg_SV_decomp(&am.matrix, &vm.matrix, &sv.vector, work);
    gsl_vector_free(work);
    if (gsl.failed("svdGSLDest")) {
        fill_nan(a[0], nuvmath::gsl_size(n) * nuvmath::gsl_size(n));
        fill_nan(s, nuvmath::gsl_size(n));
        fill_nan(v[0], nuvmath::gsl_size(n) * nuvmath::gsl_size(n));
        return;
    }
    nuvmath::scale_back(s, n, k);
}

int svdGSLJacobiDest(double **a, int n, double *s, double **v)
{
    if (n <= 0)
        return n == 0 ? GSL_SUCCESS : GSL_EINVAL;
    gsl_matrix_view am = nuvmath::square_view(a[0], n);
    gsl_matrix_view vm = nuvmath::square_view(v[0], n);
    gsl_vector_view sv = nuvmath::vector_view(s, n);
    nuvmath::GslScope gsl;
    int k = nuvmath::scale_into_safe_range(a[0], n, nuvmath::Part::full);
    int status = gsl_linalg_SV_decomp_jacobi(&am.matrix, &vm.matrix, &sv.vector);
    if (gsl.failed("svdGSLJacobiDest"))
        return status;  // a, s and v as GSL left them, as for a host's own handler
    nuvmath::scale_back(s, n, k);
    return status;
}

// The 3x3 form returns V^T, ready for Mat3MultUSVOp(O, u, s, vt).
void CalcGSLSVD3(double **a, double **u, double *s, double **vt)
{
    memcpy(u[0], a[0], 9 * sizeof(double));
    nuvmath::GslScope gsl;
    svdGSLJacobiDest(u, 3, s, vt);
    if (gsl.failed("CalcGSLSVD3")) {
        fill_nan(u[0], 9);
        fill_nan(s, 3);
        fill_nan(vt[0], 9);
        return;
    }
    Mat3TransposeIp(vt);
}

}  // extern "C"
