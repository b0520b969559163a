// The AVX2 vector interface (four doubles) as the kernels' templates use it,
// and the product kernel's tile and block sizes on the AVX2 path.
// Include it only where AVX2 code generation is switched on (between
// "#pragma GCC push_options / target("avx2")" and the matching pop) and FMA
// is not: multiplies and adds must stay separate instructions. Internal
// linkage, as for the SSE2 interface.
#ifndef NUVMATH_KERNELS_SIMD_AVX2_H
#define NUVMATH_KERNELS_SIMD_AVX2_H

#include <immintrin.h>

namespace nuvmath::kernels {
namespace {

struct Avx2 {
    using reg = __m256d;
    static constexpr int W = 4;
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

// The product kernel (kernels/gemm_blocked.h) on this path, for the products
// and the LU update alike: a 4 x 8 register tile (eight of the sixteen YMM
// registers accumulate) and blocks of 256 in l, 96 rows, 512 columns.
struct Avx2Product : Avx2 {
    static constexpr int MR = 4, NR = 8;
    static constexpr int KC = 256, MC = 96, NC = 512;
};

}  // namespace
}  // namespace nuvmath::kernels

#endif
