/*
 * Checks the 2 x 2 and 3 x 3 determinants and the general and symmetric inverses in three ways:
 * hand-worked examples, a local reference that repeats the expected order of operations, and GSL's
 * LU decomposition. The local reference demands equal bits, which pins the rounding; GSL works by
 * a different method, so it is compared within a tolerance. InverseByDefinition builds on
 * DetByDefinition, and the random test feeds the same matrix to the library and to both
 * references. Singular and NaN inputs are expected to give NaN or Inf silently, without any
 * printed message.
 */
#include "nuvmath.h"
#include "capture.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_permutation.h>

#include <math.h>

#include <limits>
#include <random>

using nmtest::Bits;
using nmtest::Matrix;
using nmtest::BitsEqual;

namespace {

using nmtest::kNaN;
using nmtest::kInf;

// The determinant as the family defines it: minors of the first column, then
// (c0*M00 - c1*M10) + c2*M20.
double DetByDefinition(double **M)
{
    // Each minor leaves out the first column and one row: c0 drops row 0, c1 row 1, c2 row 2. The
    // alternating cofactor sign is applied later, by subtracting the c1 term.
    double c0 = M[1][1] * M[2][2] - M[1][2] * M[2][1];
    double c1 = M[0][1] * M[2][2] - M[0][2] * M[2][1];
    double c2 = M[0][1] * M[1][2] - M[0][2] * M[1][1];
    return (c0 * M[0][0] - c1 * M[1][0]) + c2 * M[2][0];
}

// The adjugate entries, first product minus second, scaled by 1/det.
void InverseByDefinition(double **O, double **A)
{
    // The reciprocal is taken once and multiplied in, which rounds differently from dividing each
    // entry. A zero determinant makes it infinite, and a zero cofactor times that is NaN.
    double r = 1.0 / DetByDefinition(A);
    // O must not share storage with A: this element is written before A[0][0] is read for later
    // entries.
    O[0][0] = (A[1][1] * A[2][2] - A[1][2] * A[2][1]) * r;
    // A negative cofactor is formed by swapping the two products, not by negating the difference.
    // When the products are equal this gives +0.0, whereas a leading minus would give -0.0 and
    // fail a bitwise comparison.
    O[0][1] = (A[0][2] * A[2][1] - A[0][1] * A[2][2]) * r;
    O[0][2] = (A[0][1] * A[1][2] - A[0][2] * A[1][1]) * r;
    O[1][0] = (A[1][2] * A[2][0] - A[1][0] * A[2][2]) * r;
    O[1][1] = (A[0][0] * A[2][2] - A[0][2] * A[2][0]) * r;
    O[1][2] = (A[0][2] * A[1][0] - A[0][0] * A[1][2]) * r;
    O[2][0] = (A[1][0] * A[2][1] - A[1][1] * A[2][0]) * r;
    O[2][1] = (A[0][1] * A[2][0] - A[0][0] * A[2][1]) * r;
    O[2][2] = (A[0][0] * A[1][1] - A[0][1] * A[1][0]) * r;
}

// GSL's LU determinant and inverse, the independent oracle.
double GslLu(double **A, double **inv)
{
    gsl_matrix *lu = gsl_matrix_alloc(3, 3);
    // The view spans nine consecutive doubles from the first row pointer, so the rows of A, and of
    // inv below, have to be contiguous and in order.
    gsl_matrix_view a = gsl_matrix_view_array(A[0], 3, 3);
    // The decomposition overwrites its argument, so it works on a copy and A stays usable for the
    // caller.
    gsl_matrix_memcpy(lu, &a.matrix);
    gsl_permutation *p = gsl_permutation_alloc(3);
    int sign;
    gsl_linalg_LU_decomp(lu, p, &sign);
    // The determinant is the product of U's diagonal times the sign of the row permutation, hence
    // the sign handed over from the decomposition.
    double det = gsl_linalg_LU_det(lu, sign);
    gsl_matrix_view o = gsl_matrix_view_array(inv[0], 3, 3);
    // Writes straight into the caller's inv through the view. A has to be non-singular for this
    // step. Views own no memory, so only lu and p are freed.
    gsl_linalg_LU_invert(lu, p, &o.matrix);
    gsl_permutation_free(p);
    gsl_matrix_free(lu);
    return det;
}

}  // namespace

