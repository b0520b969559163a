// Independent streams and saved states: discard and jump against single
// draws, on the plain-refill route and on the polynomial route; the pieces of
// the polynomial arithmetic against their definitions; the state in numpy's
// convention against numpy's own results (tests/random/numpy_mt_fixture.h);
// and the seeding rule for objects whose words a host wrote itself.
#include "memcheck.h"
#include "nuvmath_ext.h"
#include "numpy_mt_fixture.h"
#include "random/jump.h"
#include "random/mt19937_charpoly.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

using nuvmath::random::JumpPoly;
using nuvmath::random::mt_discard;

// Plain refills for any count (the route small counts take).
constexpr uint64_t kAlwaysDirect = ~uint64_t{0};

nuvmath_mt19937 at_offset(unsigned long seed, int offset)
{
    nuvmath_mt19937 g{};
    nuvmath_mt_seed(&g, seed);
    for (int i = 0; i < offset; i++)
        nuvmath_mt_int32(&g);
    return g;
}

void draw(nuvmath_mt19937 *g, uint64_t n)
{
    for (uint64_t i = 0; i < n; i++)
        nuvmath_mt_int32(g);
}

::testing::AssertionResult Same(const nuvmath_mt19937 &a, const nuvmath_mt19937 &b)
{
    if (std::memcmp(&a, &b, sizeof a) == 0)
        return ::testing::AssertionSuccess();
    int words = 0;
    for (int i = 0; i < 624; i++)
        words += a.state[i] != b.state[i];
    return ::testing::AssertionFailure() << words << " words differ, left " << a.left << " vs " << b.left
                                         << ", seeded " << a.seeded << " vs " << b.seeded;
}

// The next n words, by the single draw.
std::vector<uint32_t> words(nuvmath_mt19937 g, int n)
{
    std::vector<uint32_t> w(n);
    for (uint32_t &x : w)
        x = static_cast<uint32_t>(nuvmath_mt_int32(&g));
    return w;
}

JumpPoly poly_of_exponents(std::initializer_list<int> exponents)
{
    JumpPoly h{};
    for (int e : exponents)
        h.w[e / 64] ^= uint64_t{1} << (e % 64);
    return h;
}

}  // namespace

// ---------------------------------------------------------------- discard

TEST(Discard, EqualsSingleDrawsOnBothRoutes)
{
    // Starting positions at both ends of the block and at the recurrence's
    // seams; counts that end inside the block, on block ends, one past them
    // and many blocks on.
    const int offsets[] = {0, 1, 226, 227, 396, 623, 624};
    const uint64_t counts[] = {0, 1, 2, 623, 624, 625, 1247, 1248, 1249, 5000, 20000};
    for (int offset : offsets) {
        nuvmath_mt19937 base = at_offset(31337, offset);
        for (uint64_t n : counts) {
            nuvmath_mt19937 single = base, direct = base, polynomial = base, api = base;
            draw(&single, n);
            mt_discard(&direct, n, kAlwaysDirect);
            mt_discard(&polynomial, n, 0);
            nuvmath_mt_discard(&api, n);
            ASSERT_TRUE(Same(direct, single)) << "offset " << offset << ", n " << n;
            ASSERT_TRUE(Same(polynomial, single)) << "offset " << offset << ", n " << n;
            ASSERT_TRUE(Same(api, single)) << "offset " << offset << ", n " << n;
        }
    }
}

TEST(Discard, RoutesAgreeAcrossTheCrossover)
{
    // Millions of words and dozens of full jumps: the polynomial route and its
    // tables are taken under Valgrind by the smaller tests of this file.
    NMTEST_SKIP_UNDER_MEMCHECK();
    const uint64_t edge = nuvmath::random::kDirectBlocks * 624;
    for (uint64_t n : {edge - 1, edge, edge + 1, edge + 625, 3 * edge + 17}) {
        nuvmath_mt19937 base = at_offset(99, 400), direct = base, polynomial = base, api = base;
        mt_discard(&direct, n, kAlwaysDirect);
        mt_discard(&polynomial, n, 0);
        nuvmath_mt_discard(&api, n);
        EXPECT_TRUE(Same(polynomial, direct)) << "n " << n;
        EXPECT_TRUE(Same(api, direct)) << "n " << n;
    }
}

