// The wrappers against GSL's own results: the same calls made here directly on
// a copy agree bit for bit, and the results are checked as decompositions.
#include "nuvmath.h"
#include "eigen_support.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_sort_vector.h>

#include <gtest/gtest.h>

#include <math.h>

#include <random>
#include <vector>

using eigentest::Mat;
using eigentest::SameBits;

namespace {

// What GSL itself produces for a symmetric matrix: eigenvalues (and vectors),
// and the working matrix it leaves behind. sort: -1 none, otherwise the GSL
// sort type (for the value-only solver any sort means ascending).
struct Direct {
    std::vector<double> eval;
    Mat evec;
    Mat work;
    explicit Direct(int n) : eval(n), evec(n), work(n) {}
};

Direct DirectEigenvalues(double **a, int n, bool sort)
{
    Direct d(n);
    memcpy(d.work[0], a[0], sizeof(double) * n * n);
    gsl_matrix_view m = gsl_matrix_view_array(d.work[0], n, n);
    gsl_vector_view v = gsl_vector_view_array(d.eval.data(), n);
    gsl_eigen_symm_workspace *w = gsl_eigen_symm_alloc(n);
    gsl_eigen_symm(&m.matrix, &v.vector, w);
    gsl_eigen_symm_free(w);
    if (sort)
        gsl_sort_vector(&v.vector);
    return d;
}

Direct DirectEigensystem(double **a, int n, int sort)
{
    Direct d(n);
    memcpy(d.work[0], a[0], sizeof(double) * n * n);
    gsl_matrix_view m = gsl_matrix_view_array(d.work[0], n, n);
    gsl_matrix_view e = gsl_matrix_view_array(d.evec[0], n, n);
    gsl_vector_view v = gsl_vector_view_array(d.eval.data(), n);
    gsl_eigen_symmv_workspace *w = gsl_eigen_symmv_alloc(n);
    gsl_eigen_symmv(&m.matrix, &v.vector, &e.matrix, w);
    gsl_eigen_symmv_free(w);
    if (sort >= 0)
        gsl_eigen_symmv_sort(&v.vector, &e.matrix, static_cast<gsl_eigen_sort_t>(sort));
    return d;
}

// A*e_k = lambda_k*e_k for every column k of evec, to a tolerance relative
// to the matrix's size.
double EigenResidual(double **a, const double *eval, double **evec, int n)
{
    long double worst = 0;
    for (int k = 0; k < n; k++)
        for (int i = 0; i < n; i++) {
            long double s = 0;
            for (int j = 0; j < n; j++)
                s += (long double)(i >= j ? a[i][j] : a[j][i]) * evec[j][k];
            worst = fmaxl(worst, fabsl(s - (long double)eval[k] * evec[i][k]));
        }
    return (double)worst;
}

const int kSizes[] = {1, 2, 3, 5, 8, 17};

}  // namespace

TEST(EigenWrappers, EigenvaluesMatchGslAndKeepTheInput)
{
    std::mt19937 g(11);
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        Mat a(n);
        eigentest::FillSymmetric(a, n, g);
        Mat orig = a;
        std::vector<double> eval(n);

        EigenvalsGSL(a, n, eval.data());
        EXPECT_TRUE(SameBits(a, orig, n));
        Direct sorted = DirectEigenvalues(orig, n, true);
        EXPECT_TRUE(SameBits(eval.data(), sorted.eval.data(), n));
        for (int k = 1; k < n; k++)
            EXPECT_LE(eval[k - 1], eval[k]);

        // Dest: GSL's order, no sort, and the working values left in a.
        EigenvalsGSLDest(a, n, eval.data());
        Direct raw = DirectEigenvalues(orig, n, false);
        EXPECT_TRUE(SameBits(eval.data(), raw.eval.data(), n));
        EXPECT_TRUE(SameBits(a, raw.work, n));
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                EXPECT_EQ(eigentest::Bits(a[i][j]), eigentest::Bits(orig[i][j])) << "upper triangle untouched";
    }
}

