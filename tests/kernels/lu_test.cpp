// The LU kernels, on every code path (nmtest::EveryPath), against Crout's column
// loop and the substitution as they read (tests/support/crout_reference.h):
// the same bits in the factors, the index array, the parity and the scale
// factors, and the same inverse columns, on awkward sizes, with rows that are not contiguous, zeros,
// negative zeros, infinities and NaNs in the data, zero rows, exactly
// singular matrices, ties in the pivot search, and columns where no
// candidate qualifies so that the pivot row is carried over and exchanged
// with a row that is already finished.
#include "kernels/lu.h"
#include "crout_reference.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"
#include "paths.h"
#include "memcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace nuvmath::kernels;
using nmtest::Matrix;
using nmtest::Scattered;

namespace {

using ColumnsFn = void(double *const *, int, double *, int *, double *);
using InverseFn = void(double *const *, int, const int *, double *const *, double *);

const auto kColumnsPaths = NMTEST_PATHS_OF(ColumnsFn, lu_columns);
const auto kInversePaths = NMTEST_PATHS_OF(InverseFn, lu_inverse);

// ludcmp's scaling pass.
std::vector<double> scale_of(const Matrix &a)
{
    std::vector<double> s(a.rows());
    nmtest::crout_scale(a.p(), a.rows(), s.data());
    return s;
}

struct Factors {
    std::vector<double> scale;
    std::vector<int> index;
    double parity = 1.0;
};

// Crout's column loop as it reads.
void crout(Matrix &a, Factors &f)
{
    f.index.assign(a.rows(), -1);
    nmtest::crout_columns(a.p(), a.rows(), f.scale.data(), f.index.data(), &f.parity);
}

// The substitution as it reads, for one right-hand side.
void substitute(const Matrix &a, const std::vector<int> &index, std::vector<double> &b)
{
    nmtest::crout_substitute(a.p(), a.rows(), index.data(), b.data());
}

// The inverse's columns: the substitution of each column of the identity.
Matrix inverse_columns(const Matrix &a, const std::vector<int> &index)
{
    const int n = a.rows();
    Matrix y = Scattered(n, n);
    std::vector<double> b(n);
    for (int j = 0; j < n; j++) {
        std::fill(b.begin(), b.end(), 0.0);
        b[j] = 1.0;
        substitute(a, index, b);
        for (int i = 0; i < n; i++)
            y.at(i, j) = b[i];
    }
    return y;
}

bool same_vector(const std::vector<double> &x, const std::vector<double> &y)
{
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); i++)
        if (!nmtest::BitsEqualAnyNaN(x[i], y[i]))
            return false;
    return true;
}

// Factor `input` with the reference and with the path's kernel fn and
// compare everything the column loop writes. Returns the reference's index
// array (so callers can check that a case does what it is meant to).
std::vector<int> check_factorisation(ColumnsFn *fn, const Matrix &input, const std::string &what)
{
    Matrix want = input;
    Factors ref;
    ref.scale = scale_of(input);
    crout(want, ref);
    SCOPED_TRACE(what);
    Matrix got = input;
    std::vector<double> scale = scale_of(input);
    std::vector<int> index(input.rows(), -7);
    double parity = 1.0;
    fn(got.p(), input.rows(), scale.data(), index.data(), &parity);
    EXPECT_TRUE(nmtest::BitsEqualAnyNaN(got, want));
    EXPECT_EQ(index, ref.index);
    EXPECT_EQ(parity, ref.parity);
    EXPECT_TRUE(same_vector(scale, ref.scale));
    EXPECT_TRUE(got.GuardsIntact());
    return ref.index;
}

// True when some column's pivot row is above it: the carried row was
// exchanged with a finished one.
bool carried_above(const std::vector<int> &index)
{
    for (size_t j = 0; j < index.size(); j++)
        if (index[j] < (int)j)
            return true;
    return false;
}

// Small whole numbers: many exact ties in the scaled pivot search and many
// exactly zero pivots.
void fill_small_integers(Matrix &m, std::mt19937_64 &rng)
{
    std::uniform_int_distribution<int> v(-2, 2);
    for (int i = 0; i < m.rows(); i++)
        for (int j = 0; j < m.cols(); j++)
            m.at(i, j) = v(rng);
}

