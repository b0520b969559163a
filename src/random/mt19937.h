// The process-wide MT19937 generator: its state and the inline draw that every
// uniform routine and every deviate of the library goes through.
//
// The state is four plain variables with no lock: calls that draw must be
// serialised by the host. A draw is a countdown, one load and the tempering;
// the 624 state words are renewed all at once, out of line, every 624 draws.
#ifndef NUVMATH_RANDOM_MT19937_H
#define NUVMATH_RANDOM_MT19937_H

#pragma GCC visibility push(hidden)

namespace nuvmath {

static_assert(sizeof(unsigned long) == 8, "state words are 64-bit unsigned long");

inline constexpr int kMtWords = 624;           // N
inline constexpr int kMtMiddle = 397;          // M
inline constexpr unsigned long kMtLow32 = 0xffffffffUL;

// State words (each below 2^32), the countdown to the next refill, whether a
// seeding routine has run, and the next word to be tempered. At load: all
// words 0, countdown 1, unseeded, no read position; the first draw therefore
// seeds with the default seed and refills before it reads anything.
extern unsigned long mt_state[kMtWords];
extern int mt_left;
extern int mt_seeded;
extern unsigned long *mt_next;

// Renews all 624 words in place (seeding with 5489 first if nothing was
// seeded) and points mt_next at word 0.
void mt_refill();

// Refills, then draws word 0 of the new block: the draw's slow path, kept out
// of line so that the ordinary draw needs no call and no stack frame.
__attribute__((noinline)) unsigned long mt_refill_and_draw();

// The tempering transform; maps a 32-bit word to a 32-bit word.
inline unsigned long mt_temper(unsigned long y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680UL;
    y ^= (y << 15) & 0xefc60000UL;
    y ^= y >> 18;
    return y;
}

// One tempered 32-bit word from the common stream.
inline unsigned long mt_draw()
{
    if (__builtin_expect(--mt_left == 0, 0))
        return mt_refill_and_draw();
    return mt_temper(*mt_next++);
}

// A tempered word as a double, exactly. The word fits 32 bits, and saying so
// spares the conversion the branch that a full 64-bit unsigned value needs.
inline double mt_word_to_double(unsigned long y)
{
    return static_cast<double>(static_cast<unsigned int>(y));
}

// One uniform on [0, 1) with resolution 2^-32: the word times 2^-32, exactly.
inline double mt_draw_real2()
{
    return mt_word_to_double(mt_draw()) * 0x1p-32;
}

// genrand_real2 as a uniform source for the deviates and shuffles: the same
// draw, inlined here rather than called through the export table.
struct Real2Stream {
    double operator()() const { return mt_draw_real2(); }
};

}  // namespace nuvmath

#pragma GCC visibility pop

#endif
