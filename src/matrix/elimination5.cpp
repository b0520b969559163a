// Gaussian elimination with partial pivoting for systems of order five on
// plain 5 x 5 arrays (rows of five doubles, no row pointers): solve, invert,
// factor P·A = L·U, and solve with those factors.
//
// One elimination serves gepp, mipp and lupp; they differ only in what rides
// along with the row exchanges and the row operations (the right-hand side,
// the growing inverse, or the permutation) and in whether the exchange covers
// the multipliers already stored left of the pivot column (lupp, so that they
// form a consistent L) or only columns k .. 4 (gepp, mipp). The pivot is the
// first largest magnitude in the column; the last pivot a[4][4] is neither
// searched nor tested. A zero pivot column is fatal; where a host's error
// handler takes it and returns, the result (gepp's b, mipp's ainv, lupp's
// factors in a) becomes all NaN and the routine returns at once.
#include "nuvmath.h"
#include "common/fail.h"

#include <math.h>

namespace {

constexpr int N = 5;

// Companions of the elimination.
struct Vector {  // gepp: one right-hand side
    double *b;
    void swap(int p, int k) const { double t = b[p]; b[p] = b[k]; b[k] = t; }
    void eliminate(int i, int k, double f) const { b[i] = b[i] - f * b[k]; }
};

struct Inverse {  // mipp: five right-hand sides, the identity to start with
    double (*x)[N];
    void swap(int p, int k) const
    {
        for (int j = 0; j < N; j++) {
            double t = x[p][j];
            x[p][j] = x[k][j];
            x[k][j] = t;
        }
    }
    void eliminate(int i, int k, double f) const
    {
        for (int j = 0; j < N; j++)
            x[i][j] = x[i][j] - f * x[k][j];
    }
};

struct Permutation {  // lupp: the row numbers only
    int *perm;
    void swap(int p, int k) const { int t = perm[p]; perm[p] = perm[k]; perm[k] = t; }
    void eliminate(int, int, double) const {}
};

// Returns false after a zero pivot column that a host's error handler took
// (without one the process ends there).
template <class Companion>
bool eliminate(double a[][N], const Companion &c, bool exchange_whole_rows, const char *routine)
{
    for (int k = 0; k < N - 1; k++) {
        int p = k;
        double largest = fabs(a[k][k]);
        for (int i = k + 1; i < N; i++)
            if (fabs(a[i][k]) > largest) {
                largest = fabs(a[i][k]);
                p = i;
            }
        if (largest == 0.0) {
            nuvmath::fatal_stderr(routine, nuvmath_error_zero_pivot_column, "Matrix A is singular (at k=%d).\n", k);
            return false;
        }
        if (p != k) {
            for (int j = exchange_whole_rows ? 0 : k; j < N; j++) {
                double t = a[p][j];
                a[p][j] = a[k][j];
                a[k][j] = t;
            }
            c.swap(p, k);
        }
        for (int i = k + 1; i < N; i++) {
            a[i][k] = a[i][k] / a[k][k];
            for (int j = k + 1; j < N; j++)
                a[i][j] = a[i][j] - a[i][k] * a[k][j];
            c.eliminate(i, k, a[i][k]);
        }
    }
    return true;
}

// What a failed elimination leaves in its result under an error handler.
void fill_nan(double *x, int count)
{
    for (int i = 0; i < count; i++)
        x[i] = nuvmath::failed_value();
}

// Back-substitution with U, for k = 4 down to 0, on each of the cols
// independent columns of the right-hand side x, reached as x(row, column).
template <class At>
void back_substitute(const double a[][N], int cols, At x)
{
    for (int k = N - 1; k >= 0; k--)
        for (int c = 0; c < cols; c++) {
            for (int j = k + 1; j < N; j++)
                x(k, c) = x(k, c) - a[k][j] * x(j, c);
            x(k, c) = x(k, c) / a[k][k];
        }
}

}  // namespace

extern "C" {

void gepp(double a[][5], double *b)
{
    if (!eliminate(a, Vector{b}, false, "gepp")) {
        fill_nan(b, N);
        return;
    }
    back_substitute(a, 1, [b](int i, int) -> double & { return b[i]; });
}

void mipp(double a[][5], double ainv[][5])
{
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++)
            ainv[i][j] = i == j ? 1.0 : 0.0;
    if (!eliminate(a, Inverse{ainv}, false, "mipp")) {
        fill_nan(ainv[0], N * N);
        return;
    }
    back_substitute(a, N, [ainv](int i, int j) -> double & { return ainv[i][j]; });
}

void lupp(double a[][5], int *perm)
{
    for (int i = 0; i < N; i++)
        perm[i] = i;
    if (!eliminate(a, Permutation{perm}, true, "lupp"))
        fill_nan(a[0], N * N);
}

void sslu(double a[][5], int *perm, double *b)
{
    double t[N];
    for (int i = 0; i < N; i++)
        t[i] = b[perm[i]];
    for (int i = 0; i < N; i++)
        b[i] = t[i];
    for (int k = 0; k < N - 1; k++)
        for (int i = k + 1; i < N; i++)
            b[i] = b[i] - a[i][k] * b[k];
    back_substitute(a, 1, [b](int i, int) -> double & { return b[i]; });
}

}  // extern "C"
