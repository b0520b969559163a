// LU decomposition by Crout's method with implicit partial pivoting,
// substitution with the factors, and inversion column by column.
//
// ludcmp scales the rows itself (the only step that prints) and leaves the
// column loop to the LU kernel (kernels/lu.h), which follows Crout's order
// exactly: each element of column j is its input value minus the products
// a[i][k]*a[k][j] for k = 0, 1, ... taken one at a time, the pivot is the
// largest scaled candidate (ties to the later row), and the pivot row number
// carries over from one column to the next when no candidate qualifies. The
// kernel's fast paths factor right-looking and blocked and fall back to the
// plain left-looking loop where the carried row would make the orders
// differ, so the results are those of the plain loops bit for bit. matinv
// solves the identity's columns many at a time with the same kernel family,
// each column seeing exactly the substitution's operations. Accuracy is that
// of Gaussian elimination with partial pivoting on the row-equilibrated
// matrix.
#include "nuvmath.h"
#include "common/counted_alloc.h"
#include "common/fail.h"
#include "common/output.h"
#include "common/warning.h"
#include "kernels/lu.h"

#include <math.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace {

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
// empty request never looks like a failure; a negative n is refused before
// malloc is asked (common/counted_alloc.h) and fails as exhausted memory does.
// A failure is fatal ("Error Allocating Vector Memory\n" on standard error
// for the routine named); NULL comes back only when a host's error handler
// took it and returned.
double *vector_or_fail(int n, const char *routine)
{
    double *v = static_cast<double *>(nuvmath::malloc_count(n == 0 ? 1 : n, sizeof(double)));
    if (v == NULL)
        nuvmath::fatal_stderr(routine, nuvmath_error_out_of_memory, "Error Allocating Vector Memory\n");
    return v;
}

// ludcmp on a scale array of n doubles that the caller provides.
void factor(double **a, int n, int *index, double *d, double *scale)
{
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
            nuvmath::note_warning(nuvmath_warning_zero_row);
            nuvmath::Console c;
            c.print(nuvmath::Stream::err, "\nERROR: Singular Matrix in Routine ludcmp()\n");
            for (int j = 0; j < n; j++)
                c.print(nuvmath::Stream::out, " %f ", a[i][j]);
            c.put_char(nuvmath::Stream::out, '\n');
        }
        scale[i] = 1.0 / big;
    }

    nuvmath::kernels::lu_columns(a, n, scale, index, d);
}

}  // namespace

extern "C" {

// Where the scale array cannot be had and an error handler returns, a,
// index and *d are left as they were.
void ludcmp(double **a, int n, int *index, double *d)
{
    double *scale = vector_or_fail(n, "ludcmp");
    if (scale == NULL)
        return;
    factor(a, n, index, d, scale);
    free(scale);
}

void lubksb(double **a, int n, int *index, double *b)
{
    nuvmath::kernels::lu_solve(a, n, index, b);
}

// The column array and ludcmp's scale array are both taken before a is
// touched, in the order the two routines take them, so that a failure under
// an error handler leaves a, y and index as they were.
void matinv(double **a, double **y, int n, int *index)
{
    double *col = vector_or_fail(n, "matinv");
    if (col == NULL)
        return;
    double *scale = vector_or_fail(n, "ludcmp");
    if (scale == NULL) {
        free(col);
        return;
    }
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a[i][j] = truncate_1e8(a[i][j]);

    double d;
    factor(a, n, index, &d, scale);
    free(scale);

    nuvmath::kernels::lu_inverse(a, n, index, y, col);
    free(col);
}

}  // extern "C"
