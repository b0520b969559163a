// Scalar measures of row-pointer matrices: mean differences of two matrices,
// the trace, the distance from the identity and two tolerance tests. Every sum
// runs from 0.0 over the rows in order and, within a row, the columns in
// order, so each result is one fixed sequence of roundings.
#include "nuvmath.h"

#include <math.h>

namespace {

// The element count m·n as an int product. A count beyond int describes no
// matrix this library can hold; wrapping keeps that case free of undefined
// behaviour.
inline double int_count(int m, int n)
{
    return static_cast<double>(static_cast<int>(static_cast<unsigned>(m) * static_cast<unsigned>(n)));
}

// Sum of (B - A)² over the m x n elements, or of |B - A| when Abs.
template <bool Abs>
double diff_sum(double **A, double **B, int m, int n)
{
    double s = 0.0;
    for (int i = 0; i < m; i++) {
        const double *a = A[i], *b = B[i];
        for (int j = 0; j < n; j++) {
            double d = b[j] - a[j];
            s = s + (Abs ? fabs(d) : d * d);
        }
    }
    return s;
}

// sqrt(sum of the squared entries of A - I, divided by n).
double identity_distance(double **A, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            double t = i == j ? 1.0 - A[i][i] : A[i][j];
            s = s + t * t;
        }
    return sqrt(s / static_cast<double>(n));
}

}  // namespace

extern "C" {

double MatFrobNorm(double **A, double **B, int m, int n)
{
    return sqrt(diff_sum<false>(A, B, m, n) / int_count(m, n));
}

double MatDiff(double **A, double **B, int m, int n)
{
    return diff_sum<true>(A, B, m, n) / int_count(m, n);
}

double MatTrace(double **A, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; i++)
        s = s + A[i][i];
    return s;
}

double FrobDiffNormIdentMat(double **A, int n) { return identity_distance(A, n); }

int TestIdentMat(double **A, int n, double tol) { return tol > identity_distance(A, n) ? 1 : 0; }

// Signed comparison: negative off-diagonal elements pass however large. An
// element passes only when it compares as not above tol, so a NaN element
// fails; a NaN tol is no tolerance at all and fails every matrix but the
// empty one (n = 0 has nothing to test and gives 1).
int TestZeroOffDiag(double **A, int n, double tol)
{
    if (n > 0 && isnan(tol))
        return 0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            if (i != j && !(A[i][j] <= tol))
                return 0;
    return 1;
}

}  // extern "C"
