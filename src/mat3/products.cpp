// Products of 3x3 matrices. Every element is three products summed as
// (k=0 + k=1) + k=2 (see product.h); the members differ only in where the
// factors are read. The out-of-place members store each element as soon as it
// is formed (column by column; Mat3TransSqr row by row), the in-place members
// form all nine first. With the order fixed the results are reproducible bit
// for bit; a three-term sum of rounded products errs by at most about three
// unit roundoffs (3.3e-16) times the sum of the terms' magnitudes.
#include "nuvmath.h"
#include "mat3/product.h"

using nuvmath::mat3::store_after_all;
using nuvmath::mat3::store_by_columns;
using nuvmath::mat3::store_transposed;

#define NUVMATH_TERM [=](int i, int j, int k) __attribute__((always_inline)) -> double

extern "C" {

void Mat3MultOp(double **O, double **A, double **B)
{
    store_by_columns(O, NUVMATH_TERM { return A[i][k] * B[k][j]; });
}

void Mat3MultIp(double **A, double **B)
{
    store_after_all(A, NUVMATH_TERM { return A[i][k] * B[k][j]; });
}

// B becomes B*A: the second argument is the one overwritten.
void Mat3PreMultIp(double **A, double **B)
{
    store_after_all(B, NUVMATH_TERM { return B[i][k] * A[k][j]; });
}

// U*diag(s)*V with V as given (a caller holding the SVD factor V passes its
// transpose); the singular value scales U's element before V's is applied.
void Mat3MultUSVOp(double **O, double **U, double *s, double **V)
{
    store_by_columns(O, NUVMATH_TERM { return (s[k] * U[i][k]) * V[k][j]; });
}

void Mat3Sqr(double **O, double **A)
{
    store_by_columns(O, NUVMATH_TERM { return A[i][k] * A[k][j]; });
}

void Mat3SqrTrans2(double **O, double **A)
{
    store_by_columns(O, NUVMATH_TERM { return A[i][k] * A[j][k]; });
}

void Mat3SqrTrans1(double **O, double **A)
{
    store_by_columns(O, NUVMATH_TERM { return A[k][i] * A[k][j]; });
}

// The sums of Mat3Sqr, each stored at the transposed position.
void Mat3TransSqr(double **O, double **A)
{
    store_transposed(O, NUVMATH_TERM { return A[i][k] * A[k][j]; });
}

void Mat3MultTransA(double **O, double **A, double **B)
{
    store_by_columns(O, NUVMATH_TERM { return A[k][i] * B[k][j]; });
}

void Mat3MultTransB(double **O, double **A, double **B)
{
    store_by_columns(O, NUVMATH_TERM { return A[i][k] * B[j][k]; });
}

}  // extern "C"

#undef NUVMATH_TERM
