/* A host of the extension interface built against an installed nuvmath: a
 * generator object on the stack gives the classic stream, and the bulk draw
 * continues it. */
#include <nuvmath_ext.h>

#include <stdio.h>

int main(void)
{
    int fails = 0;
    nuvmath_mt19937 g = {{0}, 0, 0};
    uint32_t words[4];
    fails += nuvmath_mt_int32(&g) != 3499211612UL;
    nuvmath_mt_fill_int32(&g, words, 4);
    fails += words[0] != 581869302u || words[3] != 545404204u;
    init_genrand(5489UL);
    for (int i = 0; i < 5; i++)
        genrand_int32();
    fails += nuvmath_mt_int32(&g) != genrand_int32();

    if (fails)
        fprintf(stderr, "extension host: %d check(s) failed\n", fails);
    else
        printf("extension host: ok\n");
    return fails != 0;
}
