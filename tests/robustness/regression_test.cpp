// Regression tests for what the bad-input sweep, the concurrency test and the
// fuzzer found, each at the input that showed it.
#include "nuvmath.h"
#include "nuvmath_ext.h"
#include "sweep_fills.h"
#include "capture.h"
#include "memcheck.h"
#include "invariants.h"
#include "discrete_rule.h"

#include <gsl/gsl_errno.h>
#include <gtest/gtest.h>

#include <float.h>
#include <math.h>

#include <functional>
#include <string>
#include <vector>

using namespace nmtest;

namespace {

constexpr double kSentinel = -12345.0;

// Runs fn in a child with GSL's handler off; it must return within the bound
// and print nothing.
void returns_quietly(const char *what, const std::function<void()> &fn)
{
    auto r = nmtest::RunChild(
        [&] {
            gsl_set_error_handler_off();
            fn();
            nmtest::FlushCoverage();
        },
        20.0);
    EXPECT_FALSE(r.timed_out) << what;
    EXPECT_TRUE(r.exited && r.status == 0) << what << ": signal " << r.signal << ", status " << r.status;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(r.err, "") << what;
}

}  // namespace

// With GSL's handler off, an order of zero or below reached GSL's solvers with
// a workspace GSL had refused (a null pointer), or with views GSL takes as
// 2^64 elements long: the wrappers crashed. They now leave their outputs alone.
TEST(Regression, GslWrappersWithNoOrderLeaveTheirOutputsAlone)
{
    for (int n : {0, -1, -7, INT_MIN}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        returns_quietly("EigenvalsGSLDest and EigenGSLDest", [n] {
            Matrix a = Filled(2, kOrdinary), v = Filled(2, kZero);
            double e[2] = {kSentinel, kSentinel};
            EigenvalsGSLDest(a, n, e);
            EigenGSLDest(a, n, e, v, 0);
            nmtest::Check(e[0] == kSentinel && e[1] == kSentinel && v[0][0] == 0.0, "outputs untouched");
        });
        returns_quietly("svdGSLDest, svdGSLJacobiDest, CholeskyGSLDest", [n] {
            Matrix a = Filled(2, kOrdinary), v = Filled(2, kZero);
            double s[2] = {kSentinel, kSentinel};
            svdGSLDest(a, n, s, v);
            int st = svdGSLJacobiDest(a, n, s, v);
            int ch = CholeskyGSLDest(a, n);
            nmtest::Check(s[0] == kSentinel && a[0][0] == FillValue(kOrdinary, 0, 0, 2), "outputs untouched");
            nmtest::Check(n == 0 ? (st == GSL_SUCCESS && ch == GSL_SUCCESS) : (st == GSL_EINVAL && ch == GSL_EINVAL),
                         "status: success for an empty matrix, GSL_EINVAL for a negative order");
        });
    }
    for (int n : {0}) {
        returns_quietly("EigenvalsGSL, EigenGSL, PseudoinvSymGSL, MatSymLnDet", [n] {
            Matrix a = Filled(2, kSymmetric), v = Filled(2, kZero), inv = Filled(2, kZero);
            double e[2] = {kSentinel, kSentinel};
            EigenvalsGSL(a, n, e);
            EigenGSL(a, n, e, v, 1);
            PseudoinvSymGSL(a, inv, n, 0.0);
            nmtest::Check(e[0] == kSentinel, "eigenvalues untouched");
            nmtest::Check(MatSymLnDet(a, n) == 0.0, "the log-determinant of an empty matrix is 0");
        });
        // The ratio of the extreme eigenvalues read eval[-1] for n = 0.
        returns_quietly("InvSymEigenOp", [n] {
            Matrix a = Filled(2, kSymmetric), v = Filled(2, kZero), inv = Filled(2, kZero);
            double e[2] = {kSentinel, kSentinel};
            nmtest::Check(isnan(InvSymEigenOp(inv, a, n, e, v, 0.0)), "no eigenvalues: the ratio is NaN");
        });
    }
}

// GSL's symmetric QR never met its convergence test on an 8 x 8 matrix of
// subnormal elements; the wrappers now solve such a matrix (every element
// below DBL_MIN) scaled by an exact power of two.
TEST(Regression, EigenvaluesOfSubnormalMatrixEnd)
{
    for (double c : {kDenorm, 1e-310}) {
        auto r = nmtest::RunChild(
            [c] {
                const int n = 8;
                double **a = MatAlloc(n, n), **v = MatAlloc(n, n);
                for (int i = 0; i < n; i++)
                    for (int j = 0; j < n; j++)
                        a[i][j] = c;
                double e[n];
                EigenvalsGSL(a, n, e);
                // c times the all-ones matrix: eigenvalues 0 (seven times) and 8c.
                nmtest::Check(fabs(e[n - 1] - 8 * c) <= 1e-12 * 8 * c + kDenorm, "largest eigenvalue 8c");
                for (int k = 0; k < n - 1; k++)
                    nmtest::Check(fabs(e[k]) <= 1e-12 * 8 * c + kDenorm, "the others 0");
                EigenGSL(a, n, e, v, 1);
                nmtest::Check(fabs(e[0] - 8 * c) <= 1e-12 * 8 * c + kDenorm, "EigenGSL: largest first");
                double sum = 0;
                for (int i = 0; i < n; i++)
                    sum += v[i][0] * v[i][0];
                nmtest::Check(fabs(sum - 1.0) < 1e-12, "a unit eigenvector");
                (void)MatSymLnDet(a, n);
                MatDestroy(&a);
                MatDestroy(&v);
                nmtest::FlushCoverage();
            },
            20.0);
        EXPECT_FALSE(r.timed_out) << c;
        EXPECT_TRUE(r.exited && r.status == 0) << c;
        EXPECT_EQ(r.err, "") << c;
    }
}

// lgamma sets the C library's global signgam: two threads in the incomplete
// gamma or beta functions wrote it at once. The library no longer touches it.
TEST(Regression, SpecialFunctionsLeaveSigngamAlone)
{
    signgam = 7;
    (void)beta(-0.5, 2.0);
    (void)gammp(2.5, 1.0);
    (void)gammq(2.5, 4.0);
    (void)betai(0.5, 3.0, 0.25);
    (void)betai(3.0, 0.5, 0.75);
    EXPECT_EQ(signgam, 7);
}

// trapzd formed n - 1 for its stage count, which overflows for n = INT_MIN
// (a sanitizer report); n <= 0 acts as stage 2 as documented.
TEST(Regression, TrapzdWithTheMostNegativeStage)
{
    auto f = [](double x, double, double) { return x * x; };
    (void)trapzd(f, 0, 0, 0.0, 2.0, 1);
    double two = trapzd(f, 0, 0, 0.0, 2.0, 2);
    (void)trapzd(f, 0, 0, 0.0, 2.0, 1);
    EXPECT_EQ(trapzd(f, 0, 0, 0.0, 2.0, INT_MIN), two);
}

