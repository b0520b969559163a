// The blocked LU factorisation shared by the vector code paths, written
// once over a path's configuration V (the Lu of arch/config_*.h): its
// product tile and blocks, and
//
//   V::panel_cols          widest column panel factored column by column
//                          (PANEL below)
//   V::triangle_rows       most rows of a triangle solved without halving
//                          it (TRI below)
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
// its tiles starting from the elements of a and subtracting. The file is
// compiled into the path's namespace (NUVMATH_PATH), for its
// instruction set alone.
#ifndef NUVMATH_KERNELS_LU_BLOCKED_H
#define NUVMATH_KERNELS_LU_BLOCKED_H

#include "kernels/gemm_blocked.h"
#include "kernels/lu.h"
#include "kernels/scratch_or_fallback.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifndef NUVMATH_PATH
#error "include the kernels through kernels/instantiate.h"
#endif

namespace nuvmath::kernels::NUVMATH_PATH {

template <class V>
struct LuFactor {
    using reg = typename V::reg;
    using Product = GemmBlocked<V>;
    static constexpr int W = V::W, KC = Product::KC, MC = Product::MC, NC = Product::NC;
    static constexpr int PANEL = V::panel_cols, TRI = V::triangle_rows;
    static_assert(PANEL >= 1 && TRI >= 1, "panel and triangle sizes");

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

    static void run(double *const *a, int n, double *scale, int *index, double *parity)
    {
        if (n <= 0)
            return;
        // The input's copy (n*n + n), the update buffers and the panel.
        const size_t nn = (size_t)n * (size_t)n;
        if (nn > SIZE_MAX / (4 * sizeof(double))) {
            scalar::lu_columns(a, n, scale, index, parity);
            return;
        }
        const size_t total = nn + (size_t)n + (size_t)MC * KC + (size_t)NC * KC + (size_t)n * PANEL;
        ScratchOrFallback scratch(total);
        if (scratch.data == nullptr) {
            scalar::lu_columns(a, n, scale, index, parity);
            return;
        }
        double *Bp = scratch.data;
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
            scalar::lu_columns(a, n, scale, index, parity);
        }
    }

};

}  // namespace nuvmath::kernels::NUVMATH_PATH

#endif
