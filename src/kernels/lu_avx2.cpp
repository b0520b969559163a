// LU factorisation and the inverse's solves on processors with AVX2: vectors
// of four doubles, the AVX2 product tile for the update (Avx2Product,
// kernels/simd_avx2.h), blocks of 32 columns in the inverse. Multiplies and
// subtractions stay separate instructions (this file is compiled for AVX2
// alone, not FMA, and with contraction off).
// Every system header comes before AVX2 code generation is switched on, so
// that no inline function of theirs is compiled for AVX2 here and then shared
// with the baseline path at link time.
#include <immintrin.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "kernels/target_avx2.h"
NUVMATH_AVX2_BEGIN

#include "kernels/lu_blocked.h"
#include "kernels/simd_avx2.h"

namespace nuvmath::kernels {

namespace {

struct Avx2Lu : Avx2Product {
    static constexpr int PANEL = 32, TRI = 32;
    static constexpr int BV = 8, FV = 4, FR = 3;
};

}  // namespace

void lu_columns_avx2(double *const *a, int n, double *scale, int *index, double *parity)
{
    LuBlocked<Avx2Lu>::lu_columns(a, n, scale, index, parity);
}

void lu_inverse_avx2(double *const *a, int n, const int *index, double *const *y, double *col)
{
    LuBlocked<Avx2Lu>::lu_inverse(a, n, index, y, col);
}

}  // namespace nuvmath::kernels

NUVMATH_AVX2_END
