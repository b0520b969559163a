// Switches a code path's instruction set on for the code that follows (after
// the file's system headers) and off again: NUVMATH_TARGET_BEGIN(path) ...
// NUVMATH_TARGET_END(path), with path one of the names of arch/paths.h. GCC
// takes a target pragma; clang applies the target attribute to every function
// declared in between, templates included. The baseline path switches
// nothing. FMA stays off on every path, so a multiply and an add are never
// fused into one rounding.
#ifndef NUVMATH_ARCH_TARGET_H
#define NUVMATH_ARCH_TARGET_H

#define NUVMATH_TARGET_BEGIN_sse2
#define NUVMATH_TARGET_END_sse2

#if defined(__clang__)
#define NUVMATH_TARGET_BEGIN_avx2 _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define NUVMATH_TARGET_END_avx2 _Pragma("clang attribute pop")
#else
#define NUVMATH_TARGET_BEGIN_avx2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define NUVMATH_TARGET_END_avx2 _Pragma("GCC pop_options")
#endif

// AVX-512 F with DQ and VL (the 256- and 128-bit forms of its masked
// operations). Every AVX-512 processor also has FMA instructions; they are
// never generated, since contraction is off for the whole library.
#if defined(__clang__)
#define NUVMATH_TARGET_BEGIN_avx512 \
    _Pragma("clang attribute push(__attribute__((target(\"avx2,avx512f,avx512dq,avx512vl\"))), apply_to = function)")
#define NUVMATH_TARGET_END_avx512 _Pragma("clang attribute pop")
#else
#define NUVMATH_TARGET_BEGIN_avx512 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,avx512f,avx512dq,avx512vl\")")
#define NUVMATH_TARGET_END_avx512 _Pragma("GCC pop_options")
#endif

// The path may itself be a macro (NUVMATH_PATH, set by a path's
// configuration): it is expanded before the names are joined.
#define NUVMATH_TARGET_JOIN_(a, b) a##b
#define NUVMATH_TARGET_BEGIN(path) NUVMATH_TARGET_JOIN_(NUVMATH_TARGET_BEGIN_, path)
#define NUVMATH_TARGET_END(path) NUVMATH_TARGET_JOIN_(NUVMATH_TARGET_END_, path)

#endif
