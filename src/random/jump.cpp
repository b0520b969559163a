// Jumping a generator ahead by polynomial arithmetic over GF(2); the method
// is described in random/jump.h.
//
// Positions. g's block holds the window x[b .. b+623] and the next word drawn
// is x[b + 624 - left]. After n draws beyond the left words still in the
// block, r = n - left words come from later blocks: ceil(r / 624) refills
// happen and the last of them leaves left' = 624 ceil(r / 624) - r, which is 0
// when r fills its last block exactly. So the window must move on by
// K = 624 ceil(r / 624) words: a polynomial step by K - 624 words, then one
// ordinary refill that also makes the window exact.
#include "random/jump.h"

#include "random/mt19937_charpoly.h"
#include "random/mt19937_paths.h"

#include <string.h>

namespace nuvmath::random {

namespace {

constexpr int kDegree = kCharPolyDegree;          // 19937
constexpr int kTopWord = kDegree / 64;            // 311: the word holding x^19937
constexpr int kTopBit = kDegree % 64;             // 33
constexpr int kGap = kDegree - kCharPolyExponents[kCharPolyTerms - 2];  // 623
constexpr int kChunkWords = 9;                    // 576 bits folded at a time
constexpr int kWideWords = 2 * kPolyWords;        // a square before reduction
static_assert(kChunkWords * 64 <= kGap, "a folded chunk must land wholly below itself");

// p as a bit string, x^19937 included (bit 33 of word 311).
struct Dense {
    uint64_t w[kPolyWords];
};
constexpr Dense dense_charpoly()
{
    Dense d{};
    for (int i = 0; i < kCharPolyTerms; i++)
        d.w[kCharPolyExponents[i] / 64] |= uint64_t{1} << (kCharPolyExponents[i] % 64);
    return d;
}
constexpr Dense kDense = dense_charpoly();

inline uint64_t spread(uint32_t v)
{
    uint64_t x = v;
    x = (x | (x << 16)) & 0x0000ffff0000ffffull;
    x = (x | (x << 8)) & 0x00ff00ff00ff00ffull;
    x = (x | (x << 4)) & 0x0f0f0f0f0f0f0f0full;
    x = (x | (x << 2)) & 0x3333333333333333ull;
    x = (x | (x << 1)) & 0x5555555555555555ull;
    return x;
}

// The bits [lo, lo + 64 * words) of r as words[0 ..], bit lo first.
inline void extract(const uint64_t *r, int lo, uint64_t *out, int words)
{
    int w = lo >> 6, s = lo & 63;
    for (int k = 0; k < words; k++) {
        uint64_t a = r[w + k], b = (w + k + 1 < kWideWords) ? r[w + k + 1] : 0;
        // (b << 1) << (63 - s) is b << (64 - s), and 0 for s = 0.
        out[k] = (a >> s) | ((b << 1) << (63 - s));
    }
}

// Two 64-bit lanes: the baseline vector of every x86-64 processor.
typedef uint64_t Lanes __attribute__((vector_size(16)));

inline Lanes load2(const uint64_t *p)
{
    Lanes v;
    memcpy(&v, p, sizeof v);
    return v;
}

inline void store2(uint64_t *p, Lanes v)
{
    memcpy(p, &v, sizeof v);
}

// r[w ..] ^= the chunk shifted up by s bits (0 <= s < 64). padded holds the
// chunk's words at padded[1 .. kChunkWords] and zeros at padded[0] and
// padded[kChunkWords + 1]: kChunkWords + 1 destination words, two at a time.
inline void xor_shifted(uint64_t *r, const uint64_t *padded, int at)
{
    int w = at >> 6, s = at & 63;
    static_assert((kChunkWords + 1) % 2 == 0, "whole vectors");
    for (int k = 0; k < kChunkWords + 1; k += 2) {
        Lanes hi = load2(padded + k + 1), lo = load2(padded + k);
        // (lo >> 1) >> (63 - s) is lo >> (64 - s), and 0 for s = 0.
        store2(r + w + k, load2(r + w + k) ^ ((hi << s) | ((lo >> 1) >> (63 - s))));
    }
}

// r (kWideWords words, degree below 2 * 19937) reduced modulo p into out.
void reduce(uint64_t *r, JumpPoly *out)
{
    int top = kWideWords * 64;
    while (top > kDegree) {
        int lo = top - kChunkWords * 64;
        if (lo < kDegree)
            lo = kDegree;
        int bits = top - lo;
        uint64_t padded[kChunkWords + 2];
        uint64_t *c = padded + 1;
        extract(r, lo, c, kChunkWords);
        int full = bits >> 6, rest = bits & 63;
        if (rest)
            c[full] &= (uint64_t{1} << rest) - 1;
        for (int k = full + (rest ? 1 : 0); k < kChunkWords; k++)
            c[k] = 0;
        padded[0] = padded[kChunkWords + 1] = 0;
        // Clear the chunk from r, then fold it: x^(19937 + i) = x^i (p - x^19937).
        int w0 = lo >> 6;
        r[w0] &= (uint64_t{1} << (lo & 63)) - 1;
        for (int w = w0 + 1; w < kWideWords && w * 64 < top; w++)
            r[w] = 0;
        uint64_t any = 0;
        for (int k = 0; k < kChunkWords; k++)
            any |= c[k];
        if (any) {
            int base = lo - kDegree;
            for (int t = 0; t < kCharPolyTerms - 1; t++)
                xor_shifted(r, padded, base + kCharPolyExponents[t]);
        }
        top = lo;
    }
    memcpy(out->w, r, sizeof out->w);
}

inline void multiply_by_x(JumpPoly *h)
{
    for (int i = kPolyWords - 1; i > 0; i--)
        h->w[i] = (h->w[i] << 1) | (h->w[i - 1] >> 63);
    h->w[0] <<= 1;
    if ((h->w[kTopWord] >> kTopBit) & 1)
        for (int i = 0; i < kPolyWords; i++)
            h->w[i] ^= kDense.w[i];
}

inline void set_x(JumpPoly *h)
{
    memset(h->w, 0, sizeof h->w);
    h->w[0] = 2;
}

inline uint32_t twist(uint32_t u, uint32_t v)
{
    return (((u & 0x80000000u) | (v & 0x7fffffffu)) >> 1) ^ ((0u - (v & 1u)) & 0x9908b0dfu);
}

// dst[0 .. n) ^= src[0 .. n), 32-bit words, four at a time.
inline void xor_words(uint32_t *dst, const uint32_t *src, uint32_t n)
{
    typedef uint32_t Words __attribute__((vector_size(16)));
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        Words a, b;
        memcpy(&a, dst + i, sizeof a);
        memcpy(&b, src + i, sizeof b);
        a ^= b;
        memcpy(dst + i, &a, sizeof a);
    }
    for (; i < n; i++)
        dst[i] ^= src[i];
}

}  // namespace

