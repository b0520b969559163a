// The quicksorts against std::sort on 10^6 random doubles (and pairs sorted
// by key). Each iteration sorts a fresh copy, copied outside the timing.
#include "bench_support.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

std::vector<double> random_doubles(size_t n, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    std::vector<double> v(n);
    for (double &x : v)
        x = u(g);
    return v;
}

void quicksort_ours(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const std::vector<double> keep = random_doubles(n, 5);
    std::vector<double> a(n);
    for (auto _ : state) {
        state.PauseTiming();
        a = keep;
        state.ResumeTiming();
        quicksort(a.data(), n);
        benchmark::ClobberMemory();
    }
}
void quicksort_peer(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const std::vector<double> keep = random_doubles(n, 5);
    std::vector<double> a(n);
    for (auto _ : state) {
        state.PauseTiming();
        a = keep;
        state.ResumeTiming();
        std::sort(a.begin(), a.end());
        benchmark::ClobberMemory();
    }
}
void quicksort2d_ours(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const std::vector<double> ka = random_doubles(n, 6), kb = random_doubles(n, 7);
    std::vector<double> a(n), b(n);
    for (auto _ : state) {
        state.PauseTiming();
        a = ka;
        b = kb;
        state.ResumeTiming();
        quicksort2d(a.data(), b.data(), n);
        benchmark::ClobberMemory();
    }
}
void quicksort2d_peer(benchmark::State &state)
{
    const int n = (int)state.range(0);
    const std::vector<double> ka = random_doubles(n, 6), kb = random_doubles(n, 7);
    std::vector<std::pair<double, double>> p(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; i++)
            p[i] = {ka[i], kb[i]};
        state.ResumeTiming();
        std::sort(p.begin(), p.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        benchmark::ClobberMemory();
    }
}

BENCHMARK(quicksort_ours)->Name("quicksort:ours")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(quicksort_peer)->Name("quicksort:peer")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(quicksort2d_ours)->Name("quicksort2d:ours")->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(quicksort2d_peer)->Name("quicksort2d:peer")->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
