// EigenGSL with the logarithms of the eigenvalues' magnitudes taken in each
// block's own frame, for the log-determinant: an eigenvalue that overflows
// (or underflows) once scaled back still has its exact logarithm.
#ifndef NUVMATH_EIGEN_EIGEN_LOGS_H
#define NUVMATH_EIGEN_EIGEN_LOGS_H

namespace nuvmath {

// EigenGSL(a, n, eval, evec, sort), bit for bit, and *logs += the sum of
// ln|lambda_i| over the n eigenvalues in GSL's order (not sorted), each as
// ln|x| - k ln 2 for the value x in its block's frame, scaled there by 2^k
// (-Inf for an exact zero, NaN for NaN). Errors are reported as EigenGSL's;
// where a handler took one, *logs is untouched or partly summed (eval and
// evec as EigenGSL leaves them).
void eigen_with_logs(double **a, int n, double *eval, double **evec, int sort, double *logs);

}  // namespace nuvmath

#endif