// Found by the fuzzer: for |x| beyond about 1e154 the square of the
// standardised point overflows, and cdfNormal and cdfStudent gave NaN there,
// inside their domain. They now give the limits 0 and 1.
TEST(Regression, CdfsAtPointsWhoseSquareOverflows)
{
    for (double x : {1e155, 1e200, 1e300, DBL_MAX}) {
        EXPECT_EQ(cdfNormal(59.5, 17.4, x), 1.0) << x;
        EXPECT_EQ(cdfNormal(0.0, 1.0, -x), 0.0) << x;
        EXPECT_EQ(cdfLognormal(0.0, 1e-3, x), 1.0) << x;
        EXPECT_EQ(cdfStudent(3, x), 1.0) << x;
        EXPECT_EQ(cdfStudent(1, -x), 0.0) << x;
    }
    EXPECT_EQ(InGamma(0.5, kInf), 1.0);
    EXPECT_EQ(InGammaQ(2.5, kInf), 0.0);
    // Finite points keep their values: the largest point whose square is finite.
    EXPECT_EQ(cdfNormal(0.0, 1.0, 1e150), 1.0);
    EXPECT_GT(cdfStudent(1, 1e150), 0.999999);
}

// The fuzz input that showed it, replayed through the fuzz target's checks:
// the continuous family with the point 1e300.
TEST(Regression, FuzzInputCdfNormalAtHugePoint)
{
    std::vector<uint8_t> input(1 + 6 * 8, 0);
    input[0] = 4;
    input.push_back(0);  // the next double is raw
    double x = 1e300;
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&x);
    input.insert(input.end(), p, p + 8);
    auto r = nmtest::RunChild([&] { nmfuzz::RunOne(input.data(), input.size()); }, 30.0);
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
}

// The shuffles formed n - 1 for the top index, which overflows for n =
// INT_MIN and wrapped to a loop over 2^31 entries past the array (a crash).
// n <= 0 does nothing, and shufflef with n <= 1 draws nothing, as documented.
TEST(Regression, ShufflesOfTheMostNegativeCount)
{
    auto r = nmtest::RunChild(
        [] {
            int a[2] = {7, 8};
            double b[2] = {0.5, 1.5};
            init_genrand(3);
            unsigned long next = genrand_int32();
            init_genrand(3);
            shuffle(a, INT_MIN);
            shufflef(b, INT_MIN);
            nmtest::Check(a[0] == 7 && a[1] == 8 && b[0] == 0.5 && b[1] == 1.5, "arrays untouched");
            nmtest::Check(genrand_int32() == next, "nothing drawn");
            nmtest::FlushCoverage();
        },
        20.0);
    EXPECT_TRUE(r.exited && r.status == 0) << "signal " << r.signal;
    EXPECT_EQ(r.err, "");
}

