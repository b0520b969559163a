// The uniform draws, for a host's generator object and, in their classic
// form, for the process-wide one: each tempers one word of the stream (two for
// the 53-bit form) and scales it (random/mt19937.h), so the results are the
// words themselves on a fixed grid; and the bounded integers.
#include "random/mt19937.h"

namespace {

using nuvmath::Generator;
using nuvmath::mt_draw;

inline long int31(Generator *g)
{
    return static_cast<long>(mt_draw(g) >> 1);
}

inline double real1(Generator *g)
{
    return nuvmath::word_real1(mt_draw(g));
}

inline double real3(Generator *g)
{
    return nuvmath::word_real3(mt_draw(g));
}

inline double res53(Generator *g)
{
    uint32_t a = mt_draw(g);
    uint32_t b = mt_draw(g);
    return nuvmath::words_res53(a, b);
}

Generator *const process = &nuvmath::mt_process;

}  // namespace

extern "C" {

unsigned long genrand_int32(void) { return mt_draw(process); }
long genrand_int31(void) { return int31(process); }
double genrand_real1(void) { return real1(process); }
double genrand_real2(void) { return nuvmath::mt_draw_real2(process); }
double genrand_real3(void) { return real3(process); }
double genrand_res53(void) { return res53(process); }

unsigned long nuvmath_mt_int32(nuvmath_mt19937 *g) { return mt_draw(g); }
long nuvmath_mt_int31(nuvmath_mt19937 *g) { return int31(g); }
double nuvmath_mt_real1(nuvmath_mt19937 *g) { return real1(g); }
double nuvmath_mt_real2(nuvmath_mt19937 *g) { return nuvmath::mt_draw_real2(g); }
double nuvmath_mt_real3(nuvmath_mt19937 *g) { return real3(g); }
double nuvmath_mt_res53(nuvmath_mt19937 *g) { return res53(g); }
uint32_t nuvmath_mt_bounded(nuvmath_mt19937 *g, uint32_t range) { return nuvmath::mt_draw_bounded(g, range); }

}  // extern "C"
