// 2x2 and 3x3 determinants and 3x3 inverses by the adjugate. A singular
// matrix is not detected: 1/det becomes +-Inf (NaN for a NaN determinant) and
// the entries follow from it, NaN where a cofactor is zero. The inverse is
// the adjugate times the reciprocal of the determinant, formed once; its
// accuracy is that of the cofactors, i.e. good for well-conditioned matrices.
#include "nuvmath.h"
#include "mat3/determinant.h"

#include <math.h>

using nuvmath::mat3::adjugate;
using nuvmath::mat3::det2;
using nuvmath::mat3::det3;

namespace {

// a*b - c*d for the exported 2x2 determinants. Where both products overflow
// with one sign, finite elements give inf - inf = NaN; the determinant is
// then formed again on the elements scaled by a common power of two (exact)
// and scaled back, which gives +-inf or the finite value it is. Every other
// result is the plain formula's.
double det2_exported(double a, double b, double c, double d)
{
    double r = det2(a, b, c, d);
    if (r == r || !(fabs(a) < HUGE_VAL && fabs(b) < HUGE_VAL && fabs(c) < HUGE_VAL && fabs(d) < HUGE_VAL))
        return r;
    int e;
    frexp(fmax(fmax(fabs(a), fabs(b)), fmax(fabs(c), fabs(d))), &e);
    double s = det2(ldexp(a, -e), ldexp(b, -e), ldexp(c, -e), ldexp(d, -e));
    return ldexp(s, 2 * e);
}

}  // namespace

extern "C" {

double Mat2Det(double **M)
{
    return det2_exported(M[0][0], M[1][1], M[0][1], M[1][0]);
}

double Mat2DetVals(double a, double b, double c, double d)
{
    return det2_exported(a, b, c, d);
}

double Mat3Det(double **M)
{
    return det3(M);
}

// The adjugate is written into O first and then scaled by 1/det, row by row.
void Mat3Invert(double **O, double **A)
{
    double r = 1.0 / det3(A);

    O[0][0] = adjugate<0, 0>(A);
    O[0][1] = adjugate<0, 1>(A);
    O[0][2] = adjugate<0, 2>(A);
    O[1][0] = adjugate<1, 0>(A);
    O[1][1] = adjugate<1, 1>(A);
    O[1][2] = adjugate<1, 2>(A);
    O[2][0] = adjugate<2, 0>(A);
    O[2][1] = adjugate<2, 1>(A);
    O[2][2] = adjugate<2, 2>(A);

    O[0][0] = O[0][0] * r;
    O[0][1] = O[0][1] * r;
    O[0][2] = O[0][2] * r;
    O[1][0] = O[1][0] * r;
    O[1][1] = O[1][1] * r;
    O[1][2] = O[1][2] * r;
    O[2][0] = O[2][0] * r;
    O[2][1] = O[2][1] * r;
    O[2][2] = O[2][2] * r;
}

// Only the six cofactors of the upper triangle, each scaled at once and
// mirrored; on an exactly symmetric A this equals Mat3Invert bit for bit.
void Mat3SymInvert(double **O, double **A)
{
    double r = 1.0 / det3(A);
    double v;

    O[0][0] = adjugate<0, 0>(A) * r;
    v = adjugate<0, 1>(A) * r;
    O[0][1] = v;
    O[1][0] = v;
    v = adjugate<0, 2>(A) * r;
    O[0][2] = v;
    O[2][0] = v;
    O[1][1] = adjugate<1, 1>(A) * r;
    v = adjugate<1, 2>(A) * r;
    O[1][2] = v;
    O[2][1] = v;
    O[2][2] = adjugate<2, 2>(A) * r;
}

}  // extern "C"
