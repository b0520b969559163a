// The uniform draws: each tempers one word of the common stream (two for
// genrand_res53) and scales it. Every scale is a power of two or the double
// nearest 1/(2^32 - 1), and every intermediate is exact, so the results are
// the words themselves on a fixed grid.
#include "nuvmath.h"
#include "random/mt19937.h"

using nuvmath::mt_draw;

extern "C" {

unsigned long genrand_int32(void)
{
    return mt_draw();
}

long genrand_int31(void)
{
    return static_cast<long>(mt_draw() >> 1);
}

double genrand_real1(void)
{
    // 4294967295 * (1.0 / 4294967295.0) rounds to exactly 1.0.
    return nuvmath::mt_word_to_double(mt_draw()) * (1.0 / 4294967295.0);
}

double genrand_real2(void)
{
    return nuvmath::mt_draw_real2();
}

double genrand_real3(void)
{
    return (nuvmath::mt_word_to_double(mt_draw()) + 0.5) * 0x1p-32;
}

double genrand_res53(void)
{
    // 27 high bits of the first word above 26 high bits of the second: a
    // 53-bit integer, formed exactly, times 2^-53.
    unsigned long a = mt_draw() >> 5;
    unsigned long b = mt_draw() >> 6;
    return (nuvmath::mt_word_to_double(a) * 67108864.0 + nuvmath::mt_word_to_double(b)) * 0x1p-53;
}

}  // extern "C"
