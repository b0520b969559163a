/*
 * nuvmath.h -- The public interface of libnuvmath.so.
 *
 * A flat C-linkage library of numerical routines over plain arrays and
 * numbers. The caller owns every argument; a routine writes only the
 * arguments its comment names as written.
 *
 * Matrices are arrays of row pointers into one contiguous, zero-filled block
 * laid out row after row: element (i, j) is m[i][j] and m[0] is the whole
 * block. Make them with MatAlloc, release them with MatDestroy, and never
 * replace or reorder the row pointers. Routines marked "contiguous" treat
 * m[0] as that block (they copy, clear or hand it to GSL whole); the others
 * only index m[i][j]. Vectors are double arrays with an int length.
 *
 * Argument order: the output comes first (MatMultGen(C, A, m, k, B, n),
 * Mat3MultOp(O, A, B)) and dimensions follow their matrix. Exceptions:
 * Mat3Sub(A, B, O) takes its output last; the GSL wrappers and
 * PseudoinvSymGSL take their input first; the classical lower-case routines
 * (ludcmp, matinv, gepp, cholesky, ...) take the matrix and its order first,
 * then their outputs; RotMat2AxisAngle(R, axis) writes its second argument.
 * Suffixes: Ip overwrites an argument (the first; Mat3PreMultIp its second),
 * Op writes a separate output that must not be an input, Dest destroys an
 * input.
 *
 * Errors are not returned as codes. A routine that cannot continue prints
 * its message and calls exit(1); a few print a warning and carry on; each
 * comment below quotes the text and names the stream. Every other routine
 * checks nothing, and out-of-domain arguments give whatever the formulas
 * give (Inf, NaN). GSL's own errors go to GSL's error handler, which the
 * library never changes. A host may install an error handler of its own
 * (nuvmath_set_error_handler, nuvmath_ext.h): the fatal conditions then
 * reach it instead, and where it returns the routine returns too, in the
 * state its comment gives after "handler:". Without one, nothing changes.
 *
 * Threads: two process-wide states, without locks. The MT19937 generator
 * (every random-number routine) and the running trapezoid estimate (trapzd,
 * integrate_qsimp): the host serialises the calls that touch either. The
 * quicksorts call srand(time(NULL)) and rand() (the partial quicksorts for
 * their pivots, the full sorts of 17 entries or more once at the end), so
 * they reset the host's own rand() sequence. Everything else is re-entrant on arguments that do
 * not overlap. Threaded hosts and services find generator objects and
 * re-entrant integration forms in nuvmath_ext.h.
 *
 * Link a host with -lnuvmath -lgsl -lgslcblas -lm, or take the flags from
 * pkg-config nuvmath or CMake's find_package(nuvmath) (nuvmath::nuvmath).
 *
 * Every exported name is also listed, family by family, in nuvmath.exports;
 * a test checks that this header, that list and the shared object agree.
 */
#ifndef NUVMATH_H
#define NUVMATH_H

#define NUVMATH_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ==== Matrix storage: row-pointer matrices and 3-D arrays ============== */

/* A three-dimensional array: element (i, j, k) is planes[i][j][k], which is
 * block[(i*nrows + j)*ncols + k]. Made by Mat3DInit, released by
 * Mat3DDestroy. */
typedef struct Mat3D {
    int nplanes;
    int nrows;
    int ncols;
    double ***planes;
    double **rows;
    double *block;
} Mat3D;

/* MatAlloc, MatCharAlloc, MatIntInit: a new zero-filled rows x cols matrix of
 * double, char or int (one element block, one row-pointer array), the
 * caller's until the matching release. They never return NULL: on exhausted
 * memory, or a size the allocator refuses (a negative count), they call
 * perror("\n ERROR") on stderr, print on stdout
 * "\n ERROR: Failure to allocate matrix in MatAlloc(): (%d x %d)\n" (rows,
 * cols) or, for the row pointers,
 * "\n ERROR: Failure to allocate row pointers in MatAlloc(): (%d)\n" (rows),
 * and exit(1). MatCharAlloc names itself the same way; MatIntInit prints
 * "\n ERROR: Failure to allocate matrix (%d x %d)\n" and
 * "\n ERROR: Failure to allocate pointers (%d)\n". A rows*cols product that
 * overflows int takes the matrix path with errno set to ENOMEM. rows = 0
 * yields a valid empty matrix whose release is safe. handler: NULL, nothing
 * kept. */
NUVMATH_API double **MatAlloc(int rows, int cols);
NUVMATH_API char **MatCharAlloc(int rows, int cols);
NUVMATH_API int **MatIntInit(int rows, int cols);
/* MatDestroy, MatCharDestroy, MatIntDestroy: free a matrix through the
 * address of the caller's variable, which is left NULL; NULL, or a variable
 * holding NULL, does nothing (a second release is harmless). m[0] must still
 * point at the block. */
NUVMATH_API void MatDestroy(double ***m);
NUVMATH_API void MatCharDestroy(char ***m);
NUVMATH_API void MatIntDestroy(int ***m);
/* A new zero-filled nplanes x nrows x ncols array (record, two pointer
 * arrays and the block), the caller's until Mat3DDestroy. Never NULL: when
 * a request fails (the record's included) or a size product overflows int
 * (errno ENOMEM), perror("\n ERROR") on stderr, then
 * "\n ERROR: Failure to allocate pointers \n\n" and one more newline on
 * stdout, exit(1). handler: NULL, nothing kept. */
NUVMATH_API Mat3D *Mat3DInit(int nplanes, int nrows, int ncols);
/* Frees the array through the address of the caller's variable, which is
 * left NULL; NULL, or the address of a variable holding NULL, does nothing. */
NUVMATH_API void Mat3DDestroy(Mat3D **a);

/* ==== Console printing (standard output, then fflush(NULL)) ============ */

/* The n x n matrix: a newline, then per row "[", " % 8.2e" per element and
 * " ]\n", then a newline. Nothing is written to m, rows need not be
 * contiguous; no checks (n <= 0 prints the two newlines only). */
NUVMATH_API void MatPrint(double **m, int n);
/* The rows x cols matrix: a newline, then per row " [", " % 14.8f" per
 * element and " ]\n", then a newline; no checks, as MatPrint. */
NUVMATH_API void MatPrintRec(double **m, int rows, int cols);
/* Mat3Print, Mat4Print: a newline, then per row
 * " [ % 14.8f % 14.8f % 14.8f ]\n" (four numbers for Mat4Print); Mat4Print
 * adds a closing newline, Mat3Print does not. Only m[i][j] is read. */
NUVMATH_API void Mat3Print(double **m);
NUVMATH_API void Mat4Print(double **m);
/* Per entry " %4d [ % 14.8e ]\n" with its index from 0, then a newline; no
 * checks (n <= 0 prints the newline only). */
NUVMATH_API void VecPrint(double *v, int n);

/* ==== General matrix products, copies and transposes =================== */

/* MatCpySqr, MatCpyGen: copy the n*n (rows*cols) doubles of src's block to
 * dst's block in one block copy; both contiguous, the blocks must not
 * overlap. No checks; a dimension <= 0 copies nothing. */
NUVMATH_API void MatCpySqr(double **dst, double **src, int n);
NUVMATH_API void MatCpyGen(double **dst, double **src, int rows, int cols);
/* C (m x n) = U (m x k) * diag(S) (k entries) * V (k x n), V used as stored
 * (pass V^T for an SVD factor V). C is contiguous; the first m*n doubles of
 * its block are cleared first. C apart from U, S and V; no checks. */
