// The full sorts against std::sort on 10^6 doubles, for four kinds of input:
// random, already sorted, reversed, and many duplicates (10^6 keys drawn
// from 1000 distinct random values). quicksort2d is timed against std::sort
// of (key, companion) pairs by key. Each iteration sorts a fresh copy, made
// outside the timing.
//
// The row names carry the way the library orders each input (see
// src/sort/full_sort.h): a scan finds sorted and reversed arrays (the
// reversed one is then reversed in one pass); other arrays of 1024 to 2^26
// entries go to the radix sort.
#include "bench_support.h"

#include <algorithm>
#include <utility>

namespace {

enum Kind { kRandom, kSorted, kReversed, kDuplicates };

std::vector<double> keys_of(Kind kind, size_t n, unsigned seed)
{
    std::mt19937_64 g(seed);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    std::vector<double> v(n), pool(1000);
    for (double &x : pool)
        x = u(g);
    for (size_t i = 0; i < n; i++) {
        switch (kind) {
        case kRandom: v[i] = u(g); break;
        case kSorted: v[i] = -1e6 + 2.0 * static_cast<double>(i); break;
        case kReversed: v[i] = 1e6 - 2.0 * static_cast<double>(i); break;
        case kDuplicates: v[i] = pool[g() % pool.size()]; break;
        }
    }
    return v;
}

void quicksort_ours(benchmark::State &state, Kind kind)
{
    const int n = (int)state.range(0);
    const std::vector<double> keep = keys_of(kind, n, 5);
    std::vector<double> a(n);
    for (auto _ : state) {
        state.PauseTiming();
        a = keep;
        state.ResumeTiming();
        quicksort(a.data(), n);
        benchmark::ClobberMemory();
    }
}
void quicksort_peer(benchmark::State &state, Kind kind)
{
    const int n = (int)state.range(0);
    const std::vector<double> keep = keys_of(kind, n, 5);
    std::vector<double> a(n);
    for (auto _ : state) {
        state.PauseTiming();
        a = keep;
        state.ResumeTiming();
        std::sort(a.begin(), a.end());
        benchmark::ClobberMemory();
    }
}
void quicksort2d_ours(benchmark::State &state, Kind kind)
{
    const int n = (int)state.range(0);
    const std::vector<double> ka = keys_of(kind, n, 6), kb = keys_of(kRandom, n, 7);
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
void quicksort2d_peer(benchmark::State &state, Kind kind)
{
    const int n = (int)state.range(0);
    const std::vector<double> ka = keys_of(kind, n, 6), kb = keys_of(kRandom, n, 7);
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

// Arrays below 1024 entries take the in-place introsort: a batch of 256
// arrays of 512 random keys sorted per iteration (the argument is the batch;
// the table shows the time per array).
constexpr int kBatch = 256, kShort = 512;
// One body for both sides: sort(first, n) orders one array of the batch.
template <class Sort>
void quicksort_batch(benchmark::State &state, Sort sort)
{
    const int n = kShort;
    std::vector<std::vector<double>> keep(kBatch), a(kBatch);
    for (int k = 0; k < kBatch; k++)
        keep[k] = keys_of(kRandom, n, 100 + k);
    for (auto _ : state) {
        state.PauseTiming();
        a = keep;
        state.ResumeTiming();
        for (int k = 0; k < kBatch; k++)
            sort(a[k].data(), n);
        benchmark::ClobberMemory();
    }
}
void quicksort_batch_ours(benchmark::State &state)
{
    quicksort_batch(state, [](double *x, int n) { quicksort(x, n); });
}
void quicksort_batch_peer(benchmark::State &state)
{
    quicksort_batch(state, [](double *x, int n) { std::sort(x, x + n); });
}

#define SORT_ROWS(routine, label, kind)                                                                     \
    BENCHMARK_CAPTURE(routine##_ours, kind, kind)->Name(#routine " " label ":ours")->Arg(1000000)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(routine##_peer, kind, kind)->Name(#routine " " label ":peer")->Arg(1000000)->Unit(benchmark::kMillisecond)

SORT_ROWS(quicksort, "random, radix", kRandom);
SORT_ROWS(quicksort, "sorted, run scan", kSorted);
SORT_ROWS(quicksort, "reversed, run scan + reversal", kReversed);
SORT_ROWS(quicksort, "duplicates, radix", kDuplicates);
SORT_ROWS(quicksort2d, "random, radix", kRandom);
SORT_ROWS(quicksort2d, "sorted, run scan", kSorted);
SORT_ROWS(quicksort2d, "reversed, run scan + reversal", kReversed);
SORT_ROWS(quicksort2d, "duplicates, radix", kDuplicates);
BENCHMARK(quicksort_batch_ours)->Name("quicksort 512 random, in place:ours")->Arg(kBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(quicksort_batch_peer)->Name("quicksort 512 random, in place:peer")->Arg(kBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
