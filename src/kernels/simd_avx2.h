// The AVX2 vector interface (four doubles) as the kernels' templates use it.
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
};

}  // namespace
}  // namespace nuvmath::kernels

#endif
