// The refill: every state word is replaced, in index order and in place, by
//   x[p] = x[p + 397 mod 624] ^ twist(x[p], x[p + 1 mod 624]),
// where twist takes the top bit of its first word and the 31 low bits of its
// second, shifts the result right by one and XORs in 0x9908b0df when the second
// word is odd. Words 227 onwards read words already renewed in this pass
// (p + 397 - 624 = p - 227), and word 623 reads the new words 396 and 0.
//
// Within each stretch the words are independent of their neighbours (every
// read is at least 227 words back or not yet written), so the loops below
// renew two adjacent words per step with vector operations; each word still
// comes out of exactly the operations written above.
#include "nuvmath.h"
#include "random/mt19937.h"

#include <string.h>

namespace {

using Word = unsigned long;
typedef Word Pair __attribute__((vector_size(2 * sizeof(Word))));

constexpr Word kUpper = 0x80000000UL;
constexpr Word kLower = 0x7fffffffUL;
constexpr Word kTwist = 0x9908b0dfUL;

// The conditional XOR is a mask of all ones for an odd v, which keeps the
// same form for a single word and for a pair of words.
template <class W>
inline W twist(W u, W v)
{
    W odd = (v & Word{1});
    return (((u & kUpper) | (v & kLower)) >> 1) ^ ((W{} - odd) & kTwist);
}

inline Pair load_pair(const Word *p)
{
    Pair v;
    memcpy(&v, p, sizeof v);
    return v;
}

// Renews words p and p+1 from words p, p+1, p+2 and from, from+1; all reads
// happen before the store, as word p+1 must see the old word p+1.
inline void renew_pair(Word *x, int p, int from)
{
    Pair r = load_pair(x + from) ^ twist(load_pair(x + p), load_pair(x + p + 1));
    memcpy(x + p, &r, sizeof r);
}

inline void renew_one(Word *x, int p, int from)
{
    x[p] = x[from] ^ twist(x[p], x[p + 1]);
}

}  // namespace

namespace nuvmath {

void mt_refill()
{
    if (!mt_seeded)
        init_genrand(5489UL);
    mt_left = kMtWords;
    mt_next = mt_state;

    constexpr int kSplit = kMtWords - kMtMiddle;  // 227
    Word *x = mt_state;
    int p = 0;
    for (; p + 1 < kSplit; p += 2)                // words 0 .. 225
        renew_pair(x, p, p + kMtMiddle);
    for (; p < kSplit; p++)                       // word 226
        renew_one(x, p, p + kMtMiddle);
    for (; p + 1 < kMtWords - 1; p += 2)          // words 227 .. 622
        renew_pair(x, p, p - kSplit);
    for (; p < kMtWords - 1; p++)
        renew_one(x, p, p - kSplit);
    x[kMtWords - 1] = x[kMtMiddle - 1] ^ twist(x[kMtWords - 1], x[0]);
}

unsigned long mt_refill_and_draw()
{
    mt_refill();
    return mt_temper(*mt_next++);
}

}  // namespace nuvmath
