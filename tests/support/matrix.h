// The test matrix: a rows x cols row-pointer matrix owned by the test and
// released on every exit, a failed assertion's included, and comparison bit
// for bit under either NaN rule (values.h), naming the first element that
// differs.
//
// Two layouts. Contiguous rows in order, as MatAlloc lays them out, is the
// default. Scattered stores the rows in reverse order, each followed by guard
// elements, so that a routine assuming contiguous rows reads the wrong
// values, and one writing outside the matrix shows in GuardsIntact().
#ifndef NUVMATH_TEST_MATRIX_H
#define NUVMATH_TEST_MATRIX_H

#include "values.h"

#include <gtest/gtest.h>

#include <stddef.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace nmtest {

enum class Layout { kContiguous, kScattered };

class Matrix {
public:
    static constexpr int kGuard = 3;                 // guard elements after each scattered row
    static constexpr double kGuardValue = -12345.678;

    // rows x cols elements, all equal to fill. An order below 1 holds no
    // element but still hands out a valid row-pointer array.
    Matrix(int rows, int cols, double fill = 0.0, Layout layout = Layout::kContiguous)
        : rows_(rows), cols_(cols), layout_(layout)
    {
        const int r = rows > 0 ? rows : 0, c = cols > 0 ? cols : 0;
        const size_t stride = layout == Layout::kScattered ? (size_t)c + kGuard : (size_t)c;
        const size_t guard = layout == Layout::kScattered ? kGuard : 0;
        const size_t size = stride * (size_t)(r > 0 ? r : 1) + guard;
        store_.assign(size > 0 ? size : 1, layout == Layout::kScattered ? kGuardValue : 0.0);
        ptr_.assign(r > 0 ? r : 1, store_.data());
        for (int i = 0; i < r; i++) {
            ptr_[i] = store_.data() + guard + stride * (size_t)(layout == Layout::kScattered ? r - 1 - i : i);
            for (int j = 0; j < c; j++)
                ptr_[i][j] = fill;
        }
    }
    explicit Matrix(int n) : Matrix(n, n) {}
    // Rows listed one by one: Matrix{{1, 2}, {3, 4}}.
    Matrix(std::initializer_list<std::initializer_list<double>> rows)
        : Matrix(static_cast<int>(rows.size()), rows.size() ? static_cast<int>(rows.begin()->size()) : 0)
    {
        int i = 0;
        for (const auto &r : rows) {
            int j = 0;
            for (double x : r)
                ptr_[i][j++] = x;
            i++;
        }
    }
    // rows x cols elements listed row after row.
    Matrix(int rows, int cols, std::initializer_list<double> elements) : Matrix(rows, cols)
    {
        int e = 0;
        for (double x : elements) {
            ptr_[e / cols][e % cols] = x;
            e++;
        }
    }

    // Copies are deep and keep the layout. Assigning a matrix of the same
    // shape and layout copies the elements and keeps this one's storage, so
    // row pointers taken before stay valid.
    Matrix(const Matrix &o) : Matrix(o.rows_, o.cols_, 0.0, o.layout_) { CopyElements(o); }
    Matrix &operator=(const Matrix &o)
    {
        if (this == &o)
            return *this;
        if (rows_ == o.rows_ && cols_ == o.cols_ && layout_ == o.layout_) {
            CopyElements(o);
        } else {
            Matrix c(o);
            *this = static_cast<Matrix &&>(c);
        }
        return *this;
    }
    Matrix(Matrix &&) = default;  // the storage moves; the row pointers stay valid
    Matrix &operator=(Matrix &&) = default;

