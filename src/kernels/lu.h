// The kernels behind the library's LU decomposition and inversion.
//
// lu_columns is Crout's column loop of ludcmp, run after the scaling pass
// has left the implicit scale factors in scale[] (1 / largest magnitude of
// each row) and 1.0 in *parity. With indices from 0 and imax starting at 0
// and carried from one column to the next, for j = 0 .. n-1:
//
//   for i < j:  sum = a[i][j]; for k = 0 .. i-1: sum = sum - a[i][k]*a[k][j]
//   for i >= j: sum = a[i][j]; for k = 0 .. j-1: sum = sum - a[i][k]*a[k][j]
//               t = scale[i]*|sum|; if t >= big (from 0.0): big = t, imax = i
//   (each sum is stored back into a[i][j])
//   if imax != j: exchange rows imax and j across all n columns, negate
//                 *parity, scale[imax] = scale[j]
//   index[j] = imax; a zero a[j][j] becomes 1e-15
//   if j < n-1: f = 1.0/a[j][j]; a[i][j] = a[i][j]*f for i > j
//
// Every path gives every element exactly that sequence of floating-point
// operations, one rounded product subtracted at a time in increasing k.
//
// The fast paths factor right-looking and blocked (recursive halving of the
// columns, matrix-product updates, narrow panels factored in a contiguous
// copy). An element then still receives its subtractions in increasing k, and
// an exchange moves two rows that have received the same updates, as Crout's
// exchanges do -- except in a column where no candidate qualifies (all t are
// NaN, as zero or NaN rows make them) while the carried imax is a row above j:
// Crout then exchanges row j with a finished row whose later columns it has
// not touched yet, which a right-looking order has. Every later element holds
// a partial sum there, the first terms of its own sequence, so the fast paths
// then continue Crout's loop itself from the start of that panel, each sum
// from where the blocked steps left it (they keep count, per column); the
// result is the same bit for bit either way.
#ifndef NUVMATH_KERNELS_LU_H
#define NUVMATH_KERNELS_LU_H

#include "arch/paths.h"

namespace nuvmath::kernels {

// The end of Crout's step for column j, once the pivot search has chosen
// imax: the exchange of rows imax and j across all n columns (with *parity
// negated and scale[imax] = scale[j]), index[j], a zero pivot made 1e-15,
// and the division of the column below the pivot. Returns whether rows were
// exchanged, for a caller that follows rows of its own. The plain loop and
// the fast paths' continuation of it (kernels/lu_blocked.h) both take this
// one step, compiled here for every processor: neither runs it often enough
// for its width to matter.
inline bool lu_pivot_step(double *const *a, int n, int j, int imax, double *scale, int *index, double *parity)
{
    const bool exchanged = imax != j;
    if (exchanged) {
        double *rm = a[imax], *rj = a[j];
        for (int k = 0; k < n; k++) {
            const double t = rm[k];
            rm[k] = rj[k];
            rj[k] = t;
        }
        *parity = -*parity;
        scale[imax] = scale[j];
    }
    index[j] = imax;
    if (a[j][j] == 0.0)
        a[j][j] = 1e-15;
    if (j < n - 1) {
        const double f = 1.0 / a[j][j];
        for (int i = j + 1; i < n; i++)
            a[i][j] = a[i][j] * f;
    }
    return exchanged;
}

// The column loop above on an n x n matrix a (only a[i][j] is used; rows need
// not be contiguous), scale (n entries, changed as stated), index (n entries,
// written) and *parity (1.0 on entry). Scratch comes from malloc; without it
// the plain loop runs, with the same result. Prints nothing.
void lu_columns(double *const *a, int n, double *scale, int *index, double *parity);

// The code paths selected when the library is loaded (IFUNC), one namespace
// each (arch/paths.h); tests call them directly, each only where its path's
// test holds. scalar's is the loop as written (the finished part of column j
// gathered in pieces, the sums still one term at a time in increasing k),
// needing no scratch memory.
NUVMATH_PER_PATH(void lu_columns(double *const *a, int n, double *scale, int *index, double *parity);)
namespace scalar {
void lu_columns(double *const *a, int n, double *scale, int *index, double *parity);
}

// lubksb's substitution: b (n entries) becomes the solution from the factors
// a and index. With first = -1, for i = 0 .. n-1: p = index[i]; sum = b[p];
// b[p] = b[i]; if first >= 0, sum = sum - a[i][j]*b[j] for j = first .. i-1,
// else first = i when sum != 0.0 (NaN counts as nonzero); b[i] = sum. Then
// for i = n-1 down to 0: sum = b[i]; sum = sum - a[i][j]*b[j] for
// j = i+1 .. n-1; b[i] = sum / a[i][i].
void lu_solve(double *const *a, int n, const int *index, double *b);

// The columns of the inverse from ludcmp's factors: for j = 0 .. n-1, column
// j of y becomes lu_solve applied to the j-th column of the identity
// (a column of 0.0 with 1.0 at entry j), bit for bit. col is n doubles of
// scratch that the plain loop works in. y must not share storage with a.
//
// The fast paths solve many columns at once, one column per vector lane.
// When every index[i] >= i (always, unless a carried pivot row was
// exchanged), the exchanges only permute the right-hand side, so column j is
// the unit vector at the position q that the permutation gives it, its
// forward substitution starts at row q (the entries above stay 0.0 with no
// subtraction) and runs over k = q .. i-1; columns are grouped by q, and a
// lane whose q is still ahead has its products masked to +0.0, which leaves
// its sum exactly as it is. Otherwise every column is solved by the plain
// substitution. Scratch comes from malloc; without it the plain loop runs.
void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col);
NUVMATH_PER_PATH(void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col);)
namespace scalar {
void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col);
}

}  // namespace nuvmath::kernels

#endif
