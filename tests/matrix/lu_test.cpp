// LU decomposition, substitution and inversion. ludcmp is compared bit for
// bit with Crout's method written out plainly (column by column, each sum in
// one loop), including singular inputs where the carried pivot row matters,
// and matinv with the column-by-column substitution written out the same
// way; solutions and inverses are checked against GSL's LU with tolerances
// scaled by the condition number.
#include "nuvmath.h"
#include "capture.h"
#include "crout_reference.h"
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

#include <algorithm>
#include <random>
#include <vector>

using nmtest::Matrix;
using nmtest::BitsEqualAnyNaN;
using nmtest::Capture;
using nmtest::RunChild;

namespace {

// Crout with implicit pivoting, exactly as the method reads; prints nothing.
void ref_ludcmp(double **a, int n, int *index, double *d)
{
    std::vector<double> scale(n);
    nmtest::crout_scale(a, n, scale.data());
    nmtest::crout_columns(a, n, scale.data(), index, d);
}

void ref_lubksb(double **a, int n, const int *index, double *b) { nmtest::crout_substitute(a, n, index, b); }

// matinv as it reads: truncation through a 32-bit quotient (infinities and
// NaN, beyond that range, pass through), Crout, then the identity's columns
// one at a time.
void ref_matinv(double **a, double **y, int n, int *index)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            const double q = a[i][j] / 1e-8;
            a[i][j] = isfinite(q) ? static_cast<int>(q) * 1e-8 : trunc(q) * 1e-8;
        }
    double d;
    ref_ludcmp(a, n, index, &d);
    std::vector<double> col(n);
    for (int j = 0; j < n; j++) {
        std::fill(col.begin(), col.end(), 0.0);
        col[j] = 1.0;
        ref_lubksb(a, n, index, col.data());
        for (int i = 0; i < n; i++)
            y[i][j] = col[i];
    }
}

// Random matrix of order n; rows listed in zero_rows are cleared, and with
// awkward set awkward values are sprinkled in.
Matrix test_matrix(nmtest::AwkwardFiller &f, int n, bool awkward, std::initializer_list<int> zero_rows = {})
{
    Matrix a = f.matrix(n, n, awkward);
    for (int r : zero_rows)
        for (int j = 0; j < n; j++)
            a[r][j] = 0.0;
    return a;
}

// GSL's LU solve of A x = b, as an independent oracle.
std::vector<double> gsl_solve(double **A, int n, const std::vector<double> &b)
{
    gsl_matrix *m = gsl_matrix_alloc(n, n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            gsl_matrix_set(m, i, j, A[i][j]);
    gsl_permutation *p = gsl_permutation_alloc(n);
    int sign;
    gsl_linalg_LU_decomp(m, p, &sign);
    gsl_vector_const_view bv = gsl_vector_const_view_array(b.data(), n);
    gsl_vector *x = gsl_vector_alloc(n);
    gsl_linalg_LU_solve(m, p, &bv.vector, x);
    std::vector<double> out(x->data, x->data + n);
    gsl_vector_free(x);
    gsl_permutation_free(p);
    gsl_matrix_free(m);
    return out;
}

// GSL's inverse of A (a new test matrix).
Matrix gsl_inverse(double **A, int n)
{
    gsl_matrix *m = gsl_matrix_alloc(n, n), *inv = gsl_matrix_alloc(n, n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            gsl_matrix_set(m, i, j, A[i][j]);
    gsl_permutation *p = gsl_permutation_alloc(n);
    int sign;
    gsl_linalg_LU_decomp(m, p, &sign);
    gsl_linalg_LU_invert(m, p, inv);
    Matrix out(n, n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            out[i][j] = gsl_matrix_get(inv, i, j);
    gsl_permutation_free(p);
    gsl_matrix_free(m);
    gsl_matrix_free(inv);
    return out;
}

double inf_norm(double **A, int n)
{
    double best = 0;
    for (int i = 0; i < n; i++) {
        double s = 0;
        for (int j = 0; j < n; j++)
            s += fabs(A[i][j]);
        best = fmax(best, s);
    }
    return best;
}

}  // namespace

TEST(LuDecomposition, WorkedExamples)
{
    // A tie at column 0 goes to the later row.
    Matrix a(2, 2, {1, 2, 2, 4});
    int index[2];
    double d = 0;
    nmtest::Output o = Capture([&] { ludcmp(a, 2, index, &d); });
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
    Matrix want(2, 2, {2, 4, 0.5, 1e-15});
    EXPECT_TRUE(BitsEqualAnyNaN(a, want, 2, 2));
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[1], 1);
    EXPECT_EQ(d, -1.0);

    // A zero row: reported on both streams, and the factorisation goes on.
    a = Matrix(2, 2, {0, 0, 1, 2});
    o = Capture([&] { ludcmp(a, 2, index, &d); });
    EXPECT_EQ(o.err, "\nERROR: Singular Matrix in Routine ludcmp()\n");
    EXPECT_EQ(o.out, " 0.000000  0.000000 \n");
    want = Matrix(2, 2, {1, 2, 0, 1e-15});
    EXPECT_TRUE(BitsEqualAnyNaN(a, want, 2, 2));
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[1], 1);
    EXPECT_EQ(d, -1.0);

    // Order one: no exchange, the element left as it is.
    a = Matrix(1, 1, {-3.25});
    index[0] = 7;
    ludcmp(a, 1, index, &d);
    EXPECT_EQ(a[0][0], -3.25);
    EXPECT_EQ(index[0], 0);
    EXPECT_EQ(d, 1.0);
}

