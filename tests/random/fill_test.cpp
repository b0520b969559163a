// The bulk fills against single draws at every position in the block, and
// each code path of the block operations against the recurrence and the
// tempering written out one word at a time.
#include "nuvmath_ext.h"
#include "memcheck.h"
#include "random/mt19937_paths.h"
#include "values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using nmtest::BitsEqual;

TEST(BulkFill, EqualsSingleDrawsAtEveryOffsetInTheBlock)
{
    // Every starting position 0 .. 624 words into a block (624: the block used
    // up), lengths that end inside the block, at its end, one past it and
    // several blocks on; the state afterwards is the single draws' state.
    const size_t lengths[] = {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, 100, 623, 624, 625, 1247, 1248, 1249, 3000};
    std::vector<uint32_t> words(3000);
    std::vector<double> reals(3000);
    for (int offset = 0; offset <= 624; offset++) {
        nuvmath_mt19937 base{};
        nuvmath_mt_seed(&base, 4242);
        for (int i = 0; i < offset; i++)
            nuvmath_mt_int32(&base);
        for (size_t n : lengths) {
            nuvmath_mt19937 single = base, bulk_w = base, bulk_r = base;
            nuvmath_mt_fill_int32(&bulk_w, words.data(), n);
            nuvmath_mt_fill_real2(&bulk_r, reals.data(), n);
            for (size_t i = 0; i < n; i++) {
                uint32_t w = static_cast<uint32_t>(nuvmath_mt_int32(&single));
                ASSERT_EQ(words[i], w) << "offset " << offset << ", n " << n << ", index " << i;
                ASSERT_TRUE(BitsEqual(reals[i], w * 0x1p-32)) << "offset " << offset << ", n " << n << ", index " << i;
            }
            ASSERT_EQ(std::memcmp(&bulk_w, &single, sizeof single), 0) << "offset " << offset << ", n " << n;
            ASSERT_EQ(std::memcmp(&bulk_r, &single, sizeof single), 0) << "offset " << offset << ", n " << n;
        }
    }
}

namespace {

// A bulk form and the single draw it must equal, on doubles.
struct RealFill {
    const char *name;
    void (*fill)(nuvmath_mt19937 *, double *, size_t);
    double (*single)(nuvmath_mt19937 *);
};

const RealFill real_fills[] = {
    {"real1", nuvmath_mt_fill_real1, nuvmath_mt_real1},
    {"real3", nuvmath_mt_fill_real3, nuvmath_mt_real3},
    {"res53", nuvmath_mt_fill_res53, nuvmath_mt_res53},
    {"expondev", nuvmath_mt_fill_expondev, nuvmath_mt_expondev},
    {"gaussdev", nuvmath_mt_fill_gaussdev, nuvmath_mt_gaussdev},
    {"normal", nuvmath_mt_fill_normal, nuvmath_mt_normal},
};

}  // namespace

TEST(BulkFill, OtherDrawsEqualSingleDrawsAtEveryOffset)
{
    // Every starting position in the block; lengths around the block and the
    // fills' 512-word buffer (res53 takes two words a value, the deviates a
    // varying number).
    NMTEST_SKIP_UNDER_MEMCHECK();
    const size_t lengths[] = {0, 1, 2, 256, 257, 312, 625, 1300};
    std::vector<double> out(1300);
    for (const RealFill &f : real_fills) {
        for (int offset = 0; offset <= 624; offset++) {
            nuvmath_mt19937 base{};
            nuvmath_mt_seed(&base, 777);
            for (int i = 0; i < offset; i++)
                nuvmath_mt_int32(&base);
            for (size_t n : lengths) {
                nuvmath_mt19937 single = base, bulk = base;
                f.fill(&bulk, out.data(), n);
                for (size_t i = 0; i < n; i++)
                    ASSERT_TRUE(BitsEqual(out[i], f.single(&single))) << f.name << ", offset " << offset << ", n " << n << ", index " << i;
                ASSERT_EQ(std::memcmp(&bulk, &single, sizeof single), 0) << f.name << ", offset " << offset << ", n " << n;
            }
        }
    }
}

TEST(BulkFill, BoundedEqualsSingleDraws)
{
    // Ranges that never reject (0, powers of two), rarely, and about half
    // the time (2^31 + 1).
    const uint32_t ranges[] = {0, 1, 2, 3, 7, 1000, 1u << 31, 0x80000001u, 0xfffffffeu, 0xffffffffu};
    std::vector<uint32_t> out(1400);
    for (uint32_t range : ranges) {
        for (int offset : {0, 1, 300, 623, 624}) {
            nuvmath_mt19937 base{};
            nuvmath_mt_seed(&base, 4321);
            for (int i = 0; i < offset; i++)
                nuvmath_mt_int32(&base);
            for (size_t n : {size_t{0}, size_t{1}, size_t{623}, size_t{625}, size_t{1400}}) {
                nuvmath_mt19937 single = base, bulk = base;
                nuvmath_mt_fill_bounded(&bulk, range, out.data(), n);
                for (size_t i = 0; i < n; i++)
                    ASSERT_EQ(out[i], nuvmath_mt_bounded(&single, range)) << "range " << range << ", offset " << offset << ", index " << i;
                ASSERT_EQ(std::memcmp(&bulk, &single, sizeof single), 0) << "range " << range << ", offset " << offset << ", n " << n;
            }
        }
    }
}

