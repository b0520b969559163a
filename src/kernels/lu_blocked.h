// The blocked LU factorisation and the many-column solves of the inverse,
// shared by the fast code paths and written once over a vector interface V
// with the path's product tile (Sse2Product, Avx2Product in
// kernels/simd_sse2.h, kernels/simd_avx2.h), to which each path's file adds:
//
//   V::PANEL               widest column panel factored column by column
//   V::TRI                 most rows of a triangle solved without recursion
//   V::BV, V::FV, V::FR    the inverse: BV vectors of columns per block (one
//                          column per lane), forward tiles of FR rows by FV
//                          vectors (FV divides BV)
//
// Factorisation (right-looking, recursive on the columns). factor(j0, j1)
// finishes columns j0 .. j1-1 for rows j0 .. n-1, given that every update
// from the columns k < j0 has been applied to them: a panel of at most PANEL
// columns is copied into a column-major buffer and factored column by
// column (pivot search, exchange, 1e-15 replacement, scaling, then the
// column's product subtracted from the panel's later columns); a wider one
// is halved: factor the left half, solve the right half's top rows with the
// left half's unit lower triangle (trsm), subtract the product of the left
// half's lower rows and those top rows from the remaining rows (update),
// factor the right half. Every element so receives its products in
// increasing k, each rounded and then subtracted. Row exchanges inside a
// panel move the panel's rows in the buffer at once, and the rest of the two
// rows (whose elements nothing reads meanwhile) when the panel is done.
//
// update is the library's product kernel itself (kernels/gemm_blocked.h),
// its tiles starting from the elements of a and subtracting.
#ifndef NUVMATH_KERNELS_LU_BLOCKED_H
#define NUVMATH_KERNELS_LU_BLOCKED_H

#include "kernels/gemm_blocked.h"
#include "kernels/lu.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace nuvmath::kernels {

template <class V>
struct LuBlocked {
    using reg = typename V::reg;
    using Product = GemmBlocked<V>;
    static constexpr int W = V::W, KC = Product::KC, MC = Product::MC, NC = Product::NC;
    static constexpr int PANEL = V::PANEL, TRI = V::TRI;
    static_assert(PANEL >= 1 && TRI >= 1, "panel and triangle sizes");

    static double *align64(void *p) { return reinterpret_cast<double *>(((uintptr_t)p + 63) & ~(uintptr_t)63); }

    // ------------------------------------------------------------ update

    // a[i][c] -= a[i][k]*a[k][c] for i in [r0, r1), c in [c0, c1), k in
    // [k0, k1) increasing; the three regions must not overlap (k1 <= r0 and
    // k1 <= c0). Ap and Bp hold MC*KC and NC*KC doubles, Bp 64-byte aligned.
    __attribute__((noinline)) static void update(double *const *a, int r0, int r1, int c0, int c1, int k0, int k1,
                                                 double *Ap, double *Bp)
    {
        if (r0 >= r1 || c0 >= c1 || k0 >= k1)
            return;
        const Operand blocks_of_a{a, false, nullptr};
        Product::template blocks<Accumulate::subtract>(a, r0, r1, c0, c1, k0, k1, blocks_of_a, blocks_of_a, false,
                                                       false, Ap, Bp);
    }

    // ------------------------------------------------------------ factorisation

    struct Factor {
        double *const *a;
        int n;
        double *scale;
        int *index;
        double *parity;
        double *Ap, *Bp, *P;  // update buffers; panel buffer of n x PANEL, column-major
        int imax;

        // Rows [r0, r1) of columns [c0, c1) minus their products with the
        // unit lower triangle at rows and columns [r0, r1): for each row i,
        // k = r0 .. i-1 in increasing order.
        void trsm(int r0, int r1, int c0, int c1)
        {
            if (r1 - r0 > TRI) {
                const int rm = r0 + (r1 - r0) / 2;
                trsm(r0, rm, c0, c1);
                update(a, rm, r1, c0, c1, r0, rm, Ap, Bp);
                trsm(rm, r1, c0, c1);
                return;
            }
            constexpr int CV = 4;  // vectors of one row carried at a time
            for (int i = r0 + 1; i < r1; i++) {
                double *ai = a[i];
                int c = c0;
                for (; c + CV * W <= c1; c += CV * W) {
                    reg acc[CV];
#pragma GCC unroll 4
                    for (int v = 0; v < CV; v++)
                        acc[v] = V::loadu(ai + c + v * W);
                    for (int k = r0; k < i; k++) {
                        const reg b = V::bcast(ai + k);
                        const double *ak = a[k] + c;
#pragma GCC unroll 4
                        for (int v = 0; v < CV; v++)
                            acc[v] = V::sub(acc[v], V::mul(b, V::loadu(ak + v * W)));
                    }
#pragma GCC unroll 4
                    for (int v = 0; v < CV; v++)
                        V::storeu(ai + c + v * W, acc[v]);
                }
                for (; c + W <= c1; c += W) {
                    reg acc = V::loadu(ai + c);
                    for (int k = r0; k < i; k++)
                        acc = V::sub(acc, V::mul(V::bcast(ai + k), V::loadu(a[k] + c)));
                    V::storeu(ai + c, acc);
                }
                for (; c < c1; c++) {
                    double s = ai[c];
                    for (int k = r0; k < i; k++)
                        s = s - ai[k] * a[k][c];
                    ai[c] = s;
                }
            }
        }

        // x[r] -= l[r]*u for r in [r0, r1): one column of a panel.
        static void axpy_minus(double *x, const double *l, double u, int r0, int r1)
        {
            const reg uv = V::bcast(&u);
            int r = r0;
            for (; r + W <= r1; r += W)
                V::storeu(x + r, V::sub(V::loadu(x + r), V::mul(V::loadu(l + r), uv)));
            for (; r < r1; r++)
                x[r] = x[r] - l[r] * u;
        }

