// Least-significant-digit radix sort of doubles by their bits, moving a
// companion along: the ordering the full sorts use on arrays large enough
// for its fixed costs to pay.
//
// Method: every double (never a NaN here; the caller moves NaNs aside) maps
// to a 64-bit unsigned key whose unsigned order is the numeric order: a
// positive value (sign bit clear) gets its sign bit set, a negative one has
// all its bits inverted. -0.0 maps just below +0.0; both compare equal as
// doubles, so either order is ascending. The keys are then distributed by
// each of their eight bytes in turn, lowest first, each pass a stable
// counting sort between the caller's array and a scratch array of the same
// size. One reading pass counts all the bytes at once; a byte that is the
// same in every key (the high exponent bytes of keys of one magnitude, the
// low mantissa bytes of whole numbers) is found first, by one vectorisable
// pass, and is neither counted nor distributed. The
// map is applied while the first pass reads and undone while the last pass
// writes, so the data is read and written once per pass and no more.
//
// Cost: a scan, one counting pass and one distributing pass per varying byte,
// each sequential in its reads; scratch memory equal to the arrays sorted,
// from malloc and freed before returning. When the memory is not to be had,
// sort() returns false and changes nothing.
#ifndef NUVMATH_SORT_RADIX_SORT_H
#define NUVMATH_SORT_RADIX_SORT_H

#include "sort/quicksort.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace nuvmath {
namespace radix {

// The doubles' storage read and written as 64-bit words.
typedef uint64_t __attribute__((may_alias)) Word;

constexpr uint64_t kSign = 0x8000000000000000u;

// The order-preserving map of a double's bits and its inverse.
inline uint64_t to_key(uint64_t bits) { return bits ^ (static_cast<uint64_t>(static_cast<int64_t>(bits) >> 63) | kSign); }
inline uint64_t from_key(uint64_t key) { return key ^ (static_cast<uint64_t>(static_cast<int64_t>(~key) >> 63) | kSign); }

// Companion storage for the passes: none, or an array of the companion type.
template <class C, bool = C::kMoves>
struct Lane {
    using T = typename C::Value;
    static constexpr size_t kBytes = sizeof(T);
    T *from, *to;
    Lane(C c, void *scratch) : from(c.b), to(static_cast<T *>(scratch)) {}
    void move(size_t src, size_t dst) const { to[dst] = from[src]; }
    void flip()
    {
        T *t = from;
        from = to;
        to = t;
    }
};

template <class C>
struct Lane<C, false> {
    static constexpr size_t kBytes = 0;
    Lane(C, void *) {}
    void move(size_t, size_t) const {}
    void flip() {}
};

// One stable distribution of src[0..n) into dst by the byte at shift.
// First: src holds the doubles' bits, mapped here. Last: dst receives the
// doubles' bits again.
template <bool First, bool Last, class L>
inline void distribute(const Word *src, Word *dst, L &lane, size_t n, int shift, size_t *next)
{
    for (size_t i = 0; i < n; i++) {
        uint64_t k = First ? to_key(src[i]) : src[i];
        size_t at = next[(k >> shift) & 0xff]++;
        dst[at] = Last ? from_key(k) : k;
        lane.move(i, at);
    }
}

template <class L>
inline void distribute_as(bool first, bool last, const Word *src, Word *dst, L &lane, size_t n, int shift, size_t *next)
{
    if (first && last)
        distribute<true, true>(src, dst, lane, n, shift, next);
    else if (first)
        distribute<true, false>(src, dst, lane, n, shift, next);
    else if (last)
        distribute<false, true>(src, dst, lane, n, shift, next);
    else
        distribute<false, false>(src, dst, lane, n, shift, next);
}

// Counts, for each of the P byte positions listed, how often each byte value
// occurs there in the mapped keys (a fixed P lets the inner loop unroll).
template <int P>
inline void count_bytes(const Word *keys, size_t n, const int *pass, size_t (*count)[256])
{
    int shift[P];
    for (int p = 0; p < P; p++)
        shift[p] = 8 * pass[p];
    for (size_t i = 0; i < n; i++) {
        const uint64_t k = to_key(keys[i]);
        for (int p = 0; p < P; p++)
            count[p][(k >> shift[p]) & 0xff]++;
    }
}

// Sorts a[0..n) (no NaN keys) ascending, moving the companion along.
// Returns false, with nothing changed, when the scratch memory is refused
// (alloc stands for malloc; the tests pass one that refuses).
template <class C>
bool sort(double *a, C c, size_t n, void *(*alloc)(size_t) = malloc)
{
    using L = Lane<C>;
    if (n < 2)
        return true;

    // The byte positions at which the keys differ at all: only those need a
    // pass, and only those are counted.
    Word *keys = reinterpret_cast<Word *>(a);
    static_assert(sizeof(double) == sizeof(uint64_t), "doubles are 64-bit words");
    const uint64_t k0 = to_key(keys[0]);
    uint64_t differ = 0;
    for (size_t i = 1; i < n; i++)
        differ |= to_key(keys[i]) ^ k0;
    int pass[8], passes = 0;
    for (int b = 0; b < 8; b++)
        if ((differ >> (8 * b)) & 0xff)
            pass[passes++] = b;
    if (passes == 0)
        return true;  // every key has the same bits

    // Counts of every byte value at each of those positions, in one pass.
    size_t count[8][256] = {};
    switch (passes) {
    case 1: count_bytes<1>(keys, n, pass, count); break;
    case 2: count_bytes<2>(keys, n, pass, count); break;
    case 3: count_bytes<3>(keys, n, pass, count); break;
    case 4: count_bytes<4>(keys, n, pass, count); break;
    case 5: count_bytes<5>(keys, n, pass, count); break;
    case 6: count_bytes<6>(keys, n, pass, count); break;
    case 7: count_bytes<7>(keys, n, pass, count); break;
    default: count_bytes<8>(keys, n, pass, count); break;
    }

    void *scratch = alloc(n * (sizeof(uint64_t) + L::kBytes));
    if (scratch == nullptr)
        return false;
    Word *other = static_cast<Word *>(scratch);
    L lane(c, other + n);

    Word *src = keys, *dst = other;
    for (int p = 0; p < passes; p++) {
        const int b = pass[p];
        size_t next[256];
        size_t sum = 0;
        for (int v = 0; v < 256; v++) {
            next[v] = sum;
            sum += count[p][v];
        }
        // With an odd number of passes the last one lands in the scratch
        // array and the copy back below undoes the map instead.
        const bool last = p == passes - 1 && dst == keys;
        distribute_as(p == 0, last, src, dst, lane, n, 8 * b, next);
        Word *t = src;
        src = dst;
        dst = t;
        lane.flip();
    }
    if (src != keys) {
        for (size_t i = 0; i < n; i++) {
            keys[i] = from_key(src[i]);
            lane.move(i, i);
        }
    }
    free(scratch);
    return true;
}

}  // namespace radix
}  // namespace nuvmath

#endif
