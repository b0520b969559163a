// The in-place ordering behind the full sorts when no scratch memory is at
// hand (small arrays, very large ones, or an allocation that failed): an
// introspective quicksort over a[lo..hi) that never allocates.
//
// Method:
//  - ranges of at most kInsertionMax entries are finished by a bounded
//    insertion sort;
//  - the pivot is the median of three entries (first, middle, last), or for
//    ranges above kNintherMin the median of three such medians, so sorted,
//    reversed and organ-pipe inputs split well;
//  - the partition keeps entries below the pivot left and the rest right,
//    working from both ends in blocks whose misplaced entries are noted
//    without branches and then exchanged in pairs;
//  - runs of keys equal to a pivot cost one linear pass: when the entry just
//    left of a range (which is not above anything in it) equals the chosen
//    pivot, every key equal to it is gathered at the left in one pass and
//    skipped, so a range of few distinct keys shrinks by whole groups;
//  - a partition that leaves fewer than an eighth of the range on one side
//    counts as bad; it exchanges a few entries to break the pattern that
//    caused it, and once a range has seen about log2(n) bad partitions it is
//    finished by heapsort, so the whole sort stays O(n log n) on any input;
//  - the smaller part is sorted by recursion, the larger in the loop: the
//    depth never exceeds log2(n).
//
// Precondition: no key is a NaN (the caller moves NaNs aside first), so "<"
// is a strict weak order and every scan's stopping entry exists; each scan
// still carries an index bound wherever that argument is not local.
#ifndef NUVMATH_SORT_SORT_IN_PLACE_H
#define NUVMATH_SORT_SORT_IN_PLACE_H

#include "sort/companion.h"

