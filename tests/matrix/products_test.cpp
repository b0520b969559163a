// General products, copies and transposes through the public wrappers: each
// checked bit for bit against a plain loop written straight from its
// definition (each element summed from 0.0 in increasing index), on shapes
// whose three dimensions differ, so that a dimension passed in the wrong
// place, a lost transposition or scale, or a wrong in-place layout shows; GSL's
// dgemm and the worked examples check that those loops are the right products.
// What the wrappers add of their own is checked here: the argument order,
// the in-place forms' scratch copy and flat result block, the fill that
// clears U*diag(S)*V's block, the loop kept for rows that overlap, and zero
// dimensions. The order of operations on every kernel size and code path,
// the n = 1000 products included, is the kernel tests' part
// (tests/kernels/gemm_test.cpp).
#include "nuvmath.h"
#include "capture.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_matrix.h>
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>
#include <vector>

using nmtest::Matrix;
using nmtest::BitsEqualAnyNaN;

namespace {

// ---- plain references, one loop nest per definition

void ref_mult(double **C, double **A, int m, int k, double **B, int n)
{
    for (int i = 0; i < m; i++)
        for (int j = 0; j < n; j++) {
            C[i][j] = 0;
            for (int l = 0; l < k; l++)
                C[i][j] = C[i][j] + A[i][l] * B[l][j];
        }
}

void ref_trans_mult(double **C, double **A, int m, int n, double **B, int p)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < p; j++) {
            C[i][j] = 0;
            for (int l = 0; l < m; l++)
                C[i][j] = C[i][j] + A[l][i] * B[l][j];
        }
}

void ref_usv(double **C, double **U, double *S, double **V, int m, int k, int n)
{
    memset(C[0], 0, sizeof(double) * m * n);
    for (int i = 0; i < k; i++) {
        double s = S[i];
        for (int j = 0; j < n; j++) {
            double v = V[i][j];
            for (int r = 0; r < m; r++)
                C[r][j] = C[r][j] + (U[r][i] * s) * v;
        }
    }
}

struct Shape {
    int m, k, n;
};

// Each dimension 1 somewhere, the three dimensions different from each other.
const Shape kShapes[] = {
    {.m = 1, .k = 1, .n = 1},  {.m = 2, .k = 3, .n = 2},   {.m = 3, .k = 5, .n = 17},   {.m = 5, .k = 2, .n = 3},
    {.m = 17, .k = 63, .n = 5}, {.m = 33, .k = 129, .n = 13}, {.m = 7, .k = 1, .n = 100}, {.m = 1, .k = 40, .n = 9},
};

}  // namespace

TEST(MatrixProducts, WorkedExamples)
{
    Matrix A(2, 3, {1, 2, 3, 4, 5, 6});
    Matrix B(3, 2, {7, 8, 9, 10, 11, 12});
    Matrix At(3, 2, {1, 4, 2, 5, 3, 6});
    Matrix C(2, 2);
    Matrix D(2, 2, {58, 64, 139, 154});

    MatMultGen(C, A, 2, 3, B, 2);
    EXPECT_TRUE(BitsEqualAnyNaN(C, D, 2, 2));
    MatTransMultGen(C, At, 3, 2, B, 2);
    EXPECT_TRUE(BitsEqualAnyNaN(C, D, 2, 2));

    Matrix P(2, 2, {1, 1, 0, 1});
    MatMultGenIp(P, 2, 2, P, 2);
    Matrix P2(2, 2, {1, 2, 0, 1});
    EXPECT_TRUE(BitsEqualAnyNaN(P, P2, 2, 2));

    Matrix U(2, 2, {1, 0, 0, 1});
    double S[2] = {2, 3};
    Matrix V(2, 2, {1, 1, 1, 1});
    Matrix E(2, 2, {2, 2, 3, 3});
    C[0][0] = NAN;  // earlier contents are cleared
    C[1][1] = 99;
    MatMultGenUSVOp(C, U, S, V, 2, 2, 2);
    EXPECT_TRUE(BitsEqualAnyNaN(C, E, 2, 2));

    Matrix M(2, 2, {1, 2, 3, 4});
    Matrix Dg(2, 2, {10, 0, 0, 20});
    Matrix F(2, 2, {10, 30, 30, 80});
    MatMultSymDiag(C, M, Dg, 2);
    EXPECT_TRUE(BitsEqualAnyNaN(C, F, 2, 2));

    Matrix T(2, 2, {1, 3, 2, 4});
    MatTransIp(M, 2);
    EXPECT_TRUE(BitsEqualAnyNaN(M, T, 2, 2));
}

