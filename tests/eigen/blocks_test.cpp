// Matrices outside the safe range taken apart into blocks: what no kept
// element couples is solved on its own, each block at its own scale, so that
// diagonal and block-diagonal matrices keep every eigenvalue and singular
// value at any spread of scales; the results put together in the orders the
// wrappers promise. Each block here is a matrix inside the safe range times
// a power of two, so the expected values are GSL's own for that matrix,
// scaled back, bit for bit.
#include "nuvmath.h"
#include "fills.h"
#include "matrix.h"
#include "residuals.h"
#include "values.h"

#include <float.h>
#include <gsl/gsl_errno.h>
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

using nmtest::BitsEqual;
using nmtest::Matrix;

namespace {

// log|det| to 1e-14 of its size (at least 1): the references are mpmath's at
// 60 digits, or exact.
void ExpectLogDet(const char *what, Matrix &a, double want)
{
    double got = MatSymLnDet(a, a.rows());
    EXPECT_LE(fabs(got - want), 1e-14 * fmax(1.0, fabs(want))) << what << ": " << got;
}

}  // namespace

// Each was right before the safe-range rule read tiny elements as zero, and
// -Inf (or NaN) under that rule.
TEST(SafeRangeBlocks, LogDeterminantsOfSpreadMatrices)
{
    Matrix pair{{1, 0, 0}, {0, 0, 0x1p-600}, {0, 0x1p-600, 0}};
    ExpectLogDet("[[1,0,0],[0,0,2^-600],[0,2^-600,0]]", pair, -1200 * log(2.0));
    Matrix spread{{1e300, 0}, {0, 1e-300}};
    ExpectLogDet("diag(1e300, 1e-300)", spread, 0.0);
    // One block: the coupling lies below the rounding of both diagonal
    // elements' product and is read as zero; the diagonal is kept.
    Matrix coupled{{0x1.1787cd9d73866p-394, 0x1.ba82f153d02d2p-26}, {0x1.ba82f153d02d2p-26, -0x1.301a48e4fe2c0p+458}};
    ExpectLogDet("the 2 x 2 from 2^-394 to 2^458", coupled, 44.621541400025892357);
    // The coupling of 2^-286 to the row of 2^386 is read as zero; the one
    // of 2^-909 then couples two rows of zeros alone and is kept (the rows'
    // largest kept elements, not their largest of all, are what counts).
    Matrix chain{{0x1.f5e0411d5e233p+386, 0, 0x1.0390392e0660fp-286},
                 {0, 0, -0x1.dc930b344dafdp-909},
                 {0x1.0390392e0660fp-286, -0x1.dc930b344dafdp-909, 0}};
    ExpectLogDet("a coupling beside a cut one", chain, -990.67069417519553544);
    // Singular, with the other eigenvalue beyond DBL_MAX: -Inf, not NaN.
    Matrix top{{DBL_MAX, DBL_MAX}, {DBL_MAX, DBL_MAX}};
    EXPECT_EQ(MatSymLnDet(top, 2), -INFINITY);
}

// An eigenvalue beyond DBL_MAX once scaled back from its block's frame,
// where the log-determinant itself is finite: the logarithms are taken in
// the frame. The references are mpmath's at 40 digits.
TEST(SafeRangeBlocks, LogDeterminantsBeyondTheEigenvalues)
{
    const double m = DBL_MAX;
    Matrix one{{m, m / 2}, {m / 2, m}};  // eigenvalues M/2 and 3M/2
    ExpectLogDet("[[M, M/2], [M/2, M]], M = DBL_MAX", one, 1419.2777437143162125);
    Matrix two{{m, m, 0}, {m, m / 2, 0}, {0, 0, 0x1p-1000}};  // two blocks, one eigenvalue beyond DBL_MAX
    ExpectLogDet("[[M, M], [M, M/2]] beside 2^-1000", two, 725.72509804626273874);
}

