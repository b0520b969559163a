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
// A column with no qualifying candidate while the carried pivot row is above
// it (kernels/lu.h) ends the blocked order: the plain column loop continues
// from the start of that column's panel (resume), every element's sum from
// the number of terms the blocked steps gave it. Those counts are uniform
// per column and kept in two arrays. The carried row can only be row jm-1
// when the column is jm, the first of a right half; it trades places with
// row jm, whose later columns must not yet hold the product of column jm-1
// (Crout leaves it out of the row moving up), so when the last pivot row
// was its own, column jm's update comes first and is checked before the
// other columns take theirs. Inside a panel the buffer is dropped and the
// pivot bookkeeping undone. No copy of the input is needed.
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

// The steps the factorisation can report to a probe: in the library nothing
// (LuSilent, whose calls vanish); a benchmark instantiates LuFactor with a
// probe of its own to time them (bench/lu_parts_bench.cpp). end() names the
// step's shape: rows, columns and depth of an update, rows and columns of a
// triangle solve or a panel.
enum class LuStep { panel, exchanges, trsm, update };
struct LuSilent {
    static void begin(LuStep) {}
    static void end(LuStep, int, int, int) {}
};

template <class V, class Probe = LuSilent>
struct LuFactor {
    using reg = typename V::reg;
    using Product = GemmBlocked<V>;
    static constexpr int W = V::W, KC = Product::KC, MC = Product::MC, NC = Product::NC;
    static constexpr int PANEL = V::panel_cols, TRI = V::triangle_rows;
    static constexpr int GROUP = 4;  // panel columns whose products are spread at once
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
        Probe::begin(LuStep::update);
        Product::template blocks<Accumulate::subtract>(a, r0, r1, c0, c1, k0, k1, blocks_of_a, blocks_of_a, false,
                                                       false, Ap, Bp);
        Probe::end(LuStep::update, r1 - r0, c1 - c0, k1 - k0);
    }

    // ------------------------------------------------------------ factorisation

    struct Factor {
        double *const *a;
        int n;
        double *scale;
        int *index;
        double *parity;
        double *Ap, *Bp, *P;  // update buffers; panel buffer of n x PANEL, column-major
        int *done_rows, *terms;  // progress of each column (resume)
        int imax;
        int resume_at;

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
            Probe::begin(LuStep::trsm);
            // Rows are finished in pairs: both take the products of the rows
            // above the pair from the same loads of those rows, the second
            // then the product of the first.
            int i = r0 + 1;
            if ((r1 - r0) % 2 == 0) {
                trsm_rows<1>(i, r0, c0, c1);
                i++;
            }
            for (; i < r1; i += 2)
                trsm_rows<2>(i, r0, c0, c1);
            Probe::end(LuStep::trsm, r1 - r0, c1 - c0, 0);
        }

        // Rows i .. i+R-1 (R = 1 or 2) of columns [c0, c1) minus their
        // products with rows r0 .. (each row's own index)-1, in increasing k.
        template <int R>
        void trsm_rows(int i, int r0, int c0, int c1)
        {
            constexpr int CV = 4;  // vectors of one row carried at a time
            double *ai[R];
#pragma GCC unroll 2
            for (int q = 0; q < R; q++)
                ai[q] = a[i + q];
            int c = c0;
            for (; c + CV * W <= c1; c += CV * W) {
                reg acc[R][CV];
#pragma GCC unroll 2
                for (int q = 0; q < R; q++)
#pragma GCC unroll 4
                    for (int v = 0; v < CV; v++)
                        acc[q][v] = V::loadu(ai[q] + c + v * W);
                for (int k = r0; k < i; k++) {
                    const double *ak = a[k] + c;
                    reg bk[CV];
#pragma GCC unroll 4
                    for (int v = 0; v < CV; v++)
                        bk[v] = V::loadu(ak + v * W);
#pragma GCC unroll 2
                    for (int q = 0; q < R; q++) {
                        const reg l = V::bcast(ai[q] + k);
#pragma GCC unroll 4
                        for (int v = 0; v < CV; v++)
                            acc[q][v] = V::sub(acc[q][v], V::mul(l, bk[v]));
                    }
                }
                if constexpr (R == 2) {
                    // The second row's last product: the first row, finished.
                    const reg l = V::bcast(ai[1] + i);
#pragma GCC unroll 4
                    for (int v = 0; v < CV; v++)
                        acc[1][v] = V::sub(acc[1][v], V::mul(l, acc[0][v]));
                }
#pragma GCC unroll 2
                for (int q = 0; q < R; q++)
#pragma GCC unroll 4
                    for (int v = 0; v < CV; v++)
                        V::storeu(ai[q] + c + v * W, acc[q][v]);
            }
            for (; c + W <= c1; c += W) {
#pragma GCC unroll 2
                for (int q = 0; q < R; q++) {
                    reg acc = V::loadu(ai[q] + c);
                    for (int k = r0; k < i + q; k++)
                        acc = V::sub(acc, V::mul(V::bcast(ai[q] + k), V::loadu(a[k] + c)));
                    V::storeu(ai[q] + c, acc);
                }
            }
            for (; c < c1; c++) {
#pragma GCC unroll 2
                for (int q = 0; q < R; q++) {
                    double s = ai[q][c];
                    for (int k = r0; k < i + q; k++)
                        s = s - ai[q][k] * a[k][c];
                    ai[q][c] = s;
                }
            }
        }

        // Columns c .. c+Q-1 of the panel buffer take the products of its
        // columns [k0, k1) (finished) in increasing k: rows k0+1 .. k1-1 (of
        // U) one after the other, each from the rows above it; then every
        // row from k1 on takes them all, read once for the Q columns.
        template <int Q>
        void spread(int c, int k0, int k1, int m, int ld)
        {
            constexpr int G = GROUP;
            double *x[Q];
            double u[Q][G];
#pragma GCC unroll 2
            for (int q = 0; q < Q; q++) {
                x[q] = P + (ptrdiff_t)(c + q) * ld;
                for (int r = k0 + 1; r < k1; r++) {
                    double s = x[q][r];
                    for (int k = k0; k < r; k++)
                        s = s - P[(ptrdiff_t)k * ld + r] * x[q][k];
                    x[q][r] = s;
                }
                for (int k = k0; k < k1; k++)
                    u[q][k - k0] = x[q][k];
            }
            const int g = k1 - k0;
            if (g == G) {
                reg uv[Q][G];
#pragma GCC unroll 2
                for (int q = 0; q < Q; q++)
#pragma GCC unroll 4
                    for (int k = 0; k < G; k++)
                        uv[q][k] = V::bcast(&u[q][k]);
                int r = k1;
                for (; r + W <= m; r += W) {
                    reg acc[Q];
#pragma GCC unroll 2
                    for (int q = 0; q < Q; q++)
                        acc[q] = V::loadu(x[q] + r);
#pragma GCC unroll 4
                    for (int k = 0; k < G; k++) {
                        const reg l = V::loadu(P + (ptrdiff_t)(k0 + k) * ld + r);
#pragma GCC unroll 2
                        for (int q = 0; q < Q; q++)
                            acc[q] = V::sub(acc[q], V::mul(l, uv[q][k]));
                    }
#pragma GCC unroll 2
                    for (int q = 0; q < Q; q++)
                        V::storeu(x[q] + r, acc[q]);
                }
                for (; r < m; r++)
#pragma GCC unroll 2
                    for (int q = 0; q < Q; q++) {
                        double s = x[q][r];
                        for (int k = 0; k < G; k++)
                            s = s - P[(ptrdiff_t)(k0 + k) * ld + r] * u[q][k];
                        x[q][r] = s;
                    }
                return;
            }
            // A short last group: one column of the group at a time.
#pragma GCC unroll 2
            for (int q = 0; q < Q; q++)
                for (int k = k0; k < k1; k++)
                    axpy_minus(x[q], P + (ptrdiff_t)k * ld, u[q][k - k0], k1, m);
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
        // candidate while the carried pivot row is above it: the matrix,
        // scale, *parity and imax are then as they were on entry (the panel
        // worked in its copy), and the column loop resumes from j0.
        __attribute__((noinline)) bool panel(int j0, int j1)
        {
            const int w = j1 - j0, m = n - j0, ld = n;
            const int imax0 = imax;
            const double parity0 = *parity;
            double scale_was[PANEL];  // scale[index[j]] before column j's exchange
            Probe::begin(LuStep::panel);
            // The rows come from beyond the cache, each a few lines at a
            // stride the prefetcher does not follow: they are fetched
            // PREFETCH rows ahead.
            constexpr int PREFETCH = 8;
            for (int r = 0; r < m; r++) {
                if (r + PREFETCH < m) {
                    __builtin_prefetch(a[j0 + r + PREFETCH] + j0, 0, 3);
                    __builtin_prefetch(a[j0 + r + PREFETCH] + j0 + w - 1, 0, 3);
                }
                const double *src = a[j0 + r] + j0;
                for (int c = 0; c < w; c++)
                    P[(ptrdiff_t)c * ld + r] = src[c];
            }
            for (int jj = 0; jj < w; jj++) {
                const int j = j0 + jj;
                double *pj = P + (ptrdiff_t)jj * ld;
                // The columns are taken in groups of GROUP: the products of
                // the group's earlier columns come now, those of earlier
                // groups came with the group before (spread below).
                const int jb = jj - jj % GROUP;
                for (int k = jb; k < jj; k++)
                    axpy_minus(pj, P + (ptrdiff_t)k * ld, pj[k], k + 1, m);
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
                if (!found && imax < j) {
                    for (int c = jj - 1; c >= 0; c--)
                        scale[index[j0 + c]] = scale_was[c];
                    *parity = parity0;
                    imax = imax0;
                    resume_at = j0;
                    Probe::end(LuStep::panel, m, w, 0);
                    return false;
                }
                scale_was[jj] = scale[imax];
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
                // A finished group: every later column takes its products.
                if (jj % GROUP == GROUP - 1 || jj == w - 1) {
                    int c = jj + 1;
                    for (; c + 2 <= w; c += 2)
                        spread<2>(c, jb, jj + 1, m, ld);
                    if (c < w)
                        spread<1>(c, jb, jj + 1, m, ld);
                }
            }
            for (int r = 0; r < m; r++) {
                if (r + PREFETCH < m) {
                    __builtin_prefetch(a[j0 + r + PREFETCH] + j0, 1, 3);
                    __builtin_prefetch(a[j0 + r + PREFETCH] + j0 + w - 1, 1, 3);
                }
                double *dst = a[j0 + r] + j0;
                for (int c = 0; c < w; c++)
                    dst[c] = P[(ptrdiff_t)c * ld + r];
            }
            Probe::end(LuStep::panel, m, w, 0);
            Probe::begin(LuStep::exchanges);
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
            Probe::end(LuStep::exchanges, w, n, 0);
            return true;
        }

        // Columns [j0, j1), given every update from the columns k < j0. False
        // when a column has no qualifying candidate while the carried pivot
        // row is above it; resume_at is then the column the loop resumes
        // from, with the matrix as the progress arrays describe it.
        bool columns(int j0, int j1)
        {
            if (j1 - j0 <= PANEL)
                return panel(j0, j1);
            const int half = ((j1 - j0) / 2 + PANEL - 1) / PANEL * PANEL;
            const int jm = j0 + half;
            if (!columns(j0, jm))
                return false;
            trsm(j0, jm, jm, j1);
            for (int c = jm; c < j1; c++)
                done_rows[c] = jm;
            if (imax == jm - 1) {
                // Column jm could carry row jm-1 over and exchange it, a
                // finished row, with row jm: its candidates are finished
                // first, and the other columns do not yet take the product
                // of column jm-1 that Crout's order would leave out of the
                // row moving up.
                update(a, jm, n, jm, jm + 1, j0, jm, Ap, Bp);
                terms[jm] = jm;
                if (!has_candidate(jm)) {
                    resume_at = jm;
                    return false;
                }
                update(a, jm, n, jm + 1, j1, j0, jm, Ap, Bp);
            } else {
                update(a, jm, n, jm, j1, j0, jm, Ap, Bp);
            }
            for (int c = jm; c < j1; c++)
                terms[c] = jm;
            return columns(jm, j1);
        }

        // Whether some row i >= j of column j qualifies in the pivot search
        // (its t = scale[i]*|a[i][j]| is not NaN).
        bool has_candidate(int j) const
        {
            for (int i = j; i < n; i++)
                if (scale[i] * fabs(a[i][j]) >= 0.0)
                    return true;
            return false;
        }

        // Crout's column loop from column j0 to the end, on a matrix whose
        // columns before j0 are finished and whose later columns hold partial
        // sums: in column c, rows i < done_rows[c] have all their products (k <
        // i) and the others the first terms[c] of theirs, in increasing k, as
        // the blocked steps leave them. Each element then takes its remaining
        // products in increasing k, and the exchanges move whole rows, as in
        // the plain loop; origin[] follows where each row's partial sums came
        // from, so that a row exchanged with a finished one continues its
        // sums from its own count. (Only row j0-1, the carried pivot row,
        // can be exchanged upward; every other row's count is terms[c].)
        void resume(int j0, int *origin)
        {
            for (int i = 0; i < n; i++)
                origin[i] = i;
            for (int j = j0; j < n; j++) {
                double big = 0.0;
                for (int i = 0; i < n; i++) {
                    const int from = origin[i] < done_rows[j] ? origin[i] : terms[j];
                    const int to = i < j ? i : j;
                    double sum = a[i][j];
                    for (int k = from; k < to; k++)
                        sum = sum - a[i][k] * a[k][j];
                    a[i][j] = sum;
                    if (i >= j) {
                        const double t = scale[i] * fabs(sum);
                        if (t >= big) {
                            big = t;
                            imax = i;
                        }
                    }
                }
                if (lu_pivot_step(a, n, j, imax, scale, index, parity)) {
                    const int o = origin[j];
                    origin[j] = origin[imax];
                    origin[imax] = o;
                }
            }
        }
    };

    static void run(double *const *a, int n, double *scale, int *index, double *parity)
    {
        if (n <= 0)
            return;
        // The update buffers, the panel and three arrays of n ints.
        const size_t total = (size_t)MC * KC + (size_t)NC * KC + (size_t)n * PANEL;
        ScratchOrFallback scratch(total, 3 * sizeof(int) * (size_t)n);
        if (scratch.data == nullptr) {
            scalar::lu_columns(a, n, scale, index, parity);
            return;
        }
        double *Bp = scratch.data;
        double *Ap = Bp + (size_t)NC * KC;
        double *P = Ap + (size_t)MC * KC;
        int *done_rows = reinterpret_cast<int *>(P + (size_t)n * PANEL);
        int *terms = done_rows + n, *origin = terms + n;
        for (int c = 0; c < n; c++)
            done_rows[c] = terms[c] = 0;

        Factor f{a, n, scale, index, parity, Ap, Bp, P, done_rows, terms, 0, 0};
        if (!f.columns(0, n))
            f.resume(f.resume_at, origin);
    }
};

}  // namespace nuvmath::kernels::NUVMATH_PATH

#endif
