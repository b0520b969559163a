// MT19937 draws against std::mt19937 and GSL's gsl_rng_mt19937, 1000 draws
// an iteration; the size column is the number of draws.
#include "bench_support.h"

#include <gsl/gsl_rng.h>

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

// "genrand_int32" is compared with std::mt19937, "genrand_int32 (GSL)" and
// "genrand_real2" with GSL; the same ours-side function serves two rows.
BENCHMARK(int32_ours)->Name("genrand_int32:ours")->Arg(kDraws);
BENCHMARK(int32_std)->Name("genrand_int32:peer")->Arg(kDraws);
BENCHMARK(int32_ours)->Name("genrand_int32_vs_gsl:ours")->Arg(kDraws);
BENCHMARK(int32_gsl)->Name("genrand_int32_vs_gsl:peer")->Arg(kDraws);
BENCHMARK(real2_ours)->Name("genrand_real2:ours")->Arg(kDraws);
BENCHMARK(real2_gsl)->Name("genrand_real2:peer")->Arg(kDraws);

}  // namespace
