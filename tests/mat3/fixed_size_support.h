// Helpers for the fixed-size matrix tests: the shared owned matrices and
// bit-level comparison (support/matrix_fixture.h), 3 x 3 unless a size is
// given, and reproducible random fills.
#ifndef NUVMATH_TEST_FIXED_SIZE_SUPPORT_H
#define NUVMATH_TEST_FIXED_SIZE_SUPPORT_H

#include "matrix_fixture.h"

#include <gtest/gtest.h>

#include <math.h>

#include <random>

namespace fixedtest {

using nmtest::Bits;
using nmtest::FromBits;
using nmtest::Show;

class Mat : public nmtest::Mat {
public:
    using nmtest::Mat::Mat;
    explicit Mat(int n = 3) : nmtest::Mat(n) {}
};

inline ::testing::AssertionResult SameBits(double **a, double **b, int n = 3)
{
    return nmtest::SameBits(a, b, n);
}

// Uniform entries in [-1, 1) with a few exponents mixed in, so that rounding
// is exercised and a changed order of operations shows in the last bits.
inline void FillRandom(double **a, int n, std::mt19937 &g)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> e(-4, 4);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            // Drawn one at a time: the order of two draws in one argument
            // list is the compiler's choice (gcc and clang differ).
            const int ex = e(g);
            a[i][j] = ldexp(u(g), ex);
        }
}

}  // namespace fixedtest

#endif
