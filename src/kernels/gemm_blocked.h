// The blocked product shared by every vector code path, written once over a
// path's configuration V (the Product of arch/config_sse2.h,
// arch/config_avx2.h):
//
//   V::reg                    a vector of V::W doubles
//   V::zero, load (aligned), loadu, storeu, bcast, mul, add, sub
//   V::tile_rows x tile_cols  the register tile of C, MR x NR below (NR a
//                             multiple of W)
//   V::depth_block, row_block, col_block
//                             the blocks of l, of rows of A, of columns of
//                             B: KC, MC and NC below
//
// Method (the classical packed, register-tiled scheme): for each block of NC
// columns and each block of KC values of l, the KC x NC panel of b is copied
// into slivers of NR columns; for each block of MC rows the MC x KC panel of
// a is copied into slivers of MR rows (scaled there when the operand carries
// a scale). An MR x NR tile of C is held in registers while l runs through
// the block in increasing order, each product a*b rounded and then added to
// (or subtracted from) the element; the tile starts from 0.0 in the first
// block of l when the sum starts at zero, and from C otherwise, so every
// element sees the plain loop's sequence of operations. Partial sums wait in
// C between blocks of l, which is why C's rows must not share storage
// (rows_apart). Tiles cut by the edges of C (or by the diagonal for
// Region::lower) run on a local copy and only their own elements are written
// back.
//
// The same blocks serve the products (gemm: add, from zero or from C) and
// the LU factorisation's update (kernels/lu_blocked.h: subtract, from C),
// the operation being a template parameter of the tile. The file is included
// after a path's configuration, whose namespace (NUVMATH_PATH) it
// is compiled into, for that path's instruction set alone.
#ifndef NUVMATH_KERNELS_GEMM_BLOCKED_H
#define NUVMATH_KERNELS_GEMM_BLOCKED_H

#include "kernels/gemm.h"
#include "kernels/scratch_or_fallback.h"

#include <stddef.h>

#ifndef NUVMATH_PATH
#error "include the kernels through kernels/instantiate.h"
#endif

namespace nuvmath::kernels::NUVMATH_PATH {

// How each rounded product enters its element: acc + a*b, or acc - a*b.
enum class Accumulate { add, subtract };

template <class V>
struct GemmBlocked {
    static constexpr int MR = V::tile_rows, NR = V::tile_cols, W = V::W, NV = NR / W;
    static constexpr int KC = V::depth_block, MC = V::row_block, NC = V::col_block;
    static_assert(NR % W == 0 && MC % MR == 0 && NC % NR == 0, "tile and block sizes must nest");

    // Rows i0 .. i0+mr-1 of a (mr <= MR) for l = l0 .. l0+kc-1, as a sliver:
    // Ap[l*MR + r] = a(i0 + r, l0 + l), zero in rows past the edge.
    static void pack_a_sliver(const Operand &a, int i0, int mr, int l0, int kc, double *Ap)
    {
        const double *s = a.scale ? a.scale + l0 : nullptr;
        if (!a.trans) {
            for (int r = 0; r < MR; r++) {
                if (r >= mr) {
                    for (int l = 0; l < kc; l++)
                        Ap[(ptrdiff_t)l * MR + r] = 0.0;
                    continue;
                }
                const double *src = a.rows[i0 + r] + l0;
                if (s)
                    for (int l = 0; l < kc; l++)
                        Ap[(ptrdiff_t)l * MR + r] = src[l] * s[l];
                else
                    for (int l = 0; l < kc; l++)
                        Ap[(ptrdiff_t)l * MR + r] = src[l];
            }
        } else {
            for (int l = 0; l < kc; l++) {
                const double *src = a.rows[l0 + l] + i0;
                double *dst = Ap + (ptrdiff_t)l * MR;
                int r = 0;
                if (s)
                    for (; r < mr; r++)
                        dst[r] = src[r] * s[l];
                else
                    for (; r < mr; r++)
                        dst[r] = src[r];
                for (; r < MR; r++)
                    dst[r] = 0.0;
            }
        }
    }

    // Columns j0 .. j0+nr-1 of b (nr <= NR) for l = l0 .. l0+kc-1:
    // Bp[l*NR + c] = b(l0 + l, j0 + c), zero in columns past the edge.
    static void pack_b_sliver(const Operand &b, int l0, int kc, int j0, int nr, double *Bp)
    {
        if (!b.trans) {
            for (int l = 0; l < kc; l++) {
                const double *src = b.rows[l0 + l] + j0;
                double *dst = Bp + (ptrdiff_t)l * NR;
                int c = 0;
                for (; c < nr; c++)
                    dst[c] = src[c];
                for (; c < NR; c++)
                    dst[c] = 0.0;
            }
        } else {
            for (int c = 0; c < NR; c++) {
                if (c >= nr) {
                    for (int l = 0; l < kc; l++)
                        Bp[(ptrdiff_t)l * NR + c] = 0.0;
                    continue;
                }
                const double *src = b.rows[j0 + c] + l0;
                for (int l = 0; l < kc; l++)
                    Bp[(ptrdiff_t)l * NR + c] = src[l];
            }
        }
    }

