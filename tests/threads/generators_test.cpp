// Generator objects and the re-entrant integration forms on several threads at
// once, one object per thread, side by side in one array: each thread's stream
// must be the one its seed gives on one thread (std::mt19937 confirms the
// words), and a ThreadSanitizer build must report nothing.
#include "nuvmath_ext.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 8;

using Results = std::vector<double>;

double damped(double x, void *data)
{
    const double *k = static_cast<const double *>(data);
    return exp(-k[0] * x) * cos(k[1] * x);
}

double damped3(double x, double p1, double p2)
{
    return exp(-p1 * x) * cos(p2 * x);
}

// Everything a worker thread draws and integrates from its own object.
Results work(nuvmath_mt19937 *g, unsigned long seed)
{
    Results r;
    nuvmath_mt_seed(g, seed);
    std::vector<uint32_t> w(1500);
    std::vector<double> u(900);
    for (int k = 0; k < 6; k++) {
        nuvmath_mt_fill_int32(g, w.data(), w.size() - 97 * k);
        r.insert(r.end(), w.begin(), w.begin() + 5);
        r.push_back(w[w.size() - 97 * k - 1]);
        nuvmath_mt_fill_real2(g, u.data(), u.size() - 31 * k);
        r.push_back(u[0]);
        r.push_back(u[u.size() - 31 * k - 1]);
        r.push_back(nuvmath_mt_gaussdev(g));
        r.push_back(nuvmath_mt_normal(g));
        r.push_back(nuvmath_mt_expondev(g));
        r.push_back(nuvmath_mt_res53(g));
        r.push_back(static_cast<double>(nuvmath_mt_int31(g)));
        int perm[50];
        nuvmath_mt_shuffle(g, perm, 50);
        r.insert(r.end(), perm, perm + 50);
    }
    // Jumps ahead (the polynomial route, its stack buffers and the shared
    // tables), a saved state, and the other bulk forms.
    nuvmath_mt_jump(g, 128);
    nuvmath_mt_discard(g, 10000019);
    uint32_t key[624];
    int pos;
    nuvmath_mt_get_state(g, key, &pos);
    r.push_back(key[pos % 624]);
    r.push_back(pos);
    nuvmath_mt_fill_res53(g, u.data(), 301);
    r.push_back(u[300]);
    nuvmath_mt_fill_gaussdev(g, u.data(), 50);
    r.push_back(u[49]);
    nuvmath_mt_fill_bounded(g, 1000003, w.data(), 77);
    r.push_back(w[76]);
    // Integration with parameters drawn from the stream.
    double k[2] = {nuvmath_mt_real1(g), 1.0 + 4.0 * nuvmath_mt_real3(g)};
    int status;
    r.push_back(nuvmath_qsimp_data(damped, k, 0.0, 2.0, &status));
    r.push_back(status);
    r.push_back(nuvmath_qsimp_r(damped3, k[0], k[1], 0.0, 2.0, &status));
    double estimate = 0.0;
    for (int n = 1; n <= 8; n++)
        r.push_back(nuvmath_trapzd_r(damped3, k[0], k[1], 0.0, 2.0, n, &estimate));
    r.push_back(nuvmath_romberg_data(damped, k, 0.0, 2.0, 1e-10, 20, &status));
    r.push_back(status);
    return r;
}

bool same_bits(const Results &x, const Results &y)
{
    return x.size() == y.size() && memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

}  // namespace

TEST(GeneratorThreads, PerThreadObjectsGiveReproducibleIndependentStreams)
{
    std::vector<Results> reference(kThreads);
    for (int t = 0; t < kThreads; t++) {
        nuvmath_mt19937 g{};
        reference[t] = work(&g, 1000 + t);
    }
    nuvmath_mt19937 gens[kThreads] = {};
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; t++)
        pool.emplace_back([&, t] {
            for (int round = 0; round < kRounds; round++)
                if (!same_bits(work(&gens[t], 1000 + t), reference[t]))
                    mismatches[t]++;
        });
    for (auto &th : pool)
        th.join();
    for (int t = 0; t < kThreads; t++) {
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
        for (int s = 0; s < t; s++)
            EXPECT_FALSE(same_bits(reference[s], reference[t])) << "threads " << s << " and " << t;
    }
}

TEST(GeneratorThreads, EachThreadDrawsItsSeedsWords)
{
    // Word streams checked inside the threads against std::mt19937, with the
    // process-wide stream drawn from the main thread meanwhile.
    nuvmath_mt19937 gens[kThreads] = {};
    std::vector<int> wrong(kThreads, -1);
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; t++)
        pool.emplace_back([&, t] {
            nuvmath_mt_seed(&gens[t], 77 + t);
            std::mt19937 o(77 + t);
            uint32_t block[333];
            int bad = 0;
            for (int i = 0; i < 60; i++) {
                nuvmath_mt_fill_int32(&gens[t], block, 333);
                for (uint32_t w : block)
                    bad += w != o();
                bad += nuvmath_mt_int32(&gens[t]) != o();
            }
            wrong[t] = bad;
        });
    init_genrand(5);
    std::mt19937 classic(5);
    int classic_bad = 0;
    for (int i = 0; i < 20000; i++)
        classic_bad += genrand_int32() != classic();
    for (auto &th : pool)
        th.join();
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
    EXPECT_EQ(classic_bad, 0);
}
