// Crout's column loop, the substitution and the inverse's columns as plain
// loops: what the fast paths fall back to, and the order they reproduce.
//
// The column loop stays left-looking, so the columns to the right keep their
// input values until their turn, as the carried pivot row needs. What is
// blocked is the memory access: the finished part of column j is gathered
// into a small stack buffer in pieces, and each piece is applied to whole
// rows, which are read contiguously. Each element still receives its
// subtractions in increasing k.
#include "kernels/lu.h"

#include <math.h>

namespace nuvmath::kernels {

namespace {

constexpr int PIECE = 256;  // doubles of column j gathered at a time

// For rows i in [first, n): a[i][j] -= sum over k in [k0, k0+len) of
// a[i][k]*u[k-k0], one term at a time in increasing k. Four rows are carried
// together only to overlap their independent chains of roundings.
void subtract_piece(double *const *a, int n, int j, int first, int k0, int len, const double *u)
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
void crout_column(double *const *a, int n, int j)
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

}  // namespace

namespace scalar {

void lu_columns(double *const *a, int n, double *scale, int *index, double *parity)
{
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
        lu_pivot_step(a, n, j, imax, scale, index, parity);
    }
}

}  // namespace scalar

void lu_solve(double *const *a, int n, const int *index, double *b)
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

namespace scalar {

void lu_inverse(double *const *a, int n, const int *index, double *const *y, double *col)
{
    for (int j = 0; j < n; j++) {
        for (int i = 0; i < n; i++)
            col[i] = 0.0;
        col[j] = 1.0;
        lu_solve(a, n, index, col);
        for (int i = 0; i < n; i++)
            y[i][j] = col[i];
    }
}

}  // namespace scalar

}  // namespace nuvmath::kernels
