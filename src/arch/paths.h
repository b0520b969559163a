// The instruction-set code paths compiled into the library, listed once.
//
// NUVMATH_ARCH_PATHS is that list: the baseline first, then ever wider, each
// entry a path's name (also its namespace, its configuration
// arch/config_<name>.h and its target switch in arch/target.h) and the test
// of whether this processor runs it (arch/cpu.h). Everything that names the
// paths is generated from it: the per-path declaration blocks of the kernels
// and of the generator (NUVMATH_PER_PATH), their IFUNC resolvers
// (NUVMATH_ARCH_IFUNC, which bind to the last path the processor runs), the
// generator's path table (random/mt19937_paths.h), the tests' parameter lists
// (tests/kernels/paths.h, tests/random/fill_test.cpp) and the benchmarks'
// rows. Adding a path is one entry here, its configuration, its target
// switch and one instantiation file per family that has a per-path body
// (docs/architecture.md).
//
// X(name, available, ...) is called once per entry, in order, with any
// further arguments passed through.
#ifndef NUVMATH_ARCH_PATHS_H
#define NUVMATH_ARCH_PATHS_H

#include "arch/cpu.h"

#define NUVMATH_ARCH_PATHS(X, ...)                        \
    X(sse2, ::nuvmath::arch::cpu_has_sse2, __VA_ARGS__)   \
    X(avx2, ::nuvmath::arch::cpu_has_avx2, __VA_ARGS__) \
    X(avx512, ::nuvmath::arch::cpu_has_avx512, __VA_ARGS__)

// The first entry, which every processor of the architecture runs: the type
// of every resolver is that of its function.
#define NUVMATH_ARCH_BASELINE sse2

// NUVMATH_PER_PATH(declarations) repeats the declarations in a namespace of
// each path, inside the namespace where it is written.
#define NUVMATH_ARCH_IN_PATH_(path, available, ...) \
    namespace path {                                \
    __VA_ARGS__                                     \
    }
#define NUVMATH_PER_PATH(...) NUVMATH_ARCH_PATHS(NUVMATH_ARCH_IN_PATH_, __VA_ARGS__)

// NUVMATH_ARCH_IFUNC(family, ret, name, params) binds nuvmath::family::name
// to the resolver nuvmath_resolve_<family>_<name>, which returns
// nuvmath::family::<path>::name of the last listed path whose test holds.
// The dynamic linker calls the resolver once while relocating, so there is no
// dispatch state and nothing runs at load time. The resolver has C linkage so
// that the ifunc attribute can name it, and is left out of the sanitizers'
// instrumentation, whose shadow memory does not exist yet when it runs.
// Written at file scope.
#define NUVMATH_ARCH_PICK_(path, available, family, name) \
    if (available())                                      \
        chosen = ::nuvmath::family::path::name;
#define NUVMATH_ARCH_IFUNC(family, ret, name, params)                                                  \
    extern "C" {                                                                                       \
    __attribute__((no_sanitize("address", "undefined"), visibility("hidden")))                        \
    decltype(&::nuvmath::family::NUVMATH_ARCH_BASELINE::name) nuvmath_resolve_##family##_##name(void) \
    {                                                                                                  \
        decltype(&::nuvmath::family::NUVMATH_ARCH_BASELINE::name) chosen = nullptr;                    \
        NUVMATH_ARCH_PATHS(NUVMATH_ARCH_PICK_, family, name)                                           \
        return chosen;                                                                                 \
    }                                                                                                  \
    }                                                                                                  \
    namespace nuvmath::family {                                                                        \
    ret name params __attribute__((ifunc("nuvmath_resolve_" #family "_" #name)));                      \
    }

namespace nuvmath::arch {

// One path as the tests and benchmarks see it.
struct Path {
    const char *name;
    bool (*available)();
};

#define NUVMATH_ARCH_ENTRY_(path, available, ...) {#path, available},
inline constexpr Path paths[] = {NUVMATH_ARCH_PATHS(NUVMATH_ARCH_ENTRY_)};
#undef NUVMATH_ARCH_ENTRY_
inline constexpr int path_count = sizeof paths / sizeof paths[0];

// The name of the path every resolver binds to on this processor.
inline const char *chosen_path()
{
    const char *chosen = nullptr;
#define NUVMATH_ARCH_NAME_IF_(path, available, ...) \
    if (available())                                \
        chosen = #path;
    NUVMATH_ARCH_PATHS(NUVMATH_ARCH_NAME_IF_)
#undef NUVMATH_ARCH_NAME_IF_
    return chosen;
}

}  // namespace nuvmath::arch

#endif
