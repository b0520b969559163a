// The product kernel behind the library's dense matrix products.
//
// Every element of the result is formed exactly as the plain triple loop
// forms it: C[i][j] starts at 0.0 (or at its current value) and receives, for
// l = 0, 1, ..., k-1 in increasing order, the rounded product a(i, l) * b(l, j)
// added to it (no fused multiply-add, no reassociation). Only the order in
// which different elements are computed changes. Large shapes copy panels of
// A and B into aligned buffers and accumulate a register tile of C over a
// block of l, reloading C between blocks; thin and small shapes (few rows or
// columns, or a small result) read the factors in place and keep each
// element's sum in a register (kernels/gemm_blocked.h). Either way the bits
// match the plain loop exactly.
#ifndef NUVMATH_KERNELS_GEMM_H
#define NUVMATH_KERNELS_GEMM_H

#include "arch/paths.h"

namespace nuvmath::kernels {

// One factor as the product reads it. Element (i, l) of the factor is
// rows[i][l], or rows[l][i] when trans is set; when scale is not null it is
// that element times scale[l], the product rounded before it is used (this is
// how U*diag(S) and diag(s)-weighted reconstructions enter the product).
// Only the row pointers are used: rows need not be contiguous. The scale is
// honoured for the first factor only; the second's must be null.
struct Operand {
    double *const *rows;
    bool trans;
    const double *scale;
};

// Which elements of C are formed: all of them, or only those with j <= i
// (the others are neither read nor written).
enum class Region { full, lower };

// Where each element's sum starts: at 0.0 (C is only written), or at the
// value C holds on entry (C += a*b, for callers that clear C their own way).
enum class Start { zero, current };

// C (m x n) = a (m x k) * b (k x n), or C += a * b, as described above; with
// k = 0 every formed element becomes 0.0 (Start::zero) or is left as it is
// (Start::current). C must not share storage with either factor. Scratch
// buffers come from malloc; when none can be had, or when C's rows are not
// disjoint (rows_apart below), the product is formed by the plain loop
// instead, element after element in row order, which is then the defined
// result. Dimensions <= 0 form nothing.
void gemm(double *const *C, int m, int n, int k, const Operand &a, const Operand &b, Region part, Start start = Start::zero);

// The code paths gemm selects among when the library is loaded (IFUNC), one
// namespace each, one per entry of arch/paths.h (sse2 on any x86-64). Tests
// call them directly, each only where its path's test holds. scalar::gemm is
// the plain loop, needing no scratch memory: the fallback of them all.
NUVMATH_PER_PATH(void gemm(double *const *C, int m, int n, int k, const Operand &a, const Operand &b, Region part,
                           Start start = Start::zero);)
namespace scalar {
void gemm(double *const *C, int m, int n, int k, const Operand &a, const Operand &b, Region part, Start start = Start::zero);
}

// True when the m rows of n doubles starting at rows[0], rows[1], ... lie in
// storage of their own, in ascending or in descending address order, as the
// rows of any matrix do. The blocked paths keep partial sums of several
// elements apart and store them later; that equals the element-by-element
// order only when no two elements share a double, so they check this first.
// (Defined with the plain loop, outside any file compiled for AVX2.)
bool rows_apart(double *const *rows, int m, int n);

}  // namespace nuvmath::kernels

#endif
