// Dense linear algebra against OpenBLAS and its LAPACK, one thread.
// Names are "routine:ours/size" and "routine:peer/size"; scripts/bench pairs
// them. Inputs that a routine overwrites are restored outside the timing.
#include "bench_support.h"

#include <cblas.h>

#include <cstring>

namespace {

using nb::Mat;

// The peer for every product: C = op(A) * op(B) by cblas_dgemm, row-major.
void dgemm_peer(benchmark::State &state, bool trans_a, bool trans_b = false)
{
    // Runs before the timed loop, so the one-time thread setting never falls inside a measurement.
    // Later calls find it already made.
    nb::single_thread_peers();
    const int n = (int)state.range(0);
    Mat a(n, n), b(n, n), c(n, n);
    a.randomise(1);
    b.randomise(2);
    for (auto _ : state) {
        // With beta 0.0 the old contents of c do not enter the result, so each iteration does the
        // same work without clearing c. The matrices are square, so n is the leading dimension
        // with or without transposition.
        cblas_dgemm(CblasRowMajor, trans_a ? CblasTrans : CblasNoTrans, trans_b ? CblasTrans : CblasNoTrans, n, n, n, 1.0, a.data(), n,
                    b.data(), n, 0.0, c.data(), n);
        benchmark::ClobberMemory();
    }
    // The count is per iteration; the flag multiplies it by the iterations and divides by the
    // time. At n = 512 it is 2 * 512^3 = 268435456 flops, so a 10 ms call shows about 26.8
    // GFLOP/s. Starting from 2.0 keeps the product out of int arithmetic.
    state.counters["GFLOP/s"] = benchmark::Counter(2.0 * n * n * (double)n, benchmark::Counter::kIsIterationInvariantRate,
                                                   benchmark::Counter::kIs1000);
}

// Times one square routine of the library. The callable gets c, a, b, n positive weights and n,
// and uses what it needs. It may overwrite a, which is put back after each call, but must leave b
// and the weights alone, since nothing restores them.
template <class F>
void product(benchmark::State &state, F call)
{
    const int n = (int)state.range(0);
    Mat a(n, n), b(n, n), c(n, n), keep(n, n);
    a.randomise(1);
    b.randomise(2);
    // Copies the elements only. keep is read back through data(), not through its row pointers.
    keep.block = a.block;
    std::vector<double> s(n);
    // The weights cycle through 1 to 7 (i = 6 gives 7, i = 7 gives 1 again), so none is zero and
    // they stay small at every n.
    for (int i = 0; i < n; i++)
        s[i] = 1.0 + i % 7;
    for (auto _ : state) {
        call(c, a, b, s.data(), n);
        benchmark::ClobberMemory();
        state.PauseTiming();
        // Restoring after the call is enough, because the first iteration sees a as randomise left
        // it. Without it an in-place form would multiply its own previous result again and again,
        // and the values would drift in magnitude.
        std::memcpy(a.data(), keep.data(), sizeof(double) * n * (size_t)n);  // for the in-place forms
        state.ResumeTiming();
    }
    // Counts a plain product's 2n^3 whatever the callable does; work on the weights is not
    // included. The rates of both sides therefore compare exactly as their times do.
    state.counters["GFLOP/s"] = benchmark::Counter(2.0 * n * n * (double)n, benchmark::Counter::kIsIterationInvariantRate,
                                                   benchmark::Counter::kIs1000);
}

void MatMultGen_ours(benchmark::State &s)
{
    product(s, [](Mat &c, Mat &a, Mat &b, double *, int n) {
        MatMultGen(c.p(), a.p(), n, n, b.p(), n);
    });
}
void MatTransMultGen_ours(benchmark::State &s)
{
    product(s, [](Mat &c, Mat &a, Mat &b, double *, int n) {
        MatTransMultGen(c.p(), a.p(), n, n, b.p(), n);
    });
}
void MatMultSym_ours(benchmark::State &s)
{
    product(s, [](Mat &c, Mat &a, Mat &b, double *, int n) {
        MatMultSym(c.p(), a.p(), b.p(), n);
    });
}
void MatMultGenIp_ours(benchmark::State &s)
{
    // c goes unused here: the product replaces a, which is why the harness keeps a copy.
    product(s, [](Mat &, Mat &a, Mat &b, double *, int n) {
        MatMultGenIp(a.p(), n, n, b.p(), n);
    });
}
void MatTransMultGenIp_ours(benchmark::State &s)
{
    product(s, [](Mat &, Mat &a, Mat &b, double *, int n) {
        MatTransMultGenIp(a.p(), n, n, b.p(), n);
    });
}
void MatMultGenUSVOp_ours(benchmark::State &s)
{
    product(s, [](Mat &c, Mat &a, Mat &b, double *sv, int n) {
        MatMultGenUSVOp(c.p(), a.p(), sv, b.p(), n, n, n);
    });
}
void EigenReconSym_ours(benchmark::State &s)
{
    // Takes a for both factors and leaves b unused, while its peer multiplies a by the transpose
    // of a separate b.
    product(s, [](Mat &c, Mat &a, Mat &, double *sv, int n) {
        EigenReconSym(c.p(), a.p(), sv, n);
    });
}
void dgemm_nn(benchmark::State &s) { dgemm_peer(s, false); }
void dgemm_tn(benchmark::State &s) { dgemm_peer(s, true); }
void dgemm_nt(benchmark::State &s) { dgemm_peer(s, false, true); }

// The trailing arguments are a chain of ->Arg calls pasted onto both registrations, so the two
// sides get the same sizes. The last statement has no semicolon; the use supplies it.
#define PRODUCT(name, ours, peer, ...) \
    BENCHMARK(ours)->Name(name ":ours")->Unit(benchmark::kMillisecond)->MinTime(0.5) __VA_ARGS__; \
    BENCHMARK(peer)->Name(name ":peer")->Unit(benchmark::kMillisecond)->MinTime(0.5) __VA_ARGS__
PRODUCT("MatMultGen", MatMultGen_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("MatTransMultGen", MatTransMultGen_ours, dgemm_tn, ->Arg(512)->Arg(1024));
PRODUCT("MatMultSym", MatMultSym_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("MatMultGenIp", MatMultGenIp_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("MatTransMultGenIp", MatTransMultGenIp_ours, dgemm_tn, ->Arg(512)->Arg(1024));
// The peer multiplies a and b only, with no counterpart to the weights.
PRODUCT("MatMultGenUSVOp", MatMultGenUSVOp_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("EigenReconSym", EigenReconSym_ours, dgemm_nt, ->Arg(1000));

// ------------------------------------------------------------ shapes hosts call

// C (m x n) = op(A) (m x k) * B (k x n) through the public routine `call`
// (ours) or cblas_dgemm of the same shape (the peer), the operands random
// and allocated once. op(A) = A^T (A stored k x m) when trans_a.
template <class Call>
void shaped(benchmark::State &state, int m, int n, int k, bool trans_a, bool ours, Call call)
{
    nb::single_thread_peers();
    // Dimensions as stored: for the cross-covariance, m = n = 3 and k = N make a an N x 3 matrix.
    Mat a(trans_a ? k : m, trans_a ? m : k), b(k, n), c(m, n);
    a.randomise(11);
    b.randomise(12);
    // Nothing is restored between iterations, so the callable must write to c alone.
    for (auto _ : state) {
        if (ours)
            call(c, a, b);
        else
            cblas_dgemm(CblasRowMajor, trans_a ? CblasTrans : CblasNoTrans, CblasNoTrans, m, n, k, 1.0, a.data(),
                        trans_a ? m : k, b.data(), n, 0.0, c.data(), n);
        benchmark::ClobberMemory();
    }
    // For a 3 x 3 result with k = 1000 this is 2 * 3 * 3 * 1000 = 18000 flops.
    state.counters["GFLOP/s"] = benchmark::Counter(2.0 * m * n * (double)k, benchmark::Counter::kIsIterationInvariantRate,
                                                   benchmark::Counter::kIs1000);
}

// The superposition's cross-covariance: C (3 x 3) = A^T * B, A and B N x 3.
void cross_covariance(benchmark::State &s, bool ours)
{
    shaped(s, 3, 3, (int)s.range(0), true, ours, [](Mat &c, Mat &a, Mat &b) {
        MatTransMultGen(c.p(), a.p(), a.rows, 3, b.p(), 3);
    });
}
// Rotating N points: (N x 3) * (3 x 3).
void rotate_points(benchmark::State &s, bool ours)
{
    shaped(s, (int)s.range(0), 3, 3, false, ours, [](Mat &c, Mat &a, Mat &b) {
        MatMultGen(c.p(), a.p(), a.rows, 3, b.p(), 3);
    });
}
// (3 x N) * (N x 3).
void wide_times_tall(benchmark::State &s, bool ours)
{
    shaped(s, 3, 3, (int)s.range(0), false, ours, [](Mat &c, Mat &a, Mat &b) {
        MatMultGen(c.p(), a.p(), 3, a.cols, b.p(), 3);
    });
}
// (8 x k) * (k x 1000) and (1000 x k) * (k x 8): one side 8, a long sum.
void eight_rows(benchmark::State &s, bool ours)
{
    shaped(s, 8, 1000, (int)s.range(0), false, ours, [](Mat &c, Mat &a, Mat &b) {
        MatMultGen(c.p(), a.p(), 8, a.cols, b.p(), 1000);
    });
}
void eight_columns(benchmark::State &s, bool ours)
{
    shaped(s, 1000, 8, (int)s.range(0), false, ours, [](Mat &c, Mat &a, Mat &b) {
        MatMultGen(c.p(), a.p(), 1000, a.cols, b.p(), 8);
    });
}
// Small square products.
void small_square(benchmark::State &s, bool ours)
{
    const int n = (int)s.range(0);
    shaped(s, n, n, n, false, ours, [n](Mat &c, Mat &a, Mat &b) { MatMultGen(c.p(), a.p(), n, n, b.p(), n); });
}

#define SHAPE(name, fn, ...)                                                                                       \
    BENCHMARK_CAPTURE(fn, ours, true)->Name(name ":ours")->Unit(benchmark::kMicrosecond)->MinTime(0.2) __VA_ARGS__; \
    BENCHMARK_CAPTURE(fn, peer, false)->Name(name ":peer")->Unit(benchmark::kMicrosecond)->MinTime(0.2) __VA_ARGS__
SHAPE("MatTransMultGen 3x3 = (Nx3)^T Nx3", cross_covariance,
      ->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000));
SHAPE("MatMultGen Nx3 * 3x3", rotate_points, ->Arg(100)->Arg(10000)->Arg(1000000));
SHAPE("MatMultGen 3xN * Nx3", wide_times_tall, ->Arg(100)->Arg(10000)->Arg(1000000));
SHAPE("MatMultGen 8xk * kx1000", eight_rows, ->Arg(1000)->Arg(4000));
SHAPE("MatMultGen 1000xk * kx8", eight_columns, ->Arg(1000)->Arg(4000));
// Both ends are included, so all 32 orders run, among them those that do not fill whole vectors.
SHAPE("MatMultGen nxn small", small_square, ->DenseRange(1, 32, 1));

// ------------------------------------------------------------ factorisations

template <class Setup, class Call>
void factor(benchmark::State &state, Setup setup, Call call)
{
    nb::single_thread_peers();
    const int n = (int)state.range(0);
    // y is scratch or output space for the callables, allocated once so that no allocation is
    // timed.
    Mat keep(n, n), a(n, n), y(n, n);
    setup(keep);
    std::vector<int> index(n);
    // Workspace for dgetri_, which needs at least n doubles; 64 per column leaves it room to work
    // in blocks.
    std::vector<double> work(64 * (size_t)n);
    for (auto _ : state) {
        state.PauseTiming();
        // Comes before the call because a starts as zeros, and because each factorisation
        // overwrites its input.
        std::memcpy(a.data(), keep.data(), sizeof(double) * n * (size_t)n);
        state.ResumeTiming();
        call(a, y, index.data(), work, n);
        benchmark::ClobberMemory();
    }
}

// A general matrix whose elements are multiples of 1e-8 is left unchanged by
// matinv's truncation, so every side factors the same matrix.
void general(Mat &a)
{
    a.randomise(3);
    for (double &x : a.block)
        x = (double)(long)(x * 1e6) * 1e-6;
}
void spd(Mat &a) { nb::make_spd(a, 4); }

void ludcmp_ours(benchmark::State &s)
{
    factor(s, general, [](Mat &a, Mat &, int *ix, std::vector<double> &, int n) {
        double d;
        ludcmp(a.p(), n, ix, &d);
    });
}
void dgetrf_peer(benchmark::State &s)
{
    factor(s, general, [](Mat &a, Mat &, int *ix, std::vector<double> &, int n) {
        int info;
        // LAPACK reads the block by columns, so it factors the transpose of the matrix ludcmp
        // sees: same order and elements, though the pivots may differ.
        dgetrf_(&n, &n, a.data(), &n, ix, &info);
    });
}
void matinv_ours(benchmark::State &s)
{
    factor(s, general, [](Mat &a, Mat &y, int *ix, std::vector<double> &, int n) {
        matinv(a.p(), y.p(), n, ix);
    });
}
void dgetri_peer(benchmark::State &s)
{
    factor(s, general, [](Mat &a, Mat &, int *ix, std::vector<double> &w, int n) {
        int info, lw = (int)w.size();
        // dgetri_ starts from the factors and pivots dgetrf_ leaves in a and ix, so both calls are
        // timed against matinv, which starts from the unfactored matrix.
        dgetrf_(&n, &n, a.data(), &n, ix, &info);
        dgetri_(&n, a.data(), &n, ix, w.data(), &lw, &info);
    });
}
void cholesky_ours(benchmark::State &s)
{
    factor(s, spd, [](Mat &a, Mat &y, int *, std::vector<double> &, int n) {
        cholesky(a.p(), n, y.data());
    });
}
void dpotrf_peer(benchmark::State &s)
{
    factor(s, spd, [](Mat &a, Mat &, int *, std::vector<double> &, int n) {
        int info;
        // "L" by columns is the upper triangle by rows. make_spd writes both halves equal, so the
        // matrix is the same either way. The final 1 is the length of the uplo string.
        dpotrf_("L", &n, a.data(), &n, &info, 1);
    });
}

#define FACTOR(name, ours, peer) \
    BENCHMARK(ours)->Name(name ":ours")->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(2000)->MinTime(1.0); \
    BENCHMARK(peer)->Name(name ":peer")->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(2000)->MinTime(1.0)
FACTOR("ludcmp", ludcmp_ours, dgetrf_peer);
FACTOR("matinv", matinv_ours, dgetri_peer);
FACTOR("cholesky", cholesky_ours, dpotrf_peer);

}  // namespace
