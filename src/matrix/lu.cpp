// LU decomposition by Crout's method with implicit partial pivoting,
// substitution with the factors, and inversion column by column.
//
// ludcmp follows Crout's order exactly: each element of column j is its input
// value minus the products a[i][k]·a[k][j] for k = 0, 1, ... taken one at a
// time, the pivot is the largest scaled candidate (ties to the later row), and
// the pivot row number carries over from one column to the next when no
// candidate qualifies (a column of NaN candidates). Because of that last rule
// the columns to the right must keep their input values until their turn, so
// the method stays left-looking; what is blocked is the memory access: the
// finished part of column j is gathered into a small stack buffer in pieces,
// and each piece is applied to whole rows, which are read contiguously. Each
// element still receives its subtractions in increasing k, so the results are
// those of the plain loops bit for bit. Accuracy is that of Gaussian
// elimination with partial pivoting on the row-equilibrated matrix.
#include "nuvmath.h"
#include "common/fail.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

constexpr int PIECE = 256;  // doubles of column j gathered at a time

// For rows i in [first, n): a[i][j] -= sum over k in [k0, k0+len) of
// a[i][k]·u[k-k0], one term at a time in increasing k. Four rows are carried
// together only to overlap their independent chains of roundings.
void subtract_piece(double **a, int n, int j, int first, int k0, int len, const double *u)
{
    int i = first;
    for (; i + 4 <= n; i += 4) {
        const double *r0 = a[i] + k0, *r1 = a[i + 1] + k0, *r2 = a[i + 2] + k0, *r3 = a[i + 3] + k0;
        double s0 = a[i][j], s1 = a[i + 1][j], s2 = a[i + 2][j], s3 = a[i + 3][j];
        for (int k = 0; k < len; k++) {
            const double uk = u[k];
            s0 = s0 - r0[k] * uk;
            s1 = s1 - r1[k] * uk;
            s2 = s2 - r2[k] * uk;
            s3 = s3 - r3[k] * uk;
        }
        a[i][j] = s0;
        a[i + 1][j] = s1;
        a[i + 2][j] = s2;
        a[i + 3][j] = s3;
    }
    for (; i < n; i++) {
        const double *r = a[i] + k0;
        double s = a[i][j];
        for (int k = 0; k < len; k++)
            s = s - r[k] * u[k];
        a[i][j] = s;
    }
}

// Crout's sums for column j: rows i < j become U entries (k < i), rows i >= j
// the unscaled candidates (k < j).
void crout_column(double **a, int n, int j)
{
    double u[PIECE];
    for (int k0 = 0; k0 < j; k0 += PIECE) {
        const int k1 = j - k0 < PIECE ? j : k0 + PIECE;
        // Rows of U inside this piece: finish their sums, which depend on
        // the rows above them in the same piece.
        for (int i = k0; i < k1; i++) {
            const double *r = a[i] + k0;
            double s = a[i][j];
            for (int k = 0; k < i - k0; k++)
                s = s - r[k] * u[k];
            a[i][j] = s;
            u[i - k0] = s;
        }
        // Every later row takes the whole piece.
        subtract_piece(a, n, j, k1, k0, k1 - k0, u);
    }
}

// Element of matinv's input, truncated to a multiple of 1e-8. Inside the int
// range the quotient goes through an int, as the method is defined (so -0.0
// and small negatives give +0.0); beyond it the truncated double is used, and
// NaN and infinities pass through.
double truncate_1e8(double x)
{
    const double q = trunc(x / 1e-8);
    if (q >= -2147483648.0 && q <= 2147483647.0)
        return static_cast<double>(static_cast<int>(q)) * 1e-8;
    return q * 1e-8;
}

// Scratch vector of n doubles. n = 0 still asks for one element, so that an
// empty request never looks like a failure; a negative n is widened with its
// sign into a size no allocator grants and so ends as exhausted memory does.
double *vector_or_die(int n)
{
    const size_t count = n == 0 ? 1 : static_cast<size_t>(static_cast<ptrdiff_t>(n));
    double *v = count > PTRDIFF_MAX / sizeof(double) ? NULL : static_cast<double *>(malloc(count * sizeof(double)));
    if (v == NULL)
        nuvmath::fatal_stderr("Error Allocating Vector Memory\n");
    return v;
}

}  // namespace

extern "C" {

void ludcmp(double **a, int n, int *index, double *d)
{
    double *scale = vector_or_die(n);
    *d = 1.0;

    for (int i = 0; i < n; i++) {
        double big = 0.0;
        for (int j = 0; j < n; j++) {
            const double t = fabs(a[i][j]);
            if (t > big)
                big = t;
        }
        if (big == 0.0) {
            // Reported, then carried on: the row's scale becomes +Inf.
            fprintf(stderr, "\nERROR: Singular Matrix in Routine ludcmp()\n");
            for (int j = 0; j < n; j++)
                printf(" %f ", a[i][j]);
            printf("\n");
        }
        scale[i] = 1.0 / big;
    }

    int imax = 0;
    for (int j = 0; j < n; j++) {
        crout_column(a, n, j);

        double big = 0.0;
        for (int i = j; i < n; i++) {
            const double t = scale[i] * fabs(a[i][j]);
            if (t >= big) {
                big = t;
                imax = i;
            }
        }
        if (imax != j) {
            double *rm = a[imax], *rj = a[j];
            for (int k = 0; k < n; k++) {
                const double t = rm[k];
                rm[k] = rj[k];
                rj[k] = t;
            }
            *d = -*d;
            scale[imax] = scale[j];
        }
        index[j] = imax;

        if (a[j][j] == 0.0)
            a[j][j] = 1e-15;
        if (j < n - 1) {
            const double f = 1.0 / a[j][j];
            for (int i = j + 1; i < n; i++)
                a[i][j] = a[i][j] * f;
        }
    }
    free(scale);
}

void lubksb(double **a, int n, int *index, double *b)
{
    int first = -1;
    for (int i = 0; i < n; i++) {
        const int p = index[i];
        double sum = b[p];
        b[p] = b[i];
        if (first >= 0) {
            const double *r = a[i];
            for (int j = first; j < i; j++)
                sum = sum - r[j] * b[j];
        } else if (sum != 0.0) {
            first = i;  // NaN counts as nonzero
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; i--) {
        const double *r = a[i];
        double sum = b[i];
        for (int j = i + 1; j < n; j++)
            sum = sum - r[j] * b[j];
        b[i] = sum / r[i];
    }
}

void matinv(double **a, double **y, int n, int *index)
{
    double *col = vector_or_die(n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a[i][j] = truncate_1e8(a[i][j]);

    double d;
    ludcmp(a, n, index, &d);

    for (int j = 0; j < n; j++) {
        for (int i = 0; i < n; i++)
            col[i] = 0.0;
        col[j] = 1.0;
        lubksb(a, n, index, col);
        for (int i = 0; i < n; i++)
            y[i][j] = col[i];
    }
    free(col);
}

}  // extern "C"
