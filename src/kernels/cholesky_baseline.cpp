// The factorisation on any x86-64 processor: tiles of 8 rows, four SSE2
// accumulators of two lanes.
#include "kernels/cholesky_blocked.h"
#include "kernels/simd_sse2.h"

namespace nuvmath::kernels {

namespace {

struct Sse2Cholesky : Sse2 {
    static constexpr int T = 8;
};

}  // namespace

int cholesky_rows_baseline(double *const *a, int n, double *p)
{
    return CholeskyRows<Sse2Cholesky>::run(a, n, p);
}

}  // namespace nuvmath::kernels