TEST(MatrixProducts, ProductsMatchPlainLoopsBitForBit)
{
    nmtest::AwkwardFiller f(20240601);
    for (const Shape &s : kShapes)
        for (bool awkward : {false, true}) {
            SCOPED_TRACE(::testing::Message() << s.m << "x" << s.k << "x" << s.n << (awkward ? " awkward values" : ""));
            Matrix A = f.matrix(s.m, s.k, awkward);
            Matrix B = f.matrix(s.k, s.n, awkward);
            Matrix At = f.matrix(s.k, s.m, awkward);
            Matrix C = f.matrix(s.m, s.n, true);  // stale contents
            Matrix R(s.m, s.n);

            ref_mult(R, A, s.m, s.k, B, s.n);
            MatMultGen(C, A, s.m, s.k, B, s.n);
            EXPECT_TRUE(BitsEqualAnyNaN(C, R, s.m, s.n)) << "MatMultGen";

            f.fill(C, s.m, s.n, true);
            ref_trans_mult(R, At, s.k, s.m, B, s.n);
            MatTransMultGen(C, At, s.k, s.m, B, s.n);
            EXPECT_TRUE(BitsEqualAnyNaN(C, R, s.m, s.n)) << "MatTransMultGen";

            std::vector<double> S(s.k);
            for (double &x : S)
                x = f.next(awkward);
            f.fill(C, s.m, s.n, true);
            ref_usv(R, A, S.data(), B, s.m, s.k, s.n);
            MatMultGenUSVOp(C, A, S.data(), B, s.m, s.k, s.n);
            EXPECT_TRUE(BitsEqualAnyNaN(C, R, s.m, s.n)) << "MatMultGenUSVOp";
        }
}

TEST(MatrixProducts, SignedZerosStartFromPositiveZero)
{
    // Every sum starts at +0.0, so a sum of -0.0 terms is +0.0, not -0.0.
    Matrix A(1, 2, {-0.0, 1.0});
    Matrix B(2, 1, {1.0, -0.0});
    Matrix C(1, 1, {-1.0});
    MatMultGen(C, A, 1, 2, B, 1);
    EXPECT_TRUE(C[0][0] == 0.0 && !signbit(C[0][0]));
    MatTransMultGen(C, B, 2, 1, B, 1);  // 1·1 + (-0)·(-0)
    EXPECT_EQ(C[0][0], 1.0);
    double S[2] = {1.0, 1.0};
    MatMultGenUSVOp(C, A, S, B, 1, 2, 1);
    EXPECT_TRUE(C[0][0] == 0.0 && !signbit(C[0][0]));
    // An empty sum (k = 0) clears the result.
    C[0][0] = 5.0;
    MatMultGen(C, A, 1, 0, B, 1);
    EXPECT_TRUE(C[0][0] == 0.0 && !signbit(C[0][0]));
}

TEST(MatrixProducts, PlainLoopsAgreeWithGslDgemm)
{
    // Independent check of the reference itself on finite data.
    nmtest::AwkwardFiller f(7);
    const int m = 37, k = 70, n = 29;
    Matrix A = f.matrix(m, k, false);
    Matrix B = f.matrix(k, n, false);
    Matrix C(m, n);
    MatMultGen(C, A, m, k, B, n);
    gsl_matrix_view a = gsl_matrix_view_array(A[0], m, k), b = gsl_matrix_view_array(B[0], k, n);
    gsl_matrix *g = gsl_matrix_alloc(m, n);
    gsl_blas_dgemm(CblasNoTrans, CblasNoTrans, 1.0, &a.matrix, &b.matrix, 0.0, g);
    for (int i = 0; i < m; i++)
        for (int j = 0; j < n; j++)
            EXPECT_NEAR(C[i][j], gsl_matrix_get(g, i, j), 1e-13 * k) << i << "," << j;
    gsl_matrix_free(g);
}

