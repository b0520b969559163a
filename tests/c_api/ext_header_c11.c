/* A host of the extension interface written in C11: the header must compile
 * cleanly in strict C, and generator objects placed the ways a host places
 * them (static, on the stack, inside its own struct, copied) must behave. */
#include "nuvmath_ext.h"

#include <stdio.h>
#include <string.h>

static nuvmath_mt19937 file_scope; /* zero at load, so unseeded */

struct host_worker {
    int id;
    nuvmath_mt19937 rng;
};

int main(void)
{
    int fails = 0;
    struct host_worker w;
    memset(&w, 0, sizeof w);
    fails += nuvmath_mt_int32(&file_scope) != 3499211612UL;
    fails += nuvmath_mt_int32(&w.rng) != 3499211612UL;

    /* A copy continues the same stream independently. */
    nuvmath_mt19937 copy = file_scope;
    fails += nuvmath_mt_int32(&copy) != nuvmath_mt_int32(&file_scope);

    unsigned long key[4] = {0x123, 0x234, 0x345, 0x456};
    nuvmath_mt_seed_array(&w.rng, key, 4);
    fails += nuvmath_mt_int32(&w.rng) != 1067595299UL;

    double u[3];
    nuvmath_mt_seed(&w.rng, 5489UL);
    nuvmath_mt_fill_real2(&w.rng, u, 3);
    fails += u[0] != 3499211612.0 * 0x1p-32 || u[2] != 3890346734.0 * 0x1p-32;

    if (fails) {
        fprintf(stderr, "C extension host: %d check(s) failed\n", fails);
        return 1;
    }
    return 0;
}
