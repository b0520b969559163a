// Helpers for the fixed-size matrix tests: owned row-pointer matrices made by
// MatAlloc, bit-level comparison, and reproducible random fills.
#ifndef NUVMATH_TEST_FIXED_SIZE_SUPPORT_H
#define NUVMATH_TEST_FIXED_SIZE_SUPPORT_H

#include "nuvmath.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <random>
#include <sstream>

namespace fixedtest {

inline uint64_t Bits(double x)
{
    uint64_t u;
    memcpy(&u, &x, sizeof u);
    return u;
}

inline double FromBits(uint64_t u)
{
    double x;
    memcpy(&x, &u, sizeof x);
    return x;
}

// An n x n matrix from MatAlloc, released on scope exit. Converts to double**.
class Mat {
public:
    explicit Mat(int n = 3) : n_(n), m_(MatAlloc(n, n)) {}
    Mat(std::initializer_list<std::initializer_list<double>> rows) : Mat(static_cast<int>(rows.size()))
    {
        int i = 0;
        for (const auto &r : rows) {
            int j = 0;
            for (double x : r)
                m_[i][j++] = x;
            i++;
        }
    }
    Mat(const Mat &o) : Mat(o.n_) { memcpy(m_[0], o.m_[0], sizeof(double) * n_ * n_); }
    Mat &operator=(const Mat &o)
    {
        memcpy(m_[0], o.m_[0], sizeof(double) * n_ * n_);
        return *this;
    }
    ~Mat() { MatDestroy(&m_); }
    operator double **() const { return m_; }
    double *operator[](int i) const { return m_[i]; }
    int n() const { return n_; }

private:
    int n_;
    double **m_;
};

inline std::string Show(double **a, int n)
{
    std::ostringstream s;
    s.precision(17);
    for (int i = 0; i < n; i++) {
        s << "\n  [";
        for (int j = 0; j < n; j++)
            s << ' ' << a[i][j];
        s << " ]";
    }
    return s.str();
}

// Every element equal bit for bit (so NaN payloads and signed zeros count).
inline ::testing::AssertionResult SameBits(double **a, double **b, int n = 3)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (Bits(a[i][j]) != Bits(b[i][j]))
                return ::testing::AssertionFailure()
                       << "element (" << i << ", " << j << ") differs:" << Show(a, n) << "\nversus" << Show(b, n);
    return ::testing::AssertionSuccess();
}

// Uniform entries in [-1, 1) with a few exponents mixed in, so that rounding
// is exercised and a changed order of operations shows in the last bits.
inline void FillRandom(double **a, int n, std::mt19937 &g)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> e(-4, 4);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a[i][j] = ldexp(u(g), e(g));
}

}  // namespace fixedtest

#endif