TEST(LuDecomposition, EveryZeroRowIsReportedWithItsElements)
{
    Matrix a(3, 3, {0, -0.0, 0, 1, 2, 3, 0, 0, 0});
    int index[3];
    double d;
    nmtest::Output o = Capture([&] { ludcmp(a, 3, index, &d); });
    const char *msg = "\nERROR: Singular Matrix in Routine ludcmp()\n";
    EXPECT_EQ(o.err, std::string(msg) + msg);
    EXPECT_EQ(o.out, " 0.000000  -0.000000  0.000000 \n 0.000000  0.000000  0.000000 \n");

    // NaN never becomes the largest magnitude: a row of NaN and zeros is reported.
    a = Matrix(2, 2, {NAN, 0, 1, 1});
    o = Capture([&] { ludcmp(a, 2, index, &d); });
    EXPECT_EQ(o.err, msg);
    EXPECT_EQ(o.out.back(), '\n');
}

TEST(LuDecomposition, MatchesPlainCroutBitForBit)
{
    nmtest::AwkwardFiller f(424242);
    struct Case {
        int n;
        bool awkward = false;                  // awkward values sprinkled in
        std::initializer_list<int> zero_rows = {};
    };
    // Sizes on both sides of the 256-element pieces and the four-row groups;
    // zero rows at the bottom leave columns where no candidate qualifies, so
    // the pivot row carried from an earlier column is exchanged.
    const Case cases[] = {
        {.n = 1},   {.n = 2},  {.n = 3},  {.n = 5},   {.n = 17},  {.n = 63}, {.n = 64},
        {.n = 65},  {.n = 257}, {.n = 300},
        {.n = 5, .awkward = true}, {.n = 17, .awkward = true}, {.n = 65, .awkward = true},
        {.n = 4, .zero_rows = {2, 3}}, {.n = 6, .zero_rows = {5, 4}}, {.n = 9, .zero_rows = {0, 8}},
        {.n = 300, .zero_rows = {298, 299}}, {.n = 270, .awkward = true, .zero_rows = {3, 269}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "n=" << c.n << (c.awkward ? " awkward values" : "") << " zero rows "
                                          << c.zero_rows.size());
        Matrix a = test_matrix(f, c.n, c.awkward, c.zero_rows);
        Matrix r(c.n, c.n);
        MatCpySqr(r, a, c.n);
        // A repeated row makes the matrix singular: pivots at rounding level,
        // or exactly zero and replaced by 1e-15.
        if (c.n >= 5 && !c.awkward && c.zero_rows.size() == 0)
            for (int j = 0; j < c.n; j++)
                a[c.n - 1][j] = r[c.n - 1][j] = a[1][j];
        std::vector<int> idx(c.n, -1), ridx(c.n, -2);
        double d = 0, rd = 0;
        nmtest::Output o = Capture([&] { ludcmp(a, c.n, idx.data(), &d); });
        ref_ludcmp(r, c.n, ridx.data(), &rd);
        EXPECT_TRUE(BitsEqualAnyNaN(a, r, c.n, c.n));
        EXPECT_EQ(idx, ridx);
        EXPECT_EQ(d, rd);
        EXPECT_EQ(o.err.empty(), c.zero_rows.size() == 0);
    }
}

