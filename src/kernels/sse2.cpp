// The SSE2 code path, which every x86-64 processor runs: the kernels'
// templates instantiated with this path's configuration (kernels/
// config_sse2.h), in namespace nuvmath::kernels::sse2.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/config_sse2.h"

#include "kernels/cholesky_blocked.h"
#include "kernels/gemm_blocked.h"
#include "kernels/lu_blocked.h"
#include "kernels/lu_inverse_blocked.h"

namespace nuvmath::kernels::sse2 {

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

}  // namespace nuvmath::kernels::sse2
