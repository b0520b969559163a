// Eigenvalues of a symmetric tridiagonal matrix by bisection on Sturm counts,
// to high relative accuracy at any spread of magnitudes.
//
// The count of eigenvalues below x is the number of negative pivots q_i of
// T - x I: q_0 = d_0 - x, q_i = (d_i - x) - e_{i-1}^2 / q_{i-1}. The square
// is never formed where it would overflow or underflow: e^2 / q is taken as
// (e e) / q, (e / q) e or e (e / q), whichever keeps every intermediate in
// range, so each pivot is that of a matrix whose elements differ from T's by
// a few units in their last place, which moves each eigenvalue by no more
// than its relative condition allows; a zero pivot is taken as -2^-1074 (and
// an infinite one carries through as the limit it is). Each eigenvalue is
// found by its index: first halving the interval geometrically (the
// magnitude, down to the smallest subnormal) and then arithmetically, until
// its two ends are adjacent doubles; the end nearer zero is returned (an
// eigenvalue below the smallest subnormal is 0).
//
// The elements must be finite and their Gershgorin bound below 2^1021; a
// pivot that overflows counts as its limit, which is exact only where it is
// far beyond every other quantity (the callers keep the bound 2^60 below
// the overflow). No allocation; O(m) per count, about 65 counts per
// eigenvalue (at most 2400).
#ifndef NUVMATH_EIGEN_BISECTION_H
#define NUVMATH_EIGEN_BISECTION_H

namespace nuvmath {

// The eigenvalues with ascending indices first .. first + count - 1 (0 the
// smallest) of the m x m symmetric tridiagonal matrix with diagonal d[0 ..
// m) and off-diagonal e[0 .. m - 1), into out, ascending. d may be null for
// a zero diagonal.
void tridiagonal_eigenvalues(const double *d, const double *e, int m, int first, int count, double *out);

}  // namespace nuvmath

#endif
