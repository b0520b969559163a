#include "eigen/safe_range.h"
#include "common/counted_alloc.h"
#include "common/fail.h"
#include "common/scratch_or_fail.h"

#include <errno.h>
#include <float.h>
#include <math.h>
#include <stddef.h>
#include <stdlib.h>

namespace nuvmath {

namespace {

const double kLowest = 0x1p-300;  // 2^kSafeLow
const double kHighest = 0x1p150;  // 2^kSafeHigh

static_assert(kSafeLow == -300 && kSafeHigh == 150, "the constants above are the safe range");

// Calls f(element, i, j) for the part of the block the rule looks at.
template <class F>
void for_each(double *block, int n, Part part, F f)
{
    for (ptrdiff_t i = 0; i < n; i++) {
        ptrdiff_t end = part == Part::lower ? i + 1 : n;
        for (ptrdiff_t j = 0; j < end; j++)
            f(block[i * n + j], i, j);
    }
}

bool finite_non_zero(double x) { return x != 0.0 && fabs(x) < INFINITY; }

bool inside_safe_range(double *block, int n, Part part)
{
    bool outside = false;
    for_each(block, n, part, [&](double &x, ptrdiff_t, ptrdiff_t) {
        double m = fabs(x);
        outside = outside || (finite_non_zero(x) && (m < kLowest || m > kHighest));
    });
    return !outside;
}

int root(int *parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Orders the positions at[0 .. count) of the block by the magnitude of
// their elements, largest first (a heap sort: no allocation, no recursion).
void sort_by_magnitude(const double *block, int *at, int count)
{
    // less: an order in which the larger magnitude comes first.
    auto less = [&](int a, int b) { return fabs(block[at[a]]) > fabs(block[at[b]]); };
    auto sift = [&](int top, int end) {
        for (;;) {
            int child = 2 * top + 1;
            if (child >= end)
                return;
            if (child + 1 < end && less(child, child + 1))
                child++;
            if (!less(top, child))
                return;
            int t = at[top];
            at[top] = at[child];
            at[child] = t;
            top = child;
        }
    };
    for (int i = count / 2 - 1; i >= 0; i--)
        sift(i, count);
    for (int end = count - 1; end > 0; end--) {
        int t = at[0];
        at[0] = at[end];
        at[end] = t;
        sift(0, end);
    }
}

}  // namespace

Blocks::~Blocks() { free(storage); }

int *alloc_ints(int count, const char *routine)
{
    int *p = static_cast<int *>(malloc_count(count, sizeof(int)));
    if (p == NULL)
        alloc_fail(routine, "\n ERROR: Failure to allocate array in %s(): (%d)\n", routine, count);
    return p;  // NULL only when a handler returned
}

double *alloc_squares(int n, int squares, const char *routine)
{
    int count;
    if (!int_product(n, n, &count) || !int_product(count, squares, &count)) {
        alloc_fail(routine, "\n ERROR: Failure to allocate array in %s(): (%d)\n", routine, count);
        return NULL;
    }
    return alloc_doubles(count, routine);
}

bool split_into_blocks(double *block, int n, Part part, int floor, bool cut_diagonal, Blocks &b, const char *routine)
{
    // Rule 1 cuts below 2^(floor - 149) of the row's or column's largest,
    // rule 3 below 2^floor once the block is scaled.
    const double row_cut = ldexp(1.0, floor - (kSafeHigh - 1)), lowest = ldexp(1.0, floor);
    b.count = 0;
    b.k = 0;
    if (inside_safe_range(block, n, part))
        return true;
    int *ints = alloc_ints(5 * n + 1, routine);
    double *sizes = ints == NULL ? NULL : alloc_doubles(3 * n, routine);
    if (sizes == NULL) {  // a handler took the failure: the block is as it was
        free(ints);
        return false;
    }
    int *parent = ints, *label = ints + n, *order = ints + 2 * n, *start = ints + 3 * n, *scale = ints + 4 * n + 1;
    double *row = sizes, *col = sizes + n, *top = sizes + 2 * n;
    const bool symmetric = part == Part::lower;

    // Rule 1, against the largest kept finite element of each row and column
    // (of the symmetric matrix, whose row j is its column j): the elements
    // are decided from the largest down, so that an element cut does not
    // count for the smaller ones after it. Nothing is cut where no element
    // lies below the fraction of its row's and column's largest of all.
    auto grow = [&](ptrdiff_t i, ptrdiff_t j, double m) {
        row[i] = fmax(row[i], m);
        col[j] = fmax(col[j], m);
        if (symmetric) {
            row[j] = fmax(row[j], m);
            col[i] = fmax(col[i], m);
        }
    };
    for (int i = 0; i < n; i++)
        row[i] = col[i] = 0.0;
    int offdiagonal = 0;
    for_each(block, n, part, [&](double &x, ptrdiff_t i, ptrdiff_t j) {
        if (fabs(x) < INFINITY)
            grow(i, j, fabs(x));
        offdiagonal += i != j && finite_non_zero(x);
    });
    bool candidates = false;
    for_each(block, n, part, [&](double &x, ptrdiff_t i, ptrdiff_t j) {
        candidates = candidates || (i != j && finite_non_zero(x) && fabs(x) < row_cut * fmax(row[i], col[j]));
    });
    if (candidates) {
        int *at = alloc_ints(offdiagonal, routine);
        if (at == NULL) {
            free(sizes);
            free(ints);
            return false;
        }
        int count = 0;
        for_each(block, n, part, [&](double &x, ptrdiff_t i, ptrdiff_t j) {
            if (i != j && finite_non_zero(x))
                at[count++] = static_cast<int>(i * n + j);
        });
        sort_by_magnitude(block, at, count);
        for (int i = 0; i < n; i++) {
            double m = fabs(block[static_cast<ptrdiff_t>(i) * n + i]);
            row[i] = col[i] = m < INFINITY ? m : 0.0;
        }
        for (int e = 0; e < count; e++) {
            const ptrdiff_t i = at[e] / n, j = at[e] % n;
            double &x = block[at[e]];
            if (fabs(x) < row_cut * fmax(row[i], col[j]))
                x = 0.0;
            else
                grow(i, j, fabs(x));
        }
        free(at);
    }
    // Rules 2 and 3: the blocks, each one's scale, and the cuts that scale
    // shows; again until nothing more is cut.
    int count;
    for (;;) {
        for (int i = 0; i < n; i++) {
            parent[i] = i;
            label[i] = -1;
        }
        for_each(block, n, part, [&](double &x, ptrdiff_t i, ptrdiff_t j) {
            if (i != j && x != 0.0) {  // NaN couples too
                int ri = root(parent, static_cast<int>(i)), rj = root(parent, static_cast<int>(j));
                if (ri != rj)
                    parent[ri > rj ? ri : rj] = ri > rj ? rj : ri;
            }
        });
        count = 0;
        for (int i = 0; i < n; i++) {
            int r = root(parent, i);
            if (label[r] < 0)
                label[r] = count++;
            label[i] = label[r];
        }
        // The largest finite element of each block and whether it has any
        // outside the safe range; a block inside it is left unscaled.
        for (int c = 0; c < count; c++) {
            top[c] = 0.0;
            scale[c] = 0;
        }
        for_each(block, n, part, [&](double &x, ptrdiff_t i, ptrdiff_t) {
            if (finite_non_zero(x)) {
                double m = fabs(x);
                top[label[i]] = fmax(top[label[i]], m);
                if (m < kLowest || m > kHighest)
                    scale[label[i]] = 1;
            }
        });
        // frame[c]: the power of two that brings block c's largest element
        // into [2^149, 2^150), by which its elements are judged whether or
        // not the block is scaled (order[] serves until the end).
        int *frame = order;
        for (int c = 0; c < count; c++) {
            frame[c] = top[c] > 0.0 ? kSafeHigh - 1 - ilogb(top[c]) : 0;
            scale[c] = scale[c] ? frame[c] : 0;
        }
        // Off-diagonal elements first; a diagonal one (where asked) only
        // once no off-diagonal one is cut, so that it still counts when its
        // couplings are cut and it becomes a block of its own.
        bool cut = false;
        for_each(block, n, part, [&](double &x, ptrdiff_t i, ptrdiff_t j) {
            if (i != j && finite_non_zero(x) && fabs(ldexp(x, frame[label[i]])) < lowest) {
                x = 0.0;
                cut = true;
            }
        });
        if (!cut)
            break;
    }
    // Where asked (the Golub-Reinsch SVD, which does not always converge
    // with one), a diagonal element of a block of two or more that, in the
    // block's frame, is subnormal, or lies below 2^floor and below
    // 2^(floor - 149) of the largest off-diagonal element of its row or
    // column (the first rule's test). It moves no singular value by more
    // than 2^floor in that frame, 2^(floor - 149) of the block's largest,
    // and the second kind no more than that fraction of its row's or
    // column's size either.
    if (cut_diagonal) {
        for (int c = 0; c <= count; c++)
            start[c] = 0;
        for (int i = 0; i < n; i++) {
            start[label[i]]++;
            row[i] = col[i] = 0.0;
        }
        for_each(block, n, part, [&](double &x, ptrdiff_t i, ptrdiff_t j) {
            if (i != j && fabs(x) < INFINITY) {
                row[i] = fmax(row[i], fabs(x));
                col[j] = fmax(col[j], fabs(x));
            }
        });
        for (ptrdiff_t i = 0; i < n; i++) {
            double &x = block[i * n + i];
            if (start[label[i]] < 2 || !finite_non_zero(x))
                continue;
            const double m = fabs(ldexp(x, order[label[i]]));  // in the block's frame
            if (m < DBL_MIN || (m < lowest && fabs(x) < row_cut * fmax(row[i], col[i])))
                x = 0.0;
        }
    }

    if (count == 1) {
        b.count = 1;
        b.k = scale[0];
        free(sizes);
        free(ints);
        if (b.k != 0)
            for_each(block, n, part, [&](double &x, ptrdiff_t, ptrdiff_t) { x = ldexp(x, b.k); });
        return true;
    }
    for (int c = 0; c <= count; c++)
        start[c] = 0;
    for (int i = 0; i < n; i++)
        start[label[i] + 1]++;
    for (int c = 0; c < count; c++)
        start[c + 1] += start[c];
    for (int i = 0; i < n; i++)
        order[start[label[i]]++] = i;  // start[c] moves to the end of block c ...
    for (int c = count; c > 0; c--)
        start[c] = start[c - 1];  // ... and back
    start[0] = 0;
    free(sizes);
    b.count = count;
    b.order = order;
    b.start = start;
    b.scale = scale;
    b.storage = ints;
    return true;
}

int gather_block(const double *block, int n, Part part, const Blocks &b, int bi, double *out)
{
    const int s = b.start[bi], m = b.start[bi + 1] - s, k = b.scale[bi];
    for (ptrdiff_t r = 0; r < m; r++)
        for (ptrdiff_t c = 0; c < m; c++) {
            ptrdiff_t i = b.order[s + r], j = b.order[s + c];
            double x = part == Part::lower && c > r ? block[j * n + i] : block[i * n + j];
            out[r * m + c] = ldexp(x, k);
        }
    return m;
}

void scale_back(double *v, int n, int k)
{
    if (k == 0)
        return;
    for (int i = 0; i < n; i++)
        v[i] = ldexp(v[i], -k);
}

void add_log_magnitudes(const double *v, int n, int k, double &sum)
{
    // ln 2 in two parts: the high part's 37 bits times any scale |k| < 2^16
    // are exact.
    const double ln2_high = 0x1.62e42fefa0000p-1, ln2_low = 0x1.cf79abc9e3b3ap-40;
    for (int i = 0; i < n; i++)
        sum += k == 0 ? log(fabs(v[i])) : (log(fabs(v[i])) - k * ln2_low) - k * ln2_high;
}

}  // namespace nuvmath
