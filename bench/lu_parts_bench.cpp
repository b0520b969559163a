// Where ludcmp's time goes, on the AVX-512 path: the blocked factorisation
// (kernels/lu_blocked.h) instantiated here with a probe that times its steps
// -- panels (copy, column-by-column factorisation, copy back), the panels'
// row exchanges outside them, the triangle solves and the matrix-product
// updates -- and, beside it in the same process, the update's own shape
// through the product kernel and through cblas_dgemm, and dgetrf. The
// matrix is the ludcmp row's (bench/linalg_bench.cpp: uniform, cut to
// multiples of 1e-6).
//
// The probed copy is compiled into a namespace of its own (lu_parts), so
// that nothing it instantiates is shared with the library's copy.
#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include "arch/contract.h"
#include "arch/cpu.h"
#include "arch/target.h"
#include "kernels/gemm.h"
#include "kernels/lu.h"
#include "kernels/scratch_or_fallback.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <random>
#include <vector>

extern "C" void openblas_set_num_threads(int);
extern "C" void dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
#include <cblas.h>

namespace lu_parts_clock {
inline double now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}
}  // namespace lu_parts_clock

#include "arch/config_avx512.h"
#undef NUVMATH_PATH
#define NUVMATH_PATH lu_parts
NUVMATH_TARGET_BEGIN(avx512)
#include "kernels/gemm_blocked.h"
#include "kernels/lu_blocked.h"

namespace nuvmath::kernels::lu_parts {

// Seconds and flops per step, summed over one factorisation.
struct Timed {
    static inline double started[4], seconds[4], flops[4];
    static void clear()
    {
        for (int s = 0; s < 4; s++)
            seconds[s] = flops[s] = 0.0;
    }
    static void begin(LuStep s) { started[(int)s] = lu_parts_clock::now(); }
    static void end(LuStep s, int m, int n, int k)
    {
        seconds[(int)s] += lu_parts_clock::now() - started[(int)s];
        const double fm = m, fn = n;
        if (s == LuStep::update)
            flops[(int)s] += 2.0 * fm * fn * k;
        else if (s == LuStep::trsm)
            flops[(int)s] += fm * (fm - 1.0) * fn;
        else if (s == LuStep::panel)
            flops[(int)s] += fm * fn * fn;  // about: m*w*w for w columns
    }
};

using Probed = LuFactor<arch::avx512::Lu, Timed>;
using Product = GemmBlocked<arch::avx512::Lu>;

}  // namespace nuvmath::kernels::lu_parts
NUVMATH_TARGET_END(avx512)

namespace {

using namespace nuvmath::kernels;

struct Sq {
    int n;
    std::vector<double> block;
    std::vector<double *> ptr;
    explicit Sq(int size) : n(size), block((size_t)size * size), ptr(size)
    {
        for (int i = 0; i < n; i++)
            ptr[i] = block.data() + (size_t)i * n;
    }
};

// ludcmp's input in the linalg benchmark, and its scale factors.
void general(Sq &a)
{
    std::mt19937_64 g(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double &x : a.block)
        x = (double)(long)(u(g) * 1e6) * 1e-6;
}
std::vector<double> scale_of(const Sq &a)
{
    std::vector<double> s(a.n);
    for (int i = 0; i < a.n; i++) {
        double big = 0.0;
        for (int j = 0; j < a.n; j++)
            big = std::max(big, fabs(a.ptr[i][j]));
        s[i] = 1.0 / big;
    }
    return s;
}

bool no_avx512(benchmark::State &state)
{
    if (nuvmath::arch::cpu_has_avx512())
        return false;
    state.SkipWithError("this processor cannot run the path");
    for (auto _ : state) {
    }
    return true;
}

// The probed factorisation; counters: milliseconds per step per
// factorisation, and each step's rate.
void parts(benchmark::State &state)
{
    if (no_avx512(state))
        return;
    const int n = (int)state.range(0);
    Sq keep(n), a(n);
    general(keep);
    const std::vector<double> scale0 = scale_of(keep);
    std::vector<double> scale(n);
    std::vector<int> index(n);
    double seconds[4] = {}, flops[4] = {};
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a.block.data(), keep.block.data(), sizeof(double) * keep.block.size());
        scale = scale0;
        lu_parts::Timed::clear();
        state.ResumeTiming();
        double parity = 1.0;
        lu_parts::Probed::run(a.ptr.data(), n, scale.data(), index.data(), &parity);
        benchmark::ClobberMemory();
        for (int s = 0; s < 4; s++) {
            seconds[s] += lu_parts::Timed::seconds[s];
            flops[s] += lu_parts::Timed::flops[s];
        }
    }
    const double it = (double)state.iterations();
    const char *names[] = {"panel", "exchanges", "trsm", "update"};
    for (int s = 0; s < 4; s++) {
        state.counters[std::string(names[s]) + " ms"] = 1e3 * seconds[s] / it;
        if (flops[s] > 0.0)
            state.counters[std::string(names[s]) + " GFLOP/s"] = 1e-9 * flops[s] / seconds[s];
    }
}