NUVMATH_API void MatMultGenUSVOp(double **C, double **U, double *S, double **V, int m, int k, int n);
/* C (m x n) = A (m x k) * B (k x n); every element sums from 0.0 in
 * increasing index. C apart from A and B; no checks. */
NUVMATH_API void MatMultGen(double **C, double **A, int m, int k, double **B, int n);
/* A <- A*B with A m x k (note the order: k, then m) and B k x n, through a
 * scratch MatAlloc(m, n), so B may be A. The m x n result overwrites the
 * start of A's contiguous block row after row (it reads right through A's
 * rows only when n = k). Scratch not allocatable: MatAlloc's messages,
 * exit(1) (handler: A untouched); no other checks. */
NUVMATH_API void MatMultGenIp(double **A, int k, int m, double **B, int n);
/* C (n x p) = A^T * B with A m x n, B m x p. C apart from A and B; no
 * checks. */
NUVMATH_API void MatTransMultGen(double **C, double **A, int m, int n, double **B, int p);
/* A <- A^T * B (A m x n, B m x p) through a scratch MatAlloc(n, p), so B
 * may be A; the n x p result overwrites the start of A's contiguous block.
 * Scratch not allocatable: MatAlloc's messages, exit(1) (handler: A
 * untouched); no other checks. */
NUVMATH_API void MatTransMultGenIp(double **A, int m, int n, double **B, int p);
/* C = A*B, all n x n: the full product, no symmetry assumed. C apart from A
 * and B; no checks. */
NUVMATH_API void MatMultSym(double **C, double **A, double **B, int n);
/* C[i][j] = C[j][i] = A[i][j]*D[j][j] for j <= i; reads A's lower triangle
 * and D's diagonal only, so C may be A (not D). No checks. */
NUVMATH_API void MatMultSymDiag(double **C, double **A, double **D, int n);
/* A <- A^T in place, n x n; no checks. */
NUVMATH_API void MatTransIp(double **A, int n);
/* B = A^T, n x n; B must not be A. No checks. */
NUVMATH_API void MatTransOp(double **B, double **A, int n);

/* ==== Norms, traces and identity tests ================================= */

/* MatFrobNorm, MatDiff: sqrt(sum (B-A)^2 / (m*n)) and sum |B-A| / (m*n)
 * over the m x n elements (A, B read only); NaN when m*n is 0; no checks. */
NUVMATH_API double MatFrobNorm(double **A, double **B, int m, int n);
NUVMATH_API double MatDiff(double **A, double **B, int m, int n);
/* Sum of the n diagonal elements; 0.0 for n <= 0; no checks. */
NUVMATH_API double MatTrace(double **A, int n);
/* 1 unless a signed off-diagonal element is above tol (negative ones pass
 * however large); a NaN element, or a NaN tol with n >= 1, gives 0; n = 0
 * gives 1. */
NUVMATH_API int TestZeroOffDiag(double **A, int n, double tol);
/* 1 if tol > FrobDiffNormIdentMat(A, n), else 0 (so 0 for a NaN distance or
 * n = 0). */
NUVMATH_API int TestIdentMat(double **A, int n, double tol);
/* sqrt(sum of (A - I)^2 / n): divided by n, not n*n; NaN for n = 0; A read
 * only, no checks. */
NUVMATH_API double FrobDiffNormIdentMat(double **A, int n);

/* ==== LU decomposition and inversion =================================== */

/* Replaces a (n x n) by the Crout LU factors of its row permutation (unit L
 * below the diagonal, U on and above), writes the interchanges into
 * index[0..n-1] and the parity +-1.0 into *d; implicit pivoting, a zero
 * pivot becomes 1e-15. A row of zeros prints
 * "\nERROR: Singular Matrix in Routine ludcmp()\n" on stderr and the row
 * (" %f " each, then "\n") on stdout, then carries on (the factors are then
 * meaningless). Scale array not allocatable (or n < 0):
 * "Error Allocating Vector Memory\n" on stderr, exit(1) (handler: a, index
 * and *d untouched). */
NUVMATH_API void ludcmp(double **a, int n, int *index, double *d);
/* Replaces b (n entries) by the solution of A x = b from ludcmp's factors a
 * and index (both read only); may be repeated. No checks. */
NUVMATH_API void lubksb(double **a, int n, int *index, double *b);
/* y = inverse of a, both n x n, y apart from a. a is first truncated toward
 * zero to multiples of 1e-8 (quotients beyond the int range by trunc(); NaN
 * and Inf pass through), then left holding its LU factors, index their
 * interchanges. ludcmp's messages; its own column not allocatable (or
 * n < 0): ludcmp's "Error Allocating Vector Memory\n", exit(1) (handler:
 * a, y and index untouched). */
NUVMATH_API void matinv(double **a, double **y, int n, int *index);

/* Accuracy of matinv, measured (docs/accuracy.md; max |Y - Y*| / max |Y*| against the exact
 * inverse of a as given): the truncation to multiples of 1e-8 bounds it, at about 1e-8 times
 * the condition number over the size of the elements. Never to 1e-10 for elements of order 1
 * (2e-9 on a 5x5 matrix of condition number 2); to 1e-6 for that matrix scaled by s >= 0.01
 * (2e-6 at 1e-3, 0.27 at 1e-8; from 1e-9 every element truncates to 0: ludcmp's message and
 * NaN) and for Hilbert matrices up to n = 3 only (4e-8 at n = 2, 4e-5 at n = 4, 0.6 at n = 7,
 * all digits lost from n = 8). */

/* ==== Elimination with partial pivoting, order five ==================== */

/* Solves A x = b, order five, on plain double a[5][5] arrays (no row
 * pointers): b (5 entries) is replaced by x, a overwritten. A zero pivot
 * column at step k < 4 (in gepp, mipp and lupp alike):
 * "Matrix A is singular (at k=%d).\n" on stderr, exit(1) (handler: b all
 * NaN, a partly eliminated); a zero last pivot is not detected (Inf/NaN
 * results). */
NUVMATH_API void gepp(double a[][5], double *b);
/* ainv = inverse of a; a overwritten, ainv apart from a; gepp's exit
 * (handler: ainv all NaN). */
NUVMATH_API void mipp(double a[][5], double ainv[][5]);
/* a <- L (unit, below the diagonal) and U of P*A; perm[i] = input row now in
 * row i; gepp's exit (handler: a all NaN, perm a meaningless permutation). */
NUVMATH_API void lupp(double a[][5], int *perm);
/* Replaces b by the solution of A x = b from lupp's a and perm (read only);
 * may be repeated. No tests: a zero on U's diagonal gives Inf/NaN. */
NUVMATH_API void sslu(double a[][5], int *perm, double *b);

/* ==== Cholesky factorisation and symmetric log-determinant ============= */

/* A = L*L^T for symmetric positive-definite a (n x n; upper triangle and
 * diagonal read): strict lower L into a, diag(L) into p (n entries),
 * diagonal kept, upper cleared. Not positive definite (or NaN):
 * "\nERROR: matrix in cholesky() singular ..." on stderr (no newline),
 * exit(1) (handler: p all NaN; a's diagonal and upper triangle as given,
 * its strict lower triangle partly written). */
