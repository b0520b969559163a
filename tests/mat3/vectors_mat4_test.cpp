/*
 * Checks the 3-vector rotation routines, the vector helpers and the 4x4 copy and transposes on
 * small worked cases, random data and edge inputs. Where rounding order, the sign of zero or a
 * NaN's payload matters, results are compared through their bits, because == treats -0.0 and 0.0
 * as equal and a NaN as unequal to itself. The 4x4 tests run on matrices with separately stored,
 * guarded rows, so code that assumes one contiguous block or writes outside a row is caught. A
 * last test runs the routines under capture and expects no output.
 */
#include "nuvmath.h"
#include "capture.h"
#include "fills.h"
#include "matrix.h"
#include "values.h"

#include <gtest/gtest.h>

#include <float.h>
#include <math.h>

#include <limits>
#include <random>
#include <vector>

using nmtest::Bits;
using nmtest::FromBits;
using nmtest::Matrix;
using nmtest::BitsEqual;

namespace {

using nmtest::kNaN;
using nmtest::kInf;

}  // namespace

TEST(Vec3Rotation, WorkedExamplesAndInverse)
{
    Matrix rz{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};  // 90 degrees about z
    Matrix id{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double v[3] = {1, 0, 0}, r[3], back[3];
    // InvRotVec multiplies by the matrix itself, giving column 0 of rz, while RotVec multiplies by
    // its transpose. RotVec therefore undoes this step below, and applied to v directly it gives
    // (0, -1, 0).
    InvRotVec(r, v, rz);
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[1], 1.0);
    EXPECT_EQ(r[2], 0.0);
    RotVec(back, r, rz);
    EXPECT_EQ(back[0], 1.0);
    EXPECT_EQ(back[1], 0.0);
    EXPECT_EQ(back[2], 0.0);
    RotVec(r, v, rz);
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[1], -1.0);
    EXPECT_EQ(r[2], 0.0);

    double acc[3] = {1, 1, 1}, w[3] = {1, 2, 3};
    // acc carries over: it becomes (2, 3, 4) here and is the starting value for the next call.
    RotVecAdd(acc, w, id);
    EXPECT_EQ(acc[0], 2.0);
    EXPECT_EQ(acc[1], 3.0);
    EXPECT_EQ(acc[2], 4.0);
    InvRotVecAdd(acc, w, rz);  // += (-2, 1, 3)
    EXPECT_EQ(acc[0], 0.0);
    EXPECT_EQ(acc[1], 4.0);
    EXPECT_EQ(acc[2], 7.0);
}

// All four forms on random data: bit for bit each out[i] receiving its three
// products one at a time, from +0.0 (fresh) or from its old value (Add).
TEST(Vec3Rotation, RandomBitExact)
{
    std::mt19937 g(17);
    Matrix r(3);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int t = 0; t < 200; t++) {
        nmtest::FillScaled(r, 3, g);
        double v[3] = {u(g), u(g), u(g)}, start[3] = {u(g), u(g), u(g)};
        if (t == 0)
            v[0] = v[1] = v[2] = -0.0;  // fresh sums start from +0.0
        for (int form = 0; form < 4; form++) {
            // Even forms use the transpose and forms 2 and 3 accumulate, matching the switch
            // below.
            bool transposed = form % 2 == 0, add = form >= 2;
            // out holds old values for the fresh forms too, so one that added instead of
            // overwriting would be noticed.
            double out[3] = {start[0], start[1], start[2]}, want[3];
            for (int i = 0; i < 3; i++) {
                double s = add ? start[i] : 0.0;
                for (int j = 0; j < 3; j++)
                    s = s + (transposed ? r[j][i] : r[i][j]) * v[j];
                want[i] = s;
            }
            switch (form) {
            case 0: RotVec(out, v, r); break;
            case 1: InvRotVec(out, v, r); break;
            case 2: RotVecAdd(out, v, r); break;
            case 3: InvRotVecAdd(out, v, r); break;
            }
            for (int i = 0; i < 3; i++)
                EXPECT_EQ(Bits(out[i]), Bits(want[i])) << "form " << form << " i " << i;
        }
    }
}

