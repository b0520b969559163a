// 3x3 rotation matrices: an orthonormality check with printed diagnostics, the
// nearest proper rotation through an SVD, and conversions to axis and angle.
#include "nuvmath.h"
#include "common/gsl_route.h"
#include "common/output.h"
#include "common/scratch_or_fail.h"

#include <math.h>
#include <stdlib.h>

namespace {

// Single-precision machine epsilon: below it a matrix element difference or
// an axis component is taken as zero in the conversions.
constexpr double kEps = 1.1920928955078125e-07;
constexpr double kPi = 3.141592653589793;

// An error passes only when it is at most tol. Written as !(e <= tol) so that
// a NaN error, or a NaN tol, fails like an error above tol: a matrix full of
// NaNs is not a rotation.
inline bool exceeds(double e, double tol) { return !(e <= tol); }

// Magnitude of an axis component at angle pi, from a diagonal element.
inline double half_turn_component(double diag)
{
    double q = (1.0 + diag) * 0.5;
    return q > 0.0 ? sqrt(q) : 0.0;
}

inline bool small(double c) { return fabs(c) < kEps; }

}  // namespace

extern "C" {

// Without its scratch matrix (an error handler took MatAlloc's failure) the
// check cannot be made and R does not pass: 0, with no diagnostic.
int VerifyRotMat(double **R, double tol)
{
    double **M = MatAlloc(3, 3);
    if (M == NULL)
        return 0;

    for (int i = 0; i < 3; i++) {
        double rowsum = 0.0, colsum = 0.0;
        for (int j = 0; j < 3; j++)
            rowsum = rowsum + R[i][j] * R[i][j];
        for (int j = 0; j < 3; j++)
            colsum = colsum + R[j][i] * R[j][i];
        if (exceeds(fabs(rowsum - 1.0), tol) || exceeds(fabs(colsum - 1.0), tol)) {
            MatDestroy(&M);
            nuvmath::Console c;
            c.put_line(" ERROR: rotation matrix not normalized");
            c.print(nuvmath::Stream::out, "        row %d sum = %f, column %d sum = %f\n", i, rowsum, i, colsum);
            c.flush_all();
            return 0;
        }
    }

    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double sum = 0.0;
            for (int k = 0; k < 3; k++)
                sum = sum + R[i][k] * R[j][k];
            M[i][j] = sum;
        }

    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double e = i == j ? fabs(M[i][i] - 1.0) : fabs(M[i][j]);
            if (exceeds(e, tol)) {
                nuvmath::Console c;
                c.put_line(" ERROR: rotation matrix not orthogonal");
                if (i == j)
                    c.print(nuvmath::Stream::out, "        on diag error = %e\n", e);
                else
                    c.print(nuvmath::Stream::out, "        off diag error = %e\n", e);
                c.put_line(" Matrix multiplied by self-transpose should be identity:");
                Mat3Print(M);
                c.flush_all();
                MatDestroy(&M);
                return 0;
            }
        }

    MatDestroy(&M);
    return 1;
}

// The nearest rotation in the Frobenius norm is U*diag(1, 1, det(U)*det(V^T))*V^T
// for A = U*diag(s)*V^T: the orthogonal polar factor, with the column paired
// with the smallest singular value flipped when A is improper. Without its
// scratch storage (an error handler took the failure) A is left as it was
// and nothing is printed.
void ClosestRotMatIp(double **A)
{
    double **U = MatAlloc(3, 3);
    double **V = U == NULL ? NULL : MatAlloc(3, 3);
    double *s = V == NULL ? NULL : nuvmath::alloc_doubles(3, "ClosestRotMatIp");
    if (s == NULL) {
        MatDestroy(&U);
        MatDestroy(&V);
        return;
    }

    Mat3Print(A);
    bool failed;
    {  // the scope ends before the next print, which may run a host's sink
        nuvmath::GslScope gsl;
        svdGSLDest(A, 3, s, V);
        failed = gsl.failed("ClosestRotMatIp");
    }
    if (failed) {  // reported by svdGSLDest: A is all NaN
        MatDestroy(&U);
        MatDestroy(&V);
        free(s);
        return;
    }
    Mat3TransposeIp(V);
    Mat3Cpy(U, A);
    s[0] = 1.0;
    s[1] = 1.0;
    double d1 = Mat3Det(U);
    double d2 = Mat3Det(V);
    s[2] = d2 * d1;
    Mat3MultUSVOp(A, U, s, V);
    Mat3Print(A);

    MatDestroy(&U);
    MatDestroy(&V);
    free(s);
}

