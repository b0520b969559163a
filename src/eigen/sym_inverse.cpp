// Truncated inverses from eigen and singular value decompositions, and the reconstruction of
// a symmetric matrix from its eigenpairs. Both inverses keep a value x as
// 1/x only when x > tol (strictly; a NaN is dropped), so singular and
// ill-conditioned matrices get the inverse on the retained subspace.
#include "nuvmath.h"
#include "eigen/scratch.h"
#include "eigen/rebuild_product.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace {

inline double reciprocal_or_drop(double x, double tol) { return x > tol ? 1.0 / x : 0.0; }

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
    double **v = MatAlloc(n, n);
    double *s = nuvmath::alloc_doubles(n, "PseudoinvSymGSL");
    memcpy(u[0], a[0], block_bytes(n));
    svdGSLDest(u, n, s, v);
    for (int k = 0; k < n; k++)
        s[k] = reciprocal_or_drop(s[k], tol);
    // a has been read in full: ainv may be the same matrix.
    memset(ainv[0], 0, block_bytes(n));
    nuvmath::rebuild_product(ainv, v, s, u, n, false);
    free(s);
    MatDestroy(&u);
    MatDestroy(&v);
}

double InvSymEigenOp(double **ainv, double **a, int n, double *eval, double **evec, double tol)
{
    double **c = MatAlloc(n, n);
    memcpy(c[0], a[0], block_bytes(n));
    EigenGSLDest(c, n, eval, evec, 0);
    double ratio = eval[n - 1] / eval[0];
    for (int k = 0; k < n; k++)
        eval[k] = reciprocal_or_drop(eval[k], tol);
    memset(ainv[0], 0, block_bytes(n));
    nuvmath::rebuild_product(ainv, evec, eval, evec, n, true);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            ainv[i][j] = ainv[j][i];
    MatDestroy(&c);
    return ratio;
}

void EigenReconSym(double **a, double **evec, double *eval, int n)
{
    nuvmath::rebuild_product(a, evec, eval, evec, n, false);
}

}  // extern "C"
