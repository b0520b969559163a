// Test helpers for the kernels: row-pointer matrices whose rows are not
// contiguous (stored in reverse order, each followed by guard elements),
// fills with rounding-sensitive values and awkward ones, and bit-for-bit
// comparison in which any NaN equals any NaN.
#ifndef NUVMATH_TEST_KERNELS_MATRICES_H
#define NUVMATH_TEST_KERNELS_MATRICES_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kt {

constexpr int kGuard = 3;
constexpr double kGuardValue = -12345.678;

struct Matrix {
    int rows = 0, cols = 0;
    std::vector<double> store;
    std::vector<double *> ptr;

    Matrix(int r, int c, double fill = 0.0) : rows(r), cols(c)
    {
        const size_t stride = (size_t)c + kGuard;
        store.assign(stride * (r > 0 ? r : 1) + kGuard, kGuardValue);
        ptr.resize(r > 0 ? r : 1);
        for (int i = 0; i < r; i++) {
            ptr[i] = store.data() + kGuard + stride * (size_t)(r - 1 - i);
            for (int j = 0; j < c; j++)
                ptr[i][j] = fill;
        }
    }
    // Copies would point into the original's storage: move, or clone.
    Matrix(const Matrix &) = delete;
    Matrix &operator=(const Matrix &) = delete;
    Matrix(Matrix &&) = default;
    Matrix &operator=(Matrix &&) = default;
    Matrix clone() const
    {
        Matrix c(rows, cols);
        for (int i = 0; i < rows; i++)
            for (int j = 0; j < cols; j++)
                c.ptr[i][j] = ptr[i][j];
        return c;
    }

    double *const *p() const { return ptr.data(); }
    double &at(int i, int j) { return ptr[i][j]; }

    // True when nothing outside the elements has been written.
    bool guards_intact() const
    {
        std::vector<bool> elem(store.size(), false);
        for (int i = 0; i < rows; i++)
            for (int j = 0; j < cols; j++)
                elem[(size_t)(ptr[i] + j - store.data())] = true;
        for (size_t e = 0; e < store.size(); e++)
            if (!elem[e] && std::memcmp(&store[e], &kGuardValue, sizeof(double)) != 0)
                return false;
        return true;
    }
};

// Values of mixed sign and magnitude, so that sums round at every step and
// any change of operation order shows in the bits. With awkward set, some
// entries are 0.0, -0.0, +-inf or NaN.
inline void fill(Matrix &m, std::mt19937_64 &rng, double awkward = 0.0)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0), p(0.0, 1.0);
    std::uniform_int_distribution<int> e(-8, 8), kind(0, 4);
    const double specials[] = {0.0, -0.0, INFINITY, -INFINITY, NAN};
    for (int i = 0; i < m.rows; i++)
        for (int j = 0; j < m.cols; j++) {
            if (p(rng) < awkward) {
                m.at(i, j) = specials[kind(rng)];
                continue;
            }
            // Drawn one at a time: the order of two draws in one argument
            // list is the compiler's choice (gcc and clang differ).
            const int ex = e(rng);
            m.at(i, j) = std::ldexp(u(rng), ex);
        }
}

inline bool same_bits(double x, double y)
{
    if (std::isnan(x) && std::isnan(y))
        return true;
    return std::memcmp(&x, &y, sizeof(double)) == 0;
}

// Empty when equal; otherwise the first difference, for the failure message.
inline std::string first_difference(const Matrix &got, const Matrix &want)
{
    for (int i = 0; i < want.rows; i++)
        for (int j = 0; j < want.cols; j++)
            if (!same_bits(got.ptr[i][j], want.ptr[i][j])) {
                char buf[160];
                std::snprintf(buf, sizeof buf, "(%d, %d): got %a, want %a", i, j, got.ptr[i][j], want.ptr[i][j]);
                return buf;
            }
    return "";
}

}  // namespace kt

#endif
