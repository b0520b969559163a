// The left-looking tiled factorisation shared by the vector code paths,
// written once over a path's configuration V (the Cholesky of
// arch/config_*.h): its vector interface and V::tile_rows, T below, the
// rows of a tile (a multiple of V::W). The file is compiled into the path's
// namespace (NUVMATH_PATH), for its instruction set alone.
//
// The rows are taken in tiles of T, top to bottom, and each tile is formed
// whole before the next: its columns 0, 1, ... up to its last row, one at a
// time. P holds the tile's columns formed so far, transposed and in reverse
// (P[(n-1-k)*T + lane] = L[jt + lane][k] for the tile starting at row jt),
// each put in place as it is formed, so nothing is ever copied into it.
// Column i of the tile is then
//
//   acc[lane] = a[i][jt + lane]; for k = i-1 down to 0:
//     acc[lane] = acc[lane] - a[i][k] * P[(n-1-k)*T + lane]
//
// with a[i][k] broadcast, which is the stated sequence for each element
// (i, jt + lane): row i is finished by then, either in an earlier tile
// (i < jt) or, in the tile's own triangle (i >= jt), by the columns before
// i. There the tile takes p[i] from its own lane i - jt before dividing, and
// the vectors wholly left of that lane (rows above row i, whose elements
// are not L's) are neither loaded nor formed. Other lanes outside the
// element's triangle or past the last row compute values that are never
// stored. Rows are finished in increasing order, so the first row whose
// diagonal sum fails is the first the stated loop meets.
//
// Every element of L left of the diagonal is read once for each later
// column of its row: the reads of P, 8 bytes a multiply and subtraction,
// are what bounds the kernel (docs/benchmarks.md, the Cholesky bound). The
// reverse order makes the downward sums read P upward, at increasing
// addresses, which the core streams from its L2 cache about 1.5 times as
// fast as the same bytes read downward (measured on Zen 5).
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

    // Column i of the tile of jn rows at jt, in its vectors V0 .. NV-1 (the
    // ones before are left of the diagonal lane), with Q = P + (n-1)*T, so
    // that column k is at Q - k*T: false when i is a diagonal row whose sum
    // is not greater than zero.
    template <int V0>
    static bool column(double *const *a, int jt, int jn, int i, double *Q, double *buf, double *p)
    {
        const double *ai = a[i];
        const bool diag = i >= jt;
        typename V::reg acc[NV];
        if (!diag && jn == T) {
#pragma GCC unroll 16
            for (int v = V0; v < NV; v++)
                acc[v] = V::loadu(ai + jt + v * W);
        } else {
            for (int lane = V0 * W; lane < T; lane++)
                buf[lane] = lane < jn && jt + lane >= i ? ai[jt + lane] : 0.0;
#pragma GCC unroll 16
            for (int v = V0; v < NV; v++)
                acc[v] = V::load(buf + v * W);
        }
        // The next column's row, read downward by its sums, is fetched into
        // L2 meanwhile: at n = 2000 the rows come from memory, and the core's
        // own prefetch follows a downward read too slowly (8 to 12 % of the
        // time at n = 2000).
        if (i + 1 < jt + jn) {
            const double *next = a[i + 1];
            for (int k = 0; k <= i; k += 8)
                __builtin_prefetch(next + k, 0, 2);
        }
#pragma GCC unroll 4
        for (int k = i - 1; k >= 0; k--) {
            typename V::reg b = V::bcast(ai + k);
            const double *pk = Q - (ptrdiff_t)k * T;
#pragma GCC unroll 16
            for (int v = V0; v < NV; v++)
                acc[v] = V::sub(acc[v], V::mul(b, V::load(pk + v * W)));
        }
        if (diag) {
#pragma GCC unroll 16
            for (int v = V0; v < NV; v++)
                V::store(buf + v * W, acc[v]);
            const double sum = buf[i - jt];
            if (!(sum > 0.0))
                return false;
            p[i] = sqrt(sum);
        }
        const typename V::reg d = V::bcast(p + i);
        double *pi = Q - (ptrdiff_t)i * T;
#pragma GCC unroll 16
        for (int v = V0; v < NV; v++)
            V::store(pi + v * W, V::div(acc[v], d));
        for (int lane = diag ? i - jt + 1 : 0; lane < jn; lane++)
            a[jt + lane][i] = pi[lane];
        return true;
    }

    // column<v0> for a v0 known only at run time.
    template <int V0 = 0>
    static bool column_from(int v0, double *const *a, int jt, int jn, int i, double *Q, double *buf, double *p)
    {
        if constexpr (V0 + 1 < NV)
            if (v0 > V0)
                return column_from<V0 + 1>(v0, a, jt, jn, i, Q, buf, p);
        return column<V0>(a, jt, jn, i, Q, buf, p);
    }

    static int run(double *const *a, int n, double *p)
    {
        if (n <= 0)
            return -1;
        // A tile reads finished rows while it writes its own: rows that share
        // storage would see each other's results too early or too late, so
        // they take the plain loop.
        if (!rows_apart(a, n, n))
            return scalar::cholesky_rows(a, n, p);
        ScratchOrFallback scratch((size_t)n * T + T);
        if (scratch.data == nullptr)
            return scalar::cholesky_rows(a, n, p);
        double *const Q = scratch.data + (size_t)(n - 1) * T;
        double *const buf = scratch.data + (size_t)n * T;  // T doubles, aligned (T*8 is a multiple of 16 or 32)

        for (int jt = 0; jt < n; jt += T) {
            const int jn = n - jt < T ? n - jt : T;
            for (int i = 0; i < jt; i++)
                column<0>(a, jt, jn, i, Q, buf, p);
            for (int i = jt; i < jt + jn; i++)
                if (!column_from((i - jt) / W, a, jt, jn, i, Q, buf, p))
                    return i;
        }
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                a[i][j] = 0.0;
        return -1;
    }
};

}  // namespace nuvmath::kernels::NUVMATH_PATH

#endif
