/*
 * Exercises the simple 3 x 3 routines (identity, comparison, copy, sum, difference, transpose,
 * matrix times vector) on small matrices whose results can be worked by hand. A test fills nmtest
 * matrices, passes them to the routines as row pointers, and compares the output through BitsEqual
 * or Bits where signed zeros and the last bit matter. Two tests add random inputs from fixed seeds
 * and recompute the expected value beside the call. The tests share no state, so they can run in
 * any order.
 */
#include "nuvmath.h"
#include "capture.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>

#include <math.h>

#include <limits>
#include <random>

using nmtest::Bits;
using nmtest::FromBits;
using nmtest::Matrix;
using nmtest::BitsEqual;

namespace {

using nmtest::kNaN;
using nmtest::kInf;

}  // namespace

TEST(Mat3Basics, IdentityReturnsItsArgument)
{
    // Old contents are chosen to leave traces: scaling the matrix by zero instead of assigning
    // would keep NaN at NaN, turn Inf into NaN and leave -0.0 negative.
    Matrix a{{5, -0.0, kNaN}, {7, 8, 9}, {kInf, 1, 2}};
    Matrix id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The return value has to be the caller's own row-pointer array, which allows the call to be
    // nested inside another expression.
    EXPECT_EQ(Mat3Ident(a), static_cast<double **>(a));
    EXPECT_TRUE(BitsEqual(a, id));  // +0.0 off the diagonal, not the -0.0 it held
    EXPECT_EQ(Mat3Eq(a, id, 1e-12), 1);
}