// The first update of the factorisation at order n (half the columns
// factored: rows and columns from h on minus the product of the first h
// columns and rows), in a matrix of order n as the factorisation has it:
// the product kernel, subtracting from C, and cblas_dgemm with alpha = -1.
void update_shape(benchmark::State &state, bool peer)
{
    if (!peer && no_avx512(state))
        return;
    openblas_set_num_threads(1);
    const int n = (int)state.range(0), h = (n / 2 + 31) / 32 * 32, m = n - h;
    Sq keep(n), a(n);
    general(keep);
    ScratchOrFallback scratch((size_t)lu_parts::Product::MC * lu_parts::Product::KC +
                              (size_t)lu_parts::Product::NC * lu_parts::Product::KC);
    double *Bp = scratch.data, *Ap = Bp + (size_t)lu_parts::Product::NC * lu_parts::Product::KC;
    const Operand whole{a.ptr.data(), false, nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a.block.data(), keep.block.data(), sizeof(double) * keep.block.size());
        state.ResumeTiming();
        if (peer)
            cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, m, h, -1.0, a.ptr[h], n, a.ptr[0] + h, n, 1.0,
                        a.ptr[h] + h, n);
        else
            lu_parts::Product::blocks<lu_parts::Accumulate::subtract>(a.ptr.data(), h, n, h, n, 0, h, whole, whole,
                                                                       false, false, Ap, Bp);
        benchmark::ClobberMemory();
    }
    state.counters["GFLOP/s"] = benchmark::Counter(2.0 * m * m * (double)h, benchmark::Counter::kIsIterationInvariantRate,
                                                   benchmark::Counter::kIs1000);
}
void update_ours(benchmark::State &s) { update_shape(s, false); }
void update_peer(benchmark::State &s) { update_shape(s, true); }

// dgetrf on the same matrix (column-major: it factors the transpose, as
// the ludcmp row does), for the parts' total to be read against.
void dgetrf_here(benchmark::State &state)
{
    openblas_set_num_threads(1);
    const int n = (int)state.range(0);
    Sq keep(n), a(n);
    general(keep);
    std::vector<int> ipiv(n);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a.block.data(), keep.block.data(), sizeof(double) * keep.block.size());
        state.ResumeTiming();
        int info;
        dgetrf_(&n, &n, a.block.data(), &n, ipiv.data(), &info);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(parts)->Name("ludcmp parts avx512:ours")->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(2000)->MinTime(1.0);
BENCHMARK(dgetrf_here)->Name("ludcmp parts avx512:peer")->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(2000)->MinTime(1.0);
BENCHMARK(update_ours)->Name("LU first update:ours")->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(2000)->MinTime(0.5);
BENCHMARK(update_peer)->Name("LU first update:peer")->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(2000)->MinTime(0.5);

}  // namespace
