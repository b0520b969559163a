// The wrappers against GSL's own results: the same calls made here directly on
// a copy agree bit for bit, and the results are checked as decompositions.
#include "nuvmath.h"
#include "fills.h"
#include "matrix.h"
#include "residuals.h"
#include "values.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_sort_vector.h>

#include <gtest/gtest.h>

#include <math.h>

#include <random>
#include <vector>

using nmtest::Matrix;
using nmtest::BitsEqual;

namespace {

// What GSL itself produces for a symmetric matrix: eigenvalues (and vectors),
// and the working matrix it leaves behind. sort: -1 none, otherwise the GSL
// sort type (for the value-only solver any sort means ascending).
struct Direct {
    std::vector<double> eval;
    Matrix evec;
    Matrix work;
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
        Matrix a(n);
        nmtest::FillSymmetric(a, n, g);
        Matrix orig = a;
        std::vector<double> eval(n);

        EigenvalsGSL(a, n, eval.data());
        EXPECT_TRUE(BitsEqual(a, orig, n));
        Direct sorted = DirectEigenvalues(orig, n, true);
        EXPECT_TRUE(BitsEqual(eval.data(), sorted.eval.data(), n));
        for (int k = 1; k < n; k++)
            EXPECT_LE(eval[k - 1], eval[k]);

        // Dest: GSL's order, no sort, and the working values left in a.
        EigenvalsGSLDest(a, n, eval.data());
        Direct raw = DirectEigenvalues(orig, n, false);
        EXPECT_TRUE(BitsEqual(eval.data(), raw.eval.data(), n));
        EXPECT_TRUE(BitsEqual(a, raw.work, n));
        for (int i = 0; i < n; i++)
            for (int j = i + 1; j < n; j++)
                EXPECT_EQ(nmtest::Bits(a[i][j]), nmtest::Bits(orig[i][j])) << "upper triangle untouched";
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
        Matrix a(n);
        nmtest::FillSymmetric(a, n, g);
        Matrix orig = a;
        for (const Code &c : codes) {
            SCOPED_TRACE(testing::Message() << "n " << n << " sort " << c.sort);
            Direct want = DirectEigensystem(orig, n, c.gsl);
            std::vector<double> eval(n);
            Matrix evec(n);

            EigenGSL(a, n, eval.data(), evec, c.sort);
            EXPECT_TRUE(BitsEqual(a, orig, n));
            EXPECT_TRUE(BitsEqual(eval.data(), want.eval.data(), n));
            EXPECT_TRUE(BitsEqual(evec, want.evec, n));
            // Column k is the unit eigenvector of eval[k].
            EXPECT_LT(EigenResidual(orig, eval.data(), evec, n), 1e-14 * n);
            EXPECT_LT(nmtest::OrthonormalityError(evec, n), 1e-14 * n);
            for (int k = 1; k < n; k++) {
                if (c.sort == 0)
                    EXPECT_LE(eval[k - 1], eval[k]);
                if (c.sort == 1)
                    EXPECT_GE(eval[k - 1], eval[k]);
            }

            Matrix d = orig;
            EigenGSLDest(d, n, eval.data(), evec, c.sort);
            EXPECT_TRUE(BitsEqual(eval.data(), want.eval.data(), n));
            EXPECT_TRUE(BitsEqual(evec, want.evec, n));
            EXPECT_TRUE(BitsEqual(d, want.work, n));
        }
    }
}

TEST(EigenWrappers, DiagonalAndOrderOne)
{
    Matrix a{{3, 0, 0}, {0, 1, 0}, {0, 0, 2}};
    Matrix orig = a;
    double eval[3];
    Matrix evec(3);
    EigenGSL(a, 3, eval, evec, 0);
    EXPECT_EQ(eval[0], 1.0);
    EXPECT_EQ(eval[1], 2.0);
    EXPECT_EQ(eval[2], 3.0);
    EXPECT_EQ(fabs(evec[1][0]), 1.0);
    EXPECT_EQ(fabs(evec[2][1]), 1.0);
    EXPECT_EQ(fabs(evec[0][2]), 1.0);
    EXPECT_TRUE(BitsEqual(a, orig, 3));
    EigenGSL(a, 3, eval, evec, 1);
    EXPECT_EQ(eval[0], 3.0);
    EXPECT_EQ(eval[1], 2.0);
    EXPECT_EQ(eval[2], 1.0);
    EXPECT_EQ(fabs(evec[0][0]), 1.0);

    Matrix one{{-2.5}};
    double e1;
    EigenvalsGSL(one, 1, &e1);
    EXPECT_EQ(e1, -2.5);
    Matrix v1(1);
    EigenGSL(one, 1, &e1, v1, 0);
    EXPECT_EQ(e1, -2.5);
    EXPECT_EQ(fabs(v1[0][0]), 1.0);
}