// Sort code 0 ascending, 1 descending, anything else GSL's own order.
TEST(EigenWrappers, EigensystemMatchesGslForEverySortCode)
{
    struct Code {
        int sort;
        int gsl;  // the GSL sort type the wrapper must use, -1 for none
    };
    const Code codes[] = {{0, GSL_EIGEN_SORT_VAL_ASC}, {1, GSL_EIGEN_SORT_VAL_DESC}, {2, -1}, {3, -1}, {-1, -1}};
    std::mt19937 g(12);
    for (int n : kSizes) {
        Mat a(n);
        eigentest::FillSymmetric(a, n, g);
        Mat orig = a;
        for (const Code &c : codes) {
            SCOPED_TRACE(testing::Message() << "n " << n << " sort " << c.sort);
            Direct want = DirectEigensystem(orig, n, c.gsl);
            std::vector<double> eval(n);
            Mat evec(n);

            EigenGSL(a, n, eval.data(), evec, c.sort);
            EXPECT_TRUE(SameBits(a, orig, n));
            EXPECT_TRUE(SameBits(eval.data(), want.eval.data(), n));
            EXPECT_TRUE(SameBits(evec, want.evec, n));
            // Column k is the unit eigenvector of eval[k].
            EXPECT_LT(EigenResidual(orig, eval.data(), evec, n), 1e-14 * n);
            EXPECT_LT(eigentest::OrthonormalityError(evec, n), 1e-14 * n);
            for (int k = 1; k < n; k++) {
                if (c.sort == 0)
                    EXPECT_LE(eval[k - 1], eval[k]);
                if (c.sort == 1)
                    EXPECT_GE(eval[k - 1], eval[k]);
            }

            Mat d = orig;
            EigenGSLDest(d, n, eval.data(), evec, c.sort);
            EXPECT_TRUE(SameBits(eval.data(), want.eval.data(), n));
            EXPECT_TRUE(SameBits(evec, want.evec, n));
            EXPECT_TRUE(SameBits(d, want.work, n));
        }
    }
}