NUVMATH_API void cholesky(double **a, int n, double *p);
/* Sum of ln|eigenvalue| of symmetric A (contiguous, lower triangle read,
 * unchanged), by EigenGSL: the determinant's sign is lost, a zero eigenvalue
 * gives -Inf (also beside one that overflows). Where the sum is +Inf only
 * because an eigenvalue overflows once scaled back from its block (the eigen
 * family's rule below), the logarithms are taken before the scaling back,
 * so a finite log-determinant stays finite.
 * Unallocatable eigenvalue array: perror("\n ERROR"), then
 * "\n ERROR: Failure to allocate array in MatSymLnDet(): (%d)\n" on stdout,
 * exit(1) (MatAlloc's messages for the eigenvectors; handler: NaN). n = 0
 * reaches GSL's error handler. */
NUVMATH_API double MatSymLnDet(double **A, int n);

/* ==== 3x3 matrices: basics, products, determinants and inverses ======== */

/* Sets A to the identity and returns A; no checks. */
NUVMATH_API double **Mat3Ident(double **A);
/* 1 when tol > |B[i][j] - A[i][j]| for all nine elements (strict: equal or
 * NaN fails, so tol = 0 never passes), else 0. */
NUVMATH_API int Mat3Eq(double **A, double **B, double tol);
/* Frobenius norm of B - A divided by sqrt(3); no checks (NaN propagates). */
NUVMATH_API double Mat3FrobDiff(double **A, double **B);
/* 1 when tol > Mat3FrobDiff(A, B) (strict: equal or NaN fails), else 0. */
NUVMATH_API int Mat3FrobEq(double **A, double **B, double tol);
/* Copies the nine contiguous doubles at src[0] to dst[0]; both laid out as
 * by MatAlloc(3, 3), dst's row pointers untouched. No checks. */
NUVMATH_API void Mat3Cpy(double **dst, double **src);
/* O = A + B element by element; O may be A or B. No checks. */
NUVMATH_API void Mat3Add(double **O, double **A, double **B);
/* O = A - B element by element, output last; O may be A or B. No checks. */
NUVMATH_API void Mat3Sub(double **A, double **B, double **O);
/* A <- A^T in place, values moved bit for bit; no checks. */
NUVMATH_API void Mat3TransposeIp(double **A);
/* O = A^T; O must not be A. No checks. */
NUVMATH_API void Mat3TransposeOp(double **O, double **A);
/* out = M*v for 3-vectors; out must not be v. No checks. */
NUVMATH_API void Mat3MultVec(double *out, double **M, double *v);
/* O = A*B; O must be distinct from A and B, as in every out-of-place
 * product below. No product here checks anything: Inf and NaN propagate. */
NUVMATH_API void Mat3MultOp(double **O, double **A, double **B);
/* A = A*B in place; B may be A. */
NUVMATH_API void Mat3MultIp(double **A, double **B);
/* B = B*A in place (the second argument is overwritten); B may be A. */
NUVMATH_API void Mat3PreMultIp(double **A, double **B);
/* O = U*diag(s[0], s[1], s[2])*V with V as given (pass V^T for an SVD
 * factor V). */
NUVMATH_API void Mat3MultUSVOp(double **O, double **U, double *s, double **V);
/* O = A*A. */
NUVMATH_API void Mat3Sqr(double **O, double **A);
/* O = A*A^T. */
NUVMATH_API void Mat3SqrTrans2(double **O, double **A);
/* O = A^T*A. */
NUVMATH_API void Mat3SqrTrans1(double **O, double **A);
/* O = (A*A)^T. */
NUVMATH_API void Mat3TransSqr(double **O, double **A);
/* O = A^T*B. */
NUVMATH_API void Mat3MultTransA(double **O, double **A, double **B);
/* O = A*B^T. */
NUVMATH_API void Mat3MultTransB(double **O, double **A, double **B);
/* M[0][0]*M[1][1] - M[0][1]*M[1][0] (leading 2x2 block of any matrix); no
 * checks; as Mat2DetVals where both products overflow. */
NUVMATH_API double Mat2Det(double **M);
/* a*b - c*d: main-diagonal factors first, so rows (p, q), (r, t) give
 * Mat2DetVals(p, t, q, r); no checks. Where both products overflow (inf - inf) from finite
 * elements it is formed on the elements scaled by a power of two: +-inf or the finite value. */
NUVMATH_API double Mat2DetVals(double a, double b, double c, double d);
/* Determinant of the 3x3 M, expanded along the first column; no checks. */
NUVMATH_API double Mat3Det(double **M);
/* O = A^-1 by the adjugate; O must not be A; singular A is not detected
 * (Inf/NaN entries, no message). */
NUVMATH_API void Mat3Invert(double **O, double **A);
/* As Mat3Invert from the upper triangle of A, mirrored (bit for bit equal
 * for a symmetric A); O must not be A; singular A as for Mat3Invert. */
NUVMATH_API void Mat3SymInvert(double **O, double **A);

/* ==== Rotation matrices ================================================ */

/* 1 if R (read only) is orthonormal within tol, else 0 after a diagnostic on
 * stdout: " ERROR: rotation matrix not normalized" and the row and column
 * sums, or " ERROR: rotation matrix not orthogonal", the error and R*R^T.
 * An error equal to tol passes; a NaN error or a NaN tol fails and is
 * reported like any other failure. Its scratch matrix not allocatable:
 * MatAlloc's messages, exit(1) (handler: 0, no diagnostic). */
NUVMATH_API int VerifyRotMat(double **R, double tol);
/* A (contiguous, e.g. MatAlloc(3, 3)) becomes the nearest proper rotation,
 * by svdGSLDest; printed with Mat3Print before and after. Unallocatable
 * array: perror("\n ERROR"), then
 * "\n ERROR: Failure to allocate array in ClosestRotMatIp(): (3)\n" on
 * stdout, exit(1) (MatAlloc's messages for its matrices; handler: A
 * untouched, nothing printed). */
NUVMATH_API void ClosestRotMatIp(double **A);
/* Writes the unit axis of R into axis[0..2] and returns the angle in
 * [0, pi]; (1, 0, 0) and 0 for a symmetric R with a positive diagonal. At
 * pi with no small component the largest is positive, the others signed
 * from R[0][1], R[0][2], R[1][2], so that the axis is a true axis of R. No
 * checks: a non-rotation gives what the formulas give (NaN from acos). */
NUVMATH_API double RotMat2AxisAngle(double **R, double *axis);
/* The same by way of the unit quaternion (four-branch method): angle
 * 2*acos(w), which near a half turn may exceed pi slightly (the same
 * rotation); axis (1, 0, 0) when sin(angle/2) < 2^-23. No checks. */
NUVMATH_API double RotMat2AxisAngleQuat(double **R, double *axis);

/* Accuracy, measured on rotations rounded to double (docs/accuracy.md; the larger of the angle's
 * relative and the axis' absolute error): RotMat2AxisAngle to 1e-10 for angles t from 1e-3 to
 * pi - 3e-7 and to 1e-6 from 3e-6 to pi; RotMat2AxisAngleQuat to 1e-10 from 3e-3 and to 1e-6
 * from 1e-5, up to pi. Both take the angle from a cosine, whose rounding (1e-16) costs about
 * 1e-16/t^2 relative near 0 (4e-5 at t = 1e-6). Below t of about 2e-7 RotMat2AxisAngleQuat
 * returns the axis (1, 0, 0); below about 5e-8 RotMat2AxisAngle returns angle 0 and that axis. */