// Only the diagonal and the lower triangle are read.
TEST(EigenWrappers, StrictUpperTriangleIsIgnored)
{
    std::mt19937 g(13);
    const int n = 6;
    Matrix sym(n);
    nmtest::FillSymmetric(sym, n, g);
    Matrix junk = sym;
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            junk[i][j] = 100.0 + i * n + j;

    std::vector<double> e1(n), e2(n);
    Matrix v1(n), v2(n);
    EigenvalsGSL(sym, n, e1.data());
    EigenvalsGSL(junk, n, e2.data());
    EXPECT_TRUE(BitsEqual(e1.data(), e2.data(), n));
    EigenGSL(sym, n, e1.data(), v1, 0);
    EigenGSL(junk, n, e2.data(), v2, 0);
    EXPECT_TRUE(BitsEqual(e1.data(), e2.data(), n));
    EXPECT_TRUE(BitsEqual(v1, v2, n));
}

TEST(SvdWrappers, GolubReinschAndJacobiMatchGsl)
{
    std::mt19937 g(21);
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        Matrix a(n);
        nmtest::FillUniform(a, n, g);  // not symmetric
        Matrix orig = a;

        Matrix wu = orig, wv(n);
        std::vector<double> ws(n), work(n);
        gsl_matrix_view um = gsl_matrix_view_array(wu[0], n, n), vm = gsl_matrix_view_array(wv[0], n, n);
        gsl_vector_view sv = gsl_vector_view_array(ws.data(), n), wk = gsl_vector_view_array(work.data(), n);
        gsl_linalg_SV_decomp(&um.matrix, &vm.matrix, &sv.vector, &wk.vector);

        std::vector<double> s(n);
        Matrix v(n);
        svdGSLDest(a, n, s.data(), v);
        EXPECT_TRUE(BitsEqual(a, wu, n));
        EXPECT_TRUE(BitsEqual(v, wv, n));
        EXPECT_TRUE(BitsEqual(s.data(), ws.data(), n));
        EXPECT_LT(nmtest::ProductResidual(a, s.data(), v, orig, n), 1e-14 * n);
        EXPECT_LT(nmtest::OrthonormalityError(a, n), 1e-14 * n);
        EXPECT_LT(nmtest::OrthonormalityError(v, n), 1e-14 * n);
        for (int k = 0; k < n; k++) {
            EXPECT_GE(s[k], 0.0);
            if (k > 0)
                EXPECT_LE(s[k], s[k - 1]);
        }

        Matrix ju = orig, jv(n);
        std::vector<double> js(n);
        gsl_matrix_view jum = gsl_matrix_view_array(ju[0], n, n), jvm = gsl_matrix_view_array(jv[0], n, n);
        gsl_vector_view jsv = gsl_vector_view_array(js.data(), n);
        int want_status = gsl_linalg_SV_decomp_jacobi(&jum.matrix, &jvm.matrix, &jsv.vector);

        a = orig;
        EXPECT_EQ(svdGSLJacobiDest(a, n, s.data(), v), want_status);
        EXPECT_EQ(want_status, GSL_SUCCESS);
        EXPECT_TRUE(BitsEqual(a, ju, n));
        EXPECT_TRUE(BitsEqual(v, jv, n));
        EXPECT_TRUE(BitsEqual(s.data(), js.data(), n));
        EXPECT_LT(nmtest::ProductResidual(a, s.data(), v, orig, n), 1e-14 * n);
        for (int k = 1; k < n; k++)
            EXPECT_LE(s[k], s[k - 1]);
    }
}

// The 3x3 form keeps its input and returns V^T: u*diag(s)*vt is the input.
TEST(SvdWrappers, CalcGslSvd3ReturnsVTransposed)
{
    std::mt19937 g(22);
    for (int trial = 0; trial < 20; trial++) {
        Matrix a(3);
        nmtest::FillUniform(a, 3, g);
        Matrix orig = a, u(3), vt(3);
        double s[3];
        CalcGSLSVD3(a, u, s, vt);
        EXPECT_TRUE(BitsEqual(a, orig, 3));

        Matrix ju = orig, jv(3);
        double js[3];
        gsl_matrix_view jum = gsl_matrix_view_array(ju[0], 3, 3), jvm = gsl_matrix_view_array(jv[0], 3, 3);
        gsl_vector_view jsv = gsl_vector_view_array(js, 3);
        gsl_linalg_SV_decomp_jacobi(&jum.matrix, &jvm.matrix, &jsv.vector);
        EXPECT_TRUE(BitsEqual(u, ju, 3));
        EXPECT_TRUE(BitsEqual(s, js, 3));
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_EQ(nmtest::Bits(vt[i][j]), nmtest::Bits(jv[j][i]));

        // u*diag(s)*vt, vt used as given: the residual helper takes R^T's rows.
        Matrix v(3);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                v[i][j] = vt[j][i];
        EXPECT_LT(nmtest::ProductResidual(u, s, v, orig, 3), 1e-15 * 8);
        EXPECT_GE(s[0], s[1]);
        EXPECT_GE(s[1], s[2]);
    }
}

