// The kernels' scratch block (kernels/scratch_or_fallback.h).
#include "kernels/scratch_or_fallback.h"

#include <stdint.h>
#include <stdlib.h>

namespace nuvmath::kernels {

ScratchOrFallback::ScratchOrFallback(size_t count, size_t extra_bytes) : data(nullptr), raw(nullptr)
{
    const size_t align = 64;
    // The first test keeps count * sizeof(double) + align from wrapping, which the second relies
    // on.
    if (count > (SIZE_MAX - align) / sizeof(double) || extra_bytes > SIZE_MAX - align - count * sizeof(double))
        return;
    raw = malloc(count * sizeof(double) + extra_bytes + align);
    // Rounds up to a multiple of 64, within the spare align bytes: 0x1010 becomes 0x1040.
    if (raw != nullptr)
        data = reinterpret_cast<double *>(((uintptr_t)raw + align - 1) & ~(uintptr_t)(align - 1));
}

ScratchOrFallback::~ScratchOrFallback()
{
    // data may lie past malloc's pointer, so raw is freed; null does nothing.
    free(raw);
}

}  // namespace nuvmath::kernels
