// The kernels themselves, on each code path, against OpenBLAS (one thread):
// the product against cblas_dgemm at n = 512 and 1024, and at n = 1000 the
// O(n^3) reconstructions of PseudoinvSymGSL (block clear, then V*diag(s)*U^T
// added in full) and InvSymEigenOp (block clear, E*diag(l)*E^T added in the
// lower part, then the mirror), exactly as those routines run them after
// their decomposition, against cblas_dgemm of the same shape (the full
// product: the lower part alone does half its arithmetic); the
// factorisation against dpotrf at n = 1000 and 2000, and against its bound:
// the time the core takes to read the doubles its sums must read, from a
// buffer the size of its tile's copy (the "cholesky ceiling" rows); and
// matinv against its bound, ludcmp plus the time to read what its solves
// must read (the "matinv ceiling" rows).
#include "arch/paths.h"
#include "arch/cpu.h"
// Each path's configuration, for the Cholesky tile and the vector width the
// bound is measured with (the paths' code is not compiled here).
#include "arch/config_sse2.h"
#undef NUVMATH_PATH
#include "arch/config_avx2.h"
#undef NUVMATH_PATH
#include "arch/config_avx512.h"
#undef NUVMATH_PATH
#include "kernels/cholesky.h"
#include "kernels/gemm.h"
#include "nuvmath.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <cblas.h>

#include <random>
#include <vector>

#include <cstdio>
#include <cstring>
#include <string>

extern "C" void openblas_set_num_threads(int);
extern "C" void dpotrf_(const char *uplo, const int *n, double *a, const int *lda, int *info, size_t uplo_len);

namespace {

using namespace nuvmath::kernels;

// The table names the processor and the code path it runs.
const bool context_added = [] {
    benchmark::AddCustomContext("dispatched path", nuvmath::arch::chosen_path());
    std::string model = "?", family = "?", number = "?";
    if (FILE *f = std::fopen("/proc/cpuinfo", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            std::string l(line);
            const size_t colon = l.find(':');
            if (colon == std::string::npos)
                continue;
            std::string key = l.substr(0, l.find_last_not_of(" \t", colon - 1) + 1);
            std::string value = l.substr(colon + 1);
            value = value.substr(value.find_first_not_of(' '));
            value = value.substr(0, value.find_last_not_of("\n") + 1);
            if (key == "model name" && model == "?")
                model = value;
            else if (key == "cpu family" && family == "?")
                family = value;
            else if (key == "model" && number == "?")
                number = value;
        }
        std::fclose(f);
    }
    benchmark::AddCustomContext("cpu", model + ", family " + family + " model " + number);
    return true;
}();
using GemmFn = void(double *const *, int, int, int, const Operand &, const Operand &, Region, Start);
using CholFn = int(double *const *, int, double *);

// Each instruction-set path's kernels, in the order of arch/paths.h.
struct PathKernels {
    const char *name;
    bool (*available)();
    GemmFn *gemm;
    CholFn *cholesky_rows;
    int cholesky_tile, width;  // rows of a Cholesky tile; doubles a vector
};
#define PATH_KERNELS(path, available, ...)                                   \
    {#path, available, path::gemm, path::cholesky_rows, nuvmath::arch::path::Cholesky::tile_rows, \
     nuvmath::arch::path::Cholesky::W},
const PathKernels kPaths[] = {NUVMATH_ARCH_PATHS(PATH_KERNELS)};
#undef PATH_KERNELS

// A path this processor cannot run is reported, not timed.
bool skipped(benchmark::State &state, bool runs)
{
    if (runs)
        return false;
    state.SkipWithError("this processor cannot run the path");
    for (auto _ : state) {
    }
    return true;
}

struct Sq {
    int n;
    std::vector<double> block;
    std::vector<double *> ptr;
    explicit Sq(int size, unsigned seed) : n(size), block((size_t)size * size), ptr(size)
    {
        std::mt19937_64 g(seed);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (double &x : block)
            x = u(g);
        for (int i = 0; i < n; i++)
            ptr[i] = block.data() + (size_t)i * n;
    }
};

void set_flops(benchmark::State &state, int n)
{
    state.counters["GFLOP/s"] = benchmark::Counter(2.0 * n * n * (double)n, benchmark::Counter::kIsIterationInvariantRate,
                                                   benchmark::Counter::kIs1000);
}

void run(benchmark::State &state, GemmFn *fn, bool runs, bool bt, bool scaled, Region part,
         Start start = Start::zero)
{
    if (skipped(state, runs))
        return;
    const int n = (int)state.range(0);
    Sq a(n, 1), b(n, 2), c(n, 3);
    std::vector<double> s(n, 1.5);
    Operand oa{a.ptr.data(), false, scaled ? s.data() : nullptr}, ob{b.ptr.data(), bt, nullptr};
    for (auto _ : state) {
        if (start == Start::current)
            std::memset(c.block.data(), 0, sizeof(double) * c.block.size());
        fn(c.ptr.data(), n, n, n, oa, ob, part, start);
        if (part == Region::lower)
            for (int i = 0; i < n; i++)
                for (int j = i + 1; j < n; j++)
                    c.ptr[i][j] = c.ptr[j][i];
        benchmark::ClobberMemory();
    }
    set_flops(state, n);
}

void peer(benchmark::State &state, bool bt)
{
    openblas_set_num_threads(1);
    const int n = (int)state.range(0);
    Sq a(n, 1), b(n, 2), c(n, 3);
    for (auto _ : state) {
        cblas_dgemm(CblasRowMajor, CblasNoTrans, bt ? CblasTrans : CblasNoTrans, n, n, n, 1.0, a.block.data(), n,
                    b.block.data(), n, 0.0, c.block.data(), n);
        benchmark::ClobberMemory();
    }
    set_flops(state, n);
}

// Diagonally dominant, so positive definite; restored outside the timing.
// fn is one of the library's paths, or null for the peer.
void factor(benchmark::State &state, CholFn *fn, bool runs)
{
    if (skipped(state, runs))
        return;
    openblas_set_num_threads(1);
    const int n = (int)state.range(0);
    Sq keep(n, 4), a(n, 5);
    for (int i = 0; i < n; i++) {
        double s = 1.0;
        for (int j = 0; j < n; j++) {
            keep.ptr[i][j] = keep.ptr[j][i];
            s += keep.ptr[i][j] < 0 ? -keep.ptr[i][j] : keep.ptr[i][j];
        }
        keep.ptr[i][i] = s;
    }
    std::vector<double> p(n);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a.block.data(), keep.block.data(), sizeof(double) * a.block.size());
        state.ResumeTiming();
        int info = 0;
        if (fn == nullptr)
            dpotrf_("L", &n, a.block.data(), &n, &info, 1);
        else
            info = fn(a.ptr.data(), n, p.data());
        benchmark::DoNotOptimize(info);
        benchmark::ClobberMemory();
    }
}
void chol_peer(benchmark::State &s) { factor(s, nullptr, true); }
void chol_dispatched(benchmark::State &s) { factor(s, cholesky_rows, true); }

