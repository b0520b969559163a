#include "nuvmath.h"
#include "capture.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>
#include <gsl/gsl_blas.h>
#include <gsl/gsl_matrix.h>

#include <float.h>
#include <math.h>

#include <limits>
#include <random>

using nmtest::Bits;
using nmtest::Matrix;
using nmtest::BitsEqual;

namespace {

enum Form { MultOp, MultIp, PreMultIp, MultUSV, Sqr, SqrTrans2, SqrTrans1, TransSqr, MultTransA, MultTransB };

struct FormInfo {
    const char *name;
    Form form;
    bool in_place;
    bool by_rows;  // output written row by row rather than column by column
};

const FormInfo kForms[] = {
    {"Mat3MultOp", MultOp, false, false},         {"Mat3MultIp", MultIp, true, false},
    {"Mat3PreMultIp", PreMultIp, true, false},    {"Mat3MultUSVOp", MultUSV, false, false},
    {"Mat3Sqr", Sqr, false, false},               {"Mat3SqrTrans2", SqrTrans2, false, false},
    {"Mat3SqrTrans1", SqrTrans1, false, false},   {"Mat3TransSqr", TransSqr, false, true},
    {"Mat3MultTransA", MultTransA, false, false}, {"Mat3MultTransB", MultTransB, false, false},
};

// Runs a form on (A, B, s) and returns its result in O. The in-place forms
// work on a copy of the factor they overwrite, which is then left in O.
void Apply(Form f, double **O, double **A, double **B, double *s)
{
    switch (f) {
    case MultOp: Mat3MultOp(O, A, B); break;
    case MultIp: Mat3Cpy(O, A); Mat3MultIp(O, B); break;
    case PreMultIp: Mat3Cpy(O, B); Mat3PreMultIp(A, O); break;
    case MultUSV: Mat3MultUSVOp(O, A, s, B); break;
    case Sqr: Mat3Sqr(O, A); break;
    case SqrTrans2: Mat3SqrTrans2(O, A); break;
    case SqrTrans1: Mat3SqrTrans1(O, A); break;
    case TransSqr: Mat3TransSqr(O, A); break;
    case MultTransA: Mat3MultTransA(O, A, B); break;
    case MultTransB: Mat3MultTransB(O, A, B); break;
    }
}

// Term k of element (i, j) of each form's result, as the family defines it.
double Term(Form f, double **A, double **B, const double *s, int i, int j, int k)
{
    switch (f) {
    case MultOp:
    case MultIp: return A[i][k] * B[k][j];
    case PreMultIp: return B[i][k] * A[k][j];
    case MultUSV: return (s[k] * A[i][k]) * B[k][j];
    case Sqr: return A[i][k] * A[k][j];
    case SqrTrans2: return A[i][k] * A[j][k];
    case SqrTrans1: return A[k][i] * A[k][j];
    case TransSqr: return A[j][k] * A[k][i];
    case MultTransA: return A[k][i] * B[k][j];
    case MultTransB: return A[i][k] * B[j][k];
    }
    return 0;
}

double Element(Form f, double **A, double **B, const double *s, int i, int j)
{
    double p0 = Term(f, A, B, s, i, j, 0);
    double p1 = Term(f, A, B, s, i, j, 1);
    double p2 = Term(f, A, B, s, i, j, 2);
    return (p0 + p1) + p2;
}

// The exact product through GSL's BLAS, with the transposes each form names.
void Oracle(Form f, double **O, double **A, double **B, const double *s)
{
    gsl_matrix_view a = gsl_matrix_view_array(A[0], 3, 3);
    gsl_matrix_view b = gsl_matrix_view_array(B[0], 3, 3);
    gsl_matrix_view o = gsl_matrix_view_array(O[0], 3, 3);
    gsl_matrix *tmp = gsl_matrix_alloc(3, 3);
    auto gemm = [&](CBLAS_TRANSPOSE_t ta, const gsl_matrix *x, CBLAS_TRANSPOSE_t tb, const gsl_matrix *y,
                    gsl_matrix *out) { gsl_blas_dgemm(ta, tb, 1.0, x, y, 0.0, out); };
    const CBLAS_TRANSPOSE_t N = CblasNoTrans, T = CblasTrans;
    switch (f) {
    case MultOp:
    case MultIp: gemm(N, &a.matrix, N, &b.matrix, &o.matrix); break;
    case PreMultIp: gemm(N, &b.matrix, N, &a.matrix, &o.matrix); break;
    case MultUSV: {
        gsl_matrix *d = gsl_matrix_calloc(3, 3);
        for (int k = 0; k < 3; k++)
            gsl_matrix_set(d, k, k, s[k]);
        gemm(N, &a.matrix, N, d, tmp);
        gemm(N, tmp, N, &b.matrix, &o.matrix);
        gsl_matrix_free(d);
        break;
    }
    case Sqr: gemm(N, &a.matrix, N, &a.matrix, &o.matrix); break;
    case SqrTrans2: gemm(N, &a.matrix, T, &a.matrix, &o.matrix); break;
    case SqrTrans1: gemm(T, &a.matrix, N, &a.matrix, &o.matrix); break;
    case TransSqr:
        gemm(N, &a.matrix, N, &a.matrix, tmp);
        gsl_matrix_transpose_memcpy(&o.matrix, tmp);
        break;
    case MultTransA: gemm(T, &a.matrix, N, &b.matrix, &o.matrix); break;
    case MultTransB: gemm(N, &a.matrix, T, &b.matrix, &o.matrix); break;
    }
    gsl_matrix_free(tmp);
}

using nmtest::kNaN;

}  // namespace