TEST(MatrixProducts, RowPointersAreFollowedNotAssumedContiguous)
{
    // MatMultGen and MatTransMultGen index m[i][j] only: rows stored in
    // reverse order inside their block still give the right product.
    nmtest::AwkwardFiller f(99);
    const int m = 9, k = 140, n = 11;
    Matrix A = f.matrix(m, k, true);
    Matrix B = f.matrix(k, n, true);
    Matrix R(m, n);
    ref_mult(R, A, m, k, B, n);

    std::vector<double> blockA(m * k), blockB(k * n), blockC(m * n, 7.0);
    std::vector<double *> ra(m), rb(k), rc(m);
    for (int i = 0; i < m; i++) {
        ra[i] = &blockA[(m - 1 - i) * k];
        memcpy(ra[i], A[i], sizeof(double) * k);
        rc[i] = &blockC[(m - 1 - i) * n];
    }
    for (int l = 0; l < k; l++) {
        rb[l] = &blockB[(k - 1 - l) * n];
        memcpy(rb[l], B[l], sizeof(double) * n);
    }
    MatMultGen(rc.data(), ra.data(), m, k, rb.data(), n);
    EXPECT_TRUE(BitsEqualAnyNaN(rc.data(), R, m, n));

    Matrix At(k, m);
    for (int i = 0; i < m; i++)
        for (int l = 0; l < k; l++)
            At[l][i] = A[i][l];
    MatTransMultGen(rc.data(), At, k, m, rb.data(), n);
    EXPECT_TRUE(BitsEqualAnyNaN(rc.data(), R, m, n));
}

TEST(MatrixProducts, InPlaceProductsAllowTheSameMatrixTwice)
{
    nmtest::AwkwardFiller f(5);
    for (int n : {1, 2, 5, 17, 65, 130}) {
        SCOPED_TRACE(n);
        Matrix A = f.matrix(n, n, true);
        Matrix B = f.matrix(n, n, true);
        Matrix R(n, n);
        Matrix W(n, n);

        MatCpySqr(W, A, n);
        ref_mult(R, A, n, n, B, n);
        MatMultGenIp(W, n, n, B, n);
        EXPECT_TRUE(BitsEqualAnyNaN(W, R, n, n)) << "A·B";

        MatCpySqr(W, A, n);
        ref_mult(R, A, n, n, A, n);
        MatMultGenIp(W, n, n, W, n);
        EXPECT_TRUE(BitsEqualAnyNaN(W, R, n, n)) << "A·A";

        MatCpySqr(W, A, n);
        ref_trans_mult(R, A, n, n, A, n);
        MatTransMultGenIp(W, n, n, W, n);
        EXPECT_TRUE(BitsEqualAnyNaN(W, R, n, n)) << "Aᵀ·A";

        ref_mult(R, A, n, n, B, n);
        MatMultSym(W, A, B, n);
        EXPECT_TRUE(BitsEqualAnyNaN(W, R, n, n)) << "MatMultSym";
    }
}

TEST(MatrixProducts, InPlaceProductsWriteOneFlatBlock)
{
    // A is m x k with k = 7 columns; the m x n result (n = 3) goes over the
    // first m·n doubles of A's block, row after row with rows of n.
    nmtest::AwkwardFiller f(11);
    const int m = 6, k = 7, n = 3, p = 4;
    Matrix A = f.matrix(m, k, false);
    Matrix B = f.matrix(k, n, false);
    Matrix R(m, n);
    ref_mult(R, A, m, k, B, n);
    std::vector<double> tail(A[0] + m * n, A[0] + m * k);
    MatMultGenIp(A, k, m, B, n);
    for (int e = 0; e < m * n; e++)
        EXPECT_TRUE(BitsEqualAnyNaN(A[0][e], R[0][e])) << e;
    for (int e = m * n; e < m * k; e++)
        EXPECT_TRUE(BitsEqualAnyNaN(A[0][e], tail[e - m * n])) << "untouched " << e;

    // Aᵀ·B with A m x k (here 6 x 7) and B m x p: a 7 x 4 result in a 42-double block.
    Matrix A2 = f.matrix(m, k, false);
    Matrix B2 = f.matrix(m, p, false);
    Matrix R2(k, p);
    ref_trans_mult(R2, A2, m, k, B2, p);
    MatTransMultGenIp(A2, m, k, B2, p);
    for (int e = 0; e < k * p; e++)
        EXPECT_TRUE(BitsEqualAnyNaN(A2[0][e], R2[0][e])) << e;
}