void gemm_dispatched(benchmark::State &s) { run(s, gemm, true, false, false, Region::full); }
void recon_full(benchmark::State &s) { run(s, gemm, true, true, true, Region::full, Start::current); }
void recon_lower(benchmark::State &s) { run(s, gemm, true, true, true, Region::lower, Start::current); }
void peer_nn(benchmark::State &s) { peer(s, false); }
void peer_nt(benchmark::State &s) { peer(s, true); }

// What the machine can stream: vector loads summed in eight independent
// chains over a buffer, pass after pass at increasing addresses. The chains
// stay in registers (only their sum leaves the function), so the loop does
// nothing but load and add. One body for each width, each expansion compiled
// for its own instruction set, so that the loads and adds are inlined.
#define NMBENCH_STREAM(name, isa, Reg, W, zero, add, loadu, low)                    \
    __attribute__((target(isa))) double name(const double *buf, size_t count, long passes) \
    {                                                                               \
        Reg acc[8];                                                                 \
        for (Reg &x : acc)                                                          \
            x = zero();                                                             \
        for (long r = 0; r < passes; r++)                                           \
            for (size_t i = 0; i + 8 * W <= count; i += 8 * W)                      \
                for (int v = 0; v < 8; v++)                                         \
                    acc[v] = add(acc[v], loadu(buf + i + W * v));                   \
        for (int v = 1; v < 8; v++)                                                 \
            acc[0] = add(acc[0], acc[v]);                                           \
        return low(acc[0]);                                                         \
    }
