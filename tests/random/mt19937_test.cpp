#include "nuvmath.h"
#include "oracle.h"

#include <gtest/gtest.h>
#include <gsl/gsl_rng.h>

#include <cstdint>
#include <vector>

using nmtest::Oracle;

namespace {

constexpr int kLongRun = 624 * 6 + 101;  // several refills and a partial block

struct SeedCase {
    unsigned long seed;      // as passed to init_genrand
    uint32_t oracle_seed;    // its low 32 bits, for std::mt19937
};

}  // namespace

TEST(Mt19937, InitGenrandMatchesStdMt19937AcrossRefills)
{
    const SeedCase cases[] = {
        {0UL, 0u},
        {1UL, 1u},
        {5489UL, 5489u},
        {19650218UL, 19650218u},
        {4294967295UL, 4294967295u},
        {(1UL << 32) + 5489UL, 5489u},            // only the low 32 bits count
        {0xdeadbeefcafebabeUL, 0xcafebabeu},
    };
    for (const SeedCase &c : cases) {
        init_genrand(c.seed);
        Oracle o(c.oracle_seed);
        for (int i = 0; i < kLongRun; i++)
            ASSERT_EQ(genrand_int32(), o.word()) << "seed " << c.seed << ", word " << i;
    }
}

TEST(Mt19937, InitGenrandMatchesGslMt19937)
{
    // A second independent peer. GSL replaces a seed of 0 by its own default,
    // so only non-zero seeds are compared.
    gsl_rng *r = gsl_rng_alloc(gsl_rng_mt19937);
    for (unsigned long seed : {1UL, 12345UL, 4294967295UL}) {
        gsl_rng_set(r, seed);
        init_genrand(seed);
        for (int i = 0; i < kLongRun; i++)
            ASSERT_EQ(genrand_int32(), gsl_rng_get(r)) << "seed " << seed << ", word " << i;
    }
    gsl_rng_free(r);
}

TEST(Mt19937, DefaultSeedTenThousandthWord)
{
    init_genrand(5489UL);
    unsigned long first[5], w = 0;
    for (int i = 0; i < 5; i++)
        first[i] = genrand_int32();
    EXPECT_EQ(first[0], 3499211612UL);
    EXPECT_EQ(first[1], 581869302UL);
    EXPECT_EQ(first[2], 3890346734UL);
    EXPECT_EQ(first[3], 3586334585UL);
    EXPECT_EQ(first[4], 545404204UL);
    for (int i = 5; i < 10000; i++)
        w = genrand_int32();
    EXPECT_EQ(w, 4123659995UL);
}

TEST(Mt19937, InitByArrayPublishedValues)
{
    unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    init_by_array(key, 4);
    const unsigned long expected[5] = {1067595299UL, 955945823UL, 477289528UL, 4107218783UL, 4228976476UL};
    for (unsigned long e : expected)
        EXPECT_EQ(genrand_int32(), e);
    // The key is only read.
    EXPECT_EQ(key[0], 0x123UL);
    EXPECT_EQ(key[3], 0x456UL);
}

TEST(Mt19937, InitByArrayUsesOnlyTheLowWordBits)
{
    unsigned long plain[3] = {7, 0xffffffffUL, 123456789};
    unsigned long high[3] = {7 | (1UL << 40), 0xffffffffUL | (0xabcdUL << 32), 123456789 | (1UL << 63)};
    std::vector<unsigned long> a, b;
    init_by_array(plain, 3);
    for (int i = 0; i < 1300; i++)
        a.push_back(genrand_int32());
    init_by_array(high, 3);
    for (int i = 0; i < 1300; i++)
        b.push_back(genrand_int32());
    EXPECT_EQ(a, b);
}

TEST(Mt19937, InitByArrayLongKeyUsesEveryWord)
{
    // With more than 624 words the first pass runs once per word, so even the
    // last one changes the stream; with exactly 624 the prefix alone counts.
    const unsigned long n = 700;
    std::vector<unsigned long> key(n);
    for (unsigned long i = 0; i < n; i++)
        key[i] = i * 2654435761UL;
    auto first_words = [](unsigned long *k, unsigned long count) {
        init_by_array(k, count);
        std::vector<unsigned long> w;
        for (int i = 0; i < 700; i++)
            w.push_back(genrand_int32());
        return w;
    };
    std::vector<unsigned long> base = first_words(key.data(), n);
    std::vector<unsigned long> prefix = first_words(key.data(), 624);
    EXPECT_NE(base, prefix);
    key[n - 1] ^= 1;
    EXPECT_NE(first_words(key.data(), n), base);
    key[n - 1] ^= 1;
    EXPECT_EQ(first_words(key.data(), n), base);
    // Words past count are never read.
    key[650] ^= 0x5555;
    EXPECT_EQ(first_words(key.data(), 624), prefix);
}

TEST(Mt19937, InitByArrayWithNoWordsIsThePreliminarySeedAlone)
{
    genrand_int32();
    init_by_array(nullptr, 0);  // must not read the (absent) word array
    Oracle o(19650218u);
    for (int i = 0; i < 1300; i++)
        ASSERT_EQ(genrand_int32(), o.word()) << "word " << i;
}

TEST(Mt19937, ReseedingMidBlockRestartsTheSequence)
{
    for (int drawn : {1, 100, 623, 624, 625, 1000}) {
        init_genrand(42);
        for (int i = 0; i < drawn; i++)
            genrand_int32();
        init_genrand(42);
        Oracle o(42);
        for (int i = 0; i < 1300; i++)
            ASSERT_EQ(genrand_int32(), o.word()) << "after " << drawn << " draws, word " << i;
    }
    unsigned long key[2] = {1, 2};
    init_by_array(key, 2);
    std::vector<unsigned long> a;
    for (int i = 0; i < 700; i++)
        a.push_back(genrand_int32());
    init_by_array(key, 2);
    for (int i = 0; i < 700; i++)
        ASSERT_EQ(genrand_int32(), a[i]) << "word " << i;
}

TEST(Mt19937, DerivedDrawsReadOneCommonStream)
{
    // Every draw routine in turn, across refills: each takes its word(s) at
    // the current position and scales them as documented.
    init_genrand(2024);
    Oracle o(2024);
    for (int round = 0; round < 400; round++) {
        unsigned long w = o.word();
        ASSERT_EQ(genrand_int31(), static_cast<long>(w >> 1));
        w = o.word();
        ASSERT_EQ(genrand_real1(), static_cast<double>(w) * (1.0 / 4294967295.0));
        w = o.word();
        ASSERT_EQ(genrand_real2(), static_cast<double>(w) * 0x1p-32);
        w = o.word();
        ASSERT_EQ(genrand_real3(), (static_cast<double>(w) + 0.5) * 0x1p-32);
        unsigned long a = o.word() >> 5, b = o.word() >> 6;
        ASSERT_EQ(genrand_res53(), (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) / 9007199254740992.0);
        ASSERT_EQ(genrand_int32(), o.word()) << "round " << round;
    }
}
