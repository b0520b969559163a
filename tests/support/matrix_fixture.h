// Helpers shared by the matrix tests: square row-pointer matrices owned by
// the test (made by MatAlloc, released by MatDestroy), and comparison bit for
// bit, so that signed zeros and NaN payloads count.
#ifndef NUVMATH_TEST_MATRIX_FIXTURE_H
#define NUVMATH_TEST_MATRIX_FIXTURE_H

#include "nuvmath.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace nmtest {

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

// An n x n matrix from MatAlloc, released on scope exit; converts to
// double**. Copies are deep; assignment copies the elements of a matrix of
// the same size.
class Mat {
public:
    explicit Mat(int n) : n_(n), m_(MatAlloc(n, n)) {}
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

// The n x n matrix a, one row a line, to 17 significant digits.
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

// Every element of the n x n matrices equal bit for bit. The failure names
// the first element that differs, and shows both matrices when they are small.
inline ::testing::AssertionResult SameBits(double **a, double **b, int n)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (Bits(a[i][j]) != Bits(b[i][j])) {
                std::ostringstream s;
                s.precision(17);
                s << "element (" << i << ", " << j << ") differs: " << a[i][j] << " versus " << b[i][j];
                if (n <= 4)
                    s << Show(a, n) << "\nversus" << Show(b, n);
                return ::testing::AssertionFailure() << s.str();
            }
    return ::testing::AssertionSuccess();
}

// The n entries equal bit for bit.
inline ::testing::AssertionResult SameBits(const double *a, const double *b, int n)
{
    for (int i = 0; i < n; i++)
        if (Bits(a[i]) != Bits(b[i])) {
            std::ostringstream s;
            s.precision(17);
            s << "entry " << i << " differs: " << a[i] << " versus " << b[i];
            return ::testing::AssertionFailure() << s.str();
        }
    return ::testing::AssertionSuccess();
}

}  // namespace nmtest

#endif