NMBENCH_STREAM(stream_sse2, "sse2", __m128d, 2, _mm_setzero_pd, _mm_add_pd, _mm_loadu_pd, _mm_cvtsd_f64)
NMBENCH_STREAM(stream_avx2, "avx2", __m256d, 4, _mm256_setzero_pd, _mm256_add_pd, _mm256_loadu_pd, _mm256_cvtsd_f64)
NMBENCH_STREAM(stream_avx512, "avx512f", __m512d, 8, _mm512_setzero_pd, _mm512_add_pd, _mm512_loadu_pd,
               _mm512_cvtsd_f64)
#undef NMBENCH_STREAM
using StreamFn = double(const double *, size_t, long);
StreamFn *stream_of_width(int width)
{
    return width == 8 ? stream_avx512 : width == 4 ? stream_avx2 : stream_sse2;
}

// The read rate over a buffer of range(0) KiB, with the widest loads of the
// dispatched path (AVX-512 where it runs, AVX2 otherwise): 24 KiB stays in
// L1; 192 KiB (a Cholesky tile's copy at n = 1000 on the AVX2 path), 375
// and 750 KiB (the AVX-512 tile's copy at n = 1000 and 2000) and 1000 KiB
// (matinv's former block of 64 right-hand sides at n = 2000) are the working sets
// the factorisations' bounds are computed from (docs/benchmarks.md); 48 MiB
// (A and B of the N = 10^6 cross-covariance) comes from memory.
void stream_read(benchmark::State &state)
{
    const size_t count = (size_t)state.range(0) * 1024 / sizeof(double);
    std::vector<double> buf(count, 1.0);
    StreamFn *stream = stream_of_width(nuvmath::arch::cpu_has_avx512() ? 8 : 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(stream(buf.data(), count, 1));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(count * sizeof(double)));
}
BENCHMARK(stream_read)->Name("stream read KiB:ours")->Arg(24)->Arg(192)->Arg(375)->Arg(750)->Arg(1000)->Arg(49152)->MinTime(0.3);

// The bound of a path's factorisation of order n = range(0). Each element
// (j, i) of L, j >= i, is a sum over k = i-1 down to 0 that reads L[j][k]
// from the tile's transposed copy: (n^3 - n)/6 doubles in all, one for each
// multiply and subtraction, 8 bytes for 2 flops, and no order of the
// columns can reuse them (column i+1's first term needs column i finished).
// The copy holds n x tile rows doubles (375 KiB at n = 1000 on the AVX-512
// path) and is read at increasing addresses. The ceiling is the time this
// core takes to read that many doubles, the same way, with the path's own
// loads, out of a buffer of the copy's size: the ":peer" side of the
// "cholesky ceiling" rows, whose ":ours" side is the factorisation itself
// (ratio = ceiling / our time, the share of the bound reached).
void cholesky_ceiling(benchmark::State &state, const PathKernels &path)
{
    if (skipped(state, path.available()))
        return;
    const long n = state.range(0);
    const size_t count = (size_t)n * path.cholesky_tile;
    const double reads = (double)(n * n * n - n) / 6.0;
    const long passes = (long)(reads / (double)(count - count % (8 * path.width)) + 0.5);
    std::vector<double> buf(count, 1.0);
    StreamFn *stream = stream_of_width(path.width);
    for (auto _ : state)
        benchmark::DoNotOptimize(stream(buf.data(), count, passes));
    state.counters["KiB"] = (double)(count * sizeof(double)) / 1024.0;
    state.counters["GB/s"] = benchmark::Counter(reads * 8.0, benchmark::Counter::kIsIterationInvariantRate,
                                                benchmark::Counter::kIs1000);
}

