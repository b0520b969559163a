// Reproducible test matrices. Each generator keeps its own sequence: tests
// compare against values and bounds measured with exactly these fills.
#ifndef NUVMATH_TEST_FILLS_H
#define NUVMATH_TEST_FILLS_H

#include "matrix.h"
#include "values.h"

#include <math.h>

#include <random>

namespace nmtest {

// Entries uniform in [-1, 1).
inline void FillUniform(double *const *a, int n, std::mt19937 &g)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a[i][j] = u(g);
}

// Uniform entries in [-1, 1) scaled by 2^-4 ... 2^4, so that rounding is
// exercised and a changed order of operations shows in the last bits.
// The exponent is drawn before the fraction, one draw per statement: the
// order of two draws in one argument list is the compiler's choice (gcc
// takes the last argument first, clang the first), and every compiler must
// fill the same matrices.
inline void FillScaled(double *const *a, int n, std::mt19937 &g)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> e(-4, 4);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            const int ex = e(g);  // drawn first: see above
            a[i][j] = ldexp(u(g), ex);
        }
}

// FillUniform, then mirrored: symmetric, in general indefinite.
inline void FillSymmetric(double *const *a, int n, std::mt19937 &g)
{
    FillUniform(a, n, g);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < i; j++)
            a[j][i] = a[i][j];
}

// Symmetric positive definite: B*B^T + n*I with B from FillUniform, the
// products summed in long double.
inline void FillSpd(double *const *a, int n, std::mt19937 &g)
{
    Matrix b(n);
    FillUniform(b, n, g);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            long double s = i == j ? n : 0;
            for (int k = 0; k < n; k++)
                s += (long double)b[i][k] * b[j][k];
            a[i][j] = (double)s;
        }
}

// Values of mixed sign and magnitude (uniform in [-1, 1) times 2^-8 ... 2^8),
// so that sums round at every step and any change of operation order shows
// in the bits. A fraction awkward of the entries is 0.0, -0.0, +-inf or NaN.
inline void FillMixed(Matrix &m, std::mt19937_64 &rng, double awkward = 0.0)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0), p(0.0, 1.0);
    std::uniform_int_distribution<int> e(-8, 8), kind(0, 4);
    const double specials[] = {0.0, -0.0, kInf, -kInf, kNaN};
    for (int i = 0; i < m.rows(); i++)
        for (int j = 0; j < m.cols(); j++) {
            if (p(rng) < awkward) {
                m.at(i, j) = specials[kind(rng)];
                continue;
            }
            const int ex = e(rng);  // drawn first: see FillScaled
            m.at(i, j) = ldexp(u(rng), ex);
        }
}

// Values in [-1, 1) from std::mt19937 with, when awkward is set, about one
// element in twelve replaced by an awkward value: zeros of both signs,
// infinities, NaN, and magnitudes near overflow and underflow.
class AwkwardFiller {
public:
    explicit AwkwardFiller(unsigned seed) : gen_(seed) {}
    double next(bool awkward)
    {
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        if (awkward && gen_() % 12 == 0) {
            static const double kValues[] = {0.0, -0.0, kInf, -kInf, kNaN, 1e300, -1e-310, 3.0};
            return kValues[gen_() % 8];
        }
        return u(gen_);
    }
    void fill(double *const *m, int rows, int cols, bool awkward)
    {
        for (int i = 0; i < rows; i++)
            for (int j = 0; j < cols; j++)
                m[i][j] = next(awkward);
    }
    // A rows x cols test matrix filled so.
    Matrix matrix(int rows, int cols, bool awkward)
    {
        Matrix m(rows, cols);
        fill(m, rows, cols, awkward);
        return m;
    }
    std::mt19937 &gen() { return gen_; }

private:
    std::mt19937 gen_;
};

}  // namespace nmtest

#endif