void poly_square(JumpPoly *out, const JumpPoly &a)
{
    uint64_t wide[kWideWords];
    for (int i = 0; i < kPolyWords; i++) {
        wide[2 * i] = spread(static_cast<uint32_t>(a.w[i]));
        wide[2 * i + 1] = spread(static_cast<uint32_t>(a.w[i] >> 32));
    }
    reduce(wide, out);
}

void poly_x_power(JumpPoly *out, uint64_t a)
{
    memset(out->w, 0, sizeof out->w);
    out->w[0] = 1;
    if (a == 0)
        return;
    // The leading bit gives x; each further bit squares, then multiplies by x
    // where the bit is set.
    int bit = 63 - __builtin_clzll(a);
    set_x(out);
    while (--bit >= 0) {
        poly_square(out, *out);
        if ((a >> bit) & 1)
            multiply_by_x(out);
    }
}

void poly_x_power_of_two(JumpPoly *out, uint32_t e)
{
    // x has order 2^19937 - 1 modulo p, and 2^19937 = 2 modulo that order, so
    // only e mod 19937 matters. The squarings start from the largest
    // tabulated power not beyond it.
    uint32_t rest = e % kDegree;
    set_x(out);
    for (int k = kJumpPowers - 1; k >= 0; k--) {
        if (kJumpPowerExponents[k] <= rest) {
            memcpy(out->w, kJumpPowerWords[k], sizeof out->w);
            rest -= kJumpPowerExponents[k];
            break;
        }
    }
    for (; rest != 0; rest--)
        poly_square(out, *out);
}

