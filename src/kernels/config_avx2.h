// The AVX2 code path: its vector interface (four doubles) and every block
// size of its kernels, in one place. Include it only after
// NUVMATH_AVX2_BEGIN (kernels/target_avx2.h), which switches AVX2 code
// generation on but not FMA: multiplies and adds stay separate instructions.
// Everything here lives in nuvmath::kernels::avx2, and the kernel templates
// included after it (NUVMATH_KERNEL_TARGET) are instantiated in that
// namespace too, so no function compiled for AVX2 can be merged at link time
// with the SSE2 path's copy and then run on a processor without AVX2.
#ifndef NUVMATH_KERNELS_CONFIG_AVX2_H
#define NUVMATH_KERNELS_CONFIG_AVX2_H

#include <immintrin.h>

#define NUVMATH_KERNEL_TARGET avx2

namespace nuvmath::kernels::avx2 {

struct Vec {
    using reg = __m256d;
    static constexpr int W = 4;  // doubles per vector
    static reg zero() { return _mm256_setzero_pd(); }
    static reg load(const double *p) { return _mm256_load_pd(p); }
    static reg loadu(const double *p) { return _mm256_loadu_pd(p); }
    static void store(double *p, reg x) { _mm256_store_pd(p, x); }
    static void storeu(double *p, reg x) { _mm256_storeu_pd(p, x); }
    static reg bcast(const double *p) { return _mm256_broadcast_sd(p); }
    static reg mul(reg x, reg y) { return _mm256_mul_pd(x, y); }
    static reg add(reg x, reg y) { return _mm256_add_pd(x, y); }
    static reg sub(reg x, reg y) { return _mm256_sub_pd(x, y); }
    static reg div(reg x, reg y) { return _mm256_div_pd(x, y); }
    static reg and_(reg x, reg y) { return _mm256_and_pd(x, y); }
};

// The product kernel (kernels/gemm_blocked.h), for the products and the LU
// update alike: a 4 x 8 register tile (eight of the sixteen YMM registers
// accumulate), blocks of 256 in l, 96 rows of A, 512 columns of B.
struct Product : Vec {
    static constexpr int tile_rows = 4, tile_cols = 8;
    static constexpr int depth_block = 256, row_block = 96, col_block = 512;
};

// The LU factorisation (kernels/lu_blocked.h): narrowest panels factored
// column by column, and the largest triangle solved without halving it.
struct Lu : Product {
    static constexpr int panel_cols = 32, triangle_rows = 32;
};

// The inverse's many-column solves (kernels/lu_inverse_blocked.h): 8 vectors
// of right-hand sides (32 columns) per block, forward tiles of 3 rows by 4
// vectors.
struct Inverse : Vec {
    static constexpr int block_vectors = 8, forward_vectors = 4, forward_rows = 3;
};

// The Cholesky factorisation (kernels/cholesky_blocked.h): tiles of 24 rows,
// six accumulators of four lanes. Each column step's sums run downward in k
// one after the other, so the independent chains of a tile are what hides
// the subtraction's latency: six measured clearly faster than four (0.36 ->
// 0.43 of dpotrf at n = 1000), eight no better.
struct Cholesky : Vec {
    static constexpr int tile_rows = 24;
};

}  // namespace nuvmath::kernels::avx2

#endif
