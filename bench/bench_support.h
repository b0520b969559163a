// Shared pieces of the benchmarks: the peers' prototypes, row-pointer
// matrices over one block, and weak declarations of the library's routines.
//
// The routines are declared weak so that the suite still builds while a
// family is missing from the tree: an absent routine is a null address, and
// its benchmark reports "not in this build" instead of a time.
#ifndef NUVMATH_BENCH_SUPPORT_H
#define NUVMATH_BENCH_SUPPORT_H

#include "nuvmath.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

extern "C" {
// Library routines (weak: see above).
#define NM_WEAK __attribute__((weak))
NM_WEAK void MatMultGen(double **C, double **A, int m, int k, double **B, int n);
NM_WEAK void MatMultGenIp(double **A, int k, int m, double **B, int n);
NM_WEAK void MatTransMultGen(double **C, double **A, int m, int n, double **B, int p);
NM_WEAK void MatTransMultGenIp(double **A, int m, int n, double **B, int p);
NM_WEAK void MatMultSym(double **C, double **A, double **B, int n);
NM_WEAK void MatMultGenUSVOp(double **C, double **U, double *S, double **V, int m, int k, int n);
NM_WEAK void ludcmp(double **a, int n, int *index, double *d);
NM_WEAK void matinv(double **a, double **y, int n, int *index);
NM_WEAK void cholesky(double **a, int n, double *p);
NM_WEAK void EigenReconSym(double **a, double **evec, double *eval, int n);
NM_WEAK void quicksort(double *a, int n);
NM_WEAK void quicksort2d(double *a, double *b, int n);
NM_WEAK unsigned long genrand_int32(void);
NM_WEAK double genrand_real2(void);
NM_WEAK void init_genrand(unsigned long s);
NM_WEAK double gammp(double a, double x);
NM_WEAK double gammq(double a, double x);
NM_WEAK double betai(double a, double b, double x);
NM_WEAK double InGamma(double a, double x);
NM_WEAK double InBeta(double a, double b, double x);
NM_WEAK double bessi0(double x);
NM_WEAK double cdfNormal(double m, double s, double x);
NM_WEAK double idfNormal(double m, double s, double u);
NM_WEAK double cdfChisquare(long n, double x);
NM_WEAK double idfChisquare(long n, double u);
NM_WEAK double cdfStudent(long n, double x);
NM_WEAK double idfStudent(long n, double u);
NM_WEAK double cdfPoisson(double m, long x);
NM_WEAK double cdfBinomial(long n, double p, long x);
#undef NM_WEAK

// OpenBLAS and its LAPACK (Fortran calling convention, column-major).
void openblas_set_num_threads(int);
void dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
void dgetri_(const int *n, double *a, const int *lda, const int *ipiv, double *work, const int *lwork, int *info);
void dpotrf_(const char *uplo, const int *n, double *a, const int *lda, int *info, size_t uplo_len);
}

namespace nb {

// A rows x cols row-pointer matrix over one block, as MatAlloc lays it out,
// owned by the benchmark (so it does not depend on the storage family).
struct Mat {
    int rows, cols;
    std::vector<double> block;
    std::vector<double *> ptr;
    Mat(int r, int c) : rows(r), cols(c), block((size_t)r * c), ptr(r > 0 ? r : 1)
    {
        for (int i = 0; i < r; i++)
            ptr[i] = block.data() + (size_t)i * c;
    }
    double **p() { return ptr.data(); }
    double *data() { return block.data(); }
    void randomise(unsigned seed)
    {
        std::mt19937_64 g(seed);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (double &x : block)
            x = u(g);
    }
};

// Symmetric positive definite: M*M^T/n + I.
inline void make_spd(Mat &a, unsigned seed)
{
    Mat m(a.rows, a.cols);
    m.randomise(seed);
    const int n = a.rows;
    for (int i = 0; i < n; i++)
        for (int j = 0; j <= i; j++) {
            double s = 0.0;
            for (int l = 0; l < n; l++)
                s += m.ptr[i][l] * m.ptr[j][l];
            a.ptr[i][j] = a.ptr[j][i] = s / n + (i == j ? 1.0 : 0.0);
        }
}

inline bool missing(benchmark::State &state, const void *fn)
{
    if (fn != nullptr)
        return false;
    state.SkipWithError("not in this build");
    for (auto _ : state) {
    }
    return true;
}

inline void single_thread_peers()
{
    static bool once = (openblas_set_num_threads(1), true);
    (void)once;
}

}  // namespace nb

#endif