// The worked examples on A = [[1, 2, 0], [0, 1, 0], [0, 0, 1]].
TEST(Mat3Products, WorkedExamples)
{
    Matrix a{{1, 2, 0}, {0, 1, 0}, {0, 0, 1}};
    Matrix at{{1, 0, 0}, {2, 1, 0}, {0, 0, 1}};
    Matrix id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double ones[3] = {1, 1, 1};
    struct Case {
        Form f;
        double **A, **B;
        Matrix want;
    };
    const Case cases[] = {
        {Sqr, a, a, {{1, 4, 0}, {0, 1, 0}, {0, 0, 1}}},
        {TransSqr, a, a, {{1, 0, 0}, {4, 1, 0}, {0, 0, 1}}},
        {SqrTrans2, a, a, {{5, 2, 0}, {2, 1, 0}, {0, 0, 1}}},
        {SqrTrans1, a, a, {{1, 2, 0}, {2, 5, 0}, {0, 0, 1}}},
        {MultOp, a, id, a},
        {MultTransB, a, id, a},
        {MultIp, a, id, a},
        {MultTransA, a, id, at},
        {PreMultIp, a, id, a},  // B = I becomes I*A
        {MultOp, a, a, {{1, 4, 0}, {0, 1, 0}, {0, 0, 1}}},
        {MultUSV, a, id, a},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(kForms[c.f].name);
        Matrix o(3), a_before = a;
        Apply(c.f, o, c.A, c.B, ones);
        EXPECT_TRUE(BitsEqual(o, c.want));
        EXPECT_TRUE(BitsEqual(a, a_before));  // inputs are only read
    }

    // U*diag(s)*I with s = (2, 1, 1): U with its first column doubled.
    Matrix u{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, o(3);
    double s[3] = {2, 1, 1};
    Mat3MultUSVOp(o, u, s, id);
    EXPECT_TRUE(BitsEqual(o, Matrix{{2, 2, 3}, {8, 5, 6}, {14, 8, 9}}));
}

TEST(Mat3Products, InPlaceFormsOverwriteTheNamedFactor)
{
    std::mt19937 g(7);
    Matrix a(3), b(3), sq(3), ab(3), ba(3);
    nmtest::FillScaled(a, 3, g);
    nmtest::FillScaled(b, 3, g);
    Mat3Sqr(sq, a);
    Mat3MultOp(ab, a, b);
    Mat3MultOp(ba, b, a);

    Matrix x = a, y = b;
    Mat3MultIp(x, y);  // x = a*b, y unchanged
    EXPECT_TRUE(BitsEqual(x, ab));
    EXPECT_TRUE(BitsEqual(y, b));

    x = a;
    y = b;
    Mat3PreMultIp(x, y);  // y = b*a, x unchanged
    EXPECT_TRUE(BitsEqual(y, ba));
    EXPECT_TRUE(BitsEqual(x, a));
    x = a;
    y = b;
    Mat3MultIp(y, x);  // the same effect through the other routine
    EXPECT_TRUE(BitsEqual(y, ba));

    // Both arguments the same matrix: the square, bit for bit.
    x = a;
    Mat3MultIp(x, x);
    EXPECT_TRUE(BitsEqual(x, sq));
    x = a;
    Mat3PreMultIp(x, x);
    EXPECT_TRUE(BitsEqual(x, sq));
}

// Every form on random factors (some with NaN, Inf or signed zeros): bit for
// bit the three products of its definition summed as (k=0 + k=1) + k=2, and
// within rounding of the product GSL's BLAS computes.
TEST(Mat3Products, RandomFactorsBitExactAndAgainstBlas)
{
    std::mt19937 g(2024);
    std::uniform_real_distribution<double> us(-3.0, 3.0);
    Matrix a(3), b(3), o(3), want(3), exact(3);
    for (int t = 0; t < 300; t++) {
        nmtest::FillScaled(a, 3, g);
        nmtest::FillScaled(b, 3, g);
        double s[3] = {us(g), us(g), us(g)};
        bool special = t % 10 == 9;
        if (special) {
            a[t % 3][(t / 3) % 3] = kNaN;
            b[(t / 7) % 3][t % 3] = t % 20 == 9 ? -0.0 : INFINITY;
        }
        for (const FormInfo &fi : kForms) {
            SCOPED_TRACE(::testing::Message() << fi.name << " trial " << t);
            Apply(fi.form, o, a, b, s);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    want[i][j] = Element(fi.form, a, b, s, i, j);
            ASSERT_TRUE(BitsEqual(o, want));
            if (special)
                continue;
            Oracle(fi.form, exact, a, b, s);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++) {
                    double mag = 0;
                    for (int k = 0; k < 3; k++)
                        mag += fabs(Term(fi.form, a, b, s, i, j, k));
                    EXPECT_NEAR(o[i][j], exact[i][j], 4 * DBL_EPSILON * mag) << i << "," << j;
                }
        }
    }
}