// Panels of 32 columns in groups of 4: last panels of every width mod 4 (n = 32,
// 17, 66, 31), triangle solves with column remainders on every vector width.
const int kSizes[] = {1, 2, 3, 5, 17, 31, 32, 33, 63, 64, 65, 66, 96, 97, 130, 257};

class LuColumnsKernel : public nmtest::EveryPath<ColumnsFn> {};
class LuInverseKernel : public nmtest::EveryPath<InverseFn> {};

}  // namespace

KERNEL_PATHS(LuColumnsKernel, kColumnsPaths);
KERNEL_PATHS(LuInverseKernel, kInversePaths);

TEST_P(LuColumnsKernel, RandomMatricesOnEverySize)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    std::mt19937_64 rng(1001);
    for (int n : kSizes) {
        Matrix a = Scattered(n, n);
        nmtest::FillMixed(a, rng);
        EXPECT_FALSE(carried_above(check_factorisation(kernel(), a, "random n=" + std::to_string(n))));
    }
    Matrix big = Scattered(1000, 1000);
    nmtest::FillMixed(big, rng);
    check_factorisation(kernel(), big, "random n=1000");
}

TEST_P(LuColumnsKernel, ZerosInfinitiesAndNaNs)
{
    std::mt19937_64 rng(1002);
    for (int n : kSizes)
        for (double share : {0.02, 0.3}) {
            Matrix a = Scattered(n, n);
            nmtest::FillMixed(a, rng, share);
            check_factorisation(kernel(), a, "awkward " + std::to_string(share) + " n=" + std::to_string(n));
        }
    // One infinity or NaN in an otherwise ordinary matrix, early and late.
    for (double special : {INFINITY, -INFINITY, NAN})
        for (int at : {0, 40, 150}) {
            Matrix a = Scattered(200, 200);
            nmtest::FillMixed(a, rng);
            a.at(at, (at * 7 + 3) % 200) = special;
            check_factorisation(kernel(), a, "one special at row " + std::to_string(at));
        }
}

TEST_P(LuColumnsKernel, TiesExactZeroPivotsAndSingularMatrices)
{
    std::mt19937_64 rng(1003);
    for (int n : {2, 3, 5, 17, 33, 64, 65, 130, 257}) {
        Matrix a = Scattered(n, n);
        fill_small_integers(a, rng);
        check_factorisation(kernel(), a, "small integers n=" + std::to_string(n));

        // A repeated row and a row twice another: exactly singular, with
        // exact ties between the scaled magnitudes of those rows.
        Matrix s = Scattered(n, n);
        nmtest::FillMixed(s, rng);
        for (int j = 0; j < n; j++) {
            s.at(n - 1, j) = s.at(0, j);
            if (n > 2)
                s.at(n / 2, j) = 2.0 * s.at(1, j);
        }
        check_factorisation(kernel(), s, "repeated rows n=" + std::to_string(n));

        // Negative zeros: every other entry of a random matrix.
        Matrix z = Scattered(n, n);
        nmtest::FillMixed(z, rng);
        for (int i = 0; i < n; i++)
            for (int j = (i & 1); j < n; j += 2)
                z.at(i, j) = -0.0;
        check_factorisation(kernel(), z, "negative zeros n=" + std::to_string(n));
    }
}