// Found by the fuzzer: GSL's symmetric QR also ran forever on a mix of
// subnormal, zero and normal elements (this 7 x 7 lower triangle). Such a
// matrix is now solved scaled, its subnormal elements read as zero; the
// eigenvalues keep the trace and the sum of squares of the matrix.
TEST(Regression, EigenvaluesOfMixedSubnormalMatrixEnd)
{
    auto r = nmtest::RunChild(
        [] {
            const int n = 7;
            double **a = MatAlloc(n, n), **v = MatAlloc(n, n);
            a[1][1] = 0x0.04p-1022;
            a[2][1] = 0x0.01p-1022;
            a[3][0] = 0x1.09p+2;
            a[3][1] = -0x1.3ffffffec006fp+3;
            double e[n];
            EigenvalsGSL(a, n, e);
            double sum = 0, squares = 0;
            for (int k = 0; k < n; k++) {
                sum += e[k];
                squares += e[k] * e[k];
            }
            double frob = 2 * (a[3][0] * a[3][0] + a[3][1] * a[3][1]);
            nmtest::Check(fabs(sum) < 1e-13 && fabs(squares - frob) < 1e-13 * frob, "trace and sum of squares kept");
            EigenGSL(a, n, e, v, 0);
            double **inv = MatAlloc(n, n);
            (void)InvSymEigenOp(inv, a, n, e, v, 0.0);
            MatDestroy(&inv);
            MatDestroy(&a);
            MatDestroy(&v);
            nmtest::FlushCoverage();
        },
        20.0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
    EXPECT_EQ(r.err, "");
}

// For an a so small that the series' first term 1/a overflows, or swamps
// every other term, gammq formed 1 - P from rounding alone: -inf, 1 with
// ERROR16, or a small negative number. P is 1 there and Q = a E1(x) is tiny
// and non-negative; it now comes out so, without a message (values from an
// independent high-precision evaluation).
TEST(Regression, GammqForTinyA)
{
    struct Case {
        double a, x, q;
    };
    const Case cases[] = {
        {.a = 5.5656626676222016e-309, .x = 0.0015269266441353402, .q = 3.2886437506505115e-308},
        {.a = 1e-310, .x = 0.5, .q = 5.597735947761591e-311},
        {.a = 1e-300, .x = 0.001, .q = 6.3315393641361495e-300},
        {.a = 1e-17, .x = 0.5, .q = 5.5977359477616085e-18},
        {.a = 2e-16, .x = 1.0, .q = 4.3876786879104063e-17},
    };
    for (const Case &c : cases) {
        double q = -1.0, p = -1.0;
        auto o = nmtest::Capture([&] {
            q = gammq(c.a, c.x);
            p = gammp(c.a, c.x);
        });
        EXPECT_NEAR(q, c.q, 1e-13 * c.q) << c.a << ", " << c.x;
        EXPECT_EQ(p, 1.0) << c.a << ", " << c.x;
        EXPECT_EQ(o.err, "") << c.a << ", " << c.x;
    }
    // a = 0: Q(0, x) is 0 for x > 0, and Q(a, 0) stays 1.
    EXPECT_EQ(gammq(0.0, 0.5), 0.0);
    EXPECT_EQ(gammq(1e-310, 0.0), 1.0);
    // The smallest subnormal a still gives a non-negative Q.
    EXPECT_GE(gammq(kDenorm, 0.5), 0.0);
}

// Beyond a = 1e7 the continued fraction near x = a + 1 neither settles nor
// keeps its prefactor (a ln x - x - ln Gamma(a) is a difference of numbers of
// size a ln a): gammq gave 2.39, +inf and NaN. Where the evaluator fails there
// gammq now gives the complement of gammp's step, silently; where it settles
// in [0, 1] its value stands.
TEST(Regression, GammqForHugeANearTheMean)
{
    struct Case {
        double a, x, q;
    };
    const Case cases[] = {
        {.a = 1e10, .x = 1e10 + 2, .q = 0.0},
        {.a = 5.137936931131531e24, .x = 5.137936938267384e24, .q = 0.0},
        {.a = 1e18, .x = 1e18 + 2, .q = 0.5},  // 1e18 + 2 rounds to 1e18: x = a
        {.a = 1e12, .x = 1e12 - 3, .q = 1.0},
    };
    for (const Case &c : cases) {
        double q = -1.0, p = -1.0;
        auto o = nmtest::Capture([&] {
            q = gammq(c.a, c.x);
            p = gammp(c.a, c.x);
        });
        EXPECT_EQ(q, c.q) << c.a << ", " << c.x;
        EXPECT_EQ(p + q, 1.0) << c.a << ", " << c.x;
        EXPECT_EQ(o.err, "") << c.a << ", " << c.x;
    }
    // Across the band around the mean, and far beyond it, Q stays in [0, 1].
    for (double a : {1.0000001e7, 1e8, 1e10, 1e12, 1e14, 1e16, 1e18, 1e24, 1e300})
        for (double k : {-40.0, -3.0, -0.5, -1e-3, 0.0, 1e-3, 0.05, 0.5, 3.0, 40.0, 1e6}) {
            double x = a + 1 + k * sqrt(a);
            double q = -1.0;
            auto o = nmtest::Capture([&] { q = gammq(a, x); });
            EXPECT_TRUE(q >= 0.0 && q <= 1.0) << a << ", " << x << ": " << q;
        }
    // Settled values are kept (independent values 0.158655253528,
    // 0.00135154990543, 0.0227506718551; the prefactor costs digits here).
    EXPECT_NEAR(gammq(1e8, 1e8 + 1e4), 0.158655253528, 1e-7);
    EXPECT_NEAR(gammq(2e7, 2e7 + 1 + 3 * sqrt(2e7)), 0.00135154990543, 1e-9);
    EXPECT_NEAR(gammq(1e10, 1e10 + 2e5), 0.0227506718551, 1e-6);
}

// Where InBeta is cut off by its iteration limit (parameters of about 1e5 and
// beyond near the mean), the cdfs built on it left [0, 1]. The truncated
// InBeta values stay; the cdfs return the nearer end of [0, 1].
TEST(Regression, CdfsOfTruncatedFractionsStayInTheUnitInterval)
{
    double raw = 0.0, binomial = -1.0, pascal = -1.0, student = -1.0;
    auto o = nmtest::Capture([&] {
        raw = InBeta(50000001.0, 50000000.0, 0.5);
        binomial = cdfBinomial(100000000, 0.5, 50000000);
        pascal = cdfPascal(100000000, 0.5, 100000000);
        student = cdfStudent(1000000000000000L, -0.5244);
    });
    EXPECT_GT(raw, 1.0);  // the truncated value, as it always was
    EXPECT_EQ(binomial, 0.0);
    EXPECT_EQ(pascal, 0.0);
    // Since ln B(1/2, n/2) is formed without cancellation at huge n this one is
    // no longer clamped: 0.2946, near Phi(-0.5244) = 0.3000.
    EXPECT_TRUE(student >= 0.0 && student <= 1.0) << student;
    EXPECT_EQ(o.err, "");
}

// idfBinomial(1e8, 0.5, 0.5) returned 1e8: the search's guard against an
// endless climb took the truncated cdf's 0 at the mean for a distribution
// whose mass lies beyond every long. The climb now runs, and stops where the
// search's own rule says (cdf(x) > u >= cdf(x - 1)), near the mean; the guard
// remains where the cdf has not passed u even at the top of the range.
TEST(Regression, SteppingSearchClimbsFromATruncatedCdf)
{
    auto r = nmtest::RunChild(
        [] {
            long x = idfBinomial(100000000, 0.5, 0.5);
            nmtest::Check(x > 50000000 && x < 50010000, "near the mean");
            nmtest::Check(cdfBinomial(100000000, 0.5, x) > 0.5 && !(cdfBinomial(100000000, 0.5, x - 1) > 0.5),
                         "the search's own stopping rule");
            nmtest::Check(idfPoisson(kInf, 0.5) == LONG_MAX, "all mass beyond every long: the top");
            nmtest::FlushCoverage();
        },
        60.0);
    EXPECT_FALSE(r.timed_out);
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
    EXPECT_EQ(r.err, "");
}

namespace {

// Runs fn in a child (GSL's handler off, so that a GSL error shows as wrong
// values rather than an abort) with a time limit: it must return, print
// nothing to standard error and pass its checks. what names the case.
void decomposes(const std::string &what, const std::function<void()> &fn)
{
    auto r = nmtest::RunChild(
        [&] {
            gsl_set_error_handler_off();
            fn();
            nmtest::FlushCoverage();
        },
        20.0);
    EXPECT_FALSE(r.timed_out) << what << ": did not return";
    EXPECT_TRUE(r.exited && r.status == 0) << what << ": signal " << r.signal;
    EXPECT_EQ(r.err, "") << what;
}

bool near(double x, double want, double scale) { return fabs(x - want) <= 1e-12 * scale; }

// Every eigen wrapper, and what is built on them, on the symmetric a; the
// ascending eigenvalues must match want (to 1e-12 of the largest).
void eigen_wrappers_return(const std::string &what, nmtest::Matrix &a, const std::vector<double> &want)
{
    const int n = a.rows();
    double scale = 0;
    for (double w : want)
        scale = fmax(scale, fabs(w));
    decomposes(what, [&] {
        nmtest::Matrix v(n), c(n), inv(n);
        std::vector<double> e(n);
        EigenvalsGSL(a, n, e.data());
        for (int k = 0; k < n; k++)
            nmtest::Check(near(e[k], want[k], scale), "EigenvalsGSL: the eigenvalues");
        EigenGSL(a, n, e.data(), v, 0);
        for (int k = 0; k < n; k++)
            nmtest::Check(near(e[k], want[k], scale), "EigenGSL: the eigenvalues");
        memcpy(c[0], a[0], sizeof(double) * n * n);
        EigenvalsGSLDest(c, n, e.data());
        memcpy(c[0], a[0], sizeof(double) * n * n);
        EigenGSLDest(c, n, e.data(), v, 1);
        nmtest::Check(near(e[0], want[n - 1], scale), "EigenGSLDest: the largest first");
        (void)InvSymEigenOp(inv, a, n, e.data(), v, 0.0);
        (void)MatSymLnDet(a, n);
    });
}

}  // namespace

// GSL's symmetric QR never ended on these matrices: a 2 x 2 block of zeros on
// the diagonal next to an off-diagonal element whose square underflows, or
// overflows; the third returned at once as given, but the earlier subnormal
// scaling created such a block. The wrappers now scale every matrix with
// elements outside a safe range into it (reading elements below 2^-449 of
// the largest as zero) and scale the eigenvalues back.
TEST(Regression, EigenWrappersReturnOnHangingMatrices)
{
    nmtest::Matrix huge{{0, 0, 5e307}, {0, 0, -1e308}, {5e307, -1e308, 5e307}};
    eigen_wrappers_return("huge 3 x 3", huge, {-8.9564392373896001e+307, 0.0, 1.39564392373896e+308});

    nmtest::Matrix tiny(4);
    tiny[0][2] = tiny[2][0] = 5.618006090436288e-306;
    tiny[2][3] = tiny[3][2] = 3.3210161827699834e-305;
    eigen_wrappers_return("tiny 4 x 4", tiny, {-3.3681995799747235e-305, 0.0, 0.0, 3.3681995799747235e-305});

    nmtest::Matrix mixed(4);
    mixed[0][3] = mixed[3][0] = 0.9415138922392714;
    mixed[1][3] = mixed[3][1] = -9.99999999999993;
    mixed[1][2] = mixed[2][1] = 4.895162488715843e-307;
    mixed[2][2] = 1e-310;
    eigen_wrappers_return("mixed 4 x 4", mixed, {-10.044224629570874, 0.0, 0.0, 10.044224629570874});
}

// GSL's SVDs fail where squares of the elements overflow or column norms
// underflow: NaN singular values, U with +-inf, or GSL's handler (by default
// an abort, "SVD decomposition failed to converge"). The same scaling now
// applies to them; U and V do not change with it.
TEST(Regression, SvdWrappersOnHugeAndTinyMatrices)
{
    decomposes("svdGSLDest of a 3 x 3 with 1e308", [] {
        nmtest::Matrix a{{1e308, 1, 2}, {3, 4, 5}, {6, 7, 9}}, v(3);
        double s[3];
        svdGSLDest(a, 3, s, v);
        // The elements that couple row and column 0 to the rest lie far
        // below the rounding of 1e308: read as zero, which leaves the blocks
        // 1e308 and [[4, 5], [7, 9]], the latter decomposed as it is. Its
        // singular values (13.08 and 0.0765) are the matrix's to 1e-300.
        nmtest::Matrix b{{4, 5}, {7, 9}}, bv(2);
        double t[2];
        svdGSLDest(b, 2, t, bv);
        nmtest::Check(s[0] == 1e308 && s[1] == t[0] && s[2] == t[1], "singular values 1e308 and those of the block");
        nmtest::Check(fabs(t[0] * t[1] - 1.0) < 1e-13, "the block's singular values multiply to its determinant");
        nmtest::Check(fabs(a[0][0]) == 1.0 && fabs(v[0][0]) == 1.0, "the first singular vectors e1");
        for (int i = 1; i < 3; i++)
            for (int k = 1; k < 3; k++)
                nmtest::Check(a[i][k] == b[i - 1][k - 1] && v[i][k] == bv[i - 1][k - 1], "the block's U and V");
    });
    decomposes("CalcGSLSVD3 of 1e-310 I", [] {
        nmtest::Matrix a{{1e-310, 0, 0}, {0, 1e-310, 0}, {0, 0, 1e-310}}, u(3), vt(3);
        double s[3];
        CalcGSLSVD3(a, u, s, vt);
        for (int k = 0; k < 3; k++)
            nmtest::Check(s[k] == 1e-310, "singular values 1e-310");
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                nmtest::Check(fabs(u[i][j]) == (i == j ? 1.0 : 0.0) && fabs(vt[i][j]) == (i == j ? 1.0 : 0.0),
                              "U and V^T the identity up to signs");
    });
    decomposes("PseudoinvSymGSL of [[1e-320]]", [] {
        nmtest::Matrix a{{1e-320}}, inv(1);
        PseudoinvSymGSL(a, inv, 1, 1e-12);
        nmtest::Check(inv[0][0] == 0.0, "the singular value 1e-320 is dropped: 0");
    });
    // A cross-covariance of size 1e150 or 1e300: the nearest rotation is that
    // of the same matrix scaled to size 1.
    for (double size : {1e150, 1e300}) {
        decomposes("ClosestRotMatIp at " + std::to_string(size), [size] {
            const double base[3][3] = {{0.8, -0.3, 0.1}, {0.2, 0.9, -0.4}, {-0.1, 0.35, 0.7}};
            nmtest::Matrix a(3), b(3);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++) {
                    a[i][j] = base[i][j] * size;
                    b[i][j] = base[i][j];
                }
            ClosestRotMatIp(a);
            ClosestRotMatIp(b);
            for (int i = 0; i < 3; i++)
                for (int j = 0; j < 3; j++)
                    nmtest::Check(fabs(a[i][j] - b[i][j]) < 1e-14, "the rotation of the matrix at size 1");
        });
    }
}

