// Scratch memory for the fast code paths: one owning block of doubles from
// malloc, aligned to 64 bytes, freed when it goes out of scope. When the
// block cannot be had (or its size overflows), data is null and the caller
// runs its plain loop instead, which needs no scratch.
//
// The constructor and destructor are defined out of line in scratch.cpp,
// compiled for any x86-64 processor, and there is no inline member: a file
// compiled for AVX2 that includes this cannot leave behind an AVX2 copy of a
// function the SSE2 path then shares.
#ifndef NUVMATH_KERNELS_SCRATCH_H
#define NUVMATH_KERNELS_SCRATCH_H

#include <stddef.h>

namespace nuvmath::kernels {

struct Scratch {
    // count doubles, then extra_bytes more (for a trailing array of ints).
    explicit Scratch(size_t count, size_t extra_bytes = 0);
    ~Scratch();
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    double *data;  // 64-byte aligned, or null
    void *raw;
};

}  // namespace nuvmath::kernels

#endif
