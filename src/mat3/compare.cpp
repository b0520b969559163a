// Tolerance comparisons of 3x3 matrices. Both tests are strict (tol must be
// greater than the difference), so a difference equal to tol fails, tol = 0
// never passes, and a NaN difference fails.
#include "nuvmath.h"

#include <math.h>

namespace {

// The Frobenius norm of B - A divided by sqrt(3) (the dimension, not the
// element count): squares summed in row order from 0.0, divided by 3.0.
inline double frob_diff(double **A, double **B)
{
    double sum = 0.0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double d = B[i][j] - A[i][j];
            sum = sum + d * d;
        }
    return sqrt(sum / 3.0);
}

}  // namespace

extern "C" {

int Mat3Eq(double **A, double **B, double tol)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (!(tol > fabs(B[i][j] - A[i][j])))
                return 0;
    return 1;
}

double Mat3FrobDiff(double **A, double **B)
{
    return frob_diff(A, B);
}

int Mat3FrobEq(double **A, double **B, double tol)
{
    return tol > frob_diff(A, B) ? 1 : 0;
}

}  // extern "C"
