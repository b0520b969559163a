// Run-time choice of the kernels' code paths. Each kernel is an IFUNC: the
// dynamic linker calls its resolver once while relocating and binds the name
// to the path the processor supports, so there is no dispatch state of our
// own and no constructor, and the shared object runs on any x86-64 machine.
#include "kernels/cholesky.h"
#include "kernels/cpu.h"
#include "kernels/gemm.h"

namespace nuvmath::kernels {

using GemmFn = void(double *const *, int, int, int, Operand, Operand, Region, Start);
using CholeskyFn = int(double *const *, int, double *);

extern "C" {
__attribute__((no_sanitize("address", "undefined")))
static GemmFn *nuvmath_resolve_gemm(void)
{
    return cpu_has_avx2() ? gemm_avx2 : gemm_baseline;
}

__attribute__((no_sanitize("address", "undefined")))
static CholeskyFn *nuvmath_resolve_cholesky_rows(void)
{
    return cpu_has_avx2() ? cholesky_rows_avx2 : cholesky_rows_baseline;
}
}

void gemm(double *const *C, int m, int n, int k, Operand a, Operand b, Region part, Start start)
    __attribute__((ifunc("nuvmath_resolve_gemm")));

int cholesky_rows(double *const *a, int n, double *p) __attribute__((ifunc("nuvmath_resolve_cholesky_rows")));

}  // namespace nuvmath::kernels