TEST(LuDecomposition, CarriedPivotRowIsExchanged)
{
    // Rows 2 and 3 are zero, so from column 2 on every candidate is Inf·0
    // (NaN) and never qualifies: the pivot row 1 chosen at column 1 is carried
    // over and exchanged with row j at columns 2 and 3. Traced by hand.
    Matrix a(4, 4, {1, 2, 3, 4, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0});
    int index[4];
    double d;
    nmtest::Output o = Capture([&] { ludcmp(a, 4, index, &d); });
    const std::string msg = "\nERROR: Singular Matrix in Routine ludcmp()\n";
    EXPECT_EQ(o.err, msg + msg);
    Matrix want(4, 4, {4, 5, 6, 7, 0, 0, 0, 0, 0.25, 0.75, 1.5, 2.25, 0, 0, 0, 1e-15});
    EXPECT_TRUE(BitsEqualAnyNaN(a, want, 4, 4));
    for (int j = 0; j < 4; j++)
        EXPECT_EQ(index[j], 1) << j;
    EXPECT_EQ(d, -1.0);  // exchanges at columns 0, 2 and 3
}

TEST(LuSubstitution, SolvesAgainstGsl)
{
    nmtest::AwkwardFiller f(77);
    for (int n : {1, 2, 3, 5, 17, 64, 65, 150, 300}) {
        SCOPED_TRACE(n);
        Matrix A = test_matrix(f, n, false);
        for (int i = 0; i < n; i++)
            A[i][i] += 2.0;  // keep the condition number moderate
        Matrix LU(n, n);
        MatCpySqr(LU, A, n);
        std::vector<int> idx(n);
        double d;
        ludcmp(LU, n, idx.data(), &d);

        std::vector<double> b(n);
        for (double &x : b)
            x = f.next(false);
        std::vector<double> want = gsl_solve(A, n, b);

        Matrix Ainv = gsl_inverse(A, n);
        const double cond = inf_norm(A, n) * inf_norm(Ainv, n);
        std::vector<double> x = b;
        lubksb(LU, n, idx.data(), x.data());
        double xmax = 0;
        for (double v : want)
            xmax = fmax(xmax, fabs(v));
        for (int i = 0; i < n; i++)
            EXPECT_NEAR(x[i], want[i], 8 * n * cond * DBL_EPSILON * xmax) << i;

        // The factorisation is left intact: a second solve is identical.
        std::vector<double> x2 = b;
        lubksb(LU, n, idx.data(), x2.data());
        EXPECT_EQ(x, x2);
    }
}

TEST(LuSubstitution, LeadingZerosOfTheRightHandSideAreSkipped)
{
    // NaN in the stored multipliers: any subtraction would spread it, so a
    // zero right-hand side can only come back zero if none is performed.
    Matrix a(3, 3, {2, 1, 1, NAN, 3, 1, NAN, NAN, 4});
    int index[3] = {0, 1, 2};
    double b[3] = {0, -0.0, 0};
    lubksb(a, 3, index, b);
    for (double x : b)
        EXPECT_EQ(x, 0.0);
    // A nonzero first entry after the permutation starts the subtractions.
    double c[3] = {0, 1, 0};
    lubksb(a, 3, index, c);
    EXPECT_TRUE(isnan(c[2]));
}