TEST(CholeskyWrapper, MatchesGslAndReturnsItsStatus)
{
    std::mt19937 g(31);
    for (int n : kSizes) {
        SCOPED_TRACE(n);
        Matrix a(n);
        nmtest::FillSpd(a, n, g);
        Matrix want = a;
        gsl_matrix_view wm = gsl_matrix_view_array(want[0], n, n);
        ASSERT_EQ(gsl_linalg_cholesky_decomp(&wm.matrix), GSL_SUCCESS);
        Matrix orig = a;
        EXPECT_EQ(CholeskyGSLDest(a, n), GSL_SUCCESS);
        EXPECT_TRUE(BitsEqual(a, want, n));
        // L on and below the diagonal, L^T above it, L*L^T = A.
        Matrix l(n);
        for (int i = 0; i < n; i++)
            for (int j = 0; j <= i; j++) {
                l[i][j] = a[i][j];
                EXPECT_EQ(a[j][i], a[i][j]);
            }
        EXPECT_LT(nmtest::ProductResidual(l, nullptr, l, orig, n), 1e-14 * n * n);
    }

    // Not positive definite: with GSL's handler switched off, its error code
    // comes back to the caller.
    gsl_error_handler_t *old = gsl_set_error_handler_off();
    Matrix bad{{1, 2}, {2, 1}};
    EXPECT_EQ(CholeskyGSLDest(bad, 2), GSL_EDOM);
    gsl_set_error_handler(old);
}

// The safe-range rule: a matrix whose elements all lie in [2^-300, 2^150]
// (here at both ends of it) reaches GSL exactly as given; the same matrix
// times 2^200, outside the range, is solved as that matrix and its values
// scaled back exactly, and an off-diagonal element added below 2^-449 once
// scaled (2^-598 of the largest) is read as zero.
TEST(SafeRange, InsideUnchangedOutsideScaledExactly)
{
    const int n = 5;
    std::mt19937 g(5);
    Matrix in(n);
    nmtest::FillUniform(in, n, g);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < i; j++)
            in[j][i] = in[i][j];
    in[0][0] = 0x1.8p149;
    in[3][1] = in[1][3] = 0x1p-300;
    in[4][2] = in[2][4] = -0x1.4p-299;
    in[2][2] = 0.0;
    in[4][3] = in[3][4] = 0.0;

    Direct d = DirectEigensystem(in, n, 0);
    std::vector<double> e(n);
    Matrix v(n);
    EigenGSL(in, n, e.data(), v, 0);
    EXPECT_TRUE(BitsEqual(e.data(), d.eval.data(), n));
    EXPECT_TRUE(BitsEqual(v, d.evec, n));

    Matrix out(n), vout(n);
    for (int i = 0; i < n * n; i++)
        out[0][i] = ldexp(in[0][i], 200);
    out[4][3] = out[3][4] = 0x1p-250;  // 2^-450 once scaled: read as zero
    std::vector<double> eout(n);
    EigenGSL(out, n, eout.data(), vout, 0);
    for (int k = 0; k < n; k++)
        EXPECT_TRUE(BitsEqual(eout[k], ldexp(d.eval[k], 200))) << k;
    EXPECT_TRUE(BitsEqual(vout, d.evec, n));

    // The SVDs alike (the matrix as given is not symmetric for them).
    for (bool jacobi : {false, true}) {
        SCOPED_TRACE(jacobi ? "Jacobi" : "Golub-Reinsch");
        Matrix u = in, wu = in, uv(n), wv(n);
        std::vector<double> s(n), ws(n), work(n);
        gsl_matrix_view um = gsl_matrix_view_array(wu[0], n, n), vm = gsl_matrix_view_array(wv[0], n, n);
        gsl_vector_view sv = gsl_vector_view_array(ws.data(), n), wk = gsl_vector_view_array(work.data(), n);
        if (jacobi) {
            gsl_linalg_SV_decomp_jacobi(&um.matrix, &vm.matrix, &sv.vector);
            svdGSLJacobiDest(u, n, s.data(), uv);
        } else {
            gsl_linalg_SV_decomp(&um.matrix, &vm.matrix, &sv.vector, &wk.vector);
            svdGSLDest(u, n, s.data(), uv);
        }
        EXPECT_TRUE(BitsEqual(s.data(), ws.data(), n));
        EXPECT_TRUE(BitsEqual(u, wu, n));
        EXPECT_TRUE(BitsEqual(uv, wv, n));

        Matrix uo = out;
        if (jacobi)
            svdGSLJacobiDest(uo, n, s.data(), uv);
        else
            svdGSLDest(uo, n, s.data(), uv);
        for (int k = 0; k < n; k++)
            EXPECT_TRUE(BitsEqual(s[k], ldexp(ws[k], 200))) << k;
        EXPECT_TRUE(BitsEqual(uo, wu, n));
        EXPECT_TRUE(BitsEqual(uv, wv, n));
    }
}