// The bound of matinv of order n = range(0) on the dispatched path, against
// matinv itself (the "matinv ceiling" rows). matinv is ludcmp, then the
// solves for the identity's columns in blocks of Inverse::block_vectors
// vectors (96 columns on the AVX-512 path). Row i of a block's back
// substitution needs row i+1 finished, so each finished row of the block is
// read again for every row above it: n^3/2 doubles for the n^3 flops, from a
// block of n x 96 doubles (750 KiB at n = 1000, 1500 KiB at n = 2000).
// The forward substitution, tiled three rows at a time over the identity's
// zero leading part, reads a third of that per flop over n^3/3 flops:
// n^3/18 doubles. The ":peer"
// side is ludcmp of the same matrix, then the time this core takes to read
// n^3/2 + n^3/18 doubles at increasing addresses from a buffer of the
// block's size, with the dispatched path's widest loads.
void general_matrix(Sq &m)
{
    for (double &x : m.block)
        x = (double)(long)(x * 1e6) * 1e-6;  // left unchanged by matinv's truncation
}
void matinv_side(benchmark::State &state, bool ours)
{
    const int n = (int)state.range(0);
    Sq keep(n, 6), a(n, 7), y(n, 8);
    general_matrix(keep);
    std::vector<int> index(n);
    const bool wide = nuvmath::arch::cpu_has_avx512();
    const int width = wide ? 8 : 4;
    const int columns = (wide ? nuvmath::arch::avx512::Inverse::block_vectors
                              : nuvmath::arch::avx2::Inverse::block_vectors) * width;
    const size_t count = (size_t)n * columns;
    const double nd = (double)n, reads = nd * nd * nd / 2.0 + nd * nd * nd / 18.0;
    const long passes = (long)(reads / (double)(count - count % (8 * width)) + 0.5);
    std::vector<double> buf(count, 1.0);
    StreamFn *stream = stream_of_width(width);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(a.block.data(), keep.block.data(), sizeof(double) * a.block.size());
        state.ResumeTiming();
        if (ours) {
            matinv(a.ptr.data(), y.ptr.data(), n, index.data());
        } else {
            double d;
            ludcmp(a.ptr.data(), n, index.data(), &d);
            benchmark::DoNotOptimize(stream(buf.data(), count, passes));
        }
        benchmark::ClobberMemory();
    }
    state.counters["KiB"] = (double)(count * sizeof(double)) / 1024.0;
}
void matinv_ours(benchmark::State &s) { matinv_side(s, true); }
void matinv_ceiling(benchmark::State &s) { matinv_side(s, false); }

// Where a small product's nanoseconds go, on the dispatched path, C = A*B of
// order n from zero (range(0) = n):
//   "small product"          the whole call (against cblas_dgemm);
//   "small product entry"    the same call with no rows (m = 0): the call
//                            through the resolver-bound name and the return;
//   "small product no terms" the same call with no terms (k = 0): entry,
//                            the choice of shape, the tiles' setup and the
//                            stores of C, everything but the arithmetic;
//   "small product floor"    the arithmetic alone: as many vector multiplies
//                            and adds as the whole-row tiles execute
//                            (n x n x ceil(n/W) of each, W doubles a vector),
//                            in 24 independent chains in registers, nothing
//                            loaded or stored, at the dispatched path's width.
// The whole call less "no terms" is the time of the tiles' loops; over
// "floor" it shows what the loads of A and B and the loop structure cost.
void small_product_shape(benchmark::State &state, int m, int k)
{
    const int n = (int)state.range(0);
    Sq a(n, 1), b(n, 2), c(n, 3);
    Operand oa{a.ptr.data(), false, nullptr}, ob{b.ptr.data(), false, nullptr};
    for (auto _ : state) {
        gemm(c.ptr.data(), m, n, k, oa, ob, Region::full, Start::zero);
        benchmark::ClobberMemory();
    }
}
void small_product(benchmark::State &s)
{
    small_product_shape(s, (int)s.range(0), (int)s.range(0));
    set_flops(s, (int)s.range(0));
}
void small_product_peer(benchmark::State &s)
{
    peer(s, false);
}
void small_product_entry(benchmark::State &s) { small_product_shape(s, 0, (int)s.range(0)); }
void small_product_no_terms(benchmark::State &s) { small_product_shape(s, (int)s.range(0), 0); }
// One body for both widths, as the stream rows; the asm statement makes the
// multiplier opaque before every product, so that no product is shared
// between chains or hoisted out of the loop.
#define NMBENCH_FLOOR(name, isa, Reg, W, set1, add, mul)                                             \
    __attribute__((target(isa))) void name(benchmark::State &state, long pairs)                       \
    {                                                                                                 \
        const long rounds = (pairs + 23) / 24;                                                        \
        for (auto _ : state) {                                                                        \
            Reg acc[24], x = set1(1.0 + 0x1p-40), y = set1(1e-300);                                  \
            _Pragma("GCC unroll 24") for (int v = 0; v < 24; v++) acc[v] = set1(0.0);                 \
            for (long r = 0; r < rounds; r++) {                                                       \
                _Pragma("GCC unroll 24") for (int v = 0; v < 24; v++)                                 \
                {                                                                                     \
                    __asm__("" : "+v"(x));                                                            \
                    acc[v] = add(acc[v], mul(x, y));                                                  \
                }                                                                                     \
            }                                                                                         \
            _Pragma("GCC unroll 12") for (int v = 0; v < 12; v++) acc[v] = add(acc[v], acc[v + 12]);  \
            _Pragma("GCC unroll 6") for (int v = 0; v < 6; v++) acc[v] = add(acc[v], acc[v + 6]);     \
            _Pragma("GCC unroll 3") for (int v = 0; v < 3; v++) acc[v] = add(acc[v], acc[v + 3]);     \
            Reg sum = add(add(acc[0], acc[1]), acc[2]);                                               \
            benchmark::DoNotOptimize(sum);                                                            \
        }                                                                                             \
    }