        // Columns [j0, j1) (at most PANEL) for rows [j0, n), column by column
        // in a contiguous copy. False when a column has no qualifying
        // candidate while the carried pivot row is above it.
        __attribute__((noinline)) bool panel(int j0, int j1)
        {
            const int w = j1 - j0, m = n - j0, ld = n;
            for (int r = 0; r < m; r++) {
                const double *src = a[j0 + r] + j0;
                for (int c = 0; c < w; c++)
                    P[(ptrdiff_t)c * ld + r] = src[c];
            }
            for (int jj = 0; jj < w; jj++) {
                const int j = j0 + jj;
                double *pj = P + (ptrdiff_t)jj * ld;
                double big = 0.0;
                bool found = false;
                for (int r = jj; r < m; r++) {
                    const double t = scale[j0 + r] * fabs(pj[r]);
                    if (t >= big) {
                        big = t;
                        imax = j0 + r;
                        found = true;
                    }
                }
                if (!found && imax < j)
                    return false;
                if (imax != j) {
                    const int rm = imax - j0;
                    for (int c = 0; c < w; c++) {
                        double *col = P + (ptrdiff_t)c * ld;
                        const double t = col[rm];
                        col[rm] = col[jj];
                        col[jj] = t;
                    }
                    *parity = -*parity;
                    scale[imax] = scale[j];
                }
                index[j] = imax;
                if (pj[jj] == 0.0)
                    pj[jj] = 1e-15;
                if (j < n - 1) {
                    const double f = 1.0 / pj[jj];
                    const reg fv = V::bcast(&f);
                    int r = jj + 1;
                    for (; r + W <= m; r += W)
                        V::storeu(pj + r, V::mul(V::loadu(pj + r), fv));
                    for (; r < m; r++)
                        pj[r] = pj[r] * f;
                }
                for (int c = jj + 1; c < w; c++) {
                    double *pc = P + (ptrdiff_t)c * ld;
                    axpy_minus(pc, pj, pc[jj], jj + 1, m);
                }
            }
            for (int r = 0; r < m; r++) {
                double *dst = a[j0 + r] + j0;
                for (int c = 0; c < w; c++)
                    dst[c] = P[(ptrdiff_t)c * ld + r];
            }
            // The panel's exchanges, in order, for the rest of the two rows.
            for (int j = j0; j < j1; j++) {
                if (index[j] == j)
                    continue;
                double *x = a[j], *y = a[index[j]];
                for (int c = 0; c < j0; c++) {
                    const double t = x[c];
                    x[c] = y[c];
                    y[c] = t;
                }
                for (int c = j1; c < n; c++) {
                    const double t = x[c];
                    x[c] = y[c];
                    y[c] = t;
                }
            }
            return true;
        }

        bool columns(int j0, int j1)
        {
            if (j1 - j0 <= PANEL)
                return panel(j0, j1);
            const int half = ((j1 - j0) / 2 + PANEL - 1) / PANEL * PANEL;
            const int jm = j0 + half;
            if (!columns(j0, jm))
                return false;
            trsm(j0, jm, jm, j1);
            update(a, jm, n, jm, j1, j0, jm, Ap, Bp);
            return columns(jm, j1);
        }
    };

    static void lu_columns(double *const *a, int n, double *scale, int *index, double *parity)
    {
        if (n <= 0)
            return;
        // The input's copy (n*n + n), the update buffers and the panel.
        const size_t nn = (size_t)n * (size_t)n;
        if (nn > SIZE_MAX / (4 * sizeof(double))) {
            lu_columns_plain(a, n, scale, index, parity);
            return;
        }
        const size_t total = nn + (size_t)n + (size_t)MC * KC + (size_t)NC * KC + (size_t)n * PANEL;
        void *raw = malloc(total * sizeof(double) + 64);
        if (raw == nullptr) {
            lu_columns_plain(a, n, scale, index, parity);
            return;
        }
        double *Bp = align64(raw);
        double *Ap = Bp + (size_t)NC * KC;
        double *P = Ap + (size_t)MC * KC;
        double *keep = P + (size_t)n * PANEL;
        for (int i = 0; i < n; i++)
            memcpy(keep + (size_t)i * n, a[i], sizeof(double) * (size_t)n);
        memcpy(keep + nn, scale, sizeof(double) * (size_t)n);
        const double parity0 = *parity;

        Factor f{a, n, scale, index, parity, Ap, Bp, P, 0};
        if (!f.columns(0, n)) {
            // Crout's order exchanges a finished row here: start again from
            // the input with the plain loop.
            for (int i = 0; i < n; i++)
                memcpy(a[i], keep + (size_t)i * n, sizeof(double) * (size_t)n);
            memcpy(scale, keep + nn, sizeof(double) * (size_t)n);
            *parity = parity0;
            lu_columns_plain(a, n, scale, index, parity);
        }
        free(raw);
    }

    // ------------------------------------------------------------ inverse

    static constexpr int BV = V::BV, FV = V::FV, FR = V::FR, M = V::BV * V::W;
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

    static void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col)
    {
        if (n <= 0)
            return;
        for (int i = 0; i < n; i++)
            if (index[i] < i) {
                lu_inverse_plain(a, n, index, y, col);
                return;
            }
        void *raw = malloc(((size_t)n * M + (size_t)M * M) * sizeof(double) + (size_t)n * sizeof(int) + 64);
        if (raw == nullptr) {
            lu_inverse_plain(a, n, index, y, col);
            return;
        }
        double *Y = align64(raw);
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
        free(raw);
    }
};

}  // namespace nuvmath::kernels

#endif
