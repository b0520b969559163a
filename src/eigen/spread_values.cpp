// Eigenvalues and singular values of matrices outside the safe range, by
// GSL's reductions and bisection, block by block (eigen/spread_values.h).
#include "eigen/spread_values.h"
#include "common/counted_alloc.h"
#include "common/scratch_or_fail.h"
#include "eigen/bisection.h"
#include "eigen/gsl_view.h"
#include "eigen/safe_range.h"

#include <gsl/gsl_linalg.h>
#include <gsl/gsl_sort.h>

#include <math.h>
#include <stddef.h>
#include <stdlib.h>

namespace nuvmath {

namespace {

// Each block's frame: its largest element at 2^(kFrameTop - bits of its
// order), so that the reduced matrix's Gershgorin bound stays below 2^964
// and a pivot of a Sturm count that overflows is 2^60 beyond every other
// quantity (its limit, infinity, changes nothing that counts).
constexpr int kFrameTop = 960;

int bits_of(int n)
{
    int bits = 0;
    for (unsigned m = static_cast<unsigned>(n); m != 0; m >>= 1)
        bits++;
    return bits;
}

int root(int *parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Element (i, j) of the block as it is read: the lower triangle mirrored for
// a symmetric block.
double element(const double *block, int n, bool lower, ptrdiff_t i, ptrdiff_t j)
{
    return lower && j > i ? block[j * n + i] : block[i * n + j];
}

// The blocks that the non-zero off-diagonal elements couple: order[] the
// indices block after block, start[b] .. start[b + 1] block b's; returns the
// number of blocks. ints holds 4n + 1.
int couple(const double *block, int n, bool lower, int *ints, int *&order, int *&start)
{
    int *parent = ints, *label = ints + n;
    order = ints + 2 * n;
    for (int i = 0; i < n; i++)
        parent[i] = i;
    for (ptrdiff_t i = 0; i < n; i++)
        for (ptrdiff_t j = 0; j < i; j++)
            if (block[i * n + j] != 0.0 || (!lower && block[j * n + i] != 0.0)) {
                int ri = root(parent, static_cast<int>(i)), rj = root(parent, static_cast<int>(j));
                if (ri != rj)
                    parent[ri > rj ? ri : rj] = ri > rj ? rj : ri;
            }
    int count = 0;
    for (int i = 0; i < n; i++)
        label[i] = -1;
    for (int i = 0; i < n; i++) {
        int r = root(parent, i);
        if (label[r] < 0)
            label[r] = count++;
        label[i] = label[r];
    }
    start = ints + 3 * n;  // block sizes, then offsets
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
    return count;
}

bool all_finite(const double *x, int count)
{
    for (int i = 0; i < count; i++)
        if (!(fabs(x[i]) < INFINITY))
            return false;
    return true;
}

// The values of the n x n block, block by block: for each block of m >= 2,
// the m x m copy scaled by 2^k into g (largest element at 2^(kFrameTop -
// bits of m)), handed to reduce(g, m, scratch, out), which puts the block's
// values in its frame into out (false: not finite). Each value is kept with
// the logarithm of its magnitude (from the frame); the whole is then ordered
// ascending.
template <class Reduce>
int block_values(const double *block, int n, bool lower, Spread &out_values, const char *routine, Reduce reduce)
{
    for (ptrdiff_t i = 0; i < n; i++)
        for (ptrdiff_t j = 0; j < (lower ? i + 1 : n); j++)
            if (!(fabs(block[i * n + j]) < INFINITY))
                return 0;
    int *ints = alloc_ints(5 * n + 1, routine);
    double *g = ints == NULL ? NULL : alloc_squares(n, 1, routine);
    double *scratch = g == NULL ? NULL : alloc_doubles(9 * n, routine);
    if (scratch == NULL) {
        free(g);
        free(ints);
        return -1;
    }
    double *out = scratch + 7 * n, *logs = scratch + 8 * n;
    int *order, *start, *rank = ints + 4 * n + 1;
    const int count = couple(block, n, lower, ints, order, start);
    bool ok = true;
    for (int c = 0; c < count && ok; c++) {
        const int s = start[c], m = start[c + 1] - s;
        double top = 0.0;
        for (ptrdiff_t r = 0; r < m; r++)
            for (ptrdiff_t q = 0; q < m; q++) {
                double x = element(block, n, lower, order[s + r], order[s + q]);
                g[r * m + q] = x;
                top = fmax(top, fabs(x));
            }
        if (m == 1) {
            out[s] = lower ? g[0] : fabs(g[0]);
            logs[s] = 0.0;
            add_log_magnitudes(out + s, 1, 0, logs[s]);
            continue;
        }
        const int k = kFrameTop - bits_of(m) - ilogb(top);
        for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(m) * m; i++)
            g[i] = ldexp(g[i], k);
        ok = reduce(g, m, scratch, out + s);
        if (!ok)
            break;
        for (int i = 0; i < m; i++) {
            logs[s + i] = 0.0;
            add_log_magnitudes(out + s + i, 1, k, logs[s + i]);
        }
        scale_back(out + s, m, k);
    }
    if (ok) {
        // Ascending by value, the logarithms along (ties in place: values
        // that overflow or underflow once scaled back).
        for (int i = 0; i < n; i++) {
            int p = i;
            while (p > 0 && out[rank[p - 1]] > out[i]) {
                rank[p] = rank[p - 1];
                p--;
            }
            rank[p] = i;
        }
        for (int i = 0; i < n; i++) {
            out_values.value[i] = out[rank[i]];
            out_values.log[i] = logs[rank[i]];
        }
    }
    free(scratch);
    free(g);
    free(ints);
    return ok ? 1 : 0;
}

}  // namespace

int spread_eigenvalues(const double *block, int n, Spread &values, const char *routine)
{
    auto reduce = [](double *g, int m, double *scratch, double *out) {
        double *tau = scratch, *diag = scratch + m, *sub = scratch + 2 * m;
        gsl_matrix_view a = square_view(g, m);
        gsl_vector_view t = gsl_vector_view_array(tau, gsl_size(m - 1));
        gsl_vector_view d = vector_view(diag, m);
        gsl_vector_view e = gsl_vector_view_array(sub, gsl_size(m - 1));
        gsl_linalg_symmtd_decomp(&a.matrix, &t.vector);
        gsl_linalg_symmtd_unpack_T(&a.matrix, &d.vector, &e.vector);
        if (!all_finite(diag, m) || !all_finite(sub, m - 1))
            return false;
        tridiagonal_eigenvalues(diag, sub, m, 0, m, out);
        return true;
    };
    return block_values(block, n, true, values, routine, reduce);
}

int spread_singular_values(const double *block, int n, Spread &values, const char *routine)
{
    auto reduce = [](double *g, int m, double *scratch, double *out) {
        double *tau_u = scratch, *tau_v = scratch + m, *diag = scratch + 2 * m, *super = scratch + 3 * m;
        double *off = scratch + 4 * m;  // 2m - 1 of the Golub-Kahan form
        gsl_matrix_view a = square_view(g, m);
        gsl_vector_view tu = vector_view(tau_u, m);
        gsl_vector_view tv = gsl_vector_view_array(tau_v, gsl_size(m - 1));
        gsl_vector_view d = vector_view(diag, m);
        gsl_vector_view f = gsl_vector_view_array(super, gsl_size(m - 1));
        gsl_linalg_bidiag_decomp(&a.matrix, &tu.vector, &tv.vector);
        gsl_linalg_bidiag_unpack_B(&a.matrix, &d.vector, &f.vector);
        if (!all_finite(diag, m) || !all_finite(super, m - 1))
            return false;
        for (int i = 0; i < m; i++) {
            off[2 * i] = diag[i];
            if (i + 1 < m)
                off[2 * i + 1] = super[i];
        }
        tridiagonal_eigenvalues(nullptr, off, 2 * m, m, m, out);
        for (int i = 0; i < m; i++)
            out[i] = fabs(out[i]);
        return true;
    };
    return block_values(block, n, false, values, routine, reduce);
}

}  // namespace nuvmath