TEST(Discard, UnseededAndUsedUpObjectsMoveAsDrawsMoveThem)
{
    for (uint64_t n : {uint64_t{0}, uint64_t{1}, uint64_t{624}, uint64_t{700}, uint64_t{100000}}) {
        nuvmath_mt19937 zero{}, single{}, polynomial{};
        draw(&single, n);
        mt_discard(&polynomial, n, 0);
        nuvmath_mt_discard(&zero, n);
        EXPECT_TRUE(Same(zero, single)) << "n " << n;
        EXPECT_TRUE(Same(polynomial, single)) << "n " << n;
    }
    // A countdown no draw leaves behind: no count leaves it as it was, any
    // count draws as from a used-up block.
    for (uint64_t n : {uint64_t{0}, uint64_t{3}, uint64_t{5000}}) {
        nuvmath_mt19937 g = at_offset(5, 10), single = g;
        g.left = single.left = 4000;
        draw(&single, n);
        nuvmath_mt_discard(&g, n);
        EXPECT_TRUE(Same(g, single)) << "n " << n;
    }
}

// ---------------------------------------------------------------- jump

TEST(Jump, ByTwoToTheEIsDiscardOfTwoToTheE)
{
    // Millions of words and dozens of full jumps: the polynomial route and its
    // tables are taken under Valgrind by the smaller tests of this file.
    NMTEST_SKIP_UNDER_MEMCHECK();
    // Small exponents go through discard's plain refills, the larger ones
    // through the polynomial: each is checked against the other route.
    for (unsigned e = 0; e <= 26; e++) {
        if (e > 24 && e != 26)
            continue;
        nuvmath_mt19937 jumped = at_offset(2718, 100 + e), other = jumped;
        nuvmath_mt_jump(&jumped, e);
        mt_discard(&other, uint64_t{1} << e, e <= 22 ? 0 : kAlwaysDirect);
        ASSERT_TRUE(Same(jumped, other)) << "e " << e;
    }
}

TEST(Jump, LongJumpsComposeFromShorterOnes)
{
    // Millions of words and dozens of full jumps: the polynomial route and its
    // tables are taken under Valgrind by the smaller tests of this file.
    NMTEST_SKIP_UNDER_MEMCHECK();
    for (int offset : {0, 300, 624}) {
        nuvmath_mt19937 base = at_offset(1618, offset);
        // 2^64 words: 2^64 - 1 by discard and one draw.
        nuvmath_mt19937 a = base, b = base;
        nuvmath_mt_jump(&a, 64);
        nuvmath_mt_discard(&b, ~uint64_t{0});
        nuvmath_mt_int32(&b);
        ASSERT_TRUE(Same(a, b)) << "offset " << offset << ", e 64";
        // Across each tabulated power and beyond: 2^e = 2^(e-1) + 2^(e-1).
        for (unsigned e : {65u, 127u, 128u, 129u, 192u, 193u, 256u, 257u, 270u}) {
            a = b = base;
            nuvmath_mt_jump(&a, e);
            nuvmath_mt_jump(&b, e - 1);
            nuvmath_mt_jump(&b, e - 1);
            ASSERT_TRUE(Same(a, b)) << "offset " << offset << ", e " << e;
        }
    }
}

TEST(Jump, ZeroFilledObjectJumpsTheDefaultStream)
{
    nuvmath_mt19937 zero{}, seeded{};
    nuvmath_mt_seed(&seeded, 5489);
    nuvmath_mt_jump(&zero, 128);
    nuvmath_mt_jump(&seeded, 128);
    EXPECT_TRUE(Same(zero, seeded));
}

// ---------------------------------------------------------------- polynomials