    // Columns j0 .. j0+nc-1 of b for l = l0 .. l0+kc-1, as the slivers of
    // NR columns that pack_b_sliver makes, one after the other (sliver jr/NR
    // at Bp + jr*kc). Rows of an untransposed b are read once each, in
    // increasing address order, and dealt out to the slivers, so that the
    // panel streams from memory as one sequential read per row rather than
    // one strip of NR columns at a time down every row.
    static void pack_b_panel(const Operand &b, int l0, int kc, int j0, int nc, double *Bp)
    {
        if (b.trans) {
            for (int jr = 0; jr < nc; jr += NR)
                pack_b_sliver(b, l0, kc, j0 + jr, nc - jr < NR ? nc - jr : NR, Bp + (ptrdiff_t)jr * kc);
            return;
        }
        for (int l = 0; l < kc; l++) {
            const double *src = b.rows[l0 + l] + j0;
            double *dst = Bp + (ptrdiff_t)l * NR;
            int jr = 0;
            for (; jr + NR <= nc; jr += NR) {
#pragma GCC unroll 16
                for (int v = 0; v < NV; v++)
                    V::store(dst + (ptrdiff_t)jr * kc + v * W, V::loadu(src + jr + v * W));
            }
            if (jr < nc) {
                double *d = dst + (ptrdiff_t)jr * kc;
                int c = 0;
                for (; c < nc - jr; c++)
                    d[c] = src[jr + c];
                for (; c < NR; c++)
                    d[c] = 0.0;
            }
        }
    }

    // The register tile: c[r] + col for r < MR are the tile's rows. Each
    // element starts from 0.0 (first) or from its value in C, and then takes
    // acc = acc + a*b (Accumulate::add) or acc = acc - a*b (subtract) for l
    // = 0 .. kc-1 in increasing order, the product rounded first. When next
    // is set, the first and last doubles of the next tile's rows (next[r] +
    // next_col for r < next_rows) are fetched into cache meanwhile: C comes
    // from beyond the cache when its blocks are large, and a tile that
    // waited for its rows at the start would wait once per block of l.
    template <Accumulate op>
    static void tile(int kc, const double *__restrict Ap, const double *__restrict Bp,
                     double *const *c, int col, bool first, double *const *next = nullptr, int next_col = 0,
                     int next_rows = 0)
    {
        for (int r = 0; r < next_rows; r++) {
            __builtin_prefetch(next[r] + next_col, 1, 3);
            __builtin_prefetch(next[r] + next_col + NR - 1, 1, 3);
        }
        typename V::reg acc[MR][NV];
#pragma GCC unroll 16
        for (int r = 0; r < MR; r++)
#pragma GCC unroll 16
            for (int v = 0; v < NV; v++)
                acc[r][v] = first ? V::zero() : V::loadu(c[r] + col + v * W);
#pragma GCC unroll 2
        for (int l = 0; l < kc; l++) {
            typename V::reg bv[NV];
#pragma GCC unroll 16
            for (int v = 0; v < NV; v++)
                bv[v] = V::load(Bp + (ptrdiff_t)l * NR + v * W);
#pragma GCC unroll 16
            for (int r = 0; r < MR; r++) {
                typename V::reg av = V::bcast(Ap + (ptrdiff_t)l * MR + r);
#pragma GCC unroll 16
                for (int v = 0; v < NV; v++) {
                    if constexpr (op == Accumulate::add)
                        acc[r][v] = V::add(acc[r][v], V::mul(av, bv[v]));
                    else
                        acc[r][v] = V::sub(acc[r][v], V::mul(av, bv[v]));
                }
            }
        }
#pragma GCC unroll 16
        for (int r = 0; r < MR; r++)
#pragma GCC unroll 16
            for (int v = 0; v < NV; v++)
                V::storeu(c[r] + col + v * W, acc[r][v]);
    }

    // A tile cut by an edge of C or by the diagonal: rows i0 .. i0+mr-1 and
    // columns j0 .. j0+nr-1, of which only those in the part are touched.
    template <Accumulate op>
    static void edge_tile(int kc, const double *Ap, const double *Bp, double *const *C,
                          int i0, int mr, int j0, int nr, bool lower, bool first)
    {
        alignas(64) double buf[MR * NR] = {};
        double *rows[MR];
        for (int r = 0; r < MR; r++)
            rows[r] = buf + r * NR;
        if (!first)
            for (int r = 0; r < mr; r++)
                for (int c = 0; c < nr && (!lower || j0 + c <= i0 + r); c++)
                    rows[r][c] = C[i0 + r][j0 + c];
        tile<op>(kc, Ap, Bp, rows, 0, first);
        for (int r = 0; r < mr; r++)
            for (int c = 0; c < nr && (!lower || j0 + c <= i0 + r); c++)
                C[i0 + r][j0 + c] = rows[r][c];
    }