TEST(LuInversion, WorkedExamples)
{
    Matrix a(2, 2, {4, 7, 2, 6});
    Matrix y(2, 2);
    int index[2];
    matinv(a, y, 2, index);
    const double want[4] = {0.6, -0.7, -0.2, 0.4};
    for (int e = 0; e < 4; e++)
        EXPECT_NEAR(y[0][e], want[e], 4 * DBL_EPSILON) << e;
    Matrix lu(2, 2, {4, 7, 0.5, 2.5});
    EXPECT_TRUE(BitsEqualAnyNaN(a, lu, 2, 2));
    EXPECT_EQ(index[0], 0);
    EXPECT_EQ(index[1], 1);
}

TEST(LuInversion, TruncatesToMultiplesOf1e8First)
{
    // Of order one, ludcmp leaves the element as it is, so a[0][0] after
    // matinv is x as truncated, and y[0][0] its reciprocal.
    struct Case {
        double x, truncated;
    };
    const Case cases[] = {
        {0.29, 0.28999999},           // quotient 28999999.999999996
        {0.3, 0.3},                   //
        {0.123456789, 0.12345678},    //
        {-0.123456789, -0.12345678},  // toward zero
        {21.47483647, 21.47483647},   // largest int quotient
        {INFINITY, INFINITY},         // beyond int: passes through
        {-INFINITY, -INFINITY},
    };
    for (const Case &c : cases) {
        Matrix a(1, 1, {c.x});
        Matrix y(1, 1);
        int index[1];
        matinv(a, y, 1, index);
        EXPECT_EQ(a[0][0], c.truncated) << c.x;
        EXPECT_EQ(y[0][0], 1.0 / c.truncated) << c.x;
    }

    // Quotients beyond the int range are truncated as doubles: whole
    // multiples of 1e-8, within one step of the input, not above it.
    for (double x : {30.0, -30.0, 1e6 + 0.123456789, -5e9}) {
        Matrix a(1, 1, {x});
        Matrix y(1, 1);
        int index[1];
        matinv(a, y, 1, index);
        const double q = a[0][0] / 1e-8;
        EXPECT_LE(fabs(a[0][0]), fabs(x)) << x;
        EXPECT_NEAR(a[0][0], x, 1e-8 + fabs(x) * 4 * DBL_EPSILON) << x;
        EXPECT_NEAR(q, nearbyint(q), fabs(q) * 4 * DBL_EPSILON) << x;
    }

    // Small negatives become +0.0, as through an int; NaN passes through
    // (and, as no magnitude, leaves its row to be reported as zero).
    Matrix a(2, 2, {1, -1e-9, 0, 1});
    Matrix y(2, 2);
    int index[2];
    matinv(a, y, 2, index);
    EXPECT_TRUE(a[0][1] == 0.0 && !signbit(a[0][1]));
    a = Matrix(1, 1, {NAN});
    nmtest::Output o = Capture([&] { matinv(a, y, 1, index); });
    EXPECT_TRUE(isnan(a[0][0]));
    EXPECT_TRUE(isnan(y[0][0]));
    EXPECT_EQ(o.err, "\nERROR: Singular Matrix in Routine ludcmp()\n");
}

