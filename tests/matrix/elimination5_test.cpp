// Elimination with partial pivoting of order five: worked systems, the tie
// rule, the singular exits, bitwise agreement with the elimination written out
// plainly, and solutions checked against GSL.
#include "nuvmath.h"
#include "capture.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"

#include <gsl/gsl_linalg.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_permutation.h>
#include <gsl/gsl_vector.h>
#include <gtest/gtest.h>

#include <float.h>
#include <math.h>
#include <string.h>

#include <functional>
#include <random>

using nmtest::BitsEqualAnyNaN;
using nmtest::RunChild;

namespace {

typedef double Mat5[5][5];

// The solvers overwrite their matrix, so each run starts from a fresh copy. The size comes from
// the type because sizeof dst would give the size of a pointer.
void copy5(Mat5 dst, const Mat5 src) { memcpy(dst, src, sizeof(Mat5)); }

// gepp as the method reads: elimination with the exchange over columns
// k .. 4 and b, then back-substitution.
void ref_gepp(Mat5 a, double *b)
{
    for (int k = 0; k < 4; k++) {
        int p = k;
        double big = fabs(a[k][k]);
        // The strict comparison keeps the uppermost of equal magnitudes: for 1, -1, 1 the pivot
        // stays at row k. A NaN below compares false and is not picked.
        for (int i = k + 1; i < 5; i++)
            if (fabs(a[i][k]) > big) {
                big = fabs(a[i][k]);
                p = i;
            }
        if (p != k) {
            // Starting at column k leaves the multipliers of earlier columns in the rows where
            // they were computed. Swapping whole rows would change the array that is later
            // compared entry by entry with gepp's.
            for (int j = k; j < 5; j++) {
                double t = a[p][j];
                a[p][j] = a[k][j];
                a[k][j] = t;
            }
            double t = b[p];
            b[p] = b[k];
            b[k] = t;
        }
        for (int i = k + 1; i < 5; i++) {
            // The multiplier takes the place of the entry it eliminates, and the loop below starts
            // at k + 1 so that it survives. Dividing first and multiplying afterwards fixes the
            // rounding, which the bitwise comparison depends on.
            a[i][k] = a[i][k] / a[k][k];
            for (int j = k + 1; j < 5; j++)
                a[i][j] = a[i][j] - a[i][k] * a[k][j];
            b[i] = b[i] - a[i][k] * b[k];
        }
    }
    // Going upwards, b[j] for j > k already holds solved unknowns when row k subtracts them, so b
    // turns into the solution in place.
    for (int k = 4; k >= 0; k--) {
        for (int j = k + 1; j < 5; j++)
            b[k] = b[k] - a[k][j] * b[j];
        b[k] = b[k] / a[k][k];
    }
}

void random5(std::mt19937 &g, Mat5 a, double *b)
{
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 5; i++) {
        for (int j = 0; j < 5; j++)
            a[i][j] = u(g);
        b[i] = u(g);
    }
}

std::vector<double> gsl_solve5(const Mat5 a, const double *b)
{
    gsl_matrix *m = gsl_matrix_alloc(5, 5);
    memcpy(m->data, a, sizeof(Mat5));
    gsl_permutation *p = gsl_permutation_alloc(5);
    int sign;
    gsl_linalg_LU_decomp(m, p, &sign);
    gsl_vector_const_view bv = gsl_vector_const_view_array(b, 5);
    gsl_vector *x = gsl_vector_alloc(5);
    gsl_linalg_LU_solve(m, p, &bv.vector, x);
    std::vector<double> out(x->data, x->data + 5);
    gsl_vector_free(x);
    gsl_permutation_free(p);
    gsl_matrix_free(m);
    return out;
}

// Rows 0 and 1 have to change places because a[0][0] is 0. With b = 1, 2, 3, 4, 5 the exchange
// gives 2, 1, 3, 4, 5, and dividing by 1, 1, 2, 4, 5 gives 2, 1, 1.5, 1, 1, all exact, so bytes
// can be compared.
const Mat5 kExample = {{0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 2, 0, 0}, {0, 0, 0, 4, 0}, {0, 0, 0, 0, 5}};

}  // namespace

TEST(Elimination5, WorkedSystem)
{
    const double x[5] = {2, 1, 1.5, 1, 1};
    Mat5 a;
    double b[5] = {1, 2, 3, 4, 5};
    copy5(a, kExample);
    gepp(a, b);
    EXPECT_EQ(memcmp(b, x, sizeof b), 0);

    int perm[5];
    copy5(a, kExample);
    lupp(a, perm);
    const int want_perm[5] = {1, 0, 2, 3, 4};
    EXPECT_EQ(memcmp(perm, want_perm, sizeof perm), 0);
    double c[5] = {1, 2, 3, 4, 5};
    sslu(a, perm, c);
    EXPECT_EQ(memcmp(c, x, sizeof c), 0);

    Mat5 inv;
    const Mat5 want_inv = {{0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0.5, 0, 0}, {0, 0, 0, 0.25, 0}, {0, 0, 0, 0, 0.2}};
    copy5(a, kExample);
    for (auto &row : inv)
        for (double &v : row)
            v = NAN;  // every entry is written
    mipp(a, inv);
    EXPECT_EQ(memcmp(inv, want_inv, sizeof inv), 0);
}