void poly_divide_by_x(JumpPoly *h, uint32_t d)
{
    // p = 1 + (terms from x^1189 up): adding m p, with m the low s bits of h
    // (s <= 576), clears those bits and leaves the rest divisible by x^s.
    while (d != 0) {
        uint32_t s = d < kChunkWords * 64 ? d : kChunkWords * 64;
        uint64_t padded[kChunkWords + 2] = {};
        uint64_t *m = padded + 1;
        memcpy(m, h->w, sizeof(uint64_t) * kChunkWords);
        if (s < kChunkWords * 64) {
            m[s >> 6] &= (uint64_t{1} << (s & 63)) - 1;
            for (uint32_t k = (s >> 6) + 1; k < kChunkWords; k++)
                m[k] = 0;
        }
        uint64_t wide[kPolyWords + kChunkWords + 1] = {};
        memcpy(wide, h->w, sizeof h->w);
        for (int t = 0; t < kCharPolyTerms; t++)
            xor_shifted(wide, padded, kCharPolyExponents[t]);
        // wide has its s low bits clear now: shift them out.
        uint32_t words = s >> 6, bits = s & 63;
        for (int i = 0; i < kPolyWords; i++) {
            uint64_t hi = wide[i + words + 1];
            h->w[i] = (wide[i + words] >> bits) | ((hi << 1) << (63 - bits));
        }
        d -= s;
    }
}

void apply_polynomial(uint32_t *window, const JumpPoly &h)
{
    // Four coefficients at a time: h(T) s = sum over k of T^(4k) G_k with
    // G_k = sum over j < 4 of h[4k + j] T^j s, one of the 16 sums of
    // s, T s, T^2 s, T^3 s, tabulated first. Horner's scheme then takes four
    // steps of the window and one XOR per group of four coefficients.
    constexpr int kGroup = 4;
    uint32_t ext[kMtWords + kGroup - 1];
    memcpy(ext, window, kMtWords * sizeof(uint32_t));
    for (uint32_t i = 0; i < kGroup - 1; i++)
        ext[kMtWords + i] = ext[kMtMiddle + i] ^ twist(ext[i], ext[i + 1]);
    uint32_t sums[1 << kGroup][kMtWords];
    memset(sums[0], 0, sizeof sums[0]);
    for (uint32_t m = 1; m < (1u << kGroup); m++) {
        memcpy(sums[m], sums[m & (m - 1)], sizeof sums[m]);
        xor_words(sums[m], ext + __builtin_ctz(m), kMtWords);
    }

    // acc is circular: its logical word i is acc[(head + i) % 624].
    uint32_t acc[kMtWords] = {};
    uint32_t head = 0;
    int top = kDegree - 1;
    while (top >= 0 && !((h.w[top >> 6] >> (top & 63)) & 1))
        top--;
    for (int k = top / kGroup; k >= 0; k--) {
        for (int j = 0; j < kGroup; j++) {
            uint32_t second = head + 1 == kMtWords ? 0 : head + 1;
            uint32_t middle = head + kMtMiddle;
            if (middle >= kMtWords)
                middle -= kMtWords;
            acc[head] = acc[middle] ^ twist(acc[head], acc[second]);
            head = second;
        }
        int bit = k * kGroup;
        uint32_t m = static_cast<uint32_t>(h.w[bit >> 6] >> (bit & 63)) & ((1u << kGroup) - 1);
        if (m != 0) {
            uint32_t split = kMtWords - head;
            xor_words(acc + head, sums[m], split);
            xor_words(acc, sums[m] + split, head);
        }
    }
    uint32_t split = kMtWords - head;
    memcpy(window, acc + head, split * sizeof(uint32_t));
    memcpy(window + split, acc, head * sizeof(uint32_t));
}

