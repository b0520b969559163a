// Norms, traces and the identity tests: the worked values, the divisors
// (m·n for differences, n for the identity distance), the strict comparisons,
// and NaN handling, including the NaN cases of TestZeroOffDiag that fail.
#include "nuvmath.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>

#include <math.h>

using nmtest::Matrix;

TEST(MatrixNorms, DifferencesDivideByTheElementCount)
{
    Matrix Z(2, 3);
    Matrix O(2, 3, {1, 1, 1, 1, 1, 1});
    EXPECT_EQ(MatFrobNorm(Z, O, 2, 3), 1.0);
    EXPECT_EQ(MatDiff(Z, O, 2, 3), 1.0);

    Matrix A(2, 2, {1, 2, 3, 4});
    Matrix B(2, 2, {4, -1, 3, 4});  // B - A = (3 -3; 0 0)
    EXPECT_EQ(MatFrobNorm(A, B, 2, 2), sqrt(18.0 / 4.0));
    EXPECT_EQ(MatDiff(A, B, 2, 2), 1.5);
    // Only the m x n corner is read.
    EXPECT_EQ(MatDiff(A, B, 1, 1), 3.0);

    EXPECT_TRUE(isnan(MatFrobNorm(A, B, 0, 2)));
    EXPECT_TRUE(isnan(MatDiff(A, B, 2, 0)));
    B[1][0] = NAN;
    EXPECT_TRUE(isnan(MatFrobNorm(A, B, 2, 2)));
    EXPECT_TRUE(isnan(MatDiff(A, B, 2, 2)));
}

TEST(MatrixNorms, SumsRunRowByRowFromZero)
{
    // 1e16 + 1 + 1 + ... rounds each 1 away when added one at a time; a
    // different order or a wider accumulator would keep them.
    Matrix A(2, 3);
    Matrix B(2, 3, {1e16, 1, 1, 1, 1, 1});
    EXPECT_EQ(MatDiff(A, B, 2, 3), 1e16 / 6);
    Matrix C(2, 3, {1, 1, 1, 1, 1, 1e16});
    EXPECT_EQ(MatDiff(A, C, 2, 3), (1e16 + 5) / 6);

    Matrix T(3, 3, {1e16, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(MatTrace(T, 3), 1e16);
    T[0][0] = 1;
    T[2][2] = 1e16;
    EXPECT_EQ(MatTrace(T, 3), 1e16 + 2);
    EXPECT_EQ(MatTrace(T, 0), 0.0);
}

TEST(MatrixNorms, IdentityDistanceDividesByN)
{
    Matrix A(2, 2, {2, 0, 0, 2});
    EXPECT_EQ(FrobDiffNormIdentMat(A, 2), 1.0);
    A[0][1] = 3;  // S = 1 + 9 + 0 + 1
    EXPECT_EQ(FrobDiffNormIdentMat(A, 2), sqrt(11.0 / 2));
    EXPECT_TRUE(isnan(FrobDiffNormIdentMat(A, 0)));

    Matrix I(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(FrobDiffNormIdentMat(I, 3), 0.0);
    for (double tol : {1e-300, 1e-12, 1.0})
        EXPECT_EQ(TestIdentMat(I, 3, tol), 1) << tol;
    EXPECT_EQ(TestIdentMat(I, 3, 0.0), 0);  // strict
    EXPECT_EQ(TestIdentMat(I, 3, NAN), 0);
    EXPECT_EQ(TestIdentMat(I, 0, 1.0), 0);  // NaN distance
    I[2][2] = 1.5;                          // distance sqrt(0.25 / 3)
    EXPECT_EQ(TestIdentMat(I, 3, 0.3), 1);
    EXPECT_EQ(TestIdentMat(I, 3, 0.28), 0);
    I[1][0] = NAN;
    EXPECT_EQ(TestIdentMat(I, 3, 1e300), 0);
}

TEST(MatrixNorms, ZeroOffDiagComparesSignedValues)
{
    struct Case {
        double a01, a10, tol;
        int want;
    };
    const Case cases[] = {
        {-5, 0, 1e-6, 1},        // negative elements never fail
        {0.1, 0, 1e-6, 0},       //
        {0, 0.1, 1e-6, 0},       // lower triangle tested too
        {1e-6, -1e300, 1e-6, 1}, // equal to tol passes
        {NAN, 0, 1e-6, 0},       // a NaN element fails
        {0, NAN, 1e300, 0},      //
        {0, 0, NAN, 0},          // a NaN tol fails
        {-INFINITY, -1e300, -1e300, 1},
        {INFINITY, 0, 1e300, 0},
    };
    for (const Case &c : cases) {
        Matrix A(2, 2, {NAN, c.a01, c.a10, INFINITY});  // the diagonal is skipped
        EXPECT_EQ(TestZeroOffDiag(A, 2, c.tol), c.want) << c.a01 << " " << c.a10 << " " << c.tol;
    }
    Matrix A(1, 1, {NAN});
    EXPECT_EQ(TestZeroOffDiag(A, 1, 0.0), 1);
    EXPECT_EQ(TestZeroOffDiag(A, 1, NAN), 0);
    EXPECT_EQ(TestZeroOffDiag(A, 0, NAN), 1);
    EXPECT_EQ(TestZeroOffDiag(nullptr, 0, 1.0), 1);
}