TEST(EigenWrappers, DiagonalAndOrderOne)
{
    Mat a{{3, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    Mat orig = a;
    double eval[3];
    Mat evec(3);
    EigenGSL(a, 3, eval, evec, 0);
    EXPECT_EQ(eval[0], 1.0);
    EXPECT_EQ(eval[1], 2.0);
    EXPECT_EQ(eval[2], 3.0);
    EXPECT_EQ(fabs(evec[1][0]), 1.0);
    EXPECT_EQ(fabs(evec[2][1]), 1.0);
    EXPECT_EQ(fabs(evec[0][2]), 1.0);
    EXPECT_TRUE(SameBits(a, orig, 3));
    EigenGSL(a, 3, eval, evec, 1);
    EXPECT_EQ(eval[0], 3.0);
    EXPECT_EQ(eval[1], 2.0);
    EXPECT_EQ(eval[2], 1.0);
    EXPECT_EQ(fabs(evec[0][0]), 1.0);

    Mat one{{-2.5}};
    double e1;
    EigenvalsGSL(one, 1, &e1);
    EXPECT_EQ(e1, -2.5);
    Mat v1(1);
    EigenGSL(one, 1, &e1, v1, 0);
    EXPECT_EQ(e1, -2.5);
    EXPECT_EQ(fabs(v1[0][0]), 1.0);
}

// Only the diagonal and the lower triangle are read.
TEST(EigenWrappers, StrictUpperTriangleIsIgnored)
{
    std::mt19937 g(13);
    const int n = 6;
    Mat sym(n);
    eigentest::FillSymmetric(sym, n, g);
    Mat junk = sym;
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            junk[i][j] = 100.0 + i * n + j;

    std::vector<double> e1(n), e2(n);
    Mat v1(n), v2(n);
    EigenvalsGSL(sym, n, e1.data());
    EigenvalsGSL(junk, n, e2.data());
    EXPECT_TRUE(SameBits(e1.data(), e2.data(), n));
    EigenGSL(sym, n, e1.data(), v1, 0);
    EigenGSL(junk, n, e2.data(), v2, 0);
    EXPECT_TRUE(SameBits(e1.data(), e2.data(), n));
    EXPECT_TRUE(SameBits(v1, v2, n));
}

TEST(SvdWrappers, GolubReinschAndJacobiMatchGsl)
{
    std::mt19937 g(21);
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        Mat a(n);
        eigentest::FillRandom(a, n, g);  // not symmetric
        Mat orig = a;

        Mat wu = orig, wv(n);
        std::vector<double> ws(n), work(n);
        gsl_matrix_view um = gsl_matrix_view_array(wu[0], n, n), vm = gsl_matrix_view_array(wv[0], n, n);
        gsl_vector_view sv = gsl_vector_view_array(ws.data(), n), wk = gsl_vector_view_array(work.data(), n);
        gsl_linalg_SV_decomp(&um.matrix, &vm.matrix, &sv.vector, &wk.vector);

        std::vector<double> s(n);
        Mat v(n);
        svdGSLDest(a, n, s.data(), v);
        EXPECT_TRUE(SameBits(a, wu, n));
        EXPECT_TRUE(SameBits(v, wv, n));
        EXPECT_TRUE(SameBits(s.data(), ws.data(), n));
        EXPECT_LT(eigentest::ProductResidual(a, s.data(), v, orig, n), 1e-14 * n);
        EXPECT_LT(eigentest::OrthonormalityError(a, n), 1e-14 * n);
        EXPECT_LT(eigentest::OrthonormalityError(v, n), 1e-14 * n);
        for (int k = 0; k < n; k++) {
            EXPECT_GE(s[k], 0.0);
            if (k > 0)
                EXPECT_LE(s[k], s[k - 1]);
        }

        Mat ju = orig, jv(n);
        std::vector<double> js(n);
        gsl_matrix_view jum = gsl_matrix_view_array(ju[0], n, n), jvm = gsl_matrix_view_array(jv[0], n, n);
        gsl_vector_view jsv = gsl_vector_view_array(js.data(), n);
        int want_status = gsl_linalg_SV_decomp_jacobi(&jum.matrix, &jvm.matrix, &jsv.vector);

        a = orig;
        EXPECT_EQ(svdGSLJacobiDest(a, n, s.data(), v), want_status);
        EXPECT_EQ(want_status, GSL_SUCCESS);
        EXPECT_TRUE(SameBits(a, ju, n));
        EXPECT_TRUE(SameBits(v, jv, n));
        EXPECT_TRUE(SameBits(s.data(), js.data(), n));
        EXPECT_LT(eigentest::ProductResidual(a, s.data(), v, orig, n), 1e-14 * n);
        for (int k = 1; k < n; k++)
            EXPECT_LE(s[k], s[k - 1]);
    }
}

// The 3x3 form keeps its input and returns V^T: u*diag(s)*vt is the input.
TEST(SvdWrappers, CalcGslSvd3ReturnsVTransposed)
{
    std::mt19937 g(22);
    for (int trial = 0; trial < 20; trial++) {
        Mat a(3);
        eigentest::FillRandom(a, 3, g);
        Mat orig = a, u(3), vt(3);
        double s[3];
        CalcGSLSVD3(a, u, s, vt);
        EXPECT_TRUE(SameBits(a, orig, 3));

        Mat ju = orig, jv(3);
        double js[3];
        gsl_matrix_view jum = gsl_matrix_view_array(ju[0], 3, 3), jvm = gsl_matrix_view_array(jv[0], 3, 3);
        gsl_vector_view jsv = gsl_vector_view_array(js, 3);
        gsl_linalg_SV_decomp_jacobi(&jum.matrix, &jvm.matrix, &jsv.vector);
        EXPECT_TRUE(SameBits(u, ju, 3));
        EXPECT_TRUE(SameBits(s, js, 3));
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_EQ(eigentest::Bits(vt[i][j]), eigentest::Bits(jv[j][i]));

        // u*diag(s)*vt, vt used as given: the residual helper takes R^T's rows.
        Mat v(3);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                v[i][j] = vt[j][i];
        EXPECT_LT(eigentest::ProductResidual(u, s, v, orig, 3), 1e-15 * 8);
        EXPECT_GE(s[0], s[1]);
        EXPECT_GE(s[1], s[2]);
    }
}

TEST(CholeskyWrapper, MatchesGslAndReturnsItsStatus)
{
    std::mt19937 g(31);
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        Mat a(n);
        eigentest::FillSpd(a, n, g);
        Mat want = a;
        gsl_matrix_view wm = gsl_matrix_view_array(want[0], n, n);
        ASSERT_EQ(gsl_linalg_cholesky_decomp(&wm.matrix), GSL_SUCCESS);
        Mat orig = a;
        EXPECT_EQ(CholeskyGSLDest(a, n), GSL_SUCCESS);
        EXPECT_TRUE(SameBits(a, want, n));
        // L on and below the diagonal, L^T above it, L*L^T = A.
        Mat l(n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j <= i; j++) {
                l[i][j] = a[i][j];
                EXPECT_EQ(a[j][i], a[i][j]);
            }
        EXPECT_LT(eigentest::ProductResidual(l, nullptr, l, orig, n), 1e-14 * n * n);
    }

    // Not positive definite: with GSL's handler switched off, its error code
    // comes back to the caller.
    gsl_error_handler_t *old = gsl_set_error_handler_off();
    Mat bad{{1, 2}, {2, 1}};
    EXPECT_EQ(CholeskyGSLDest(bad, 2), GSL_EDOM);
    gsl_set_error_handler(old);
}
