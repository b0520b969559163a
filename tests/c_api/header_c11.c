/* A host written in C11: the header must compile cleanly in strict C, and the
 * shared object must link and run without LD_LIBRARY_PATH. */
#include "nuvmath.h"

#include <stdio.h>

int main(void)
{
    double **m = MatAlloc(2, 3);
    int **k = MatIntInit(2, 2);
    char **c = MatCharAlloc(1, 4);
    Mat3D *a = Mat3DInit(2, 2, 2);
    int ok = m[1] == m[0] + 3 && m[1][2] == 0.0 && k[1][1] == 0 && c[0][3] == 0 &&
             a->planes[1][1][1] == 0.0 && &a->planes[1][1][1] == a->block + 7;
    MatDestroy(&m);
    MatIntDestroy(&k);
    MatCharDestroy(&c);
    Mat3DDestroy(&a);
    ok = ok && m == NULL && k == NULL && c == NULL && a == NULL;
    if (!ok) {
        fprintf(stderr, "C host: unexpected layout\n");
        return 1;
    }
    return 0;
}
