// Random permutations drawn from the common stream through genrand_real2.
#include "nuvmath.h"
#include "random/mt19937.h"
#include "random/shuffle.h"

extern "C" {

void shuffle(int *a, int n)
{
    for (int i = 0; i < n; i++)
        a[i] = i;
    nuvmath::shuffle_in_place(a, n, nuvmath::Real2Stream{});
}

void shufflef(double *a, int n)
{
    nuvmath::shuffle_in_place(a, n, nuvmath::Real2Stream{});
}

}  // extern "C"