/* ==== 3-vectors and 4x4 matrices ======================================= */

/* out = R^T*v; out must not be v. No checks. */
NUVMATH_API void RotVec(double *out, double *v, double **R);
/* out = R*v; out must not be v. No checks. */
NUVMATH_API void InvRotVec(double *out, double *v, double **R);
/* out += R^T*v, products added one at a time; out must not be v. No checks. */
NUVMATH_API void RotVecAdd(double *out, double *v, double **R);
/* out += R*v, products added one at a time; out must not be v. No checks. */
NUVMATH_API void InvRotVecAdd(double *out, double *v, double **R);
/* 0 when sqrt(0.5*sum((a-b)^2/(a+b))/n) > tol, zero a+b skipped; else 1 (so
 * NaN or n = 0: 1). a, b read only. */
NUVMATH_API int VecEq(double *a, double *b, int n, double tol);
/* Reverses v[0..n-1] in place; n < 2 does nothing. */
NUVMATH_API void RevVecIp(double *v, int n);
/* Smallest entry, NaN never taken; n <= 0 returns DBL_MAX. */
NUVMATH_API double VecSmallest(double *v, int n);
/* Largest entry, NaN never taken; n <= 0 returns -DBL_MAX. */
NUVMATH_API double VecBiggest(double *v, int n);
/* Copies the four rows of src to dst; rows need not be contiguous. No
 * checks. */
NUVMATH_API void Mat4Copy(double **dst, double **src);
/* A <- A^T in place (4x4), values moved bit for bit; no checks. */
NUVMATH_API void Mat4TransposeIp(double **A);
/* O = A^T; O must not be A. No checks. */
NUVMATH_API void Mat4TransposeOp(double **O, double **A);

/* ==== Eigen, SVD and Cholesky through GSL; symmetric inverses ========== */

/* Every matrix of this family is n x n and contiguous (GSL sees the block
 * at m[0]); evec, v, u and vt are separate matrices, apart from a and from
 * each other. An order n <= 0 leaves every output alone (the status-returning
 * forms give 0 for n = 0 and GSL_EINVAL for n < 0; InvSymEigenOp returns
 * NaN for n = 0). The eigen and SVD wrappers hand GSL a matrix whose finite
 * non-zero elements all lie in [2^-300, 2^150] (in what GSL reads) exactly as
 * it is. Any other matrix (on which GSL's QR may never end, or its SVDs give
 * NaN, +-inf or a convergence error) is split into the blocks that its
 * non-zero off-diagonal elements couple (a diagonal or block-diagonal matrix
 * is then exact at any spread of scales), each block scaled by the exact
 * power of two that brings its largest element into [2^149, 2^150) and
 * decomposed on its own. Read as zero: off-diagonal elements below 2^-598
 * of their row's or column's largest or, once scaled, below 2^-449 (for the
 * Golub-Reinsch SVD 2^-419 and 2^-270, and, in a block of two or more, a
 * diagonal element subnormal once scaled, or below 2^-270 once scaled and
 * below 2^-419 of the largest off-diagonal element of its row or column);
 * no other diagonal element.
 * Eigenvalues and singular values are scaled back and ordered as for one
 * matrix, vectors do not depend on the scale and are zero outside their
 * block. Scratch for the blocks (n*n or 2n*n doubles and a few arrays of
 * n) unallocatable: perror("\n ERROR"), then
 * "\n ERROR: Failure to allocate array in ROUTINE(): (%d)\n" on stdout,
 * exit(1) (handler: outputs untouched).
 * GSL's status is not examined except where it is
 * returned: errors GSL detects (its own failed allocations, a matrix that is
 * not positive definite) go to GSL's error handler, which by default stops
 * the process; with the handler off the outputs hold what GSL left in them. */
/* EigenvalsGSL: ascending eigenvalues of symmetric a (diagonal and lower
 * triangle read) into eval (n entries); a kept (GSL works on a private copy). Copy not
 * allocatable: perror("\n ERROR"), then
 * "\n ERROR: Failure to allocate array in EigenvalsGSL(): (%d)\n" with n*n
 * on stdout, exit(1) (handler: eval untouched). */
NUVMATH_API void EigenvalsGSL(double **a, int n, double *eval);
/* Eigenvalues in GSL's order; a overwritten (strict upper triangle kept). */
NUVMATH_API void EigenvalsGSLDest(double **a, int n, double *eval);
/* Eigenvalues into eval, unit eigenvectors in evec's columns (eigenvector k
 * is evec[i][k]); sort 0 ascending, 1 descending, other unsorted; a kept.
 * Unallocatable copy: as EigenvalsGSL, naming EigenGSL (handler: eval and
 * evec untouched). */
NUVMATH_API void EigenGSL(double **a, int n, double *eval, double **evec, int sort);
/* As EigenGSL with a overwritten. */
NUVMATH_API void EigenGSLDest(double **a, int n, double *eval, double **evec, int sort);
/* a = U*diag(s)*V^T (Golub-Reinsch): a becomes U, s the singular values
 * (non-increasing), v becomes V untransposed. */
NUVMATH_API void svdGSLDest(double **a, int n, double *s, double **v);
/* As svdGSLDest by one-sided Jacobi; returns GSL's status. */
NUVMATH_API int svdGSLJacobiDest(double **a, int n, double *s, double **v);
/* 3x3, a unchanged: a = u*diag(s)*vt, vt being V^T; u overwritten in full. */
NUVMATH_API void CalcGSLSVD3(double **a, double **u, double *s, double **vt);
/* a becomes GSL's factor (L below, L^T above the diagonal); returns GSL's
 * status (not positive definite: GSL's handler, as above). */
NUVMATH_API int CholeskyGSLDest(double **a, int n);
/* ainv = V*diag(s > tol ? 1/s : 0)*U^T from the SVD of a (input first; a
 * unchanged; ainv may be a); s <= tol and NaN are dropped. Unallocatable
 * singular values: perror("\n ERROR"), then
 * "\n ERROR: Failure to allocate array in PseudoinvSymGSL(): (%d)\n" on
 * stdout, exit(1) (MatAlloc's messages for its matrices; handler: ainv
 * untouched). */
NUVMATH_API void PseudoinvSymGSL(double **a, double **ainv, int n, double tol);
/* ainv = E*diag(l > tol ? 1/l : 0)*E^T from the eigenpairs of symmetric a
 * (output first; a unchanged), exactly symmetric; ainv may be a, not evec.
 * eval keeps those transformed values, evec the eigenvectors; returns the
 * max/min eigenvalue ratio (Inf or NaN when the smallest is 0). Scratch:
 * MatAlloc's messages, exit(1) (handler: NaN, outputs untouched). */
NUVMATH_API double InvSymEigenOp(double **ainv, double **a, int n, double *eval, double **evec, double tol);
/* a = E*diag(eval)*E^T, E the eigenvectors in evec's columns (output first;
 * evec, eval read only); a != evec. Any row layout; no checks. */
NUVMATH_API void EigenReconSym(double **a, double **evec, double *eval, int n);

/* Accuracy of the SVDs, measured on random n x n matrices (docs/accuracy.md; singular values
 * against LAPACK's, max |s - s*| / s1*): svdGSLDest to 1e-10 for every n measured (up to 200);
 * svdGSLJacobiDest to 1e-10 up to n = 80 only: from n = 90 GSL 2.7.1's one-sided Jacobi SVD
 * returns singular values off by 1e-2 to 0.2 with status 0. Beyond n = 80, use svdGSLDest. */