TEST_P(LuColumnsKernel, CarriedPivotRowExchangedWithAFinishedRow)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    // Zero rows have an infinite scale, so once only they remain as
    // candidates every t is Inf*0 = NaN and the pivot row chosen in the
    // previous column is carried over: it is above j, and Crout's order
    // exchanges it with row j while their later columns are untouched.
    // The number of zero rows puts that column at the start of a panel, in
    // its middle, and after many blocked updates; zero rows from zero_from
    // to the end put it at the start of a block whose later columns are
    // only partly updated (columns 32, 96 and 128 start the right halves of
    // the column ranges 0-64, 64-128 and 0-256).
    std::mt19937_64 rng(1004);
    struct Case {
        int n;
        std::vector<int> zero_rows;
        int zero_from;
    };
    const Case cases[] = {
        {2, {1}, 2},          {4, {2, 3}, 4},        {5, {1, 4}, 5},          {17, {0, 8, 16}, 17},
        {33, {32}, 33},       {64, {10, 62}, 64},    {65, {64}, 65},          {65, {3, 40, 50}, 65},
        {97, {0, 1, 2, 3}, 97}, {257, {100, 256}, 257}, {257, {5, 6, 7, 200, 250}, 257},
        {100, {}, 32},        {257, {}, 96},         {257, {}, 128},
    };
    for (const Case &c : cases) {
        // Dominant diagonals keep the other rows in place, so the column
        // before the zero rows' turn picks its own row.
        Matrix a = Scattered(c.n, c.n);
        nmtest::FillMixed(a, rng);
        for (int i = 0; i < c.n; i++)
            a.at(i, i) += 8.0;
        std::vector<int> zero_rows = c.zero_rows;
        for (int r = c.zero_from; r < c.n; r++)
            zero_rows.push_back(r);
        for (int r : zero_rows)
            for (int j = 0; j < c.n; j++)
                a.at(r, j) = (j % 3 == 0) ? -0.0 : 0.0;
        std::vector<int> index = check_factorisation(kernel(), a, "zero rows n=" + std::to_string(c.n));
        EXPECT_TRUE(carried_above(index)) << "n=" << c.n;
    }
    // Rows holding only NaNs and zeros are scaled as zero rows; rows of NaN
    // keep every candidate of theirs NaN.
    for (int n : {40, 65, 200}) {
        Matrix a = Scattered(n, n);
        nmtest::FillMixed(a, rng);
        for (int j = 0; j < n; j++) {
            a.at(n / 3, j) = j % 2 ? NAN : 0.0;
            a.at(n - 1, j) = NAN;
        }
        std::vector<int> index = check_factorisation(kernel(), a, "NaN rows n=" + std::to_string(n));
        EXPECT_TRUE(carried_above(index)) << "n=" << n;
    }
    // Rows from r on with NaN in column r and ordinary values elsewhere
    // (scaled by a large last entry, so that they never win before column
    // r): column r has no candidate and carries row r-1 over, while row r,
    // unlike a zero row, has taken nonzero products from the columns before
    // r, which the finished row it trades places with must not receive.
    const std::pair<int, int> nan_from[] = {{100, 32}, {129, 64}, {257, 96}, {257, 128}};
    for (auto [n, r] : nan_from) {
        Matrix a = Scattered(n, n);
        nmtest::FillMixed(a, rng);
        for (int i = 0; i < r; i++)
            a.at(i, i) = 1e6;
        for (int i = r; i < n; i++) {
            a.at(i, r) = NAN;
            a.at(i, n - 1) = 1e9;
        }
        std::vector<int> index = check_factorisation(kernel(), a, "NaN column n=" + std::to_string(n));
        EXPECT_EQ(index[r], r - 1) << "n=" << n;
    }
    Matrix big = Scattered(1000, 1000);
    nmtest::FillMixed(big, rng);
    for (int r : {123, 999})
        for (int j = 0; j < 1000; j++)
            big.at(r, j) = 0.0;
    EXPECT_TRUE(carried_above(check_factorisation(kernel(), big, "zero rows n=1000")));
}

TEST_P(LuColumnsKernel, CarriedPivotRowExchangedWithALaterRow)
{
    // Rows with an infinity have scale 0: their candidates are 0 (ties, the
    // last row wins) until the infinity's column, where they are 0*Inf =
    // NaN. With every row from 30 on holding Inf in column 31, column 30
    // picks the last row and column 31 carries it over, exchanging two rows
    // that are both unfinished.
    for (int n : {40, 70, 300}) {
        std::mt19937_64 rng(1005 + n);
        Matrix a = Scattered(n, n);
        nmtest::FillMixed(a, rng);
        for (int i = 30; i < n; i++)
            a.at(i, 31) = INFINITY;
        std::vector<int> index = check_factorisation(kernel(), a, "Inf column n=" + std::to_string(n));
        EXPECT_EQ(index[30], n - 1);
        EXPECT_EQ(index[31], n - 1);
    }
}

