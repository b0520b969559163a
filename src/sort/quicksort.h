// The quicksort family in one place: a partial quicksort that leaves ranges of
// at most 16 entries alone, and the insertion sort that finishes the job. Both
// are written once, over a companion policy (sort/companion.h) that says
// whether and how the entry paired with each key moves: not at all, an array
// of pointers, or an array of doubles.
#ifndef NUVMATH_SORT_QUICKSORT_H
#define NUVMATH_SORT_QUICKSORT_H

#include "sort/companion.h"

#include <stdlib.h>
#include <time.h>

namespace nuvmath {

// The pivot draw of one sort call: every partition step seeds the C library's
// generator from the clock and takes its first value. A step that reads the
// same clock value as the step before it would seed identically and draw the
// same number, so that number is reused; rand's state afterwards is exactly
// what the repeated srand and rand calls would leave.
class PivotDraw {
public:
    int next()
    {
        time_t now = time(NULL);
        if (!drawn_ || now != clock_) {
            srand(static_cast<unsigned>(now));
            value_ = rand();
            clock_ = now;
            drawn_ = true;
        }
        return value_;
    }

private:
    time_t clock_ = 0;
    int value_ = 0;
    bool drawn_ = false;
};

// Partitions a[lo..hi] about the value at a clock-drawn position, then sorts
// the smaller part by recursion and carries on with the larger in this loop,
// so the depth never exceeds log2 of the range length.
template <class C>
void partial_quicksort_range(double *a, C c, int lo, int hi, PivotDraw &draw)
{
    // The span is taken in a wider type so that no pair of int bounds can
    // overflow it; ranges of 16 entries or fewer are left alone.
    while (static_cast<long long>(hi) - lo >= 16) {
        int mid = static_cast<int>((static_cast<long long>(lo) + hi) / 2);
        exchange(a + lo, a + mid);
        c.swap(lo, mid);

        double w = static_cast<double>(hi - lo);
        int r = draw.next();
        // r <= 2147483647, the largest value of rand, so lo <= k <= hi.
        int k = lo + static_cast<int>(static_cast<double>(r) * w / 2147483647.0);
        double pivot = a[k];

        int i = lo, j = hi + 1;
        // The first upward scan is the only one without a sentinel: when k is
        // lo and the former middle entry now at lo is the largest of the range,
        // nothing inside the range stops it. It stops at hi + 1 without reading
        // there; the downward scan then stops at hi and the right part is empty.
        // Every later upward scan stops at the latest on the entry just
        // exchanged to position j, which is not below the pivot.
        do
            ++i;
        while (i <= hi && pivot > a[i]);
        for (;;) {
            // Stops on a value not above the pivot: the pivot itself before the
            // first exchange (at k, or at lo when k is lo), the entry exchanged
            // to position i after it.
            do
                --j;
            while (a[j] > pivot);
            if (j <= i)
                break;
            exchange(a + i, a + j);
            c.swap(i, j);
            do
                ++i;
            while (pivot > a[i]);
        }
        exchange(a + lo, a + j);
        c.swap(lo, j);

        // Left part lo..j-1, right part i..hi (position j belongs to the
        // right part when the scans stopped on the same entry).
        if (j - lo < hi - i + 1) {
            partial_quicksort_range(a, c, lo, j - 1, draw);
            lo = i;
        } else {
            partial_quicksort_range(a, c, i, hi, draw);
            hi = j - 1;
        }
    }
}

template <class C>
inline void partial_quicksort_with(double *a, C c, int lo, int hi)
{
    PivotDraw draw;
    partial_quicksort_range(a, c, lo, hi, draw);
}

// Straight insertion of a[1..n-1] into the sorted prefix; the strict test
// keeps entries with equal keys in their order.
template <class C>
inline void insertion_sort_with(double *a, C c, int n)
{
    for (int i = 1; i < n; i++) {
        double v = a[i];
        typename C::Value w = c.get(i);
        int j = i;
        while (j > 0 && a[j - 1] > v) {
            a[j] = a[j - 1];
            c.shift(j - 1, j);
            --j;
        }
        a[j] = v;
        c.put(j, w);
    }
}

}  // namespace nuvmath

#endif
