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
// searched nor tested.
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

template <class Companion>
void eliminate(double a[][N], const Companion &c, bool exchange_whole_rows)
{
    for (int k = 0; k < N - 1; k++) {
        int p = k;
        double largest = fabs(a[k][k]);
        for (int i = k + 1; i < N; i++)
            if (fabs(a[i][k]) > largest) {
                largest = fabs(a[i][k]);
                p = i;
            }
        if (largest == 0.0)
            nuvmath::fatal_stderr("Matrix A is singular (at k=%d).\n", k);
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
    eliminate(a, Vector{b}, false);
    back_substitute(a, 1, [b](int i, int) -> double & { return b[i]; });
}

void mipp(double a[][5], double ainv[][5])
{
    for (int i = 0; i < N; i++)
        for (int j = 0; j < N; j++)
            ainv[i][j] = i == j ? 1.0 : 0.0;
    eliminate(a, Inverse{ainv}, false);
    back_substitute(a, N, [ainv](int i, int j) -> double & { return ainv[i][j]; });
}

void lupp(double a[][5], int *perm)
{
    for (int i = 0; i < N; i++)
        perm[i] = i;
    eliminate(a, Permutation{perm}, true);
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
