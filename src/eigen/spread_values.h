// Eigenvalues and singular values of matrices outside the safe range
// (eigen/safe_range.h), to the relative accuracy that GSL's reduction leaves
// them, with nothing read as zero.
//
// The rule of safe_range.h reads as zero the elements that would stall GSL's
// QR iterations or keep its Golub-Reinsch SVD from converging; an eigenvalue
// or singular value that only those elements make is then lost. The
// reductions that precede those iterations (Householder tridiagonalisation,
// gsl_linalg_symmtd_decomp, and bidiagonalisation, gsl_linalg_bidiag_decomp)
// neither iterate nor fail, so the values are found here without the cut:
//  - the matrix is taken apart into the blocks its non-zero off-diagonal
//    elements couple (nothing cut; for the SVD, i and j coupled by a_ij or
//    a_ji), each scaled by its own power of two, which brings its largest
//    element to 2^(960 - bits of its order): high, so that as little as
//    possible underflows, and 2^60 below where a Sturm count's pivot would
//    overflow while still mattering;
//  - each block is reduced by GSL, and the values of the tridiagonal (for the
//    SVD, the eigenvalues of the Golub-Kahan form of the bidiagonal, zero
//    diagonal and off-diagonal d_0, f_0, d_1, f_1, ..., whose non-negative
//    half are the singular values) are found by bisection
//    (eigen/bisection.h), which resolves every one that the reduced matrix
//    determines to high relative accuracy, at any spread; a block of one
//    is its own value;
//  - the values are scaled back by each block's power of two.
// The wrappers solve the matrix by the rule first (GSL's values and
// vectors), and take these values instead only where GSL's lost one to the
// cut: a zero where the value of the same rank here is not, or a value that
// is not finite; the vectors stay GSL's. Taking them wherever anything was
// cut, or wherever GSL's value lies within what the cut elements can move it
// by, was measured to lose more than it gained: the reduction rounds a
// block's small values at the block's largest, which the rule's smaller
// blocks avoid. Where an element is infinite or NaN, or a reduction gives
// one, the wrappers keep GSL's values.
#ifndef NUVMATH_EIGEN_SPREAD_VALUES_H
#define NUVMATH_EIGEN_SPREAD_VALUES_H

namespace nuvmath {

// Values found by bisection, ascending, each with the logarithm of its
// magnitude taken in its block's frame (finite where the value underflows or
// overflows once scaled back; -Inf for a zero).
struct Spread {
    double *value = nullptr;
    double *log = nullptr;
    int *rank = nullptr;                     // scratch of take_if_lost
    bool alloc(int n, const char *routine);  // false: reported, a handler returned
    ~Spread();
    // Where the n given values (any order: GSL's, on the matrix with the
    // elements the rule read as zero) lost one of these, that is, where one
    // of them is infinite or NaN, or zero where the value of the same rank
    // here is not: these values in their places, rank for rank (so that
    // they keep the given order; equal given values take theirs in place
    // order, or the reverse where the array is descending), the sum of their
    // logarithms into *logs where given, and true. Otherwise false, nothing
    // changed.
    bool take_if_lost(double *values, int n, double *logs, bool descending);
};

// Whether any of the n values is zero or not finite: only then can
// Spread::take_if_lost take values, so only then are they worth finding.
bool may_have_lost(const double *values, int n);

// The eigenvalues of the n x n symmetric block (its diagonal and lower
// triangle read; the block itself is not changed) into values. Returns 1; 0
// where an element or a reduction is not finite; -1 where scratch could not
// be had (reported naming routine, a handler returned).
int spread_eigenvalues(const double *block, int n, Spread &values, const char *routine);

// The singular values of the n x n block into values (ascending); returns as
// spread_eigenvalues.
int spread_singular_values(const double *block, int n, Spread &values, const char *routine);

}  // namespace nuvmath

#endif
