/*
 * nuvmath example: Monte Carlo on worker threads, with per-thread generators.
 *
 * The integral of exp(-(x^2 + y^2)) over the unit square is estimated three
 * ways: by Monte Carlo on several threads, by a nested Simpson rule (the
 * inner integral computed inside the outer integrand) and by Romberg's
 * method, and compared with its closed form (sqrt(pi)/2 erf(1))^2.
 *
 * The samples are split into a fixed number of chunks. Chunk c draws from a
 * generator seeded with the two words (seed, c), and the chunks' sums are
 * added in chunk order after the threads have finished, so the estimate is
 * the same, bit for bit, whatever the number of threads. Each thread keeps one
 * generator object on its stack and reseeds it for every chunk it takes; the
 * uniforms come in blocks from the bulk fill. While the workers draw, the
 * main thread runs the quadratures, which keep no process-wide state either.
 *
 *   nuvmath-montecarlo [--seed N] [--threads N] [--samples N]
 */
#include "nuvmath_ext.h"

#include <errno.h>
#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define CHUNKS 64       /* fixed, so the estimate does not depend on the thread count */
#define MAX_THREADS 64
#define BLOCK 512       /* sample points per bulk fill */
#define PI 3.141592653589793

static void usage(FILE *f)
{
    fprintf(f,
            "usage: nuvmath-montecarlo [--seed N] [--threads N] [--samples N]\n"
            "  --seed N     seed of the chunks' generators, 0 ... 4294967295 (default 20261221)\n"
            "  --threads N  worker threads, 1 ... 64 (default 4)\n"
            "  --samples N  Monte Carlo sample points, 64 ... 1000000000 (default 4000000)\n");
}

static int parse_long(const char *s, long lo, long hi, long *out)
{
    char *end;
    errno = 0;
    long v = strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi)
        return 0;
    *out = v;
    return 1;
}

static double integrand(double x, double y)
{
    return exp(-(x * x + y * y));
}

/* ---------------------------------------------------------------- Monte Carlo */

struct chunk {
    long samples;
    double sum, sum_sq; /* of the integrand values */
};

struct job {
    unsigned long seed;
    int first, stride; /* this thread takes chunks first, first + stride, ... */
    struct chunk *chunks;
};

static void *worker(void *arg)
{
    const struct job *job = arg;
    nuvmath_mt19937 g; /* this thread's generator */
    double u[2 * BLOCK];
    for (int c = job->first; c < CHUNKS; c += job->stride) {
        unsigned long key[2] = {job->seed, (unsigned long)c};
        nuvmath_mt_seed_array(&g, key, 2);
        struct chunk *ch = &job->chunks[c];
        double sum = 0.0, sum_sq = 0.0;
        for (long done = 0; done < ch->samples;) {
            long n = ch->samples - done < BLOCK ? ch->samples - done : BLOCK;
            nuvmath_mt_fill_real2(&g, u, (size_t)(2 * n)); /* x, y pairs on [0, 1) */
            for (long i = 0; i < n; i++) {
                double f = integrand(u[2 * i], u[2 * i + 1]);
                sum += f;
                sum_sq += f * f;
            }
            done += n;
        }
        ch->sum = sum;
        ch->sum_sq = sum_sq;
    }
    return NULL;
}

/* ---------------------------------------------------------------- quadrature */

/* The inner integrand: x for the fixed y that data points at. */
static double inner(double x, void *data)
{
    return integrand(x, *(const double *)data);
}

/* The outer integrand: the inner integral over x at this y, itself a Simpson
 * rule, nested inside the outer one. */
static double outer(double y, void *data)
{
    int *status = data, st;
    double v = nuvmath_qsimp_data(inner, &y, 0.0, 1.0, &st);
    if (st != 0)
        *status = st;
    return v;
}

static double gauss1(double x, void *data)
{
    (void)data;
    return exp(-x * x);
}

