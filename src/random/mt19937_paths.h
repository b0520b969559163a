// The code paths of the generator's block operations (random/mt19937_words.h),
// one per instruction set, and the names the rest of the library calls them
// by. Those names are IFUNCs: the dynamic linker binds each once, while
// relocating, to the widest path the processor runs, so there is no dispatch
// state and nothing runs at load time.
#ifndef NUVMATH_RANDOM_MT19937_PATHS_H
#define NUVMATH_RANDOM_MT19937_PATHS_H

#include <stddef.h>
#include <stdint.h>

#include "arch/paths.h"

#pragma GCC visibility push(hidden)

namespace nuvmath::random {

// Renews the 624 words of state[] in place.
void refill_words(uint32_t *state);
// out[i] = the tempered src[i], for i < n.
void temper_words(const uint32_t *src, uint32_t *out, size_t n);
// out[i] = the tempered src[i] times 2^-32, for i < n.
void temper_reals(const uint32_t *src, double *out, size_t n);
// out[i] = the res53 double of the tempered src[2i] and src[2i + 1], i < n.
void temper_res53(const uint32_t *src, double *out, size_t n);

// One path: its operations, and whether this processor can run it.
struct WordPath {
    const char *name;
    bool (*available)();
    void (*refill_words)(uint32_t *state);
    void (*temper_words)(const uint32_t *src, uint32_t *out, size_t n);
    void (*temper_reals)(const uint32_t *src, double *out, size_t n);
    void (*temper_res53)(const uint32_t *src, double *out, size_t n);
};

// Each path's own (arch/paths.h).
NUVMATH_PER_PATH(void refill_words(uint32_t *state);
                 void temper_words(const uint32_t *src, uint32_t *out, size_t n);
                 void temper_reals(const uint32_t *src, double *out, size_t n);
                 void temper_res53(const uint32_t *src, double *out, size_t n);)

// Every path compiled into the library, in the order of arch/paths.h (the
// baseline first); for the tests and the benchmarks.
extern const WordPath word_paths[arch::path_count];

}  // namespace nuvmath::random

#pragma GCC visibility pop

#endif