TEST(MatrixProducts, UsvClearsOnlyTheFirstBlockElements)
{
    // C allocated with rows longer than n: the fill clears the first m·n
    // doubles of the block and the terms are added to C[r][j] as they stand.
    nmtest::AwkwardFiller f(3);
    const int m = 5, k = 9, n = 4, wide = 7;
    Matrix U = f.matrix(m, k, true);
    Matrix V = f.matrix(k, n, true);
    std::vector<double> S(k);
    for (double &x : S)
        x = f.next(false);
    Matrix C = f.matrix(m, wide, false);
    Matrix R(m, wide);
    MatCpyGen(R, C, m, wide);
    ref_usv(R, U, S.data(), V, m, k, n);
    MatMultGenUSVOp(C, U, S.data(), V, m, k, n);
    EXPECT_TRUE(BitsEqualAnyNaN(C, R, m, wide));
}

TEST(MatrixProducts, ZeroDimensionsTouchNothing)
{
    Matrix C(2, 2, {1, 2, 3, 4});
    Matrix K(2, 2, {1, 2, 3, 4});
    double S[1] = {1};
    MatMultGen(C, C, 0, 2, C, 2);
    MatMultGen(C, C, 2, 2, C, 0);
    MatTransMultGen(C, C, 2, 0, C, 2);
    MatMultGenUSVOp(C, C, S, C, 0, 2, 2);
    MatMultGenUSVOp(C, C, S, C, 2, 2, 0);
    MatCpyGen(C, nullptr, 0, 2);
    MatCpyGen(C, nullptr, 2, 0);
    MatCpySqr(C, nullptr, 0);
    MatTransIp(C, 0);
    MatMultSymDiag(C, C, C, 0);
    EXPECT_TRUE(BitsEqualAnyNaN(C, K, 2, 2));
    MatMultGenUSVOp(C, C, S, C, 2, 0, 2);  // an empty sum still clears
    EXPECT_EQ(C[0][0], 0.0);
    EXPECT_EQ(C[1][1], 0.0);
}

TEST(MatrixCopies, BlockCopiesMoveRowsTimesCols)
{
    Matrix src(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Matrix dst(3, 4);
    MatCpyGen(dst, src, 2, 3);  // the first six doubles of the block
    const double want[12] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(dst[0], want, sizeof want), 0);
    MatCpyGen(dst, src, 3, 4);
    EXPECT_EQ(memcmp(dst[0], src[0], 12 * sizeof(double)), 0);

    Matrix s2(2, 2, {-0.0, NAN, INFINITY, 5});
    Matrix d2(2, 2);
    MatCpySqr(d2, s2, 2);
    EXPECT_EQ(memcmp(d2[0], s2[0], 4 * sizeof(double)), 0);
}

TEST(MatrixTransposes, AgreeWithElementwiseDefinition)
{
    nmtest::AwkwardFiller f(17);
    for (int n : {1, 2, 3, 31, 32, 33, 65, 100}) {
        SCOPED_TRACE(n);
        Matrix A = f.matrix(n, n, true);
        Matrix B(n, n);
        Matrix W(n, n);
        MatTransOp(B, A, n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                ASSERT_TRUE(BitsEqualAnyNaN(B[i][j], A[j][i])) << i << "," << j;
        MatCpySqr(W, A, n);
        MatTransIp(W, n);
        EXPECT_TRUE(BitsEqualAnyNaN(W, B, n, n));
        MatTransIp(W, n);
        EXPECT_TRUE(BitsEqualAnyNaN(W, A, n, n));
    }
}

TEST(MatrixProducts, SymDiagMirrorsTheLowerTriangle)
{
    nmtest::AwkwardFiller f(23);
    for (int n : {1, 2, 5, 33, 70}) {
        SCOPED_TRACE(n);
        Matrix A = f.matrix(n, n, true);
        Matrix D = f.matrix(n, n, true);
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++) {
                A[i][j] = NAN;  // the upper triangle of A is never read
                D[i][j] = D[j][i] = NAN;  // nor D off its diagonal
            }
        Matrix R(n, n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j <= i; j++)
                R[i][j] = R[j][i] = A[i][j] * D[j][j];
        Matrix C = f.matrix(n, n, false);
        MatMultSymDiag(C, A, D, n);
        EXPECT_TRUE(BitsEqualAnyNaN(C, R, n, n));
        MatMultSymDiag(A, A, D, n);  // C may be A
        EXPECT_TRUE(BitsEqualAnyNaN(A, R, n, n));
    }
}

