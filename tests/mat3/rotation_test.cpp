// Rotation matrices: the orthonormality check's diagnostics byte for byte, the
// nearest rotation against the polar factor computed here by Newton's
// iteration, and the axis-angle conversions on worked cases and random round
// trips.
#include "nuvmath.h"
#include "capture.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <limits>
#include <random>
#include <string>

namespace {

using nmtest::Matrix;

const double kPi = 3.141592653589793;
using nmtest::kNaN;

// Expected text is built from Mat3Print's own output, so the tests below compare against its
// formatting instead of repeating its layout by hand.
std::string Printed(const Matrix &a)
{
    return nmtest::Capture([&] { Mat3Print(a); }).out;
}

double MaxDiff(const Matrix &a, const Matrix &b)
{
    double w = 0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            w = fmax(w, fabs(a[i][j] - b[i][j]));
    return w;
}

// The rotation by angle about the unit axis u (right-handed), in long double.
Matrix Rotation(const double *u, double angle)
{
    // The entries are c*I + t*u*u^T plus s times the cross-product matrix of u, each rounded to
    // double once at the end. For u = (0, 0, 1) and a quarter turn the rows come out as (0, -1,
    // 0), (1, 0, 0), (0, 0, 1) up to rounding. The formula needs a unit u.
    long double c = cosl(angle), s = sinl(angle), t = 1 - c;
    long double x = u[0], y = u[1], z = u[2];
    Matrix r(3, 3, {(double)(c + t * x * x), (double)(t * x * y - s * z), (double)(t * x * z + s * y),
         (double)(t * x * y + s * z), (double)(c + t * y * y), (double)(t * y * z - s * x),
         (double)(t * x * z - s * y), (double)(t * y * z + s * x), (double)(c + t * z * z)});
    return r;
}

// The half turn about u: 2*u*u^T - I, exactly symmetric.
Matrix HalfTurn(const double *u)
{
    // Doubling is exact, so u[i]*u[j] and u[j]*u[i] round alike and the two triangles match. The
    // formula is even in u: u and -u give the same matrix.
    Matrix r(3);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r[i][j] = (double)(2.0L * u[i] * u[j] - (i == j ? 1 : 0));
    return r;
}

void RandomAxis(std::mt19937 &g, double *u)
{
    // Three independent normal components make the direction uniform over the sphere. The
    // distribution is local, so no value it may hold back reaches the next call.
    std::normal_distribution<double> nd;
    long double n;
    // Draws shorter than 0.1 are thrown away, which keeps the division below away from a zero
    // length.
    do {
        u[0] = nd(g), u[1] = nd(g), u[2] = nd(g);
        n = sqrtl((long double)u[0] * u[0] + (long double)u[1] * u[1] + (long double)u[2] * u[2]);
    } while (n < 0.1);
    for (int i = 0; i < 3; i++)
        u[i] = (double)(u[i] / n);
}

// Expansion along row 0. The sign tells a rotation (+1) from a reflection (-1), which
// orthogonality alone can't do.
long double Det(const Matrix &a)
{
    long double m[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            m[i][j] = a[i][j];
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The orthogonal polar factor by Newton's iteration X <- (X + X^-T)/2, in
// long double.
Matrix PolarFactor(const Matrix &a)
{
    long double x[3][3];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            x[i][j] = a[i][j];
    // A fixed count replaces a convergence test. Each singular value s goes to (s + 1/s)/2, so 2
    // becomes 1.25, then 1.025, and settles at 1. The input must be nonsingular, and the sign of
    // its determinant is kept, so only a positive one leads to a rotation.
    for (int it = 0; it < 60; it++) {
        // X^-T = cofactor matrix / det.
        long double c[3][3];
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                // Cyclic indices carry the cofactor's sign by themselves: for i = 0, j = 1 the
                // line below gives x[1][2]*x[2][0] - x[1][0]*x[2][2], the minor already negated.
                int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
                c[i][j] = x[i1][j1] * x[i2][j2] - x[i1][j2] * x[i2][j1];
            }
        long double det = x[0][0] * c[0][0] + x[0][1] * c[0][1] + x[0][2] * c[0][2];
        // x may be overwritten here only because all nine cofactors and det were taken from the
        // old x first.
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                x[i][j] = (x[i][j] + c[i][j] / det) / 2;
    }
    Matrix r(3);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r[i][j] = (double)x[i][j];
    return r;
}

}  // namespace

TEST(VerifyRotMat, Diagnostics)
{
    const std::string kNorm = " ERROR: rotation matrix not normalized\n";
    const std::string kOrth = " ERROR: rotation matrix not orthogonal\n";
    const std::string kHead = " Matrix multiplied by self-transpose should be identity:\n";
    struct Case {
        const char *name;
        Matrix r;
        double tol;
        int result;
        std::string out;
    };
    // Row 0 sums to 1.01 and the off-diagonal product is 0.1. A tolerance of 0.05 therefore passes
    // normalisation and fails orthogonality, while 0.005 already stops at normalisation.
    const Matrix shear(3, 3, {1, 0.1, 0, 0, 1, 0, 0, 0, 1});
    // (1, 0.5, 0) in row 0: row sum 1.25 and M[0][1] = 0.5, both exact.
    const Matrix half(3, 3, {1, 0.5, 0, 0, 1, 0, 0, 0, 1});
    // These two are the products r*r^T that the failure text is expected to show, for half and for
    // shear.
    const Matrix half_m(3, 3, {1.25, 0.5, 0, 0.5, 1, 0, 0, 0, 1});
    const Matrix shear_m(3, 3, {1.0 + 0.1 * 0.1, 0.1, 0, 0.1, 1, 0, 0, 0, 1});
    // The expected texts fix the order of the checks: row i and column i are tested together, i
    // rising, and only the first failure is reported. In "one NaN" the bad element is at [2][1],
    // so column 1 is reported before row 2 is reached. Orthogonality matters only once every sum
    // has passed.
    const Case cases[] = {
        {"identity", Matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), 1e-9, 1, ""},
        {"scaled", Matrix(3, 3, {2, 0, 0, 0, 1, 0, 0, 0, 1}), 1e-6, 0,
         kNorm + "        row 0 sum = 4.000000, column 0 sum = 4.000000\n"},
        {"shear fails orthogonality", shear, 0.05, 0, kOrth + "        off diag error = 1.000000e-01\n" + kHead + Printed(shear_m)},
        {"shear fails row 0 below 0.01", shear, 0.005, 0,
         kNorm + "        row 0 sum = 1.010000, column 0 sum = 1.000000\n"},
        {"column sum fails alone", Matrix(3, 3, {0.6, 0.8, 0, 0.6, 0.8, 0, 0, 0, 1}), 0.1, 0,
         kNorm + "        row 0 sum = 1.000000, column 0 sum = 0.720000\n"},
        {"later row", Matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 3}), 0.1, 0,
         kNorm + "        row 2 sum = 9.000000, column 2 sum = 9.000000\n"},
        {"errors equal to tol pass", half, 0.5, 1, ""},
        {"normalisation equal to tol passes", half, 0.25, 0,
         kOrth + "        off diag error = 5.000000e-01\n" + kHead + Printed(half_m)},
        {"just below the normalisation error", half, nextafter(0.25, 0), 0,
         kNorm + "        row 0 sum = 1.250000, column 0 sum = 1.000000\n"},
        {"just below the orthogonality error", half, nextafter(0.5, 0), 0,
         kOrth + "        off diag error = 5.000000e-01\n" + kHead + Printed(half_m)},
        // NaN fails: a NaN error, or a NaN tolerance.
        {"all NaN", Matrix(3, 3, {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}), 1e-6, 0,
         kNorm + "        row 0 sum = nan, column 0 sum = nan\n"},
        {"one NaN", Matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, kNaN, 1}), 1e-6, 0,
         kNorm + "        row 1 sum = 1.000000, column 1 sum = nan\n"},
        {"NaN tolerance", Matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), kNaN, 0,
         kNorm + "        row 0 sum = 1.000000, column 0 sum = 1.000000\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Matrix before = c.r;
        // Starts at a value that is neither result, so a call that never assigned it would fail.
        int got = -1;
        nmtest::Output o = nmtest::Capture([&] { got = VerifyRotMat(c.r, c.tol); });
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(o.out, c.out);
        EXPECT_EQ(o.err, "");
        // The input must come back untouched. Comparing bytes lets the NaN cases match themselves,
        // which == would not, and relies on the nine elements lying contiguously from row 0.
        EXPECT_EQ(memcmp(before[0], c.r[0], 9 * sizeof(double)), 0);
    }
}

