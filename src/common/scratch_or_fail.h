// Scratch arrays of doubles whose failure is fatal: a request that cannot be
// met is reported as the matrix allocators report theirs, naming the routine
// that made it (common/fail.h), and the routine cannot go on without it. (The
// kernels' buffers follow the opposite rule: kernels/scratch_or_fallback.h.)
#ifndef NUVMATH_COMMON_SCRATCH_OR_FAIL_H
#define NUVMATH_COMMON_SCRATCH_OR_FAIL_H

namespace nuvmath {

// count doubles from malloc (contents undefined). On failure: perror("\n ERROR")
// on standard error, "\n ERROR: Failure to allocate array in ROUTINE(): (count)\n"
// on standard output, exit(1). A negative count is refused before malloc
// is asked (errno ENOMEM), as exhausted memory. NULL only when a host's error handler
// took the failure and returned; the caller then releases and returns.
double *alloc_doubles(int count, const char *routine);

// A private copy of the n*n doubles of the contiguous block starting at a[0].
// The count n*n is an int product; one that overflows is refused as exhausted
// memory (errno ENOMEM) and reported with the product as int arithmetic wraps it.
// NULL as for alloc_doubles.
double *copy_square(double **a, int n, const char *routine);

}  // namespace nuvmath

#endif
