// Bounded integers: the rejection rule against its definition on the words of
// std::mt19937, the words it consumes, and exact results for the ranges where
// the result is a plain function of the word.
#include "nuvmath_ext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// The definition, written apart from the library's: a word y is accepted
// when (y * range) mod 2^32 is at least 2^32 mod range, and then gives the
// high half of y * range; range 0 means 2^32.
struct Definition {
    std::mt19937 words;
    uint64_t used = 0;
    uint32_t next(uint32_t range)
    {
        for (;;) {
            uint64_t y = words();
            used++;
            if (range == 0)
                return static_cast<uint32_t>(y);
            uint64_t product = y * range;
            if ((product & 0xffffffffu) >= (uint64_t{1} << 32) % range)
                return static_cast<uint32_t>(product >> 32);
        }
    }
};

}  // namespace

TEST(Bounded, FollowsTheRejectionRuleWordForWord)
{
    const uint32_t ranges[] = {0, 1, 2, 3, 6, 10, 1000, 65537, 1u << 31, 0x80000001u, 0xc0000000u, 0xfffffffeu, 0xffffffffu};
    for (uint32_t range : ranges) {
        nuvmath_mt19937 g{};
        nuvmath_mt_seed(&g, 5489);
        Definition d{std::mt19937(5489)};
        for (int i = 0; i < 3000; i++) {
            uint32_t r = nuvmath_mt_bounded(&g, range);
            ASSERT_EQ(r, d.next(range)) << "range " << range << ", draw " << i;
            if (range != 0) {
                ASSERT_LT(r, range);
            }
        }
        // Both have consumed the same words.
        EXPECT_EQ(nuvmath_mt_int32(&g), d.words()) << "range " << range;
        if (range == 0x80000001u) {
            EXPECT_GT(d.used, 4000u) << "about half of the words should have been rejected";
        }
    }
}

TEST(Bounded, PlainFunctionsOfTheWordWhereNothingIsRejected)
{
    nuvmath_mt19937 g{};
    std::mt19937 o(99);
    nuvmath_mt_seed(&g, 99);
    for (int i = 0; i < 2000; i++) {
        uint32_t y = o();
        switch (i % 4) {
        case 0: ASSERT_EQ(nuvmath_mt_bounded(&g, 0), y); break;          // the word itself
        case 1: ASSERT_EQ(nuvmath_mt_bounded(&g, 1), 0u); break;         // one word, always 0
        case 2: ASSERT_EQ(nuvmath_mt_bounded(&g, 1u << 20), y >> 12); break;  // top bits
        default:
            // range 2^32 - 1 rejects the word 0 alone and maps y to y - 1.
            if (y != 0) {
                ASSERT_EQ(nuvmath_mt_bounded(&g, 0xffffffffu), y - 1);
            } else {
                nuvmath_mt_int32(&g);
            }
        }
    }
}
