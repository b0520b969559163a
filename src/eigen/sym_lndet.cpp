// The log-determinant of a symmetric matrix, from its eigenvalues: the sum of
// log|lambda_i| over the eigenvalues EigenGSL finds (-Inf for a zero
// eigenvalue, whatever the others are). It lives with the eigen
// family because it calls EigenGSL; the eigen family sits on the matrix
// storage (MatAlloc), so the two depend one way only.
#include "nuvmath.h"
#include "common/fail.h"
#include "common/scratch_or_fail.h"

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
    EigenGSL(A, n, eval, evec, 0);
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
    MatDestroy(&evec);
    free(eval);
    return total;
}

}  // extern "C"
