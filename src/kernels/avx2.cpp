// The AVX2 code path: the kernels' templates instantiated with this path's
// configuration (kernels/config_avx2.h), in namespace nuvmath::kernels::avx2.
// Multiplies and adds stay separate instructions (AVX2 code generation
// without FMA, contraction off), so the rounding is that of the plain loop;
// on cores with separate multiply and add pipes the pair still issues at
// full rate.
//
// Every system header comes before AVX2 code generation is switched on, so
// that no inline function of theirs is compiled for AVX2 here and then shared
// with the SSE2 path at link time; the library's own code after the switch
// is all in namespace avx2.
#include <immintrin.h>
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/cholesky.h"
#include "kernels/gemm.h"
#include "kernels/lu.h"
#include "kernels/scratch.h"
#include "kernels/target_avx2.h"

NUVMATH_AVX2_BEGIN

#include "kernels/config_avx2.h"

#include "kernels/cholesky_blocked.h"
#include "kernels/gemm_blocked.h"
#include "kernels/lu_blocked.h"
#include "kernels/lu_inverse_blocked.h"

namespace nuvmath::kernels::avx2 {

void gemm(double *const *C, int m, int n, int k, Operand a, Operand b, Region part, Start start)
{
    GemmBlocked<Product>::run(C, m, n, k, a, b, part, start);
}

void lu_columns(double *const *a, int n, double *scale, int *index, double *parity)
{
    LuFactor<Lu>::run(a, n, scale, index, parity);
}

void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col)
{
    LuInverse<Inverse>::run(a, n, index, y, col);
}

int cholesky_rows(double *const *a, int n, double *p)
{
    return CholeskyRows<Cholesky>::run(a, n, p);
}

}  // namespace nuvmath::kernels::avx2

NUVMATH_AVX2_END