TEST(JumpPolynomial, TabulatedPowersAreRepeatedSquares)
{
    JumpPoly h = poly_of_exponents({1});
    int next = 0;
    for (uint32_t e = 1; e <= nuvmath::random::kJumpPowerExponents[nuvmath::random::kJumpPowers - 1]; e++) {
        nuvmath::random::poly_square(&h, h);
        if (e == nuvmath::random::kJumpPowerExponents[next]) {
            EXPECT_EQ(std::memcmp(h.w, nuvmath::random::kJumpPowerWords[next], sizeof h.w), 0) << "x^(2^" << e << ")";
            next++;
        }
    }
    EXPECT_EQ(next, nuvmath::random::kJumpPowers);
}

TEST(JumpPolynomial, PowersProductsAndQuotients)
{
    // x^19937 = p - x^19937 modulo p: the reduction folds exactly p's terms.
    JumpPoly top, low{};
    nuvmath::random::poly_x_power(&top, 19937);
    for (int i = 0; i < nuvmath::random::kCharPolyTerms - 1; i++) {
        int t = nuvmath::random::kCharPolyExponents[i];
        low.w[t / 64] ^= uint64_t{1} << (t % 64);
    }
    EXPECT_EQ(std::memcmp(top.w, low.w, sizeof top.w), 0);
    // Below the degree, a power of x is the bit itself.
    JumpPoly small, bit = poly_of_exponents({19936});
    nuvmath::random::poly_x_power(&small, 19936);
    EXPECT_EQ(std::memcmp(small.w, bit.w, sizeof small.w), 0);
    // Square-and-multiply and repeated squaring agree on powers of two.
    for (uint32_t k : {10u, 40u, 63u}) {
        JumpPoly a, b;
        nuvmath::random::poly_x_power(&a, uint64_t{1} << k);
        nuvmath::random::poly_x_power_of_two(&b, k);
        EXPECT_EQ(std::memcmp(a.w, b.w, sizeof a.w), 0) << "k " << k;
    }
    // Division by x^d undoes d multiplications, in steps of any size.
    for (uint32_t d : {1u, 63u, 64u, 575u, 576u, 577u, 1300u}) {
        JumpPoly a, b;
        nuvmath::random::poly_x_power(&a, 123456789);
        nuvmath::random::poly_divide_by_x(&a, d);
        nuvmath::random::poly_x_power(&b, 123456789 - d);
        EXPECT_EQ(std::memcmp(a.w, b.w, sizeof a.w), 0) << "d " << d;
    }
}

TEST(JumpPolynomial, HornerStepsTheWindow)
{
    // h = x^a for a below the degree is T^a itself: the window a words on.
    nuvmath_mt19937 g = at_offset(8, 0);
    for (int a : {0, 1, 5, 623, 624, 1000, 19936}) {
        uint32_t window[624], stepped[624 + 19936];
        std::memcpy(window, g.state, sizeof window);
        std::memcpy(stepped, g.state, sizeof window);
        for (int k = 0; k < a; k++) {
            uint32_t y = (stepped[k] & 0x80000000u) | (stepped[k + 1] & 0x7fffffffu);
            stepped[k + 624] = stepped[k + 397] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        }
        nuvmath::random::apply_polynomial(window, poly_of_exponents({a}));
        EXPECT_EQ(std::memcmp(window, stepped + a, sizeof window), 0) << "a " << a;
    }
}

// ---------------------------------------------------------------- state

TEST(State, NumpyPositionConvention)
{
    for (const nmtest::NumpyCase &c : nmtest::kNumpyCases) {
        nuvmath_mt19937 seeded{}, g{};
        nuvmath_mt_seed(&seeded, c.seed);
        ASSERT_EQ(nuvmath_mt_set_state(&g, seeded.state, c.pos), 0);
        std::vector<uint32_t> w = words(g, 2101);
        for (int i = 0; i < 28; i++)
            ASSERT_EQ(w[nmtest::kNumpySamples[i]], c.draws[i]) << "seed " << c.seed << ", pos " << c.pos << ", draw " << nmtest::kNumpySamples[i];
        const int after[3] = {1, 624, 625};
        for (int k = 0; k < 3; k++) {
            nuvmath_mt19937 h = g;
            draw(&h, after[k]);
            uint32_t key[624];
            int pos = -1;
            nuvmath_mt_get_state(&h, key, &pos);
            EXPECT_EQ(pos, c.after[k].pos) << "seed " << c.seed << ", pos " << c.pos << ", after " << after[k];
            const int at[5] = {0, 1, 396, 397, 623};
            for (int i = 0; i < 5; i++)
                EXPECT_EQ(key[at[i]], c.after[k].key[i]) << "seed " << c.seed << ", after " << after[k] << ", key[" << at[i] << "]";
        }
    }
}

