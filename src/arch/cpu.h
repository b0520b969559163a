// What the processor we run on can execute, read straight from CPUID and
// XGETBV. The IFUNC resolvers (arch/paths.h) call this while the dynamic linker is
// still relocating the library, before any constructor has run, so it keeps
// no state, touches no memory but its own registers, and is left out of the
// sanitizers' instrumentation (their shadow memory does not exist yet).
#ifndef NUVMATH_ARCH_CPU_H
#define NUVMATH_ARCH_CPU_H

#include <cpuid.h>

namespace nuvmath::arch {

// Every x86-64 processor runs SSE2: the baseline path needs no test.
__attribute__((always_inline, no_sanitize("address", "undefined")))
inline bool cpu_has_sse2()
{
    return true;
}

// True when the CPU has AVX2 and the operating system saves the YMM state
// across context switches (OSXSAVE set and XCR0 enabling SSE and AVX state).
__attribute__((always_inline, no_sanitize("address", "undefined")))
inline bool cpu_has_avx2()
{
    unsigned a, b, c, d;
    if (__get_cpuid_max(0, nullptr) < 7)
        return false;
    __cpuid(1, a, b, c, d);
    const unsigned osxsave = 1u << 27, avx = 1u << 28;
    if ((c & osxsave) == 0 || (c & avx) == 0)
        return false;
    unsigned xcr0_lo, xcr0_hi;
    __asm__("xgetbv" : "=a"(xcr0_lo), "=d"(xcr0_hi) : "c"(0));
    if ((xcr0_lo & 6u) != 6u)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    return (b & (1u << 5)) != 0;
}

// True when the CPU has AVX-512 F, DQ and VL besides AVX2, and the operating
// system saves the opmask registers and all 32 ZMM registers across context
// switches (XCR0 bits 5 to 7 besides the SSE and AVX state).
__attribute__((always_inline, no_sanitize("address", "undefined")))
inline bool cpu_has_avx512()
{
    if (!cpu_has_avx2())
        return false;
    unsigned a, b, c, d;
    unsigned xcr0_lo, xcr0_hi;
    __asm__("xgetbv" : "=a"(xcr0_lo), "=d"(xcr0_hi) : "c"(0));
    if ((xcr0_lo & 0xe6u) != 0xe6u)
        return false;
    __cpuid_count(7, 0, a, b, c, d);
    const unsigned f = 1u << 16, dq = 1u << 17, vl = 1u << 31;
    return (b & (f | dq | vl)) == (f | dq | vl);
}

}  // namespace nuvmath::arch

#endif
