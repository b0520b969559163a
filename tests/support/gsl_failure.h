// A matrix on which GSL's Golub-Reinsch SVD fails to converge: 8 x 8, its
// elements spanning more than 2^450 (GSL 2.7.1, gsl_linalg_SV_decomp, even
// after the library's scaling into the safe range). Under GSL's default
// handler the failure aborts the process.
#ifndef NUVMATH_TEST_GSL_FAILURE_H
#define NUVMATH_TEST_GSL_FAILURE_H

#include "matrix.h"

namespace nmtest {

inline Matrix SvdNonConvergent()
{
    return Matrix(8, 8, {
        0x0.0p+0, 0x1.82384dcbdb56ep-368, -0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, -0x0.0p+0, 0x0.0p+0,
        -0x1.b473ae0286084p-318, 0x0.0p+0, 0x1.fe7381a3240e5p-353, -0x0.0p+0, -0x0.0p+0, 0x0.0p+0, -0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, -0x1.1f96a8d84dd8ep-431, 0x0.0p+0, -0x1.d5388808383e2p-396, -0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, -0x0.0p+0, -0x1.677bee0190714p-315, 0x0.0p+0, 0x1.bcecb5fdb9d7cp+62, 0x0.0p+0, -0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, -0x0.0p+0, -0x0.0p+0, -0x1.4ea07d604fb5ep+94, 0x0.0p+0, -0x1.78c396b78abd0p-33, -0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, 0x0.0p+0, 0x0.0p+0, -0x0.0p+0, -0x1.106e7463b5d1ep+83, 0x0.0p+0, 0x1.7508c3ec241bap+3, 0x0.0p+0,
        -0x0.0p+0, -0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x1.2ac370003d574p+15, 0x0.0p+0, -0x1.9212bba8220cap+19,
        0x0.0p+0, -0x0.0p+0, 0x0.0p+0, -0x0.0p+0, 0x0.0p+0, -0x0.0p+0, 0x1.70fb3cdf9941ep-464, 0x0.0p+0,
    });
}

}  // namespace nmtest

#endif
