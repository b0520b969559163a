// The process-wide generator object, the two seeding routines and the refill.
//
// Seeding from one number follows the linear recurrence
// x[j] = 1812433253 * (x[j-1] ^ (x[j-1] >> 30)) + j; seeding from an array of
// words mixes the words into the state of a fixed preliminary seed in two
// passes. Either one replaces the whole state, and the next draw starts the
// new sequence with a fresh refill. Products and sums are formed in 64-bit
// unsigned arithmetic and only their low 32 bits are kept.
#include "random/mt19937.h"
#include "random/mt19937_paths.h"

namespace nuvmath {

alignas(64) Generator mt_process;

void mt_seed(Generator *g, unsigned long s)
{
    uint32_t *x = g->state;
    x[0] = static_cast<uint32_t>(s);
    for (uint32_t j = 1; j < kMtWords; j++) {
        uint64_t prev = x[j - 1];
        x[j] = static_cast<uint32_t>(1812433253u * (prev ^ (prev >> 30)) + j);
    }
    g->left = 0;
    g->seeded = 1;
}

void mt_seed_array(Generator *g, const unsigned long *words, unsigned long count)
{
    mt_seed(g, 19650218UL);
    // With no words there is nothing to mix in: the preliminary seeding alone
    // stands, and the word array is never read. A NULL array counts as none.
    if (count == 0 || words == nullptr)
        return;

    uint32_t *x = g->state;
    unsigned long i = 1, j = 0;
    unsigned long k = count > kMtWords ? count : kMtWords;
    for (; k != 0; k--) {
        uint64_t prev = x[i - 1];
        x[i] = static_cast<uint32_t>((x[i] ^ ((prev ^ (prev >> 30)) * 1664525u)) + words[j] + j);
        i++;
        j++;
        if (i >= kMtWords) {
            x[0] = x[kMtWords - 1];
            i = 1;
        }
        if (j >= count)
            j = 0;
    }
    for (k = kMtWords - 1; k != 0; k--) {
        uint64_t prev = x[i - 1];
        x[i] = static_cast<uint32_t>((x[i] ^ ((prev ^ (prev >> 30)) * 1566083941u)) - i);
        i++;
        if (i >= kMtWords) {
            x[0] = x[kMtWords - 1];
            i = 1;
        }
    }
    // Word 0 contributes only its top bit to the output: set it, so that the
    // state can never be all zero whatever the words were.
    x[0] = 0x80000000u;
    g->left = 0;
    g->seeded = 1;
}

void mt_settle_seed(Generator *g)
{
    if (g->seeded)
        return;
    uint32_t any = 0;
    for (uint32_t i = 0; i < kMtWords; i++)
        any |= g->state[i];
    if (any == 0)
        mt_seed(g, 5489UL);
    g->seeded = 1;
}

void mt_refill(Generator *g)
{
    mt_settle_seed(g);
    random::refill_words(g->state);
    g->left = kMtWords;
}

uint32_t mt_refill_and_draw(Generator *g)
{
    mt_refill(g);
    g->left = kMtWords - 1;
    return mt_temper(g->state[0]);
}

}  // namespace nuvmath

extern "C" {

void init_genrand(unsigned long s)
{
    nuvmath::mt_seed(&nuvmath::mt_process, s);
}

void init_by_array(unsigned long *init_words, unsigned long count)
{
    nuvmath::mt_seed_array(&nuvmath::mt_process, init_words, count);
}

void nuvmath_mt_seed(nuvmath_mt19937 *g, unsigned long s)
{
    nuvmath::mt_seed(g, s);
}

void nuvmath_mt_seed_array(nuvmath_mt19937 *g, const unsigned long *words, unsigned long count)
{
    nuvmath::mt_seed_array(g, words, count);
}

}  // extern "C"
