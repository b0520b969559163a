// The factorisation kernel behind the library's cholesky: a = L*L^T for a
// symmetric positive definite a, row by row with indices from 0, as
//
//   for i = 0 .. n-1, for j = i .. n-1:
//     sum = a[i][j]; for k = i-1 down to 0: sum = sum - a[i][k]*a[j][k]
//     j = i: p[i] = sqrt(sum) if sum > 0, otherwise the factorisation fails
//     j > i: a[j][i] = sum / p[i]
//   then a[i][j] = 0.0 for every j > i.
//
// Each element sees exactly that sequence of operations; the downward inner
// sum is what forbids the usual right-looking update, so the fast paths are
// left-looking: a tile of rows of L is formed one column at a time, each
// row's sum running downward in its own vector lane over a copy of the tile's
// earlier columns, and the row i whose element is being formed is broadcast.
#ifndef NUVMATH_KERNELS_CHOLESKY_H
#define NUVMATH_KERNELS_CHOLESKY_H

#include "arch/paths.h"

namespace nuvmath::kernels {

// Returns -1 when every diagonal sum is greater than zero: L's off-diagonal
// elements are then in a's strict lower triangle, its diagonal in p[0..n-1],
// a's diagonal is unchanged and its strict upper triangle zero. Otherwise
// returns the first row i whose diagonal sum is zero, negative or NaN; a and
// p then hold partial results in no fixed state (the library ends the
// process there). Only a[i][j] is used: rows need not be contiguous. Scratch
// comes from malloc; without it, or when rows overlap, the plain loop runs
// instead, with the same result.
int cholesky_rows(double *const *a, int n, double *p);

// The code paths selected when the library is loaded (IFUNC), one namespace
// each (arch/paths.h); tests call them directly, each only where its path's
// test holds. scalar's is the loop above as written, needing no scratch
// memory: the fallback of the others.
NUVMATH_PER_PATH(int cholesky_rows(double *const *a, int n, double *p);)
namespace scalar {
int cholesky_rows(double *const *a, int n, double *p);
}

}  // namespace nuvmath::kernels

#endif
