/* A tiny host built against an installed nuvmath, through pkg-config or
 * find_package: it calls a few families and checks their results. */
#include <nuvmath.h>

#include <math.h>
#include <stdio.h>

int main(void)
{
    int fails = 0;
    double **a = MatAlloc(2, 2);
    a[0][0] = 4.0;
    a[0][1] = 7.0;
    a[1][0] = 2.0;
    a[1][1] = 6.0;
    fails += MatTrace(a, 2) != 10.0;
    MatDestroy(&a);
    fails += a != NULL;

    init_genrand(5489UL);
    fails += genrand_int32() != 3499211612UL;

    fails += fabs(cdfNormal(0.0, 1.0, 0.0) - 0.5) > 1e-15;
    fails += fabs(gammp(1.0, 1.0) - (1.0 - exp(-1.0))) > 1e-7;

    double v[4] = {3.0, 1.0, 2.0, 0.0};
    quicksort(v, 4);
    fails += !(v[0] == 0.0 && v[1] == 1.0 && v[2] == 2.0 && v[3] == 3.0);

    if (fails)
        fprintf(stderr, "consumer host: %d check(s) failed\n", fails);
    else
        printf("consumer host: ok\n");
    return fails != 0;
}
