// cholesky: worked examples, L*L^T against the input and against GSL's
// factor, the downward order of the inner sums bit for bit, and the fatal
// path in a child process.
#include "nuvmath.h"
#include "capture.h"
#include "cholesky_reference.h"
#include "matrix.h"
#include "values.h"
#include "memcheck.h"

#include <gsl/gsl_linalg.h>

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <random>
#include <vector>

namespace {

using nmtest::Bits;
using nmtest::Matrix;

// B*B^T + I, entries of B uniform in [-1, 1): positive definite, with enough
// spread that the order of a sum shows in its last bits.
Matrix RandomSpd(int n, std::mt19937 &g)
{
    std::uniform_real_distribution<double> u(-1, 1);
    Matrix b(n), a(n);
    for (int e = 0; e < n * n; e++)
        b[0][e] = u(g);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            long double s = i == j ? 1 : 0;
            for (int k = 0; k < n; k++)
                s += (long double)b[i][k] * b[j][k];
            a[i][j] = (double)s;
        }
    return a;
}

const char kSingular[] = "\nERROR: matrix in cholesky() singular ...";

}  // namespace

TEST(Cholesky, WorkedExamples)
{
    Matrix a(2, 2, {4, 2, 2, 3});
    double p[2];
    cholesky(a, 2, p);
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], sqrt(2.0));
    EXPECT_EQ(a[0][0], 4.0);
    EXPECT_EQ(a[0][1], 0.0);
    EXPECT_EQ(a[1][0], 1.0);
    EXPECT_EQ(a[1][1], 3.0);

    // The strict lower triangle is not read.
    Matrix b(2, 2, {4, 2, 99, 3});
    double q[2];
    cholesky(b, 2, q);
    EXPECT_EQ(memcmp(a[0], b[0], sizeof(double) * 4), 0);
    EXPECT_EQ(memcmp(p, q, sizeof p), 0);

    const int n = 6;
    Matrix id(n);
    for (int i = 0; i < n; i++) {
        id[i][i] = 1;
        for (int j = 0; j < i; j++)
            id[i][j] = -5;  // junk below the diagonal, overwritten
    }
    std::vector<double> d(n);
    cholesky(id, n, d.data());
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(d[i], 1.0);
        for (int j = 0; j < n; j++)
            EXPECT_EQ(id[i][j], i == j ? 1.0 : 0.0);
    }
}

// Sizes around the grouping of rows by four, and a larger one.
TEST(Cholesky, FactorsAgainstGslAndInOrder)
{
    std::mt19937 g(51);
    for (int n : {1, 3, 4, 5, 8, 9, 23, 64}) {
        SCOPED_TRACE(n);
        Matrix a = RandomSpd(n, g);
        Matrix orig = a;
        for (int i = 0; i < n; i++)
            for (int j = 0; j < i; j++)
                a[i][j] = nmtest::kNaN;  // never read
        std::vector<double> p(n);
        cholesky(a, n, p.data());

        // L: strict lower triangle of a, diagonal p.
        Matrix l(n);
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(Bits(a[i][i]), Bits(orig[i][i])) << "input diagonal kept";
            for (int j = 0; j < n; j++) {
                if (j > i)
                    EXPECT_EQ(Bits(a[i][j]), Bits(0.0));
                l[i][j] = j < i ? a[i][j] : j == i ? p[i] : 0.0;
            }
        }

        Matrix want = orig;
        gsl_matrix_view wm = gsl_matrix_view_array(want[0], n, n);
        ASSERT_EQ(gsl_linalg_cholesky_decomp(&wm.matrix), GSL_SUCCESS);
        double worst_res = 0, worst_gsl = 0;
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) {
                long double s = 0;
                for (int k = 0; k < n; k++)
                    s += (long double)l[i][k] * l[j][k];
                worst_res = fmax(worst_res, (double)fabsl(s - orig[i][j]));
                if (j <= i)
                    worst_gsl = fmax(worst_gsl, fabs(l[i][j] - want[i][j]));
            }
        EXPECT_LT(worst_res, 4e-16 * n * n);
        EXPECT_LT(worst_gsl, 1e-14 * n);

        // Every element of L is the downward sum of the elements already
        // returned: sum = A[i][j] - L[i][i-1]*L[j][i-1] - ... - L[i][0]*L[j][0].
        int upward_differs = 0;
        for (int i = 0; i < n; i++)
            for (int j = i; j < n; j++) {
                double down = orig[i][j], up = orig[i][j];
                for (int k = i - 1; k >= 0; k--)
                    down = down - l[i][k] * l[j][k];
                for (int k = 0; k < i; k++)
                    up = up - l[i][k] * l[j][k];
                double want_ij = j == i ? sqrt(down) : down / p[i];
                double got = j == i ? p[i] : a[j][i];
                EXPECT_EQ(Bits(got), Bits(want_ij)) << "(" << j << ", " << i << ")";
                upward_differs += (j == i ? sqrt(up) : up / p[i]) != want_ij;
            }
        if (n == 64)
            EXPECT_GT(upward_differs, 0) << "the data must tell the two orders apart";
    }
}