// Beyond a = 1e7 the continued fraction just above x = a runs out of its 1000
// steps while its value is already good to 1e-3 or better; gammq threw such
// values away for the complement of gammp's step (0, where Q is near 0.46).
// A fraction whose last step changed it by less than 20 % is now kept
// (independent values: 0.46013266673, 0.46015906332).
TEST(Regression, GammqKeepsNearlySettledFractionsBeyondTheLargeShape)
{
    double q1 = -1.0, q2 = -1.0;
    auto o = nmtest::Capture([&] {
        q1 = gammq(11000000, 0x1.4fb417533073cp+23);
        q2 = gammq(1e8, 100001000);
    });
    EXPECT_NEAR(q1, 0.46013266673, 1e-7);
    EXPECT_NEAR(q2, 0.46015906332, 1e-4);
    EXPECT_EQ(o.err, "");
    // Where the last step is large the step's complement stays (x just above a).
    EXPECT_EQ(gammq(1e10, 1e10 + 2), 0.0);
}

// P(a, inf) = 1 and Q(a, inf) = 0 came out NaN with ERROR14 for a <= 1e7 (the
// fraction's prefactor formed inf - inf); they are now the limits, silently.
TEST(Regression, IncompleteGammaAtInfinity)
{
    for (double a : {1e-10, 0.5, 1.0, 100.0, 1e7, 2e7, 1e300}) {
        double p = -1.0, q = -1.0, g = -1.0;
        auto o = nmtest::Capture([&] {
            p = gammp(a, kInf);
            q = gammq(a, kInf);
            g = UpperIncompleteGamma(a, kInf);
        });
        EXPECT_EQ(p, 1.0) << a;
        EXPECT_EQ(q, 0.0) << a;
        EXPECT_EQ(g, 0.0) << a;
        EXPECT_EQ(o.err, "") << a;
    }
}

// Gamma(a, x) = Gamma(a) Q(a, x) multiplied a huge Gamma(a) by a Q that for
// small a is all rounding: NaN at a = 0 (inf * 0), 8.54 for 0.219 at 1e-10,
// 0 for 15.6. It is now formed directly for a below 2^-5 on the series' side,
// and without Gamma(a) where that overflows (independent values).
TEST(Regression, UpperIncompleteGammaForSmallAndHugeShapes)
{
    struct Case {
        double a, x, want;
    };
    const Case cases[] = {
        {.a = 0.0, .x = 1.0, .want = 0.21938393439552027},              // E1(1)
        {.a = 0.0, .x = 3.0, .want = 0.013048381094197037},             // E1(3), by the fraction
        {.a = 1e-10, .x = 1.0, .want = 0.21938393440530459},
        {.a = 3.8743064576638044e-16, .x = 9.186981859930028e-08, .want = 15.625677704170061},
        {.a = kDenorm, .x = 1e-300, .want = 690.19831223331217},         // E1(1e-300)
        {.a = 200.0, .x = 1e4, .want = 0.0},                            // Gamma(200) overflows
    };
    for (const Case &c : cases) {
        double g = -1.0;
        auto o = nmtest::Capture([&] { g = UpperIncompleteGamma(c.a, c.x); });
        // The fraction's side (x >= a + 1) keeps the evaluators' 1e-8.
        EXPECT_NEAR(g, c.want, 5e-8 * c.want) << c.a << ", " << c.x;
        EXPECT_EQ(o.err, "") << c.a << ", " << c.x;
    }
}

