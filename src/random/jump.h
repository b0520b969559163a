// Jumping a generator ahead: the pieces behind nuvmath_mt_discard and
// nuvmath_mt_jump, named here for the tests.
//
// The refill recurrence is linear over GF(2). Seen as a window of 624
// consecutive words sliding one word a step, one step T maps
// (x[k], ..., x[k+623]) to (x[k+1], ..., x[k+624]). T kills the 31 low bits
// of the window's first word (they never reach a later word) and acts on the
// other 19937 bits with the characteristic polynomial p of degree 19937
// (random/mt19937_charpoly.h), irreducible since the period is the prime
// 2^19937 - 1. So with h = x^a mod p, h(T) applied to a window equals T^a
// applied to it up to those 31 low bits of the first word, and a refill
// afterwards (T^624, which reads only the first word's top bit) makes the
// result exact. h(T) is evaluated by Horner's scheme: 19937 single steps of
// the window, each followed by an XOR of the starting window where h has a
// term.
//
// Polynomials of degree below 19937 are bit strings of 312 words, bit i the
// coefficient of x^i. Powers of x come from square-and-multiply: a square
// spreads the bits apart, and the reduction modulo p, which has 135 terms and
// none between x^19314 and x^19937, folds 576 high bits at a time onto lower
// ones, one shifted XOR per term. No step allocates: everything lives in
// fixed buffers on the stack.
#ifndef NUVMATH_RANDOM_JUMP_H
#define NUVMATH_RANDOM_JUMP_H

#include "random/mt19937.h"

#include <stdint.h>

#pragma GCC visibility push(hidden)

namespace nuvmath::random {

inline constexpr int kPolyWords = 312;  // 19968 bits

struct JumpPoly {
    uint64_t w[kPolyWords];
};

// out = x^a mod p, and out = x^(2^e) mod p.
void poly_x_power(JumpPoly *out, uint64_t a);
void poly_x_power_of_two(JumpPoly *out, uint32_t e);
// h = h * x^-d mod p.
void poly_divide_by_x(JumpPoly *h, uint32_t d);
// out = a * a mod p (out may be a).
void poly_square(JumpPoly *out, const JumpPoly &a);

// window = h(T) window, up to the 31 low bits of its first word.
void apply_polynomial(uint32_t *window, const JumpPoly &h);

// Blocks to renew one by one rather than by a polynomial: up to this many,
// plain refills (under a tenth of a microsecond each with AVX2) take no
// longer than the polynomial route's millisecond.
inline constexpr uint64_t kDirectBlocks = 8192;

// nuvmath_mt_discard with the crossover as a parameter, so that the tests can
// send small counts through the polynomial.
void mt_discard(Generator *g, uint64_t n, uint64_t direct_blocks);

}  // namespace nuvmath::random

#pragma GCC visibility pop

#endif
