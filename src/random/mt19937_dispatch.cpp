// Run-time choice of the generator's block operations: each name is an IFUNC
// whose resolver the dynamic linker calls once while relocating, picking the
// AVX2 path where the processor and the operating system support it and the
// SSE2 path elsewhere.
#include "kernels/cpu.h"
#include "random/mt19937_paths.h"

namespace nuvmath::random {

namespace {
bool always() { return true; }
bool has_avx2() { return kernels::cpu_has_avx2(); }
}  // namespace

const WordPath word_paths[2] = {
    {"sse2", always, sse2::refill_words, sse2::temper_words, sse2::temper_reals},
    {"avx2", has_avx2, avx2::refill_words, avx2::temper_words, avx2::temper_reals},
};

}  // namespace nuvmath::random

// WORD_IFUNC(name, params) binds nuvmath::random::name to a resolver that
// returns the avx2 or the sse2 function. The resolver has C linkage so that
// the ifunc attribute can name it, and is left out of the sanitizers'
// instrumentation, whose shadow memory does not exist yet when it runs.
#define WORD_IFUNC(name, params)                                                            \
    extern "C" {                                                                            \
    __attribute__((no_sanitize("address", "undefined"), visibility("hidden")))             \
    decltype(&nuvmath::random::sse2::name) nuvmath_resolve_mt_##name(void)                  \
    {                                                                                       \
        return nuvmath::kernels::cpu_has_avx2() ? nuvmath::random::avx2::name               \
                                                : nuvmath::random::sse2::name;              \
    }                                                                                       \
    }                                                                                       \
    namespace nuvmath::random {                                                             \
    void name params __attribute__((ifunc("nuvmath_resolve_mt_" #name)));                   \
    }

WORD_IFUNC(refill_words, (uint32_t * state))
WORD_IFUNC(temper_words, (const uint32_t *src, uint32_t *out, size_t n))
WORD_IFUNC(temper_reals, (const uint32_t *src, double *out, size_t n))
