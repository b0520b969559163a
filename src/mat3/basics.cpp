// Elementary 3x3 work: identity, copy, sum and difference, transposes and the
// matrix-vector product. All fixed-size, written out element by element;
// moves (copy, transposes) keep every bit, NaN payloads and signed zeros
// included.
#include "nuvmath.h"

#include <string.h>

extern "C" {

double **Mat3Ident(double **A)
{
    A[0][0] = 1.0; A[0][1] = 0.0; A[0][2] = 0.0;
    A[1][0] = 0.0; A[1][1] = 1.0; A[1][2] = 0.0;
    A[2][0] = 0.0; A[2][1] = 0.0; A[2][2] = 1.0;
    return A;
}

// One block copy of the nine doubles at src[0] to dst[0]: both matrices must
// be laid out as MatAlloc(3, 3) lays them out. A constant 72-byte copy, which
// the compiler expands in line.
void Mat3Cpy(double **dst, double **src)
{
    memcpy(dst[0], src[0], 9 * sizeof(double));
}

// Element by element, each element written after its inputs are read, so O
// may be A or B.
void Mat3Add(double **O, double **A, double **B)
{
    O[0][0] = A[0][0] + B[0][0]; O[0][1] = A[0][1] + B[0][1]; O[0][2] = A[0][2] + B[0][2];
    O[1][0] = A[1][0] + B[1][0]; O[1][1] = A[1][1] + B[1][1]; O[1][2] = A[1][2] + B[1][2];
    O[2][0] = A[2][0] + B[2][0]; O[2][1] = A[2][1] + B[2][1]; O[2][2] = A[2][2] + B[2][2];
}

void Mat3Sub(double **A, double **B, double **O)
{
    O[0][0] = A[0][0] - B[0][0]; O[0][1] = A[0][1] - B[0][1]; O[0][2] = A[0][2] - B[0][2];
    O[1][0] = A[1][0] - B[1][0]; O[1][1] = A[1][1] - B[1][1]; O[1][2] = A[1][2] - B[1][2];
    O[2][0] = A[2][0] - B[2][0]; O[2][1] = A[2][1] - B[2][1]; O[2][2] = A[2][2] - B[2][2];
}

void Mat3TransposeIp(double **A)
{
    double t;
    t = A[0][1]; A[0][1] = A[1][0]; A[1][0] = t;
    t = A[0][2]; A[0][2] = A[2][0]; A[2][0] = t;
    t = A[1][2]; A[1][2] = A[2][1]; A[2][1] = t;
}

// Written row by row while A is read: O must be a different matrix.
void Mat3TransposeOp(double **O, double **A)
{
    O[0][0] = A[0][0]; O[0][1] = A[1][0]; O[0][2] = A[2][0];
    O[1][0] = A[0][1]; O[1][1] = A[1][1]; O[1][2] = A[2][1];
    O[2][0] = A[0][2]; O[2][1] = A[1][2]; O[2][2] = A[2][2];
}

// Each out[i] starts from 0.0 and receives M[i][0]*v[0], M[i][1]*v[1] and
// M[i][2]*v[2] in turn. out is cleared before v is read, so it must not be v.
void Mat3MultVec(double *out, double **M, double *v)
{
    out[0] = 0.0;
    out[1] = 0.0;
    out[2] = 0.0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            out[i] = out[i] + M[i][j] * v[j];
}

}  // extern "C"
