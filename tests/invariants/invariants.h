// The invariants the fuzz target checks, one function per family, each
// taking its arguments from the fuzzer's bytes. They stay inside the inputs
// that cannot reach a documented fatal exit (which the sweep covers), so that
// any crash, sanitizer report or broken invariant is a finding. The functions
// are shared with the regression tests, which replay findings through them.
#ifndef NUVMATH_FUZZ_INVARIANTS_H
#define NUVMATH_FUZZ_INVARIANTS_H

#include <stddef.h>
#include <stdint.h>

namespace nmfuzz {

// A broken invariant: prints what broke and aborts, so that the fuzzer keeps
// the input (and a regression test sees the abort).
[[noreturn]] void Broken(const char *what, double a = 0, double b = 0, double c = 0);

// Runs the family chosen by the first byte on the rest of the input.
void RunOne(const uint8_t *data, size_t size);

}  // namespace nmfuzz

#endif