// Not positive definite, zero and NaN pivots: the message on standard error
// with no newline after it, nothing on standard output, status 1.
TEST(Cholesky, FailsOnNonPositivePivot)
{
    struct Case {
        const char *name;
        int n;
        std::vector<double> a;
    };
    const double nan = nmtest::kNaN;
    const Case cases[] = {
        {"indefinite at row 1", 2, {1, 2, 2, 1}},
        {"zero pivot at row 0", 2, {0, 0, 0, 1}},
        {"negative first element", 1, {-1}},
        {"NaN pivot", 3, {4, 0, 0, 0, nan, 0, 0, 0, 1}},
        {"semidefinite at row 2", 3, {1, 1, 1, 1, 2, 1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nmtest::ChildResult r = nmtest::RunChild([&] {
            Matrix a(c.n, c.n);
            memcpy(a[0], c.a.data(), sizeof(double) * c.n * c.n);
            std::vector<double> p(c.n);
            cholesky(a, c.n, p.data());
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, kSingular);
    }
}

// Bit for bit against the stated loop on sizes around the factorisation's
// tiles and at 1000, with zeros and negative zeros among the off-diagonal
// elements (which must come out with their signs as the loop gives them).
TEST(Cholesky, MatchesTheStatedLoopOnAwkwardSizes)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    std::mt19937 g(53);
    for (int n : {1, 2, 3, 5, 17, 63, 64, 65, 257, 1000}) {
        SCOPED_TRACE(n);
        Matrix a = RandomSpd(n, g);
        for (int c = 0; c < n; c++) {
            int i = g() % n, j = g() % n;
            if (i != j)
                a[i][j] = a[j][i] = c % 2 ? 0.0 : -0.0;
        }
        // About n entries of size up to sqrt(n)/2 removed: a shift of n keeps
        // the matrix well inside the positive definite ones.
        for (int i = 0; i < n; i++)
            a[i][i] += n;
        Matrix want = a;
        std::vector<double> pw(n), pg(n);
        ASSERT_EQ(nmtest::cholesky_reference(want, n, pw.data()), -1);
        cholesky(a, n, pg.data());
        EXPECT_EQ(memcmp(a[0], want[0], sizeof(double) * n * n), 0);
        EXPECT_EQ(memcmp(pg.data(), pw.data(), sizeof(double) * n), 0);
    }
}

// An infinity or a NaN in the upper triangle of a large matrix reaches a
// diagonal sum, wherever the tiles fall: the message and status 1.
TEST(Cholesky, InfinityOrNaNInALargeMatrixEndsTheProcess)
{
    std::mt19937 g(54);
    const int n = 257;
    Matrix base = RandomSpd(n, g);
    for (double bad : {nmtest::kInf, nmtest::kNaN})
        for (int r : {0, 15, 16, 130}) {
            SCOPED_TRACE(::testing::Message() << bad << " in row " << r);
            Matrix a = base;
            a[r][r + 7] = bad;
            Matrix check = a;
            std::vector<double> p(n);
            ASSERT_GE(nmtest::cholesky_reference(check, n, p.data()), 0) << "the test's matrix must fail";
            nmtest::ChildResult res = nmtest::RunChild([&] { cholesky(a, n, p.data()); });
            EXPECT_TRUE(res.exited);
            EXPECT_EQ(res.status, 1);
            EXPECT_EQ(res.out, "");
            EXPECT_EQ(res.err, kSingular);
        }
}
