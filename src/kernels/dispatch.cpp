// Run-time choice of the kernels' code paths. Each kernel is an IFUNC: the
// dynamic linker calls its resolver once while relocating and binds the name
// to the path the processor supports, so there is no dispatch state of our
// own and no constructor, and the shared object runs on any x86-64 machine.
#include "kernels/cholesky.h"
#include "kernels/cpu.h"
#include "kernels/gemm.h"
#include "kernels/lu.h"

// KERNEL_IFUNC(ret, name, params) defines name's resolver, picking
// avx2::name where cpu_has_avx2() holds and sse2::name elsewhere, and binds
// name to it. The resolver has C linkage so that the ifunc attribute can name
// it, and is left out of the sanitizers' instrumentation, whose shadow memory
// does not exist yet when it runs.
#define KERNEL_IFUNC(ret, name, params)                                                \
    extern "C" {                                                                       \
    __attribute__((no_sanitize("address", "undefined"), visibility("hidden"))) decltype(&sse2::name) \
    nuvmath_resolve_##name(void)                                                       \
    {                                                                                  \
        return cpu_has_avx2() ? avx2::name : sse2::name;                               \
    }                                                                                  \
    }                                                                                  \
    ret name params __attribute__((ifunc("nuvmath_resolve_" #name)))

namespace nuvmath::kernels {

KERNEL_IFUNC(void, gemm, (double *const *C, int m, int n, int k, Operand a, Operand b, Region part, Start start));
KERNEL_IFUNC(int, cholesky_rows, (double *const *a, int n, double *p));
KERNEL_IFUNC(void, lu_columns, (double *const *a, int n, double *scale, int *index, double *parity));
KERNEL_IFUNC(void, lu_inverse, (double *const *a, int n, const int *index, double *const *y, double *col));

}  // namespace nuvmath::kernels
