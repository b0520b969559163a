/*
 * Allocates arrays of doubles and copies square matrices into them; a failure goes to alloc_fail,
 * and NULL comes back if that returns.
 */
#include "eigen/scratch.h"
#include "common/counted_alloc.h"
#include "common/fail.h"

#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace nuvmath {

namespace {

void array_fail(int count, const char *routine)
{
    alloc_fail(routine, "\n ERROR: Failure to allocate array in %s(): (%d)\n", routine, count);
}

size_t bytes_of(int count)
{
    return static_cast<size_t>(static_cast<ptrdiff_t>(count)) * sizeof(double);
}

}  // namespace

double *alloc_doubles(int count, const char *routine)
{
    double *p = static_cast<double *>(malloc_count(count, sizeof(double)));
    if (p == NULL)
        array_fail(count, routine);
    return p;  // NULL only when a handler returned
}

double *copy_square(double **a, int n, const char *routine)
{
    int count;
    // With a 32-bit int the largest n that passes is 46340, as 46341 squared is 2147488281, above
    // 2147483647.
    if (__builtin_mul_overflow(n, n, &count)) {
        errno = ENOMEM;
        array_fail(count, routine);
        return NULL;
    }
    double *p = alloc_doubles(count, routine);
    if (p == NULL)
        return NULL;
    // One copy from a[0] takes all n rows, so they must lie end to end; the other row pointers are
    // not read.
    memcpy(p, a[0], bytes_of(count));
    return p;
}

}  // namespace nuvmath