int main(int argc, char **argv)
{
    long seed = 20261221, nthreads = 4, samples = 4000000;
    for (int a = 1; a < argc; a++) {
        const char *opt = argv[a];
        if (strcmp(opt, "--help") == 0 || strcmp(opt, "-h") == 0) {
            usage(stdout);
            return 0;
        }
        if (a + 1 >= argc) {
            fprintf(stderr, "nuvmath-montecarlo: %s: unknown option or missing value\n", opt);
            usage(stderr);
            return 2;
        }
        const char *val = argv[++a];
        int ok;
        if (strcmp(opt, "--seed") == 0)
            ok = parse_long(val, 0, 4294967295L, &seed);
        else if (strcmp(opt, "--threads") == 0)
            ok = parse_long(val, 1, MAX_THREADS, &nthreads);
        else if (strcmp(opt, "--samples") == 0)
            ok = parse_long(val, CHUNKS, 1000000000L, &samples);
        else {
            fprintf(stderr, "nuvmath-montecarlo: unknown option %s\n", opt);
            usage(stderr);
            return 2;
        }
        if (!ok) {
            fprintf(stderr, "nuvmath-montecarlo: invalid value for %s: '%s'\n", opt, val);
            usage(stderr);
            return 2;
        }
    }

    struct chunk chunks[CHUNKS];
    for (int c = 0; c < CHUNKS; c++)
        chunks[c].samples = samples / CHUNKS + (c < samples % CHUNKS);

    /* 1. The workers draw. */
    pthread_t threads[MAX_THREADS];
    struct job jobs[MAX_THREADS];
    for (int t = 0; t < nthreads; t++) {
        jobs[t] = (struct job){(unsigned long)seed, t, (int)nthreads, chunks};
        if (pthread_create(&threads[t], NULL, worker, &jobs[t]) != 0) {
            fprintf(stderr, "nuvmath-montecarlo: cannot start thread %d\n", t);
            return 1;
        }
    }

    /* 2. Meanwhile, the quadratures. */
    int simpson_status = 0, romberg_status;
    double simpson = nuvmath_qsimp_data(outer, &simpson_status, 0.0, 1.0, NULL);
    double one_d = nuvmath_romberg_data(gauss1, NULL, 0.0, 1.0, 1e-14, 20, &romberg_status);
    double romberg = one_d * one_d;
    double exact = 0.25 * PI * erf(1.0) * erf(1.0);

    /* 3. The chunks' sums, in chunk order. */
    for (int t = 0; t < nthreads; t++)
        pthread_join(threads[t], NULL);
    double sum = 0.0, sum_sq = 0.0;
    for (int c = 0; c < CHUNKS; c++) {
        sum += chunks[c].sum;
        sum_sq += chunks[c].sum_sq;
    }
    double n = (double)samples;
    double mean = sum / n;
    double var = (sum_sq / n - mean * mean) * n / (n - 1.0);
    double stderr_mean = sqrt(var / n);

    printf("nuvmath example: the integral of exp(-(x^2 + y^2)) over the unit square\n");
    printf("  %ld samples in %d chunks on %ld thread(s), seed %ld\n\n", samples, CHUNKS, nthreads, seed);
    printf("Monte Carlo:            %.17g  (standard error %.3g)\n", mean, stderr_mean);
    printf("Nested Simpson:         %.17g  (%s)\n", simpson,
           simpson_status == 0 ? "converged" : "not converged");
    printf("Romberg, 1-D squared:   %.17g  (%s)\n", romberg,
           romberg_status == 0 ? "converged" : "not converged");
    printf("Closed form:            %.17g\n\n", exact);
    printf("Monte Carlo error:      %.2f standard errors\n", fabs(mean - exact) / stderr_mean);
    printf("Simpson relative error: %.2g\n", fabs(simpson - exact) / exact);
    printf("Romberg relative error: %.2g\n", fabs(romberg - exact) / exact);
    return 0;
}
