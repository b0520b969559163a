// MT19937 draws against std::mt19937 and GSL's gsl_rng_mt19937, 1000 draws
// an iteration; the size column is the number of draws. The bulk draws of a
// generator object fill n words or doubles an iteration, against n calls of
// genrand_int32 / genrand_real2 through the shared object and n draws of
// std::mt19937 in a loop, each storing into the same array; their rows carry
// the path the library's IFUNCs chose on this processor.
#include "arch/paths.h"
#include "bench_support.h"
#include "nuvmath_ext.h"

#include <gsl/gsl_rng.h>

#include <cstdint>

namespace {

constexpr int kDraws = 1000;

void int32_ours(benchmark::State &state)
{
    init_genrand(5489);
    for (auto _ : state)
        for (int i = 0; i < kDraws; i++)
            benchmark::DoNotOptimize(genrand_int32());
}
void int32_std(benchmark::State &state)
{
    std::mt19937 g(5489);
    for (auto _ : state)
        for (int i = 0; i < kDraws; i++)
            benchmark::DoNotOptimize(g());
}
void int32_gsl(benchmark::State &state)
{
    gsl_rng *r = gsl_rng_alloc(gsl_rng_mt19937);
    for (auto _ : state)
        for (int i = 0; i < kDraws; i++)
            benchmark::DoNotOptimize(gsl_rng_get(r));
    gsl_rng_free(r);
}
void real2_ours(benchmark::State &state)
{
    init_genrand(5489);
    for (auto _ : state)
        for (int i = 0; i < kDraws; i++)
            benchmark::DoNotOptimize(genrand_real2());
}
void real2_gsl(benchmark::State &state)
{
    gsl_rng *r = gsl_rng_alloc(gsl_rng_mt19937);
    for (auto _ : state)
        for (int i = 0; i < kDraws; i++)
            benchmark::DoNotOptimize(gsl_rng_uniform(r));
    gsl_rng_free(r);
}

// The code path the bulk draws run on here, as the library's resolvers pick it.
const char *fill_path()
{
    return nuvmath::arch::chosen_path();
}

void fill_int32_ours(benchmark::State &state)
{
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> out(n);
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, 5489);
    for (auto _ : state) {
        nuvmath_mt_fill_int32(&g, out.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(fill_path());
}
void fill_int32_classic(benchmark::State &state)
{
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> out(n);
    init_genrand(5489);
    for (auto _ : state) {
        for (size_t i = 0; i < n; i++)
            out[i] = static_cast<uint32_t>(genrand_int32());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
void fill_real2_ours(benchmark::State &state)
{
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> out(n);
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, 5489);
    for (auto _ : state) {
        nuvmath_mt_fill_real2(&g, out.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(fill_path());
}
void fill_real2_classic(benchmark::State &state)
{
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> out(n);
    init_genrand(5489);
    for (auto _ : state) {
        for (size_t i = 0; i < n; i++)
            out[i] = genrand_real2();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void fill_res53_ours(benchmark::State &state)
{
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> out(n);
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, 5489);
    for (auto _ : state) {
        nuvmath_mt_fill_res53(&g, out.data(), n);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(fill_path());
}
void fill_res53_single(benchmark::State &state)
{
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> out(n);
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, 5489);
    for (auto _ : state) {
        for (size_t i = 0; i < n; i++)
            out[i] = nuvmath_mt_res53(&g);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// Skipping n words: the library's polynomial jump against std::mt19937's
// discard, which draws them one by one.
void discard_ours(benchmark::State &state)
{
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, 5489);
    for (auto _ : state) {
        nuvmath_mt_discard(&g, static_cast<uint64_t>(state.range(0)));
        benchmark::DoNotOptimize(g.state[0]);
    }
}
void discard_std(benchmark::State &state)
{
    std::mt19937 g(5489);
    for (auto _ : state) {
        g.discard(static_cast<unsigned long long>(state.range(0)));
        benchmark::DoNotOptimize(g);
    }
}

// "genrand_int32" is compared with std::mt19937, "genrand_int32 (GSL)" and
// "genrand_real2" with GSL; the same ours-side function serves two rows.
BENCHMARK(int32_ours)->Name("genrand_int32:ours")->Arg(kDraws);
BENCHMARK(int32_std)->Name("genrand_int32:peer")->Arg(kDraws);
BENCHMARK(int32_ours)->Name("genrand_int32_vs_gsl:ours")->Arg(kDraws);
BENCHMARK(int32_gsl)->Name("genrand_int32_vs_gsl:peer")->Arg(kDraws);
BENCHMARK(real2_ours)->Name("genrand_real2:ours")->Arg(kDraws);
BENCHMARK(real2_gsl)->Name("genrand_real2:peer")->Arg(kDraws);

// The bulk draws, per value: against the classic call through the shared
// object, and against std::mt19937 drawing in a loop.
BENCHMARK(fill_int32_ours)->Name("nuvmath_mt_fill_int32:ours")->Arg(1000)->Arg(100000);
BENCHMARK(fill_int32_classic)->Name("nuvmath_mt_fill_int32:peer")->Arg(1000)->Arg(100000);
BENCHMARK(fill_int32_ours)->Name("nuvmath_mt_fill_int32_vs_std:ours")->Arg(1000)->Arg(100000);
BENCHMARK(nb::fill_int32_std_mt19937)->Name("nuvmath_mt_fill_int32_vs_std:peer")->Arg(1000)->Arg(100000);
BENCHMARK(fill_real2_ours)->Name("nuvmath_mt_fill_real2:ours")->Arg(1000)->Arg(100000);
BENCHMARK(fill_real2_classic)->Name("nuvmath_mt_fill_real2:peer")->Arg(1000)->Arg(100000);

BENCHMARK(fill_res53_ours)->Name("nuvmath_mt_fill_res53:ours")->Arg(1000)->Arg(100000);
BENCHMARK(fill_res53_single)->Name("nuvmath_mt_fill_res53:peer")->Arg(1000)->Arg(100000);
BENCHMARK(discard_ours)->Name("nuvmath_mt_discard:ours")->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);
BENCHMARK(discard_std)->Name("nuvmath_mt_discard:peer")->Arg(1000000)->Arg(100000000)->Unit(benchmark::kMillisecond);

}  // namespace
