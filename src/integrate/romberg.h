// Romberg integration: trapezoid refinement with Richardson extrapolation.
#ifndef NUVMATH_INTEGRATE_ROMBERG_H
#define NUVMATH_INTEGRATE_ROMBERG_H

namespace nuvmath {

// Length of the Romberg row, and so the largest number of stages.
constexpr int kRombergRow = 27;

// q[k] = 1 / (4^(k+1) - 1), the factor that extrapolates column k of the
// Romberg table to column k + 1. The denominators are at most 2^52 - 1, exact
// in a double, so one correctly rounded division gives the double nearest to
// each fraction.
struct RichardsonFactors {
    double q[kRombergRow - 1];
    constexpr RichardsonFactors() : q()
    {
        unsigned long long p = 4;
        for (int k = 0; k < kRombergRow - 1; k++, p *= 4)
            q[k] = 1.0 / static_cast<double>(p - 1);
    }
};

// Internal linkage: each user holds its own copy of the 26 constants.
constexpr RichardsonFactors richardson{};

}  // namespace nuvmath

#endif
