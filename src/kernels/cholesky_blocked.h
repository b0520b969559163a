// The left-looking tiled factorisation shared by the vector code paths,
// written once over a path's configuration V (the Cholesky of
// arch/config_*.h): its vector interface and V::tile_rows, T below, the
// rows of a tile (a multiple of V::W). The file is compiled into the path's
// namespace (NUVMATH_PATH), for its instruction set alone.
//
// Columns are taken in blocks of T. Within a block, the tile of rows that
// starts at the block's diagonal is formed first, then every tile below it.
// For a tile starting at row jt, P holds its rows transposed (P[k*T + lane]
// = a[jt + lane][k]) for the columns before the block, copied once, and each
// new column is appended as it is formed. Column i of the tile is then
//
//   acc[lane] = a[i][jt + lane]; for k = i-1 down to 0:
//     acc[lane] = acc[lane] - a[i][k] * P[k*T + lane]
//
// with a[i][k] broadcast, which is the stated sequence for each element
// (i, jt + lane); the diagonal tile takes p[i] from its own lane i - jt
// before dividing. Lanes outside the element's triangle or past the last row
// compute values that are never stored.
#ifndef NUVMATH_KERNELS_CHOLESKY_BLOCKED_H
#define NUVMATH_KERNELS_CHOLESKY_BLOCKED_H

#include "kernels/cholesky.h"
#include "kernels/gemm.h"  // rows_apart
#include "kernels/scratch_or_fallback.h"

#include <math.h>
#include <stddef.h>

#ifndef NUVMATH_PATH
#error "include the kernels through kernels/instantiate.h"
#endif

namespace nuvmath::kernels::NUVMATH_PATH {

template <class V>
struct CholeskyRows {
    static constexpr int W = V::W, T = V::tile_rows, NV = T / W;
    static_assert(T % W == 0, "a tile is whole vectors");

    static int run(double *const *a, int n, double *p)
    {
        if (n <= 0)
            return -1;
        // Tiles copy earlier columns before later rows are formed: rows that
        // share storage would see stale copies, so they take the plain loop.
        if (!rows_apart(a, n, n))
            return scalar::cholesky_rows(a, n, p);
        ScratchOrFallback scratch((size_t)n * T + T);
        if (scratch.data == nullptr)
            return scalar::cholesky_rows(a, n, p);
        double *P = scratch.data;
        double *buf = P + (size_t)n * T;  // T doubles, aligned (T*8 is a multiple of 16 or 32)

        for (int i0 = 0; i0 < n; i0 += T) {
            const int ib = n - i0 < T ? n - i0 : T;
            for (int jt = i0; jt < n; jt += T) {
                const int jn = n - jt < T ? n - jt : T;
                const bool diag = jt == i0;
                for (int lane = 0; lane < T; lane++) {
                    if (lane < jn) {
                        const double *src = a[jt + lane];
                        for (int k = 0; k < i0; k++)
                            P[(ptrdiff_t)k * T + lane] = src[k];
                    } else {
                        for (int k = 0; k < i0; k++)
                            P[(ptrdiff_t)k * T + lane] = 0.0;
                    }
                }
                for (int i = i0; i < i0 + ib; i++) {
                    const double *ai = a[i];
                    typename V::reg acc[NV];
                    if (!diag && jn == T) {
#pragma GCC unroll 16
                        for (int v = 0; v < NV; v++)
                            acc[v] = V::loadu(ai + jt + v * W);
                    } else {
                        for (int lane = 0; lane < T; lane++)
                            buf[lane] = lane < jn && jt + lane >= i ? ai[jt + lane] : 0.0;
#pragma GCC unroll 16
                        for (int v = 0; v < NV; v++)
                            acc[v] = V::load(buf + v * W);
                    }
#pragma GCC unroll 4
                    for (int k = i - 1; k >= 0; k--) {
                        typename V::reg b = V::bcast(ai + k);
                        const double *pk = P + (ptrdiff_t)k * T;
#pragma GCC unroll 16
                        for (int v = 0; v < NV; v++)
                            acc[v] = V::sub(acc[v], V::mul(b, V::load(pk + v * W)));
                    }
                    if (diag) {
#pragma GCC unroll 16
                        for (int v = 0; v < NV; v++)
                            V::store(buf + v * W, acc[v]);
                        const double sum = buf[i - jt];
                        if (!(sum > 0.0))
                            return i;
                        p[i] = sqrt(sum);
                    }
                    const typename V::reg d = V::bcast(p + i);
                    double *pi = P + (ptrdiff_t)i * T;
#pragma GCC unroll 16
                    for (int v = 0; v < NV; v++)
                        V::store(pi + v * W, V::div(acc[v], d));
                    for (int lane = diag ? i - jt + 1 : 0; lane < jn; lane++)
                        a[jt + lane][i] = pi[lane];
                }
            }
        }
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                a[i][j] = 0.0;
        return -1;
    }
};

}  // namespace nuvmath::kernels::NUVMATH_PATH

#endif