namespace {

// Rows at a given stride in one buffer, so that they may overlap (stride <
// n); the buffer holds at least m*n doubles, as the block fill needs.
struct Strided {
    std::vector<double> block;
    std::vector<double *> rows;
    Strided(int m, int n, int stride, nmtest::AwkwardFiller &f)
        : block(std::max((size_t)stride * (m > 0 ? m - 1 : 0) + n, (size_t)m * n)), rows(m > 0 ? m : 1)
    {
        for (double &x : block)
            x = f.next(false);
        for (int i = 0; i < m; i++)
            rows[i] = block.data() + (size_t)stride * i;
    }
};


// A few awkward values at random places: zeros of both signs, infinities,
// NaN, a huge and a subnormal value. Sparse enough that most sums of a large
// product stay finite, so the comparison still sees their rounding.
void sprinkle(nmtest::AwkwardFiller &f, double **m, int rows, int cols, int count)
{
    static const double kValues[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1e300, -1e-310};
    if (rows <= 0 || cols <= 0)
        return;
    for (int c = 0; c < count; c++)
        m[f.gen()() % rows][f.gen()() % cols] = kValues[f.gen()() % 7];
}

Matrix test_matrix(nmtest::AwkwardFiller &f, int rows, int cols)
{
    const bool small = (long)rows * cols <= 17 * 17;
    Matrix m = f.matrix(rows, cols, small);
    if (!small)
        sprinkle(f, m, rows, cols, 6);
    return m;
}

// An in-place operand: rows x cols with rows of cols doubles, in a block
// large enough for a result of `result` doubles written over its start.
struct InPlace {
    std::vector<double> block;
    std::vector<double *> rows;
    InPlace(double **src, int r, int c, long result)
        : block(std::max((size_t)r * c, (size_t)result)), rows(r > 0 ? r : 1)
    {
        for (int i = 0; i < r; i++) {
            rows[i] = block.data() + (size_t)i * c;
            memcpy(rows[i], src[i], sizeof(double) * c);
        }
    }
};

}  // namespace

