// Rotation of a 3-vector by a 3x3 matrix R or by its transpose, into a fresh
// output or accumulated onto it. One kernel serves the four forms: each out[i]
// (cleared first unless accumulating) receives its three products one at a
// time, j = 0, 1, 2. out[0] is written before all of v is read, so out must
// not be v.
#include "nuvmath.h"

namespace {

template <bool Transposed, bool Accumulate>
inline __attribute__((always_inline)) void rotate(double *out, double *v, double **R)
{
    for (int i = 0; i < 3; i++) {
        if (!Accumulate)
            out[i] = 0.0;
        for (int j = 0; j < 3; j++)
            out[i] = out[i] + (Transposed ? R[j][i] : R[i][j]) * v[j];
    }
}

}  // namespace

extern "C" {

void RotVec(double *out, double *v, double **R) { rotate<true, false>(out, v, R); }
void InvRotVec(double *out, double *v, double **R) { rotate<false, false>(out, v, R); }
void RotVecAdd(double *out, double *v, double **R) { rotate<true, true>(out, v, R); }
void InvRotVecAdd(double *out, double *v, double **R) { rotate<false, true>(out, v, R); }

}  // extern "C"