TEST(SafeRangeBlocks, InversesKeepTheSmallValues)
{
    Matrix a{{1e300, 0}, {0, 1e-300}}, inv(2), evec(2);
    // GSL's 1 x 1 Golub-Reinsch step leaves U within an ulp of 1.
    PseudoinvSymGSL(a, inv, 2, 0.0);
    EXPECT_DOUBLE_EQ(inv[0][0], 1.0 / 1e300);
    EXPECT_DOUBLE_EQ(inv[1][1], 1.0 / 1e-300);
    EXPECT_EQ(inv[0][1], 0.0);
    EXPECT_EQ(inv[1][0], 0.0);
    double eval[2];
    EXPECT_EQ(InvSymEigenOp(inv, a, 2, eval, evec, 0.0), INFINITY);  // 1e300 / 1e-300
    EXPECT_EQ(inv[0][0], 1.0 / 1e300);
    EXPECT_EQ(inv[1][1], 1.0 / 1e-300);
    EXPECT_EQ(inv[0][1], 0.0);
    EXPECT_EQ(inv[1][0], 0.0);
    EXPECT_EQ(eval[0], 1.0 / 1e-300);  // the reciprocals, in the places of (1e-300, 1e300)
    EXPECT_EQ(eval[1], 1.0 / 1e300);
}

namespace {

// Two blocks on interleaved indices, {0, 2, 4} and {1, 3}, each a random
// matrix with its largest element in [2^149, 2^150) (symmetric if asked),
// times 2^700 and 2^-900.
struct TwoBlocks {
    static constexpr int kN = 5;
    static constexpr int kShift[2] = {700, -900};
    const std::vector<int> index[2] = {{0, 2, 4}, {1, 3}};
    Matrix block[2] = {Matrix(3), Matrix(2)};
    Matrix whole{Matrix(kN)};

    TwoBlocks(bool symmetric, unsigned seed)
    {
        std::mt19937 g(seed);
        for (int b = 0; b < 2; b++) {
            const int m = block[b].rows();
            nmtest::FillUniform(block[b], m, g);
            for (int i = 0; i < m; i++)
                for (int j = 0; j < m; j++) {
                    if (symmetric && j > i)
                        block[b][i][j] = block[b][j][i];
                    block[b][i][j] = ldexp(block[b][i][j], 149);
                }
            block[b][0][0] = 0x1.fp149;
            for (int i = 0; i < m; i++)
                for (int j = 0; j < m; j++)
                    whole[index[b][i]][index[b][j]] = ldexp(block[b][i][j], kShift[b]);
        }
    }
};

// One value of a block's result: the block, its column there, and the value
// scaled back.
struct Piece {
    int block, column;
    double value;
};

}  // namespace

TEST(SafeRangeBlocks, EigensystemsPutTogetherInEverySortOrder)
{
    TwoBlocks t(true, 41);
    const int n = TwoBlocks::kN;
    Matrix local_vec[2] = {Matrix(3), Matrix(2)};
    std::vector<Piece> pieces;
    for (int b = 0; b < 2; b++) {
        std::vector<double> e(t.block[b].rows());
        EigenGSL(t.block[b], t.block[b].rows(), e.data(), local_vec[b], 2);
        for (int k = 0; k < t.block[b].rows(); k++)
            pieces.push_back({b, k, ldexp(e[k], TwoBlocks::kShift[b])});
    }
    for (int sort : {0, 1, 2}) {
        SCOPED_TRACE(sort);
        std::vector<Piece> want = pieces;  // code 2: the blocks one after another
        if (sort == 0)
            std::stable_sort(want.begin(), want.end(), [](const Piece &x, const Piece &y) { return x.value < y.value; });
        if (sort == 1)
            std::stable_sort(want.begin(), want.end(), [](const Piece &x, const Piece &y) { return x.value > y.value; });
        std::vector<double> e(n);
        Matrix v(n);
        EigenGSL(t.whole, n, e.data(), v, sort);
        for (int c = 0; c < n; c++) {
            EXPECT_TRUE(BitsEqual(e[c], want[c].value)) << c;
            const int b = want[c].block;
            for (int i = 0; i < n; i++) {
                auto at = std::find(t.index[b].begin(), t.index[b].end(), i);
                double expect = at == t.index[b].end() ? 0.0 : local_vec[b][static_cast<int>(at - t.index[b].begin())][want[c].column];
                EXPECT_TRUE(BitsEqual(v[i][c], expect)) << "row " << i << ", column " << c;
            }
        }
    }
    // The value-only forms: ascending, and the blocks' values in GSL's order.
    std::vector<double> e(n), want(n);
    EigenvalsGSL(t.whole, n, e.data());
    for (int c = 0; c < n; c++)
        want[c] = pieces[c].value;
    std::sort(want.begin(), want.end());
    EXPECT_TRUE(BitsEqual(e.data(), want.data(), n));
    Matrix c = t.whole;
    EigenvalsGSLDest(c, n, e.data());
    for (int k = 0; k < n; k++) {
        std::vector<double> local(t.block[pieces[k].block].rows());
        Matrix copy = t.block[pieces[k].block];
        EigenvalsGSLDest(copy, copy.rows(), local.data());
        EXPECT_TRUE(BitsEqual(e[k], ldexp(local[pieces[k].column], TwoBlocks::kShift[pieces[k].block]))) << k;
    }
}