    // C[i][j] = C[i][j] +- a(i, l)*b(l, j) for i in [i0, i1), j in [j0, j1)
    // (only j <= i when lower) and l in [l0, l1) in increasing order, each
    // element starting from 0.0 instead of C when from_zero. Indices are
    // those of C and of the operands alike, so an update of a block of a
    // matrix by two other blocks of it needs no offsets. Nonempty ranges;
    // C's rows apart; Ap and Bp hold MC*KC and NC*KC doubles (or only what
    // the ranges need: rows and columns rounded up to MR and NR, times at
    // most KC values of l), Bp aligned for V::load.
    template <Accumulate op>
    static void blocks(double *const *C, int i0, int i1, int j0, int j1, int l0, int l1, const Operand &a,
                       const Operand &b, bool lower, bool from_zero, double *Ap, double *Bp)
    {
        for (int jc = j0; jc < j1; jc += NC) {
            const int nc = j1 - jc < NC ? j1 - jc : NC;
            // In the lower part, rows above jc have nothing in this column block.
            const int istart = lower && jc > i0 ? i0 + (jc - i0) / MR * MR : i0;
            if (istart >= i1)
                break;
            for (int pc = l0; pc < l1; pc += KC) {
                const int kc = l1 - pc < KC ? l1 - pc : KC;
                const bool first = pc == l0 && from_zero;
                pack_b_panel(b, pc, kc, jc, nc, Bp);
                for (int ic = istart; ic < i1; ic += MC) {
                    const int mc = i1 - ic < MC ? i1 - ic : MC;
                    for (int ir = 0; ir < mc; ir += MR)
                        pack_a_sliver(a, ic + ir, mc - ir < MR ? mc - ir : MR, pc, kc, Ap + (ptrdiff_t)ir * kc);
                    for (int jr = 0; jr < nc; jr += NR) {
                        const int jt = jc + jr, nr = nc - jr < NR ? nc - jr : NR;
                        const double *bs = Bp + (ptrdiff_t)jr * kc;
                        for (int ir = 0; ir < mc; ir += MR) {
                            const int it = ic + ir, mr = mc - ir < MR ? mc - ir : MR;
                            if (lower && jt > it + mr - 1)
                                continue;  // wholly above the diagonal
                            const double *as = Ap + (ptrdiff_t)ir * kc;
                            if (mr == MR && nr == NR && (!lower || jt + NR - 1 <= it)) {
                                // The next tile down, or the top of the next full-width strip.
                                if (ir + MR < mc)
                                    tile<op>(kc, as, bs, C + it, jt, first, C + it + MR, jt,
                                             mc - ir - MR < MR ? mc - ir - MR : MR);
                                else if (jr + 2 * NR <= nc)
                                    tile<op>(kc, as, bs, C + it, jt, first, C + ic, jt + NR, mc < MR ? mc : MR);
                                else
                                    tile<op>(kc, as, bs, C + it, jt, first);
                            } else
                                edge_tile<op>(kc, as, bs, C, it, mr, jt, nr, lower, first);
                        }
                    }
                }
            }
        }
    }

    // ------------------------------------------------------------ direct

    // Rows i0 .. i0+R-1 and columns j0 .. j0+cols-1 of C, cols in
    // ((NVD-1)*W, NVD*W] (exactly NVD*W unless EDGE), the sums over all l in
    // registers. TA: a is transposed; SCALED: a carries a scale (each
    // a(i, l)*scale[l] rounded before it is used, as the packed path does).
    template <int R, int NVD, bool TA, bool SCALED, bool EDGE>
    static void direct_tile(double *const *C, int i0, int j0, int cols, int l0, int l1, const Operand &a,
                            const Operand &b, bool from_zero)
    {
        using reg = typename V::reg;
        const typename V::part edge = V::first(cols - (NVD - 1) * W);
        reg acc[R][NVD];
#pragma GCC unroll 8
        for (int r = 0; r < R; r++)
#pragma GCC unroll 4
            for (int v = 0; v < NVD; v++) {
                const double *c = C[i0 + r] + j0 + v * W;
                acc[r][v] = from_zero ? V::zero() : EDGE && v == NVD - 1 ? V::load_part(c, edge) : V::loadu(c);
            }
        const double *arow[R];
#pragma GCC unroll 8
        for (int r = 0; r < R; r++)
            arow[r] = TA ? nullptr : a.rows[i0 + r];
        double *const *brows = b.rows;
        const double *scale = a.scale;
#pragma GCC unroll 2
        for (int l = l0; l < l1; l++) {
            const double *bl = brows[l] + j0;
            reg bv[NVD];
#pragma GCC unroll 4
            for (int v = 0; v < NVD; v++)
                bv[v] = EDGE && v == NVD - 1 ? V::load_part(bl + v * W, edge) : V::loadu(bl + v * W);
            const double *al = TA ? a.rows[l] + i0 : nullptr;
#pragma GCC unroll 8
            for (int r = 0; r < R; r++) {
                const double *x = TA ? al + r : arow[r] + l;
                reg av;
                if constexpr (SCALED) {
                    const double xs = *x * scale[l];
                    av = V::bcast(&xs);
                } else {
                    av = V::bcast(x);
                }
#pragma GCC unroll 4
                for (int v = 0; v < NVD; v++)
                    acc[r][v] = V::add(acc[r][v], V::mul(av, bv[v]));
            }
        }
#pragma GCC unroll 8
        for (int r = 0; r < R; r++)
#pragma GCC unroll 4
            for (int v = 0; v < NVD; v++) {
                double *c = C[i0 + r] + j0 + v * W;
                if (EDGE && v == NVD - 1)
                    V::store_part(c, acc[r][v], edge);
                else
                    V::storeu(c, acc[r][v]);
            }
    }

