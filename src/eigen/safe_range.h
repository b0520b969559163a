// The ranges of magnitudes in which GSL's decompositions are safe, and the
// one exact rescaling that brings any matrix into them.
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
// abort) on some matrices whose elements span more than about 2^450, at any
// scale: a block of singular values below 2^-450 of the largest that it
// neither resolves nor sets aside.
//
// Rule: a matrix whose finite non-zero elements all lie in the safe range
// [2^-300, 2^150] reaches GSL exactly as it is. Any other matrix is
// multiplied by the power of two 2^k that brings its largest finite element
// into [2^149, 2^150), and every element that is then below 2^-300 (below
// 2^-449 of the largest) is read as zero: such an element changes no
// eigenvalue or singular value by more than n 2^-449 times the norm, far
// below the rounding of the largest (2^-52 of it). The squares of the kept
// elements are normal numbers, and each end of the range lies 100 binary
// orders or more inside the magnitudes at which a routine was measured to
// fail. The results are scaled back by 2^-k, exactly where they do not
// underflow; eigenvectors, singular vectors and what is built from them alone
// do not depend on the scale. No square root of the matrix is taken, so any
// power of two serves. Infinite and NaN elements are left as they are.
//
// What remains: on about 2 in 10^4 of the random search's matrices (orders 2
// to 50, elements spread over the whole double range, tests/eigen/search)
// the Golub-Reinsch SVD still fails to converge after the scaling, at every
// scale; each has kept elements of about 2^-390 to 2^-450 of the largest.
// Only reading far larger elements as zero would avoid it.
#ifndef NUVMATH_EIGEN_SAFE_RANGE_H
#define NUVMATH_EIGEN_SAFE_RANGE_H

namespace nuvmath {

constexpr int kSafeLow = -300;  // the safe range is [2^kSafeLow, 2^kSafeHigh]
constexpr int kSafeHigh = 150;

enum class Part { lower, full };

// Applies the rule to the n x n row-major block: to its diagonal
// and lower triangle (what GSL's symmetric solvers read; the strict upper
// triangle is never touched) or to every element. Returns k, 0 where the
// block is left as it is.
int scale_into_safe_range(double *block, int n, Part part);

// v[i] = v[i] * 2^-k for i < n.
void scale_back(double *v, int n, int k);

}  // namespace nuvmath

#endif
