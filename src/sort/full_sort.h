// The full sorts (quicksort, quicksort2, quicksort2d): one template over the
// companion policy of quicksort.h.
//
// What a caller sees: a[0..n) ends in ascending order with every companion
// entry still beside its key; among equal keys the companions' order is not
// fixed. Up to 16 entries the sort is the plain, stable insertion sort and
// touches nothing else. From 17 entries on, the host's rand() sequence
// afterwards is the one left by srand(time(NULL)) and one rand(), the state
// the clock-seeded pivot draws of the partial quicksort leave behind; the
// ordering itself uses no random numbers.
//
// Method, for 17 entries or more:
//  1. NaN keys are moved to the end (they are unordered, so any place is as
//     good, and the end keeps every scan below free of them); the rest is
//     sorted.
//  2. One scan finds arrays already ascending (done) or descending (one
//     reversal).
//  3. Otherwise the radix sort of radix_sort.h orders the keys by their bits
//     when the array is long enough for its passes to pay and short enough
//     that its scratch copy stays moderate; the in-place introsort of
//     sort_in_place.h takes every other case, and any case where the
//     scratch memory is refused.
#ifndef NUVMATH_SORT_FULL_SORT_H
#define NUVMATH_SORT_FULL_SORT_H

#include "sort/quicksort.h"
#include "sort/radix_sort.h"
#include "sort/sort_in_place.h"

#include <stdlib.h>
#include <time.h>

namespace nuvmath {
namespace full_sort {

// The insertion sort alone up to this many entries.
constexpr int kInsertionOnlyMax = 16;
// The radix sort from this many entries (below, the in-place sort is faster:
// the radix sort's fixed cost is its 2048 counters and at least one pass per
// distinct byte) ...
constexpr int kRadixMin = 1024;
// ... up to this many (2^26 entries: 512 MiB of scratch keys, as much again
// for a companion); beyond, the sort stays in place rather than double the
// memory of an array that large.
constexpr int kRadixMax = 1 << 26;

enum class Path { InPlace, Radix };

// Moves the NaN keys (with their companions) to the end of a[0..n) and
// returns how many entries are not NaN.
template <class C>
int move_nans_to_end(double *a, C c, int n)
{
    bool any = false;
    for (int i = 0; i < n; i++)
        any |= a[i] != a[i];
    if (!any)
        return n;
    int i = 0, j = n - 1;
    for (;;) {
        while (i <= j && a[i] == a[i])
            ++i;
        while (j > i && a[j] != a[j])
            --j;
        if (i >= j)
            break;
        in_place::swap_entries(a, c, i, j);
    }
    // Everything before i is a number, everything from i on a NaN.
    return i;
}

enum class Run { Ascending, Descending, Mixed };

// Whether a[0..n) (no NaNs) is already ascending, or descending. Each test
// runs over blocks without an early exit inside, so that it vectorises, and
// stops at the first block that settles it.
inline Run find_run(const double *a, int n)
{
    constexpr int kBlock = 256;
    bool down = false, up = false;
    for (int i = 1; i < n && !(down && up);) {
        const int end = n - i < kBlock ? n : i + kBlock;
        for (int k = i; k < end; k++) {
            down |= a[k] < a[k - 1];
            up |= a[k - 1] < a[k];
        }
        i = end;
    }
    if (!down)
        return Run::Ascending;
    return up ? Run::Mixed : Run::Descending;
}

template <class C>
void reverse(double *a, C c, int n)
{
    for (int i = 0, j = n - 1; i < j; i++, j--)
        in_place::swap_entries(a, c, i, j);
}

inline Path path_for(int n) { return n >= kRadixMin && n <= kRadixMax ? Path::Radix : Path::InPlace; }

// Orders a[0..n) as described above, on the given path, without touching
// the C library's generator.
template <class C>
void order(double *a, C c, int n, Path path)
{
    const int m = move_nans_to_end(a, c, n);
    switch (find_run(a, m)) {
    case Run::Ascending: return;
    case Run::Descending: reverse(a, c, m); return;
    case Run::Mixed: break;
    }
    if (path == Path::Radix && radix::sort(a, c, static_cast<size_t>(m)))
        return;
    in_place::sort(a, c, m);
}

template <class C>
void sort(double *a, C c, int n)
{
    if (n <= kInsertionOnlyMax) {
        insertion_sort_with(a, c, n);
        return;
    }
    order(a, c, n, path_for(n));
    // The host's generator ends as the clock-seeded pivot draws leave it.
    srand(static_cast<unsigned>(time(NULL)));
    rand();
}

}  // namespace full_sort
}  // namespace nuvmath

#endif