namespace nuvmath {
namespace in_place {

constexpr int kInsertionMax = 24;
constexpr int kNintherMin = 128;

template <class C>
inline void swap_entries(double *a, C c, int i, int j)
{
    exchange(a + i, a + j);
    c.swap(i, j);
}

// Insertion sort of a[lo..hi), bounded at lo.
template <class C>
inline void insertion_range(double *a, C c, int lo, int hi)
{
    for (int i = lo + 1; i < hi; i++) {
        double v = a[i];
        if (!(v < a[i - 1]))
            continue;
        typename C::Value w = c.get(i);
        int j = i;
        do {
            a[j] = a[j - 1];
            c.shift(j - 1, j);
            --j;
        } while (j > lo && v < a[j - 1]);
        a[j] = v;
        c.put(j, w);
    }
}

// Orders a[i] <= a[j] <= a[k].
template <class C>
inline void order3(double *a, C c, int i, int j, int k)
{
    if (a[j] < a[i])
        swap_entries(a, c, i, j);
    if (a[k] < a[j]) {
        swap_entries(a, c, j, k);
        if (a[j] < a[i])
            swap_entries(a, c, i, j);
    }
}

// Heapsort of a[lo..hi): the last resort that bounds the running time.
template <class C>
void heapsort_range(double *a, C c, int lo, int hi)
{
    const int n = hi - lo;
    auto sift = [&](int root, int end) {  // heap indices relative to lo
        for (;;) {
            // Formed in a wider type: 2 root + 1 can pass INT_MAX near the end.
            const long long wide = 2LL * root + 1;
            if (wide >= end)
                return;
            int child = static_cast<int>(wide);
            if (child + 1 < end && a[lo + child] < a[lo + child + 1])
                ++child;
            if (!(a[lo + root] < a[lo + child]))
                return;
            swap_entries(a, c, lo + root, lo + child);
            root = child;
        }
    };
    for (int root = n / 2 - 1; root >= 0; --root)
        sift(root, n);
    for (int end = n - 1; end > 0; --end) {
        swap_entries(a, c, lo, lo + end);
        sift(0, end);
    }
}

// With the pivot at a[lo]: entries below it end left of the returned
// position, entries not below it right of it, and the pivot at it.
//
// The range is worked from both ends in blocks of kBlock entries: one pass
// over a block notes, without branching on the comparison, the offsets of
// the entries on the wrong side, and the noted entries of the two blocks are
// exchanged in pairs; a block whose notes are used up is done. This keeps
// the comparisons' outcomes, which on random keys cannot be predicted, out
// of the branches. The fewer than 2 kBlock entries left in the middle are
// partitioned by a plain scan from both ends.
template <class C>
int partition_below_left(double *a, C c, int lo, int hi)
{
    constexpr int kBlock = 64;
    const double pivot = a[lo];
    int l = lo + 1, r = hi - 1;  // the unsettled entries are a[l..r]
    unsigned char off_l[kBlock], off_r[kBlock];
    int num_l = 0, num_r = 0, start_l = 0, start_r = 0;
    while (r - l + 1 >= 2 * kBlock) {
        if (num_l == 0) {
            start_l = 0;
            for (int i = 0; i < kBlock; i++) {
                off_l[num_l] = static_cast<unsigned char>(i);
                num_l += !(a[l + i] < pivot);
            }
        }
        if (num_r == 0) {
            start_r = 0;
            for (int i = 0; i < kBlock; i++) {
                off_r[num_r] = static_cast<unsigned char>(i);
                num_r += a[r - i] < pivot;
            }
        }
        const int num = num_l < num_r ? num_l : num_r;
        for (int k = 0; k < num; k++)
            swap_entries(a, c, l + off_l[start_l + k], r - off_r[start_r + k]);
        num_l -= num;
        num_r -= num;
        start_l += num;
        start_r += num;
        if (num_l == 0)
            l += kBlock;
        if (num_r == 0)
            r -= kBlock;
    }
    // Everything left of l is below the pivot, everything right of r not.
    int i = l, j = r;
    for (;;) {
        while (i <= j && a[i] < pivot)
            ++i;
        while (i <= j && !(a[j] < pivot))
            --j;
        if (i >= j)
            break;
        swap_entries(a, c, i, j);
        ++i;
        --j;
    }
    swap_entries(a, c, lo, i - 1);
    return i - 1;
}

// With the pivot at a[lo] and no entry of the range below it: gathers the
// entries equal to it at the left and returns the end of that group.
template <class C>
int gather_equal_left(double *a, C c, int lo, int hi)
{
    const double pivot = a[lo];
    int i = lo, j = hi;
    do
        --j;
    while (j > lo && pivot < a[j]);
    do
        ++i;
    while (i <= j && !(pivot < a[i]));
    while (i < j) {
        swap_entries(a, c, i, j);
        do
            --j;
        while (pivot < a[j]);
        do
            ++i;
        while (!(pivot < a[i]));
    }
    // a[lo..j] are all equal to the pivot, a[j+1..hi) above it.
    return j + 1;
}

template <class C>
void sort_range(double *a, C c, int lo, int hi, int bad_left, bool leftmost)
{
    for (;;) {
        const int size = hi - lo;
        if (size <= kInsertionMax) {
            insertion_range(a, c, lo, hi);
            return;
        }
        const int mid = lo + size / 2;
        if (size > kNintherMin) {
            order3(a, c, lo, mid, hi - 1);
            order3(a, c, lo + 1, mid - 1, hi - 2);
            order3(a, c, lo + 2, mid + 1, hi - 3);
            order3(a, c, mid - 1, mid, mid + 1);
            swap_entries(a, c, lo, mid);
        } else {
            order3(a, c, mid, lo, hi - 1);  // the median lands at lo
        }

        // The entry before a range that is not the leftmost is not above any
        // entry of the range; if it equals the pivot, nothing here is below
        // the pivot, and the keys equal to it are done.
        if (!leftmost && !(a[lo - 1] < a[lo])) {
            lo = gather_equal_left(a, c, lo, hi);
            continue;
        }

        const int p = partition_below_left(a, c, lo, hi);
        const int left = p - lo, right = hi - p - 1;
        if (left < size / 8 || right < size / 8) {
            if (--bad_left <= 0) {
                heapsort_range(a, c, lo, hi);
                return;
            }
            // Move a few entries of each side away from its ends, so that a
            // pattern that fooled the median choice does not repeat.
            if (left >= kInsertionMax) {
                swap_entries(a, c, lo, lo + left / 4);
                swap_entries(a, c, p - 1, p - left / 4);
            }
            if (right >= kInsertionMax) {
                swap_entries(a, c, p + 1, p + 1 + right / 4);
                swap_entries(a, c, hi - 1, hi - right / 4);
            }
        }
        if (left < right) {
            sort_range(a, c, lo, p, bad_left, leftmost);
            lo = p + 1;
            leftmost = false;
        } else {
            sort_range(a, c, p + 1, hi, bad_left, false);
            hi = p;
        }
    }
}

// Number of bad partitions a range may see before heapsort takes over.
inline int bad_partition_allowance(int n)
{
    int k = 0;
    while (n > 1) {
        n >>= 1;
        ++k;
    }
    return k;
}

// Sorts a[0..n) (no NaN keys) in place, moving the companion along.
template <class C>
void sort(double *a, C c, int n)
{
    if (n > 1)
        sort_range(a, c, 0, n, bad_partition_allowance(n), true);
}

}  // namespace in_place
}  // namespace nuvmath

#endif
