// The product by the plain triple loop: what the blocked paths fall back to
// when they cannot get scratch memory, and the order they all reproduce.
#include "kernels/gemm.h"

namespace nuvmath::kernels {

namespace {

inline double element(const Operand &x, int i, int l)
{
    double v = x.trans ? x.rows[l][i] : x.rows[i][l];
    return x.scale ? v * x.scale[l] : v;
}

}  // namespace

void gemm_plain(double *const *C, int m, int n, int k, Operand a, Operand b, Region part)
{
    const bool lower = part == Region::lower;
    for (int i = 0; i < m; i++)
        for (int j = 0; j < n && (!lower || j <= i); j++) {
            double sum = 0.0;
            for (int l = 0; l < k; l++)
                sum = sum + element(a, i, l) * element(b, l, j);
            C[i][j] = sum;
        }
}

}  // namespace nuvmath::kernels
