// Blocked, register-tiled accumulation C += P·B over row-pointer matrices,
// shared by every general product of the library.
//
// Rounding contract: each result element C[i][j] starts from its current value
// (or from +0.0) and receives the terms P(i,l)·B[l][j] one at a time, by a
// separate multiply and add, in increasing l. Blocking only changes which
// elements are worked on together: the k range is cut into panels visited in
// increasing order, a tile carries its partial sums from one panel to the next
// through memory (a double store is exact), and vector lanes hold different
// (i, j) elements, never parts of one sum. So the results are those of the
// plain triple loop, bit for bit. The library is built with -ffp-contract=off,
// which keeps the multiply and the add apart.
//
// The first factor P is read through a small "operand" class that packs a
// block of it (plain A, transposed A, or U scaled by a diagonal), so one
// driver serves every product. Packing buffers live on the stack (under 80 KB):
// these products allocate nothing of their own.
#ifndef NUVMATH_MATRIX_GEMM_KERNEL_H
#define NUVMATH_MATRIX_GEMM_KERNEL_H

#include <stddef.h>

namespace nuvmath {
namespace gemm {

typedef double v2d __attribute__((vector_size(16)));

// Tile of MR rows by NR columns: MR·NR/2 two-lane accumulators (12) plus the
// NR/2 B vectors and one A vector fit the sixteen SSE2 registers.
constexpr int MR = 4;
constexpr int NR = 6;
constexpr int KC = 128;  // length of a k panel
constexpr int MC = 32;   // rows of P packed at once (a multiple of MR)

static_assert(MC % MR == 0 && NR % 2 == 0, "tile shape");

// ap: kc steps of MR duplicated pairs {p, p}; bp: kc steps of NR values;
// ct: the MR x NR tile, row after row, updated in place.
inline void micro_kernel(int kc, const double *__restrict ap, const double *__restrict bp,
                         double *__restrict ct)
{
    v2d c[MR][NR / 2];
#pragma GCC unroll 8
    for (int r = 0; r < MR; r++)
#pragma GCC unroll 8
        for (int q = 0; q < NR / 2; q++)
            __builtin_memcpy(&c[r][q], ct + r * NR + 2 * q, sizeof(v2d));
    for (int l = 0; l < kc; l++) {
        v2d b[NR / 2];
#pragma GCC unroll 8
        for (int q = 0; q < NR / 2; q++)
            __builtin_memcpy(&b[q], bp + l * NR + 2 * q, sizeof(v2d));
#pragma GCC unroll 8
        for (int r = 0; r < MR; r++) {
            v2d a;
            __builtin_memcpy(&a, ap + (l * MR + r) * 2, sizeof(v2d));
#pragma GCC unroll 8
            for (int q = 0; q < NR / 2; q++)
                c[r][q] = c[r][q] + a * b[q];
        }
    }
#pragma GCC unroll 8
    for (int r = 0; r < MR; r++)
#pragma GCC unroll 8
        for (int q = 0; q < NR / 2; q++)
            __builtin_memcpy(ct + r * NR + 2 * q, &c[r][q], sizeof(v2d));
}

// C (m x n) gets sum over l < k of P(i, l)·B[l][j] added to it; with
// from_zero each element first becomes +0.0 (also when k is 0).
//
// Op must provide: void pack(double *dst, int i0, int rows, int l0, int kc)
// writing, for l < kc and r < MR, the pair {P(i0+r, l0+l), same} at
// dst[(l*MR + r)*2], with zeros for r >= rows.
template <class Op>
void accumulate(double **C, int m, int n, int k, const Op &P, double **B, bool from_zero)
{
    if (m <= 0 || n <= 0)
        return;
    if (k <= 0) {
        if (from_zero)
            for (int i = 0; i < m; i++)
                for (int j = 0; j < n; j++)
                    C[i][j] = 0.0;
        return;
    }

    alignas(64) double ap[MC / MR][KC * MR * 2];
    alignas(64) double bp[KC * NR];
    alignas(64) double ct[MR * NR];

    for (int lc = 0; lc < k; lc += KC) {
        const int kc = k - lc < KC ? k - lc : KC;
        const bool fresh = from_zero && lc == 0;
        for (int ic = 0; ic < m; ic += MC) {
            const int mc = m - ic < MC ? m - ic : MC;
            const int groups = (mc + MR - 1) / MR;
            for (int g = 0; g < groups; g++) {
                int rows = mc - g * MR;
                P.pack(ap[g], ic + g * MR, rows < MR ? rows : MR, lc, kc);
            }
            for (int jr = 0; jr < n; jr += NR) {
                const int nr = n - jr < NR ? n - jr : NR;
                if (nr == NR) {
                    for (int l = 0; l < kc; l++) {
                        const double *src = B[lc + l] + jr;
#pragma GCC unroll 8
                        for (int c = 0; c < NR; c++)
                            bp[l * NR + c] = src[c];
                    }
                } else {
                    for (int l = 0; l < kc; l++) {
                        const double *src = B[lc + l] + jr;
                        for (int c = 0; c < NR; c++)
                            bp[l * NR + c] = c < nr ? src[c] : 0.0;
                    }
                }
                for (int g = 0; g < groups; g++) {
                    const int i0 = ic + g * MR;
                    const int mr = m - i0 < MR ? m - i0 : MR;
                    for (int r = 0; r < MR; r++)
                        for (int c = 0; c < NR; c++)
                            ct[r * NR + c] = (fresh || r >= mr || c >= nr) ? 0.0 : C[i0 + r][jr + c];
                    micro_kernel(kc, ap[g], bp, ct);
                    for (int r = 0; r < mr; r++)
                        for (int c = 0; c < nr; c++)
                            C[i0 + r][jr + c] = ct[r * NR + c];
                }
            }
        }
    }
}

// P = A, A m x k: P(i, l) = A[i][l].
struct Plain {
    double **A;
    void pack(double *dst, int i0, int rows, int l0, int kc) const
    {
        for (int r = 0; r < MR; r++) {
            if (r < rows) {
                const double *src = A[i0 + r] + l0;
                for (int l = 0; l < kc; l++)
                    dst[(l * MR + r) * 2] = dst[(l * MR + r) * 2 + 1] = src[l];
            } else {
                for (int l = 0; l < kc; l++)
                    dst[(l * MR + r) * 2] = dst[(l * MR + r) * 2 + 1] = 0.0;
            }
        }
    }
};

// P = A transposed, A k x m: P(i, l) = A[l][i].
struct Transposed {
    double **A;
    void pack(double *dst, int i0, int rows, int l0, int kc) const
    {
        for (int l = 0; l < kc; l++) {
            const double *src = A[l0 + l] + i0;
            for (int r = 0; r < MR; r++)
                dst[(l * MR + r) * 2] = dst[(l * MR + r) * 2 + 1] = r < rows ? src[r] : 0.0;
        }
    }
};

// P = U·diag(S): P(i, l) = U[i][l]·S[l], the product rounded once, as the
// three-factor product forms (U·s)·v.
struct ScaledColumns {
    double **U;
    const double *S;
    void pack(double *dst, int i0, int rows, int l0, int kc) const
    {
        for (int r = 0; r < MR; r++) {
            if (r < rows) {
                const double *src = U[i0 + r] + l0;
                for (int l = 0; l < kc; l++)
                    dst[(l * MR + r) * 2] = dst[(l * MR + r) * 2 + 1] = src[l] * S[l0 + l];
            } else {
                for (int l = 0; l < kc; l++)
                    dst[(l * MR + r) * 2] = dst[(l * MR + r) * 2 + 1] = 0.0;
            }
        }
    }
};

}  // namespace gemm
}  // namespace nuvmath

#endif
