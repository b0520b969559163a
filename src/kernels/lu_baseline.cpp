// LU factorisation and the inverse's solves on any x86-64 processor: SSE2
// vectors of two doubles, the baseline product tile for the update
// (Sse2Product, kernels/simd_sse2.h), blocks of 16 columns in the inverse.
#include "kernels/lu_blocked.h"
#include "kernels/simd_sse2.h"

namespace nuvmath::kernels {

namespace {

struct Sse2Lu : Sse2Product {
    static constexpr int PANEL = 32, TRI = 32;
    static constexpr int BV = 8, FV = 4, FR = 3;
};

}  // namespace

void lu_columns_baseline(double *const *a, int n, double *scale, int *index, double *parity)
{
    LuBlocked<Sse2Lu>::lu_columns(a, n, scale, index, parity);
}

void lu_inverse_baseline(double *const *a, int n, const int *index, double *const *y, double *col)
{
    LuBlocked<Sse2Lu>::lu_inverse(a, n, index, y, col);
}

}  // namespace nuvmath::kernels