TEST(VectorRoutines, VecEqIsAChiSquareMeasure)
{
    struct Case {
        const char *name;
        std::vector<double> a, b;
        double tol;
        int want;
    };
    // The expected values follow sqrt(sum of (a-b)^2/(a+b) / (2n)). For (1, 1) against (3, 1) the
    // sum is 4/4 = 1 with n = 2, so the measure is sqrt(1/4) = 0.5. The result is 0 only when the
    // measure exceeds tol, which is why equality and NaN both give 1.
    const Case cases[] = {
        {"self, tol 0", {1, 2, 3}, {1, 2, 3}, 0.0, 1},
        {"measure 0.5, tol 0.5", {1, 1}, {3, 1}, 0.5, 1},
        {"measure 0.5, tol 0.4", {1, 1}, {3, 1}, 0.4, 0},
        {"measure 0.5, tol just below", {1, 1}, {3, 1}, 0.49999999999999994, 0},
        {"n = 0", {}, {}, 0.0, 1},
        {"zero-sum pair skipped", {2, 1}, {-2, 1}, 0.0, 1},
        {"negative sum gives NaN, so 1", {-1}, {-3}, 0.0, 1},
        {"NaN entry gives 1", {kNaN, 1}, {1, 1}, 0.0, 1},
        {"measure 5, tol 4.9", {0, 0}, {100, 0}, 4.9, 0},
        {"measure 5, tol 5", {0, 0}, {100, 0}, 5.0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> a = c.a, b = c.b;
        EXPECT_EQ(VecEq(a.data(), b.data(), static_cast<int>(a.size()), c.tol), c.want);
    }
    // A skipped zero-sum pair still counts in n: (1, 2, 1) against (3, -2, 1)
    // gives sum = 4/4 + 0/2 over n = 3, a measure of sqrt(0.5/3).
    double a[3] = {1, 2, 1}, b[3] = {3, -2, 1};
    // If the skipped pair were left out of n, the measure would be sqrt(0.5/2) = 0.5, above r, and
    // the first check would fail.
    double r = sqrt(0.5 / 3.0);
    EXPECT_EQ(VecEq(a, b, 3, r), 1);
    EXPECT_EQ(VecEq(a, b, 3, nextafter(r, 0.0)), 0);
}

TEST(VectorRoutines, ReverseInPlace)
{
    // A signalling NaN: arithmetic on it would set its quiet bit, so the bit comparison shows that
    // elements are only moved.
    const double snan = FromBits(0x7ff0000000000badull);
    struct Case {
        std::vector<double> v, want;
        int n;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, {4, 3, 2, 1}, 4},
        {{1, 2}, {2, 1}, 2},
        {{1, 2, 3}, {3, 2, 1}, 3},
        {{1, 2, 3}, {2, 1, 3}, 2},  // only the first n
        {{7}, {7}, 1},
        {{1, 2}, {1, 2}, 0},
        {{1, 2}, {1, 2}, -3},
        {{-0.0, snan, 5, kNaN, 0.0}, {0.0, kNaN, 5, snan, -0.0}, 5},
    };
    for (const Case &c : cases) {
        std::vector<double> v = c.v;
        RevVecIp(v.data(), c.n);
        // Runs over the whole vector, not just n, so elements past n must stay as they were.
        for (size_t i = 0; i < v.size(); i++)
            EXPECT_EQ(Bits(v[i]), Bits(c.want[i])) << "n " << c.n << " i " << i;
    }
}

