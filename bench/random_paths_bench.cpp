// The generator's bulk fill on each code path of its block operations, through
// the static archive: renew a block, temper it into the output, as
// nuvmath_mt_fill_int32 does, against std::mt19937 drawing in a loop. A path
// the processor lacks reports an error instead of a time.
#include "bench_support.h"
#include "random/mt19937_paths.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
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


void sse2(benchmark::State &state) { fill_path(state, nuvmath::random::word_paths[0]); }
void avx2(benchmark::State &state) { fill_path(state, nuvmath::random::word_paths[1]); }

BENCHMARK(sse2)->Name("fill_int32 sse2:ours")->Arg(100000);
BENCHMARK(nb::fill_int32_std_mt19937)->Name("fill_int32 sse2:peer")->Arg(100000);
BENCHMARK(avx2)->Name("fill_int32 avx2:ours")->Arg(100000);
BENCHMARK(nb::fill_int32_std_mt19937)->Name("fill_int32 avx2:peer")->Arg(100000);

}  // namespace
