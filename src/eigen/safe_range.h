// The ranges of magnitudes in which GSL's decompositions are safe, and how a
// matrix outside them is brought into them without losing what GSL would
// compute right.
//
// GSL's symmetric QR never ends when a 2 x 2 block of zeros on the diagonal
// meets an off-diagonal element whose square underflows (from elements of
// about 2^-511; its shift comes out zero and nothing moves). Its SVDs fail
// where products of squares overflow (Golub-Reinsch from elements of about
// 2^250 at n = 50, one-sided Jacobi from 2^511: NaN, or GSL's error handler,
// by default an abort) and, for Jacobi, where column norms underflow (below
// about 2^-517: U with +-inf). Between those ends each decomposition is
// homogeneous: GSL's result for 2^k A is, bit for bit, 2^k times its
// eigenvalues or singular values for A and the same vectors (measured on
// thousands of random matrices of order 1 to 50).
//
// GSL's Golub-Reinsch SVD also fails to converge (GSL_EMAXITER, by default an
// abort) on some matrices whose elements span more than about 2^425, at any
// scale: a block of singular values far below the largest that it neither
// resolves nor sets aside (measured on the random search: failures with
// spreads from 2^429 up; a diagonal element of 2^-1100 of its block's
// largest beside couplings of 2^-200 of it, too).
//
// Rule. A matrix whose finite non-zero elements (in the part GSL reads) all
// lie in the safe range [2^-300, 2^150] reaches GSL exactly as it is. Any
// other matrix is taken apart as follows, with a floor 2^f per method: f =
// -449 for the symmetric QR (the squares of kept elements stay normal) and
// the Jacobi SVD (column norms stay far above 2^-517), f = -270 for
// Golub-Reinsch (the spread of a block stays below 2^420).
//  1. An off-diagonal element below 2^(f - 149) of the largest element of
//     its row or of its column is read as zero: it moves no eigenvalue or
//     singular value by more than that fraction of the row's or column's
//     size, and GSL resolves nothing finer than 2^-52 of it.
//  2. The rows and columns that the remaining non-zero off-diagonal elements
//     couple form blocks (for the SVD, i and j are coupled by a_ij or a_ji):
//     the matrix is, after a symmetric permutation, the direct sum of these
//     blocks, and its eigenvalues or singular values are exactly theirs.
//  3. Each block with elements outside the safe range is scaled by its own
//     power of two 2^k, which brings its largest finite element into
//     [2^149, 2^150); one inside it is left as it is. An off-diagonal element
//     below 2^f once so scaled (whether or not the block is; a chain of
//     couplings each within the first test's reach) is read as zero, and
//     the blocks are formed again.
//  4. For Golub-Reinsch only, which does not always converge with one: a
//     diagonal element of a block of two or more that is subnormal once so
//     scaled, or below 2^f once so scaled and below 2^(f - 149) of the largest
//     off-diagonal element of its row or column (it moves no singular value
//     by more than 2^(f - 149) of the block's largest).
// No other diagonal element is read as zero, so a diagonal or
// block-diagonal matrix is solved exactly at any spread of scales: every
// block reaches GSL inside the safe range. A matrix that stays one block is
// scaled in place; one of several blocks is solved block by block on
// gathered copies, and the results are put together: the eigenvalues or
// singular values scaled back by each block's 2^-k, exactly where they do
// not underflow, the vectors placed in the rows of their block (zero in the
// others), then the whole ordered as the routine orders its result. No
// square root of the matrix is taken, so any power of two serves. Infinite
// and NaN elements couple like any non-zero element and are left as they
// are.
//
// What remains (measured against mpmath on the random search of
// tests/eigen/search, compare.py): a tiny eigenvalue or singular value that
// only the couplings far below the floor make, as in a zero-diagonal block
// whose elements span more than 2^600, comes out 0 (GSL on the unscaled
// matrix may resolve it, where it does not hang or fail); and a block solved
// alone can give GSL's rounding-level value where the whole matrix happened
// to give an exact 0.
#ifndef NUVMATH_EIGEN_SAFE_RANGE_H
#define NUVMATH_EIGEN_SAFE_RANGE_H

namespace nuvmath {

constexpr int kSafeLow = -300;  // the safe range is [2^kSafeLow, 2^kSafeHigh]
constexpr int kSafeHigh = 150;
// The floor f of the rule, per method: where a block's kept elements may
// reach once scaled.
constexpr int kFloorSymmetricQR = -449;   // squares stay normal: 2^-898
constexpr int kFloorJacobi = -449;        // column norms stay far above 2^-517
constexpr int kFloorGolubReinsch = -270;  // a spread below 2^420, where it converges

// The part of an n x n row-major block that is read: the diagonal and lower
// triangle (what GSL's symmetric solvers read; the strict upper triangle is
// never touched) or every element.
enum class Part { lower, full };

// How a matrix reaches GSL.
struct Blocks {
    int count = 0;           // 0: as it is; 1: as one block, scaled in place by 2^k
    int k = 0;               // that block's scale
    int *order = nullptr;    // count > 1: the indices, block after block, ascending in each
    int *start = nullptr;    // count > 1: block b is order[start[b]] ... order[start[b + 1] - 1]
    int *scale = nullptr;    // count > 1: block b's scale k
    int *storage = nullptr;  // what the three arrays live in
    ~Blocks();
};

// Applies the rule with floor 2^floor (the diagonal test of the first rule
// where cut_diagonal) to the n x n row-major block (n > 0): reads the
// elements that the rule reads as zero as zero (in the block itself) and,
// where the matrix stays one block, scales it in place. Returns false when its scratch
// could not be had (a host's error handler took the failure and returned;
// the block is then as it was).
bool split_into_blocks(double *block, int n, Part part, int floor, bool cut_diagonal, Blocks &b,
                       const char *routine);

// Block bi of b, gathered from the n x n block: its m x m elements, each
// times 2^scale[bi], row-major at out (the strict upper triangle mirrored
// from the lower for Part::lower). Returns m.
int gather_block(const double *block, int n, Part part, const Blocks &b, int bi, double *out);

// v[i] = v[i] * 2^-k for i < n.
void scale_back(double *v, int n, int k);

// sum += ln|v[i] * 2^-k| for i < n, each taken as ln|v[i]| - k ln 2 so that
// it is finite where v[i] * 2^-k overflows or underflows (ln|v[i]| alone for
// k = 0).
void add_log_magnitudes(const double *v, int n, int k, double &sum);

// Scratch for the assembly of blocks: count ints, reported as the library's
// arrays are when they cannot be had (NULL only when a handler returned).
int *alloc_ints(int count, const char *routine);

// n*n*squares doubles, the count an int product that is refused as exhausted
// memory where it overflows; NULL as for alloc_ints.
double *alloc_squares(int n, int squares, const char *routine);

}  // namespace nuvmath

#endif