TEST(Elimination5, EqualMagnitudesKeepTheUpperRow)
{
    // Column 0 holds 1, -1, 1, 0, 0: row 0 stays the pivot.
    const Mat5 src = {{1, 0, 0, 0, 0}, {-1, 1, 0, 0, 0}, {1, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
    Mat5 a;
    copy5(a, src);
    int perm[5];
    lupp(a, perm);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(perm[i], i);
    EXPECT_EQ(a[1][0], -1.0);
    // With row 1 as the pivot this multiplier would be 1 / -1 = -1.
    EXPECT_EQ(a[2][0], 1.0);
}

TEST(Elimination5, ZeroPivotColumnEndsTheProcess)
{
    // Columns 0 and 1 pass in d, then column 2 is zero from row 2 down, hence k=2; in z column 0
    // is zero already.
    const Mat5 d = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
    const Mat5 z = {{0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
    struct Case {
        const char *name;
        const Mat5 *m;
        int which;  // 0 gepp, 1 mipp, 2 lupp
        const char *err;
    };
    const Case cases[] = {
        {"gepp k=2", &d, 0, "Matrix A is singular (at k=2).\n"},
        {"mipp k=2", &d, 1, "Matrix A is singular (at k=2).\n"},
        {"lupp k=2", &d, 2, "Matrix A is singular (at k=2).\n"},
        {"lupp k=0", &z, 2, "Matrix A is singular (at k=0).\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nmtest::ChildResult r = RunChild([&c] {
            Mat5 a, inv;
            double b[5] = {1, 1, 1, 1, 1};
            int perm[5];
            copy5(a, *c.m);
            if (c.which == 0)
                gepp(a, b);
            else if (c.which == 1)
                mipp(a, inv);
            else
                lupp(a, perm);
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST(Elimination5, ZeroLastPivotIsNotTested)
{
    const Mat5 d = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}};
    Mat5 a;
    copy5(a, d);
    double b[5] = {1, 1, 1, 1, 1};
    nmtest::Output o = nmtest::Capture([&] { gepp(a, b); });
    EXPECT_EQ(o.err, "");
    // The pivot search stops at k = 3, so a[4][4] = 0 is only met as a divisor: b[4] = 1 / 0 is
    // infinite, and subtracting 0 * INFINITY, which is NaN, spoils every row above.
    EXPECT_EQ(b[4], INFINITY);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(isnan(b[i])) << i;
}

TEST(Elimination5, MatchesPlainEliminationAndGsl)
{
    std::mt19937 g(555);
    for (int trial = 0; trial < 200; trial++) {
        SCOPED_TRACE(trial);
        Mat5 src, a, r, lu, inv;
        double b[5];
        random5(g, src, b);
        // Rows 1 and 3 get row 0's magnitude with the opposite sign; the tie decides the pivot
        // only when rows 2 and 4 hold nothing larger.
        if (trial % 10 == 0)  // exact ties in the pivot column
            for (int i = 1; i < 5; i += 2)
                src[i][0] = -src[0][0];

        double x[5], rx[5];
        memcpy(x, b, sizeof b);
        memcpy(rx, b, sizeof b);
        copy5(a, src);
        copy5(r, src);
        gepp(a, x);
        ref_gepp(r, rx);
        for (int i = 0; i < 5; i++) {
            ASSERT_TRUE(BitsEqualAnyNaN(x[i], rx[i])) << i;
            for (int j = 0; j < 5; j++)
                ASSERT_TRUE(BitsEqualAnyNaN(a[i][j], r[i][j])) << i << "," << j;
        }

        // lupp + sslu perform the same operations on b as gepp does.
        int perm[5];
        copy5(lu, src);
        lupp(lu, perm);
        double y[5];
        memcpy(y, b, sizeof b);
        sslu(lu, perm, y);
        for (int i = 0; i < 5; i++)
            EXPECT_TRUE(BitsEqualAnyNaN(y[i], x[i])) << i;
        // ... and lupp's factors reproduce the permuted matrix.
        for (int i = 0; i < 5; i++)
            for (int j = 0; j < 5; j++) {
                // The factors share one array: lu[i][k] below the diagonal is the multiplier, the
                // diagonal belongs to the upper factor, and the lower factor's unit diagonal is
                // implied. Row i of the product is source row perm[i].
                double s = 0;
                for (int k = 0; k <= (i < j ? i : j); k++)
                    s += (k == i ? 1.0 : lu[i][k]) * lu[k][j];
                EXPECT_NEAR(s, src[perm[i]][j], 32 * DBL_EPSILON);
            }

        // Column c of mipp's inverse is gepp's solution for unit vector c.
        copy5(a, src);
        mipp(a, inv);
        for (int c = 0; c < 5; c++) {
            double e[5] = {0, 0, 0, 0, 0};
            e[c] = 1;
            copy5(r, src);
            ref_gepp(r, e);
            for (int i = 0; i < 5; i++)
                EXPECT_TRUE(BitsEqualAnyNaN(inv[i][c], e[i])) << i << "," << c;
        }

        std::vector<double> want = gsl_solve5(src, b);
        double cond = 0, xmax = 0;
        for (int i = 0; i < 5; i++) {
            double rs = 0, is = 0;
            for (int j = 0; j < 5; j++) {
                rs += fabs(src[i][j]);
                is += fabs(inv[i][j]);
            }
            cond = fmax(cond, rs);
            xmax = fmax(xmax, fabs(want[i]));
            // r is no longer needed as the reference, so its first row holds the absolute row sums
            // of the inverse.
            r[0][i] = is;
        }
        double invnorm = 0;
        for (int i = 0; i < 5; i++)
            invnorm = fmax(invnorm, r[0][i]);
        cond *= invnorm;
        // The bound grows with the condition number, the infinity norm of src times that of its
        // inverse. For cond = 10 and xmax = 2 it is about 1.8e-13.
        for (int i = 0; i < 5; i++)
            EXPECT_NEAR(x[i], want[i], 40 * cond * DBL_EPSILON * xmax) << i;
    }
}