/* ==== Random numbers: MT19937, deviates and shuffles =================== */

/* One process-wide MT19937 stream shared by every routine below (see Threads
 * at the top of this header). Unseeded, it starts as after
 * init_genrand(5489). Seeding replaces the whole state; the next draw starts
 * the new sequence. Only the low 32 bits of s are used: every s is valid. */
NUVMATH_API void init_genrand(unsigned long s);
/* Seeds from init_words[0..count-1] (read only; low 32 bits of each).
 * count = 0 reads no word (init_words may be NULL) and seeds as
 * init_genrand(19650218) alone. */
NUVMATH_API void init_by_array(unsigned long *init_words, unsigned long count);
/* The draws below take one tempered 32-bit word of the stream each
 * (genrand_res53 two); nothing to check. genrand_int32: the word,
 * 0 .. 4294967295. */
NUVMATH_API unsigned long genrand_int32(void);
/* The 32-bit word shifted right by one, 0 .. 2147483647. */
NUVMATH_API long genrand_int31(void);
/* Word * (1/4294967295): on [0, 1]. */
NUVMATH_API double genrand_real1(void);
/* Word * 2^-32: on [0, 1). */
NUVMATH_API double genrand_real2(void);
/* (word + 0.5) * 2^-32: on (0, 1). */
NUVMATH_API double genrand_real3(void);
/* Two words (27 + 26 high bits) * 2^-53: on [0, 1) with 53-bit resolution. */
NUVMATH_API double genrand_res53(void);
/* Exponential deviate, mean 1: -log(u), u from genrand_real2 redrawn while
 * exactly 0 (never Inf). */
NUVMATH_API double expondev(void);
/* Standard normal by the polar method from the second uniform of each pair;
 * pairs with s >= 1 and the centre s = 0 are redrawn, so results are finite.
 * Mean 0, deviation 1: scale it yourself. */
NUVMATH_API double gaussdev(void);
/* Standard normal by inversion (Odeh-Evans), one uniform per call; a uniform of
 * exactly 0 is redrawn, so results are finite. */
NUVMATH_API double Normal(void);
/* Fills a[0..n-1] with a random permutation of 0..n-1 (Fisher-Yates, n - 1
 * draws); n <= 0 does nothing. */
NUVMATH_API void shuffle(int *a, int n);
/* Permutes the n entries of a in place, moving them bit for bit; n <= 1 does
 * nothing and draws nothing. */
NUVMATH_API void shufflef(double *a, int n);

/* ==== Sorting, extremes and scalar functions =========================== */

/* swapd, swapc: exchange *x and *y (two doubles, two pointers); no checks. */
NUVMATH_API void swapd(double *x, double *y);
NUVMATH_API void swapc(void **x, void **y);
/* partial_quicksort2, partial_quicksort2d, partial_quicksort: partial quicksort of a[lo..hi]
 * (inclusive) moving companion b along; ranges of 16 entries or fewer are left alone. The pivot
 * position comes from rand() after srand(time(NULL)): this resets the host's rand sequence. A step
 * whose clock reading equals the previous step's in the same call reuses that draw (rand's state
 * is as if redrawn). The smaller part is sorted by recursion, the larger in a loop: depth at most
 * log2(n). The upward scan never reads past hi. No checks: lo..hi must lie inside a (and b). */
NUVMATH_API void partial_quicksort2(double *a, void **b, int lo, int hi);
NUVMATH_API void partial_quicksort2d(double *a, double *b, int lo, int hi);
NUVMATH_API void partial_quicksort(double *a, int lo, int hi);
/* insort2, insort2d, insort: insertion sort of a[0..n-1] moving companion b along; equal keys
 * keep their order; n < 2 does nothing. */
NUVMATH_API void insort2(double *a, void **b, int n);
NUVMATH_API void insort2d(double *a, double *b, int n);
NUVMATH_API void insort(double *a, int n);
/* quicksort2, quicksort2d, quicksort: ascending sort of a[0..n-1] with companion b (pointers,
 * never dereferenced; or doubles), each companion staying with its key; the order of companions
 * of equal keys is not fixed. n <= 16: the stable insertion sort, no clock or rand. n >= 17:
 * NaN keys end after all numbers; the sort takes scratch memory as large as the arrays when it
 * pays (falling back to an in-place O(n log n) sort without it) and then calls
 * srand(time(NULL)) and rand() once, leaving the host's rand sequence as the pivot draws of the
 * partial quicksort would. n < 2 does nothing. */
NUVMATH_API void quicksort2(double *a, void **b, int n);
NUVMATH_API void quicksort2d(double *a, double *b, int n);
NUVMATH_API void quicksort(double *a, int n);
/* findmin, findmax: index of the first smallest / largest entry; NaNs and entries not beyond
 * +-DBL_MAX are never chosen; n <= 0 gives 0. */
NUVMATH_API int findmin(double *a, int n);
NUVMATH_API int findmax(double *a, int n);
/* mymaxdbl, mymaxint: x if x > y, otherwise y; mymindbl, myminint: x if x < y, otherwise y.
 * Ties and NaNs give y (so mymaxdbl(0.0, -0.0) is -0.0). */
NUVMATH_API double mymaxdbl(double x, double y);
NUVMATH_API double mymindbl(double x, double y);
NUVMATH_API int mymaxint(int x, int y);
NUVMATH_API int myminint(int x, int y);
/* ceil(x) if x - trunc(x) >= 0.5, else floor(x): halves up for x >= 0, floor for x < 0 (-2.4
 * gives -3). Results outside int saturate to INT_MIN / INT_MAX (so 2147483647.5 gives INT_MAX,
 * -inf INT_MIN); NaN gives 0. */
NUVMATH_API int myround(double x);
/* mysquare, mycube, mypow4: x*x, (x*x)*x and (x*x)*(x*x), by plain multiplication. */
NUVMATH_API double mysquare(double x);
NUVMATH_API double mycube(double x);
NUVMATH_API double mypow4(double x);

/* ==== Numerical integration ============================================ */

/* Stage n of the refined trapezoid rule for f(x, p1, p2) on [a, b] (p1, p2 passed through); call
 * with n = 1, 2, 3, ... in turn. Keeps its running estimate between calls (not re-entrant). n <= 0
 * acts as n = 2; n > 32 (2^31 or more new points) is refused: it calls no f, returns NaN and sets
 * the running estimate to NaN. b < a integrates with the sign reversed; no other checks. */
NUVMATH_API double trapzd(double (*f)(double, double, double), double p1, double p2, double a, double b, int n);
/* Simpson's rule by trapzd to relative tolerance 1e-7; after 20 stages prints
 * "\n ERROR303: Too many iterations in routine qsimp " on stderr (no newline) and returns the last
 * estimate. Shares trapzd's estimate: not re-entrant, and f must not itself call trapzd or
 * integrate_qsimp. */
NUVMATH_API double integrate_qsimp(double (*f)(double, double, double), double p1, double p2, double a, double b);
/* Romberg integral of f over [a, a + h] (h > 0: a width, not an upper limit), at most maxsteps
 * (clamped to 0..27) stages, absolute tolerance eps; *status = 0 converged, -1 not (maxsteps <= 1:
 * -1 and the halved sum of the end values). Converged means two successive estimates agreed, not
 * that the result is accurate (nuvmath_ext.h, integration, has an integrand that fools it). Ends even where the step falls below x's precision.
 * No other checks: h <= 0 evaluates no midpoint and gives no meaningful result. Re-entrant. */
