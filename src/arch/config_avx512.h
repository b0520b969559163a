// The AVX-512 code path: its vector interface (eight doubles), every block
// size of its kernels and the generator's lane types, in one place; the
// contract they meet is arch/contract.h. Its own code is compiled for
// AVX-512 F, DQ and VL without FMA (arch/target.h): multiplies and adds stay
// separate instructions. Everything here lives in nuvmath::arch::avx512, and
// the per-path bodies included after it are compiled into the avx512
// namespaces of their families (NUVMATH_PATH), so nothing compiled for
// AVX-512 can be merged at link time with another path's copy.
//
// Why the path pays on the machines it was tuned on: their cores execute
// 512-bit multiplies and adds at the same rate as 256-bit ones (measured:
// independent adds and multiplies retire about twice the flops of the AVX2
// path), and the 32 vector registers hold twice the accumulators.
#ifndef NUVMATH_ARCH_CONFIG_AVX512_H
#define NUVMATH_ARCH_CONFIG_AVX512_H

#include <immintrin.h>
#include <stdint.h>

#include "arch/target.h"

#define NUVMATH_PATH avx512

NUVMATH_TARGET_BEGIN(avx512)

namespace nuvmath::arch::avx512 {

struct Vec {
    using reg = __m512d;
    static constexpr int W = 8;  // doubles per vector
    static reg zero() { return _mm512_setzero_pd(); }
    static reg load(const double *p) { return _mm512_load_pd(p); }
    static reg loadu(const double *p) { return _mm512_loadu_pd(p); }
    static void store(double *p, reg x) { _mm512_store_pd(p, x); }
    static void storeu(double *p, reg x) { _mm512_storeu_pd(p, x); }
    static reg bcast(const double *p) { return _mm512_set1_pd(*p); }
    static reg mul(reg x, reg y) { return _mm512_mul_pd(x, y); }
    static reg add(reg x, reg y) { return _mm512_add_pd(x, y); }
    static reg sub(reg x, reg y) { return _mm512_sub_pd(x, y); }
    static reg div(reg x, reg y) { return _mm512_div_pd(x, y); }
    static reg and_(reg x, reg y) { return _mm512_and_pd(x, y); }
    // The first `lanes` (1 to 8) doubles at p, the others zero; memory past
    // them is not touched. The load is masked (a masked-off lane neither
    // faults nor reads); the store is split into plain 32-, 16- and 8-byte
    // stores, since a masked store measured several times slower than
    // plain ones on AMD cores (the rows of a rotated point set are three
    // lanes wide). The halves are taken with zero-masked extracts: GCC 12's
    // unmasked forms start from an "undefined" register written as
    // self-initialisation, which warns wherever they are inlined.
    struct part {
        __mmask8 mask;
        int lanes;
    };
    static part first(int lanes) { return {(__mmask8)((1u << lanes) - 1u), lanes}; }
    static reg load_part(const double *p, part m) { return _mm512_maskz_loadu_pd(m.mask, p); }
    static void store_part(double *p, reg x, part m)
    {
        if (m.lanes == 8) {
            _mm512_storeu_pd(p, x);
            return;
        }
        __m256d half = _mm512_maskz_extractf64x4_pd(0xf, x, 0);
        int done = 0;
        if (m.lanes >= 4) {
            _mm256_storeu_pd(p, half);
            half = _mm512_maskz_extractf64x4_pd(0xf, x, 1);
            done = 4;
        }
        __m128d quarter = _mm256_castpd256_pd128(half);
        if (m.lanes - done >= 2) {
            _mm_storeu_pd(p + done, quarter);
            quarter = _mm256_extractf128_pd(half, 1);
            done += 2;
        }
        if (m.lanes - done == 1)
            _mm_store_sd(p + done, quarter);
    }
};

// The generator's block operations (random/mt19937_words.h): sixteen 32-bit
// lanes.
struct Words {
    typedef uint32_t Lanes __attribute__((vector_size(64)));
    typedef int32_t SignedLanes __attribute__((vector_size(64)));
    typedef int32_t HalfSignedLanes __attribute__((vector_size(32)));
    typedef double HalfReals __attribute__((vector_size(64)));
};

// The product kernel (kernels/gemm_blocked.h), for the products and the LU
// update alike: an 8 x 16 register tile (sixteen of the thirty-two ZMM
// registers accumulate), blocks of 256 in l, 96 rows of A, 512 columns of B.
struct Product : Vec {
    static constexpr int tile_rows = 8, tile_cols = 16;
    static constexpr int depth_block = 256, row_block = 96, col_block = 512;
    // Shapes where packing cannot pay (kernels/gemm_blocked.h, direct):
    // at most thin_max columns, or both sides within small_max. Their
    // tiles read the factors in place: direct_rows x direct_vectors vectors
    // (sixteen accumulators), or direct_rows_narrow rows of one vector.
    static constexpr int thin_max = 8, small_max = 32;
    static constexpr int direct_rows = 8, direct_vectors = 2, direct_rows_narrow = 8;
    // Square products up to small_order are straight-line code, with at
    // most small_accumulators vectors of sums in registers at once.
    static constexpr int small_order = 8, small_accumulators = 16;
    // Products within small_max whose rows of C are at most row_vectors
    // vectors keep whole rows in registers (kernels/gemm_blocked.h,
    // whole_rows): up to row_accumulators vectors of sums, row_rows_max
    // rows, in a tile (32 columns: 6 rows of 4 vectors).
    static constexpr int row_vectors = 4, row_accumulators = 24, row_rows_max = 12;
    // Products of at most few_rows rows read B in place (kernels/
    // gemm_blocked.h, few_rows): strips of few_vectors vectors (24 sums in
    // registers), blocks of few_depth rows of B streaming side by side.
    static constexpr int few_rows = 8, few_vectors = 3, few_depth = 32;
};

// The LU factorisation (kernels/lu_blocked.h): narrowest panels factored
// column by column, and the largest triangle solved without halving it.
struct Lu : Product {
    static constexpr int panel_cols = 32, triangle_rows = 32;
};

// The inverse's many-column solves (kernels/lu_inverse_blocked.h): 12
// vectors of right-hand sides (96 columns) per block, forward tiles of 3 rows
// by 4 vectors. Each row of the back substitution reads the block's finished
// rows below it; twelve accumulators per broadcast measured 4 to 13 % faster
// than eight at n = 2000 on Zen 5 and faster in most runs at n = 1000
// (sixteen no better than twelve), though the block no longer fits L2 at
// n = 2000.
struct Inverse : Vec {
    static constexpr int block_vectors = 12, forward_vectors = 4, forward_rows = 3;
};

// The Cholesky factorisation (kernels/cholesky_blocked.h): tiles of 48 rows,
// six accumulators of eight lanes (see the AVX2 path for why six).
struct Cholesky : Vec {
    static constexpr int tile_rows = 48;
};

}  // namespace nuvmath::arch::avx512

NUVMATH_TARGET_END(avx512)

#endif
