// Copies and transposes of 4x4 matrices. They reach the matrices row by row
// or element by element, so the rows need not be contiguous; values are moved
// bit for bit.
#include "nuvmath.h"

#include <string.h>

extern "C" {

// One 32-byte block copy per row.
void Mat4Copy(double **dst, double **src)
{
    for (int i = 0; i < 4; i++)
        memcpy(dst[i], src[i], 4 * sizeof(double));
}

// The six off-diagonal pairs exchanged through a temporary.
void Mat4TransposeIp(double **A)
{
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) {
            double t = A[i][j];
            A[i][j] = A[j][i];
            A[j][i] = t;
        }
}

// Written row by row while A is read: O must be a different matrix.
void Mat4TransposeOp(double **O, double **A)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            O[i][j] = A[j][i];
}

}  // extern "C"