TEST(VerifyRotMat, RandomRotationsPass)
{
    std::mt19937 g(61);
    std::uniform_real_distribution<double> ang(0, kPi);
    for (int t = 0; t < 200; t++) {
        double u[3];
        RandomAxis(g, u);
        Matrix r = Rotation(u, ang(g));
        int got = -1;
        // The tolerance is about 45 times the double epsilon, room for the rounding of r's entries
        // and of the sums.
        nmtest::Output o = nmtest::Capture([&] { got = VerifyRotMat(r, 1e-14); });
        EXPECT_EQ(got, 1);
        EXPECT_EQ(o.out, "");
    }
}

TEST(ClosestRotMatIp, WorkedCasesPrintBeforeAndAfter)
{
    struct Case {
        const char *name;
        Matrix a;
    };
    double u[3] = {0.6, 0, 0.8};
    // The first two cases are used again by index after the loop, so their positions matter. The
    // last two have negative determinants (-1 and about -1.351); there the orthogonal polar factor
    // would be a reflection, yet the result must still have determinant +1.
    const Case cases[] = {
        {"rotation", Rotation(u, 1.0)},
        {"diag(2, 3, 4)", Matrix(3, 3, {2, 0, 0, 0, 3, 0, 0, 0, 4})},
        {"improper diag(-1, 1, 1)", Matrix(3, 3, {-1, 0, 0, 0, 1, 0, 0, 0, 1})},
        {"improper general", Matrix(3, 3, {0.9, 0.2, -0.1, 0.3, -1.1, 0.2, 0.1, 0.4, 1.2})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Matrix a = c.a;
        nmtest::Output o = nmtest::Capture([&] { ClosestRotMatIp(a); });
        // The routine prints the matrix as it came in and then the result, so the untouched c.a
        // supplies the first half and the overwritten a the second.
        EXPECT_EQ(o.out, Printed(c.a) + Printed(a));
        EXPECT_EQ(o.err, "");
        EXPECT_NEAR((double)Det(a), 1.0, 1e-14);
        // The inner expectation checks the verdict, the outer one that the verifier had nothing to
        // report.
        EXPECT_EQ(nmtest::Capture([&] { EXPECT_EQ(VerifyRotMat(a, 1e-14), 1); }).out, "");
    }
    // A matrix that is already a rotation must come back unchanged up to rounding.
    Matrix rot = cases[0].a;
    nmtest::Capture([&] { ClosestRotMatIp(rot); });
    EXPECT_LT(MaxDiff(rot, cases[0].a), 1e-15);
    // A positive diagonal matrix has the identity as its polar factor, whatever the scales.
    Matrix d = cases[1].a;
    nmtest::Capture([&] { ClosestRotMatIp(d); });
    EXPECT_LT(MaxDiff(d, Matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1})), 1e-15);
}