// Transposed forms agree bit for bit with the plain product of explicitly
// transposed factors, since the same products are summed in the same order.
TEST(Mat3Products, TransposedFormsMatchExplicitTransposes)
{
    std::mt19937 g(99);
    Matrix a(3), b(3), at(3), bt(3), x(3), y(3);
    for (int t = 0; t < 50; t++) {
        nmtest::FillScaled(a, 3, g);
        nmtest::FillScaled(b, 3, g);
        Mat3TransposeOp(at, a);
        Mat3TransposeOp(bt, b);
        Mat3MultTransA(x, a, b);
        Mat3MultOp(y, at, b);
        EXPECT_TRUE(BitsEqual(x, y));
        Mat3MultTransB(x, a, b);
        Mat3MultOp(y, a, bt);
        EXPECT_TRUE(BitsEqual(x, y));
        Mat3SqrTrans2(x, a);
        Mat3MultTransB(y, a, a);
        EXPECT_TRUE(BitsEqual(x, y));
        Mat3SqrTrans1(x, a);
        Mat3MultTransA(y, a, a);
        EXPECT_TRUE(BitsEqual(x, y));
        Mat3TransSqr(x, a);
        Mat3Sqr(y, a);
        Mat3TransposeIp(y);
        EXPECT_TRUE(BitsEqual(x, y));
        // (A*B)^T = B^T * A^T exactly: the same products, in the same order.
        Mat3MultOp(x, a, b);
        Mat3TransposeIp(x);
        Mat3MultOp(y, bt, at);
        EXPECT_TRUE(BitsEqual(x, y));
    }
}

// With the output sharing storage with the first factor, the result shows the
// order of the writes: column by column, each element stored as soon as it is
// formed (Mat3TransSqr: row by row). Modelled here on a live copy.
TEST(Mat3Products, OutOfPlaceWriteOrderSeenThroughAliasing)
{
    std::mt19937 g(31);
    Matrix a(3), b(3), live(3), got(3);
    double s[3] = {0.5, -2, 3};
    for (int t = 0; t < 20; t++) {
        nmtest::FillScaled(a, 3, g);
        nmtest::FillScaled(b, 3, g);
        for (const FormInfo &fi : kForms) {
            if (fi.in_place)
                continue;
            SCOPED_TRACE(fi.name);
            live = a;
            for (int outer = 0; outer < 3; outer++)
                for (int inner = 0; inner < 3; inner++) {
                    int i = fi.by_rows ? outer : inner, j = fi.by_rows ? inner : outer;
                    live[i][j] = Element(fi.form, live, b, s, i, j);
                }
            got = a;
            Apply(fi.form, got, got, b, s);
            EXPECT_TRUE(BitsEqual(got, live));
        }
    }
}

TEST(Mat3Products, SignedZerosAndRotations)
{
    // Sums of negative zeros stay negative: no +0.0 start value.
    Matrix z{{-0.0, -0.0, -0.0}, {-0.0, -0.0, -0.0}, {-0.0, -0.0, -0.0}};
    Matrix id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, o(3);
    Mat3MultOp(o, z, id);
    EXPECT_TRUE(BitsEqual(o, z));
    double s[3] = {1, 1, 1};
    Mat3MultUSVOp(o, z, s, id);
    EXPECT_TRUE(BitsEqual(o, z));

    // R R^T and R^T R of rotations are the identity to rounding.
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(-M_PI, M_PI);
    for (int t = 0; t < 50; t++) {
        double al = u(g), be = u(g), ga = u(g);
        Matrix rz{{cos(al), -sin(al), 0}, {sin(al), cos(al), 0}, {0, 0, 1}};
        Matrix rx{{1, 0, 0}, {0, cos(be), -sin(be)}, {0, sin(be), cos(be)}};
        Matrix ry{{cos(ga), 0, sin(ga)}, {0, 1, 0}, {-sin(ga), 0, cos(ga)}};
        Matrix r(3);
        Mat3MultOp(r, rz, rx);
        Mat3MultIp(r, ry);
        Mat3SqrTrans2(o, r);
        EXPECT_EQ(Mat3Eq(o, id, 2e-15), 1) << nmtest::Show(o, 3);
        Mat3SqrTrans1(o, r);
        EXPECT_EQ(Mat3Eq(o, id, 2e-15), 1) << nmtest::Show(o, 3);
    }
}

TEST(Mat3Products, PrintNothing)
{
    Matrix a{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, b = a, o(3);
    double s[3] = {1, 2, 3};
    nmtest::Output r = nmtest::Capture([&] {
        for (const FormInfo &fi : kForms)
            Apply(fi.form, o, a, b, s);
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}