TEST(State, NumpyJumped)
{
    for (const nmtest::NumpyCase &c : nmtest::kNumpyCases) {
        nuvmath_mt19937 seeded{}, g{};
        nuvmath_mt_seed(&seeded, c.seed);
        ASSERT_EQ(nuvmath_mt_set_state(&g, seeded.state, c.pos), 0);
        nuvmath_mt19937 twice = g, once_twice = g;
        nuvmath_mt_jump_numpy(&g, 1);
        int pos = -1;
        nuvmath_mt_get_state(&g, nullptr, &pos);
        EXPECT_EQ(pos, c.jumped_pos) << "seed " << c.seed << ", pos " << c.pos;
        std::vector<uint32_t> w = words(g, 2101);
        for (int i = 0; i < 28; i++)
            ASSERT_EQ(w[nmtest::kNumpySamples[i]], c.jumped_draws[i]) << "seed " << c.seed << ", pos " << c.pos << ", draw " << nmtest::kNumpySamples[i];
        // jumped(2) is jumped() twice.
        nuvmath_mt_jump_numpy(&twice, 2);
        nuvmath_mt_jump_numpy(&once_twice, 1);
        nuvmath_mt_jump_numpy(&once_twice, 1);
        EXPECT_TRUE(Same(twice, once_twice));
    }
}

TEST(State, NumpysJumpedWindowIsTheExactJumpOfAUsedUpBlock)
{
    // From a used-up block (pos 624) numpy's window is the true window 2^128
    // words on, only rotated: put back in order with pos 624, it continues
    // exactly as nuvmath_mt_jump(g, 128) does.
    for (unsigned long seed : {5489UL, 1UL, 4242UL}) {
        nuvmath_mt19937 exact = at_offset(seed, 0), numpy = exact;
        nuvmath_mt_jump(&exact, 128);
        nuvmath_mt_jump_numpy(&numpy, 1);
        uint32_t key[624], window[624];
        int pos;
        nuvmath_mt_get_state(&numpy, key, &pos);
        for (int i = 0; i < 624; i++)
            window[i] = key[(pos + i) % 624];
        nuvmath_mt19937 restored{};
        ASSERT_EQ(nuvmath_mt_set_state(&restored, window, 624), 0);
        EXPECT_EQ(words(restored, 1500), words(exact, 1500)) << "seed " << seed;
    }
}