    operator double **() { return ptr_.data(); }
    operator double **() const { return const_cast<double **>(ptr_.data()); }
    double **p() const { return const_cast<double **>(ptr_.data()); }
    double *operator[](int i) const { return ptr_[i]; }
    double &at(int i, int j) { return ptr_[i][j]; }
    double at(int i, int j) const { return ptr_[i][j]; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int n() const { return rows_; }
    Layout layout() const { return layout_; }

    // True when nothing outside the elements has been written (always true
    // for the contiguous layout, which has no guards).
    bool GuardsIntact() const
    {
        std::vector<bool> elem(store_.size(), false);
        for (int i = 0; i < rows_; i++)
            for (int j = 0; j < cols_; j++)
                elem[(size_t)(ptr_[i] + j - store_.data())] = true;
        for (size_t e = 0; e < store_.size(); e++)
            if (!elem[e] && layout_ == Layout::kScattered && !BitsEqual(store_[e], kGuardValue))
                return false;
        return true;
    }

private:
    void CopyElements(const Matrix &o)
    {
        for (int i = 0; i < rows_; i++)
            for (int j = 0; j < cols_; j++)
                ptr_[i][j] = o.ptr_[i][j];
    }

    int rows_, cols_;
    Layout layout_;
    std::vector<double> store_;
    std::vector<double *> ptr_;
};

// A rows x cols matrix in the scattered layout: rows in reverse order, each
// followed by guard elements.
inline Matrix Scattered(int rows, int cols, double fill = 0.0) { return Matrix(rows, cols, fill, Layout::kScattered); }

// The rows x cols matrix a, one row a line, to 17 significant digits.
inline std::string Show(double *const *a, int rows, int cols)
{
    std::ostringstream s;
    s.precision(17);
    for (int i = 0; i < rows; i++) {
        s << "\n  [";
        for (int j = 0; j < cols; j++)
            s << ' ' << a[i][j];
        s << " ]";
    }
    return s.str();
}
inline std::string Show(double *const *a, int n) { return Show(a, n, n); }

namespace detail {

template <::testing::AssertionResult (*Same)(double, double)>
::testing::AssertionResult MatricesSame(double *const *a, double *const *b, int rows, int cols)
{
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < cols; j++)
            if (!Same(a[i][j], b[i][j])) {
                std::ostringstream s;
                s.precision(17);
                s << "element (" << i << ", " << j << ") differs: " << a[i][j] << " versus " << b[i][j];
                char hex[96];
                snprintf(hex, sizeof hex, " (%a versus %a)", a[i][j], b[i][j]);
                s << hex;
                if (rows <= 4 && cols <= 4)
                    s << Show(a, rows, cols) << "\nversus" << Show(b, rows, cols);
                return ::testing::AssertionFailure() << s.str();
            }
    return ::testing::AssertionSuccess();
}

template <::testing::AssertionResult (*Same)(double, double)>
::testing::AssertionResult ArraysSame(const double *a, const double *b, int n)
{
    for (int i = 0; i < n; i++)
        if (!Same(a[i], b[i])) {
            std::ostringstream s;
            s.precision(17);
            s << "entry " << i << " differs: " << a[i] << " versus " << b[i];
            return ::testing::AssertionFailure() << s.str();
        }
    return ::testing::AssertionSuccess();
}

template <::testing::AssertionResult (*Same)(double, double)>
::testing::AssertionResult HoldersSame(const Matrix &a, const Matrix &b)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return ::testing::AssertionFailure() << a.rows() << " x " << a.cols() << " versus " << b.rows() << " x "
                                             << b.cols();
    return MatricesSame<Same>(a.p(), b.p(), a.rows(), a.cols());
}

}  // namespace detail

// Every element of two rows x cols (or n x n) matrices, or the n entries of
// two arrays, BitsEqual: NaN payloads count.
inline ::testing::AssertionResult BitsEqual(double *const *a, double *const *b, int rows, int cols)
{
    return detail::MatricesSame<BitsEqual>(a, b, rows, cols);
}
inline ::testing::AssertionResult BitsEqual(double *const *a, double *const *b, int n) { return BitsEqual(a, b, n, n); }
inline ::testing::AssertionResult BitsEqual(const double *a, const double *b, int n)
{
    return detail::ArraysSame<BitsEqual>(a, b, n);
}
inline ::testing::AssertionResult BitsEqual(const Matrix &a, const Matrix &b) { return detail::HoldersSame<BitsEqual>(a, b); }

// The same, by BitsEqualAnyNaN: any NaN equals any NaN.
inline ::testing::AssertionResult BitsEqualAnyNaN(double *const *a, double *const *b, int rows, int cols)
{
    return detail::MatricesSame<BitsEqualAnyNaN>(a, b, rows, cols);
}
inline ::testing::AssertionResult BitsEqualAnyNaN(double *const *a, double *const *b, int n)
{
    return BitsEqualAnyNaN(a, b, n, n);
}
inline ::testing::AssertionResult BitsEqualAnyNaN(const double *a, const double *b, int n)
{
    return detail::ArraysSame<BitsEqualAnyNaN>(a, b, n);
}
inline ::testing::AssertionResult BitsEqualAnyNaN(const Matrix &a, const Matrix &b)
{
    return detail::HoldersSame<BitsEqualAnyNaN>(a, b);
}

}  // namespace nmtest

#endif
