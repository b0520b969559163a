// Square transposes, in place and out of place. Elements are only moved, so
// the order of the moves is free; both work on square tiles so that the
// column-wise side of each move stays in cache for large n.
#include "nuvmath.h"

namespace {

constexpr int TILE = 32;

inline int min_int(int a, int b) { return a < b ? a : b; }

}  // namespace

extern "C" {

void MatTransIp(double **A, int n)
{
    // Tiles on and below the diagonal; each pair (i, j), j < i, is swapped once.
    for (int ib = 0; ib < n; ib += TILE)
        for (int jb = 0; jb <= ib; jb += TILE) {
            const int iend = min_int(ib + TILE, n);
            for (int i = ib; i < iend; i++) {
                const int jend = min_int(jb + TILE, i);
                for (int j = jb; j < jend; j++) {
                    double t = A[i][j];
                    A[i][j] = A[j][i];
                    A[j][i] = t;
                }
            }
        }
}

void MatTransOp(double **B, double **A, int n)
{
    for (int ib = 0; ib < n; ib += TILE)
        for (int jb = 0; jb < n; jb += TILE) {
            const int iend = min_int(ib + TILE, n), jend = min_int(jb + TILE, n);
            for (int i = ib; i < iend; i++)
                for (int j = jb; j < jend; j++)
                    B[i][j] = A[j][i];
        }
}

}  // extern "C"
