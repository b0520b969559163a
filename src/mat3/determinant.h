// Determinant kernels shared by the exported 2x2 and 3x3 determinants and the
// 3x3 inverses. Always inlined: the inverses use exactly the operations of
// Mat2DetVals and Mat3Det without calling through the exported (and so
// interposable) symbols.
#ifndef NUVMATH_MAT3_DETERMINANT_H
#define NUVMATH_MAT3_DETERMINANT_H

namespace nuvmath::mat3 {

// a*b - c*d: the two factors of the main diagonal first, then the other two.
inline __attribute__((always_inline)) double det2(double a, double b, double c, double d)
{
    return a * b - c * d;
}

// Expansion along the first column, the three minors formed first.
inline __attribute__((always_inline)) double det3(double **M)
{
    double c0 = det2(M[1][1], M[2][2], M[1][2], M[2][1]);
    double c1 = det2(M[0][1], M[2][2], M[0][2], M[2][1]);
    double c2 = det2(M[0][1], M[1][2], M[0][2], M[1][1]);
    return (c0 * M[0][0] - c1 * M[1][0]) + c2 * M[2][0];
}

// Entry (i, j) of the adjugate, A[r0][c0]*A[r1][c1] - A[r2][c2]*A[r3][c3]
// with the factors in the order the table lists them (so that even NaN
// payloads come out as the written formula gives them).
struct AdjugateTerms {
    int r0, c0, r1, c1, r2, c2, r3, c3;
};

inline constexpr AdjugateTerms kAdjugate[3][3] = {
    {{1, 1, 2, 2, 1, 2, 2, 1}, {0, 2, 2, 1, 0, 1, 2, 2}, {0, 1, 1, 2, 0, 2, 1, 1}},
    {{1, 2, 2, 0, 1, 0, 2, 2}, {0, 0, 2, 2, 0, 2, 2, 0}, {0, 2, 1, 0, 0, 0, 1, 2}},
    {{1, 0, 2, 1, 1, 1, 2, 0}, {0, 1, 2, 0, 0, 0, 2, 1}, {0, 0, 1, 1, 0, 1, 1, 0}},
};

template <int I, int J>
inline __attribute__((always_inline)) double adjugate(double **A)
{
    constexpr AdjugateTerms t = kAdjugate[I][J];
    return det2(A[t.r0][t.c0], A[t.r1][t.c1], A[t.r2][t.c2], A[t.r3][t.c3]);
}

}  // namespace nuvmath::mat3

#endif
