// The generator's block operations (random/mt19937_words.h) for one code
// path: included by that path's instantiation file (random/mt19937_<path>.cpp)
// after it has named the path's configuration in NUVMATH_PATH_CONFIG, whose
// lane types (Words) the operations run on, in namespace
// nuvmath::random::NUVMATH_PATH. Every system header comes before the path's
// code generation is switched on, so that no inline function of theirs is
// compiled for a wider instruction set here and then shared with the baseline
// path at link time.
#ifndef NUVMATH_RANDOM_MT19937_INSTANTIATE_H
#define NUVMATH_RANDOM_MT19937_INSTANTIATE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "arch/contract.h"
#include "arch/target.h"
#include "random/mt19937_paths.h"

#ifndef NUVMATH_PATH_CONFIG
#error "name the path's configuration (NUVMATH_PATH_CONFIG) first"
#endif
#include NUVMATH_PATH_CONFIG

NUVMATH_TARGET_BEGIN(NUVMATH_PATH)

#include "random/mt19937_words.h"

namespace nuvmath::random::NUVMATH_PATH {

namespace {
using Lanes = arch::NUVMATH_PATH::Words;
static_assert(arch::WordLanes<Lanes>, "the path's Words configuration (arch/contract.h)");
using Block = WordBlock<Lanes::Lanes, Lanes::SignedLanes, Lanes::HalfSignedLanes, Lanes::HalfReals>;
}  // namespace

void refill_words(uint32_t *state) { Block::refill(state); }
void temper_words(const uint32_t *src, uint32_t *out, size_t n) { Block::temper_words(src, out, n); }
void temper_reals(const uint32_t *src, double *out, size_t n) { Block::temper_reals(src, out, n); }
void temper_res53(const uint32_t *src, double *out, size_t n) { Block::temper_res53(src, out, n); }

}  // namespace nuvmath::random::NUVMATH_PATH

NUVMATH_TARGET_END(NUVMATH_PATH)

#endif
