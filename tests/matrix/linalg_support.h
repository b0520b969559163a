// Helpers for the dense linear algebra tests: matrices from lists, random
// matrices sprinkled with awkward values, and bitwise comparison.
#ifndef NUVMATH_TEST_LINALG_SUPPORT_H
#define NUVMATH_TEST_LINALG_SUPPORT_H

#include "nuvmath.h"

#include <math.h>
#include <string.h>

#include <initializer_list>
#include <random>
#include <string>

namespace lintest {

// A rows x cols matrix from MatAlloc, filled row after row.
inline double **from_list(int rows, int cols, std::initializer_list<double> v)
{
    double **m = MatAlloc(rows, cols);
    int e = 0;
    for (double x : v)
        m[0][e++] = x;
    return m;
}

// Same value bit for bit; any two NaNs count as the same (which NaN an
// operation returns is not part of any result).
inline bool same(double x, double y)
{
    if (isnan(x) && isnan(y))
        return true;
    return memcmp(&x, &y, sizeof x) == 0;
}

// First element where two rows x cols matrices differ, as "(i, j): x vs y",
// or "" when they agree bit for bit.
inline std::string first_difference(double **X, double **Y, int rows, int cols)
{
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < cols; j++)
            if (!same(X[i][j], Y[i][j]))
                return "(" + std::to_string(i) + ", " + std::to_string(j) + "): " +
                       std::to_string(X[i][j]) + " vs " + std::to_string(Y[i][j]);
    return "";
}

// Values in [-1, 1) with, when awkward is set, about one element in twelve
// replaced by an awkward value: zeros of both signs, infinities, NaN, and
// magnitudes near overflow and underflow.
class Filler {
  public:
    explicit Filler(unsigned seed) : gen_(seed) {}
    double next(bool awkward)
    {
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        if (awkward && gen_() % 12 == 0) {
            static const double kValues[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1e300, -1e-310, 3.0};
            return kValues[gen_() % 8];
        }
        return u(gen_);
    }
    void fill(double **m, int rows, int cols, bool awkward)
    {
        for (int i = 0; i < rows; i++)
            for (int j = 0; j < cols; j++)
                m[i][j] = next(awkward);
    }
    std::mt19937 &gen() { return gen_; }

  private:
    std::mt19937 gen_;
};

inline double **random_matrix(Filler &f, int rows, int cols, bool awkward)
{
    double **m = MatAlloc(rows, cols);
    f.fill(m, rows, cols, awkward);
    return m;
}

}  // namespace lintest

#endif
