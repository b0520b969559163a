// Radix sort of doubles by their bits, moving a companion along: the
// ordering the full sorts use on arrays large enough for its fixed costs to
// pay.
//
// Method: every double (never a NaN here; the caller moves NaNs aside) maps
// to a 64-bit unsigned key whose unsigned order is the numeric order: a
// positive value (sign bit clear) gets its sign bit set, a negative one has
// all its bits inverted. -0.0 maps just below +0.0; both compare equal as
// doubles, so either order is ascending.
//
//  1. One pass finds the bytes at which the keys differ at all; a byte that
//     is the same in every key (the high exponent bytes of keys of one
//     magnitude, the low mantissa bytes of whole numbers) is never counted
//     or distributed.
//  2. Of the varying bytes only the highest k are distributed, k the bytes
//     of n plus one (4 for 10^6 entries): enough that on spread-out keys
//     almost every entry ends with leading bytes of its own. They are
//     distributed lowest first, each pass a stable counting sort between
//     the caller's arrays and scratch arrays of the same size, all counted
//     in one reading pass beforehand. The map is applied while the first
//     pass reads and undone while the last pass writes (or while an odd
//     count of passes copies back).
//  3. The array now runs in order of those leading bytes. Each run of
//     entries that share them is ordered by the bytes below: runs of up to
//     kGroupInsertionMax entries by insertion, longer ones (clustered keys,
//     duplicates) by this same method on the run alone, which skips at once
//     a run of equal keys.
// Every pass reads sequentially and the number of passes does not depend on
// how the keys are distributed, only on their varying bytes.
//
// Cost: for 10^6 random keys a scan, a counting pass, four distributing
// passes and a scan of the runs; scratch memory equal to the arrays sorted
// plus 8 KiB of counters, from the allocator and freed before returning.
// When the memory is not to be had, sort() returns false and changes
// nothing.
#ifndef NUVMATH_SORT_RADIX_SORT_H
#define NUVMATH_SORT_RADIX_SORT_H

