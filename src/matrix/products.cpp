// General products of row-pointer matrices: C = A·B, C = Aᵀ·B, their in-place
// forms through a scratch matrix, and the three-factor product U·diag(S)·V.
//
// Every result element is summed from +0.0 one term at a time in increasing
// order of the summation index, so results are reproducible bit for bit and
// equal those of the plain triple loop; the blocked kernel in gemm_kernel.h
// keeps that order while working on cache-sized panels and register tiles.
#include "nuvmath.h"
#include "matrix/gemm_kernel.h"

#include <string.h>

using nuvmath::gemm::accumulate;

extern "C" {

void MatMultGen(double **C, double **A, int m, int k, double **B, int n)
{
    accumulate(C, m, n, k, nuvmath::gemm::Plain{A}, B, true);
}

void MatMultSym(double **C, double **A, double **B, int n)
{
    // The full product: no symmetry of A, B or C is assumed or used.
    MatMultGen(C, A, n, n, B, n);
}

void MatTransMultGen(double **C, double **A, int m, int n, double **B, int p)
{
    accumulate(C, n, p, m, nuvmath::gemm::Transposed{A}, B, true);
}

// The product is formed whole in a scratch matrix before A is written, so B
// may be A itself. The result goes over the start of A's block as one flat
// m x n block.
void MatMultGenIp(double **A, int k, int m, double **B, int n)
{
    double **T = MatAlloc(m, n);
    accumulate(T, m, n, k, nuvmath::gemm::Plain{A}, B, true);
    MatCpyGen(A, T, m, n);
    MatDestroy(&T);
}

void MatTransMultGenIp(double **A, int m, int n, double **B, int p)
{
    double **T = MatAlloc(n, p);
    accumulate(T, n, p, m, nuvmath::gemm::Transposed{A}, B, true);
    MatCpyGen(A, T, n, p);
    MatDestroy(&T);
}

// C[r][j] = sum over i of (U[r][i]·S[i])·V[i][j]. The first m·n doubles of C's
// block are cleared with one fill and the terms are then added to C's
// elements as they stand, so a C whose rows are longer than n is treated
// exactly as that fill leaves it.
void MatMultGenUSVOp(double **C, double **U, double *S, double **V, int m, int k, int n)
{
    if (m > 0 && n > 0)
        memset(C[0], 0, static_cast<size_t>(m) * static_cast<size_t>(n) * sizeof(double));
    accumulate(C, m, n, k, nuvmath::gemm::ScaledColumns{U, S}, V, false);
}

}  // extern "C"
