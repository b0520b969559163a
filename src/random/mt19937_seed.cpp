// The generator's state, and its two seeding routines: from one number by the
// linear recurrence x[j] = 1812433253 * (x[j-1] ^ (x[j-1] >> 30)) + j, and from
// an array of words, which mixes the words into the state of a fixed
// preliminary seed in two passes. Either one replaces the whole state, and the
// next draw starts the new sequence with a fresh refill.
#include "nuvmath.h"
#include "random/mt19937.h"

namespace nuvmath {

alignas(64) unsigned long mt_state[kMtWords];
int mt_left = 1;
int mt_seeded = 0;
unsigned long *mt_next = nullptr;

}  // namespace nuvmath

using nuvmath::kMtLow32;
using nuvmath::kMtWords;
using nuvmath::mt_state;

extern "C" {

void init_genrand(unsigned long s)
{
    // Products and sums wrap modulo 2^64; only their low 32 bits are kept.
    mt_state[0] = s & kMtLow32;
    for (unsigned long j = 1; j < kMtWords; j++) {
        unsigned long prev = mt_state[j - 1];
        mt_state[j] = (1812433253UL * (prev ^ (prev >> 30)) + j) & kMtLow32;
    }
    nuvmath::mt_left = 1;
    nuvmath::mt_seeded = 1;
}

void init_by_array(unsigned long *init_words, unsigned long count)
{
    init_genrand(19650218UL);
    // With no words there is nothing to mix in: the preliminary seeding alone
    // stands, and the word array is never read.
    if (count == 0)
        return;

    unsigned long i = 1, j = 0;
    unsigned long k = count > kMtWords ? count : kMtWords;
    for (; k != 0; k--) {
        unsigned long prev = mt_state[i - 1];
        mt_state[i] = ((mt_state[i] ^ ((prev ^ (prev >> 30)) * 1664525UL)) + init_words[j] + j) & kMtLow32;
        i++;
        j++;
        if (i >= kMtWords) {
            mt_state[0] = mt_state[kMtWords - 1];
            i = 1;
        }
        if (j >= count)
            j = 0;
    }
    for (k = kMtWords - 1; k != 0; k--) {
        unsigned long prev = mt_state[i - 1];
        mt_state[i] = ((mt_state[i] ^ ((prev ^ (prev >> 30)) * 1566083941UL)) - i) & kMtLow32;
        i++;
        if (i >= kMtWords) {
            mt_state[0] = mt_state[kMtWords - 1];
            i = 1;
        }
    }
    // Word 0 contributes only its top bit to the output: set it, so that the
    // state can never be all zero whatever the words were.
    mt_state[0] = 0x80000000UL;
    nuvmath::mt_left = 1;
    nuvmath::mt_seeded = 1;
}

}  // extern "C"
