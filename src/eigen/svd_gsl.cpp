// Singular value decompositions A = U*diag(S)*V^T by GSL, in the caller's
// storage: U over A, S non-negative and non-increasing, V untransposed.
// Golub-Reinsch (bidiagonalisation and implicit QR) is the faster; one-sided
// Jacobi is slower but resolves small singular values to high relative
// accuracy. A matrix with elements outside the safe range is decomposed as
// the rule of eigen/safe_range.h takes it apart: scaled into the range in
// place, or block by block on gathered copies (the blocks of a symmetric
// permutation). The singular values are scaled back; U and V do not depend
// on the scale. Put together from blocks, the singular values are ordered
// largest first across all blocks (equal values in block order), each
// singular vector in the rows of its block and zero elsewhere. After a GSL
// error routed to the library (nuvmath_route_gsl_errors) the Golub-Reinsch
// form's outputs are all NaN; the Jacobi form returns GSL's status at once
// (one block: a, s and v as GSL left them; several: a as the rule left it,
// s and v untouched).
#include "nuvmath.h"
#include "common/gsl_route.h"
#include "eigen/gsl_view.h"
#include "eigen/safe_range.h"
#include "common/scratch_or_fail.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace {

// After a GSL error routed to the library: every output NaN, since GSL's
// partial work could be mistaken for a decomposition.
void fill_nan(double *p, size_t count)
{
    for (size_t i = 0; i < count; i++)
        p[i] = __builtin_nan("");
}

// GSL's SVD of the m*m block a (U over it, V into the m*m block v, S into s);
// work is Golub-Reinsch's work vector (at least m long; GSL is handed what
// gsl_vector_alloc gave, NULL included, where m is the whole order).
struct Method {
    bool jacobi;
    gsl_vector *work;
};

int decompose(double *a, int m, double *s, double *v, Method how)
{
    gsl_matrix_view am = nuvmath::square_view(a, m);
    gsl_matrix_view vm = nuvmath::square_view(v, m);
    gsl_vector_view sv = nuvmath::vector_view(s, m);
    if (how.jacobi)
        return gsl_linalg_SV_decomp_jacobi(&am.matrix, &vm.matrix, &sv.vector);
    if (how.work == NULL || how.work->size == nuvmath::gsl_size(m))
        return gsl_linalg_SV_decomp(&am.matrix, &vm.matrix, &sv.vector, how.work);
    gsl_vector_view w = gsl_vector_subvector(how.work, 0, nuvmath::gsl_size(m));
    return gsl_linalg_SV_decomp(&am.matrix, &vm.matrix, &sv.vector, &w.vector);
}

// Decomposes the n*n block a by blocks (b.count > 1); returns the first
// status that is not GSL_SUCCESS, if any.
// After a GSL error routed to the library, failed is set and the status
// returned at once.
int decompose_blocks(double *a, int n, double *s, double *v, Method how, const nuvmath::Blocks &b,
                     nuvmath::GslScope &gsl, bool &failed, const char *routine)
{
    const ptrdiff_t nn = static_cast<ptrdiff_t>(n) * n;
    double *u_blocks = nuvmath::alloc_squares(n, 2, routine);
    double *values = u_blocks == NULL ? NULL : nuvmath::alloc_doubles(n, routine);
    int *ints = values == NULL ? NULL : nuvmath::alloc_ints(3 * n, routine);
    if (ints == NULL) {  // an error handler took the failure: outputs untouched
        free(u_blocks);
        free(values);
        return GSL_ENOMEM;
    }
    double *v_blocks = u_blocks + nn;
    int *rank = ints, *owner = ints + n, *offset = ints + 2 * n;
    int status = GSL_SUCCESS, at = 0;
    for (int c = 0; c < b.count; c++) {
        const int s0 = b.start[c];
        offset[c] = at;
        int m = nuvmath::gather_block(a, n, nuvmath::Part::full, b, c, u_blocks + at);
        int st = decompose(u_blocks + at, m, values + s0, v_blocks + at, how);
        if (status == GSL_SUCCESS)
            status = st;
        if (gsl.failed(routine)) {
            failed = true;
            free(ints);
            free(values);
            free(u_blocks);
            return status;
        }
        // A zero row and column form a block of one zero, of which GSL's
        // U is 0: the unit vector instead, so that U keeps orthonormal
        // columns, as the whole matrix's decomposition would.
        if (m == 1 && u_blocks[at] == 0.0)
            u_blocks[at] = 1.0;
        nuvmath::scale_back(values + s0, m, b.scale[c]);
        for (int k = 0; k < m; k++)
            owner[s0 + k] = c;
        at += m * m;
    }
    // Largest first; a stable insertion, so that equal values keep the
    // blocks' order (a NaN stays where it falls).
    for (int g = 0; g < n; g++) {
        int p = g;
        while (p > 0 && values[rank[p - 1]] < values[g]) {
            rank[p] = rank[p - 1];
            p--;
        }
        rank[p] = g;
    }
    memset(a, 0, static_cast<size_t>(nn) * sizeof(double));
    memset(v, 0, static_cast<size_t>(nn) * sizeof(double));
    for (int col = 0; col < n; col++) {
        const int g = rank[col], c = owner[g], s0 = b.start[c], m = b.start[c + 1] - s0, k = g - s0;
        s[col] = values[g];
        for (ptrdiff_t r = 0; r < m; r++) {
            ptrdiff_t to = b.order[s0 + r] * static_cast<ptrdiff_t>(n) + col;
            a[to] = u_blocks[offset[c] + r * m + k];
            v[to] = v_blocks[offset[c] + r * m + k];
        }
    }
    free(ints);
    free(values);
    free(u_blocks);
    return status;
}

// The SVD of the n*n block a (n > 0) by the safe-range rule; failed as for
// decompose_blocks.
int svd(double *a, int n, double *s, double *v, Method how, nuvmath::GslScope &gsl, bool &failed,
        const char *routine)
{
    nuvmath::Blocks b;
    const int floor = how.jacobi ? nuvmath::kFloorJacobi : nuvmath::kFloorGolubReinsch;
    if (!nuvmath::split_into_blocks(a, n, nuvmath::Part::full, floor, !how.jacobi, b, routine))
        return GSL_ENOMEM;  // an error handler took the failure: outputs untouched
    if (b.count > 1)
        return decompose_blocks(a, n, s, v, how, b, gsl, failed, routine);
    int status = decompose(a, n, s, v, how);
    if (gsl.failed(routine)) {
        failed = true;
        return status;
    }
    nuvmath::scale_back(s, n, b.k);
    return status;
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
    const size_t count = nuvmath::gsl_size(n);
    auto fail = [&] {
        fill_nan(a[0], count * count);
        fill_nan(s, count);
        fill_nan(v[0], count * count);
    };
    nuvmath::GslScope gsl;
    gsl_vector *work = gsl_vector_alloc(count);
    if (gsl.failed("svdGSLDest")) {
        fail();
        return;
    }
    bool failed = false;
    (void)svd(a[0], n, s, v[0], Method{false, work}, gsl, failed, "svdGSLDest");
    gsl_vector_free(work);
    if (failed || gsl.failed("svdGSLDest"))
        fail();
}

int svdGSLJacobiDest(double **a, int n, double *s, double **v)
{
    if (n <= 0)
        return n == 0 ? GSL_SUCCESS : GSL_EINVAL;
    nuvmath::GslScope gsl;
    bool failed = false;
    return svd(a[0], n, s, v[0], Method{true, NULL}, gsl, failed, "svdGSLJacobiDest");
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
