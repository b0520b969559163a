// Bulk draws: n words of a generator's stream, n uniforms or deviates or
// bounded integers, in one call, each equal to n single draws and leaving the
// state exactly where they would. The words are read out of the state block in
// runs (the rest of the current block, then whole renewed blocks), each run
// tempered and stored by the widest path the processor has
// (random/mt19937_paths.h). real1 and real3 are made from such runs in a
// buffer on the stack by the single draws' own formulas; res53, two words a
// value, has a path operation of its own, run on the state words in place; the deviates and bounded integers,
// which reject some draws, run the single draws' inline methods in one loop.
#include "random/deviates.h"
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

// n values of one word each: out[i] = value(the i-th tempered word), the
// words taken in stream order through a stack buffer.
template <class Value>
inline void fill_from_words(Generator *g, double *out, size_t n, Value value)
{
    constexpr size_t kBuffer = 512;
    uint32_t words[kBuffer];
    while (n != 0) {
        size_t count = n < kBuffer ? n : kBuffer;
        for_each_run(g, count, [&words](const uint32_t *src, size_t at, size_t run) {
            nuvmath::random::temper_words(src, words + at, run);
        });
        for (size_t i = 0; i < count; i++)
            out[i] = value(words[i]);
        out += count;
        n -= count;
    }
}

template <class T, class Draw>
inline void fill_by_draws(T *out, size_t n, Draw draw)
{
    for (size_t i = 0; i < n; i++)
        out[i] = draw();
}

}  // namespace

extern "C" {

void nuvmath_mt_fill_int32(nuvmath_mt19937 *g, uint32_t *out, size_t n)
{
    if (out == nullptr)
        return;
    for_each_run(g, n, [out](const uint32_t *src, size_t at, size_t run) {
        nuvmath::random::temper_words(src, out + at, run);
    });
}

void nuvmath_mt_fill_real2(nuvmath_mt19937 *g, double *out, size_t n)
{
    if (out == nullptr)
        return;
    for_each_run(g, n, [out](const uint32_t *src, size_t at, size_t run) {
        nuvmath::random::temper_reals(src, out + at, run);
    });
}

void nuvmath_mt_fill_real1(nuvmath_mt19937 *g, double *out, size_t n)
{
    if (out != nullptr)
        fill_from_words(g, out, n, nuvmath::word_real1);
}

void nuvmath_mt_fill_real3(nuvmath_mt19937 *g, double *out, size_t n)
{
    if (out != nullptr)
        fill_from_words(g, out, n, nuvmath::word_real3);
}

void nuvmath_mt_fill_res53(nuvmath_mt19937 *g, double *out, size_t n)
{
    // The whole pairs left in the block straight from the state words, by the
    // widest path; a pair that straddles the block's end by two single draws.
    if (out == nullptr)
        return;
    while (n != 0) {
        if (nuvmath::mt_block_used_up(g->left))
            nuvmath::mt_refill(g);
        uint32_t left = g->left;
        size_t pairs = left / 2;
        if (pairs == 0) {
            uint32_t a = nuvmath::mt_draw(g);
            uint32_t b = nuvmath::mt_draw(g);
            *out++ = nuvmath::words_res53(a, b);
            n--;
            continue;
        }
        size_t count = n < pairs ? n : pairs;
        nuvmath::random::temper_res53(g->state + (kMtWords - left), out, count);
        g->left = left - static_cast<uint32_t>(2 * count);
        out += count;
        n -= count;
    }
}

void nuvmath_mt_fill_expondev(nuvmath_mt19937 *g, double *out, size_t n)
{
    if (out != nullptr)
        fill_by_draws(out, n, [g] { return nuvmath::expon_deviate(nuvmath::Real2Stream{g}); });
}

void nuvmath_mt_fill_gaussdev(nuvmath_mt19937 *g, double *out, size_t n)
{
    if (out != nullptr)
        fill_by_draws(out, n, [g] { return nuvmath::polar_deviate(nuvmath::Real2Stream{g}); });
}

void nuvmath_mt_fill_normal(nuvmath_mt19937 *g, double *out, size_t n)
{
    if (out != nullptr)
        fill_by_draws(out, n, [g] { return nuvmath::inverse_normal_deviate(nuvmath::Real2Stream{g}); });
}

void nuvmath_mt_fill_bounded(nuvmath_mt19937 *g, uint32_t range, uint32_t *out, size_t n)
{
    if (out != nullptr)
        fill_by_draws(out, n, [g, range] { return nuvmath::mt_draw_bounded(g, range); });
}

}  // extern "C"
