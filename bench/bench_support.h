// Shared pieces of the benchmarks: the peers' prototypes and row-pointer
// matrices over one block. The library's routines come from nuvmath.h, as a
// host sees them.
#ifndef NUVMATH_BENCH_SUPPORT_H
#define NUVMATH_BENCH_SUPPORT_H

#include "nuvmath.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

extern "C" {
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

inline void single_thread_peers()
{
    static bool once = (openblas_set_num_threads(1), true);
    (void)once;
}

// The peer of the bulk generator draws: std::mt19937 drawing n words in a loop.
inline void fill_int32_std_mt19937(benchmark::State &state)
{
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> out(n);
    std::mt19937 g(5489);
    for (auto _ : state) {
        for (size_t i = 0; i < n; i++)
            out[i] = g();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace nb

#endif
