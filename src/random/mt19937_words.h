// The generator's block operations over many words at once: the refill of all
// 624 state words, the tempering of a run of words into a caller's array, and
// the same run turned into doubles on [0, 1). Written once over a vector of
// 32-bit lanes, V, and instantiated once per code path
// (random/mt19937_instantiate.h) with the lane types of the path's
// configuration (arch/config_<path>.h, Words).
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

// V: a vector of 32-bit unsigned lanes; Signed: the same lanes signed;
// HalfSigned: half as many signed lanes; HalfReals: as many doubles as that.
template <class V, class Signed, class HalfSigned, class HalfReals>
struct WordBlock {
    static constexpr uint32_t lanes = sizeof(V) / sizeof(uint32_t);
    static_assert(sizeof(Signed) == sizeof(V) && 2 * sizeof(HalfSigned) == sizeof(V) &&
                      sizeof(HalfReals) == lanes / 2 * sizeof(double),
                  "lane counts");

    static HalfSigned low_half(Signed w)
    {
        if constexpr (lanes == 4)
            return __builtin_shufflevector(w, w, 0, 1);
        else if constexpr (lanes == 8)
            return __builtin_shufflevector(w, w, 0, 1, 2, 3);
        else
            return __builtin_shufflevector(w, w, 0, 1, 2, 3, 4, 5, 6, 7);
    }
    static HalfSigned high_half(Signed w)
    {
        if constexpr (lanes == 4)
            return __builtin_shufflevector(w, w, 2, 3);
        else if constexpr (lanes == 8)
            return __builtin_shufflevector(w, w, 4, 5, 6, 7);
        else
            return __builtin_shufflevector(w, w, 8, 9, 10, 11, 12, 13, 14, 15);
    }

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

    // n doubles of 53-bit resolution from 2n words, each from a pair: the
    // first word's 27 high bits times 2^26 plus the second's 26 high bits,
    // times 2^-53. A pair of tempered words is one 64-bit lane, the first
    // word in its low half, so both parts come out by 64-bit shifts with no
    // shuffle. Each part (below 2^27) becomes a double exactly by the
    // exponent trick: its bits under those of 2^52 make the double
    // 2^52 + part, and subtracting 2^52 is exact. The product and the sum are
    // exact (below 2^53) and the scale is a power of two: every lane is the
    // single draw's value.
    static void temper_res53(const uint32_t *src, double *out, size_t n)
    {
        typedef uint64_t Pairs __attribute__((vector_size(sizeof(V))));
        static_assert(sizeof(HalfReals) == sizeof(Pairs), "one double per pair");
        constexpr uint64_t kTwo52 = 0x4330000000000000u;  // the bits of 2^52
        size_t i = 0;
        for (; i + lanes / 2 <= n; i += lanes / 2) {
            Pairs pair = (Pairs)temper(load<V>(src + 2 * i));
            Pairs first = (pair << 32) >> 37, second = pair >> 38;
            HalfReals hi = (HalfReals)(first | kTwo52) - 0x1p52;
            HalfReals lo = (HalfReals)(second | kTwo52) - 0x1p52;
            HalfReals d = (hi * 67108864.0 + lo) * 0x1p-53;
            memcpy(out + i, &d, sizeof d);
        }
        for (; i < n; i++) {
            double first = static_cast<double>(temper(src[2 * i]) >> 5);
            double second = static_cast<double>(temper(src[2 * i + 1]) >> 6);
            out[i] = (first * 67108864.0 + second) * 0x1p-53;
        }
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
    // so every lane is the single draw's value. The instruction sets convert
    // signed 32-bit integers only: the word with its top bit flipped is
    // w - 2^31 as a signed integer, converted exactly, and adding 2^31 back
    // is exact too (the sum is an integer below 2^32). Each half of the
    // lanes becomes one register of doubles.
    static void temper_reals(const uint32_t *src, double *out, size_t n)
    {
        size_t i = 0;
        for (; i + lanes <= n; i += lanes) {
            Signed w = (Signed)(temper(load<V>(src + i)) ^ kUpper);
            HalfReals lo = (__builtin_convertvector(low_half(w), HalfReals) + 2147483648.0) * 0x1p-32;
            HalfReals hi = (__builtin_convertvector(high_half(w), HalfReals) + 2147483648.0) * 0x1p-32;
            memcpy(out + i, &lo, sizeof lo);
            memcpy(out + i + lanes / 2, &hi, sizeof hi);
        }
        for (; i < n; i++)
            out[i] = static_cast<double>(temper(src[i])) * 0x1p-32;
    }
};

}  // namespace

#endif
