// The product of a matrix with a diagonal matrix, formed on the lower
// triangle and mirrored into a symmetric result.
#include "nuvmath.h"

namespace {

constexpr int TILE = 32;  // square tiles keep the mirrored, column-wise writes in cache

inline int min_int(int a, int b) { return a < b ? a : b; }

}  // namespace

extern "C" {

// C[i][j] = C[j][i] = A[i][j]·D[j][j] for j <= i. Each lower element of A is
// read exactly once, before its own position is written, and the upper
// triangle of A is never read, so C may be A. The tiles cover the lower
// triangle; every element is one rounded product, whatever the order.
void MatMultSymDiag(double **C, double **A, double **D, int n)
{
    for (int ib = 0; ib < n; ib += TILE)
        for (int jb = 0; jb <= ib; jb += TILE) {
            const int iend = min_int(ib + TILE, n);
            for (int i = ib; i < iend; i++) {
                const int jend = min_int(jb + TILE, i + 1);
                for (int j = jb; j < jend; j++) {
                    double v = A[i][j] * D[j][j];
                    C[j][i] = v;
                    C[i][j] = v;
                }
            }
        }
}

}  // extern "C"
