// Run-time choice of the generator's block operations: each name is an IFUNC
// (NUVMATH_ARCH_IFUNC, arch/paths.h) whose resolver the dynamic linker calls
// once while relocating, picking the widest path the processor and the
// operating system support.
#include "random/mt19937_paths.h"

namespace nuvmath::random {

#define NUVMATH_WORD_PATH_(path, available, ...) \
    {#path, available, path::refill_words, path::temper_words, path::temper_reals, path::temper_res53},
const WordPath word_paths[arch::path_count] = {NUVMATH_ARCH_PATHS(NUVMATH_WORD_PATH_)};
#undef NUVMATH_WORD_PATH_

}  // namespace nuvmath::random

NUVMATH_ARCH_IFUNC(random, void, refill_words, (uint32_t * state))
NUVMATH_ARCH_IFUNC(random, void, temper_words, (const uint32_t *src, uint32_t *out, size_t n))
NUVMATH_ARCH_IFUNC(random, void, temper_reals, (const uint32_t *src, double *out, size_t n))
NUVMATH_ARCH_IFUNC(random, void, temper_res53, (const uint32_t *src, double *out, size_t n))
