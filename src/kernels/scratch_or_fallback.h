// Scratch memory for the fast code paths, whose failure is never reported:
// one owning block of doubles from malloc, aligned to 64 bytes, freed when it
// goes out of scope. When the block cannot be had (or its size overflows),
// data is null and the caller falls back on its plain loop, which needs no
// scratch and gives the same result. (Scratch whose failure is fatal is
// common/scratch_or_fail.h.)
//
// The constructor and destructor are defined out of line in scratch_or_fallback.cpp,
// compiled for any x86-64 processor, and there is no inline member: a file
// compiled for AVX2 that includes this cannot leave behind an AVX2 copy of a
// function the SSE2 path then shares.
#ifndef NUVMATH_KERNELS_SCRATCH_OR_FALLBACK_H
#define NUVMATH_KERNELS_SCRATCH_OR_FALLBACK_H

#include <stddef.h>

namespace nuvmath::kernels {

struct ScratchOrFallback {
    // count doubles, then extra_bytes more (for a trailing array of ints).
    explicit ScratchOrFallback(size_t count, size_t extra_bytes = 0);
    ~ScratchOrFallback();
    ScratchOrFallback(const ScratchOrFallback &) = delete;
    ScratchOrFallback &operator=(const ScratchOrFallback &) = delete;

    double *data;  // 64-byte aligned, or null
    void *raw;
};

}  // namespace nuvmath::kernels

#endif
