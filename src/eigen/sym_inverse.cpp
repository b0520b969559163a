// Truncated inverses from eigen and singular value decompositions, and the reconstruction of
// a symmetric matrix from its eigenpairs. Both inverses keep a value x as
// 1/x only when x > tol (strictly; a NaN is dropped), so singular and
// ill-conditioned matrices get the inverse on the retained subspace.
//
// The O(n^3) rebuilding products L*diag(d)*R^T go to the library's product
// kernel (kernels/gemm.h): element (i, j) is, for k ascending,
//     out[i][j] = (d[k] * L[i][k]) * R[j][k] + out[i][j],
// the scaled factor rounded first, exactly as the kernel forms
// a(i, k) * b(k, j) with a = L scaled by d and b = R transposed. The
// inverses clear their output's block first and add to the elements as they
// stand; the reconstruction starts each element from 0.0.
#include "nuvmath.h"
#include "common/gsl_route.h"
#include "common/scratch_or_fail.h"
#include "kernels/gemm.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace {

inline double reciprocal_or_drop(double x, double tol) { return x > tol ? 1.0 / x : 0.0; }

// out (n x n, the part given) gets L*diag(d)*R^T, starting as given.
inline void rebuild(double **out, double **L, const double *d, double **R, int n, nuvmath::kernels::Region part,
                    nuvmath::kernels::Start start)
{
    using nuvmath::kernels::Operand;
    nuvmath::kernels::gemm(out, n, n, n, Operand{L, false, d}, Operand{R, true, nullptr}, part, start);
}

// The n*n element block of a contiguous matrix, in bytes (n*n fits an int for
// any matrix MatAlloc can make).
inline size_t block_bytes(int n)
{
    return static_cast<size_t>(static_cast<ptrdiff_t>(n) * n) * sizeof(double);
}

}  // namespace

extern "C" {

void PseudoinvSymGSL(double **a, double **ainv, int n, double tol)
{
    double **u = MatAlloc(n, n);
    double **v = u == NULL ? NULL : MatAlloc(n, n);
    double *s = v == NULL ? NULL : nuvmath::alloc_doubles(n, "PseudoinvSymGSL");
    if (s == NULL) {  // an error handler took the failure: ainv untouched
        MatDestroy(&u);
        MatDestroy(&v);
        return;
    }
    memcpy(u[0], a[0], block_bytes(n));
    nuvmath::GslScope gsl;
    svdGSLDest(u, n, s, v);
    if (gsl.failed("PseudoinvSymGSL")) {  // reported by svdGSLDest: ainv untouched
        free(s);
        MatDestroy(&u);
        MatDestroy(&v);
        return;
    }
    for (int k = 0; k < n; k++)
        s[k] = reciprocal_or_drop(s[k], tol);
    // a has been read in full: ainv may be the same matrix.
    memset(ainv[0], 0, block_bytes(n));
    rebuild(ainv, v, s, u, n, nuvmath::kernels::Region::full, nuvmath::kernels::Start::current);
    free(s);
    MatDestroy(&u);
    MatDestroy(&v);
}

double InvSymEigenOp(double **ainv, double **a, int n, double *eval, double **evec, double tol)
{
    double **c = MatAlloc(n, n);
    if (c == NULL)  // an error handler took the failure: outputs untouched
        return __builtin_nan("");
    memcpy(c[0], a[0], block_bytes(n));
    nuvmath::GslScope gsl;
    EigenGSLDest(c, n, eval, evec, 0);
    if (gsl.failed("InvSymEigenOp")) {  // reported: eval, evec NaN, ainv untouched
        MatDestroy(&c);
        return __builtin_nan("");
    }
    // With no eigenvalues (n = 0) there is no ratio to form: NaN.
    double ratio = __builtin_nan("");
    if (n > 0)
        ratio = eval[n - 1] / eval[0];
    for (int k = 0; k < n; k++)
        eval[k] = reciprocal_or_drop(eval[k], tol);
    memset(ainv[0], 0, block_bytes(n));
    rebuild(ainv, evec, eval, evec, n, nuvmath::kernels::Region::lower, nuvmath::kernels::Start::current);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            ainv[i][j] = ainv[j][i];
    MatDestroy(&c);
    return ratio;
}

void EigenReconSym(double **a, double **evec, double *eval, int n)
{
    rebuild(a, evec, eval, evec, n, nuvmath::kernels::Region::full, nuvmath::kernels::Start::zero);
}

}  // extern "C"
