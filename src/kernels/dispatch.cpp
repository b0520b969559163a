// Run-time choice of the kernels' code paths. Each kernel is an IFUNC
// (NUVMATH_ARCH_IFUNC, arch/paths.h): the dynamic linker calls its resolver
// once while relocating and binds the name to the widest path the processor
// supports, so there is no dispatch state of our own and no constructor, and
// the shared object runs on any x86-64 machine.
#include "kernels/cholesky.h"
#include "kernels/gemm.h"
#include "kernels/lu.h"

NUVMATH_ARCH_IFUNC(kernels, void, gemm,
                   (double *const *C, int m, int n, int k, const Operand &a, const Operand &b, Region part, Start start))
NUVMATH_ARCH_IFUNC(kernels, int, cholesky_rows, (double *const *a, int n, double *p))
NUVMATH_ARCH_IFUNC(kernels, void, lu_columns, (double *const *a, int n, double *scale, int *index, double *parity))
NUVMATH_ARCH_IFUNC(kernels, void, lu_inverse,
                   (double *const *a, int n, const int *index, double *const *y, double *col))
