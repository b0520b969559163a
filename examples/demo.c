/* nuvmath demo host program. */
#include "nuvmath.h"

#include <stdio.h>

int main(void)
{
    double **m = MatAlloc(3, 3);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[i][j] = (i == j) ? 1.0 : 0.1 * (i - j);
    printf("A 3x3 matrix:");
    Mat3Print(m);
    MatDestroy(&m);

    Mat3D *a = Mat3DInit(2, 2, 3);
    a->planes[1][1][2] = 42.0;
    printf("\n3-D array 2x2x3, last element %g\n", a->block[11]);
    Mat3DDestroy(&a);
    return 0;
}
