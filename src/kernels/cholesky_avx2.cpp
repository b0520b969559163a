// The factorisation on processors with AVX2: tiles of 24 rows, six
// accumulators of four lanes. Each column step's sums run downward in k one
// after the other, so the independent chains of a tile are what hides the
// subtraction's latency: six measured clearly faster than four (0.36 -> 0.43
// of dpotrf at n = 1000), eight no better. Multiplies and subtractions stay
// separate instructions (AVX2 without FMA, contraction off).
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

#include "kernels/cholesky_blocked.h"
#include "kernels/simd_avx2.h"

namespace nuvmath::kernels {

namespace {

struct Avx2Cholesky : Avx2 {
    static constexpr int T = 24;
};

}  // namespace

int cholesky_rows_avx2(double *const *a, int n, double *p)
{
    return CholeskyRows<Avx2Cholesky>::run(a, n, p);
}

}  // namespace nuvmath::kernels

NUVMATH_AVX2_END
