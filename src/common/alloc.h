// Requests for memory, checked the one way every family needs: counts are
// ints, as the library's matrices and vectors count, and a count that
// overflows or is negative never reaches the allocator as a wrapped small
// size. What a failed request reports (which message, which stream, fatal
// or not) is the caller's: these helpers only say that it failed, with errno
// ENOMEM as the C library leaves it for exhausted memory.
#ifndef NUVMATH_COMMON_ALLOC_H
#define NUVMATH_COMMON_ALLOC_H

#include <stddef.h>

namespace nuvmath {

// *product = a * b as an int. False, with errno ENOMEM and *product the
// product as int arithmetic wraps it, when it does not fit: such a request is
// refused as exhausted memory rather than granted a block too small.
bool int_product(int a, int b, int *product);

// count elements of size bytes each, from malloc (contents undefined) or,
// zero-filled, from calloc. count is widened with its sign: a negative count
// becomes a size no allocator grants, and so fails as exhausted memory does.
// NULL on failure (errno ENOMEM).
void *take(int count, size_t size);
void *take_zeroed(int count, size_t size);

}  // namespace nuvmath

#endif