namespace nuvmath {

bool may_have_lost(const double *values, int n)
{
    for (int i = 0; i < n; i++)
        if (values[i] == 0.0 || !(fabs(values[i]) < INFINITY))
            return true;
    return false;
}

bool Spread::alloc(int n, const char *routine)
{
    value = alloc_doubles(2 * n, routine);
    rank = value == NULL ? NULL : alloc_ints(n, routine);
    if (rank == NULL)
        return false;
    log = value + n;
    return true;
}

Spread::~Spread()
{
    free(value);
    free(rank);
}

bool Spread::take_if_lost(double *values, int n, double *logs, bool descending)
{
    // The given values' ranks, ascending; equal values in place order, or
    // in reverse for a descending array, so that the array stays in order.
    for (int t = 0; t < n; t++) {
        const int i = descending ? n - 1 - t : t;
        int p = t;
        while (p > 0 && values[rank[p - 1]] > values[i]) {
            rank[p] = rank[p - 1];
            p--;
        }
        rank[p] = i;
    }
    bool lost = false;
    for (int r = 0; r < n; r++) {
        const double given = values[rank[r]];
        lost = lost || !(fabs(given) < INFINITY) || (given == 0.0 && value[r] != 0.0);
    }
    if (!lost)
        return false;
    double sum = 0.0;
    for (int r = 0; r < n; r++) {
        values[rank[r]] = value[r];
        sum += log[r];
    }
    if (logs != nullptr)
        *logs = sum;
    return true;
}

}  // namespace nuvmath