NUVMATH_API double romberg_int(double a, double h, double eps, int maxsteps, double (*f)(double), int *status);
/* Romberg integral of f(x, p1, p2) over [a, b] (b > a, unchecked): 5 stages at most, absolute
 * tolerance 1e-8; no status and no message. Re-entrant. */
NUVMATH_API double integrate_romberg(double (*f)(double, double, double), double p1, double p2, double a, double b);

/* Accuracy on classic integrands, measured (docs/accuracy.md; relative error against the exact
 * integral). integrate_qsimp: to 1e-6 on all of exp(x), 4/(1 + x^2), x^10, Runge's
 * 1/(1 + 25 x^2), 1/(x + 1e-3), cos(50 x) on [0, 1] or [-1, 1] (errors 6e-10 to 5e-9), on the
 * periodic exp(cos x) over [0, 2 pi], exp(-x^2) over [0, 10] and |x - 1/3| (1e-16: to 1e-10
 * only on these three), and on sqrt(x) and sqrt(1 - x^2), whose slope is infinite at an end
 * (2e-8). integrate_romberg (5 stages): to 1e-10 only on exp(x) and |x - 1/3|, to 1e-6 also on
 * 4/(1 + x^2) and x^10; 4e-5 to 190 on the others. romberg_int with eps = 1e-12 and 20 stages:
 * 1e-14 or better on every smooth one, 3e-10 on sqrt(x) and sqrt(1 - x^2). An integrand that is
 * infinite at an end (log x on [0, 1]) gives an infinite or NaN result in all three. */

/* ==== Special functions ================================================ */

/* P(a, x). x < 0 or a < 0: "\n ERROR12: Invalid arguments in gammp(). \n" on stderr, returns
 * 0.0. a below 2^-52 gives 1.0, then x below 2^-52 gives 0.0; x = +inf gives 1.0 silently. a > 1e7
 * gives the step 0 / 0.5 / 1 at x = a; a NaN x there goes on to the fraction (NaN). An unsettled
 * evaluator's value outside [0, 1] is returned as the nearer end. These fixed values stand
 * beside gammq's own formula, so P + Q = 1 (within the evaluators' 1e-8) holds except for a
 * below 2^-52 (gammp 1, gammq a E1(x) or 1 at x = 0), x below 2^-52 (gammp 0, gammq 1 - gser)
 * and a > 1e7 (the step beside gammq's evaluator values). */
NUVMATH_API double gammp(double a, double x);
/* Q(a, x) = 1 - P(a, x). x < 0 or a < 0: "\n ERROR13: Invalid arguments in gammq(): a:%e x:%e. \n"
 * (with a, x) on stderr, returns 0.0. x = +inf gives 0.0 silently. a below 2^-52 with
 * 0 < x < a + 1: a E1(x) (P is 1 there), without a message. a > 1e7 with a number x: the
 * evaluator's value where it settles in [0, 1], or where the fraction has nearly settled (its
 * last step below 20 %: just above x = a, error below 0.05), otherwise 1 - gammp's step (1 / 0.5
 * / 0 at x = a), without a message. Elsewhere a value outside [0, 1] is returned as the nearer
 * end. */
NUVMATH_API double gammq(double a, double x);
/* P(a, x) by its series (for x < a + 1), relative step 1e-8. x < 0:
 * "\n ERROR15: x < 0.0 in routine gser(). \n\n" on stderr and exit(1) (handler: NaN);
 * 1000 terms without convergence:
 * "\n ERROR16: 'a' param too large, ITMAX too small in gser(). \n\n" on stderr, returns 0.0. */
NUVMATH_API double gser(double a, double x);
/* Q(a, x) by its continued fraction (for x >= a + 1), relative step 1e-8; 1000 steps without
 * convergence: "\n ERROR14: 'a' param too large, ITMAX too small in gcf(). \n\n" on stderr,
 * returns the last value. No other checks: from a = 2^53 on, where x + 1 - a rounds, the value
 * near x = a may be NaN. */
NUVMATH_API double gcf(double a, double x);
/* Gamma(a, x) = tgamma(a) * gammq(a, x), with gammq's messages (then tgamma(a) * 0). For
 * 0 <= a < 2^-5 and x < a + 1, where that product cancels (a E1(x)-sized Q times 1/a), it is
 * formed directly to a few ulps (E1(x) at a = 0); where tgamma(a) overflows (a = 0, subnormal a,
 * a > 171.6) x >= a + 1 gives x^a e^-x times the fraction in one exponential and x < a + 1 gives
 * +inf. x = +inf gives 0. */
NUVMATH_API double UpperIncompleteGamma(double a, double x);
/* I_x(a, b). x outside [0, 1] (NaN is not):
 * "\n\n ERROR: 0.0 < 'x' = %12.3e > 1.0 in routine betai \n" on stderr, exit(1) (handler:
 * NaN); betacf's exit where its fraction fails (large a or b, beyond about 3e4). a, b
 * unchecked. A value that rounding takes outside [0, 1] is returned as the nearer end. */
NUVMATH_API double betai(double a, double b, double x);
/* The continued fraction of I_x(a, b), for x < (a+1)/(a+b+2). Stops at a relative step below
 * 1e-15; 200 steps without it: "\n\n ERROR: a or b too big, or MAXIT too small in betacf \n" on
 * stderr, exit(1) (handler: NaN, and so from betai). */
NUVMATH_API double betacf(double a, double b, double x);
/* B(a, b) = exp(lgamma(a) + lgamma(b) - lgamma(a + b)); no checks. From max(a, b) = 2^53 on,
 * where a + b rounds, lgamma(big) - lgamma(big + small) is taken from Stirling's series. */
NUVMATH_API double beta(double a, double b);
/* ln Gamma_p(a) for dimension p; 0 for p = 0 (p < 0 leaves only the (p-1)p/4 ln(pi) term). GSL's
 * error handler sees the poles of gamma. */
NUVMATH_API double MultivarLnGamma(int p, double a);
/* He_n(x), probabilists' Hermite polynomial; 0.0 for n < 0. Where the value overflows, +-inf
 * with the sign of He_n(x) (by the recurrence on scaled terms), never NaN from a finite x. */
NUVMATH_API double Hermite(int n, double x);
/* BesselI, BesselI0, BesselI1: I_nu(x), I_0(x), I_1(x) by a 200-term power series (absolute
 * tolerance 2^-23); BesselI0(x) and BesselI1(x) equal BesselI(0, x) and BesselI(1, x) bit for
 * bit. No checks: NaN for x < 0 with non-integer nu; inf/NaN once the terms overflow. */
NUVMATH_API double BesselI(double nu, double x);
NUVMATH_API double BesselI0(double x);
NUVMATH_API double BesselI1(double x);
/* I_0(x) by its power series to relative 1e-21. NaN gives NaN; once the sum
 * overflows (|x| above about 714) the result is +inf. */
NUVMATH_API double Izero(double x);
/* I_n(x), integer n, by downward recurrence normalised with Izero; 0.0 for
 * n < 0. Where Izero is +inf the result is +inf, negated for x < 0 and odd n.
 * Where tiny |x| (below ~5e-26 at n = 2) overflow the recurrence, the result
 * is the series' leading term (|x|/2)^n / n! instead of NaN. Huge n take time
 * in proportion (about 2n steps). */
