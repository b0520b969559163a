// The product on any x86-64 processor: SSE2 vectors of two doubles, a 4 x 4
// register tile (eight accumulators of the sixteen XMM registers).
#include "kernels/gemm_blocked.h"
#include "kernels/simd_sse2.h"

namespace nuvmath::kernels {

namespace {

struct Sse2Gemm : Sse2 {
    static constexpr int MR = 4, NR = 4;
    static constexpr int KC = 256, MC = 64, NC = 2048;
};

}  // namespace

void gemm_baseline(double *const *C, int m, int n, int k, Operand a, Operand b, Region part, Start start)
{
    GemmBlocked<Sse2Gemm>::run(C, m, n, k, a, b, part, start);
}

}  // namespace nuvmath::kernels