// Where gammp's rules fix its value (1 for a below 2^-52, 0 for x below
// 2^-52), gammq keeps its own formula, so P + Q is not 1 there: both are kept
// as the header says. gammq(1e-3, 1e-20) is the true Q (0.0444568036967).
TEST(Regression, GammpFixedValuesBesideGammq)
{
    EXPECT_EQ(gammp(1e-3, 1e-20), 0.0);
    EXPECT_NEAR(gammq(1e-3, 1e-20), 0.0444568036967, 1e-9);
    EXPECT_EQ(gammp(1e-20, 0.0), 1.0);
    EXPECT_EQ(gammq(1e-20, 0.0), 1.0);
}

// Densities and probabilities that no such function can take, at extreme
// in-domain arguments: above 1, NaN from 0 * inf or inf - inf, 5e152 for a
// probability of 4.7e-17 (independent values where not exact).
TEST(Regression, DensitiesAtExtremeArguments)
{
    EXPECT_EQ(pdfPoisson(0x1.4dd95f9d7640ap-422, 0), 1.0);
    EXPECT_NEAR(pdfPascal(120, 0x1.ffffffffffff2p-1, 80893170467864480), 4.7275481790765885e-17, 1e-6 * 4.7e-17);
    EXPECT_EQ(pdfExponential(5e-324, 0x1.a9ea8ee8ad1c4p+425), 0.0);
    EXPECT_NEAR(pdfChisquare(2, 5e-324), 0.5, 1e-14);
    EXPECT_EQ(pdfErlang(896559380, 0x1.8a848b4b03b44p-838, 0x1.f6f459878e49fp+530), 0.0);
    EXPECT_NEAR(pdfErlang(1, 2.0, 0.0), 0.5, 1e-12);
    EXPECT_EQ(pdfLognormal(0.0, 1e-300, 1e-300), 0.0);
    // The uniform distribution over the whole range: b - a overflows.
    EXPECT_EQ(pdfUniform(-DBL_MAX, DBL_MAX, 0.0), 0.5 / DBL_MAX);
    EXPECT_EQ(cdfUniform(-DBL_MAX, DBL_MAX, DBL_MAX), 1.0);
    EXPECT_EQ(cdfUniform(-DBL_MAX, DBL_MAX, 0.0), 0.5);
    EXPECT_EQ(idfUniform(-DBL_MAX, DBL_MAX, 1.0), DBL_MAX);
    EXPECT_EQ(idfUniform(-DBL_MAX, DBL_MAX, 0.5), 0.0);
}

// The incomplete beta functions at tiny and huge shapes: InBeta formed
// (a + n) - 1 = 0 for a below 2^-53 and gave NaN; betai rounded above 1;
// beta, InGamma and gser formed inf - inf or 0 * inf (independent values).
TEST(Regression, IncompleteBetaAndGammaAtExtremeShapes)
{
    double ib = -1.0;
    auto o = nmtest::Capture([&] { ib = InBeta(0x1.37338b528c5e8p-343, 0x1.12e14d4966e67p-325, 0x1.ffffffffb7945p-1); });
    EXPECT_NEAR(ib, 0.99999568126665435, 1e-9);
    EXPECT_LE(betai(0x1.52585d0b70620p-686, 0x1.be37b10334874p-22, 0x1.fe134ea490692p-26), 1.0);
    EXPECT_NEAR(InBeta(kDenorm, kDenorm, 0.5), 0.5, 1e-9);
    EXPECT_EQ(InGamma(5.5246660096110416e-309, 0.99999999999999623), 1.0);
    EXPECT_EQ(InGamma(1.2203831328910364e+308, 77.080497600339513), 0.0);
    EXPECT_EQ(beta(1.2056933155822238e+308, 1.7043592325255247e+308), 0.0);
    EXPECT_NEAR(beta(1.0, 1e300), 1e-300, 1e-312);
    double s = -1.0;
    auto o2 = nmtest::Capture([&] { s = gser(9.2849938725854069e+307, 1.1455561567389984e+251); });
    EXPECT_EQ(s, 0.0);
}

// The Hermite recurrence met inf - inf where the value overflows (NaN); it
// now gives the infinity with the sign of He_n(x). He_400(1) is 2.6e433 > 0.
TEST(Regression, HermiteWhereTheValueOverflows)
{
    EXPECT_EQ(Hermite(10, 0x1.7c617a6919dcbp+526), kInf);
    EXPECT_EQ(Hermite(11, -0x1.7c617a6919dcbp+526), -kInf);
    EXPECT_EQ(Hermite(400, 1.0), kInf);
    EXPECT_EQ(Hermite(3, 2.0), 2.0);  // finite values stay the recurrence's
}

// Quantiles: idfErlang's bisection passed DBL_MAX and gave NaN where the
// quantile is beyond every double (+inf); idfStudent at huge n ran Newton on
// the clamped cdf, flat at 1, and stopped at 1.69 for the true 7.8698.
TEST(Regression, NewtonQuantilesKeepWhatTheCdfGives)
{
    EXPECT_EQ(idfErlang(1, DBL_MAX, 0x1.fffffff9ad698p-1), kInf);
    double t = 0.0;
    auto o = nmtest::Capture([&] { t = idfStudent(408065469332115, 0x1.ffffffffffff0p-1); });
    EXPECT_NEAR(t, 7.8698, 0.02);
}

// Near huge means the stepping searches climbed one integer at a time, each
// step a cdf call that may warn: 98 s and one WARNING989 a step for
// idfBinomial(1e15, 0.5, 0.99), 255 s and 1.2 GB for idfPascal. Long climbs
// now end by bracketing and bisection on the same cdf: the result meets the
// search's own rule (cdf(x) > u >= cdf(x - 1)), and the warnings are a few
// dozen, one at most per cdf call.
TEST(Regression, SteppingSearchesNearHugeMeans)
{
    NMTEST_SKIP_UNDER_MEMCHECK();
    struct Case {
        const char *what;
        std::function<long()> idf;
        std::function<double(long)> cdf;
        double u;
    };
    const double u99 = 0.99, u10 = 1 - 1e-10;
    const Case cases[] = {
        {"idfBinomial(1e15, 0.5, 0.99)", [&] { return idfBinomial(1000000000000000L, 0.5, u99); },
         [](long x) { return cdfBinomial(1000000000000000L, 0.5, x); }, u99},
        {"idfBinomial(1e12, 0.5, 0.99)", [&] { return idfBinomial(1000000000000L, 0.5, u99); },
         [](long x) { return cdfBinomial(1000000000000L, 0.5, x); }, u99},
        {"idfPascal(1e15, 0.5, 1 - 1e-10)", [&] { return idfPascal(1000000000000000L, 0.5, u10); },
         [](long x) { return cdfPascal(1000000000000000L, 0.5, x); }, u10},
        {"idfPoisson(1e15, 1 - 1e-10)", [&] { return idfPoisson(1e15, u10); },
         [](long x) { return cdfPoisson(1e15, x); }, u10},
    };
    for (const Case &c : cases) {
        long x = -1;
        auto r = nmtest::RunChild(
            [&] {
                x = c.idf();
                fflush(stdout);
                nmtest::Check(c.cdf(x) > c.u && !(c.cdf(x - 1) > c.u), "the search's own rule at the result");
                nmtest::FlushCoverage();
            },
            60.0);
        EXPECT_FALSE(r.timed_out) << c.what;
        EXPECT_TRUE(r.exited && r.status == 0) << c.what << ": " << r.err;
        long warnings = 0;
        for (size_t at = r.out.find("WARNING989"); at != std::string::npos; at = r.out.find("WARNING989", at + 1))
            warnings++;
        EXPECT_LE(warnings, 80) << c.what;
    }
}

