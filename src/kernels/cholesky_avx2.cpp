// The factorisation on processors with AVX2: tiles of 16 rows, four
// accumulators of four lanes; multiplies and subtractions stay separate
// instructions (AVX2 without FMA, contraction off).
// Every system header comes before AVX2 code generation is switched on, so
// that no inline function of theirs is compiled for AVX2 here and then shared
// with the baseline path at link time.
#include <immintrin.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#pragma GCC push_options
#pragma GCC target("avx2")

#include "kernels/cholesky_blocked.h"
#include "kernels/simd_avx2.h"

namespace nuvmath::kernels {

namespace {

struct Avx2Cholesky : Avx2 {
    static constexpr int T = 16;
};

}  // namespace

int cholesky_rows_avx2(double *const *a, int n, double *p)
{
    return CholeskyRows<Avx2Cholesky>::run(a, n, p);
}

}  // namespace nuvmath::kernels

#pragma GCC pop_options
