// Switches AVX2 code generation on for the rest of a kernel file (after its
// system headers) and off again at its end. GCC takes a target pragma; clang
// applies the target attribute to every function declared in between,
// templates included. FMA stays off, so a multiply and an add are never
// fused into one rounding.
#ifndef NUVMATH_KERNELS_TARGET_AVX2_H
#define NUVMATH_KERNELS_TARGET_AVX2_H

#if defined(__clang__)
#define NUVMATH_AVX2_BEGIN _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define NUVMATH_AVX2_END _Pragma("clang attribute pop")
#else
#define NUVMATH_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define NUVMATH_AVX2_END _Pragma("GCC pop_options")
#endif

#endif
