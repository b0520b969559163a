// The row-by-row factorisation as stated, needing no scratch memory: the
// fallback of the fast paths and the order they reproduce.
#include "kernels/cholesky.h"

#include <math.h>

namespace nuvmath::kernels {

namespace scalar {

int cholesky_rows(double *const *a, int n, double *p)
{
    for (int i = 0; i < n; i++)
        for (int j = i; j < n; j++) {
            double sum = a[i][j];
            for (int k = i - 1; k >= 0; k--)
                sum = sum - a[i][k] * a[j][k];
            if (j == i) {
                if (!(sum > 0.0))
                    return i;
                p[i] = sqrt(sum);
            } else {
                a[j][i] = sum / p[i];
            }
        }
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            a[i][j] = 0.0;
    return -1;
}

}  // namespace scalar

}  // namespace nuvmath::kernels
