// The product by the plain triple loop: what the blocked paths fall back to
// when they cannot get scratch memory or C's rows overlap, and the order they
// all reproduce. One element is finished before the next is begun, so the
// result is defined for any layout of C.
#include "kernels/gemm.h"

namespace nuvmath::kernels {

namespace {

inline double element(const Operand &x, int i, int l)
{
    double v = x.trans ? x.rows[l][i] : x.rows[i][l];
    return x.scale ? v * x.scale[l] : v;
}

}  // namespace

bool rows_apart(double *const *rows, int m, int n)
{
    if (m < 2 || n <= 0)
        return true;
    // Addresses compared as integers: the rows may come from separate blocks.
    typedef unsigned long addr;
    const addr span = (addr)n * sizeof(double);
    const bool up = (addr)rows[1] > (addr)rows[0];
    for (int i = 1; i < m; i++) {
        const addr lo = (addr)(up ? rows[i - 1] : rows[i]), hi = (addr)(up ? rows[i] : rows[i - 1]);
        if (hi < lo || hi - lo < span)
            return false;
    }
    return true;
}

namespace scalar {

void gemm(double *const *C, int m, int n, int k, const Operand &a, const Operand &b, Region part, Start start)
{
    const bool lower = part == Region::lower;
    for (int i = 0; i < m; i++)
        for (int j = 0; j < n && (!lower || j <= i); j++) {
            double sum = start == Start::current ? C[i][j] : 0.0;
            for (int l = 0; l < k; l++)
                sum = sum + element(a, i, l) * element(b, l, j);
            C[i][j] = sum;
        }
}

}  // namespace scalar

}  // namespace nuvmath::kernels
