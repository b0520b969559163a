// Generator objects against the classic routines and std::mt19937: the same
// words and the same bits over interleaved calls of every kind, and
// independence of objects from each other and from the process-wide stream.
#include "nuvmath_ext.h"
#include "oracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using nmtest::Oracle;

namespace {

// One draw of every kind the family has, in a fixed order, recorded as bits;
// `Source` supplies either the classic routines or an object's forms.
struct Classic {
    void seed(unsigned long s) { init_genrand(s); }
    void seed_array(unsigned long *w, unsigned long n) { init_by_array(w, n); }
    uint64_t int32() { return genrand_int32(); }
    int64_t int31() { return genrand_int31(); }
    double real1() { return genrand_real1(); }
    double real2() { return genrand_real2(); }
    double real3() { return genrand_real3(); }
    double res53() { return genrand_res53(); }
    double expondev() { return ::expondev(); }
    double gaussdev() { return ::gaussdev(); }
    double normal() { return Normal(); }
    void shuffle(int *a, int n) { ::shuffle(a, n); }
    void shufflef(double *a, int n) { ::shufflef(a, n); }
};

struct Object {
    nuvmath_mt19937 *g;
    void seed(unsigned long s) { nuvmath_mt_seed(g, s); }
    void seed_array(unsigned long *w, unsigned long n) { nuvmath_mt_seed_array(g, w, n); }
    uint64_t int32() { return nuvmath_mt_int32(g); }
    int64_t int31() { return nuvmath_mt_int31(g); }
    double real1() { return nuvmath_mt_real1(g); }
    double real2() { return nuvmath_mt_real2(g); }
    double real3() { return nuvmath_mt_real3(g); }
    double res53() { return nuvmath_mt_res53(g); }
    double expondev() { return nuvmath_mt_expondev(g); }
    double gaussdev() { return nuvmath_mt_gaussdev(g); }
    double normal() { return nuvmath_mt_normal(g); }
    void shuffle(int *a, int n) { nuvmath_mt_shuffle(g, a, n); }
    void shufflef(double *a, int n) { nuvmath_mt_shufflef(g, a, n); }
};

// Step k of a long mixed sequence: which routine, and with what size.
template <class Source>
void step(Source &s, int k, std::vector<uint64_t> &log)
{
    auto bits = [&](double x) {
        uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        log.push_back(b);
    };
    switch (k % 13) {
    case 0: log.push_back(s.int32()); break;
    case 1: log.push_back(static_cast<uint64_t>(s.int31())); break;
    case 2: bits(s.real1()); break;
    case 3: bits(s.real2()); break;
    case 4: bits(s.real3()); break;
    case 5: bits(s.res53()); break;
    case 6: bits(s.expondev()); break;
    case 7: bits(s.gaussdev()); break;
    case 8: bits(s.normal()); break;
    case 9: {
        int a[40];
        int n = k % 41;
        s.shuffle(a, n);
        log.insert(log.end(), a, a + n);
        break;
    }
    case 10: {
        double a[17];
        for (int i = 0; i < 17; i++)
            a[i] = i * 0.5 - 3.0;
        s.shufflef(a, k % 18);
        for (double x : a)
            bits(x);
        break;
    }
    case 11:
        if (k % 7 == 0) {
            unsigned long key[3] = {static_cast<unsigned long>(k), 0x9e3779b9UL, 77};
            s.seed_array(key, 1 + k % 3);
        } else {
            log.push_back(s.int32());
        }
        break;
    case 12:
        if (k % 5 == 0)
            s.seed(static_cast<unsigned long>(k) * 2654435761UL);
        else
            bits(s.real2());
        break;
    }
}

constexpr int kSteps = 6000;  // many refills, several reseedings

}  // namespace

TEST(GeneratorObject, ZeroFilledStartsAsTheDefaultSeed)
{
    nuvmath_mt19937 g;
    std::memset(&g, 0, sizeof g);
    std::mt19937 o;  // default seed 5489
    for (int i = 0; i < 3 * 624 + 5; i++)
        ASSERT_EQ(nuvmath_mt_int32(&g), o()) << "word " << i;
    // As a value-initialised member and as a static.
    static nuvmath_mt19937 s;
    struct Holder {
        int tag;
        nuvmath_mt19937 g;
    } h{};
    EXPECT_EQ(nuvmath_mt_int32(&s), 3499211612UL);
    EXPECT_EQ(nuvmath_mt_int32(&h.g), 3499211612UL);
    EXPECT_EQ(sizeof(nuvmath_mt19937), 2504u);
}

