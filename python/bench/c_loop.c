/* The C side of the Python benchmarks: one loop of calls of a distribution
 * function over n points, as a C host writes it, timed best of several.
 * usage: c_loop <function> <n> <repeats>; prints nanoseconds per call. */
#include "nuvmath.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const char *fn = argv[1];
    long n = atol(argv[2]);
    int reps = atoi(argv[3]);
    double *x = malloc(sizeof(double) * n), *y = malloc(sizeof(double) * n);
    for (long i = 0; i < n; i++)
        x[i] = -5.0 + 10.0 * (double)i / (double)n;
    double best = 1e300;
    for (int r = 0; r < reps; r++) {
        double t0 = now();
        if (strcmp(fn, "cdfNormal") == 0)
            for (long i = 0; i < n; i++)
                y[i] = cdfNormal(0.0, 1.0, x[i]);
        else if (strcmp(fn, "pdfNormal") == 0)
            for (long i = 0; i < n; i++)
                y[i] = pdfNormal(0.0, 1.0, x[i]);
        else if (strcmp(fn, "cdfExponential") == 0)
            for (long i = 0; i < n; i++)
                y[i] = cdfExponential(1.0, x[i]);
        else if (strcmp(fn, "cdfStudent") == 0)
            for (long i = 0; i < n; i++)
                y[i] = cdfStudent(5, x[i]);
        else
            return 2;
        double t = now() - t0;
        if (t < best)
            best = t;
    }
    double s = 0;
    for (long i = 0; i < n; i++)
        s += y[i];
    printf("%.3f %.17g\n", best / n * 1e9, s);
    return 0;
}
