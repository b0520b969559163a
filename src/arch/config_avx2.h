// The AVX2 code path: its vector interface (four doubles), every block size
// of its kernels and the generator's lane types, in one place; the contract
// they meet is arch/contract.h. Its own code is compiled for AVX2 without
// FMA (arch/target.h): multiplies and adds stay separate instructions.
// Everything here lives in nuvmath::arch::avx2, and the per-path bodies
// included after it (kernels/instantiate.h, random/mt19937_instantiate.h)
// are compiled into the avx2 namespaces of their families (NUVMATH_PATH),
// so no function compiled for AVX2 can be merged at link time with the SSE2
// path's copy and then run on a processor without AVX2.
#ifndef NUVMATH_ARCH_CONFIG_AVX2_H
#define NUVMATH_ARCH_CONFIG_AVX2_H

#include <immintrin.h>
#include <stdint.h>

#include "arch/target.h"

#define NUVMATH_PATH avx2

NUVMATH_TARGET_BEGIN(avx2)

namespace nuvmath::arch::avx2 {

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
    // The first `lanes` (1 to 4) doubles at p, the others zero; memory past
    // them is not touched. The load is masked (a masked lane does not fault);
    // the store is split into plain 16- and 8-byte stores, since a masked
    // store costs several times a plain one on AMD cores.
    struct part {
        __m256i mask;
        int lanes;
    };
    static part first(int lanes)
    {
        return {_mm256_set_epi64x(lanes > 3 ? -1 : 0, lanes > 2 ? -1 : 0, lanes > 1 ? -1 : 0, -1), lanes};
    }
    static reg load_part(const double *p, part m) { return _mm256_maskload_pd(p, m.mask); }
    static void store_part(double *p, reg x, part m)
    {
        const __m128d lo = _mm256_castpd256_pd128(x);
        switch (m.lanes) {
        case 1: _mm_store_sd(p, lo); break;
        case 2: _mm_storeu_pd(p, lo); break;
        case 3:
            _mm_storeu_pd(p, lo);
            _mm_store_sd(p + 2, _mm256_extractf128_pd(x, 1));
            break;
        default: _mm256_storeu_pd(p, x); break;
        }
    }
};

// The generator's block operations (random/mt19937_words.h): eight 32-bit
// lanes.
struct Words {
    typedef uint32_t Lanes __attribute__((vector_size(32)));
    typedef int32_t SignedLanes __attribute__((vector_size(32)));
    typedef int32_t HalfSignedLanes __attribute__((vector_size(16)));
    typedef double HalfReals __attribute__((vector_size(32)));
};

// The product kernel (kernels/gemm_blocked.h), for the products and the LU
// update alike: a 4 x 8 register tile (eight of the sixteen YMM registers
// accumulate), blocks of 256 in l, 96 rows of A, 512 columns of B.
struct Product : Vec {
    static constexpr int tile_rows = 4, tile_cols = 8;
    static constexpr int depth_block = 256, row_block = 96, col_block = 512;
    // Shapes where packing cannot pay (kernels/gemm_blocked.h, direct):
    // at most thin_max columns, or both sides within small_max. Their
    // tiles read the factors in place: direct_rows x direct_vectors vectors
    // (eight accumulators), or twice the rows when one vector spans the tile.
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

}  // namespace nuvmath::arch::avx2

NUVMATH_TARGET_END(avx2)

#endif
