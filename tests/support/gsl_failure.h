// A matrix on which GSL's Golub-Reinsch SVD fails to converge: 8 x 8,
// symmetric, its non-zero elements inside the safe range [2^-300, 2^150]
// (from 2^-297 to 2^149), so that the library hands it to GSL as it is
// (GSL 2.7.1, gsl_linalg_SV_decomp). Under GSL's default handler the failure
// aborts the process.
#ifndef NUVMATH_TEST_GSL_FAILURE_H
#define NUVMATH_TEST_GSL_FAILURE_H

#include "matrix.h"

namespace nmtest {

inline Matrix SvdNonConvergent()
{
    return Matrix(8, 8, {
        0x0.0p+0, 0x0.0p+0, -0x1.11254ab7ff6dfp-282, 0x0.0p+0, 0x0.0p+0, -0x1.a5d636fe8a2cdp+149, 0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, 0x0.0p+0, 0x1.bdbfe0c4abfe2p-297, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0,
        -0x1.11254ab7ff6dfp-282, 0x1.bdbfe0c4abfe2p-297, 0x0.0p+0, 0x0.0p+0, -0x1.a1e26b2c7dcd4p-281, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x1.cb61bb775502ep-290, 0x1.7af95638326c4p-280, 0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, 0x0.0p+0, -0x1.a1e26b2c7dcd4p-281, 0x1.cb61bb775502ep-290, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0,
        -0x1.a5d636fe8a2cdp+149, 0x0.0p+0, 0x0.0p+0, 0x1.7af95638326c4p-280, 0x0.0p+0, 0x1.54d89c6910c89p-288, 0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0,
        0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0, 0x0.0p+0,
    });
}

}  // namespace nmtest

#endif
