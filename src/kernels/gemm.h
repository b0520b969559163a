// The product kernel behind the library's dense matrix products.
//
// Every element of the result is formed exactly as the plain triple loop
// forms it: C[i][j] starts at 0.0 and receives, for l = 0, 1, ..., k-1 in
// increasing order, the rounded product a(i, l) * b(l, j) added to it (no
// fused multiply-add, no reassociation). Only the order in which different
// elements are computed changes: panels of A and B are copied into aligned
// buffers, a register tile of C accumulates over a block of l, and C is
// reloaded between blocks of l, so the bits match the plain loop exactly.
#ifndef NUVMATH_KERNELS_GEMM_H
#define NUVMATH_KERNELS_GEMM_H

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

// C (m x n) = a (m x k) * b (k x n) as described above; with k = 0 every
// formed element becomes 0.0. C must not share storage with either factor.
// Scratch buffers come from malloc; when none can be had the product is
// formed by the plain loop instead, with the same result. Dimensions <= 0
// form nothing (k <= 0 zeroes C).
void gemm(double *const *C, int m, int n, int k, Operand a, Operand b, Region part);

// The code paths gemm selects among when the library is loaded (IFUNC): the
// baseline x86-64 one (SSE2) and the AVX2 one. Tests call them directly; the
// AVX2 path may only be called where cpu_has_avx2() (kernels/cpu.h) holds.
void gemm_baseline(double *const *C, int m, int n, int k, Operand a, Operand b, Region part);
void gemm_avx2(double *const *C, int m, int n, int k, Operand a, Operand b, Region part);

// The plain loop, needing no scratch memory: the fallback of both paths.
void gemm_plain(double *const *C, int m, int n, int k, Operand a, Operand b, Region part);

}  // namespace nuvmath::kernels

#endif