TEST(SafeRangeBlocks, SvdsPutTogetherLargestFirst)
{
    for (bool jacobi : {false, true}) {
        SCOPED_TRACE(jacobi ? "Jacobi" : "Golub-Reinsch");
        TwoBlocks t(false, 43);
        const int n = TwoBlocks::kN;
        Matrix local_u[2] = {t.block[0], t.block[1]}, local_v[2] = {Matrix(3), Matrix(2)};
        std::vector<Piece> want;
        for (int b = 0; b < 2; b++) {
            const int m = t.block[b].rows();
            std::vector<double> s(m);
            if (jacobi)
                svdGSLJacobiDest(local_u[b], m, s.data(), local_v[b]);
            else
                svdGSLDest(local_u[b], m, s.data(), local_v[b]);
            for (int k = 0; k < m; k++)
                want.push_back({b, k, ldexp(s[k], TwoBlocks::kShift[b])});
        }
        std::stable_sort(want.begin(), want.end(), [](const Piece &x, const Piece &y) { return x.value > y.value; });
        Matrix u = t.whole, v(n);
        std::vector<double> s(n);
        if (jacobi)
            EXPECT_EQ(svdGSLJacobiDest(u, n, s.data(), v), 0);
        else
            svdGSLDest(u, n, s.data(), v);
        for (int c = 0; c < n; c++) {
            EXPECT_TRUE(BitsEqual(s[c], want[c].value)) << c;
            const int b = want[c].block;
            for (int i = 0; i < n; i++) {
                auto at = std::find(t.index[b].begin(), t.index[b].end(), i);
                bool in = at != t.index[b].end();
                int r = in ? static_cast<int>(at - t.index[b].begin()) : 0;
                EXPECT_TRUE(BitsEqual(u[i][c], in ? local_u[b][r][want[c].column] : 0.0)) << i << ", " << c;
                EXPECT_TRUE(BitsEqual(v[i][c], in ? local_v[b][r][want[c].column] : 0.0)) << i << ", " << c;
            }
        }
    }
}

// A diagonal matrix over the whole double range, subnormals and zeros
// included: every value exact, in every wrapper.
TEST(SafeRangeBlocks, DiagonalAtAnySpreadIsExact)
{
    const double d[6] = {1e308, -4.9e-324, 0.0, 1e-300, -2.5e150, 3.0};
    const int n = 6;
    Matrix a(n);
    for (int i = 0; i < n; i++)
        a[i][i] = d[i];
    std::vector<double> e(n), want(d, d + n), mag(n);
    std::sort(want.begin(), want.end());
    EigenvalsGSL(a, n, e.data());
    EXPECT_TRUE(BitsEqual(e.data(), want.data(), n));
    for (int i = 0; i < n; i++)
        mag[i] = fabs(d[i]);
    std::sort(mag.begin(), mag.end(), [](double x, double y) { return x > y; });
    for (bool jacobi : {false, true}) {
        Matrix u = a, v(n);
        if (jacobi)
            svdGSLJacobiDest(u, n, e.data(), v);
        else
            svdGSLDest(u, n, e.data(), v);
        EXPECT_TRUE(BitsEqual(e.data(), mag.data(), n)) << jacobi;
    }
}

// A zero row and column beside elements outside the safe range: a block of
// one zero, whose singular vectors are unit vectors like the others.
TEST(SafeRangeBlocks, ZeroRowAndColumnKeepUAndVOrthonormal)
{
    for (bool jacobi : {false, true}) {
        SCOPED_TRACE(jacobi ? "Jacobi" : "Golub-Reinsch");
        Matrix u{{0x1.8p-441, 0x1.2p-440, 0}, {0x1.cp-440, -0x1.1p-443, 0}, {0, 0, 0}}, v(3);
        double s[3];
        if (jacobi)
            svdGSLJacobiDest(u, 3, s, v);
        else
            svdGSLDest(u, 3, s, v);
        EXPECT_EQ(s[2], 0.0);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                double du = 0, dv = 0;
                for (int k = 0; k < 3; k++) {
                    du += u[k][i] * u[k][j];
                    dv += v[k][i] * v[k][j];
                }
                EXPECT_NEAR(du, i == j, 1e-15) << i << ", " << j;
                EXPECT_NEAR(dv, i == j, 1e-15) << i << ", " << j;
            }
    }
}

