// Bulk draws: n words of a generator's stream, or n real2 uniforms, in one
// call. The words are read out of the state block in runs (the rest of the
// current block, then whole renewed blocks), each run tempered and stored by
// the widest path the processor has (random/mt19937_paths.h). The state ends
// exactly where n single draws would leave it.
#include "random/mt19937.h"
#include "random/mt19937_paths.h"

namespace {

using nuvmath::Generator;
using nuvmath::kMtWords;

// Calls emit(src, out_offset, count) for consecutive runs of the next n words.
template <class Emit>
inline void for_each_run(Generator *g, size_t n, Emit emit)
{
    size_t done = 0;
    while (done < n) {
        if (nuvmath::mt_block_used_up(g->left))
            nuvmath::mt_refill(g);
        uint32_t left = g->left;
        size_t run = n - done < left ? n - done : left;
        emit(g->state + (kMtWords - left), done, run);
        g->left = left - static_cast<uint32_t>(run);
        done += run;
    }
}

}  // namespace

extern "C" {

void nuvmath_mt_fill_int32(nuvmath_mt19937 *g, uint32_t *out, size_t n)
{
    for_each_run(g, n, [out](const uint32_t *src, size_t at, size_t run) {
        nuvmath::random::temper_words(src, out + at, run);
    });
}

void nuvmath_mt_fill_real2(nuvmath_mt19937 *g, double *out, size_t n)
{
    for_each_run(g, n, [out](const uint32_t *src, size_t at, size_t run) {
        nuvmath::random::temper_reals(src, out + at, run);
    });
}

}  // extern "C"
