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
    nb::single_thread_peers();
    const int n = (int)state.range(0);
    Mat a(n, n), b(n, n), c(n, n);
    a.randomise(1);
    b.randomise(2);
    for (auto _ : state) {
        cblas_dgemm(CblasRowMajor, trans_a ? CblasTrans : CblasNoTrans, trans_b ? CblasTrans : CblasNoTrans, n, n, n, 1.0, a.data(), n,
                    b.data(), n, 0.0, c.data(), n);
        benchmark::ClobberMemory();
    }
    state.counters["GFLOP/s"] = benchmark::Counter(2.0 * n * n * (double)n, benchmark::Counter::kIsIterationInvariantRate,
                                                   benchmark::Counter::kIs1000);
}

template <class F>
void product(benchmark::State &state, F call)
{
    const int n = (int)state.range(0);
    Mat a(n, n), b(n, n), c(n, n), keep(n, n);
    a.randomise(1);
    b.randomise(2);
    keep.block = a.block;
    std::vector<double> s(n);
    for (int i = 0; i < n; i++)
        s[i] = 1.0 + i % 7;
    for (auto _ : state) {
        call(c, a, b, s.data(), n);
        benchmark::ClobberMemory();
        state.PauseTiming();
        std::memcpy(a.data(), keep.data(), sizeof(double) * n * (size_t)n);  // for the in-place forms
        state.ResumeTiming();
    }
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
    product(s, [](Mat &c, Mat &a, Mat &, double *sv, int n) {
        EigenReconSym(c.p(), a.p(), sv, n);
    });
}
void dgemm_nn(benchmark::State &s) { dgemm_peer(s, false); }
void dgemm_tn(benchmark::State &s) { dgemm_peer(s, true); }
void dgemm_nt(benchmark::State &s) { dgemm_peer(s, false, true); }

#define PRODUCT(name, ours, peer, ...) \
    BENCHMARK(ours)->Name(name ":ours")->Unit(benchmark::kMillisecond)->MinTime(0.5) __VA_ARGS__; \
    BENCHMARK(peer)->Name(name ":peer")->Unit(benchmark::kMillisecond)->MinTime(0.5) __VA_ARGS__
PRODUCT("MatMultGen", MatMultGen_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("MatTransMultGen", MatTransMultGen_ours, dgemm_tn, ->Arg(512)->Arg(1024));
PRODUCT("MatMultSym", MatMultSym_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("MatMultGenIp", MatMultGenIp_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("MatTransMultGenIp", MatTransMultGenIp_ours, dgemm_tn, ->Arg(512)->Arg(1024));
PRODUCT("MatMultGenUSVOp", MatMultGenUSVOp_ours, dgemm_nn, ->Arg(512)->Arg(1024));
PRODUCT("EigenReconSym", EigenReconSym_ours, dgemm_nt, ->Arg(1000));

// ------------------------------------------------------------ factorisations

template <class Setup, class Call>
void factor(benchmark::State &state, Setup setup, Call call)
{
    nb::single_thread_peers();
    const int n = (int)state.range(0);
    Mat keep(n, n), a(n, n), y(n, n);
    setup(keep);
    std::vector<int> index(n);
    std::vector<double> work(64 * (size_t)n);
    for (auto _ : state) {
        state.PauseTiming();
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
        dpotrf_("L", &n, a.data(), &n, &info, 1);
    });
}

#define FACTOR(name, ours, peer) \
    BENCHMARK(ours)->Name(name ":ours")->Unit(benchmark::kMillisecond)->Arg(1000)->MinTime(1.0); \
    BENCHMARK(peer)->Name(name ":peer")->Unit(benchmark::kMillisecond)->Arg(1000)->MinTime(1.0)
FACTOR("ludcmp", ludcmp_ours, dgetrf_peer);
FACTOR("matinv", matinv_ours, dgetri_peer);
FACTOR("cholesky", cholesky_ours, dpotrf_peer);

}  // namespace
