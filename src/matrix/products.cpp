// General products of row-pointer matrices: C = A·B, C = Aᵀ·B, their in-place
// forms through a scratch matrix, and the three-factor product U·diag(S)·V.
//
// Every result element is summed from +0.0 one term at a time in increasing
// order of the summation index, so results are reproducible bit for bit and
// equal those of the plain triple loop. The work is done by the library's
// product kernel (kernels/gemm.h), which keeps exactly that order per element
// while it blocks, packs and vectorises across elements, and which picks the
// processor's fastest code path when the library is loaded.
#include "nuvmath.h"
#include "kernels/gemm.h"

#include <string.h>

namespace {

using nuvmath::kernels::gemm;
using nuvmath::kernels::Operand;
using nuvmath::kernels::Region;
using nuvmath::kernels::Start;

inline Operand plain(double **A) { return Operand{A, false, nullptr}; }
inline Operand transposed(double **A) { return Operand{A, true, nullptr}; }

}  // namespace

extern "C" {

void MatMultGen(double **C, double **A, int m, int k, double **B, int n)
{
    gemm(C, m, n, k, plain(A), plain(B), Region::full);
}

void MatMultSym(double **C, double **A, double **B, int n)
{
    // The full product: no symmetry of A, B or C is assumed or used.
    gemm(C, n, n, n, plain(A), plain(B), Region::full);
}

void MatTransMultGen(double **C, double **A, int m, int n, double **B, int p)
{
    gemm(C, n, p, m, transposed(A), plain(B), Region::full);
}

// The product is formed whole in a scratch matrix before A is written, so B
// may be A itself. The result goes over the start of A's block as one flat
// m x n block. Without the scratch matrix (an error handler took MatAlloc's
// failure) A is left as it was.
void MatMultGenIp(double **A, int k, int m, double **B, int n)
{
    double **T = MatAlloc(m, n);
    if (T == NULL)
        return;
    gemm(T, m, n, k, plain(A), plain(B), Region::full);
    MatCpyGen(A, T, m, n);
    MatDestroy(&T);
}

void MatTransMultGenIp(double **A, int m, int n, double **B, int p)
{
    double **T = MatAlloc(n, p);
    if (T == NULL)
        return;
    gemm(T, n, p, m, transposed(A), plain(B), Region::full);
    MatCpyGen(A, T, n, p);
    MatDestroy(&T);
}

// C[r][j] = sum over i of (U[r][i]·S[i])·V[i][j]. The first m·n doubles of C's
// block are cleared with one fill and the terms are then added to C's
// elements as they stand, so a C whose rows are longer than n is treated
// exactly as that fill leaves it. The kernel adds each element's terms in
// increasing i, as the i-outermost loop below does; the loop itself serves
// only a C whose rows overlap (shorter than n), where elements share
// doubles and the interleaving of their updates is part of the result.
void MatMultGenUSVOp(double **C, double **U, double *S, double **V, int m, int k, int n)
{
    if (m <= 0 || n <= 0)
        return;
    memset(C[0], 0, static_cast<size_t>(m) * static_cast<size_t>(n) * sizeof(double));
    if (nuvmath::kernels::rows_apart(C, m, n)) {
        gemm(C, m, n, k, Operand{U, false, S}, plain(V), Region::full, Start::current);
        return;
    }
    for (int i = 0; i < k; i++) {
        const double s = S[i];
        for (int j = 0; j < n; j++) {
            const double v = V[i][j];
            for (int r = 0; r < m; r++)
                C[r][j] = C[r][j] + (U[r][i] * s) * v;
        }
    }
}

}  // extern "C"