NUVMATH_API double bessi(int n, double x);
/* bessi0, bessi1: I_0(x) and I_1(x) by the Abramowitz-Stegun polynomials (relative 6e-7); no
 * checks: +-inf once exp(|x|) overflows. */
NUVMATH_API double bessi0(double x);
NUVMATH_API double bessi1(double x);

/* Accuracy, measured against 40-digit references (docs/accuracy.md; relative error).
 * gammp, gammq: never to 1e-10 (their relative step is 1e-8; 2e-8 at a = 300), to 1e-6 for
 * a <= 3e4; from a = 1e5 the 1000 terms are too few. gser, gcf, UpperIncompleteGamma: to 1e-6
 * for a <= 300, 300 and 100 (all measured). betai, betacf, beta: to 1e-10 for a, b <= 300 (all
 * measured). MultivarLnGamma: to 1e-10 for a <= 300. Hermite: to 1e-10 for n <= 30 on
 * |x| <= 8. BesselI, BesselI0, BesselI1: to 1e-10 only for x below about 0.5 (nu <= 1), 0.12
 * (nu = 5), 0.02 (nu = 10); to 1e-6 for x <= 67 (nu <= 5; 0.23 at nu = 10), NaN from 73 to 85.
 * Izero: to 1e-10 for |x| <= 700. bessi: to 1e-10 for x <= 18, 23, 57, 142, 354 at n = 2, 3, 5,
 * 10, 20 (and x <= 700 at n = 50), to 1e-6 for x <= 36, 46, 90, 282, 557. bessi0, bessi1: to
 * 1e-6 for |x| <= 700, to 1e-10 only below |x| of about 0.03. */

/* ==== Probability distributions ======================================== */

/* Parameters first, the point (x) or probability (u) last. No argument is checked; outside a
 * domain (given as "for ..." where it matters) the formulas give what they give (Inf, NaN).
 * Integer sums and differences (n + 1, n - x, b - a + 1, ...) are formed exactly, so no long
 * argument overflows; double-to-long results saturate. Nothing prints but InBeta's warning.
 * InGamma and InBeta stop after 300 steps and return the truncated value, which for parameters
 * of about 1e5 and beyond near the mean may lie outside [0, 1]; the cdfs built on them (binomial,
 * Pascal, Poisson, Erlang, normal, lognormal, chi-square, Student) return the nearer end of
 * [0, 1] there ("kept in [0, 1]"); a NaN stays NaN. The closed-form cdfs and every pdf are as
 * their formulas give (the pdfs run no iteration and are never below 0 inside their domain),
 * except that no finite in-domain argument gives NaN (0 * inf and inf - inf are taken at their
 * limits: a density whose exponential underflows is 0) and a probability mass is at most 1.
 * ln Beta(a, b) is formed without cancellation from max(a, b) = 2^32 on. */
/* LogFactorial: ln(n!) = ln Gamma(n + 1) by a six-term Lanczos series, for n >= 0; ~1e-14 off 0
 * at n = 0, 1. */
NUVMATH_API double LogFactorial(long n);
/* ln C(n, m), for 0 <= m <= n; exactly 0.0 for m <= 0; from n = 2^24 on never below 0 (where
 * rounding of ln Beta would take it there), below 2^24 within 1e-7 of the formula's rounding. */
NUVMATH_API double LogChoose(long n, long m);
/* P(a, x) = gamma(a, x)/Gamma(a), for a > 0, x >= 0: series below x = a + 1, continued fraction
 * from there; 300 steps at most, silently; InGamma(a > 0, +inf) is 1. */
NUVMATH_API double InGamma(double a, double x);
/* The same value as InGamma(a, x). */
NUVMATH_API double InGammaP(double a, double x);
/* 1 - InGamma(a, x). */
NUVMATH_API double InGammaQ(double a, double x);
/* I_x(a, b), for a, b > 0, 0 <= x <= 1; after 301 steps prints
 * "    WARNING989: Maximum iterations in InBeta" and a newline (stdout, once) and returns its last
 * value. Not kept in [0, 1]: the prefactor's Lanczos error (about 1e-10) and a cut-off fraction
 * (large shapes near the mean, or one shape tiny against the other) may take it outside. For
 * shapes beyond about 1e300 its logarithms overflow and the value may be NaN. */
NUVMATH_API double InBeta(double a, double b, double x);
/* 1 - p at x = 0, p for every other x (for 0 < p < 1). */
NUVMATH_API double pdfBernoulli(double p, long x);
/* 1 - p at x = 0, 1.0 for every other x (negative x included). */
NUVMATH_API double cdfBernoulli(double p, long x);
/* 0 when u < 1 - p (strictly), otherwise 1. */
NUVMATH_API long idfBernoulli(double p, double u);
/* 1/(b - a + 1) whatever x is (for a <= b). */
NUVMATH_API double pdfEquilikely(long a, long b, long x);
/* (x - a + 1)/(b - a + 1), not clamped. */
NUVMATH_API double cdfEquilikely(long a, long b, long x);
/* a + trunc((b - a + 1) u), exact in 128 bits (u = 1 gives b + 1); a sum beyond long saturates to
 * LONG_MAX/LONG_MIN, a NaN product gives a. */
NUVMATH_API long idfEquilikely(long a, long b, double u);
/* C(n, x) p^x (1 - p)^(n - x) through logarithms, for 0 < p < 1, 0 <= x <= n: (n, 0, 0) and
 * (n, 1, n) give NaN, x > n meaningless values. */
NUVMATH_API double pdfBinomial(long n, double p, long x);
/* 1.0 for x >= n, else 1 - I_p(x + 1, n - x), kept in [0, 1]. */
NUVMATH_API double cdfBinomial(long n, double p, long x);
/* Smallest x >= 0 with cdf(x) > u, stepping from trunc(n p) within 0 ... n; u >= 1 gives n (0 if
 * n < 0). The searches (also idfPascal, idfPoisson) return the top of their range at once where
 * the cdf is 0 at the start and still not above u at the top. A climb longer than 16 steps ends
 * by bracketing (from the standard deviation, doubling) and bisection on the same cdf and
 * comparison: the same x wherever the computed cdf does not decrease, a crossing of u where a
 * truncated cdf does; at most about 2 log2(sd) + 30 cdf calls. */
NUVMATH_API long idfBinomial(long n, double p, double u);
/* (1 - p) p^x, for 0 < p < 1, x >= 0. */
NUVMATH_API double pdfGeometric(double p, long x);
/* 1 - p^(x + 1). */
NUVMATH_API double cdfGeometric(double p, long x);
/* trunc(ln(1 - u)/ln(p)), saturated: LONG_MAX at u = 1 and above the range, LONG_MIN below it, 0
 * for NaN. */
NUVMATH_API long idfGeometric(double p, double u);
/* C(n + x - 1, x) p^x (1 - p)^n through logarithms, for n >= 1, 0 < p < 1, x >= 0. */
NUVMATH_API double pdfPascal(long n, double p, long x);
/* 1 - I_p(x + 1, n), kept in [0, 1]. */
NUVMATH_API double cdfPascal(long n, double p, long x);
/* Smallest x >= 0 with cdf(x) > u, stepping from trunc(n p/(1 - p)); u >= 1 gives LONG_MAX; p >= 1
 * gives LONG_MAX (u >= 0) or 0. */
