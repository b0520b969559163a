// The generator's block operations on processors with AVX2: eight 32-bit lanes.
// Every system header comes before AVX2 code generation is switched on, so
// that no inline function of theirs is compiled for AVX2 here and then shared
// with the baseline path at link time.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/target_avx2.h"
NUVMATH_AVX2_BEGIN

#include "random/mt19937_paths.h"
#include "random/mt19937_words.h"

namespace nuvmath::random::avx2 {

namespace {
typedef uint32_t Lanes __attribute__((vector_size(32)));
typedef int32_t SignedLanes __attribute__((vector_size(32)));
typedef int32_t HalfSignedLanes __attribute__((vector_size(16)));
typedef double HalfReals __attribute__((vector_size(32)));
using Block = WordBlock<Lanes, SignedLanes, HalfSignedLanes, HalfReals>;
}  // namespace

void refill_words(uint32_t *state) { Block::refill(state); }
void temper_words(const uint32_t *src, uint32_t *out, size_t n) { Block::temper_words(src, out, n); }
void temper_reals(const uint32_t *src, double *out, size_t n) { Block::temper_reals(src, out, n); }

}  // namespace nuvmath::random::avx2

NUVMATH_AVX2_END