TEST(LuInversion, InverseAgreesWithGsl)
{
    nmtest::AwkwardFiller f(31337);
    for (int n : {3, 17, 65, 130}) {
        SCOPED_TRACE(n);
        Matrix A = test_matrix(f, n, false);
        for (int i = 0; i < n; i++)
            A[i][i] += 3.0;
        // GSL inverts the matrix matinv works on: each element truncated to
        // a multiple of 1e-8 through a 32-bit quotient.
        Matrix T(n, n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                T[i][j] = static_cast<int>(A[i][j] / 1e-8) * 1e-8;
        Matrix want = gsl_inverse(T, n);
        Matrix Y(n, n);
        std::vector<int> idx(n);
        matinv(A, Y, n, idx.data());
        double ymax = 0;
        for (int e = 0; e < n * n; e++)
            ymax = fmax(ymax, fabs(want[0][e]));
        const double cond = inf_norm(T, n) * inf_norm(want, n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                EXPECT_NEAR(Y[i][j], want[i][j], 8 * n * cond * DBL_EPSILON * ymax) << i << "," << j;
    }
}

TEST(LuInversion, MatchesColumnByColumnSubstitutionBitForBit)
{
    // Many columns are solved at once; each must still be exactly what the
    // substitution of its own column of the identity gives, here on sizes
    // around the blocks of columns, with ties and zero pivots (small whole
    // numbers), zero rows (a carried pivot row) and infinities and NaNs.
    nmtest::AwkwardFiller f(8080);
    std::mt19937 g(99);
    enum Kind { kRandom, kSmallWholeNumbers, kZeroRows, kAwkwardValues };
    struct Case {
        int n;
        Kind kind;
    };
    const Case cases[] = {
        {.n = 1, .kind = kRandom},  {.n = 2, .kind = kRandom},  {.n = 3, .kind = kRandom},
        {.n = 5, .kind = kRandom},  {.n = 17, .kind = kRandom}, {.n = 63, .kind = kRandom},
        {.n = 64, .kind = kRandom}, {.n = 65, .kind = kRandom}, {.n = 257, .kind = kRandom},
        {.n = 5, .kind = kSmallWholeNumbers}, {.n = 33, .kind = kSmallWholeNumbers}, {.n = 65, .kind = kSmallWholeNumbers},
        {.n = 4, .kind = kZeroRows}, {.n = 40, .kind = kZeroRows}, {.n = 97, .kind = kZeroRows},
        {.n = 17, .kind = kAwkwardValues}, {.n = 65, .kind = kAwkwardValues},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "n=" << c.n << " kind " << c.kind);
        Matrix a = test_matrix(f, c.n, false);
        if (c.kind == kRandom)
            for (int i = 0; i < c.n; i++)
                a[i][i] += 2.0;
        if (c.kind == kSmallWholeNumbers)
            for (int e = 0; e < c.n * c.n; e++)
                a[0][e] = static_cast<double>(static_cast<int>(g() % 5) - 2);
        if (c.kind == kZeroRows)
            for (int j = 0; j < c.n; j++)
                a[c.n / 2][j] = a[c.n - 1][j] = 0.0;
        static const double kSpecial[] = {0.0, -0.0, INFINITY, -INFINITY, NAN};
        if (c.kind == kAwkwardValues)
            for (int e = 0; e < c.n * c.n; e += 7 + static_cast<int>(g() % 11))
                a[0][e] = kSpecial[g() % 5];
        Matrix r(c.n, c.n);
        MatCpySqr(r, a, c.n);
        Matrix y(c.n, c.n), ry(c.n, c.n);
        std::vector<int> idx(c.n, -1), ridx(c.n, -2);
        Capture([&] { matinv(a, y, c.n, idx.data()); });
        ref_matinv(r, ry, c.n, ridx.data());
        EXPECT_TRUE(BitsEqualAnyNaN(y, ry, c.n, c.n));
        EXPECT_TRUE(BitsEqualAnyNaN(a, r, c.n, c.n));
        EXPECT_EQ(idx, ridx);
    }
}

TEST(LuDecomposition, UnobtainableScratchEndsTheProcess)
{
    // A negative order asks for a size no allocator grants.
    for (int which = 0; which < 2; which++) {
        nmtest::ChildResult r = RunChild([which] {
            double d;
            if (which == 0)
                ludcmp(nullptr, -1, nullptr, &d);
            else
                matinv(nullptr, nullptr, -3, nullptr);
        });
        EXPECT_TRUE(r.exited) << which;
        EXPECT_EQ(r.status, 1) << which;
        EXPECT_EQ(r.err, "Error Allocating Vector Memory\n") << which;
        EXPECT_EQ(r.out, "") << which;
    }
}
