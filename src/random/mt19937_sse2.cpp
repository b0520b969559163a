// The generator's block operations on every x86-64 processor: four 32-bit
// lanes in SSE2 registers.
#include "random/mt19937_paths.h"
#include "random/mt19937_words.h"

namespace nuvmath::random::sse2 {

namespace {
typedef uint32_t Lanes __attribute__((vector_size(16)));
typedef int32_t SignedLanes __attribute__((vector_size(16)));
typedef int32_t HalfSignedLanes __attribute__((vector_size(8)));
typedef double HalfReals __attribute__((vector_size(16)));
using Block = WordBlock<Lanes, SignedLanes, HalfSignedLanes, HalfReals>;
}  // namespace

void refill_words(uint32_t *state) { Block::refill(state); }
void temper_words(const uint32_t *src, uint32_t *out, size_t n) { Block::temper_words(src, out, n); }
void temper_reals(const uint32_t *src, double *out, size_t n) { Block::temper_reals(src, out, n); }

}  // namespace nuvmath::random::sse2
