// The generator's block operations over many words at once: the refill of all
// 624 state words, the tempering of a run of words into a caller's array, and
// the same run turned into doubles on [0, 1). Written once over a vector of
// 32-bit lanes, V, and instantiated once per instruction set
// (random/mt19937_sse2.cpp, random/mt19937_avx2.cpp).
//
// The refill renews, in index order and in place,
//   x[p] = x[p + 397 mod 624] ^ twist(x[p], x[p + 1 mod 624]),
// where twist takes the top bit of its first word and the 31 low bits of its
// second, shifts the result right by one and XORs in 0x9908b0df when the second
// word is odd. Words 227 onwards read words already renewed in this pass
// (p + 397 - 624 = p - 227), and word 623 reads the new words 396 and 0. Within
// each stretch a word depends on no neighbour closer than 227 words behind it
// or on words not yet written, so lanes of one vector are independent: every
// word comes out of exactly the operations above, on every path. Tempering and
// the conversion to double are exact integer and power-of-two operations.
//
// Everything here has internal linkage: each instruction set's file holds its
// own copy, so that code generated for one set can never be linked into the
// path of another.
#ifndef NUVMATH_RANDOM_MT19937_WORDS_H
#define NUVMATH_RANDOM_MT19937_WORDS_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace {

constexpr uint32_t kWords = 624, kMiddle = 397, kSplit = kWords - kMiddle;  // 227
constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7fffffffu, kTwist = 0x9908b0dfu;

// Works on one word (W = uint32_t) or a vector of them; the conditional XOR is
// a mask of all ones for an odd v.
template <class W>
inline W twist(W u, W v)
{
    W odd = v & 1u;
    return (((u & kUpper) | (v & kLower)) >> 1) ^ ((W{} - odd) & kTwist);
}

template <class W>
inline W temper(W y)
{
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

template <class V>
inline V load(const uint32_t *p)
{
    V v;
    memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
inline void store(uint32_t *p, V v)
{
    memcpy(p, &v, sizeof v);
}

template <class V>
struct WordBlock {
    static constexpr uint32_t lanes = sizeof(V) / sizeof(uint32_t);
    // The doubles that one vector of words becomes.
    typedef double Reals __attribute__((vector_size(lanes * sizeof(double))));

    // All reads of a vector step happen before its store: word p + lanes - 1
    // must see the old word p + lanes.
    static void refill(uint32_t *x)
    {
        uint32_t p = 0;
        for (; p + lanes <= kSplit; p += lanes)
            store(x + p, load<V>(x + p + kMiddle) ^ twist(load<V>(x + p), load<V>(x + p + 1)));
        for (; p < kSplit; p++)
            x[p] = x[p + kMiddle] ^ twist(x[p], x[p + 1]);
        for (; p + lanes <= kWords - 1; p += lanes)
            store(x + p, load<V>(x + p - kSplit) ^ twist(load<V>(x + p), load<V>(x + p + 1)));
        for (; p < kWords - 1; p++)
            x[p] = x[p - kSplit] ^ twist(x[p], x[p + 1]);
        x[kWords - 1] = x[kMiddle - 1] ^ twist(x[kWords - 1], x[0]);
    }

    static void temper_words(const uint32_t *src, uint32_t *out, size_t n)
    {
        size_t i = 0;
        for (; i + lanes <= n; i += lanes)
            store(out + i, temper(load<V>(src + i)));
        for (; i < n; i++)
            out[i] = temper(src[i]);
    }

    // Each word converts to double exactly and the scale is a power of two,
    // so every lane is the single draw's value.
    static void temper_reals(const uint32_t *src, double *out, size_t n)
    {
        size_t i = 0;
        for (; i + lanes <= n; i += lanes) {
            Reals r = __builtin_convertvector(temper(load<V>(src + i)), Reals) * 0x1p-32;
            memcpy(out + i, &r, sizeof r);
        }
        for (; i < n; i++)
            out[i] = static_cast<double>(temper(src[i])) * 0x1p-32;
    }
};

}  // namespace

#endif