TEST(VectorRoutines, SmallestAndBiggest)
{
    struct Case {
        std::vector<double> v;
        double smallest, biggest;
    };
    // An empty input returns the starting values DBL_MAX and -DBL_MAX. Only a strict comparison
    // replaces them, so a NaN is passed over and two infinities leave the smallest at DBL_MAX.
    const Case cases[] = {
        {{3, -1, 2}, -1, 3},
        {{}, DBL_MAX, -DBL_MAX},
        {{kInf, kInf}, DBL_MAX, kInf},
        {{-kInf, 1}, -kInf, 1},
        {{kNaN, 4, kNaN, -4}, -4, 4},
        {{kNaN}, DBL_MAX, -DBL_MAX},
    };
    for (const Case &c : cases) {
        std::vector<double> v = c.v;
        int n = static_cast<int>(v.size());
        EXPECT_EQ(VecSmallest(v.data(), n), c.smallest) << n;
        EXPECT_EQ(VecBiggest(v.data(), n), c.biggest) << n;
    }
    EXPECT_EQ(DBL_MAX, 1.7976931348623157e308);
    // Among equal values the first stays: visible through the sign of zero.
    double z[3] = {-0.0, 0.0, 1};
    EXPECT_EQ(Bits(VecSmallest(z, 3)), Bits(-0.0));
    double z2[3] = {0.0, -0.0, -1};
    EXPECT_EQ(Bits(VecBiggest(z2, 3)), Bits(0.0));
    double one[1] = {5};
    EXPECT_EQ(VecSmallest(one, -2), DBL_MAX);
}

// 4x4 matrices whose rows lie in four unrelated places.
class Scattered4 {
public:
    explicit Scattered4(double base)
    {
        for (int i = 0; i < 4; i++) {
            // Row i gets 1 + i guards on each side: for i = 3 the vector has 12 elements and the
            // row takes 4 to 7. The uneven offsets keep the rows from sharing a layout.
            storage_[i] = std::vector<double>(4 + 2 * i + 2, -99.0);  // guard values around each row
            // The pointer aims into this object's own vector, so the vectors must not be resized,
            // and a copied object would still point at the source's rows.
            rows_[i] = storage_[i].data() + 1 + i;
            for (int j = 0; j < 4; j++)
                rows_[i][j] = base + 10 * i + j;
        }
    }
    operator double **() { return rows_; }
    bool GuardsIntact() const
    {
        for (int i = 0; i < 4; i++)
            for (size_t e = 0; e < storage_[i].size(); e++) {
                // Row elements are left out of the test, so only the surroundings have to hold
                // -99.
                bool in_row = e >= static_cast<size_t>(1 + i) && e < static_cast<size_t>(5 + i);
                if (!in_row && storage_[i][e] != -99.0)
                    return false;
            }
        return true;
    }

private:
    std::vector<double> storage_[4];
    double *rows_[4];
};

TEST(Mat4Routines, CopyAndTransposes)
{
    // The bases keep the three value ranges apart, so an element that was not written can't pass
    // for a copied one.
    Scattered4 src(1), dst(1000), t(500);
    double **s = src;
    s[1][2] = FromBits(0x7ff0000000000badull);
    s[3][0] = -0.0;
    Mat4Copy(dst, src);
    EXPECT_TRUE(BitsEqual(dst, src, 4));
    EXPECT_TRUE(dst.GuardsIntact());

    Mat4TransposeOp(t, src);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(Bits(((double **)t)[i][j]), Bits(s[j][i])) << i << "," << j;
    EXPECT_TRUE(t.GuardsIntact());

    // dst equals src at this point, so the in-place result must match t, and a second transpose
    // must restore src.
    Mat4TransposeIp(dst);
    EXPECT_TRUE(BitsEqual(dst, t, 4));
    Mat4TransposeIp(dst);
    EXPECT_TRUE(BitsEqual(dst, src, 4));
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST(VectorRoutines, PrintNothing)
{
    Matrix r{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    Scattered4 a(0), b(1);
    double v[3] = {1, 2, 3}, out[3] = {0, 0, 0};
    // Only silence is checked here; the calls feed on each other's results, whose values don't
    // matter.
    nmtest::Output o = nmtest::Capture([&] {
        RotVec(out, v, r);
        InvRotVecAdd(out, v, r);
        VecEq(v, out, 3, 0.1);
        RevVecIp(v, 3);
        VecSmallest(v, 3);
        VecBiggest(v, 3);
        Mat4Copy(a, b);
        Mat4TransposeIp(a);
        Mat4TransposeOp(b, a);
    });
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
}