// Found by the fixed fuzz exploration (fuzz/regressions/
// gcf-near-x-equal-a-at-huge-shape): from a = 2^53 on, x + 1 - a rounds, and
// at x = a + 1 (which is a) the fraction collapses to 0 while its prefactor
// overflows: gcf gives NaN there, as its header now says, and
// UpperIncompleteGamma, which formed x^a e^-x times that 0, gives its true
// +inf (Gamma(a, a) is about Gamma(a)/2).
TEST(Regression, FractionAtXEqualAForHugeShapes)
{
    const double a = 4.827428169121801e+297, x = a + 1 + 4.7947317585686904e-157;
    double g = 0.0, q = -1.0;
    auto o = nmtest::Capture([&] {
        g = UpperIncompleteGamma(a, x);
        q = gammq(a, x);
    });
    EXPECT_EQ(g, kInf);
    EXPECT_EQ(q, 0.5);  // x = a: the step's middle
    EXPECT_EQ(o.err, "");
}

// Found by the campaign (fuzz/regressions/logchoose-below-zero-at-large-n):
// ln C(n, n) came out -1.4e-6 at n = 536870930, the rounding of
// ln Gamma(n) - ln Gamma(n + 1) at that size. A binomial coefficient is at
// least 1: LogChoose is now 0 there, and never below 0 for 0 < m <= n from
// n = 2^24 on (below, the formula's values stay as they were).
TEST(Regression, LogChooseNeverBelowZero)
{
    EXPECT_EQ(LogChoose(536870930, 536870930), 0.0);
    EXPECT_EQ(LogChoose(67108885, 67108885), 0.0);
    EXPECT_LT(LogChoose(3, 3), 0.0);  // -8e-15: the formula's own value, kept
    for (long n : {1L << 24, 1L << 30, 1L << 40, LONG_MAX})
        for (long m : {1L, 2L, n / 2, n - 1, n})
            EXPECT_GE(LogChoose(n, m), 0.0) << n << ", " << m;
    EXPECT_NEAR(LogChoose(10, 3), log(120.0), 1e-9);  // ordinary values as they were
}