TEST(Mat3Determinants, TwoByTwo)
{
    Matrix m{{1, 2, kNaN}, {3, 4, kNaN}, {kNaN, kNaN, kNaN}};  // only the leading block is read
    // The arguments are the two diagonal entries first, then the two off the diagonal: 1*4 - 2*3 =
    // -2.
    EXPECT_EQ(Mat2DetVals(1, 4, 2, 3), -2.0);
    EXPECT_EQ(Mat2Det(m), -2.0);
    EXPECT_EQ(Mat2DetVals(1, 2, 3, 4), -10.0);  // rows (1, 2), (3, 4) are not (1, 2, 3, 4)
    Matrix two{{0.1, 0.7}, {0.3, 0.9}};
    EXPECT_EQ(Bits(Mat2Det(two)), Bits(0.1 * 0.9 - 0.7 * 0.3));
    EXPECT_EQ(Bits(Mat2Det(two)), Bits(Mat2DetVals(0.1, 0.9, 0.7, 0.3)));
    EXPECT_EQ(Bits(Mat2DetVals(-0.0, 1, 0, 1)), Bits(-0.0));  // -0 - +0 = -0
    // Inf*1 - Inf*1 has no defined value, so NaN is the expected result.
    EXPECT_TRUE(isnan(Mat2DetVals(kInf, 1, kInf, 1)));
}