#include "sort/companion.h"
#include "sort/sort_in_place.h"

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace nuvmath {
namespace radix {

// The doubles' storage read and written as 64-bit words.
typedef uint64_t __attribute__((may_alias)) Word;

constexpr uint64_t kSign = 0x8000000000000000u;
// Groups of equal leading bytes up to this size are finished by insertion.
constexpr size_t kGroupInsertionMax = 32;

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
inline void count_bytes(const Word *keys, size_t n, const int *pass, uint32_t (*count)[256])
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

// The highest bits at which the keys of a[0..n) differ from the first key.
inline uint64_t differing_bits(const Word *keys, size_t n)
{
    const uint64_t k0 = to_key(keys[0]);
    uint64_t differ = 0;
    for (size_t i = 1; i < n; i++)
        differ |= to_key(keys[i]) ^ k0;
    return differ;
}

// Bytes of key to distribute before the rest is left to the groups: enough
// that 256^k well exceeds n, so that on spread-out keys the groups of equal
// leading bytes are mostly single entries.
inline int leading_bytes_for(size_t n)
{
    int bits = 0;
    while (bits < 64 && (size_t(1) << bits) < n)
        ++bits;
    return (bits + 7) / 8 + 1;
}

// The companion policy for the entries from lo on.
inline NoCompanion from(NoCompanion c, size_t) { return c; }
template <class T>
inline Companion<T> from(Companion<T> c, size_t lo) { return Companion<T>{c.b + lo}; }

// The counters and the scratch arrays of one sort; the groups reuse them.
struct Scratch {
    uint32_t (*count)[256];  // 8 tables
    void *arrays;            // n keys, then n companions
};

// Sorts a[0..n), whose keys differ from the first key in the bits `differ`
// (nonzero), with the scratch memory for n entries.
template <class C>
void sort_with(double *a, C c, size_t n, uint64_t differ, const Scratch &scratch)
{
    using L = Lane<C>;
    Word *keys = reinterpret_cast<Word *>(a);

    // The varying bytes, lowest first; only the highest few are distributed
    // when there are more (see leading_bytes_for), the rest is sorted group
    // by group below.
    int pass[8], varying = 0;
    for (int b = 0; b < 8; b++)
        if ((differ >> (8 * b)) & 0xff)
            pass[varying++] = b;
    const int passes = varying < leading_bytes_for(n) ? varying : leading_bytes_for(n);
    const int *used = pass + (varying - passes);
    const bool grouped = passes < varying;

    uint32_t(*count)[256] = scratch.count;
    memset(count, 0, static_cast<size_t>(passes) * sizeof count[0]);
    switch (passes) {
    case 1: count_bytes<1>(keys, n, used, count); break;
    case 2: count_bytes<2>(keys, n, used, count); break;
    case 3: count_bytes<3>(keys, n, used, count); break;
    case 4: count_bytes<4>(keys, n, used, count); break;
    case 5: count_bytes<5>(keys, n, used, count); break;
    case 6: count_bytes<6>(keys, n, used, count); break;
    case 7: count_bytes<7>(keys, n, used, count); break;
    default: count_bytes<8>(keys, n, used, count); break;
    }

    Word *other = static_cast<Word *>(scratch.arrays);
    L lane(c, other + n);
    Word *src = keys, *dst = other;
    for (int p = 0; p < passes; p++) {
        size_t next[256];
        size_t sum = 0;
        for (int v = 0; v < 256; v++) {
            next[v] = sum;
            sum += count[p][v];
        }
        // With an odd number of passes the last one lands in the scratch
        // array and the copy back below undoes the map instead.
        const bool last = p == passes - 1 && dst == keys;
        distribute_as(p == 0, last, src, dst, lane, n, 8 * used[p], next);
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
    if (!grouped)
        return;

    // The entries now run in order of their leading bytes; each group that
    // shares them is ordered by the bytes below: by insertion when it is
    // short, else by the same method on the group alone.
    const int cut = 8 * used[0];
    size_t lo = 0;
    uint64_t lead = to_key(keys[0]) >> cut;
    for (size_t i = 1; i <= n; i++) {
        uint64_t next_lead = 0;
        if (i < n) {
            next_lead = to_key(keys[i]) >> cut;
            if (next_lead == lead)
                continue;
        }
        const size_t m = i - lo;
        if (m > 1 && m <= kGroupInsertionMax) {
            in_place::insertion_range(a, c, static_cast<int>(lo), static_cast<int>(i));
        } else if (m > 1) {
            const uint64_t rest = differing_bits(keys + lo, m);
            if (rest != 0)
                sort_with(a + lo, from(c, lo), m, rest, scratch);
        }
        lo = i;
        lead = next_lead;
    }
}

// Sorts a[0..n) (no NaN keys) ascending, moving the companion along.
// Returns false, with nothing changed, when the scratch memory is refused
// (alloc stands for malloc; the tests pass one that refuses).
template <class C>
bool sort(double *a, C c, size_t n, void *(*alloc)(size_t) = malloc)
{
    static_assert(sizeof(double) == sizeof(uint64_t), "doubles are 64-bit words");
    if (n < 2)
        return true;
    const uint64_t differ = differing_bits(reinterpret_cast<Word *>(a), n);
    if (differ == 0)
        return true;  // every key has the same bits

    constexpr size_t kCounters = 8 * 256 * sizeof(uint32_t);
    void *memory = alloc(kCounters + n * (sizeof(uint64_t) + Lane<C>::kBytes));
    if (memory == nullptr)
        return false;
    Scratch scratch;
    scratch.count = static_cast<uint32_t(*)[256]>(memory);
    scratch.arrays = static_cast<char *>(memory) + kCounters;
    sort_with(a, c, n, differ, scratch);
    free(memory);
    return true;
}

}  // namespace radix
}  // namespace nuvmath

#endif
