// The inverse's many-column solves (lu_inverse, kernels/lu.h) shared by the
// vector code paths, written once over a path's configuration V (the Inverse
// of arch/config_*.h): its vector interface and
//
//   V::block_vectors       vectors of right-hand sides per block, one
//                          column per lane (BV below; M = BV*W columns)
//   V::forward_vectors,    the forward substitution's register tiles:
//   V::forward_rows        FR rows by FV vectors (FV divides BV)
//
// Method. When every index[i] >= i, column j of the inverse is the solve of
// the unit vector at the position q the exchanges move it to; its forward
// substitution starts at row q. A block holds the M columns whose q are
// q0 .. q0+M-1, one per lane; a lane whose q is still ahead of the row has
// its products masked to +0.0, so its sum stays exactly 0.0 with no
// subtraction seen, as in the plain solve. The forward substitution runs in
// tiles of FR rows (each row's sum over k in increasing order, the rows of a
// tile finishing one another's triangle from registers); the back
// substitution goes row by row, upward, all lanes at once. The file is
// compiled into the path's namespace (NUVMATH_PATH), for its
// instruction set alone.
#ifndef NUVMATH_KERNELS_LU_INVERSE_BLOCKED_H
#define NUVMATH_KERNELS_LU_INVERSE_BLOCKED_H

#include "kernels/lu.h"
#include "kernels/scratch_or_fallback.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifndef NUVMATH_PATH
#error "include the kernels through kernels/instantiate.h"
#endif

namespace nuvmath::kernels::NUVMATH_PATH {

template <class V>
struct LuInverse {
    using reg = typename V::reg;
    static constexpr int W = V::W;
    static constexpr int BV = V::block_vectors, FV = V::forward_vectors, FR = V::forward_rows, M = BV * W;
    static_assert(BV % FV == 0, "forward chunks divide the block");

    // Rows [i0, i0+R) of the block's forward substitution, lanes of chunk
    // [cv0, cv0+FV) vectors: each lane's sum minus L[i][k]*Y[k] for k from the
    // block's first row q0 (masked while the lane has not started) to i-1.
    template <int R>
    static void forward_rows(double *const *a, double *Y, const double *mask, int q0, int i0, int cv0)
    {
        reg acc[R][FV];
        const double *L[R];
#pragma GCC unroll 4
        for (int r = 0; r < R; r++) {
            L[r] = a[i0 + r];
#pragma GCC unroll 4
            for (int v = 0; v < FV; v++)
                acc[r][v] = V::load(Y + (ptrdiff_t)(i0 + r) * M + (cv0 + v) * W);
        }
        const int kq = q0 + M < i0 ? q0 + M : i0;
        for (int k = q0; k < kq; k++) {
            const double *yk = Y + (ptrdiff_t)k * M + cv0 * W, *mk = mask + (ptrdiff_t)(k - q0) * M + cv0 * W;
#pragma GCC unroll 4
            for (int v = 0; v < FV; v++) {
                const reg y = V::load(yk + v * W), mv = V::load(mk + v * W);
#pragma GCC unroll 4
                for (int r = 0; r < R; r++)
                    acc[r][v] = V::sub(acc[r][v], V::and_(V::mul(V::bcast(L[r] + k), y), mv));
            }
        }
        for (int k = q0 + M; k < i0; k++) {
            const double *yk = Y + (ptrdiff_t)k * M + cv0 * W;
            reg y[FV];
#pragma GCC unroll 4
            for (int v = 0; v < FV; v++)
                y[v] = V::load(yk + v * W);
#pragma GCC unroll 4
            for (int r = 0; r < R; r++) {
                const reg b = V::bcast(L[r] + k);
#pragma GCC unroll 4
                for (int v = 0; v < FV; v++)
                    acc[r][v] = V::sub(acc[r][v], V::mul(b, y[v]));
            }
        }
        // The triangle inside the group: row r takes rows i0 .. i0+r-1, which
        // are final in the registers by then.
#pragma GCC unroll 4
        for (int r = 1; r < R; r++)
#pragma GCC unroll 4
            for (int s = 0; s < r; s++) {
                const int k = i0 + s;
                const reg b = V::bcast(L[r] + k);
#pragma GCC unroll 4
                for (int v = 0; v < FV; v++) {
                    reg p = V::mul(b, acc[s][v]);
                    if (k < q0 + M)
                        p = V::and_(p, V::load(mask + (ptrdiff_t)(k - q0) * M + (cv0 + v) * W));
                    acc[r][v] = V::sub(acc[r][v], p);
                }
            }
#pragma GCC unroll 4
        for (int r = 0; r < R; r++)
#pragma GCC unroll 4
            for (int v = 0; v < FV; v++)
                V::store(Y + (ptrdiff_t)(i0 + r) * M + (cv0 + v) * W, acc[r][v]);
    }