// For a perturbed rotation (determinant > 0) the nearest rotation is the
// orthogonal polar factor.
TEST(ClosestRotMatIp, PerturbedRotationsGiveThePolarFactor)
{
    std::mt19937 g(62);
    // Nine changes of at most 0.2 have a Frobenius norm of at most 0.6, so the singular values
    // stay at 0.4 or more and the determinant can't change sign.
    std::uniform_real_distribution<double> ang(0, kPi), noise(-0.2, 0.2);
    for (int t = 0; t < 100; t++) {
        double u[3];
        RandomAxis(g, u);
        Matrix a = Rotation(u, ang(g));
        for (int e = 0; e < 9; e++)
            a[0][e] += noise(g);
        ASSERT_GT(Det(a), 0);
        // Taken before the call below, which overwrites a.
        Matrix want = PolarFactor(a);
        nmtest::Capture([&] { ClosestRotMatIp(a); });
        EXPECT_LT(MaxDiff(a, want), 1e-14);
        EXPECT_NEAR((double)Det(a), 1.0, 1e-14);
    }
}

TEST(RotMat2AxisAngle, WorkedCases)
{
    struct Case {
        const char *name;
        Matrix r;
        double angle;
        double axis[3];
    };
    // At angle 0 any axis would do and at pi either sign would; the values here pin the routine's
    // own choice, such as -x and -z but +y. Changing a sign rule means changing these rows.
    const Case cases[] = {
        {"identity", Matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), 0.0, {1, 0, 0}},
        {"quarter turn about z", Matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1}), kPi / 2, {0, 0, 1}},
        {"half turn about x", Matrix(3, 3, {1, 0, 0, 0, -1, 0, 0, 0, -1}), kPi, {-1, 0, 0}},
        {"half turn about z", Matrix(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, 1}), kPi, {0, 0, -1}},
        {"half turn about y", Matrix(3, 3, {-1, 0, 0, 0, 1, 0, 0, 0, -1}), kPi, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No expected axis holds a 9, so a component left unwritten shows up.
        double axis[3] = {9, 9, 9};
        EXPECT_EQ(RotMat2AxisAngle(c.r, axis), c.angle);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(axis[i], c.axis[i]);
    }
}

TEST(RotMat2AxisAngle, RandomRoundTrips)
{
    std::mt19937 g(63);
    // Staying 0.01 away from both ends keeps the axis well defined and its sign unique, so it can
    // be compared with u directly.
    std::uniform_real_distribution<double> ang(0.01, kPi - 0.01);
    for (int t = 0; t < 500; t++) {
        double u[3], axis[3];
        RandomAxis(g, u);
        double angle = ang(g);
        Matrix r = Rotation(u, angle);
        EXPECT_NEAR(RotMat2AxisAngle(r, axis), angle, 1e-13);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(axis[i], u[i], 1e-13);
    }
}