// Mat3Eq: every |B - A| strictly below tol; Mat3FrobEq: the Frobenius distance
// strictly below tol. Equal to tol fails, NaN fails.
TEST(Mat3Basics, ToleranceTestsAreStrict)
{
    Matrix a{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    Matrix b = a;
    // 0.5 and 6.5 are exact in binary, so the difference equals the tolerance 0.5 with no rounding
    // and the strict comparison is really decided at equality.
    b[1][2] += 0.5;  // exactly 6.5
    Matrix zero(3), id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Matrix nan_a = a, nan_b = a;
    nan_a[2][2] = kNaN;
    nan_b[0][0] = kNaN;

    struct Case {
        const char *name;
        // Plain row pointers into the matrices declared above, which therefore have to outlive the
        // table.
        double **x, **y;
        double tol;
        int eq, frob_eq;
    };
    // Frobenius distance of a and b: sqrt(0.25/3) = 0.2887.
    const Case cases[] = {
        {.name = "self, tol 0", .x = a, .y = a, .tol = 0.0, .eq = 0, .frob_eq = 0},
        {.name = "self, tiny tol", .x = a, .y = a, .tol = 1e-300, .eq = 1, .frob_eq = 1},
        {.name = "self, negative tol", .x = a, .y = a, .tol = -1.0, .eq = 0, .frob_eq = 0},
        {.name = "0.5 apart, tol 0.5", .x = a, .y = b, .tol = 0.5, .eq = 0, .frob_eq = 1},
        {.name = "0.5 apart, tol 0.6", .x = a, .y = b, .tol = 0.6, .eq = 1, .frob_eq = 1},
        {.name = "0.5 apart, tol 0.2887", .x = a, .y = b, .tol = 0.2886, .eq = 0, .frob_eq = 0},
        {.name = "zero vs identity, tol 1", .x = zero, .y = id, .tol = 1.0, .eq = 0, .frob_eq = 0},
        {.name = "zero vs identity, tol 1.0000001", .x = zero, .y = id, .tol = 1.0000001, .eq = 1, .frob_eq = 1},
        {.name = "NaN in A", .x = nan_a, .y = a, .tol = 1e300, .eq = 0, .frob_eq = 0},
        {.name = "NaN in B", .x = a, .y = nan_b, .tol = kInf, .eq = 0, .frob_eq = 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mat3Eq(c.x, c.y, c.tol), c.eq);
        // Swapping the arguments only flips the sign of each difference, so the answer must stay
        // the same.
        EXPECT_EQ(Mat3Eq(c.y, c.x, c.tol), c.eq);
        EXPECT_EQ(Mat3FrobEq(c.x, c.y, c.tol), c.frob_eq);
    }
}

TEST(Mat3Basics, FrobeniusDistanceIsNormalisedByTheDimension)
{
    Matrix zero(3), id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Matrix ones{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    // The squared differences are averaged over the dimension, not over the nine elements: three
    // ones give sqrt(3/3) = 1, nine ones give sqrt(9/3) = sqrt(3).
    EXPECT_EQ(Mat3FrobDiff(zero, id), 1.0);
    EXPECT_EQ(Mat3FrobDiff(zero, ones), sqrt(3.0));
    EXPECT_EQ(Mat3FrobDiff(ones, zero), sqrt(3.0));

    // Random pairs against a long double reference: a few ulps at most.
    std::mt19937 g(11);
    Matrix a(3), b(3);
    for (int t = 0; t < 200; t++) {
        nmtest::FillScaled(a, 3, g);
        nmtest::FillScaled(b, 3, g);
        long double s = 0;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                // The cast applies to b[i][j] before the subtraction, so the difference itself is
                // formed in long double and not rounded to double first.
                long double d = (long double)b[i][j] - a[i][j];
                s += d * d;
            }
        double ref = (double)sqrtl(s / 3);
        double d = Mat3FrobDiff(a, b);
        EXPECT_NEAR(d, ref, 8e-16 * ref);
        // Using the measured distance as tolerance must fail, and the next double above it must
        // pass. Both hold only if Mat3FrobEq places its threshold exactly at the value
        // Mat3FrobDiff returned.
        EXPECT_EQ(Mat3FrobEq(a, b, d), 0);
        EXPECT_EQ(Mat3FrobEq(a, b, nextafter(d, kInf)), 1);
    }
    Matrix inf = zero;
    inf[1][1] = kInf;
    EXPECT_EQ(Mat3FrobDiff(zero, inf), kInf);
    // Inf < Inf is false, so even an infinite tolerance does not accept an infinite distance.
    EXPECT_EQ(Mat3FrobEq(zero, inf, kInf), 0);
}

TEST(Mat3Basics, CopyMovesTheNineDoublesOnly)
{
    // Includes a negative zero, a NaN carrying a payload and an infinity, values that a copy has
    // to carry over like ordinary numbers.
    Matrix src{{1, -0.0, FromBits(0x7ff8000000000123ull)}, {4, 5, 6}, {7, kInf, 9}};
    double guard[11];
    for (double &x : guard)
        x = 42.0;
    // Destination: a contiguous test matrix, and a block with one double of guard
    // space on either side, reached through its own row pointers.
    Matrix dst(3);
    // Remembered so that a copy which replaced the destination's row pointers, rather than the
    // elements behind them, would be noticed.
    double *rows_before[3] = {dst[0], dst[1], dst[2]};
    Mat3Cpy(dst, src);
    EXPECT_TRUE(BitsEqual(dst, src));
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(dst[i], rows_before[i]);

    // Rows start at 1, 4 and 7 and cover elements 1 to 9 of the eleven, leaving 0 and 10 as the
    // guards checked below.
    double *rows[3] = {guard + 1, guard + 4, guard + 7};
    Mat3Cpy(rows, src);
    EXPECT_TRUE(BitsEqual(rows, src, 3));
    EXPECT_EQ(guard[0], 42.0);
    EXPECT_EQ(guard[10], 42.0);
}

TEST(Mat3Basics, SumAndDifferenceMayOverwriteAnInput)
{
    // Entries picked for their edge cases: 1e308 + 1e308 overflows to Inf, 4 + 1e-300 rounds back
    // to 4, and 3.5 + -3.5 cancels to +0.0.
    Matrix a{{1, -2, 3.5}, {4, 0.25, -6}, {7, 8, 1e308}};
    Matrix b{{0.5, 2, -3.5}, {1e-300, 5, 6}, {-7, 8, 1e308}};
    Matrix sum{{1.5, 0, 0}, {4, 5.25, 0}, {0, 16, kInf}};
    Matrix diff{{0.5, -4, 7}, {4, -4.75, -12}, {14, 0, 0}};
    Matrix o(3);
    Mat3Add(o, a, b);
    EXPECT_TRUE(BitsEqual(o, sum));
    Mat3Sub(a, b, o);  // output last
    EXPECT_TRUE(BitsEqual(o, diff));

    // Overwriting an input works because element (i, j) of the result depends on nothing but
    // element (i, j) of the inputs. Here the first operand is the output; in the difference below
    // it is the second.
    Matrix x = a;
    Mat3Add(x, x, b);
    EXPECT_TRUE(BitsEqual(x, sum));
    x = b;
    Mat3Sub(a, x, x);
    EXPECT_TRUE(BitsEqual(x, diff));

    Matrix two_a{{2, -4, 7}, {8, 0.5, -12}, {14, 16, kInf}};
    x = a;
    Mat3Add(x, x, x);
    EXPECT_TRUE(BitsEqual(x, two_a));
    x = a;
    Mat3Sub(x, x, x);
    // A finite number minus itself is +0.0, also for the 1e308 entry, so the expected result is a
    // freshly built zero matrix.
    EXPECT_TRUE(BitsEqual(x, Matrix(3)));
}

TEST(Mat3Basics, TransposesMoveBitsExactly)
{
    // A signalling NaN: its quiet bit is clear. Arithmetic would deliver a quiet NaN instead, so
    // passing this value through unchanged requires a plain move.
    const double snan = FromBits(0x7ff0000000000badull);
    const double qnan = FromBits(0xfff8000000c0ffeeull);
    Matrix a{{1, -0.0, qnan}, {4, snan, 6}, {kInf, 0.0, -kInf}};
    Matrix at{{1, 4, kInf}, {-0.0, snan, 0.0}, {qnan, 6, -kInf}};

    Matrix o(3);
    Mat3TransposeOp(o, a);
    EXPECT_TRUE(BitsEqual(o, at));

    Matrix x = a;
    Mat3TransposeIp(x);
    EXPECT_TRUE(BitsEqual(x, at));
    // Transposing twice must give back the starting matrix.
    Mat3TransposeIp(x);
    EXPECT_TRUE(BitsEqual(x, a));
    EXPECT_EQ(Bits(x[1][1]), Bits(snan));  // the diagonal is not touched
}

TEST(Mat3Basics, MatrixTimesVector)
{
    Matrix id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Matrix m{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    struct Case {
        double **m;
        double v[3];
        double out[3];
    };
    // Worked case for the third entry: 1 - 2 + 1.5 = 0.5, 4 - 5 + 3 = 2 and 7 - 8 + 4.5 = 3.5, all
    // exact.
    const Case cases[] = {
        {id, {1.5, -2, 1e300}, {1.5, -2, 1e300}},
        {m, {1, 1, 1}, {6, 15, 24}},
        {m, {1, -1, 0.5}, {0.5, 2, 3.5}},
        // Each sum starts from +0.0, so negative zeros come out positive.
        {id, {-0.0, -0.0, -0.0}, {0.0, 0.0, 0.0}},
        {id, {kInf, 1, 1}, {kInf, kNaN, kNaN}},  // 0*Inf in rows 1 and 2
    };
    for (const Case &c : cases) {
        // Starts from a value that no case expects, so an element left unwritten shows up.
        double out[3] = {99, 99, 99};
        double v[3] = {c.v[0], c.v[1], c.v[2]};
        Mat3MultVec(out, c.m, v);
        for (int i = 0; i < 3; i++) {
            // Which NaN 0*Inf produces, its sign included, depends on the processor, so NaN
            // results are tested by kind and the others by bits.
            if (isnan(c.out[i]))
                EXPECT_TRUE(isnan(out[i])) << i;
            else
                EXPECT_EQ(Bits(out[i]), Bits(c.out[i])) << i << ": " << out[i];
        }
    }

    // Random: the sums are ((0 + p0) + p1) + p2, row by row.
    std::mt19937 g(5);
    Matrix r(3);
    for (int t = 0; t < 100; t++) {
        nmtest::FillScaled(r, 3, g);
        // The vector is derived from the matrix just filled, so it changes with each trial without
        // further draws.
        double v[3] = {r[0][0] - 0.5, r[1][1] * 3, r[2][0] + r[0][2]};
        double out[3];
        Mat3MultVec(out, r, v);
        for (int i = 0; i < 3; i++) {
            // The explicit 0.0 start matters for signed zeros: 0.0 + -0.0 is +0.0, while a sum
            // beginning with the first product could stay -0.0.
            double s = 0.0;
            s += r[i][0] * v[0];
            s += r[i][1] * v[1];
            s += r[i][2] * v[2];
            EXPECT_EQ(Bits(out[i]), Bits(s));
        }
    }
}

// None of these routines writes anything.
TEST(Mat3Basics, PrintNothing)
{
    Matrix a{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, b(3), o(3);
    double v[3] = {1, 2, 3}, out[3];
    // Results are ignored here; the calls run in sequence inside the capture, with o reused as
    // output of one and input of the next.
    nmtest::Output r = nmtest::Capture([&] {
        Mat3Ident(b);
        Mat3Eq(a, b, 0.0);
        Mat3FrobEq(a, b, 0.0);
        Mat3Cpy(o, a);
        Mat3Add(o, a, b);
        Mat3Sub(a, b, o);
        Mat3TransposeIp(o);
        Mat3TransposeOp(o, a);
        Mat3MultVec(out, a, v);
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}