// Found by the accurate forms' invariants (their probes and the fuzz stage's
// fixed exploration), each at the argument that showed it: NaN or values
// outside [0, 1] from finite in-domain arguments, a cdf rounded to 0 where it
// is 1e-162, inverses off the root or off the smallest integer. References:
// mpmath at 50 digits (or the limit named); the same 1e-13 target as the
// accurate forms' own tests, and a few units of the last place for a
// subnormal value.
TEST(Regression, AccurateFormsAtExtremeArguments)
{
    const double kDenorm = 4.9406564584124654e-324, kTarget = 1e-13;
    struct Case {
        const char *what;
        double got, want;
    };
    const Case cases[] = {
        // x/a below the smallest subnormal: the prefactor's log(x/a) was -inf
        // times a, NaN through its rounding term.
        {"gamma_p(97.6, 2^-1074)", nuvmath_gamma_p(97.610343217737736, kDenorm), 0.0},
        {"gamma_q(97.6, 2^-1074)", nuvmath_gamma_q(97.610343217737736, kDenorm), 1.0},
        {"gamma_p(134217735, 2^-1074)", nuvmath_gamma_p(134217735, kDenorm), 0.0},
        // x.lo (a / x.hi - 1) was 0 * inf at a subnormal x.hi.
        {"gamma_p(1 + 5.8e-15, 1e-323)", nuvmath_gamma_p(1.0000000000000058, 1e-323), 9.8813129167824787e-324},
        {"erlang_cdf(1, 1.45e308, 2.16e-15)", nuvmath_erlang_cdf(1, 1.4547937557171193e+308, 2.1562908494525735e-15),
         1.4821969375237396e-323},
        {"erlang_idf(1, 1.45e308, 2.17e-322)", nuvmath_erlang_idf(1, 1.4547937557171193e+308, 2.1738888417014848e-322),
         3.1625599125304413e-14},
        {"erlang_pdf(819170451716835, 39.13, 9.17e-321)",
         nuvmath_erlang_pdf(819170451716835, 39.128923151005857, 9.1698583868135359e-321), 0.0},
        {"chisquare_pdf(1.378e18, 1.84e-308)", nuvmath_chisquare_pdf(1.3780253621905165e+18, 1.8388197379318632e-308),
         0.0},
        // A subnormal x whose half rounds (to 0 at 2^-1074).
        {"chisquare_cdf(1 + 3.8e-15, 2^-1074)", nuvmath_chisquare_cdf(1.0000000000000038, kDenorm),
         1.7735048886011330e-162},
        {"chisquare_sf(6.35e-60, 2^-1074)", nuvmath_chisquare_sf(6.350533975635056e-60, kDenorm),
         2.3641640982949862e-57},
        {"chisquare_pdf(2, 2^-1074)", nuvmath_chisquare_pdf(2, kDenorm), 0.5},
        // n = 2^-1074, whose half is 0: a point mass at 0 in the limit.
        {"chisquare_cdf(2^-1074, 1)", nuvmath_chisquare_cdf(kDenorm, 1), 1.0},
        {"chisquare_sf(2^-1074, 1)", nuvmath_chisquare_sf(kDenorm, 1), 0.0},
        {"chisquare_idf(2^-1074, 0.3)", nuvmath_chisquare_idf(kDenorm, 0.3), 0.0},
        // z^2 overflows: 0 * inf in the density's correction.
        {"normal_pdf(1, 9.8e-239, 3.999)", nuvmath_normal_pdf(1.0000000000000007, 9.8023290553984707e-239, 3.9990488216622939),
         0.0},
        {"lognormal_pdf(-1.39e308, 1, 0.525)", nuvmath_lognormal_pdf(-1.3907143769222092e+308, 1.0000000000000062, 0.52534195488393109),
         0.0},
        // x^2/n underflows: 0/0; the density at 0.
        {"student_pdf(43.7, 2^-1074)", nuvmath_student_pdf(43.699697803361182, kDenorm), 0.39666669996983853},
        {"poisson_cdf(1, inf)", nuvmath_poisson_cdf(1, INFINITY), 1.0},
        {"poisson_sf(1, inf)", nuvmath_poisson_sf(1, INFINITY), 0.0},
        // u = 1 and q = 0: the top of the support, not where the cdf rounds to 1.
        {"binomial_idf(372036854775784, 2e-286, 1)", nuvmath_binomial_idf(372036854775784, 2.1015228422647686e-286, 1),
         372036854775784.0},
        {"binomial_isf(372036854775784, 2e-286, 0)", nuvmath_binomial_isf(372036854775784, 2.1015228422647686e-286, 0),
         372036854775784.0},
        {"binomial_idf(10, 0, 1)", nuvmath_binomial_idf(10, 0, 1), 0.0},
        // ln x - a cancels below ln x's low part at a tiny b: the cdf was -2.9e27
        // (z = (ln x - a)/b = -7.2e27, far in the lower tail).
        {"lognormal_cdf(-1, 7.6e-45, e^-1)", nuvmath_lognormal_cdf(-1.0000000000000007, 7.5959380274293748e-45, 0.36787944117144206),
         0.0},
        {"lognormal_sf(-1, 7.6e-45, e^-1)", nuvmath_lognormal_sf(-1.0000000000000007, 7.5959380274293748e-45, 0.36787944117144206),
         1.0},
        // The root exp(1e299 - 38 * 3e172) is beyond DBL_MAX (was -inf).
        {"lognormal_idf(1e299, 3.1e172, 2e-322)",
         nuvmath_lognormal_idf(1.0302389912319973e+299, 3.0916300184138067e+172, 2.0256691479491108e-322), INFINITY},
        // Near DBL_MAX the Pascal prefactor's sums overflowed (NaN).
        {"pascal_pmf(229468588333503, 3e-322, 1.26e308)",
         nuvmath_pascal_pmf(229468588333503, 3.0632070042157286e-322, 1.2645578836366784e+308), 0.0},
        {"pascal_cdf(229468588333503, 3e-322, 1.26e308)",
         nuvmath_pascal_cdf(229468588333503, 3.0632070042157286e-322, 1.2645578836366784e+308), 1.0},
        // x/b below the smallest subnormal: 0 * inf in the density's ratio.
        {"erlang_pdf(372036854775799, 5.76e17, 2^-1074)", nuvmath_erlang_pdf(372036854775799, 5.7646075230342349e+17, kDenorm),
         0.0},
        {"erlang_pdf(1, 5.76e17, 2^-1074)", nuvmath_erlang_pdf(1, 5.7646075230342349e+17, kDenorm), 1 / 5.7646075230342349e+17},
        // x^2/n subnormal (the step's 0.5/v overflowed) and w^h = 0 with h/w
        // overflowing: NaN from 0 * inf. exp(-(n+1) r/2) of the density at 0,
        // and 0 (the density is exp(-5e149) there).
        {"student_pdf(2e-20, -6.1e-169)", nuvmath_student_pdf(2e-20, -6.1222970543849515e-169), 7.0710678118654752e-11},
        {"student_pdf(1e150, 1e200)", nuvmath_student_pdf(1e150, 1e200), 0.0},
        {"student_pdf(1e150, -5e204)", nuvmath_student_pdf(1e150, -5.0164565101131187e+204), 0.0},
        // Parameters beyond 1e300. The incomplete gamma fraction's terms n (n - a)
        // overflowed (NaN) where its prefactor is 0; sqrt(2 pi a) overflowed
        // (the density at the mean was 0).
        {"gamma_q(1e305, 8.99e307)", nuvmath_gamma_q(1e305, 8.988465674311579e+307), 0.0},
        {"gamma_p(1e305, 8.99e307)", nuvmath_gamma_p(1e305, 8.988465674311579e+307), 1.0},
        {"chisquare_sf(1e305, DBL_MAX)", nuvmath_chisquare_sf(1e305, DBL_MAX), 0.0},
        {"poisson_cdf(1.1e308, 5.5e307)", nuvmath_poisson_cdf(1.1e308, 5.5e307), 0.0},
        {"poisson_pmf(1.6e308, 1.6e308)", nuvmath_poisson_pmf(1.6e308, 1.6e308), 3.1539156525252001e-155},
        {"chisquare_pdf(1.6e308, 1.6e308)", nuvmath_chisquare_pdf(1.6e308, 1.6e308), 2.2301551451909639e-155},
        {"erlang_pdf(3, 1.5e308, 1e308)", nuvmath_erlang_pdf(3, 1.5e308, 1e308), 7.6061795412235855e-310},
        // The beta ratio where a shape is beyond 1e300 (NaN): its normal limit,
        // and its gamma limit P(a, b x).
        {"beta_i(1.57e308, 1.37e308, 0.535)", nuvmath_beta_i(1.57e308, 1.37e308, 0.535), 1.0},
        {"beta_ic(1.57e308, 1.37e308, 0.535)", nuvmath_beta_ic(1.57e308, 1.37e308, 0.535), 0.0},
        {"beta_i(1e306, 1e306, 0.5)", nuvmath_beta_i(1e306, 1e306, 0.5), 0.5},
        {"beta_i_inv(1e306, 1e306, 0.3)", nuvmath_beta_i_inv(1e306, 1e306, 0.3), 0.5},
        {"beta_i(2, 1.6e308, 2^-1074)", nuvmath_beta_i(2, 1.6e308, kDenorm), 3.1244910387267574e-31},
        {"beta_i(22.9, 1.28e306, 2.89e-305)", nuvmath_beta_i(22.92513301700395, 1.2837327267834555e+306, 2.88682047517437e-305),
         0.99485683105933074},
        {"beta_ic(22.9, 1.28e306, 2.89e-305)", nuvmath_beta_ic(22.92513301700395, 1.2837327267834555e+306, 2.88682047517437e-305),
         0.0051431689406692601},
        // An ulp of b x = 1.3e33 is four standard deviations of P(a, .): its
        // low part taken to first order made the ratio 0, 1 and 0.99999999999999
        // on neighbouring x (not monotone).
        {"beta_i(1.3e33, 1.23e308, 1.0536e-275)",
         nuvmath_beta_i(1.2980742146337069e+33, 1.2320323344126812e+308, 1.0536040153950248e-275), 0.93015685016370906},
        {"beta_ic(1.3e33, 1.23e308, 1.0536e-275)",
         nuvmath_beta_ic(1.2980742146337069e+33, 1.2320323344126812e+308, 1.0536040153950248e-275), 0.069843149836290943},
        // A subnormal shape: ln(1 + a/b) with a/b = inf (NaN), and a
        // complement of -2^-1074.
        {"beta_i(2^-1074, 1e-5, 0.9)", nuvmath_beta_i(kDenorm, 1e-5, 0.9), 1.0},
        {"beta_i(1e-5, 2^-1074, 0.5)", nuvmath_beta_i(1e-5, kDenorm, 0.5), 4.9406564580061175e-319},
        {"beta_i(2, 2^-1074, 0.5)", nuvmath_beta_i(2, kDenorm, 0.5), 0.0},
        // Student's t beyond n = 1e300 is the normal (NaN where lgamma(n/2)
        // overflowed).
        {"student_cdf(1.35e308, -1)", nuvmath_student_cdf(1.35e308, -1), 0.15865525393145705},
        {"student_pdf(1e307, 1e300)", nuvmath_student_pdf(1e307, 1e300), 0.0},
        {"student_cdf(1e307, -1e300)", nuvmath_student_cdf(1e307, -1e300), 0.0},
        // x - m, s z and b - a beyond DBL_MAX (the tail was 0, the root +inf).
        {"normal_sf(-1.25e308, 1.32e308, DBL_MAX)", nuvmath_normal_sf(-1.25e308, 1.32e308, DBL_MAX), 0.010475719051243599},
        {"normal_idf(-1.25e308, 1.32e308, 0.97)", nuvmath_normal_idf(-1.25e308, 1.32e308, 0.97), 1.2326475627596506e+308},
        {"uniform_cdf(-1e308, 1.5e308, 0)", nuvmath_uniform_cdf(-1e308, 1.5e308, 0), 0.4},
        {"uniform_pdf(-1e308, 1.5e308, 0)", nuvmath_uniform_pdf(-1e308, 1.5e308, 0), 4e-309},
        {"uniform_isf(-1e308, 1.5e308, 0.25)", nuvmath_uniform_isf(-1e308, 1.5e308, 0.25), 8.7500000000000001e+307},
        // Found with the beta shapes read from the smallest subnormal up
        // (fuzz/regressions/beta-*, pascal-*, student-*). A second shape below
        // 2^-64 of the first: ln(1 + a/b) overflowed (NaN); a/b subnormal:
        // (b - 1/2) ln(1 + a/b) lost its precision (the complement was below 0).
        {"beta_i(1 - 8.9e-16, 3.4e-313, 0.595)", nuvmath_beta_i(0.99999999999999911, 3.3951932655444357e-313, 0.59466222025956994),
         3.0659767732458222e-313},
        {"beta_i(1e-5, 1e-320, 0.5)", nuvmath_beta_i(1e-5, 1e-320, 0.5), 9.9998886710043819e-316},
        // b = 2^-1074: I = b (-ln(1 - x)) is a unit; the series' terms
        // cancelled to a unit below 0.
        {"beta_i(1 + 1.1e-15, 2^-1074, 0.649)", nuvmath_beta_i(1.0000000000000011, kDenorm, 0.64935120226236065), kDenorm},
        {"beta_ic(2^-1074, 2, 0.5)", nuvmath_beta_ic(kDenorm, 2, 0.5), kDenorm},
        {"beta_ic(3.6e-310, 140737488355305, 2.3e-15)",
         nuvmath_beta_ic(3.6071840764422915e-310, 140737488355305, 2.3314683517128287e-15), 3.0307612933732564e-310},
        // b = 1e300, b x = 1: a ln x and the shift's a ln(b + a) cancelled to
        // a ln(x b) with an error of a unit of 690 a (1.4e-13); the gamma
        // limit Q(a, b x) to far below an ulp.
        {"beta_ic(1e-300, 1e300, 1e-300)", nuvmath_beta_ic(1e-300, 1e300, 1e-300), 2.1938393439552025e-301},
        // 1 - p rounds to 1: the mode's side from terms near 1 that cancel to
        // (a - 1) p = 7.1e-17 (was 0.64 and 0.36).
        {"pascal_cdf(720986057077692, 9.9e-32, 0)", nuvmath_pascal_cdf(720986057077692, 9.8607613152626476e-32, 0),
         0.99999999999999992891},
        {"pascal_sf(720986057077692, 9.9e-32, 0)", nuvmath_pascal_sf(720986057077692, 9.8607613152626476e-32, 0),
         7.1094714204754522e-17},
        // x = 2^-1074, whose half is 0: the first quadrature panel had no
        // width (I was 1, and the inverse's first test returned 0).
        {"beta_i(1, 5.3e177, 2^-1074)", nuvmath_beta_i(1, 5.3127475236752964e+177, kDenorm), 2.6248460364761186e-146},
        {"beta_ic_inv(1, 5.3e177, 0.444)", nuvmath_beta_ic_inv(1, 5.3127475236752964e+177, 0.44407340040399967),
         1.5279578228975191e-178},
        // Student's n below 1e-20 (n/2 is 0 at 2^-1074): half the mass beyond
        // every double on each side, the density (n/2)/sqrt(n + x^2). Were
        // NaN, 0 (cdf at -1 for n = 1e-323) and 0 (the density at n = 1e-300).
        {"student_cdf(2^-1074, -1)", nuvmath_student_cdf(kDenorm, -1), 0.5},
        {"student_cdf(1e-323, -1)", nuvmath_student_cdf(1e-323, -1), 0.5},
        {"student_sf(1e-323, 1e300)", nuvmath_student_sf(1e-323, 1e300), 0.5},
        {"student_pdf(2^-1074, 0)", nuvmath_student_pdf(kDenorm, 0), 1.1113793747425387e-162},
        {"student_pdf(1e-300, 1)", nuvmath_student_pdf(1e-300, 1), 5.0000000000000001e-301},
        {"student_idf(2^-1074, 0.3)", nuvmath_student_idf(kDenorm, 0.3), -INFINITY},
        // The far power was subnormal before its division by sqrt(n) (6 % off).
        {"student_pdf(1e-15, 1e300)", nuvmath_student_pdf(1e-15, 1e300), 4.9999999999964564e-316},
    };
    for (const Case &c : cases) {
        const double tol = fabs(c.want) < DBL_MIN ? 8 * kDenorm : kTarget * fabs(c.want);
        if (isinf(c.want))
            EXPECT_EQ(c.got, c.want) << c.what;
        else
            EXPECT_NEAR(c.got, c.want, tol) << c.what;
    }
    // The discrete inverses: the smallest integer (beyond 2^53 the smallest
    // double) whose tail passes, decided on the smaller tail
    // (tests/support/discrete_rule.h), where an estimate's neighbour rounded
    // onto the search's bracket (Pascal beyond 2^53) and where a shortcut
    // from logarithms skipped the comparison at a subnormal probability
    // (geometric).
    {
        const long n = 13;
        const double p = 0.99999999999999811, u = 0.99999999999988631;
        const double k = nuvmath_pascal_idf(n, p, u);
        EXPECT_EQ(nmtest::DiscreteRule([&](double j) { return nuvmath_pascal_cdf(n, p, j); },
                                       [&](double j) { return nuvmath_pascal_sf(n, p, j); }, u, false, k, true,
                                       nextafter(k, 0.0), kTarget, 0),
                  nmtest::DiscreteVerdict::kRight)
            << k;
    }
    // One large shape and one below 100 (the series of incomplete gamma
    // functions): its constant carried S times the rounding of S/L, and the
    // complement stopped 8e-15 short of 1 where the other tail is e^-(1e285),
    // so that the inverse's root at 1 was not bracketed (fuzz/regressions/
    // beta-complement-short-of-one-with-one-large-shape).
    {
        const double a = 1.0341030675354349e+299, b = 92.001644753161585, q = 0.99999999999999456;
        const double x = nuvmath_beta_ic_inv(a, b, q);
        EXPECT_EQ(x, 1.0);
        EXPECT_GE(nuvmath_beta_ic(a, b, x * (1 - 1e-14)), q);
        EXPECT_EQ(nuvmath_beta_i(12, 1e250, 0.5), 1.0);
        EXPECT_EQ(nuvmath_beta_ic(1e250, 12, 0.5), 1.0);
    }
    {
        const double p = 0.99999998509883881, q = 2.4703282292062327e-323;
        const double k = nuvmath_geometric_isf(p, q);
        EXPECT_EQ(nmtest::DiscreteRule([&](double j) { return nuvmath_geometric_cdf(p, j); },
                                       [&](double j) { return nuvmath_geometric_sf(p, j); }, q, true, k, true, k - 1,
                                       kTarget, 8 * kDenorm),
                  nmtest::DiscreteVerdict::kRight)
            << k;
    }
}