// At pi the axis is defined up to its sign; whatever sign comes back, the half
// turn about it must be R. Random axes (no component small) and axes in the
// coordinate planes and along the coordinate axes (the sign rules).
TEST(RotMat2AxisAngle, HalfTurnsGiveATrueAxis)
{
    std::mt19937 g(64);
    for (int t = 0; t < 400; t++) {
        double u[3];
        RandomAxis(g, u);
        // t % 3 moves the zero through the three components, so each coordinate plane is visited.
        if (t >= 100 && t < 300) {  // one component zero, renormalised
            u[t % 3] = 0;
            double n = sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            for (double &x : u)
                x /= n;
        } else if (t >= 300) {  // a coordinate axis, either sign
            // Parity picks the sign and t % 3 the axis: t = 300 gives +x, 301 -y, 302 +z, 303 -x,
            // so six successive values cover all six directions.
            double s = (t & 1) ? -1 : 1;
            u[0] = u[1] = u[2] = 0;
            u[t % 3] = s;
        }
        Matrix r = HalfTurn(u);
        double axis[3];
        ASSERT_EQ(RotMat2AxisAngle(r, axis), kPi);
        // The absolute value accepts either sign of the axis.
        double dot = axis[0] * u[0] + axis[1] * u[1] + axis[2] * u[2];
        EXPECT_NEAR(fabs(dot), 1.0, 1e-14) << u[0] << " " << u[1] << " " << u[2];
        // Components come from square roots of 1 + R[i][i]: a small one
        // carries an error of about eps/|component|, a wrong sign one of
        // order |product of components|.
        EXPECT_LT(MaxDiff(HalfTurn(axis), r), 1e-12);
    }
}

TEST(RotMat2AxisAngleQuat, WorkedCases)
{
    double axis[3];
    Matrix id(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    EXPECT_EQ(RotMat2AxisAngleQuat(id, axis), 0.0);
    EXPECT_EQ(axis[0], 1.0);
    EXPECT_EQ(axis[1], 0.0);
    EXPECT_EQ(axis[2], 0.0);

    Matrix qz(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_NEAR(RotMat2AxisAngleQuat(qz, axis), kPi / 2, 1e-15);
    EXPECT_NEAR(axis[0], 0.0, 1e-15);
    EXPECT_NEAR(axis[1], 0.0, 1e-15);
    EXPECT_NEAR(axis[2], 1.0, 1e-15);

    // The axis here is +x, where RotMat2AxisAngle gives -x for the same matrix.
    Matrix hx(3, 3, {1, 0, 0, 0, -1, 0, 0, 0, -1});
    EXPECT_EQ(RotMat2AxisAngleQuat(hx, axis), kPi);
    EXPECT_EQ(axis[0], 1.0);
    EXPECT_EQ(axis[1], 0.0);
    EXPECT_EQ(axis[2], 0.0);

    // Within 1e-4 of a half turn: the branches on R[0][0], R[1][1], R[2][2].
    const double near_pi = kPi - 1e-4;
    // Turning about axis k leaves r[k][k] at 1 and the other two diagonal elements near -1, so
    // each pass makes a different diagonal element the largest.
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        double u[3] = {0, 0, 0};
        u[k] = 1;
        Matrix r = Rotation(u, near_pi);
        EXPECT_NEAR(RotMat2AxisAngleQuat(r, axis), near_pi, 1e-12);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(axis[i], u[i], 1e-12);
    }
}

// Random rotations, including many within 3.5e-4 of a half turn where the
// last three branches serve; the angle may come back slightly above pi, so
// the check is that the returned axis and angle rebuild R.
TEST(RotMat2AxisAngleQuat, RandomRoundTrips)
{
    std::mt19937 g(65);
    std::uniform_real_distribution<double> ang(0.1, kPi - 0.1), near(0, 3e-4);
    for (int t = 0; t < 600; t++) {
        double u[3], axis[3];
        RandomAxis(g, u);
        // Odd rounds take an angle within 3e-4 of pi, even rounds one at least 0.1 away from 0 and
        // pi.
        bool near_half = t % 2 == 1;
        double angle = near_half ? kPi - near(g) : ang(g);
        Matrix r = Rotation(u, angle);
        double got = RotMat2AxisAngleQuat(r, axis);
        // Rotation() needs a unit axis, so the length is checked before the rebuild.
        EXPECT_NEAR(sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]), 1.0, 1e-12);
        EXPECT_LT(MaxDiff(Rotation(axis, got), r), 1e-12);
        if (!near_half) {
            EXPECT_NEAR(got, angle, 1e-12);
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(axis[i], u[i], 1e-12);
        } else {
            // Turning by pi + d about -u equals turning by pi - d about u, so only the distance
            // from pi is compared.
            EXPECT_NEAR(fabs(got - kPi), kPi - angle, 1e-9);
        }
    }
}