NMBENCH_FLOOR(floor_avx2, "avx2", __m256d, 4, _mm256_set1_pd, _mm256_add_pd, _mm256_mul_pd)
NMBENCH_FLOOR(floor_avx512, "avx512f", __m512d, 8, _mm512_set1_pd, _mm512_add_pd, _mm512_mul_pd)
#undef NMBENCH_FLOOR
void small_product_floor(benchmark::State &state)
{
    const long n = state.range(0);
    const long W = nuvmath::arch::cpu_has_avx512() ? 8 : 4;
    const long pairs = n * n * ((n + W - 1) / W);
    if (W == 8)
        floor_avx512(state, pairs);
    else
        floor_avx2(state, pairs);
    state.counters["vector mul+add pairs"] = (double)((pairs + 23) / 24 * 24);
}
#define SMALL_ROW(name, fn) \
    BENCHMARK(fn)->Name(name ":ours")->Arg(12)->Arg(16)->Arg(24)->Arg(32)->MinTime(0.2)
SMALL_ROW("small product", small_product);
BENCHMARK(small_product_peer)->Name("small product:peer")->Arg(12)->Arg(16)->Arg(24)->Arg(32)->MinTime(0.2);
SMALL_ROW("small product entry", small_product_entry);
SMALL_ROW("small product no terms", small_product_no_terms);
SMALL_ROW("small product floor", small_product_floor);
#undef SMALL_ROW

#define ROW(name, ours, theirs, ...) \
    BENCHMARK(ours)->Name(name ":ours")->Unit(benchmark::kMillisecond)->MinTime(0.5) __VA_ARGS__; \
    BENCHMARK(theirs)->Name(name ":peer")->Unit(benchmark::kMillisecond)->MinTime(0.5) __VA_ARGS__
ROW("kernel gemm", gemm_dispatched, peer_nn, ->Arg(512)->Arg(1024));
ROW("PseudoinvSymGSL reconstruction", recon_full, peer_nt, ->Arg(1000));
ROW("InvSymEigenOp reconstruction", recon_lower, peer_nt, ->Arg(1000));
ROW("kernel cholesky_rows", chol_dispatched, chol_peer, ->Arg(1000)->Arg(2000));
ROW("matinv ceiling", matinv_ours, matinv_ceiling, ->Arg(1000)->Arg(2000));

// One row of each kernel per path, named after it ("kernel gemm avx2").
const bool path_rows_added = [] {
    for (const PathKernels &path : kPaths) {
        const std::string gemm_row = std::string("kernel gemm ") + path.name;
        benchmark::RegisterBenchmark((gemm_row + ":ours").c_str(), [path](benchmark::State &s) {
            run(s, path.gemm, path.available(), false, false, Region::full);
        })->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(512)->Arg(1024);
        benchmark::RegisterBenchmark((gemm_row + ":peer").c_str(), peer_nn)
            ->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(512)->Arg(1024);
        const std::string chol_row = std::string("kernel cholesky_rows ") + path.name;
        benchmark::RegisterBenchmark((chol_row + ":ours").c_str(), [path](benchmark::State &s) {
            factor(s, path.cholesky_rows, path.available());
        })->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(1000)->Arg(2000);
        benchmark::RegisterBenchmark((chol_row + ":peer").c_str(), chol_peer)
            ->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(1000)->Arg(2000);
        const std::string bound_row = std::string("cholesky ceiling ") + path.name;
        benchmark::RegisterBenchmark((bound_row + ":ours").c_str(), [path](benchmark::State &s) {
            factor(s, path.cholesky_rows, path.available());
        })->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(1000)->Arg(2000);
        benchmark::RegisterBenchmark((bound_row + ":peer").c_str(), [path](benchmark::State &s) {
            cholesky_ceiling(s, path);
        })->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(1000)->Arg(2000);
    }
    return true;
}();

}  // namespace