namespace {

// Renews the window by K = 624 * blocks words: one refill at a time for few
// blocks, else the polynomial x^(K - 624) and a last refill. h is K - 624 as
// x^(2^e) divided by x^d when the count is too large for 64 bits.
void advance_blocks(Generator *g, uint64_t blocks, uint64_t direct_blocks, const JumpPoly *h)
{
    mt_settle_seed(g);
    if (h == nullptr && blocks <= direct_blocks) {
        for (; blocks != 0; blocks--)
            refill_words(g->state);
        return;
    }
    JumpPoly power;
    if (h == nullptr) {
        poly_x_power(&power, (blocks - 1) * kMtWords);
        h = &power;
    }
    apply_polynomial(g->state, *h);
    refill_words(g->state);
}

inline uint32_t usable_left(const Generator *g)
{
    return mt_block_used_up(g->left) ? 0 : g->left;
}

}  // namespace

void mt_discard(Generator *g, uint64_t n, uint64_t direct_blocks)
{
    if (n == 0)
        return;
    uint32_t left = usable_left(g);
    if (n <= left) {
        g->left = left - static_cast<uint32_t>(n);
        return;
    }
    uint64_t r = n - left;
    uint64_t blocks = (r - 1) / kMtWords + 1;
    uint32_t new_left = static_cast<uint32_t>((kMtWords - r % kMtWords) % kMtWords);
    advance_blocks(g, blocks, direct_blocks, nullptr);
    g->left = new_left;
}

}  // namespace nuvmath::random

extern "C" {

void nuvmath_mt_discard(nuvmath_mt19937 *g, uint64_t n)
{
    nuvmath::random::mt_discard(g, n, nuvmath::random::kDirectBlocks);
}

void nuvmath_mt_jump(nuvmath_mt19937 *g, unsigned e)
{
    using namespace nuvmath::random;
    using nuvmath::kMtWords;
    if (e < 64) {
        mt_discard(g, uint64_t{1} << e, kDirectBlocks);
        return;
    }
    // J = 2^e words: r = J - left words from later blocks, leaving
    // left' = -r mod 624, so the window moves by K = J - left + left' words
    // and the polynomial step is x^(K - 624) = x^J / x^(left - left' + 624).
    uint32_t left = usable_left(g);
    uint32_t j_mod = 1, base = 2;
    for (unsigned k = e; k != 0; k >>= 1) {
        if (k & 1)
            j_mod = j_mod * base % kMtWords;
        base = base * base % kMtWords;
    }
    uint32_t new_left = (left + kMtWords - j_mod) % kMtWords;
    JumpPoly h;
    poly_x_power_of_two(&h, e);
    poly_divide_by_x(&h, left - new_left + kMtWords);
    advance_blocks(g, 0, 0, &h);
    g->left = new_left;
}

}  // extern "C"

extern "C" void nuvmath_mt_jump_numpy(nuvmath_mt19937 *g, unsigned jumps)
{
    // numpy's MT19937.jumped(), as its results show it: the words are read as
    // the window of the 624 words last made, oldest first, starting at the
    // position p (624 counting as 0); the window is advanced by 2^128 words
    // with nothing renewed after; it is stored back starting at p - 35
    // (mod 624), which becomes the new position.
    using namespace nuvmath::random;
    using nuvmath::kMtWords;
    if (jumps == 0)
        return;
    nuvmath::mt_settle_seed(g);
    uint32_t p = (kMtWords - usable_left(g)) % kMtWords;
    JumpPoly h;
    poly_x_power_of_two(&h, 128);
    uint32_t window[kMtWords];
    for (; jumps != 0; jumps--) {
        memcpy(window, g->state + p, (kMtWords - p) * sizeof(uint32_t));
        memcpy(window + (kMtWords - p), g->state, p * sizeof(uint32_t));
        apply_polynomial(window, h);
        p = (p + kMtWords - 35) % kMtWords;
        memcpy(g->state + p, window, (kMtWords - p) * sizeof(uint32_t));
        memcpy(g->state, window + (kMtWords - p), p * sizeof(uint32_t));
    }
    g->left = kMtWords - p;
}