namespace {

// A symmetric matrix from its lower triangle, row by row.
Matrix FromLower(int n, std::initializer_list<double> lower)
{
    Matrix a(n);
    auto x = lower.begin();
    for (int i = 0; i < n; i++)
        for (int j = 0; j <= i; j++, x++)
            a[i][j] = a[j][i] = *x;
    return a;
}

int g_gsl_errors = 0;
void CountGslError(const char *, const char *, int, int) { g_gsl_errors++; }

}  // namespace

// Found by the random search (seeds 33 and 38): Golub-Reinsch failed to
// converge (GSL_EMAXITER, an abort under GSL's default handler) on the
// blocks the rule left: one with a diagonal element of 2^-1100 of its
// largest beside couplings of 2^-200 of it, two whose elements spanned
// 2^438 and 2^446. Now: no GSL error, the largest singular values (the pair
// of the largest coupling) to 1e-14 of mpmath's, U and V orthonormal and the
// product within 1e-14 of the largest element.
TEST(SafeRangeBlocks, GolubReinschConvergesOnSpreadBlocks)
{
    struct Case {
        const char *what;
        Matrix a;
        double largest;  // mpmath, 100 digits: twice over
    };
    Case cases[] = {
        {"seed 33, matrix 101",
         FromLower(7, {0x1.c1bb7e38d3a91p-292, 0, 0, 0, -0x1.ca95ac9bc77aep-315, 0x1.cee5bc0816f4ep-36, 0, 0,
                       0x1.8eab94a8dc628p-317, -0x1.e188f1992c59p-287, 0, -0x1.25ea0a4e39acap+670,
                       -0x1.9492318152adap+662, 0, 0, 0, 0, 0, 0, 0x1.3ec78d9e92cbdp+865, 0x1.a9140c1511248p-236, 0,
                       0x1.4cc50c24f42d6p-300, 0, 0, -0x1.16ede31e8367fp-308, 0x1.5f4478c77c072p-308,
                       -0x1.0f49595168f51p-282}),
         3.0633503950662229e+260},
        {"seed 38, matrix 3726",
         FromLower(5, {0x1.6323042db01aep+157, 0x1.247d2acf75821p+584, 0x0.8387acf47fe5cp-1022,
                       0x1.f3fcdaadafac2p+158, -0x0.0000c311051e7p-1022, 0x1.35f2382339264p-570,
                       -0x1.ae1c4ab99009bp+155, 0x1.be9cbd321414bp+150, -0x1.b125e208da2c1p+146,
                       0x1.9febe220fdad9p+146, 0x1.158a99fd8a068p+16, 0x1.d86f4885ca489p+152,
                       -0x1.dc735721fdadap+152, -0x0.c7479c7b456f9p-1022, 0x1.978abc84221f8p-372}),
         7.2341405592531916e+175},
        {"seed 38, matrix 3792",
         FromLower(6, {0, 0, 0, -0x1.11254ab7ff6dfp-286, 0x1.bdbfe0c4abfe2p-301, 0, 0x1.5bc0925842e8p-308, 0, 0, 0,
                       0x1.8e1c13b143a63p-312, 0, -0x1.a1e26b2c7dcd4p-285, 0x1.cb61bb775502ep-294, 0,
                       -0x1.a5d636fe8a2cdp+145, 0, 0x1.c89baf3c24506p-316, 0x1.7af95638326c4p-284, 0,
                       0x1.54d89c6910c89p-292}),
         7.3494331807499684e+43},
    };
    gsl_error_handler_t *old = gsl_set_error_handler(CountGslError);
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int n = c.a.rows();
        Matrix u = c.a, v(n);
        std::vector<double> s(n);
        g_gsl_errors = 0;
        svdGSLDest(u, n, s.data(), v);
        EXPECT_EQ(g_gsl_errors, 0);
        EXPECT_LE(fabs(s[0] - c.largest), 1e-14 * c.largest);
        EXPECT_LE(fabs(s[1] - c.largest), 1e-14 * c.largest);
        EXPECT_LE(nmtest::OrthonormalityError(u, n), 1e-14);
        EXPECT_LE(nmtest::OrthonormalityError(v, n), 1e-14);
        EXPECT_LE(nmtest::ProductResidual(u, s.data(), v, c.a, n), 1e-14 * c.largest);
    }
    gsl_set_error_handler(old);
}
