// The factorisation kernel, on every code path (nmtest::EveryPath), against the
// row-by-row reference (inner sums running downward in k): the same failing row,
// and on success the same bits in a and p, on awkward sizes, with rows that
// are not contiguous, zeros and negative zeros in the data, and NaNs and
// infinities where they decide where the factorisation fails.
#include "kernels/cholesky.h"
#include "cholesky_reference.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"
#include "paths.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nuvmath::kernels;
using nmtest::Matrix;
using nmtest::Scattered;

namespace {

using CholFn = int(double *const *, int, double *);

const auto kPaths = NMTEST_PATHS_OF(CholFn, cholesky_rows);

// Symmetric positive definite with rounding-sensitive entries: off-diagonal
// values of mixed sign and magnitude (some set to 0.0 or -0.0), and each
// diagonal element larger than its row's off-diagonal magnitudes together,
// so the matrix is diagonally dominant. The strict lower triangle is then
// filled with NaN, which must never be read.
Matrix spd(int n, unsigned seed, double zeros = 0.0)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0), q(0.0, 1.0);
    std::uniform_int_distribution<int> e(-6, 0);
    Matrix a = Scattered(n, n);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            // Drawn one at a time: the order of two draws in one argument list
            // is the compiler's choice (gcc and clang differ).
            const int ex = e(rng);
            double v = std::ldexp(u(rng), ex);
            if (q(rng) < zeros)
                v = q(rng) < 0.5 ? 0.0 : -0.0;
            a.at(i, j) = v;
            a.at(j, i) = v;
        }
    for (int i = 0; i < n; i++) {
        double s = 1.0 + q(rng);
        for (int j = 0; j < n; j++)
            if (j != i)
                s += std::fabs(a.at(i, j));
        a.at(i, i) = s;
    }
    for (int i = 0; i < n; i++)
        for (int j = 0; j < i; j++)
            a.at(i, j) = NAN;
    return a;
}

void check(CholFn *fn, const Matrix &input, int n, int want_fail = -2)
{
    Matrix want = input;
    std::vector<double> pw(n > 0 ? n : 1, -7.0);
    const int rw = nmtest::cholesky_reference(want.p(), n, pw.data());
    if (want_fail != -2)
        ASSERT_EQ(rw, want_fail) << "the test's own matrix does not fail where intended";
    Matrix got = input;
    std::vector<double> pg(n > 0 ? n : 1, -7.0);
    const int rg = fn(got.p(), n, pg.data());
    ASSERT_EQ(rg, rw);
    EXPECT_TRUE(got.GuardsIntact());
    if (rw >= 0)
        return;  // after a failure the contents are not fixed
    EXPECT_TRUE(nmtest::BitsEqualAnyNaN(got, want));
    for (int i = 0; i < n; i++)
        ASSERT_TRUE(nmtest::BitsEqualAnyNaN(pg[i], pw[i])) << "p[" << i << "]";
}

class CholeskyKernel : public nmtest::EveryPath<CholFn> {};

}  // namespace

KERNEL_PATHS(CholeskyKernel, kPaths);

TEST_P(CholeskyKernel, SmallKnownFactorisations)
{
    // (4 2; 2 3): p = (2, sqrt 2), a = (4 0; 1 3); the lower input 99 is ignored.
    Matrix a = Scattered(2, 2);
    a.at(0, 0) = 4, a.at(0, 1) = 2, a.at(1, 0) = 99, a.at(1, 1) = 3;
    double p[2];
    EXPECT_EQ(kernel()(a.p(), 2, p), -1);
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], std::sqrt(2.0));
    EXPECT_EQ(a.at(0, 0), 4.0);
    EXPECT_TRUE(nmtest::BitsEqualAnyNaN(a.at(0, 1), 0.0));
    EXPECT_EQ(a.at(1, 0), 1.0);
    EXPECT_EQ(a.at(1, 1), 3.0);
    // (1 2; 2 1) is not positive definite: 1 - 2*2 < 0 at row 1.
    Matrix b = Scattered(2, 2, 1.0);
    b.at(0, 1) = b.at(1, 0) = 2.0;
    EXPECT_EQ(kernel()(b.p(), 2, p), 1);
    // The identity of order 20 (a full tile and a partial one): p all
    // ones, off-diagonal elements +0.0.
    Matrix e = Scattered(20, 20);
    for (int i = 0; i < 20; i++)
        e.at(i, i) = 1.0;
    std::vector<double> pe(20);
    EXPECT_EQ(kernel()(e.p(), 20, pe.data()), -1);
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(pe[i], 1.0);
        for (int j = 0; j < 20; j++)
            ASSERT_TRUE(nmtest::BitsEqualAnyNaN(e.at(i, j), i == j ? 1.0 : 0.0)) << i << "," << j;
    }
}