TEST(Mat3Determinants, WorkedExamples)
{
    Matrix id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(Mat3Det(id), 1.0);
    // Worked through: the minors are 50 - 48 = 2, 20 - 24 = -4 and 12 - 15 = -3, so (2*1 + 4*4) -
    // 3*7 = -3.
    EXPECT_EQ(Mat3Det(Matrix{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}), -3.0);

    struct Case {
        const char *name;
        Matrix a, want;
    };
    // The first three determinants are 1, 64 and 4, whose reciprocals are exact in binary, so
    // these inverses carry no rounding and can be compared bit for bit.
    const Case cases[] = {
        {"determinant 1", {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}, {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}},
        {"diagonal", {{2, 0, 0}, {0, 4, 0}, {0, 0, 8}}, {{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 0.125}}},
        {"symmetric, determinant 4", {{2, 1, 0}, {1, 2, 1}, {0, 1, 2}},
         {{0.75, -0.5, 0.25}, {-0.5, 1, -0.5}, {0.25, -0.5, 0.75}}},
        // Scaled by the reciprocal: 0.09 * (1/0.027) is 3.3333333333333335,
        // where 0.09 / 0.027 would give 3.333333333333333.
        {"reciprocal", {{0.3, 0, 0}, {0, 0.3, 0}, {0, 0, 0.3}},
         {{3.3333333333333335, 0, 0}, {0, 3.3333333333333335, 0}, {0, 0, 3.3333333333333335}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Matrix o(3), before = c.a;
        Mat3Invert(o, c.a);
        EXPECT_TRUE(BitsEqual(o, c.want));  // exact, +0.0 off the diagonal of the diagonal cases
        EXPECT_TRUE(BitsEqual(c.a, before));
        // Decided from the entries themselves, so a new case joins the Mat3SymInvert check without
        // a flag. The first case, with 2 opposite 0, is left out.
        bool symmetric = c.a[0][1] == c.a[1][0] && c.a[0][2] == c.a[2][0] && c.a[1][2] == c.a[2][1];
        if (symmetric) {
            Matrix so(3);
            Mat3SymInvert(so, c.a);
            EXPECT_TRUE(BitsEqual(so, o));
        }
    }
}

TEST(Mat3Determinants, SingularAndNonFiniteInputs)
{
    struct Case {
        const char *name;
        Matrix a;
        int nan_count, inf_count;
    };
    // In the first two cases the determinant is +0.0 and its reciprocal +Inf; in the third it is
    // NaN, which spreads to all nine entries through the scaling.
    const Case cases[] = {
        {"all ones", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, 9, 0},  // zero cofactors: 0*Inf
        {"rank two", {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 8, 1},   // only cofactor (2,2) is non-zero
        {"NaN element", {{1, 0, 0}, {0, kNaN, 0}, {0, 0, 1}}, 9, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Matrix o(3), so(3);
        nmtest::Output out = nmtest::Capture([&] {
            Mat3Invert(o, c.a);
            Mat3SymInvert(so, c.a);
        });
        EXPECT_EQ(out.out, "");
        EXPECT_EQ(out.err, "");
        int nans = 0, infs = 0;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                // Comparing with zero makes each hit add exactly one to the count.
                nans += isnan(o[i][j]) != 0;
                infs += isinf(o[i][j]) != 0;
            }
        EXPECT_EQ(nans, c.nan_count);
        EXPECT_EQ(infs, c.inf_count);
        EXPECT_TRUE(BitsEqual(so, o));  // all three are symmetric
    }
    Matrix rank2{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, o(3);
    Mat3Invert(o, rank2);
    // isinf accepts either sign, so the count above cannot tell them apart. The cofactor is 1*1 -
    // 0*0 = 1 and the determinant +0.0, so the entry must be +Inf.
    EXPECT_EQ(o[2][2], kInf);
}

// Random matrices: bit for bit the defined order of operations, and close to
// GSL's LU determinant and inverse; A*inv(A) is the identity to rounding.
TEST(Mat3Determinants, RandomMatricesAgainstDefinitionAndLu)
{
    std::mt19937 g(4242);
    Matrix a(3), o(3), so(3), want(3), lu_inv(3), prod(3), id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int t = 0; t < 500; t++) {
        nmtest::FillScaled(a, 3, g);
        // The shift follows the sign of the entry, so it never cancels: every diagonal element
        // ends with a magnitude of at least 20.
        for (int i = 0; i < 3; i++)
            a[i][i] += (a[i][i] < 0 ? -20.0 : 20.0);  // well conditioned
        SCOPED_TRACE(::testing::Message() << "trial " << t << nmtest::Show(a, 3));

        double det = Mat3Det(a);
        EXPECT_EQ(Bits(det), Bits(DetByDefinition(a)));
        Mat3Invert(o, a);
        InverseByDefinition(want, a);
        // Stops the test at the first mismatch, since the later checks of this trial all build on
        // o.
        ASSERT_TRUE(BitsEqual(o, want));

        double lu_det = GslLu(a, lu_inv);
        // This bound scales with the determinant, while the inverse entries below are held to an
        // absolute one.
        EXPECT_NEAR(det, lu_det, 1e-14 * fabs(lu_det));
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(o[i][j], lu_inv[i][j], 1e-15);
        // Needs neither reference: multiplying back tests the inverse against its own defining
        // property.
        Mat3MultOp(prod, a, o);
        EXPECT_EQ(Mat3Eq(prod, id, 1e-14), 1) << nmtest::Show(prod, 3);

        // Non-symmetric A: the symmetric form mirrors the upper triangle of
        // the general inverse. Symmetrised A: the two agree bit for bit.
        Mat3SymInvert(so, a);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                // Maps (i, j) to its position on or above the diagonal; so[2][0], for instance, is
                // compared with o[0][2].
                int r = i < j ? i : j, c = i < j ? j : i;
                EXPECT_EQ(Bits(so[i][j]), Bits(o[r][c]));
            }
        // Copies the upper triangle onto the lower one and leaves the shifted diagonal alone. This
        // has to follow the comparison above, which needs the inverse of the non-symmetric matrix.
        a[1][0] = a[0][1];
        a[2][0] = a[0][2];
        a[2][1] = a[1][2];
        Mat3Invert(o, a);
        Mat3SymInvert(so, a);
        EXPECT_TRUE(BitsEqual(so, o));
    }
}
