// The kernels' templates instantiated for one code path: included by that
// path's instantiation file (kernels/<path>.cpp) after it has named the
// path's configuration in NUVMATH_PATH_CONFIG. The configuration (arch/
// config_<path>.h) defines NUVMATH_PATH, and everything here is compiled for
// that path's instruction set in namespace nuvmath::kernels::NUVMATH_PATH.
//
// Every system header and every declaration comes before the path's code
// generation is switched on, so that no inline function of theirs is compiled
// for a wider instruction set here and then shared with another path at link
// time; the library's own code after the switch is all in the path's
// namespace. Multiplies and adds stay separate instructions on every path
// (no FMA, contraction off), so the rounding is that of the plain loop.
#ifndef NUVMATH_KERNELS_INSTANTIATE_H
#define NUVMATH_KERNELS_INSTANTIATE_H

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "arch/contract.h"
#include "arch/target.h"
#include "kernels/cholesky.h"
#include "kernels/gemm.h"
#include "kernels/lu.h"
#include "kernels/scratch_or_fallback.h"

#ifndef NUVMATH_PATH_CONFIG
#error "name the path's configuration (NUVMATH_PATH_CONFIG) first"
#endif
#include NUVMATH_PATH_CONFIG

NUVMATH_TARGET_BEGIN(NUVMATH_PATH)

#include "kernels/cholesky_blocked.h"
#include "kernels/gemm_blocked.h"
#include "kernels/lu_blocked.h"
#include "kernels/lu_inverse_blocked.h"

namespace nuvmath::kernels::NUVMATH_PATH {

static_assert(arch::ProductConfig<arch::NUVMATH_PATH::Product>, "the path's Product configuration (arch/contract.h)");
static_assert(arch::LuConfig<arch::NUVMATH_PATH::Lu>, "the path's Lu configuration (arch/contract.h)");
static_assert(arch::InverseConfig<arch::NUVMATH_PATH::Inverse>, "the path's Inverse configuration (arch/contract.h)");
static_assert(arch::CholeskyConfig<arch::NUVMATH_PATH::Cholesky>, "the path's Cholesky configuration (arch/contract.h)");

void gemm(double *const *C, int m, int n, int k, const Operand &a, const Operand &b, Region part, Start start)
{
    GemmBlocked<arch::NUVMATH_PATH::Product>::run(C, m, n, k, a, b, part, start);
}

void lu_columns(double *const *a, int n, double *scale, int *index, double *parity)
{
    LuFactor<arch::NUVMATH_PATH::Lu>::run(a, n, scale, index, parity);
}

void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col)
{
    LuInverse<arch::NUVMATH_PATH::Inverse>::run(a, n, index, y, col);
}

int cholesky_rows(double *const *a, int n, double *p)
{
    return CholeskyRows<arch::NUVMATH_PATH::Cholesky>::run(a, n, p);
}

}  // namespace nuvmath::kernels::NUVMATH_PATH

NUVMATH_TARGET_END(NUVMATH_PATH)

#endif
