// The product on processors with AVX2: vectors of four doubles and the AVX2
// path's tile and blocks (Avx2Product, kernels/simd_avx2.h). Multiplies and
// adds stay separate instructions (this file is compiled for AVX2 alone, not
// FMA, and with contraction off), so the rounding is that of the plain loop;
// on cores with separate multiply and add pipes the pair still issues at
// full rate.
// Every system header comes before AVX2 code generation is switched on, so
// that no inline function of theirs is compiled for AVX2 here and then shared
// with the baseline path at link time.
#include <immintrin.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include "kernels/target_avx2.h"
NUVMATH_AVX2_BEGIN

#include "kernels/gemm_blocked.h"
#include "kernels/simd_avx2.h"

namespace nuvmath::kernels {

void gemm_avx2(double *const *C, int m, int n, int k, Operand a, Operand b, Region part, Start start)
{
    GemmBlocked<Avx2Product>::run(C, m, n, k, a, b, part, start);
}

}  // namespace nuvmath::kernels

NUVMATH_AVX2_END
