// The truncated inverses and the reconstruction: worked examples, the
// Moore-Penrose conditions and inverse identities as independent checks, and
// the documented summation order element by element.
#include "nuvmath.h"
#include "fills.h"
#include "matrix.h"
#include "residuals.h"
#include "values.h"
#include "memcheck.h"

#include <gsl/gsl_linalg.h>

#include <gtest/gtest.h>

#include <math.h>

#include <iterator>
#include <limits>
#include <random>
#include <vector>

using nmtest::Bits;
using nmtest::Matrix;
using nmtest::BitsEqual;
using nmtest::BitsEqualAnyNaN;

namespace {

using nmtest::kInf;
using nmtest::kNaN;

// C = A*B in long double, rounded.
Matrix Mul(double **A, double **B, int n)
{
    Matrix c(n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            long double s = 0;
            for (int k = 0; k < n; k++)
                s += (long double)A[i][k] * B[k][j];
            c[i][j] = (double)s;
        }
    return c;
}

double MaxDiff(double **A, double **B, int n)
{
    double w = 0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            w = fmax(w, fabs(A[i][j] - B[i][j]));
    return w;
}

// Rank r: B*C^T with B, C random n x r.
Matrix RankDeficient(int n, int r, bool symmetric, std::mt19937 &g)
{
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<double> b(n * r), c(n * r);
    for (double &x : b)
        x = u(g);
    for (double &x : c)
        x = u(g);
    Matrix a(n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            long double s = 0;
            for (int k = 0; k < r; k++)
                s += (long double)b[i * r + k] * (symmetric ? b[j * r + k] : c[j * r + k]);
            a[i][j] = (double)s;
        }
    return a;
}

// L*diag(d)*R^T formed as documented, k ascending, each term added to the sum
// so far; also the same with the k order reversed, to show the data tell the
// orders apart.
Matrix Documented(double **L, const double *d, double **R, int n, bool reversed)
{
    Matrix o(n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double s = 0.0;
            for (int q = 0; q < n; q++) {
                int k = reversed ? n - 1 - q : q;
                s = (d[k] * L[i][k]) * R[j][k] + s;
            }
            o[i][j] = s;
        }
    return o;
}

}  // namespace

