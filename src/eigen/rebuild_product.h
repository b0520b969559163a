// The product that rebuilds a matrix from a decomposition: out = L*diag(d)*R^T
// with the factors' vectors in their columns, as the symmetric inverses and
// the reconstruction form it.
#ifndef NUVMATH_EIGEN_REBUILD_PRODUCT_H
#define NUVMATH_EIGEN_REBUILD_PRODUCT_H

namespace nuvmath {

// For each row i and each column j < n (j <= i when lower_only), starting
// from 0.0 and for k = 0 ... n-1 in ascending order:
//     out[i][j] = (d[k] * L[i][k]) * R[j][k] + out[i][j].
// Elements outside the range are not touched. out must not share storage
// with L, R or d; L and R may be the same matrix.
void rebuild_product(double **out, double **L, const double *d, double **R, int n, bool lower_only);

}  // namespace nuvmath

#endif
