// Scratch arrays whose failure is fatal (common/scratch_or_fail.h).
#include "common/scratch_or_fail.h"
#include "common/counted_alloc.h"
#include "common/fail.h"

#include <stddef.h>
#include <string.h>

namespace nuvmath {

namespace {

void array_fail(int count, const char *routine)
{
    alloc_fail(routine, "\n ERROR: Failure to allocate array in %s(): (%d)\n", routine, count);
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
    // With a 32-bit int, n = 46340 still fits; n = 46341 makes 2147488281, so the report shows the
    // wrapped -2147479015.
    if (!int_product(n, n, &count)) {
        array_fail(count, routine);
        return NULL;
    }
    // A failure here has already been reported by alloc_doubles, so NULL is passed up without a
    // second report.
    double *p = alloc_doubles(count, routine);
    if (p == NULL)
        return NULL;
    // Only a[0] is read, so the rows must lie back to back in one block.
    memcpy(p, a[0], static_cast<size_t>(count) * sizeof(double));
    return p;
}

}  // namespace nuvmath
