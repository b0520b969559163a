// The MT19937 generator object and the inline draw that every uniform routine
// and every deviate of the library goes through, for a host's object and for
// the one process-wide object behind the classic routines alike.
//
// An object is plain data (nuvmath_mt19937 in nuvmath_ext.h) with no lock:
// calls on one object must be serialised by its owner. A draw is a countdown,
// one load and the tempering; the 624 state words are renewed all at once,
// out of line, every 624 draws.
#ifndef NUVMATH_RANDOM_MT19937_H
#define NUVMATH_RANDOM_MT19937_H

#include "nuvmath_ext.h"

#include <stddef.h>
#include <stdint.h>

#pragma GCC visibility push(hidden)

namespace nuvmath {

using Generator = nuvmath_mt19937;

inline constexpr uint32_t kMtWords = 624;      // N
inline constexpr uint32_t kMtMiddle = 397;     // M

// The object behind the classic routines. Zero-filled at load, so unseeded:
// its first draw seeds it with the default seed and refills before it reads
// anything.
extern Generator mt_process;

// Seeding from one number and from an array of words; either leaves the block
// used up (left = 0), so that the next draw starts with a fresh refill.
void mt_seed(Generator *g, unsigned long s);
void mt_seed_array(Generator *g, const unsigned long *words, unsigned long count);

// Makes g seeded before its words are renewed or reported: an object never
// seeded whose 624 words are all zero (a zero-filled one) is seeded with
// 5489; any other words are the host's own state and are kept. Either way
// seeded is 1 afterwards.
void mt_settle_seed(Generator *g);

// Renews all 624 words in place (after mt_settle_seed) and sets the countdown
// to a full block.
void mt_refill(Generator *g);

// Refills, then draws word 0 of the new block: the draw's slow path, kept out
// of line so that the ordinary draw needs no call and no stack frame.
__attribute__((noinline)) uint32_t mt_refill_and_draw(Generator *g);

// The tempering transform of one 32-bit word.
inline uint32_t mt_temper(uint32_t y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

// True when the countdown says the block is used up: 0, or a value no draw
// can leave behind (an object the host never zero-filled), which is renewed
// rather than read out of bounds.
inline bool mt_block_used_up(uint32_t left)
{
    return left - 1u >= kMtWords;
}

// One tempered 32-bit word from g's stream.
inline uint32_t mt_draw(Generator *g)
{
    uint32_t left = g->left;
    if (__builtin_expect(mt_block_used_up(left), 0))
        return mt_refill_and_draw(g);
    g->left = left - 1;
    return mt_temper(g->state[kMtWords - left]);
}

// One uniform on [0, 1) with resolution 2^-32: the word times 2^-32, exactly.
inline double mt_draw_real2(Generator *g)
{
    return static_cast<double>(mt_draw(g)) * 0x1p-32;
}

// The uniforms made from tempered words, shared by the single draws and the
// bulk fills. Every scale is a power of two or the double nearest
// 1/(2^32 - 1), and every intermediate is exact.
inline double word_real1(uint32_t y)
{
    // 4294967295 * (1.0 / 4294967295.0) rounds to exactly 1.0.
    return static_cast<double>(y) * (1.0 / 4294967295.0);
}

inline double word_real3(uint32_t y)
{
    return (static_cast<double>(y) + 0.5) * 0x1p-32;
}

// 27 high bits of the first word above 26 high bits of the second: a 53-bit
// integer, formed exactly, times 2^-53 (the bulk form's paths,
// random/mt19937_words.h, make the same value lane by lane).
inline double words_res53(uint32_t first, uint32_t second)
{
    return (static_cast<double>(first >> 5) * 67108864.0 + static_cast<double>(second >> 6)) * 0x1p-53;
}

// A uniform integer on 0 .. range - 1 by multiply-and-shift: the word y times
// range is a 64-bit product whose high half is the result. Each result comes
// from exactly floor(2^32 / range) or that plus one words; the low halves of
// the products below t = 2^32 mod range mark the surplus words, which are
// rejected and drawn again, so every result comes from exactly
// floor(2^32 / range) words. A word is rejected with probability
// t / 2^32 < range / 2^32; t is only computed when the low half falls below
// range, since t < range. range 0 stands for 2^32: the word itself.
inline uint32_t mt_draw_bounded(Generator *g, uint32_t range)
{
    uint32_t y = mt_draw(g);
    if (range == 0)
        return y;
    uint64_t m = static_cast<uint64_t>(y) * range;
    uint32_t low = static_cast<uint32_t>(m);
    if (__builtin_expect(low < range, 0)) {
        uint32_t t = (0u - range) % range;
        while (low < t) {
            m = static_cast<uint64_t>(mt_draw(g)) * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// g's real2 draws as a uniform source for the deviates and shuffles.
struct Real2Stream {
    Generator *g;
    double operator()() const { return mt_draw_real2(g); }
};

}  // namespace nuvmath

#pragma GCC visibility pop

#endif
