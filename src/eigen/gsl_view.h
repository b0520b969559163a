// GSL views over the library's storage: a row-pointer matrix is handed over
// as the contiguous row-major block at m[0] (row stride n), so that element
// (i, j) of the view is m[i][j]; a vector as its n doubles with stride 1.
// Sizes are widened from int with their sign, as GSL's size type takes them.
#ifndef NUVMATH_EIGEN_GSL_VIEW_H
#define NUVMATH_EIGEN_GSL_VIEW_H

#include <gsl/gsl_matrix.h>
#include <gsl/gsl_vector.h>

#include <stddef.h>

namespace nuvmath {

inline size_t gsl_size(int n) { return static_cast<size_t>(static_cast<ptrdiff_t>(n)); }

inline gsl_matrix_view square_view(double *block, int n)
{
    return gsl_matrix_view_array(block, gsl_size(n), gsl_size(n));
}

inline gsl_vector_view vector_view(double *v, int n)
{
    return gsl_vector_view_array(v, gsl_size(n));
}

}  // namespace nuvmath

#endif
