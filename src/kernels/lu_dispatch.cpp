// Run-time choice of the LU kernels' code paths, as IFUNCs: the dynamic
// linker calls each resolver once while relocating and binds the name to the
// path the processor supports, so there is no dispatch state of our own and
// no constructor.
#include "kernels/cpu.h"
#include "kernels/lu.h"

namespace nuvmath::kernels {

using LuColumnsFn = void(double *const *, int, double *, int *, double *);
using LuInverseFn = void(double *const *, int, const int *, double *const *, double *);

extern "C" {
__attribute__((no_sanitize("address", "undefined")))
static LuColumnsFn *nuvmath_resolve_lu_columns(void)
{
    return cpu_has_avx2() ? lu_columns_avx2 : lu_columns_baseline;
}

__attribute__((no_sanitize("address", "undefined")))
static LuInverseFn *nuvmath_resolve_lu_inverse(void)
{
    return cpu_has_avx2() ? lu_inverse_avx2 : lu_inverse_baseline;
}
}

void lu_columns(double *const *a, int n, double *scale, int *index, double *parity)
    __attribute__((ifunc("nuvmath_resolve_lu_columns")));

void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col)
    __attribute__((ifunc("nuvmath_resolve_lu_inverse")));

}  // namespace nuvmath::kernels
