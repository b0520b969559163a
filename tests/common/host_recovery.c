/*
 * A host in C, linked to the shared object, that keeps running where the
 * classic library would end it: it installs an error handler, hands
 * cholesky a matrix that is not positive definite and MatAlloc a request
 * the C library refuses, checks what the handler saw and what the calls
 * left, and goes on to use the library normally. Exit status 0 when all
 * holds; otherwise the first failed check is named on stderr.
 */
#include "nuvmath_ext.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

static int failures;

#define CHECK(cond)                                                        \
    do {                                                                   \
        if (!(cond)) {                                                     \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            failures++;                                                    \
        }                                                                  \
    } while (0)

/* What the handler last saw; a host would log it or raise an exception of
 * its own language here. */
static char seen_routine[64];
static char seen_message[256];
static int seen_code;
static int seen_count;

static void remember(const char *routine, const char *message, int code)
{
    snprintf(seen_routine, sizeof seen_routine, "%s", routine);
    snprintf(seen_message, sizeof seen_message, "%s", message);
    seen_code = code;
    seen_count++;
}

static void forget(void)
{
    seen_routine[0] = seen_message[0] = '\0';
    seen_code = 0;
    seen_count = 0;
    nuvmath_clear_error();
}

/* cholesky on (1 2; 2 1), then on (4 2; 2 3). */
static void recover_from_not_positive_definite(void)
{
    double **a = MatAlloc(2, 2);
    double p[2] = {0.0, 0.0};
    CHECK(a != NULL);
    if (a == NULL)
        return;
    forget();
    a[0][0] = 1.0, a[0][1] = 2.0, a[1][0] = 2.0, a[1][1] = 1.0;
    cholesky(a, 2, p);
    CHECK(seen_count == 1);
    CHECK(strcmp(seen_routine, "cholesky") == 0);
    CHECK(strcmp(seen_message, "\nERROR: matrix in cholesky() singular ...") == 0);
    CHECK(seen_code == nuvmath_error_not_positive_definite);
    CHECK(nuvmath_last_error() == nuvmath_error_not_positive_definite);
    CHECK(isnan(p[0]) && isnan(p[1]));

    /* The host reports the problem to its user and carries on. */
    nuvmath_clear_error();
    a[0][0] = 4.0, a[0][1] = 2.0, a[1][0] = 2.0, a[1][1] = 3.0;
    cholesky(a, 2, p);
    CHECK(nuvmath_last_error() == nuvmath_error_none);
    CHECK(p[0] == 2.0 && p[1] == sqrt(2.0));
    CHECK(a[1][0] == 1.0 && a[0][1] == 0.0);
    MatDestroy(&a);
}

/* MatAlloc of a count the allocator refuses (negative), and of a block
 * larger than the address space the host allows itself. */
static void recover_from_allocation_failure(void)
{
    double **m;
    forget();
    m = MatAlloc(-1, 4);
    CHECK(m == NULL);
    CHECK(seen_count == 1);
    CHECK(strcmp(seen_routine, "MatAlloc") == 0);
    CHECK(strcmp(seen_message, "\n ERROR: Failure to allocate matrix in MatAlloc(): (-1 x 4)\n") == 0);
    CHECK(seen_code == nuvmath_error_out_of_memory);
    CHECK(nuvmath_last_error() == nuvmath_error_out_of_memory);

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    {
        /* Exhausted memory for real: the sanitizers need the address space
         * that the limit takes away, so only the plain build does this. */
        struct rlimit saved, low;
        if (getrlimit(RLIMIT_AS, &saved) == 0) {
            low = saved;
            low.rlim_cur = (rlim_t)1 << 30; /* 1 GiB */
            if (saved.rlim_cur == RLIM_INFINITY || saved.rlim_cur > low.rlim_cur) {
                CHECK(setrlimit(RLIMIT_AS, &low) == 0);
                forget();
                errno = 0;
                m = MatAlloc(20000, 20000); /* 3.2 GB */
                CHECK(m == NULL);
                CHECK(errno == ENOMEM);
                CHECK(seen_count == 1);
                CHECK(strcmp(seen_message, "\n ERROR: Failure to allocate matrix in MatAlloc(): (20000 x 20000)\n") == 0);
                CHECK(nuvmath_last_error() == nuvmath_error_out_of_memory);
                setrlimit(RLIMIT_AS, &saved);
            }
        }
    }
#endif

    /* Later requests are served as usual. */
    forget();
    m = MatAlloc(3, 3);
    CHECK(m != NULL);
    CHECK(seen_count == 0);
    if (m != NULL) {
        CHECK(m[2] == m[0] + 6 && m[2][2] == 0.0);
        MatDestroy(&m);
    }
    CHECK(m == NULL);
}

int main(void)
{
    CHECK(nuvmath_set_error_handler(remember) == NULL);
    recover_from_not_positive_definite();
    recover_from_allocation_failure();
    CHECK(nuvmath_set_error_handler(NULL) == remember);
    if (failures == 0)
        printf("host recovered from every fatal condition\n");
    return failures == 0 ? 0 : 1;
}
