// malloc and calloc for a count that comes from an int (or a product of
// ints). A negative count is refused before the C library sees it: widened
// to size_t it would be a request of nearly 2^64 bytes, which glibc refuses
// but a sanitizer's allocator aborts on by default ("calloc parameters
// overflow"), so that a host built with one would never reach the
// library's documented failure path. The refusal is the allocator's own:
// NULL with errno ENOMEM, so callers report it as exhausted memory.
#ifndef NUVMATH_COMMON_COUNTED_ALLOC_H
#define NUVMATH_COMMON_COUNTED_ALLOC_H

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace nuvmath {

// *product = a * b as an int, the library's element counts being ints.
// False, with errno ENOMEM and *product the product as int arithmetic wraps
// it, when it does not fit: such a request is refused as exhausted memory
// rather than granted a block too small.
inline bool int_product(int a, int b, int *product)
{
    if (__builtin_mul_overflow(a, b, product)) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

inline bool refuse_count(ptrdiff_t count, size_t size)
{
    if (count >= 0 && static_cast<size_t>(count) <= static_cast<size_t>(PTRDIFF_MAX) / size)
        return false;
    errno = ENOMEM;
    return true;
}

inline void *malloc_count(ptrdiff_t count, size_t size)
{
    return refuse_count(count, size) ? nullptr : malloc(static_cast<size_t>(count) * size);
}

inline void *calloc_count(ptrdiff_t count, size_t size)
{
    return refuse_count(count, size) ? nullptr : calloc(static_cast<size_t>(count), size);
}

}  // namespace nuvmath

#endif
