// The SSE2 vector interface (two doubles) of the baseline x86-64 code path,
// as the kernels' templates use it, and the product kernel's tile and block
// sizes on that path. Internal linkage: each file that includes this gets
// its own copy, compiled for its own target.
#ifndef NUVMATH_KERNELS_SIMD_SSE2_H
#define NUVMATH_KERNELS_SIMD_SSE2_H

#include <emmintrin.h>

namespace nuvmath::kernels {
namespace {

struct Sse2 {
    using reg = __m128d;
    static constexpr int W = 2;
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
};

// The product kernel (kernels/gemm_blocked.h) on this path, for the products
// and the LU update alike: a 4 x 4 register tile (eight accumulators of the
// sixteen XMM registers) and blocks of 256 in l, 64 rows, 2048 columns.
struct Sse2Product : Sse2 {
    static constexpr int MR = 4, NR = 4;
    static constexpr int KC = 256, MC = 64, NC = 2048;
};

}  // namespace
}  // namespace nuvmath::kernels

#endif