TEST(State, RoundTripsAndRefusals)
{
    nuvmath_mt19937 g = at_offset(77, 123), copy{};
    uint32_t key[624];
    int pos = -1;
    nuvmath_mt_get_state(&g, key, &pos);
    EXPECT_EQ(pos, 123);
    EXPECT_EQ(std::memcmp(key, g.state, sizeof key), 0);
    ASSERT_EQ(nuvmath_mt_set_state(&copy, key, pos), 0);
    EXPECT_TRUE(Same(copy, g));

    // Each refusal leaves the object exactly as it was.
    uint32_t zero[624] = {}, low_bits_only[624] = {}, top_bit_only[624] = {};
    low_bits_only[0] = 0x7fffffffu;
    top_bit_only[0] = 0x80000000u;
    struct Refusal {
        const uint32_t *key;
        int pos;
        int code;
    } refusals[] = {
        {nullptr, 0, nuvmath_mt_state_null_key},         {key, -1, nuvmath_mt_state_bad_position},
        {key, 625, nuvmath_mt_state_bad_position},       {zero, 0, nuvmath_mt_state_degenerate},
        {low_bits_only, 0, nuvmath_mt_state_degenerate}, {low_bits_only, 624, nuvmath_mt_state_degenerate},
    };
    for (const Refusal &r : refusals) {
        nuvmath_mt19937 before = g;
        EXPECT_EQ(nuvmath_mt_set_state(&g, r.key, r.pos), r.code) << "pos " << r.pos;
        EXPECT_TRUE(Same(g, before));
    }
    // The top bit of word 0 alone is a live state (the renewal feeds it on).
    nuvmath_mt19937 live{};
    ASSERT_EQ(nuvmath_mt_set_state(&live, top_bit_only, 624), 0);
    uint32_t any = 0;
    for (uint32_t w : words(live, 2000))
        any |= w;
    EXPECT_NE(any, 0u);

    // Either output may be left out; a countdown above 624 reads as pos 624.
    pos = -1;
    nuvmath_mt_get_state(&g, nullptr, &pos);
    EXPECT_EQ(pos, 123);
    nuvmath_mt_get_state(&g, key, nullptr);
    g.left = 5000;
    nuvmath_mt_get_state(&g, nullptr, &pos);
    EXPECT_EQ(pos, 624);
}

TEST(State, UnseededObjectReportsTheDefaultSeedUnchanged)
{
    nuvmath_mt19937 zero{}, untouched{}, seeded{};
    nuvmath_mt_seed(&seeded, 5489);
    uint32_t key[624];
    int pos = -1;
    nuvmath_mt_get_state(&zero, key, &pos);
    EXPECT_EQ(std::memcmp(key, seeded.state, sizeof key), 0);
    EXPECT_EQ(pos, 624);
    EXPECT_TRUE(Same(zero, untouched));
}

TEST(State, WordsAHostWroteAreNeverReplacedByTheDefaultSeed)
{
    // Words written into an object without seeded set continue their own
    // stream across block renewals, as with seeded set.
    nuvmath_mt19937 source = at_offset(2024, 0);
    for (uint32_t left : {0u, 1u, 624u}) {
        nuvmath_mt19937 hand{}, flagged{};
        std::memcpy(hand.state, source.state, sizeof hand.state);
        hand.left = left;
        flagged = hand;
        flagged.seeded = 1;
        EXPECT_EQ(words(hand, 2000), words(flagged, 2000)) << "left " << left;
    }
    // A zero-filled object still starts the default stream.
    nuvmath_mt19937 zero{};
    std::mt19937 o;
    for (int i = 0; i < 1300; i++)
        ASSERT_EQ(nuvmath_mt_int32(&zero), o()) << "word " << i;
}

TEST(NullArguments, AreRefusedBeforeAnythingIsDrawn)
{
    nuvmath_mt19937 g = at_offset(3, 50), before = g;
    nuvmath_mt_fill_int32(&g, nullptr, 5);
    nuvmath_mt_fill_real2(&g, nullptr, 5);
    nuvmath_mt_fill_real1(&g, nullptr, 5);
    nuvmath_mt_fill_real3(&g, nullptr, 5);
    nuvmath_mt_fill_res53(&g, nullptr, 5);
    nuvmath_mt_fill_expondev(&g, nullptr, 5);
    nuvmath_mt_fill_gaussdev(&g, nullptr, 5);
    nuvmath_mt_fill_normal(&g, nullptr, 5);
    nuvmath_mt_fill_bounded(&g, 10, nullptr, 5);
    nuvmath_mt_shuffle(&g, nullptr, 5);
    nuvmath_mt_shufflef(&g, nullptr, 5);
    EXPECT_TRUE(Same(g, before));
    // A NULL word array seeds as no words at all.
    nuvmath_mt19937 a{}, b{};
    nuvmath_mt_seed_array(&a, nullptr, 3);
    nuvmath_mt_seed(&b, 19650218);
    EXPECT_TRUE(Same(a, b));
}