TEST(BulkFill, ContinuesTheStreamOfEveryOtherDraw)
{
    // Fills of odd sizes interleaved with single draws and deviates, from an
    // unseeded object, against std::mt19937 with the default seed.
    nuvmath_mt19937 g{};
    std::mt19937 o;
    std::vector<uint32_t> w(2000);
    std::vector<double> r(2000);
    for (int round = 0; round < 40; round++) {
        size_t n = (round * 137) % 1500;
        nuvmath_mt_fill_int32(&g, w.data(), n);
        for (size_t i = 0; i < n; i++)
            ASSERT_EQ(w[i], o()) << "round " << round << ", word " << i;
        ASSERT_EQ(nuvmath_mt_int32(&g), o());
        n = (round * 59) % 700;
        nuvmath_mt_fill_real2(&g, r.data(), n);
        for (size_t i = 0; i < n; i++)
            ASSERT_TRUE(BitsEqual(r[i], o() * 0x1p-32)) << "round " << round << ", real " << i;
        double u = o() * 0x1p-32;
        ASSERT_TRUE(BitsEqual(nuvmath_mt_real2(&g), u));
    }
    // n = 0 writes and draws nothing, and needs no array.
    nuvmath_mt19937 before = g;
    nuvmath_mt_fill_int32(&g, nullptr, 0);
    nuvmath_mt_fill_real2(&g, nullptr, 0);
    EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0);
}

// ---------------------------------------------------------------- code paths

namespace nuvmath::random {
// Names the path in gtest's messages.
inline void PrintTo(const WordPath &p, std::ostream *os) { *os << p.name; }
}  // namespace nuvmath::random

namespace {

using nuvmath::random::WordPath;

// The refill as the recurrence states it, one word at a time.
void reference_refill(uint32_t *x)
{
    for (int p = 0; p < 624; p++) {
        uint32_t y = (x[p] & 0x80000000u) | (x[(p + 1) % 624] & 0x7fffffffu);
        x[p] = x[(p + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }
}

uint32_t reference_temper(uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
}

class WordPaths : public testing::TestWithParam<WordPath> {
protected:
    void SetUp() override
    {
        if (!GetParam().available())
            GTEST_SKIP() << "this processor cannot run the " << GetParam().name << " path";
    }
};

std::string path_name(const testing::TestParamInfo<WordPath> &info)
{
    return info.param.name;
}

}  // namespace

TEST_P(WordPaths, RefillIsTheRecurrence)
{
    // States from both seeding routines and from blocks already renewed many
    // times, so that every bit pattern of the twist occurs.
    nuvmath_mt19937 g{};
    unsigned long key[5] = {1, 2, 3, 0xffffffffUL, 0x80000000UL};
    nuvmath_mt_seed_array(&g, key, 5);
    uint32_t got[624], want[624];
    std::memcpy(got, g.state, sizeof got);
    std::memcpy(want, g.state, sizeof want);
    for (int block = 0; block < 50; block++) {
        GetParam().refill_words(got);
        reference_refill(want);
        ASSERT_EQ(std::memcmp(got, want, sizeof got), 0) << "block " << block;
    }
    // And the first block of the default seed against std::mt19937.
    nuvmath_mt_seed(&g, 5489);
    GetParam().refill_words(g.state);
    std::mt19937 o;
    for (int i = 0; i < 624; i++)
        ASSERT_EQ(reference_temper(g.state[i]), o()) << "word " << i;
}

TEST_P(WordPaths, TemperingAndRealsAtEveryLengthAndAlignment)
{
    uint32_t src[700];
    std::mt19937 o(77);
    for (uint32_t &w : src)
        w = o();
    src[0] = 0;
    src[1] = 0xffffffffu;
    src[2] = 0x80000000u;
    std::vector<uint32_t> words(700 + 2, 0xdeadbeefu);
    std::vector<double> reals(700 + 2, -1.0);
    for (size_t start = 0; start < 9; start++) {
        for (size_t n = 0; n <= 40 || n == 624 - start; n = (n == 40 ? 624 - start : n + 1)) {
            std::fill(words.begin(), words.end(), 0xdeadbeefu);
            std::fill(reals.begin(), reals.end(), -1.0);
            // Outputs offset by one element too, so that no alignment is assumed.
            GetParam().temper_words(src + start, words.data() + 1, n);
            GetParam().temper_reals(src + start, reals.data() + 1, n);
            if (2 * n <= 700 - start) {
                std::vector<double> pairs(n + 2, -1.0);
                GetParam().temper_res53(src + start, pairs.data() + 1, n);
                for (size_t i = 0; i < n; i++) {
                    double want = (static_cast<double>(reference_temper(src[start + 2 * i]) >> 5) * 67108864.0 +
                                   static_cast<double>(reference_temper(src[start + 2 * i + 1]) >> 6)) * 0x1p-53;
                    ASSERT_TRUE(BitsEqual(pairs[1 + i], want)) << "res53, start " << start << ", n " << n << ", index " << i;
                }
                ASSERT_EQ(pairs[0], -1.0);
                ASSERT_EQ(pairs[1 + n], -1.0);
            }
            for (size_t i = 0; i < n; i++) {
                uint32_t t = reference_temper(src[start + i]);
                ASSERT_EQ(words[1 + i], t) << "start " << start << ", n " << n << ", index " << i;
                ASSERT_TRUE(BitsEqual(reals[1 + i], static_cast<double>(t) * 0x1p-32));
            }
            // Nothing written outside out[0 .. n-1].
            ASSERT_EQ(words[0], 0xdeadbeefu);
            ASSERT_EQ(words[1 + n], 0xdeadbeefu);
            ASSERT_EQ(reals[0], -1.0);
            ASSERT_EQ(reals[1 + n], -1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, WordPaths, testing::ValuesIn(nuvmath::random::word_paths), path_name);
