// Random permutations drawn through real2 uniforms, from a host's generator
// object or, in their classic form, from the process-wide one.
#include "random/mt19937.h"
#include "random/shuffle.h"

namespace {

void permutation(nuvmath::Generator *g, int *a, int n)
{
    for (int i = 0; i < n; i++)
        a[i] = i;
    nuvmath::shuffle_in_place(a, n, nuvmath::Real2Stream{g});
}

}  // namespace

extern "C" {

void shuffle(int *a, int n) { permutation(&nuvmath::mt_process, a, n); }
void shufflef(double *a, int n) { nuvmath::shuffle_in_place(a, n, nuvmath::Real2Stream{&nuvmath::mt_process}); }

// A host's NULL array is refused before anything is drawn.
void nuvmath_mt_shuffle(nuvmath_mt19937 *g, int *a, int n)
{
    if (a != nullptr)
        permutation(g, a, n);
}
void nuvmath_mt_shufflef(nuvmath_mt19937 *g, double *a, int n)
{
    if (a != nullptr)
        nuvmath::shuffle_in_place(a, n, nuvmath::Real2Stream{g});
}

}  // extern "C"