NUVMATH_API long idfPascal(long n, double p, double u);
/* m^x e^-m / x! through logarithms, for m > 0, x >= 0. */
NUVMATH_API double pdfPoisson(double m, long x);
/* 1 - P(x + 1, m), kept in [0, 1]. */
NUVMATH_API double cdfPoisson(double m, long x);
/* Smallest x >= 0 with cdf(x) > u, stepping from trunc(m) (bracketing as idfBinomial); u >= 1
 * gives LONG_MAX, as does a cdf of 0 at the start that is still not above u at LONG_MAX
 * (m = +inf). */
NUVMATH_API long idfPoisson(double m, double u);
/* 1/(b - a) whatever x is (for a < b). Where b - a overflows, the uniform functions run on a/2
 * and b/2 (finite values). */
NUVMATH_API double pdfUniform(double a, double b, double x);
/* (x - a)/(b - a), not clamped. */
NUVMATH_API double cdfUniform(double a, double b, double x);
/* (b - a) u + a. */
NUVMATH_API double idfUniform(double a, double b, double u);
/* e^(-x/m)/m, for m > 0. */
NUVMATH_API double pdfExponential(double m, double x);
/* 1 - e^(-x/m). */
NUVMATH_API double cdfExponential(double m, double x);
/* -m ln(1 - u); -0.0 at u = 0. */
NUVMATH_API double idfExponential(double m, double u);
/* Density of the sum of n exponentials of mean b, for n >= 1, b > 0, x > 0 (x < 0: NaN). */
NUVMATH_API double pdfErlang(long n, double b, double x);
/* P(n, x/b), kept in [0, 1]. */
NUVMATH_API double cdfErlang(long n, double b, double x);
/* Newton inverses (idfErlang, idfChisquare, idfStudent, idfNormal, idfLognormal): the Newton
 * result wherever it settles (|step| < 1e-10), at any u; after 200 unsettled steps, or at a NaN
 * or infinite iterate, bisection on the same cdf to ~1e-12 relative (u = 0 then gives the lower
 * end of the support, 0 or -inf; +inf where the quantile is beyond DBL_MAX); NaN where no root
 * exists (u outside [0, 1]). They run on the cdf before its clamp into [0, 1]. idfErlang and
 * idfChisquare replace an iterate at or below 0 by half the previous one; the others do not.
 * idfErlang starts from n b. */
NUVMATH_API double idfErlang(long n, double b, double u);
/* Density at x > 0 of the chi-square distribution with n degrees of freedom (x < 0: NaN). */
NUVMATH_API double pdfChisquare(long n, double x);
/* P(n/2, x/2), kept in [0, 1]. */
NUVMATH_API double cdfChisquare(long n, double x);
/* Newton from n, with the safeguards of idfErlang (halving included). */
NUVMATH_API double idfChisquare(long n, double u);
/* Density of Student's t with n >= 1 degrees of freedom. */
NUVMATH_API double pdfStudent(long n, double x);
/* From I(x^2/(x^2 + n); 1/2, n/2), kept in [0, 1]; exactly 0.5 at x = 0; where x^2 overflows
 * the ratio is taken as its limit 1 (so +-inf give 1 and 0). */
NUVMATH_API double cdfStudent(long n, double x);
/* Newton from 0, with the fallback of idfErlang (no halving); exactly 0 at u = 0.5. */
NUVMATH_API double idfStudent(long n, double u);
/* Normal density with mean m, standard deviation s > 0. */
NUVMATH_API double pdfNormal(double m, double s, double x);
/* Phi((x - m)/s) from P(1/2, z^2/2); exactly 0.5 at x = m; where z^2
 * overflows, P(1/2, inf) is its limit 1. */
NUVMATH_API double cdfNormal(double m, double s, double x);
/* Standard normal quantile (Newton from 0, fallback of idfErlang, no halving) times s plus m;
 * exactly m at u = 0.5. */
NUVMATH_API double idfNormal(double m, double s, double u);
/* Density of X with ln X normal (mean a, standard deviation b > 0), for x > 0 (x <= 0: NaN). */
NUVMATH_API double pdfLognormal(double a, double b, double x);
/* Phi((ln x - a)/b). */
NUVMATH_API double cdfLognormal(double a, double b, double x);
/* exp(standard normal quantile, as in idfNormal, times b plus a). */
NUVMATH_API double idfLognormal(double a, double b, double u);

/* Accuracy, measured against 40-digit references (docs/accuracy.md): relative error for the
 * pdfs and quantiles, absolute error for the cdfs and for InGamma, InGammaP, InGammaQ and InBeta
 * (probabilities, as a p-value is read), and for the discrete quantiles how far u would have to
 * move for the result to be exact. The limits come from the Lanczos log-gamma (about 1e-10
 * absolute from arguments of a few hundred up) and from the 300 steps of InGamma and InBeta, too
 * few near the mean once the shape exceeds about 1e4.
 * To 1e-10 / to 1e-6: LogFactorial n <= 1e7 / same; LogChoose n <= 1e5 / same. InGamma,
 * InGammaP, InGammaQ a <= 30 / a <= 3000 (1e-3 at 1e4); InBeta a, b <= 300 / same.
 * Bernoulli, equilikely, geometric, uniform, exponential: rounding only (idfExponential
 * relative 1e-16/u, to 1e-10 for u >= 3e-6). pdfBinomial n <= 100 / n <= 1e8; cdfBinomial
 * n <= 1e4 / n <= 1e5 (6e-4 at 1e6); idfBinomial exact to n <= 1e5. pdfPascal n <= 50 /
 * n <= 1e8; cdfPascal n <= 1e4 / n <= 1e5 (5e-3 at 1e6); idfPascal exact to n <= 1e5.
 * pdfPoisson m <= 20 / m <= 1e6; cdfPoisson m <= 20 / m <= 1000 (1e-3 at 1e4); idfPoisson
 * exact to m <= 1000. pdfErlang n <= 100 / n <= 1e6; cdfErlang n <= 30 / n <= 3000 (1e-5 at
 * 5000); idfErlang (u in [1e-6, 1 - 1e-6]) n <= 100 / n <= 5000. pdfChisquare n <= 100 /
 * n <= 1e6; cdfChisquare n <= 100 / n <= 7000 (1e-5 at 1e4, 0.09 at 3e5: a p-value from it is
 * meaningless there); idfChisquare n = 2 ... 300 / n = 2 ... 1e4, but at n = 1 quantiles below
 * 1e-10 (u below about 1e-5) come out near 1e-10. pdfStudent n <= 1e5 / n <= 1e7; cdfStudent n <= 1e5 /
 * n <= 1e9 (relative 1e-4 and worse from n = 1e11, where ln B(1/2, n/2) is a difference of two
 * huge log-gammas); idfStudent (u in [1e-6, 1 - 1e-6]) never / n <= 1e7. pdfNormal, cdfNormal
 * for |z| <= 12, pdfLognormal, cdfLognormal for |z| <= 8: to 1e-10. idfNormal to 1e-10 for u in
 * [0.01, 0.99], to 1e-6 for u in [1e-10, 1 - 1e-10] (4e-4 at 1e-15); below about 1e-16 the
 * lower tail of the cdf is 0 and the quantile stops near z = -8.5 (-8.53 at u = 1e-300, for
 * -37.05). idfLognormal to 1e-10 for u in [4e-7, 1 - 4e-7], to 1e-6 for u in [1e-10, 1 - 1e-10],
 * with the same floor below. */

#ifdef __cplusplus
}
#endif

#endif /* NUVMATH_H */
