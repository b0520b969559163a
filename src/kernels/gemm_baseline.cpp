// The product on any x86-64 processor: SSE2 vectors of two doubles and the
// baseline path's tile and blocks (Sse2Product, kernels/simd_sse2.h).
#include "kernels/gemm_blocked.h"
#include "kernels/simd_sse2.h"

namespace nuvmath::kernels {

void gemm_baseline(double *const *C, int m, int n, int k, Operand a, Operand b, Region part, Start start)
{
    GemmBlocked<Sse2Product>::run(C, m, n, k, a, b, part, start);
}

}  // namespace nuvmath::kernels
