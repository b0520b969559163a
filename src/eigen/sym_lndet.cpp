// The log-determinant of a symmetric matrix, from its eigenvalues: the sum of
// log|lambda_i| over the eigenvalues EigenGSL finds (-Inf for a zero
// eigenvalue, whatever the others are). Where that sum is +Inf only because
// an eigenvalue overflowed when scaled back from its block's frame
// (src/eigen/safe_range.h), the logarithms are taken in the frame instead: a
// finite log-determinant stays finite. It lives with the
// eigen family because it calls EigenGSL; the eigen family sits on the
// matrix storage (MatAlloc), so the two depend one way only.
#include "nuvmath.h"
#include "common/fail.h"
#include "common/scratch_or_fail.h"
#include "eigen/eigen_logs.h"

#include <math.h>
#include <stdlib.h>

extern "C" {

double MatSymLnDet(double **A, int n)
{
    double *eval = nuvmath::alloc_doubles(n, "MatSymLnDet");
    double **evec = eval == NULL ? NULL : MatAlloc(n, n);
    if (evec == NULL) {  // an error handler took the failure
        free(eval);
        return nuvmath::failed_value();
    }
    // NaN until EigenGSL writes them: should its own copy fail under a
    // handler, the result is NaN rather than logarithms of stale memory.
    for (int i = 0; i < n; i++)
        eval[i] = nuvmath::failed_value();
    double framed = 0.0;
    nuvmath::eigen_with_logs(A, n, eval, evec, 0, &framed);
    double total = 0.0;
    bool zero = false, nan = false;
    for (int i = 0; i < n; i++) {
        total = log(fabs(eval[i])) + total;
        zero = zero || eval[i] == 0.0;
        nan = nan || eval[i] != eval[i];
    }
    // A zero eigenvalue makes the matrix singular: -Inf, also where another
    // eigenvalue overflows (log 0 + log Inf would be NaN). A NaN eigenvalue
    // still gives NaN.
    if (zero && !nan)
        total = -INFINITY;
    // +Inf from an eigenvalue that overflowed only when scaled back from its
    // block's frame: the sum of the frames' logarithms instead (the largest
    // eigenvalues are what GSL resolves to their own precision). -Inf stays:
    // an eigenvalue that underflows was resolved only to the rounding of its
    // block's largest, so its logarithm would be no better than -Inf.
    if (!nan && total == INFINITY)
        total = framed;
    MatDestroy(&evec);
    free(eval);
    return total;
}

}  // extern "C"