    template <int NVD, bool TA, bool SCALED, bool EDGE>
    static void direct_rows(int rows, double *const *C, int i0, int j0, int cols, int l0, int l1, const Operand &a,
                            const Operand &b, bool from_zero)
    {
        constexpr int most = NVD == 1 ? V::direct_rows_narrow : V::direct_rows;
        static_assert(most <= 8, "direct_rows dispatches up to 8 rows");
        switch (rows) {
        case 1: direct_tile<1, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); break;
        case 2: direct_tile<2, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); break;
        case 3: direct_tile<3, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); break;
        default:
            if constexpr (most >= 4) {
                switch (rows) {
                case 4: direct_tile<4, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); return;
                case 5: if constexpr (most >= 5) direct_tile<5, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); return;
                case 6: if constexpr (most >= 6) direct_tile<6, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); return;
                case 7: if constexpr (most >= 7) direct_tile<7, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); return;
                default: if constexpr (most >= 8) direct_tile<8, NVD, TA, SCALED, EDGE>(C, i0, j0, cols, l0, l1, a, b, from_zero); return;
                }
            }
        }
    }

    // A short sum (k = K <= 4) into at most NVD vectors of columns, row
    // after row of C: b's K rows stay in registers, and each row's
    // sums are one short chain, independent of the next row's.
    template <int K, int NVD, bool EDGE>
    static void direct_short(double *const *C, int m, int cols, const Operand &a, const Operand &b, bool from_zero)
    {
        using reg = typename V::reg;
        const typename V::part edge = V::first(cols - (NVD - 1) * W);
        reg bv[K][NVD];
#pragma GCC unroll 4
        for (int l = 0; l < K; l++)
#pragma GCC unroll 4
            for (int v = 0; v < NVD; v++)
                bv[l][v] = EDGE && v == NVD - 1 ? V::load_part(b.rows[l] + v * W, edge) : V::loadu(b.rows[l] + v * W);
        for (int i = 0; i < m; i++) {
            const double *ai = a.rows[i];
            double *ci = C[i];
            reg acc[NVD];
#pragma GCC unroll 4
            for (int v = 0; v < NVD; v++)
                acc[v] = from_zero ? V::zero() : EDGE && v == NVD - 1 ? V::load_part(ci + v * W, edge) : V::loadu(ci + v * W);
#pragma GCC unroll 4
            for (int l = 0; l < K; l++) {
                const reg x = V::bcast(ai + l);
#pragma GCC unroll 4
                for (int v = 0; v < NVD; v++)
                    acc[v] = V::add(acc[v], V::mul(x, bv[l][v]));
            }
#pragma GCC unroll 4
            for (int v = 0; v < NVD; v++) {
                if (EDGE && v == NVD - 1)
                    V::store_part(ci + v * W, acc[v], edge);
                else
                    V::storeu(ci + v * W, acc[v]);
            }
        }
    }

    template <int NVD, bool EDGE>
    static void direct_short_k(int k, double *const *C, int m, int cols, const Operand &a, const Operand &b,
                               bool from_zero)
    {
        switch (k) {
        case 1: direct_short<1, NVD, EDGE>(C, m, cols, a, b, from_zero); break;
        case 2: direct_short<2, NVD, EDGE>(C, m, cols, a, b, from_zero); break;
        case 3: direct_short<3, NVD, EDGE>(C, m, cols, a, b, from_zero); break;
        default: direct_short<4, NVD, EDGE>(C, m, cols, a, b, from_zero); break;
        }
    }

    template <bool TA, bool SCALED>
    static void direct(double *const *C, int m, int n, int k, const Operand &a, const Operand &b, bool from_zero)
    {
        static_assert(V::direct_vectors == 2, "direct tiles are one or two vectors wide");
        constexpr int DV = V::direct_vectors;
        // Few rows: all of them in one tile, so that each element of b is
        // read once; one vector wide when that takes more than direct_rows
        // rows. One vector spanning the result: more rows, for as many
        // independent sums in flight.
        int tile_cols = DV * W, tile_rows = V::direct_rows;
        if (m <= V::direct_rows_narrow && m > V::direct_rows)
            tile_cols = W, tile_rows = m;
        else if (n <= W)
            tile_cols = W, tile_rows = V::direct_rows_narrow;
        // Several tiles across: blocks of l, so that the rows of b a block
        // reads stay in cache (and its pages in the TLB) while every tile
        // takes them; the sums wait in C between blocks, as in the packed
        // path. One tile across keeps its sums in registers throughout.
        const int depth = n > tile_cols ? KC : k;
        for (int l0 = 0; l0 < k; l0 += depth) {
            const int l1 = k - l0 < depth ? k : l0 + depth;
            const bool first = from_zero && l0 == 0;
            for (int j0 = 0; j0 < n; j0 += tile_cols) {
                const int cols = n - j0 < tile_cols ? n - j0 : tile_cols;
                const bool edge = cols % W != 0;
                for (int i0 = 0; i0 < m; i0 += tile_rows) {
                    const int rows = m - i0 < tile_rows ? m - i0 : tile_rows;
                    if (cols > W)
                        edge ? direct_rows<2, TA, SCALED, true>(rows, C, i0, j0, cols, l0, l1, a, b, first)
                             : direct_rows<2, TA, SCALED, false>(rows, C, i0, j0, cols, l0, l1, a, b, first);
                    else
                        edge ? direct_rows<1, TA, SCALED, true>(rows, C, i0, j0, cols, l0, l1, a, b, first)
                             : direct_rows<1, TA, SCALED, false>(rows, C, i0, j0, cols, l0, l1, a, b, first);
                }
            }
        }
    }

    // ------------------------------------------------------------ small

    // Square products of order N <= V::small_order (m = n = k = N), neither
    // factor transposed or scaled: every loop has a bound known here, so the
    // whole product is straight-line code. Each row of C is NV vectors; CV of
    // them (all when N rows of them fit V::small_accumulators registers) are
    // summed over l = 0 .. N-1 in registers and stored at the end, row after
    // row. Each element still sees 0.0 (or its value in C) and then the
    // rounded products in increasing l, as in the plain loop. Rows stored
    // whole in increasing order leave a C whose rows share doubles as the
    // plain loop leaves it, from 0.0; otherwise (small_square) such a C
    // takes the general route.
    template <int N, int V0, int CV>
    static void small_chunk(double *const *C, double *const *A, double *const *B, bool from_zero)
    {
        using reg = typename V::reg;
        constexpr int NV = (N + W - 1) / W;
        constexpr int LAST = NV - 1;
        const typename V::part edge = V::first(N - LAST * W);
        reg acc[N][CV];
#pragma GCC unroll 8
        for (int r = 0; r < N; r++)
#pragma GCC unroll 8
            for (int v = 0; v < CV; v++) {
                const double *c = C[r] + (V0 + v) * W;
                acc[r][v] = from_zero ? V::zero() : (N % W != 0 && V0 + v == LAST) ? V::load_part(c, edge) : V::loadu(c);
            }
#pragma GCC unroll 8
        for (int l = 0; l < N; l++) {
            reg bv[CV];
#pragma GCC unroll 8
            for (int v = 0; v < CV; v++) {
                const double *bl = B[l] + (V0 + v) * W;
                bv[v] = (N % W != 0 && V0 + v == LAST) ? V::load_part(bl, edge) : V::loadu(bl);
            }
#pragma GCC unroll 8
            for (int r = 0; r < N; r++) {
                const reg x = V::bcast(A[r] + l);
#pragma GCC unroll 8
                for (int v = 0; v < CV; v++)
                    acc[r][v] = V::add(acc[r][v], V::mul(x, bv[v]));
            }
        }
#pragma GCC unroll 8
        for (int r = 0; r < N; r++)
#pragma GCC unroll 8
            for (int v = 0; v < CV; v++) {
                double *c = C[r] + (V0 + v) * W;
                if (N % W != 0 && V0 + v == LAST)
                    V::store_part(c, acc[r][v], edge);
                else
                    V::storeu(c, acc[r][v]);
            }
    }

    template <int N, int V0 = 0>
    static void small_chunks(double *const *C, double *const *A, double *const *B, bool from_zero)
    {
        constexpr int CV = small_chunk_vectors<N>(V0);
        small_chunk<N, V0, CV>(C, A, B, from_zero);
        if constexpr (V0 + CV < small_vectors<N>())
            small_chunks<N, V0 + CV>(C, A, B, from_zero);
    }

    template <int N>
    static constexpr int small_vectors() { return (N + W - 1) / W; }
    template <int N>
    static constexpr int small_chunk_vectors(int v0)
    {
        const int fit = V::small_accumulators / N > 0 ? V::small_accumulators / N : 1;
        return small_vectors<N>() - v0 < fit ? small_vectors<N>() - v0 : fit;
    }

    // The product of order N, or false where its order of stores would not
    // be the plain loop's: when the sums start from C's contents, or when
    // a row is stored in several chunks, C's rows must not share doubles.
    template <int N>
    static bool small_square(double *const *C, double *const *A, double *const *B, bool from_zero)
    {
        constexpr bool one_chunk = small_chunk_vectors<N>(0) == small_vectors<N>();
        if ((!from_zero || !one_chunk) && !rows_apart(C, N, N))
            return false;
        small_chunks<N>(C, A, B, from_zero);
        return true;
    }

    static bool small_shape(int m, int n, int k, const Operand &a, const Operand &b, Region part)
    {
        return m == n && n == k && n <= V::small_order && part == Region::full && !a.trans && !b.trans &&
               a.scale == nullptr;
    }

    static bool small(double *const *C, int n, double *const *A, double *const *B, bool from_zero)
    {
        static_assert(V::small_order == 8, "small products are dispatched up to order 8");
        switch (n) {
        case 1: return small_square<1>(C, A, B, from_zero);
        case 2: return small_square<2>(C, A, B, from_zero);
        case 3: return small_square<3>(C, A, B, from_zero);
        case 4: return small_square<4>(C, A, B, from_zero);
        case 5: return small_square<5>(C, A, B, from_zero);
        case 6: return small_square<6>(C, A, B, from_zero);
        case 7: return small_square<7>(C, A, B, from_zero);
        default: return small_square<8>(C, A, B, from_zero);
        }
    }

    // ------------------------------------------------------------ whole rows

    // Small products whose rows of C are at most V::row_vectors vectors
    // (neither factor transposed or scaled, m and k within small_max): each
    // tile holds R whole rows of C in registers, NVR vectors a row, the last
    // cut to the row's end (EDGE), and runs l = 0 .. k-1 once, reading a row
    // of b and broadcasting R elements of a for each l. Nothing is packed,
    // no element is computed that C does not have beyond the last vector's
    // lanes, and the sums never wait in memory: each element sees 0.0 (or
    // its value in C) and then the rounded products in increasing l, as in
    // the plain loop. Rows are stored whole, in increasing order, tile after
    // tile; from 0.0 no sum reads C, so a C whose rows share doubles ends as
    // the plain loop leaves it (from C's contents such a C takes the general
    // route, run below).
    template <int R, int NVR, bool EDGE>
    static void row_tile(double *const *C, int i0, int n, int k, double *const *A, double *const *B, bool from_zero)
    {
        using reg = typename V::reg;
        const typename V::part edge = V::first(n - (NVR - 1) * W);
        reg acc[R][NVR];
        const double *arow[R];
#pragma GCC unroll 16
        for (int r = 0; r < R; r++) {
            arow[r] = A[i0 + r];
#pragma GCC unroll 4
            for (int v = 0; v < NVR; v++) {
                const double *c = C[i0 + r] + v * W;
                acc[r][v] = from_zero ? V::zero() : EDGE && v == NVR - 1 ? V::load_part(c, edge) : V::loadu(c);
            }
        }
#pragma GCC unroll 2
        for (int l = 0; l < k; l++) {
            const double *bl = B[l];
            reg bv[NVR];
#pragma GCC unroll 4
            for (int v = 0; v < NVR; v++)
                bv[v] = EDGE && v == NVR - 1 ? V::load_part(bl + v * W, edge) : V::loadu(bl + v * W);
#pragma GCC unroll 16
            for (int r = 0; r < R; r++) {
                const reg x = V::bcast(arow[r] + l);
#pragma GCC unroll 4
                for (int v = 0; v < NVR; v++)
                    acc[r][v] = V::add(acc[r][v], V::mul(x, bv[v]));
            }
        }
#pragma GCC unroll 16
        for (int r = 0; r < R; r++) {
            double *c = C[i0 + r];
#pragma GCC unroll 4
            for (int v = 0; v < NVR; v++) {
                if (EDGE && v == NVR - 1)
                    V::store_part(c + v * W, acc[r][v], edge);
                else
                    V::storeu(c + v * W, acc[r][v]);
            }
        }
    }

    // The most rows a tile of NVR vectors a row holds: row_accumulators
    // vectors of sums, at most row_rows_max rows.
    template <int NVR>
    static constexpr int row_tile_rows()
    {
        constexpr int fit = V::row_accumulators / NVR > 0 ? V::row_accumulators / NVR : 1;
        return fit < V::row_rows_max ? fit : V::row_rows_max;
    }

    // One tile of `rows` rows (1 .. R), the count made a template argument.
    template <int NVR, bool EDGE, int R = row_tile_rows<NVR>()>
    static void row_tile_of(int rows, double *const *C, int i0, int n, int k, double *const *A, double *const *B,
                            bool from_zero)
    {
        if constexpr (R > 1) {
            if (rows < R) {
                row_tile_of<NVR, EDGE, R - 1>(rows, C, i0, n, k, A, B, from_zero);
                return;
            }
        }
        row_tile<R, NVR, EDGE>(C, i0, n, k, A, B, from_zero);
    }

    // The m rows in as few tiles as hold them, their sizes differing by at
    // most one (32 rows of four vectors: 6 + 6 + 5 + 5 + 5 + 5, rather than
    // five of 6 and a short tile of 2 whose few sums cannot fill the
    // pipelines), in increasing order of rows.
    template <int NVR, bool EDGE>
    static void row_tiles(double *const *C, int m, int n, int k, double *const *A, double *const *B, bool from_zero)
    {
        constexpr int R = row_tile_rows<NVR>();
        const int tiles = (m + R - 1) / R, base = m / tiles, longer = m % tiles;
        int i0 = 0;
        for (int t = 0; t < tiles; t++) {
            const int rows = base + (t < longer ? 1 : 0);
            row_tile_of<NVR, EDGE>(rows, C, i0, n, k, A, B, from_zero);
            i0 += rows;
        }
    }

    template <int NVR = 1>
    static void whole_rows(double *const *C, int m, int n, int k, double *const *A, double *const *B, bool from_zero)
    {
        if constexpr (NVR < V::row_vectors) {
            if (n > NVR * W) {
                whole_rows<NVR + 1>(C, m, n, k, A, B, from_zero);
                return;
            }
        }
        if (n % W != 0)
            row_tiles<NVR, true>(C, m, n, k, A, B, from_zero);
        else
            row_tiles<NVR, false>(C, m, n, k, A, B, from_zero);
    }

    static bool rows_shape(int m, int n, int k, const Operand &a, const Operand &b, Region part)
    {
        return part == Region::full && !a.trans && !b.trans && a.scale == nullptr && n <= V::row_vectors * W &&
               m <= V::small_max && k <= V::small_max;
    }

    // Many rows, a short sum (rotating a point set): the rows of C one after
    // the other, each finished before the next is begun, as in the plain
    // loop, so that the result is the plain loop's for any layout of C.
    static bool short_shape(int n, int k, const Operand &a, const Operand &b, Region part)
    {
        return part == Region::full && !b.trans && !a.trans && a.scale == nullptr && k <= 4 &&
               n <= V::direct_vectors * W;
    }

    static void direct_short_rows(double *const *C, int m, int n, int k, const Operand &a, const Operand &b,
                                  bool from_zero)
    {
        const bool edge = n % W != 0;
        if (n > W)
            edge ? direct_short_k<2, true>(k, C, m, n, a, b, from_zero)
                 : direct_short_k<2, false>(k, C, m, n, a, b, from_zero);
        else
            edge ? direct_short_k<1, true>(k, C, m, n, a, b, from_zero)
                 : direct_short_k<1, false>(k, C, m, n, a, b, from_zero);
    }

    // The shapes the direct tiling serves (see the top of the file).
    static bool direct_shape(int m, int n, const Operand &b, Region part)
    {
        // Few rows but many columns and a long sum (8 x k times k x 1000)
        // measured faster with B read in blocks of rows (few_rows below)
        // than down whole strips of columns here.
        return part == Region::full && !b.trans && (n <= V::thin_max || (m <= V::small_max && n <= V::small_max));
    }

    // ------------------------------------------------------------ few rows

    // At most V::few_rows rows of C against a wide B (8 x k times k x 1000):
    // packing would copy every element of B to use it once per row of C, so
    // B is read in place. The sums run over blocks of V::few_depth values of
    // l, and each block is taken across the whole width of C, strip after
    // strip of few_vectors vectors, before the next block: the block's rows
    // of B stream side by side at increasing addresses and each element of B
    // is read once. Between blocks the sums wait in C, as in the packed path;
    // each element starts from 0.0 (or from C) and adds its rounded products
    // in increasing l.
    static bool few_shape(int m, const Operand &a, const Operand &b, Region part)
    {
        return part == Region::full && !a.trans && !b.trans && a.scale == nullptr && m <= V::few_rows;
    }

    // Rows 0 .. R-1 and columns j .. j+cols-1 of C, cols in ((NVS-1)*W,
    // NVS*W] (exactly NVS*W unless EDGE), for l = l0 .. l1-1.
    template <int R, int NVS, bool EDGE>
    static void few_strip(double *const *C, int j, int cols, int l0, int l1, double *const *A, double *const *B,
                          bool first)
    {
        const typename V::part last = V::first(EDGE ? cols - (NVS - 1) * W : W);
        typename V::reg acc[R][NVS];
#pragma GCC unroll 16
        for (int r = 0; r < R; r++)
#pragma GCC unroll 16
            for (int v = 0; v < NVS; v++)
                acc[r][v] = first ? V::zero()
                            : EDGE && v == NVS - 1 ? V::load_part(C[r] + j + v * W, last)
                                                   : V::loadu(C[r] + j + v * W);
        for (int l = l0; l < l1; l++) {
            const double *bl = B[l] + j;
            typename V::reg bv[NVS];
#pragma GCC unroll 16
            for (int v = 0; v < NVS; v++)
                bv[v] = EDGE && v == NVS - 1 ? V::load_part(bl + v * W, last) : V::loadu(bl + v * W);
#pragma GCC unroll 16
            for (int r = 0; r < R; r++) {
                const typename V::reg av = V::bcast(A[r] + l);
#pragma GCC unroll 16
                for (int v = 0; v < NVS; v++)
                    acc[r][v] = V::add(acc[r][v], V::mul(av, bv[v]));
            }
        }
#pragma GCC unroll 16
        for (int r = 0; r < R; r++)
#pragma GCC unroll 16
            for (int v = 0; v < NVS; v++) {
                if (EDGE && v == NVS - 1)
                    V::store_part(C[r] + j + v * W, acc[r][v], last);
                else
                    V::storeu(C[r] + j + v * W, acc[r][v]);
            }
    }

    // The last cols < few_vectors*W columns: the narrowest strip that holds them.
    template <int R, int NVS = 1>
    static void few_tail(double *const *C, int j, int cols, int l0, int l1, double *const *A, double *const *B,
                         bool first)
    {
        if constexpr (NVS < V::few_vectors) {
            if (cols > NVS * W)
                return few_tail<R, NVS + 1>(C, j, cols, l0, l1, A, B, first);
        }
        if (cols == NVS * W)
            few_strip<R, NVS, false>(C, j, cols, l0, l1, A, B, first);
        else
            few_strip<R, NVS, true>(C, j, cols, l0, l1, A, B, first);
    }

    template <int R>
    static void few_rows_of(double *const *C, int n, int k, double *const *A, double *const *B, bool from_zero)
    {
        constexpr int SW = V::few_vectors * W, KF = V::few_depth;
        for (int l0 = 0; l0 < k; l0 += KF) {
            const int l1 = k - l0 < KF ? k : l0 + KF;
            const bool first = from_zero && l0 == 0;
            int j = 0;
            for (; j + SW <= n; j += SW)
                few_strip<R, V::few_vectors, false>(C, j, SW, l0, l1, A, B, first);
            if (j < n)
                few_tail<R>(C, j, n - j, l0, l1, A, B, first);
        }
    }

    // few_rows_of<m> for an m known only at run time (1 <= m <= few_rows).
    template <int R = 1>
    static void few_rows(double *const *C, int m, int n, int k, double *const *A, double *const *B, bool from_zero)
    {
        if constexpr (R < V::few_rows) {
            if (m > R)
                return few_rows<R + 1>(C, m, n, k, A, B, from_zero);
        }
        few_rows_of<R>(C, n, k, A, B, from_zero);
    }

    // gemm on this path (kernels/gemm.h): the checks, the scratch, the sums.
    static void run(double *const *C, int m, int n, int k, const Operand &a, const Operand &b, Region part, Start start)
    {
        if (m <= 0 || n <= 0)
            return;
        if (small_shape(m, n, k, a, b, part) && small(C, n, a.rows, b.rows, start == Start::zero))
            return;
        if (k > 0 && short_shape(n, k, a, b, part)) {
            direct_short_rows(C, m, n, k, a, b, start == Start::zero);
            return;
        }
        // (k <= 0 included: the tiles then store 0.0, or C as it was.)
        if (rows_shape(m, n, k, a, b, part) && (start == Start::zero || rows_apart(C, m, n))) {
            whole_rows(C, m, n, k, a.rows, b.rows, start == Start::zero);
            return;
        }
        if (!rows_apart(C, m, n)) {
            scalar::gemm(C, m, n, k, a, b, part, start);
            return;
        }
        const bool lower = part == Region::lower;
        if (k <= 0) {
            if (start == Start::current)
                return;
            for (int i = 0; i < m; i++)
                for (int j = 0; j < n && (!lower || j <= i); j++)
                    C[i][j] = 0.0;
            return;
        }
        if (direct_shape(m, n, b, part)) {
            const bool from_zero = start == Start::zero;
            if (a.trans)
                a.scale ? direct<true, true>(C, m, n, k, a, b, from_zero) : direct<true, false>(C, m, n, k, a, b, from_zero);
            else
                a.scale ? direct<false, true>(C, m, n, k, a, b, from_zero)
                        : direct<false, false>(C, m, n, k, a, b, from_zero);
            return;
        }
        if (few_shape(m, a, b, part)) {
            few_rows(C, m, n, k, a.rows, b.rows, start == Start::zero);
            return;
        }
        const int kcmax = k < KC ? k : KC;
        const int mcmax = m < MC ? (m + MR - 1) / MR * MR : MC;
        const int ncmax = n < NC ? (n + NR - 1) / NR * NR : NC;
        const size_t a_len = (size_t)mcmax * kcmax, b_len = (size_t)ncmax * kcmax;
        ScratchOrFallback scratch(a_len + b_len);
        if (scratch.data == nullptr) {
            scalar::gemm(C, m, n, k, a, b, part, start);
            return;
        }
        double *Ap = scratch.data;
        double *Bp = Ap + a_len;
        blocks<Accumulate::add>(C, 0, m, 0, n, 0, k, a, b, lower, start == Start::zero, Ap, Bp);
    }
};

}  // namespace nuvmath::kernels::NUVMATH_PATH

#endif