TEST_P(LuInverseKernel, ColumnsOfTheIdentityOnEverySize)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    std::mt19937_64 rng(2001);
    std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.push_back(1000);
    for (int n : sizes) {
        Matrix a = Scattered(n, n);
        nmtest::FillMixed(a, rng);
        for (int i = 0; i < n; i++)
            a.at(i, i) += 4.0;
        Factors f;
        f.scale = scale_of(a);
        crout(a, f);
        const Matrix want = inverse_columns(a, f.index);
        SCOPED_TRACE("n=" + std::to_string(n));
        const Matrix keep = a;
        Matrix y = Scattered(n, n);
        std::vector<double> col(n);
        kernel()(a.p(), n, f.index.data(), y.p(), col.data());
        EXPECT_TRUE(nmtest::BitsEqualAnyNaN(y, want));
        EXPECT_TRUE(nmtest::BitsEqualAnyNaN(a, keep));  // factors only read
        EXPECT_TRUE(y.GuardsIntact());
    }
}

TEST_P(LuInverseKernel, AwkwardFactorsAndExchanges)
{
    // Arbitrary factors with zeros, negative zeros, infinities and NaNs, and
    // arbitrary exchanges (index[i] >= i): a product that a column skips
    // (an entry before its first nonzero) may be Inf*0 or NaN*0, and must
    // not reach the column.
    std::mt19937_64 rng(2002);
    for (int n : {1, 2, 3, 5, 17, 31, 32, 33, 64, 65, 97, 100, 193}) {
        for (double share : {0.0, 0.05, 0.4}) {
            Matrix a = Scattered(n, n);
            nmtest::FillMixed(a, rng, share);
            std::vector<int> index(n);
            for (int i = 0; i < n; i++)
                index[i] = std::uniform_int_distribution<int>(i, n - 1)(rng);
            const Matrix want = inverse_columns(a, index);
            SCOPED_TRACE("n=" + std::to_string(n) + " share " + std::to_string(share));
            Matrix y = Scattered(n, n);
            std::vector<double> col(n);
            kernel()(a.p(), n, index.data(), y.p(), col.data());
            EXPECT_TRUE(nmtest::BitsEqualAnyNaN(y, want));
        }
    }
    // The strict lower triangle all Inf: only a column's own products (from
    // its first nonzero on) may turn it into NaN.
    const int n = 40;
    Matrix a = Scattered(n, n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            a.at(i, j) = i > j ? INFINITY : (i == j ? 2.0 : 0.5);
    std::vector<int> index(n);
    for (int i = 0; i < n; i++)
        index[i] = i;
    const Matrix want = inverse_columns(a, index);
    EXPECT_FALSE(std::isnan(want[n - 1][n - 1]));
    Matrix y = Scattered(n, n);
    std::vector<double> col(n);
    kernel()(a.p(), n, index.data(), y.p(), col.data());
    EXPECT_TRUE(nmtest::BitsEqualAnyNaN(y, want));
}

TEST_P(LuInverseKernel, ExchangesWithEarlierRows)
{
    // After a carried pivot row the index array names a row above: the
    // substitution then moves finished entries, and every path must still
    // give each column exactly its substitution.
    std::mt19937_64 rng(2003);
    for (int n : {3, 17, 40, 65}) {
        Matrix a = Scattered(n, n);
        nmtest::FillMixed(a, rng, 0.05);
        for (int i = 0; i < n; i++)
            a.at(i, i) = 1.0 + i % 3;
        std::vector<int> index(n);
        for (int i = 0; i < n; i++)
            index[i] = std::uniform_int_distribution<int>(0, n - 1)(rng);
        index[n - 1] = 0;
        const Matrix want = inverse_columns(a, index);
        Matrix y = Scattered(n, n);
        std::vector<double> col(n);
        kernel()(a.p(), n, index.data(), y.p(), col.data());
        EXPECT_TRUE(nmtest::BitsEqualAnyNaN(y, want)) << "n=" << n;
    }
}

TEST(LuSolveKernel, MatchesTheSubstitution)
{
    std::mt19937_64 rng(2004);
    for (int n : {1, 2, 5, 33, 100}) {
        Matrix a = Scattered(n, n);
        nmtest::FillMixed(a, rng, 0.05);
        std::vector<int> index(n);
        for (int i = 0; i < n; i++)
            index[i] = std::uniform_int_distribution<int>(0, n - 1)(rng);
        std::vector<double> b(n);
        for (int i = 0; i < n; i++)
            b[i] = i < n / 3 ? 0.0 : std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), 3);
        std::vector<double> want = b;
        substitute(a, index, want);
        lu_solve(a.p(), n, index.data(), b.data());
        EXPECT_TRUE(same_vector(b, want)) << n;
    }
}