// Every product routine against its loop, square and not, with signed zeros,
// infinities and NaNs in the data and stale contents in the result.
TEST(MatrixProducts, EveryProductMatchesItsLoopOnAwkwardSizes)
{
    nmtest::AwkwardFiller f(20240602);
    std::vector<Shape> shapes;
    for (int n : {1, 2, 3, 5, 17, 33})
        shapes.push_back({.m = n, .k = n, .n = n});
    for (Shape s : {Shape{.m = 63, .k = 64, .n = 65}, Shape{.m = 257, .k = 3, .n = 64}, Shape{.m = 7, .k = 65, .n = 17},
                    Shape{.m = 2, .k = 3, .n = 1}})
        shapes.push_back(s);
    for (const Shape &s : shapes) {
        SCOPED_TRACE(::testing::Message() << s.m << "x" << s.k << "x" << s.n);
        Matrix A = test_matrix(f, s.m, s.k);
        Matrix B = test_matrix(f, s.k, s.n);
        Matrix At = test_matrix(f, s.k, s.m);
        Matrix R(s.m, s.n);
        Matrix C = f.matrix(s.m, s.n, true);  // stale contents
        std::vector<double> S(s.k);
        for (double &x : S)
            x = f.next(s.k <= 17);

        ref_mult(R, A, s.m, s.k, B, s.n);
        MatMultGen(C, A, s.m, s.k, B, s.n);
        EXPECT_TRUE(BitsEqualAnyNaN(C, R, s.m, s.n)) << "MatMultGen";

        // A (m x k) <- A·B, the m x n result one flat block over A's storage.
        InPlace W(A, s.m, s.k, (long)s.m * s.n);
        MatMultGenIp(W.rows.data(), s.k, s.m, B, s.n);
        for (long e = 0; e < (long)s.m * s.n; e++)
            ASSERT_TRUE(BitsEqualAnyNaN(W.block[e], R[0][e])) << "MatMultGenIp, double " << e;

        f.fill(C, s.m, s.n, true);
        ref_trans_mult(R, At, s.k, s.m, B, s.n);
        MatTransMultGen(C, At, s.k, s.m, B, s.n);
        EXPECT_TRUE(BitsEqualAnyNaN(C, R, s.m, s.n)) << "MatTransMultGen";

        // At (k x m) <- Atᵀ·B, an m x n flat block.
        InPlace Wt(At, s.k, s.m, (long)s.m * s.n);
        MatTransMultGenIp(Wt.rows.data(), s.k, s.m, B, s.n);
        for (long e = 0; e < (long)s.m * s.n; e++)
            ASSERT_TRUE(BitsEqualAnyNaN(Wt.block[e], R[0][e])) << "MatTransMultGenIp, double " << e;

        f.fill(C, s.m, s.n, true);
        ref_usv(R, A, S.data(), B, s.m, s.k, s.n);
        MatMultGenUSVOp(C, A, S.data(), B, s.m, s.k, s.n);
        EXPECT_TRUE(BitsEqualAnyNaN(C, R, s.m, s.n)) << "MatMultGenUSVOp";

        if (s.m == s.k && s.k == s.n) {
            const int n = s.n;
            f.fill(C, n, n, true);
            ref_mult(R, A, n, n, B, n);
            MatMultSym(C, A, B, n);
            EXPECT_TRUE(BitsEqualAnyNaN(C, R, n, n)) << "MatMultSym";
            // The same matrix as both factors of the in-place forms.
            Matrix X(n, n);
            MatCpySqr(X, A, n);
            ref_mult(R, A, n, n, A, n);
            MatMultGenIp(X, n, n, X, n);
            EXPECT_TRUE(BitsEqualAnyNaN(X, R, n, n)) << "MatMultGenIp, A·A";
            MatCpySqr(X, A, n);
            ref_trans_mult(R, A, n, n, A, n);
            MatTransMultGenIp(X, n, n, X, n);
            EXPECT_TRUE(BitsEqualAnyNaN(X, R, n, n)) << "MatTransMultGenIp, Aᵀ·A";
        }
    }
}

TEST(MatrixProducts, UsvWithOverlappingRowsFollowsTheStatedLoop)
{
    // Rows of C closer together than n share doubles, so the interleaving of
    // the updates (i outermost, then j, then r) decides the result; the
    // routine must give what that loop gives, over the same memory.
    nmtest::AwkwardFiller f(29);
    struct Case {
        int m, k, n, stride;
    };
    for (const Case &c : {Case{.m = 6, .k = 9, .n = 8, .stride = 5}, Case{.m = 40, .k = 70, .n = 33, .stride = 20},
                          Case{.m = 3, .k = 4, .n = 5, .stride = 0}}) {
        SCOPED_TRACE(::testing::Message() << c.m << "x" << c.k << "x" << c.n << " stride " << c.stride);
        Matrix U = f.matrix(c.m, c.k, true);
        Matrix V = f.matrix(c.k, c.n, true);
        std::vector<double> S(c.k);
        for (double &x : S)
            x = f.next(false);
        Strided got(c.m, c.n, c.stride, f);
        std::vector<double> init = got.block;
        Strided want(c.m, c.n, c.stride, f);
        want.block = init;
        ref_usv(want.rows.data(), U, S.data(), V, c.m, c.k, c.n);
        MatMultGenUSVOp(got.rows.data(), U, S.data(), V, c.m, c.k, c.n);
        for (size_t e = 0; e < init.size(); e++)
            ASSERT_TRUE(BitsEqualAnyNaN(got.block[e], want.block[e])) << "double " << e;
    }
}