// Directly from the matrix: the antisymmetric part gives sin(angle) times the
// axis, the trace gives cos(angle). A symmetric matrix is a rotation by 0 or
// by pi, whose axis comes from the diagonal with signs from the off-diagonal
// elements.
double RotMat2AxisAngle(double **R, double *axis)
{
    if (fabs(R[0][1] - R[1][0]) < kEps && fabs(R[0][2] - R[2][0]) < kEps &&
        fabs(R[1][2] - R[2][1]) < kEps) {
        if (R[0][0] > 0 && R[1][1] > 0 && R[2][2] > 0) {
            axis[0] = 1.0;
            axis[1] = 0.0;
            axis[2] = 0.0;
            return 0.0;
        }
        // Half turn: R = 2*u*u^T - I, so the diagonal gives |u| componentwise
        // and R[0][1], R[0][2], R[1][2] the signs of x*y, x*z and y*z.
        double x = half_turn_component(R[0][0]);
        double y = half_turn_component(R[1][1]);
        double z = half_turn_component(R[2][2]);
        bool xs = small(x), ys = small(y), zs = small(z);
        if (xs && !ys && !zs) {
            if (!(R[1][2] > 0))
                y = -y;
        } else if (ys && !zs) {
            if (!(R[0][2] > 0))
                z = -z;
        } else if (zs) {
            if (!(R[0][1] > 0))
                x = -x;
        } else {
            // No component is small. The largest one (at least 1/sqrt(3)) is
            // kept positive, and the other two take the signs of their
            // products with it, the off-diagonal elements of largest
            // magnitude in its row; so (x, y, z) is a true axis of R.
            if (x >= y && x >= z) {
                if (R[0][1] < 0)
                    y = -y;
                if (R[0][2] < 0)
                    z = -z;
            } else if (y >= z) {
                if (R[0][1] < 0)
                    x = -x;
                if (R[1][2] < 0)
                    z = -z;
            } else {
                if (R[0][2] < 0)
                    x = -x;
                if (R[1][2] < 0)
                    y = -y;
            }
        }
        axis[0] = x;
        axis[1] = y;
        axis[2] = z;
        return kPi;
    }

    double dx = R[2][1] - R[1][2];
    double dy = R[0][2] - R[2][0];
    double dz = R[1][0] - R[0][1];
    double s = sqrt((dx * dx + dy * dy) + dz * dz);
    double angle = acos(((R[0][0] + R[1][1]) + R[2][2] - 1.0) * 0.5);
    axis[0] = dx / s;
    axis[1] = dy / s;
    axis[2] = dz / s;
    return angle;
}

// By way of the unit quaternion (w, x, y, z): from the trace when it is safely
// above -1, otherwise from the largest diagonal element, which keeps the
// square root's argument away from zero near a half turn.
double RotMat2AxisAngleQuat(double **R, double *axis)
{
    double t = ((R[0][0] + R[1][1]) + R[2][2]) + 1.0;
    double w, x, y, z;
    if (t > kEps) {
        double s = 0.5 / sqrt(t);
        w = 0.25 / s;
        x = (R[2][1] - R[1][2]) * s;
        y = (R[0][2] - R[2][0]) * s;
        z = (R[1][0] - R[0][1]) * s;
    } else if (R[0][0] > R[1][1] && R[0][0] > R[2][2]) {
        double s = 2.0 * sqrt(((1.0 + R[0][0]) - R[1][1]) - R[2][2]);
        w = (R[2][1] - R[1][2]) / s;
        x = 0.25 * s;
        y = (R[1][0] + R[0][1]) / s;
        z = (R[2][0] + R[0][2]) / s;
    } else if (R[1][1] > R[2][2]) {
        double s = 2.0 * sqrt(((1.0 + R[1][1]) - R[0][0]) - R[2][2]);
        w = (R[0][2] - R[2][0]) / s;
        x = (R[1][0] + R[0][1]) / s;
        y = 0.25 * s;
        z = (R[2][1] + R[1][2]) / s;
    } else {
        double s = 2.0 * sqrt(((1.0 + R[2][2]) - R[0][0]) - R[1][1]);
        w = (R[1][0] - R[0][1]) / s;
        x = (R[2][0] + R[0][2]) / s;
        y = (R[2][1] + R[1][2]) / s;
        z = 0.25 * s;
    }

    double angle = 2.0 * acos(w);
    double n = sqrt(1.0 - w * w);
    if (n < kEps) {
        axis[0] = 1.0;
        axis[1] = 0.0;
        axis[2] = 0.0;
    } else {
        double k = 1.0 / n;
        axis[0] = k * x;
        axis[1] = k * y;
        axis[2] = k * z;
    }
    return angle;
}

}  // extern "C"
