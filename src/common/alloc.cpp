// Checked memory requests (common/alloc.h).
#include "common/alloc.h"

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

namespace nuvmath {

bool int_product(int a, int b, int *product)
{
    if (__builtin_mul_overflow(a, b, product)) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

namespace {

// A negative count, widened with its sign, is a size near SIZE_MAX; it and
// any count whose bytes pass PTRDIFF_MAX are refused here as the allocator
// would refuse them, without handing it a size that wraps.
bool grantable(int count, size_t size)
{
    if (count < 0 || static_cast<size_t>(count) > PTRDIFF_MAX / (size == 0 ? 1 : size)) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

}  // namespace

void *take(int count, size_t size)
{
    return grantable(count, size) ? malloc(static_cast<size_t>(count) * size) : nullptr;
}

void *take_zeroed(int count, size_t size)
{
    return grantable(count, size) ? calloc(static_cast<size_t>(count), size) : nullptr;
}

}  // namespace nuvmath