TEST(GeneratorObject, SeedingMatchesStdMt19937AndTheClassicForm)
{
    nuvmath_mt19937 g{};
    for (unsigned long seed : {0UL, 1UL, 5489UL, 4294967295UL, (1UL << 32) + 5489UL}) {
        nuvmath_mt_seed(&g, seed);
        Oracle o(static_cast<uint32_t>(seed));
        for (int i = 0; i < 1300; i++)
            ASSERT_EQ(nuvmath_mt_int32(&g), o.word()) << "seed " << seed << ", word " << i;
    }
    // The published array-seeded values, and the word array is only read.
    const unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    nuvmath_mt_seed_array(&g, key, 4);
    for (unsigned long e : {1067595299UL, 955945823UL, 477289528UL, 4107218783UL, 4228976476UL})
        EXPECT_EQ(nuvmath_mt_int32(&g), e);
    // No words: the preliminary seed alone, the array never read.
    nuvmath_mt_seed_array(&g, nullptr, 0);
    Oracle pre(19650218u);
    for (int i = 0; i < 700; i++)
        ASSERT_EQ(nuvmath_mt_int32(&g), pre.word());
    // A long key, through both forms.
    std::vector<unsigned long> longkey(900);
    for (size_t i = 0; i < longkey.size(); i++)
        longkey[i] = i * 0x9e3779b97f4a7c15UL;
    nuvmath_mt_seed_array(&g, longkey.data(), longkey.size());
    init_by_array(longkey.data(), longkey.size());
    for (int i = 0; i < 1300; i++)
        ASSERT_EQ(nuvmath_mt_int32(&g), genrand_int32());
}

TEST(GeneratorObject, EveryRoutineMatchesItsClassicFormOverInterleavedCalls)
{
    // The same long mixed sequence on the process-wide stream and on an
    // object: every result bit for bit, and the streams end aligned with
    // the oracle.
    init_genrand(31337);
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, 31337);
    Classic c;
    Object obj{&g};
    std::vector<uint64_t> a, b;
    for (int k = 0; k < kSteps; k++) {
        step(c, k, a);
        step(obj, k, b);
        ASSERT_EQ(a, b) << "step " << k << " (routine " << k % 13 << ")";
    }
    EXPECT_GT(a.size(), static_cast<size_t>(kSteps));
    for (int i = 0; i < 700; i++)
        ASSERT_EQ(nuvmath_mt_int32(&g), genrand_int32());
}

TEST(GeneratorObject, ObjectsAndTheProcessStreamAreIndependent)
{
    // Interleaving two objects and the classic stream gives each exactly what
    // it gives when run alone.
    auto alone = [](unsigned long seed, int which) {
        nuvmath_mt19937 g{};
        nuvmath_mt_seed(&g, seed);
        Object o{&g};
        Classic c;
        if (which == 2)
            init_genrand(seed);
        std::vector<uint64_t> log;
        for (int k = 0; k < 2000; k++) {
            if (which == 2)
                step(c, k, log);
            else
                step(o, k, log);
        }
        return log;
    };
    std::vector<uint64_t> want0 = alone(11, 0), want1 = alone(12, 1), want2 = alone(13, 2);
    nuvmath_mt19937 g0{}, g1{};
    nuvmath_mt_seed(&g0, 11);
    nuvmath_mt_seed(&g1, 12);
    init_genrand(13);
    Object o0{&g0}, o1{&g1};
    Classic c;
    std::vector<uint64_t> got0, got1, got2;
    for (int k = 0; k < 2000; k++) {
        step(o0, k, got0);
        step(c, k, got2);
        step(o1, k, got1);
    }
    EXPECT_EQ(got0, want0);
    EXPECT_EQ(got1, want1);
    EXPECT_EQ(got2, want2);
}

TEST(GeneratorObject, ACopyIsAnIndependentGeneratorAtTheSamePoint)
{
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, 99);
    for (int i = 0; i < 700; i++)
        nuvmath_mt_int32(&g);
    nuvmath_mt19937 copy = g;
    std::vector<unsigned long> a, b;
    for (int i = 0; i < 1000; i++)
        a.push_back(nuvmath_mt_int32(&g));
    for (int i = 0; i < 1000; i++)
        b.push_back(nuvmath_mt_int32(&copy));
    EXPECT_EQ(a, b);
}

TEST(GeneratorObject, ACountdownNoDrawLeavesBehindRenewsTheBlock)
{
    // A countdown above 624 (an object the host filled with garbage) must not
    // index outside the state: it renews the block like a countdown of 0.
    for (uint32_t bad : {625u, 1000u, 0x80000000u, 0xffffffffu}) {
        nuvmath_mt19937 g{}, ref{};
        nuvmath_mt_seed(&g, 5);
        nuvmath_mt_seed(&ref, 5);
        for (int i = 0; i < 10; i++)
            nuvmath_mt_int32(&ref);
        g = ref;
        g.left = bad;
        ref.left = 0;
        for (int i = 0; i < 700; i++)
            ASSERT_EQ(nuvmath_mt_int32(&g), nuvmath_mt_int32(&ref)) << "left " << bad << ", word " << i;
        uint32_t w[3], v[3];
        g.left = bad;
        ref.left = 0;
        nuvmath_mt_fill_int32(&g, w, 3);
        nuvmath_mt_fill_int32(&ref, v, 3);
        EXPECT_EQ(std::memcmp(w, v, sizeof w), 0);
    }
}
