// The SSE2 code path, which every x86-64 processor runs: its vector
// interface (two doubles), every block size of its kernels and the
// generator's lane types, in one place; the contract they meet is
// arch/contract.h. Everything here lives in nuvmath::arch::sse2, and the
// per-path bodies included after it (kernels/instantiate.h,
// random/mt19937_instantiate.h) are compiled into the sse2 namespaces of
// their families (NUVMATH_PATH), so no function compiled for this path can be
// merged at link time with one compiled for another.
#ifndef NUVMATH_ARCH_CONFIG_SSE2_H
#define NUVMATH_ARCH_CONFIG_SSE2_H

#include <emmintrin.h>
#include <stdint.h>

#include "arch/target.h"

#define NUVMATH_PATH sse2

NUVMATH_TARGET_BEGIN(sse2)

namespace nuvmath::arch::sse2 {

struct Vec {
    using reg = __m128d;
    static constexpr int W = 2;  // doubles per vector
    static reg zero() { return _mm_setzero_pd(); }
    static reg load(const double *p) { return _mm_load_pd(p); }
    static reg loadu(const double *p) { return _mm_loadu_pd(p); }
    static void store(double *p, reg x) { _mm_store_pd(p, x); }
    static void storeu(double *p, reg x) { _mm_storeu_pd(p, x); }
    static reg bcast(const double *p) { return _mm_load1_pd(p); }
    static reg mul(reg x, reg y) { return _mm_mul_pd(x, y); }
    static reg add(reg x, reg y) { return _mm_add_pd(x, y); }
    static reg sub(reg x, reg y) { return _mm_sub_pd(x, y); }
    static reg div(reg x, reg y) { return _mm_div_pd(x, y); }
    static reg and_(reg x, reg y) { return _mm_and_pd(x, y); }
    // The first `lanes` (1 or 2) doubles at p, the others zero; memory past
    // them is not touched.
    using part = int;
    static part first(int lanes) { return lanes; }
    static reg load_part(const double *p, part lanes) { return lanes >= 2 ? _mm_loadu_pd(p) : _mm_load_sd(p); }
    static void store_part(double *p, reg x, part lanes)
    {
        if (lanes >= 2)
            _mm_storeu_pd(p, x);
        else
            _mm_store_sd(p, x);
    }
};

// The generator's block operations (random/mt19937_words.h): four 32-bit
// lanes.
struct Words {
    typedef uint32_t Lanes __attribute__((vector_size(16)));
    typedef int32_t SignedLanes __attribute__((vector_size(16)));
    typedef int32_t HalfSignedLanes __attribute__((vector_size(8)));
    typedef double HalfReals __attribute__((vector_size(16)));
};

// The product kernel (kernels/gemm_blocked.h), for the products and the LU
// update alike: a 4 x 4 register tile (eight accumulators of the sixteen XMM
// registers), blocks of 256 in l, 64 rows of A, 2048 columns of B.
struct Product : Vec {
    static constexpr int tile_rows = 4, tile_cols = 4;
    static constexpr int depth_block = 256, row_block = 64, col_block = 2048;
    // Shapes where packing cannot pay (kernels/gemm_blocked.h, direct):
    // at most thin_max columns, or both sides within small_max. Their
    // tiles read the factors in place: direct_rows x direct_vectors vectors,
    // or twice the rows when one vector spans the tile.
    static constexpr int thin_max = 8, small_max = 32;
    // Square products up to small_order are straight-line code, with at
    // most small_accumulators vectors of sums in registers at once.
    static constexpr int small_order = 8, small_accumulators = 8;
    static constexpr int direct_rows = 4, direct_vectors = 2, direct_rows_narrow = 8;
    // Products within small_max whose rows of C are at most row_vectors
    // vectors keep whole rows in registers (kernels/gemm_blocked.h,
    // whole_rows): up to row_accumulators vectors of sums, row_rows_max
    // rows, in a tile.
    static constexpr int row_vectors = 4, row_accumulators = 8, row_rows_max = 8;
    // Products of at most few_rows rows read B in place (kernels/
    // gemm_blocked.h, few_rows): strips of few_vectors vectors (eight sums
    // in registers), blocks of few_depth rows of B streaming side by side.
    // Eight rows of one vector measured slower than the packed tiles at 8 x
    // 4000 x 4000 x 1000 (13 against 9 ms on AVX2): with 16 registers the
    // broadcasts of A outnumber the loads of B, so eight rows stay packed.
    static constexpr int few_rows = 4, few_vectors = 2, few_depth = 32;
};

// The LU factorisation (kernels/lu_blocked.h): narrowest panels factored
// column by column, and the largest triangle solved without halving it.
struct Lu : Product {
    static constexpr int panel_cols = 32, triangle_rows = 32;
};

// The inverse's many-column solves (kernels/lu_inverse_blocked.h): 8 vectors
// of right-hand sides (16 columns) per block, forward tiles of 3 rows by 4
// vectors.
struct Inverse : Vec {
    static constexpr int block_vectors = 8, forward_vectors = 4, forward_rows = 3;
};

// The Cholesky factorisation (kernels/cholesky_blocked.h): tiles of 8 rows,
// four accumulators of two lanes.
struct Cholesky : Vec {
    static constexpr int tile_rows = 8;
};

}  // namespace nuvmath::arch::sse2

NUVMATH_TARGET_END(sse2)

#endif
