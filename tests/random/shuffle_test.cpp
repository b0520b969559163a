/*
 * Compares shuffle with a permutation worked out from std::mt19937, and shufflef with shuffle
 * itself by replaying one seed. The library functions draw from one shared stream, so each test
 * calls init_genrand first and gives any Oracle the same seed. From then on both sides must use up
 * the same number of words, which ExpectStreamsAligned confirms by comparing the words that
 * follow.
 */
#include "nuvmath.h"
#include "values.h"
#include "oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

using nmtest::ExpectStreamsAligned;
using nmtest::Oracle;

namespace {

// The permutation the documented method makes from the oracle's uniforms:
// from the top, entry i is exchanged with entry floor(u * (i + 1)).
std::vector<int> ExpectedPermutation(Oracle &o, int n)
{
    std::vector<int> a(n);
    std::iota(a.begin(), a.end(), 0);
    // With n = 3 and uniforms 0.5, 0.3: i = 2 picks floor(1.5) = 1, giving 0 2 1; i = 1 picks
    // floor(0.6) = 0, giving 2 0 1. Entry 0 needs no draw.
    for (int i = n - 1; i >= 1; i--)
        std::swap(a[i], a[static_cast<int>(o.real2() * (i + 1))]);
    return a;
}

using nmtest::Bits;
using nmtest::FromBits;

}  // namespace

TEST(Shuffle, SmallCountsDrawNothing)
{
    init_genrand(3);
    Oracle o(3);
    int a[3] = {77, 77, 77};
    shuffle(a, 1);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 77);
    // The call with n = 1 wrote 0 here; the marker goes back so that a write by the next calls
    // would show.
    a[0] = 77;
    for (int n : {0, -1, -1000}) {
        shuffle(a, n);
        EXPECT_EQ(a[0], 77) << "n = " << n;
    }
    double d[2] = {1.5, -2.5};
    for (int n : {1, 0, -5}) {
        shufflef(d, n);
        EXPECT_EQ(d[0], 1.5);
        EXPECT_EQ(d[1], -2.5);
    }
    ExpectStreamsAligned(o);  // not one word was drawn
}

TEST(Shuffle, FollowsTheStreamFromTheTop)
{
    for (int n : {2, 3, 10, 624, 1000, 5000}) {
        init_genrand(1000 + n);
        Oracle o(1000 + n);
        std::vector<int> a(n, -1);
        shuffle(a.data(), n);
        // The oracle is passed by reference, so building the expected permutation also moves it on
        // for the alignment check.
        ASSERT_EQ(a, ExpectedPermutation(o, n)) << "n = " << n;
        ExpectStreamsAligned(o);  // exactly n - 1 words
        std::vector<int> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; i++)
            ASSERT_EQ(sorted[i], i) << "n = " << n;
    }
}

TEST(Shuffle, FirstDrawPlacesTheTopEntry)
{
    // n = 2: a single uniform; below 1/2 it exchanges the two entries.
    int swapped = 0;
    // Seeded once for all rounds: a round using more or less than one word would put every later
    // comparison out of step.
    init_genrand(8);
    Oracle o(8);
    for (int k = 0; k < 1000; k++) {
        bool expect_swap = o.real2() < 0.5;
        int a[2];
        shuffle(a, 2);
        ASSERT_EQ(a[0], expect_swap ? 1 : 0);
        ASSERT_EQ(a[1], expect_swap ? 0 : 1);
        swapped += expect_swap;
    }
    // About 500 swaps are expected with a standard deviation near 16, so the bounds lie six
    // deviations out.
    EXPECT_GT(swapped, 400);
    EXPECT_LT(swapped, 600);
}

TEST(Shuffle, AllPermutationsOfThreeAreEquallyLikely)
{
    init_genrand(2718);
    const int trials = 60000;
    std::map<std::vector<int>, int> counts;
    for (int t = 0; t < trials; t++) {
        std::vector<int> a(3);
        shuffle(a.data(), 3);
        counts[a]++;
    }
    // The sum below visits only permutations that occurred, so a missing one must be caught here.
    ASSERT_EQ(counts.size(), 6u);
    double expected = trials / 6.0, chi2 = 0.0;
    for (const auto &kv : counts)
        chi2 += (kv.second - expected) * (kv.second - expected) / expected;
    EXPECT_LT(chi2, 20.5);  // chi-square, 5 degrees of freedom, 0.1% level
}

TEST(Shufflef, MovesEntriesBitForBitAsShufflePermutesIndices)
{
    // Awkward values that any arithmetic or conversion would alter: a
    // signalling NaN with payload, a quiet NaN, -0.0, a subnormal, infinities.
    const std::vector<uint64_t> special = {
        0x7ff0000000000123ULL, 0xfff8000000000abcULL, 0x8000000000000000ULL,
        0x0000000000000001ULL, 0x7ff0000000000000ULL, 0xfff0000000000000ULL,
    };
    for (int n : {2, 7, 640}) {
        std::vector<uint64_t> orig(n);
        for (int i = 0; i < n; i++)
            orig[i] = i < static_cast<int>(special.size()) ? special[i] : Bits(i * 0.1 - 3.0);
        std::vector<double> d(n);
        for (int i = 0; i < n; i++)
            d[i] = FromBits(orig[i]);

        // Equal seeds make both calls choose the same exchanges, so perm[k] names the original
        // index of entry k.
        init_genrand(555 + n);
        std::vector<int> perm(n);
        shuffle(perm.data(), n);
        init_genrand(555 + n);
        shufflef(d.data(), n);
        for (int k = 0; k < n; k++)
            ASSERT_EQ(Bits(d[k]), orig[perm[k]]) << "n = " << n << ", entry " << k;

        Oracle o(555 + n);
        for (int i = 0; i < n - 1; i++)
            o.word();
        ExpectStreamsAligned(o);  // n - 1 words, as for shuffle
    }
}