    static void run(double *const *a, int n, const int *index, double *const *y, double *col)
    {
        if (n <= 0)
            return;
        for (int i = 0; i < n; i++)
            if (index[i] < i) {
                scalar::lu_inverse(a, n, index, y, col);
                return;
            }
        ScratchOrFallback scratch((size_t)n * M + (size_t)M * M, (size_t)n * sizeof(int));
        if (scratch.data == nullptr) {
            scalar::lu_inverse(a, n, index, y, col);
            return;
        }
        double *Y = scratch.data;
        double *mask = Y + (size_t)n * M;
        int *perm = reinterpret_cast<int *>(mask + (size_t)M * M);

        // mask row t: lanes c <= t all ones (started), the others zero.
        const uint64_t ones = ~(uint64_t)0, zero = 0;
        for (int t = 0; t < M; t++)
            for (int c = 0; c < M; c++)
                memcpy(mask + (ptrdiff_t)t * M + c, c <= t ? &ones : &zero, sizeof(double));
        // Where the right-hand side's entries end up: position q holds entry perm[q].
        for (int i = 0; i < n; i++)
            perm[i] = i;
        for (int i = 0; i < n; i++) {
            const int t = perm[i];
            perm[i] = perm[index[i]];
            perm[index[i]] = t;
        }

        for (int q0 = 0; q0 < n; q0 += M) {
            const int m = n - q0 < M ? n - q0 : M;
            // Lane c is the column whose unit entry lands at row q0 + c.
            memset(Y, 0, sizeof(double) * (size_t)n * M);
            for (int c = 0; c < m; c++)
                Y[(ptrdiff_t)(q0 + c) * M + c] = 1.0;
            int i0 = q0 + 1;
            for (; i0 + FR <= n; i0 += FR)
                for (int cv = 0; cv < BV; cv += FV)
                    forward_rows<FR>(a, Y, mask, q0, i0, cv);
            for (; i0 < n; i0++)
                for (int cv = 0; cv < BV; cv += FV)
                    forward_rows<1>(a, Y, mask, q0, i0, cv);

            // Back substitution: row i needs every later row finished, so the
            // rows go one at a time, all of the block's lanes together.
            for (int i = n - 1; i >= 0; i--) {
                const double *ai = a[i];
                double *yi = Y + (ptrdiff_t)i * M;
                reg acc[BV];
#pragma GCC unroll 16
                for (int v = 0; v < BV; v++)
                    acc[v] = V::load(yi + v * W);
                for (int k = i + 1; k < n; k++) {
                    const reg b = V::bcast(ai + k);
                    const double *yk = Y + (ptrdiff_t)k * M;
#pragma GCC unroll 16
                    for (int v = 0; v < BV; v++)
                        acc[v] = V::sub(acc[v], V::mul(b, V::load(yk + v * W)));
                }
                const reg d = V::bcast(ai + i);
#pragma GCC unroll 16
                for (int v = 0; v < BV; v++)
                    V::store(yi + v * W, V::div(acc[v], d));
            }
            for (int i = 0; i < n; i++) {
                const double *yi = Y + (ptrdiff_t)i * M;
                double *out = y[i];
                for (int c = 0; c < m; c++)
                    out[perm[q0 + c]] = yi[c];
            }
        }
    }
};

}  // namespace nuvmath::kernels::NUVMATH_PATH

#endif
