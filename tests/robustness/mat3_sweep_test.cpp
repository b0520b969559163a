// 3x3 and 4x4 matrices, 3-vectors and rotations over hostile elements: no
// routine here has a fatal path that such input can reach (the scratch
// allocations of the rotation routines are small), and only the rotation
// check and the closest-rotation routine print.
#include "nuvmath.h"
#include "sweep_fills.h"

#include <gtest/gtest.h>

#include <math.h>

using namespace nmtest;

// Runs small fixed-size matrix, vector and rotation routines over combinations of fill patterns
// and tolerances. In each test Grid pairs a lambda with lists of values, and Sweep runs the
// resulting batch. The lambda builds its operands afresh from the fill codes, calls the routines
// in sequence and uses Check for the properties that must hold whatever the elements are. NoExit()
// states that no combination may end the process.
TEST(Mat3Sweep, ArithmeticProductsAndInverses)
{
    Sweep(Grid(
        "3x3 arithmetic",
        [](int f, int g, double tol) {
            Matrix a = Filled(3, f), b = Filled(3, g), o = Filled(3, kZero), s = Filled(3, f);
            Vec v(3, g), w(3, kZero);
            double sv[3] = {FillValue(g, 0, 0, 3), FillValue(g, 1, 1, 3), FillValue(g, 2, 2, 3)};
            Check(Mat3Ident(o) == o.p(), "Mat3Ident returns its argument");
            int eq = Mat3Eq(a, b, tol);
            int feq = Mat3FrobEq(a, b, tol);
            double fd = Mat3FrobDiff(a, b);
            // The comparison is strict: a difference of 0 with tolerance 0.0 gives 0, and so does
            // a NaN on either side.
            Check(feq == (tol > fd ? 1 : 0), "Mat3FrobEq is tol > Mat3FrobDiff");
            if (isnan(tol))
                Check(eq == 0 && feq == 0, "a NaN tolerance fails the equality tests");
            Mat3Cpy(o, a);
            Mat3Add(o, a, b);
            // From here on s is often both operand and result, so these calls also cover routines
            // that overwrite an input while they work.
            Mat3Add(s, s, b);
            Mat3Sub(a, b, o);
            Mat3Sub(s, b, s);
            Mat3TransposeIp(s);
            Mat3TransposeOp(o, a);
            Mat3MultVec(w, a, v);
            Mat3MultOp(o, a, b);
            Mat3MultIp(s, b);
            Mat3MultIp(s, s);
            Mat3PreMultIp(b, s);
            Mat3PreMultIp(s, s);
            Mat3MultUSVOp(o, a, sv, b);
            Mat3Sqr(o, a);
            Mat3SqrTrans2(o, a);
            Mat3SqrTrans1(o, a);
            Mat3TransSqr(o, a);
            Mat3MultTransA(o, a, b);
            Mat3MultTransB(o, a, b);
            (void)Mat2Det(a);
            (void)Mat3Det(a);
            (void)Mat2DetVals(sv[0], sv[1], sv[2], FillValue(f, 1, 2, 3));
            Mat3Invert(o, a);
            Mat3SymInvert(o, a);
        },
        NoExit(), Fills(), Fills(), std::vector<double>{-1.0, 0.0, 1e-9, 1.0, kInf, kNaN}));
}

TEST(Mat3Sweep, VectorsAndFourByFour)
{
    // n sizes only a and b; the 3-vectors and the 4x4 matrices keep their size for every n,
    // INT_MIN included.
    Sweep(Grid(
        "vectors",
        [](int f, int g, int n, double tol) {
            Matrix r = Filled(3, f), m4 = Filled(4, f), o4 = Filled(4, kZero);
            Vec v(3, g), w(3, f);
            RotVec(w, v, r);
            InvRotVec(w, v, r);
            RotVecAdd(w, v, r);
            InvRotVecAdd(w, v, r);
            Vec a(n, f), b(n, g);
            int eq = VecEq(a, b, n, tol);
            // With no elements nothing can differ, so the answer is 1 even for a NaN tolerance.
            if (n <= 0)
                Check(eq == 1, "VecEq of no elements is 1");
            RevVecIp(a, n);
            double lo = VecSmallest(a, n), hi = VecBiggest(a, n);
            if (n <= 0)
                Check(lo == DBL_MAX && hi == -DBL_MAX, "VecSmallest/VecBiggest of no elements: DBL_MAX, -DBL_MAX");
            else
                Check(!isnan(lo) && !isnan(hi), "VecSmallest/VecBiggest never take a NaN");
            Mat4Copy(o4, m4);
            Mat4TransposeIp(m4);
            Mat4TransposeOp(o4, m4);
        },
        NoExit(), Fills(), Fills(), std::vector<int>{INT_MIN, -1, 0, 1, 3, 8}, std::vector<double>{0.0, 1e-6, kNaN}));
}

TEST(Mat3Sweep, RotationsPrintOnlyTheirDiagnostics)
{
    Batch b = Grid(
        "rotations",
        [](int f, double tol) {
            Matrix r = Filled(3, f);
            double axis[3];
            int ok = VerifyRotMat(r, tol);
            if (isnan(tol))
                Check(ok == 0, "VerifyRotMat with a NaN tolerance fails");
            double ang = RotMat2AxisAngle(r, axis);
            double angq = RotMat2AxisAngleQuat(r, axis);
            // The identity has trace 3, so the cosine of its angle is (3 - 1) / 2 = 1 and the
            // angle is exactly 0; no rounding residue is accepted.
            if (f == kIdent)
                Check(ang == 0.0 && angq == 0.0, "the identity has angle 0");
            // This comes last because it replaces r, and the calls above need the original fill.
            ClosestRotMatIp(r);
        },
        NoExit(), Fills(), std::vector<double>{-1.0, 0.0, 1e-9, 1e-3, kInf, kNaN});
    // The flag must be set before Sweep takes the batch, which is why the batch is held in a
    // variable.
    b.any_stdout = true;
    Sweep(b);
}
