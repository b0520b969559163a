// Each element is a dot product of row i of L (scaled by d) with row j of R,
// so both operands stream through memory in order. Four columns j are formed
// together to share the scaled factor d[k]*L[i][k] and to keep four
// independent sums in flight; every element still sees exactly the sequence
// of operations of the one-element loop, so the result is the same bit for
// bit however the columns are grouped.
#include "eigen/rebuild_product.h"

namespace nuvmath {

void rebuild_product(double **out, double **L, const double *d, double **R, int n, bool lower_only)
{
    for (int i = 0; i < n; i++) {
        const double *li = L[i];
        double *oi = out[i];
        int jend = lower_only ? i + 1 : n;
        int j = 0;
        for (; j + 4 <= jend; j += 4) {
            const double *r0 = R[j], *r1 = R[j + 1], *r2 = R[j + 2], *r3 = R[j + 3];
            double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
            for (int k = 0; k < n; k++) {
                double t = d[k] * li[k];
                s0 = t * r0[k] + s0;
                s1 = t * r1[k] + s1;
                s2 = t * r2[k] + s2;
                s3 = t * r3[k] + s3;
            }
            oi[j] = s0;
            oi[j + 1] = s1;
            oi[j + 2] = s2;
            oi[j + 3] = s3;
        }
        for (; j < jend; j++) {
            const double *rj = R[j];
            double s = 0.0;
            for (int k = 0; k < n; k++)
                s = (d[k] * li[k]) * rj[k] + s;
            oi[j] = s;
        }
    }
}

}  // namespace nuvmath
