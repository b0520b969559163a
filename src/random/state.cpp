// A generator's state in numpy's convention, out and in: the 624 words of the
// block as numpy's "key" and the read position 624 - left as its "pos"
// (numpy's MT19937 and RandomState draw key[pos] next and renew the block
// when pos reaches 624, exactly as this library does when left reaches 0).
#include "random/mt19937.h"

#include <string.h>

namespace {

using nuvmath::Generator;
using nuvmath::kMtWords;

bool all_zero(const uint32_t *w)
{
    uint32_t any = 0;
    for (uint32_t i = 0; i < kMtWords; i++)
        any |= w[i];
    return any == 0;
}

}  // namespace

extern "C" {

void nuvmath_mt_get_state(const nuvmath_mt19937 *g, uint32_t key[624], int *pos)
{
    // An unseeded zero-filled object would seed itself with 5489 at its first
    // renewal: report that state, without changing g.
    if (!g->seeded && all_zero(g->state)) {
        if (key != nullptr) {
            Generator fresh{};
            nuvmath::mt_seed(&fresh, 5489UL);
            memcpy(key, fresh.state, sizeof fresh.state);
        }
        if (pos != nullptr)
            *pos = static_cast<int>(kMtWords);
        return;
    }
    if (key != nullptr)
        memcpy(key, g->state, sizeof g->state);
    if (pos != nullptr)
        *pos = static_cast<int>(kMtWords - (nuvmath::mt_block_used_up(g->left) ? 0 : g->left));
}

int nuvmath_mt_set_state(nuvmath_mt19937 *g, const uint32_t key[624], int pos)
{
    if (key == nullptr)
        return nuvmath_mt_state_null_key;
    if (pos < 0 || pos > static_cast<int>(kMtWords))
        return nuvmath_mt_state_bad_position;
    // Only the top bit of word 0 reaches the next block: with it and words
    // 1 .. 623 zero, every renewal from then on gives zeros.
    uint32_t any = key[0] & 0x80000000u;
    for (uint32_t i = 1; i < kMtWords; i++)
        any |= key[i];
    if (any == 0)
        return nuvmath_mt_state_degenerate;
    memcpy(g->state, key, sizeof g->state);
    g->left = kMtWords - static_cast<uint32_t>(pos);
    g->seeded = 1;
    return nuvmath_mt_state_ok;
}

}  // extern "C"