TEST(SymmetricInverses, DiagonalExample)
{
    Matrix a{{4, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    Matrix want{{0.25, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    Matrix p(3);
    PseudoinvSymGSL(a, p, 3, 1e-12);
    EXPECT_LT(MaxDiff(p, want, 3), 1e-16);

    Matrix inv(3), evec(3);
    double eval[3];
    double ratio = InvSymEigenOp(inv, a, 3, eval, evec, 1e-12);
    EXPECT_EQ(ratio, kInf);
    EXPECT_EQ(eval[0], 0.0);
    EXPECT_EQ(eval[1], 1.0);
    EXPECT_EQ(eval[2], 0.25);
    EXPECT_LT(MaxDiff(inv, want, 3), 1e-16);
    EXPECT_TRUE(BitsEqual(a, Matrix{{4, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 3));
}

// The four Moore-Penrose conditions, with the dropped singular values exactly
// those of a rank-deficient matrix.
TEST(SymmetricInverses, PseudoinverseSatisfiesMoorePenrose)
{
    std::mt19937 g(41);
    for (bool symmetric : {true, false})
        for (int n : {3, 6, 11}) {
            SCOPED_TRACE(testing::Message() << "n " << n << (symmetric ? " symmetric" : " general"));
            Matrix a = RankDeficient(n, n - 2, symmetric, g);
            Matrix orig = a, p(n);
            PseudoinvSymGSL(a, p, n, 1e-9);
            EXPECT_TRUE(BitsEqual(a, orig, n));
            Matrix ap = Mul(a, p, n), pa = Mul(p, a, n);
            EXPECT_LT(MaxDiff(Mul(ap, a, n), a, n), 1e-12);
            EXPECT_LT(MaxDiff(Mul(pa, p, n), p, n), 1e-10);
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++) {
                    EXPECT_NEAR(ap[i][j], ap[j][i], 1e-12);
                    EXPECT_NEAR(pa[i][j], pa[j][i], 1e-12);
                }
        }
}

TEST(SymmetricInverses, PseudoinverseThresholdAndAliasing)
{
    std::mt19937 g(42);
    const int n = 5;
    Matrix a(n);
    nmtest::FillSymmetric(a, n, g);
    std::vector<double> s(n);
    Matrix u = a, v(n);
    svdGSLDest(u, n, s.data(), v);

    // Strictly greater than tol is kept: tol = s[0] drops everything, and so
    // does a NaN tol.
    for (double tol : {s[0], 2 * s[0], kNaN}) {
        Matrix p(n);
        p[0][0] = 7;  // cleared, not left
        PseudoinvSymGSL(a, p, n, tol);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                EXPECT_EQ(p[i][j], 0.0);
    }
    // Invertible and tol below the smallest singular value: the inverse.
    Matrix p(n);
    PseudoinvSymGSL(a, p, n, 0.0);
    Matrix id(n);
    for (int i = 0; i < n; i++)
        id[i][i] = 1;
    EXPECT_LT(MaxDiff(Mul(p, a, n), id, n), 1e-12 * s[0] / s[n - 1]);

    Matrix same = a;
    PseudoinvSymGSL(same, same, n, 0.0);
    EXPECT_TRUE(BitsEqual(same, p, n));
}

// Each element is (s[k]*v[i][k])*u[j][k] summed over ascending k.
TEST(SymmetricInverses, PseudoinverseSummationOrder)
{
    std::mt19937 g(43);
    const int n = 9;
    Matrix a(n);
    nmtest::FillUniform(a, n, g);
    Matrix u = a, v(n);
    std::vector<double> s(n);
    svdGSLDest(u, n, s.data(), v);
    for (double &x : s)
        x = x > 0.05 ? 1.0 / x : 0.0;
    Matrix want = Documented(v, s.data(), u, n, false);
    ASSERT_FALSE(BitsEqual(want, Documented(v, s.data(), u, n, true), n));

    Matrix p(n);
    PseudoinvSymGSL(a, p, n, 0.05);
    EXPECT_TRUE(BitsEqual(p, want, n));
}

TEST(SymmetricInverses, EigenInverseOfPositiveDefinite)
{
    std::mt19937 g(44);
    for (int n : {1, 2, 4, 7, 12}) {
        SCOPED_TRACE(n);
        Matrix a(n);
        nmtest::FillSpd(a, n, g);
        Matrix orig = a, inv(n), evec(n);
        std::vector<double> eval(n);
        double ratio = InvSymEigenOp(inv, a, n, eval.data(), evec, 0.0);
        EXPECT_TRUE(BitsEqual(a, orig, n));

        // The condition number, against the singular values by Jacobi.
        Matrix w = a, wv(n);
        std::vector<double> ws(n);
        svdGSLJacobiDest(w, n, ws.data(), wv);
        EXPECT_NEAR(ratio, ws[0] / ws[n - 1], 1e-13 * ratio);

        Matrix id(n);
        for (int i = 0; i < n; i++)
            id[i][i] = 1;
        EXPECT_LT(MaxDiff(Mul(inv, a, n), id, n), 1e-14 * n * ratio);
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                EXPECT_EQ(Bits(inv[i][j]), Bits(inv[j][i])) << "exactly symmetric";

        // eval holds the reciprocals, in the positions of the ascending
        // eigenvalues; evec the unit eigenvectors.
        std::vector<double> lam(n);
        Matrix e2(n);
        EigenGSL(orig, n, lam.data(), e2, 0);
        for (int k = 0; k < n; k++)
            EXPECT_EQ(eval[k], 1.0 / lam[k]);
        EXPECT_TRUE(BitsEqual(evec, e2, n));
        EXPECT_EQ(ratio, lam[n - 1] / lam[0]);

        Matrix same = a;
        InvSymEigenOp(same, same, n, eval.data(), evec, 0.0);
        EXPECT_TRUE(BitsEqual(same, inv, n));
    }
}

// Lower triangle (j <= i) by the documented order, then mirrored.
TEST(SymmetricInverses, EigenInverseSummationOrderAndTruncation)
{
    std::mt19937 g(45);
    const int n = 10;
    Matrix a(n);
    nmtest::FillSymmetric(a, n, g);  // indefinite
    std::vector<double> lam(n);
    Matrix e(n);
    EigenGSL(a, n, lam.data(), e, 0);
    const double tol = 0.1;
    std::vector<double> rec(n);
    for (int k = 0; k < n; k++)
        rec[k] = lam[k] > tol ? 1.0 / lam[k] : 0.0;
    Matrix want = Documented(e, rec.data(), e, n, false);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            want[i][j] = want[j][i];
    ASSERT_FALSE(BitsEqual(want, Documented(e, rec.data(), e, n, true), n));

    Matrix inv(n), evec(n);
    std::vector<double> eval(n);
    double ratio = InvSymEigenOp(inv, a, n, eval.data(), evec, tol);
    EXPECT_EQ(ratio, lam[n - 1] / lam[0]);
    EXPECT_LT(ratio, 0.0);  // indefinite: the ratio keeps its sign
    EXPECT_TRUE(BitsEqual(eval.data(), rec.data(), n));
    EXPECT_TRUE(BitsEqual(inv, want, n));
}

TEST(SymmetricInverses, EigenInverseOrderOne)
{
    struct Case {
        double a, tol, inv;
    };
    const Case cases[] = {{4, 0, 0.25}, {4, 4, 0}, {-2, 0, 0}, {-2, -3, -0.5}, {0.5, 0.25, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " tol " << c.tol);
        Matrix a{{c.a}}, inv(1), evec(1);
        double eval;
        EXPECT_EQ(InvSymEigenOp(inv, a, 1, &eval, evec, c.tol), 1.0);
        EXPECT_EQ(inv[0][0], c.inv);
        EXPECT_EQ(eval, c.inv);
    }
}

TEST(EigenReconstruction, RebuildsTheMatrixInTheDocumentedOrder)
{
    std::mt19937 g(46);
    for (int n : {1, 3, 6, 13}) {
        SCOPED_TRACE(n);
        Matrix a(n);
        nmtest::FillSymmetric(a, n, g);
        std::vector<double> eval(n);
        Matrix evec(n);
        EigenGSL(a, n, eval.data(), evec, 0);
        Matrix r(n);
        EigenReconSym(r, evec, eval.data(), n);
        EXPECT_LT(MaxDiff(r, a, n), 1e-14 * n);
        EXPECT_TRUE(BitsEqual(r, Documented(evec, eval.data(), evec, n, false), n));
        if (n == 13)
            EXPECT_FALSE(BitsEqual(r, Documented(evec, eval.data(), evec, n, true), n));
    }
}

namespace {

// The stated order over any output layout: each element in turn, i then j
// (j <= i when lower), from the value it holds, for k ascending:
// out[i][j] = (d[k] * L[i][k]) * R[j][k] + out[i][j].
void AddRebuilt(double **out, double **L, const double *d, double **R, int n, bool lower)
{
    for (int i = 0; i < n; i++)
        for (int j = 0; j < (lower ? i + 1 : n); j++)
            for (int k = 0; k < n; k++)
                out[i][j] = (d[k] * L[i][k]) * R[j][k] + out[i][j];
}

// Entries uniform in [-1, 1) with a few awkward values (zeros of both signs,
// infinities, NaN) at random places, sparse enough that most elements of a
// rebuilt matrix stay finite.
void FillAwkward(double **a, int n, std::mt19937 &g)
{
    nmtest::FillUniform(a, n, g);
    static const double kValues[] = {0.0, -0.0, kInf, -kInf, kNaN};
    const int count = n <= 5 ? 1 : 6;
    for (int c = 0; c < count; c++)
        a[g() % n][g() % n] = kValues[g() % 5];
}

const int kSizes[] = {1, 2, 3, 5, 17, 63, 64, 65, 257};

}  // namespace

// The reconstruction against its loop, bit for bit, on awkward sizes and with
// zeros, signed zeros, infinities and NaNs among the eigenvectors and values.
TEST(EigenReconstruction, MatchesTheStatedLoopOnAwkwardSizesAndValues)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    std::mt19937 g(47);
    std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.push_back(1000);
    for (int n : sizes) {
        SCOPED_TRACE(n);
        Matrix evec(n), got(n);
        FillAwkward(evec, n, g);
        std::vector<double> eval(n);
        std::uniform_real_distribution<double> u(-4.0, 4.0);
        for (double &x : eval)
            x = u(g);
        eval[g() % n] = -0.0;
        if (n >= 17)
            eval[g() % n] = 0.0;
        if (n <= 5)
            eval[g() % n] = kInf;
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                got[i][j] = kNaN;  // every element is formed, none left over
        EigenReconSym(got, evec, eval.data(), n);
        Matrix want(n);
        AddRebuilt(want, evec, eval.data(), evec, n, false);
        // Any NaN matches any NaN: which of two NaN operands an addition
        // passes on depends on the operands' order, and no result fixes NaN
        // payloads.
        EXPECT_TRUE(BitsEqualAnyNaN(got, want, n));
        if (n >= 17) {
            int finite = 0;
            for (int i = 0; i < n; i++)
                for (int j = 0; j < n; j++)
                    finite += isfinite(want[i][j]) != 0;
            EXPECT_GT(finite, n * n / 2) << "most elements must stay finite for the comparison to mean anything";
        }
    }
}

// Both inverses against the stated order applied to the same decomposition
// (GSL's, which is deterministic), on awkward sizes; tol drops part of the
// spectrum so that zero factors and signed-zero terms occur.
TEST(SymmetricInverses, MatchTheStatedLoopOnAwkwardSizes)
{
    std::mt19937 g(48);
    std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
    for (int n : sizes) {
        SCOPED_TRACE(n);
        Matrix a(n);
        nmtest::FillSymmetric(a, n, g);
        const double tol = 0.2;

        Matrix u = a, v(n), want(n), got(n);
        std::vector<double> s(n);
        svdGSLDest(u, n, s.data(), v);
        for (double &x : s)
            x = x > tol ? 1.0 / x : 0.0;
        AddRebuilt(want, v, s.data(), u, n, false);
        got[0][0] = kNaN;
        PseudoinvSymGSL(a, got, n, tol);
        EXPECT_TRUE(BitsEqual(got, want, n)) << "PseudoinvSymGSL";

        std::vector<double> lam(n), eval(n);
        Matrix e(n), evec(n), want2(n), got2(n);
        EigenGSL(a, n, lam.data(), e, 0);
        for (double &x : lam)
            x = x > tol ? 1.0 / x : 0.0;
        AddRebuilt(want2, e, lam.data(), e, n, true);
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                want2[i][j] = want2[j][i];
        got2[0][0] = kNaN;
        InvSymEigenOp(got2, a, n, eval.data(), evec, tol);
        EXPECT_TRUE(BitsEqual(got2, want2, n)) << "InvSymEigenOp";
    }
}

TEST(SymmetricInverses, EigenInverseOfOrderThousandMatchesTheStatedLoop)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    std::mt19937 g(49);
    const int n = 1000;
    Matrix a(n);
    nmtest::FillSymmetric(a, n, g);
    std::vector<double> lam(n), eval(n);
    Matrix e(n), evec(n), want(n), got(n);
    EigenGSL(a, n, lam.data(), e, 0);
    for (double &x : lam)
        x = x > 1.0 ? 1.0 / x : 0.0;
    AddRebuilt(want, e, lam.data(), e, n, true);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            want[i][j] = want[j][i];
    InvSymEigenOp(got, a, n, eval.data(), evec, 1.0);
    EXPECT_TRUE(BitsEqual(got, want, n));
}

// An output whose rows are longer than n: the block clear covers the first
// n*n doubles of its block, and the terms are added to each element as it
// then stands, so elements past the cleared doubles keep their old value as
// the start of their sum.
TEST(SymmetricInverses, WideOutputIsClearedAsOneBlock)
{
    std::mt19937 g(50);
    const int n = 9, wide = 13;
    Matrix a(n);
    nmtest::FillSymmetric(a, n, g);
    for (int which = 0; which < 2; which++) {
        SCOPED_TRACE(which == 0 ? "PseudoinvSymGSL" : "InvSymEigenOp");
        Matrix got(n, wide), want(n, wide);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (int e = 0; e < n * wide; e++)
            got[0][e] = want[0][e] = u(g);
        memset(want[0], 0, sizeof(double) * n * n);
        if (which == 0) {
            Matrix uu = a, v(n);
            std::vector<double> s(n);
            svdGSLDest(uu, n, s.data(), v);
            for (double &x : s)
                x = x > 0.0 ? 1.0 / x : 0.0;
            AddRebuilt(want, v, s.data(), uu, n, false);
            PseudoinvSymGSL(a, got, n, 0.0);
        } else {
            std::vector<double> lam(n), eval(n);
            Matrix e(n), evec(n);
            EigenGSL(a, n, lam.data(), e, 0);
            for (double &x : lam)
                x = x > 0.0 ? 1.0 / x : 0.0;
            AddRebuilt(want, e, lam.data(), e, n, true);
            for (int i = 0; i < n; i++)
                for (int j = i + 1; j < n; j++)
                    want[i][j] = want[j][i];
            InvSymEigenOp(got, a, n, eval.data(), evec, 0.0);
        }
        for (int e = 0; e < n * wide; e++)
            ASSERT_EQ(Bits(got[0][e]), Bits(want[0][e])) << "double " << e;
    }
}
