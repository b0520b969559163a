// The generator's bulk fill on each code path of its block operations, through
// the static archive: renew a block, temper it into the output, as
// nuvmath_mt_fill_int32 does, against std::mt19937 drawing in a loop; and the
// same for the 53-bit doubles of nuvmath_mt_fill_res53 against a loop of
// nuvmath_mt_res53 calls. A path the processor lacks reports an error instead
// of a time.
#include "bench_support.h"
#include "nuvmath_ext.h"
#include "random/mt19937_paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using nuvmath::random::WordPath;

void fill_path(benchmark::State &state, const WordPath &path)
{
    if (!path.available()) {
        state.SkipWithError("this processor cannot run the path");
        return;
    }
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint32_t> out(n);
    uint32_t block[624];
    std::mt19937 seed(5489);
    for (uint32_t &w : block)
        w = seed();
    size_t left = 0;
    for (auto _ : state) {
        for (size_t done = 0; done < n;) {
            if (left == 0) {
                path.refill_words(block);
                left = 624;
            }
            size_t run = n - done < left ? n - done : left;
            path.temper_words(block + (624 - left), out.data() + done, run);
            left -= run;
            done += run;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// Whole pairs of a block only (624 words make 312 values), as the fill does
// away from a block's end.
void res53_path(benchmark::State &state, const WordPath &path)
{
    if (!path.available()) {
        state.SkipWithError("this processor cannot run the path");
        return;
    }
    size_t n = static_cast<size_t>(state.range(0));
    std::vector<double> out(n);
    uint32_t block[624];
    std::mt19937 seed(5489);
    for (uint32_t &w : block)
        w = seed();
    for (auto _ : state) {
        for (size_t done = 0; done < n;) {
            path.refill_words(block);
            size_t run = n - done < 312 ? n - done : 312;
            path.temper_res53(block, out.data() + done, run);
            done += run;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void res53_single(benchmark::State &state)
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

// One row per path of arch/paths.h ("fill_int32 avx2", "fill_res53 avx2").
const bool rows_added = [] {
    for (const WordPath &path : nuvmath::random::word_paths) {
        const std::string row = std::string("fill_int32 ") + path.name;
        benchmark::RegisterBenchmark((row + ":ours").c_str(), [&path](benchmark::State &s) { fill_path(s, path); })
            ->Arg(100000);
        benchmark::RegisterBenchmark((row + ":peer").c_str(), nb::fill_int32_std_mt19937)->Arg(100000);
        const std::string res53 = std::string("fill_res53 ") + path.name;
        benchmark::RegisterBenchmark((res53 + ":ours").c_str(), [&path](benchmark::State &s) { res53_path(s, path); })
            ->Arg(100000);
        benchmark::RegisterBenchmark((res53 + ":peer").c_str(), res53_single)->Arg(100000);
    }
    return true;
}();

}  // namespace