TEST_P(CholeskyKernel, AwkwardSizes)
{
    unsigned seed = 1;
    for (int n : {1, 2, 3, 5, 15, 16, 17, 31, 33, 63, 64, 65, 257}) {
        SCOPED_TRACE(n);
        check(kernel(), spd(n, seed++), n, -1);
        check(kernel(), spd(n, seed++, 0.2), n, -1);
    }
    check(kernel(), spd(0, 99), 0, -1);
}

TEST_P(CholeskyKernel, LargeMatrix)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    check(kernel(), spd(1000, 500, 0.01), 1000, -1);
}

TEST_P(CholeskyKernel, FailsAtTheSameRow)
{
    const int n = 257;
    unsigned seed = 600;
    // A negative diagonal, and a NaN or an infinity in the upper triangle,
    // each placed around the tile and block boundaries.
    for (int r : {0, 1, 7, 8, 15, 16, 17, 31, 32, 63, 64, 200, 256}) {
        SCOPED_TRACE(r);
        Matrix a = spd(n, seed++);
        a.at(r, r) = -1.0;
        check(kernel(), a, n, r);
        if (r + 5 < n) {
            Matrix b = spd(n, seed++);
            b.at(r, r + 5) = NAN;  // L[r+5][r] is NaN, so row r+5's diagonal sum is
            check(kernel(), b, n, r + 5);
            Matrix c = spd(n, seed++);
            c.at(r, r + 5) = INFINITY;  // inf - inf ahead
            check(kernel(), c, n);
        }
        Matrix z = spd(n, seed++);
        z.at(r, r) = 0.0;  // sum = 0 - (positive squares) < 0, or exactly 0 at r = 0
        check(kernel(), z, n, r);
    }
}

TEST_P(CholeskyKernel, RowsSharingStorageFollowTheStatedLoop)
{
    // Rows closer together than n share doubles: the blocked paths would
    // read copies made too early, so every path must give the stated loop's
    // result over the same memory (or fail at the same row).
    for (int n : {6, 20, 40}) {
        SCOPED_TRACE(n);
        const int stride = n - 2;
        std::vector<double> init((size_t)stride * (n - 1) + n);
        std::mt19937_64 rng(n);
        std::uniform_real_distribution<double> u(-0.1, 0.1);
        for (double &x : init)
            x = u(rng);
        // Large values where each row's diagonal falls, so most rows succeed.
        for (int i = 0; i < n; i++)
            init[(size_t)stride * i + i] = 4.0 + i;
        auto rows_of = [&](std::vector<double> &buf) {
            std::vector<double *> r(n);
            for (int i = 0; i < n; i++)
                r[i] = buf.data() + (size_t)stride * i;
            return r;
        };
        std::vector<double> want = init, pw(n, -7.0);
        std::vector<double *> wr = rows_of(want);
        const int rw = nmtest::cholesky_reference(wr.data(), n, pw.data());
        std::vector<double> got = init, pg(n, -7.0);
        std::vector<double *> gr = rows_of(got);
        ASSERT_EQ(kernel()(gr.data(), n, pg.data()), rw);
        if (rw >= 0)
            continue;
        for (size_t e = 0; e < got.size(); e++)
            ASSERT_TRUE(nmtest::BitsEqualAnyNaN(got[e], want[e])) << "double " << e;
        for (int i = 0; i < n; i++)
            ASSERT_TRUE(nmtest::BitsEqualAnyNaN(pg[i], pw[i])) << "p[" << i << "]";
    }
}
