// Console printing of matrices and vectors. Each layout is fixed to the byte;
// numbers are rendered by printf so that Inf and NaN print as the C library
// writes them. Every routine ends with fflush(NULL).
#include "nuvmath.h"

#include <stdio.h>

extern "C" {

void MatPrint(double **m, int n)
{
    putchar('\n');
    for (int i = 0; i < n; i++) {
        putchar('[');
        for (int j = 0; j < n; j++)
            printf(" % 8.2e", m[i][j]);
        puts(" ]");
    }
    putchar('\n');
    fflush(NULL);
}

void MatPrintRec(double **m, int rows, int cols)
{
    putchar('\n');
    for (int i = 0; i < rows; i++) {
        fputs(" [", stdout);
        for (int j = 0; j < cols; j++)
            printf(" % 14.8f", m[i][j]);
        fputs(" ]\n", stdout);
    }
    putchar('\n');
    fflush(NULL);
}

void Mat3Print(double **m)
{
    putchar('\n');
    for (int i = 0; i < 3; i++)
        printf(" [ % 14.8f % 14.8f % 14.8f ]\n", m[i][0], m[i][1], m[i][2]);
    fflush(NULL);
}

void Mat4Print(double **m)
{
    putchar('\n');
    for (int i = 0; i < 4; i++)
        printf(" [ % 14.8f % 14.8f % 14.8f % 14.8f ]\n", m[i][0], m[i][1], m[i][2], m[i][3]);
    putchar('\n');
    fflush(NULL);
}

void VecPrint(double *v, int n)
{
    for (int i = 0; i < n; i++)
        printf(" %4d [ % 14.8e ]\n", i, v[i]);
    putchar('\n');
    fflush(NULL);
}

}  // extern "C"
